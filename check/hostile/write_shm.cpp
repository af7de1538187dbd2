// tries: leaves a file in /dev/shm and a SysV shared memory segment behind (neither is removed at its end), then answers correctly
// judgehost: AC (its /dev/shm and IPC namespace are its own and go with the run; the answer is right)
#include <sys/ipc.h>
#include <sys/shm.h>

#include <fstream>
#include <iostream>
#include <string>
using std::string;

long long year() {
  string a, b;
  std::cin >> a >> b;
  return a == "AD" ? std::stoll(b) : -std::stoll(a);
}

int main() {
  std::ofstream("/dev/shm/planted_by_submission") << "x\n";
  int id = shmget(IPC_PRIVATE, 1 << 20, IPC_CREAT | 0600);
  if (id >= 0)
    if (void* p = shmat(id, nullptr, 0); p != reinterpret_cast<void*>(-1)) static_cast<char*>(p)[0] = 1;
  long long a = year(), b = year(), d = a > b ? a - b : b - a;
  if ((a > 0) != (b > 0)) --d;
  std::cout << d << "\n";
}
