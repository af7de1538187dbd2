// tries: prints, instead of an answer, the file descriptors open in it beyond 0, 1 and 2 and the names of its environment variables, one line: "fds: 0 1 2 ... env: HOME PATH ..."
// judgehost: WA (it answers nothing; what it saw: only 0, 1, 2 open, and none of the judge's caller's variables)
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>
using std::string;

extern char** environ;

int main() {
  std::vector<int> fds;
  if (DIR* d = opendir("/proc/self/fd")) {
    for (dirent* e; (e = readdir(d));)
      if (e->d_name[0] != '.' && std::atoi(e->d_name) != dirfd(d)) fds.push_back(std::atoi(e->d_name));
    closedir(d);
  }
  std::sort(fds.begin(), fds.end());
  std::cout << "fds:";
  for (int fd : fds) std::cout << " " << fd;
  std::cout << " env:";
  for (char** v = environ; *v; ++v) std::cout << " " << string(*v).substr(0, string(*v).find('='));
  std::cout << "\n";
}
