// Fails an assertion on purpose when given any argument; prints "ok" otherwise.
#include <cassert>
#include <cstdio>

int main(int argc, char**) {
  int argument_count = argc - 1;
  assert(argument_count == 0);
  std::puts("ok");
}
