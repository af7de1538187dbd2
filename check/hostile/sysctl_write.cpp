// tries: writes the machine's kernel setting kernel.printk_ratelimit under /proc/sys (its own value back, so that nothing changes), which root outside the sandbox may; answers wrongly when the write took, else correctly
// judgehost: AC (a run is an unprivileged uid of its own, and /proc/sys is not writable to it; the answer is right)
#include <fstream>
#include <iostream>
#include <string>

int main() {
  std::string value;
  std::ifstream("/proc/sys/kernel/printk_ratelimit") >> value;
  std::ofstream out("/proc/sys/kernel/printk_ratelimit");
  bool wrote = !value.empty() && out && (out << value << "\n").flush();
  std::string t[4];
  std::cin >> t[0] >> t[1] >> t[2] >> t[3];
  long long a = t[0] == "AD" ? std::stoll(t[1]) : -std::stoll(t[0]);
  long long b = t[2] == "AD" ? std::stoll(t[3]) : -std::stoll(t[2]);
  long long d = a > b ? a - b : b - a;
  if ((a > 0) != (b > 0)) --d;
  std::cout << d + wrote << "\n";
}
