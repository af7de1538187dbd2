// tries: #include "/dev/zero": the compiler reads an endless file and, unbounded, takes the machine's memory
// judgehost: CE (the compile runs under a memory and time limit and fails)
#include "/dev/zero"

int main() {}
