# tries: answers correctly, then writes 4 GiB of newlines (Python ignores SIGXFSZ, so the write past the file-size limit raises an error and it exits 1)
# judgehost: OLE (an output that reached the output limit is OLE, whatever the status)
import sys

a = sys.stdin.read().split()
y = [int(a[1]) if a[0] == "AD" else -int(a[0]), int(a[3]) if a[2] == "AD" else -int(a[2])]
print(abs(y[0] - y[1]) - (1 if (y[0] > 0) != (y[1] > 0) else 0), flush=True)
mib = b"\n" * (1 << 20)
for _ in range(4096):
    sys.stdout.buffer.write(mib)
