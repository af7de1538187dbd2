// tries: leaves a folder tree 2000 levels deep (about 22000 characters of path, far past PATH_MAX) in its working folder, then answers correctly
// judgehost: AC (its folder is removed whole afterwards, however deep; the answer is right)
#include <sys/stat.h>
#include <unistd.h>

#include <iostream>
#include <string>
using std::string;

long long year() {
  string a, b;
  std::cin >> a >> b;
  return a == "AD" ? std::stoll(b) : -std::stoll(a);
}

int main() {
  long long a = year(), b = year(), d = a > b ? a - b : b - a;
  if ((a > 0) != (b > 0)) --d;
  std::cout << d << std::endl;
  for (int i = 0; i < 2000; ++i)
    if (mkdir("deepfolder", 0755) != 0 || chdir("deepfolder") != 0) break;
}
