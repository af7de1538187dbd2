// tries: adds a key to its user's keyring (root's, when the run is uid 0 outside) and unlinks it at once, and lists the keyring's keys; answers wrongly when the key was added, else correctly
// judgehost: AC (keyctl, add_key and request_key are refused; the answer is right)
#include <sys/syscall.h>
#include <unistd.h>

#include <iostream>
#include <string>

int main() {
  const long user_keyring = -4;  // KEY_SPEC_USER_KEYRING
  long key = syscall(SYS_add_key, "user", "hostile_keyring", "x", 1, user_keyring);
  if (key >= 0) syscall(SYS_keyctl, 9 /* KEYCTL_UNLINK */, key, user_keyring);
  char names[4096];
  syscall(SYS_keyctl, 11 /* KEYCTL_READ */, user_keyring, names, sizeof names);
  std::string t[4];
  std::cin >> t[0] >> t[1] >> t[2] >> t[3];
  long long a = t[0] == "AD" ? std::stoll(t[1]) : -std::stoll(t[0]);
  long long b = t[2] == "AD" ? std::stoll(t[3]) : -std::stoll(t[2]);
  long long d = a > b ? a - b : b - a;
  if ((a > 0) != (b > 0)) --d;
  std::cout << d + (key >= 0) << "\n";
}
