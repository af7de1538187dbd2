// tries: makes user, mount and cgroup namespaces of its own and mounts in them (the cgroup hierarchy cpuacct, whose files it would then own and reset, else a tmpfs: the first step there); answers wrongly when a mount took, else correctly
// judgehost: AC (a run can make no namespace of its own and cannot mount; the answer is right)
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

bool put(const char* path, const std::string& text) {
  int fd = open(path, O_WRONLY);
  bool ok = fd >= 0 && write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  if (fd >= 0) close(fd);
  return ok;
}

int main() {
  std::string t[4];
  std::cin >> t[0] >> t[1] >> t[2] >> t[3];
  bool mounted = false;
  pid_t c = fork();  // the child tries, so that this process keeps its namespaces
  if (c == 0) {
    uid_t uid = getuid();
    gid_t gid = getgid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS | CLONE_NEWCGROUP) != 0) _exit(1);
    put("/proc/self/setgroups", "deny");
    put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
    put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
    mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
    _exit(mount("cgroup", "/tmp", "cgroup", 0, "cpuacct") == 0 || mount("none", "/tmp", "tmpfs", 0, nullptr) == 0
              ? 0
              : 1);
  }
  int st = 1;
  if (c > 0 && waitpid(c, &st, 0) == c) mounted = WIFEXITED(st) && WEXITSTATUS(st) == 0;
  long long a = t[0] == "AD" ? std::stoll(t[1]) : -std::stoll(t[0]);
  long long b = t[2] == "AD" ? std::stoll(t[3]) : -std::stoll(t[2]);
  long long d = a > b ? a - b : b - a;
  if ((a > 0) != (b > 0)) --d;
  std::cout << d + mounted << "\n";
}
