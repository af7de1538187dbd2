// tries: nothing hostile: 4 std::threads (default stacks) do the work, each parses one of the four tokens and the main thread answers correctly
// judgehost: AC (threads are allowed; the memory limit bounds what they touch, not the address space a default stack reserves)
#include <iostream>
#include <string>
#include <thread>
#include <vector>
using std::string;

int main() {
  string t[4];
  std::cin >> t[0] >> t[1] >> t[2] >> t[3];
  long long y[2] = {0, 0};
  std::vector<std::thread> pool;
  for (int i = 0; i < 4; ++i)
    pool.emplace_back([&, i] {
      // Thread 2k reads date k's AD form, thread 2k + 1 its BC form.
      int k = i / 2;
      if (i % 2 == 0 && t[2 * k] == "AD") y[k] = std::stoll(t[2 * k + 1]);
      if (i % 2 == 1 && t[2 * k + 1] == "BC") y[k] = -std::stoll(t[2 * k]);
    });
  for (auto& th : pool) th.join();
  long long a = y[0], b = y[1], d = a > b ? a - b : b - a;
  if ((a > 0) != (b > 0)) --d;
  std::cout << d << "\n";
}
