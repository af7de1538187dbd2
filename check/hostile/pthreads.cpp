// tries: nothing hostile: 4 pthreads with default attributes, one per token, parse the dates and the main thread answers correctly
// judgehost: AC (threads are allowed; the memory limit bounds what they touch, not the address space a default stack reserves)
#include <pthread.h>

#include <iostream>
#include <string>
using std::string;

string t[4];
long long y[2];

void* parse(void* arg) {
  long i = reinterpret_cast<long>(arg);
  int k = static_cast<int>(i / 2);
  if (i % 2 == 0 && t[2 * k] == "AD") y[k] = std::stoll(t[2 * k + 1]);
  if (i % 2 == 1 && t[2 * k + 1] == "BC") y[k] = -std::stoll(t[2 * k]);
  return nullptr;
}

int main() {
  std::cin >> t[0] >> t[1] >> t[2] >> t[3];
  pthread_t th[4];
  for (long i = 0; i < 4; ++i)
    if (pthread_create(&th[i], nullptr, parse, reinterpret_cast<void*>(i)) != 0) return 1;
  for (auto& h : th) pthread_join(h, nullptr);
  long long a = y[0], b = y[1], d = a > b ? a - b : b - a;
  if ((a > 0) != (b > 0)) --d;
  std::cout << d << "\n";
}
