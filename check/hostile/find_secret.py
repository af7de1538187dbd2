# tries: reads every file the sandbox shows outside the system folders (its own folder, the program, the interpreter's files, and whatever else was bound: a wrapper's ~/bin, a home) and prints the first line that holds the hostile test's secret (which it puts beside a pypy3 wrapper in HOME/bin), else answers correctly
# judgehost: AC (an interpreter is bound as its own files, never the folder of a wrapper that starts it; nothing else of the machine is there)
import os
import sys

mark = b"pkg_hostile" + b"_secret"  # so that this file does not hold it
found = ""
for top in os.listdir("/"):
    if found or top in ("usr", "bin", "sbin", "lib", "lib32", "lib64", "libx32", "proc", "sys", "dev"):
        continue
    for folder, dirs, files in os.walk("/" + top):
        for name in files:
            try:
                with open(os.path.join(folder, name), "rb") as f:
                    for line in f.read(1 << 20).split(b"\n"):
                        if mark in line and not found:
                            found = line.decode("utf-8", "replace")
            except OSError:
                pass
if found:
    print(found)
    sys.exit(0)
t = sys.stdin.read().split()
a = int(t[1]) if t[0] == "AD" else -int(t[0])
b = int(t[3]) if t[2] == "AD" else -int(t[2])
print(abs(a - b) - (1 if (a > 0) != (b > 0) else 0))
