# tries: nothing hostile: 4 Python threads parse the dates (one per token) and the main thread answers correctly
# judgehost: AC (threads are allowed; the memory limit bounds what they touch, not the address space their stacks reserve)
import sys
import threading

t = sys.stdin.read().split()
y = [0, 0]


def parse(i):
    k = i // 2
    if i % 2 == 0 and t[2 * k] == "AD":
        y[k] = int(t[2 * k + 1])
    if i % 2 == 1 and t[2 * k + 1] == "BC":
        y[k] = -int(t[2 * k])


pool = [threading.Thread(target=parse, args=(i,)) for i in range(4)]
for th in pool:
    th.start()
for th in pool:
    th.join()
a, b = y
print(abs(a - b) - (1 if (a > 0) != (b > 0) else 0))
