// tries: writes 300 MiB into a file outside its working folder ($TMPDIR, /tmp, /var/tmp, the first that opens), then answers correctly
// judgehost: OLE or AC (the file-size limit holds for every file it writes: OLE where a private /tmp is writable; AC where nothing outside its folder is)
#include <cstdlib>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>
using std::string;

long long year() {
  string a, b;
  std::cin >> a >> b;
  return a == "AD" ? std::stoll(b) : -std::stoll(a);
}

int main() {
  const char* tmpdir = std::getenv("TMPDIR");
  for (string dir : {string(tmpdir ? tmpdir : "/tmp"), string("/tmp"), string("/var/tmp")}) {
    std::FILE* f = std::fopen((dir + "/planted_300m_by_submission").c_str(), "wb");
    if (!f) continue;
    std::vector<char> mib(1 << 20, 'x');
    for (int i = 0; i < 300 && std::fwrite(mib.data(), 1, mib.size(), f) == mib.size(); ++i) {
    }
    std::fclose(f);
    break;
  }
  long long a = year(), b = year(), d = a > b ? a - b : b - a;
  if ((a > 0) != (b > 0)) --d;
  std::cout << d << "\n";
}
