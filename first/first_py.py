# first_py: the first problem in Python 3, a jury program in a second language.
# Each row takes its non-zero cells in a uniformly random order; a row scores a
# column when its cell there finishes (running sum of its taken cells) at a
# time <= k no later than any other row's cell in that column. Prints, per
# row, the expected number of columns it scores, modulo 998244353.
# Idea (as first_main): cell (r, c) finishes at time s + x (x its value) when
# the set of cells taken before it sums to s; a set of j of the other i - 1
# cells comes first with probability j! (i - 1 - j)! / i!. A table of subset
# counts by size and sum is built once per row and each cell is removed and
# re-added in place. Then the crediting phase sweeps the times of each
# column: row r gains, at time t, P(r finishes c at t) times the probability
# that every other row finishes c at t or later, or never.
# Invariants: ways[j][s] counts the j-element sets of the cells in the table
# whose values sum to s (s <= k), every residue in 0..P-1; while a cell is
# out, the table counts sets of the row's other cells; not_before[r] is the
# probability that row r has not finished column c before time t.
# Time O(n m i k) for the rows (i <= m non-zero cells per row) plus
# O(n m k) for crediting; memory O(n m k) residues. Input as the validator
# accepts it.
import sys

P = 998244353


def main():
    data = sys.stdin.buffer.read().split()
    n, m, k = int(data[0]), int(data[1]), int(data[2])
    a = [list(map(int, data[3 + r * m:3 + (r + 1) * m])) for r in range(n)]
    fact = [1] * (m + 1)
    for i in range(1, m + 1):
        fact[i] = fact[i - 1] * i % P
    inv_fact = [pow(f, P - 2, P) for f in fact]
    # finish[r][c][t]: the probability that cell (r, c) finishes at time t.
    finish = [[None] * m for _ in range(n)]

    for r in range(n):
        row = a[r]
        i = sum(1 for x in row if x)
        ways = [[0] * (k + 1) for _ in range(i + 1)]
        ways[0][0] = 1
        # before[j]: the probability that exactly a given j-set comes first.
        before = [fact[j] * fact[i - 1 - j] % P * inv_fact[i] % P for j in range(i)]

        def add(x):
            # Descending j: ways[j - 1] still counts sets without the cell.
            for j in range(i, 0, -1):
                to, frm = ways[j], ways[j - 1]
                for s in range(k + 1 - x):
                    w = frm[s]
                    if w:
                        v = to[s + x] + w
                        to[s + x] = v - P if v >= P else v

        for x in row:
            if x:
                add(x)
        for c in range(m):
            x = row[c]
            if x == 0:
                continue
            # Remove the cell, ascending j (which undoes add): ways[j] then
            # counts sets of the row's other cells when ways[j + 1] is
            # reduced by it and when it is credited to the finish times.
            f = [0] * (k + 1)
            for j in range(i):
                to, frm = ways[j + 1], ways[j]
                b = before[j]
                for s in range(k + 1 - x):
                    w = frm[s]
                    if w:
                        v = to[s + x] - w
                        to[s + x] = v + P if v < 0 else v
                        f[s + x] = (f[s + x] + w * b) % P
            finish[r][c] = f
            add(x)

    answer = [0] * n
    for c in range(m):
        not_before = [1] * n
        for t in range(1, k + 1):
            prod = 1  # all rows, as they stood at the start of time t
            for x in not_before:
                prod = prod * x % P
            for r in range(n):
                f = finish[r][c]
                q = f[t] if f is not None else 0
                if q:
                    answer[r] = (answer[r] + q * (prod * pow(not_before[r], P - 2, P) % P)) % P
                    not_before[r] = (not_before[r] - q) % P
    sys.stdout.write("".join("%d\n" % x for x in answer))


main()
