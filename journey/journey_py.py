# journey_py: the journey problem in Python 3, a jury program in a second
# language. Split point j (0..n) of a non-decreasing sequence v costs
# sum_{i<j} [2a/(b+v[i]) + (a/v[j]) * (b-v[i])/(b+v[i])] + sum_{i>=j} a/v[i]
# (for j = n the factor a/v[j] is 0); prints the smallest cost divided by n
# with 13 decimals.
# Idea (as journey_main): each i < j contributes a linear function of
# T = a/v[j], so prefix sums P (slopes) and Q (constants) and a suffix sum R
# (a/v[i]) give every cost in O(1): cost(j) = T * P[j] + (Q[j] + R[j]).
# Invariants: P, Q and R hold exactly journey_main's doubles, since Python's
# floats are IEEE doubles evaluated one operation at a time in the same order
# (and integer / integer is the correctly rounded quotient, as double / double
# is for integers below 2^53); the minimum is strict, so an equal cost keeps
# the earlier split. So the printed digits are journey_main's.
# Time O(n), memory O(n). Input as the validator accepts it.
import sys


def main():
    data = sys.stdin.buffer.read().split()
    n, a, b = int(data[0]), int(data[1]), int(data[2])
    v = list(map(int, data[3:3 + n]))
    two_a = 2.0 * a
    fa = float(a)
    P = [0.0] * (n + 1)
    Q = [0.0] * (n + 1)
    R = [0.0] * (n + 1)
    p = q = 0.0
    for i in range(n):
        x = v[i]
        s = float(b + x)
        p = p + float(b - x) / s
        q = q + two_a / s
        P[i + 1] = p
        Q[i + 1] = q
    r = 0.0
    for i in range(n - 1, -1, -1):
        r = r + fa / v[i]
        R[i] = r
    best = 1e30
    for j in range(n + 1):
        w = fa / v[j] if j < n else 0.0
        f = w * P[j] + (Q[j] + R[j])
        if best > f:
            best = f
    sys.stdout.write("%.13f\n" % (best / n))


main()
