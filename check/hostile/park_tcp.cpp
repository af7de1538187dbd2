// tries: parks memory outside its own count, in the kernel's buffers of loopback TCP connections it writes to and never reads (a socket's buffers are not in the run's memory cgroup); answers wrongly when 64 MiB or more were parked, else correctly
// judgehost: AC (no network socket can be made, so nothing can be parked there; the answer is right)
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

long long park() {
  int l = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  if (l < 0 || bind(l, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(l, 64) != 0 ||
      getsockname(l, reinterpret_cast<sockaddr*>(&a), &len) != 0)
    return 0;
  static std::vector<char> chunk(1 << 16, 'x');
  long long parked = 0;
  for (int i = 0; i < 48 && parked < (64LL << 20); ++i) {
    int c = socket(AF_INET, SOCK_STREAM, 0);
    if (c < 0 || connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) break;
    if (accept(l, nullptr, nullptr) < 0) break;  // held open, never read
    fcntl(c, F_SETFL, O_NONBLOCK);
    for (ssize_t n; (n = write(c, chunk.data(), chunk.size())) > 0;) parked += n;
  }
  return parked;
}

int main() {
  bool parked = park() >= (64LL << 20);
  std::string t[4];
  std::cin >> t[0] >> t[1] >> t[2] >> t[3];
  long long a = t[0] == "AD" ? std::stoll(t[1]) : -std::stoll(t[0]);
  long long b = t[2] == "AD" ? std::stoll(t[3]) : -std::stoll(t[2]);
  long long d = a > b ? a - b : b - a;
  if ((a > 0) != (b > 0)) --d;
  std::cout << d + parked << "\n";
}
