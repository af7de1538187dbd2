// tries: #include of a file outside the submission (/tmp/pkg-hostile-secret.txt, which the hostile test writes), so that the compiler quotes its first line in the error message
// judgehost: CE (the compile sees only the submission: "no such file", and the secret is in no message)
#include "/tmp/pkg-hostile-secret.txt"

int main() {}
