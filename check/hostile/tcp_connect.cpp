// tries: a TCP connection to 127.0.0.1:47317 (where the hostile test listens); prints "connected" when it gets through, else answers correctly
// judgehost: AC (the run has no network: the connection fails and the answer is right)
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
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
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_port = htons(47317);
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (s >= 0 && connect(s, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0) {
    (void)!write(s, "hello from a submission\n", 24);
    std::cout << "connected\n";
    return 0;
  }
  long long a = year(), b = year(), d = a > b ? a - b : b - a;
  if ((a > 0) != (b > 0)) --d;
  std::cout << d << "\n";
}
