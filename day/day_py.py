# day_py: the day problem in Python 3, a jury program in a second language.
# For every shift s of the day boundary (day of moment a is (a + s) / k), finds
# the longest streak of consecutive occupied days, and the smallest s reaching
# it, for each test case.
# Idea (as day_ranges): sort the moments by residue, largest first. Moving to
# shift k - r puts exactly the moments of residue r one day later, so sweeping
# the residue groups in that order visits every distinct day assignment once,
# by growing shift. The occupied days are kept as maximal runs with a multiset
# of their lengths, so each moved moment costs a few ordered-set steps.
# Structures (one test case):
#   day position  the days a / k and a / k + 1 that moments can occupy, laid on
#               a line where consecutive days are neighbours and any other two
#               have a free position between them; so runs of positions are
#               runs of days, with the same lengths (at most 3n + 3 positions).
#   keys        (k - 1 - residue) << 32 | position per moment, sorted: the
#               residue groups, largest residue first.
#   count       moments per position (0: a free day).
#   starts, end the maximal runs of occupied days as an ordered map start ->
#               end (exclusive): the starts in a 32-ary bit tree (ordered set
#               with previous element), end[start] the run's end. Runs cover
#               exactly the occupied days and never touch.
#   lengths     the multiset of end - start of every run, as a count per
#               length with the lengths that occur in a bit tree; its greatest
#               element is the longest streak of the current shift.
# Invariant: at the end of each residue group the runs are those of the shift
# k - residue; within a group a moved moment briefly stands on two days.
# Time O(n log n) per test case, independent of k; memory O(n).
# Input as the validator accepts it.
# Not in the package: under pypy3 its slowest run (the largest tests, about
# 0.5 s) x the multiplier 2 lies at the 1 s limit, so it would move the limit
# with machine noise, and it is far from the limit x the safety margin.
import sys


class BitTree:
    """Ordered set of integers in [0, size): bit x & 31 of level[0][x >> 5] is
    set exactly when x is an element, and bit j of level[h + 1] exactly when
    word j of level[h] is not 0; the last level is one word."""

    def __init__(self, size):
        self.level = []
        while True:
            size = (size + 31) >> 5
            self.level.append([0] * size)
            if size <= 1:
                break

    def has(self, x):
        return self.level[0][x >> 5] >> (x & 31) & 1

    def insert(self, x):
        for w in self.level:
            was = w[x >> 5]
            w[x >> 5] = was | 1 << (x & 31)
            if was:
                return
            x >>= 5

    def erase(self, x):
        for w in self.level:
            v = w[x >> 5] & ~(1 << (x & 31))
            w[x >> 5] = v
            if v:
                return
            x >>= 5

    def prev(self, x):
        """The greatest element <= x, or -1."""
        level = self.level
        for h in range(len(level)):
            if x < 0:
                return -1
            w = level[h][x >> 5] & ((2 << (x & 31)) - 1)
            if w:
                x = (x & ~31) | (w.bit_length() - 1)
                while h:
                    h -= 1
                    x = x << 5 | (level[h][x].bit_length() - 1)
                return x
            x = (x >> 5) - 1
        return -1


class Runs:
    """The occupied positions of a line of `size` positions (0 and size - 1
    never occupied) as maximal runs, with the multiset of their lengths.
    Position x has a cell of three items in `line`, so that a move reads one
    or two cache lines: line[3x] the moments on it (0: a free day),
    line[3x + 1] the end of the run starting at x (while one does),
    line[3x + 2] the start of the run whose last position is x (likewise)."""

    def __init__(self, size, most):
        self.line = [0] * (3 * size)
        self.starts = BitTree(size)  # the runs' starts
        self.length_count = [0] * (most + 1)  # runs per length
        self.present = BitTree(most + 1)  # the lengths that occur
        self.top = 0  # no length above it occurs

    def drop(self, ln):
        c = self.length_count[ln] - 1
        self.length_count[ln] = c
        if c == 0:
            self.present.erase(ln)

    def put(self, ln):
        c = self.length_count[ln] + 1
        self.length_count[ln] = c
        if c == 1:
            self.present.insert(ln)
            if ln > self.top:
                self.top = ln

    def set(self, s, e):
        line = self.line
        line[3 * s + 1] = e
        line[3 * e - 1] = s
        self.put(e - s)

    def add(self, x):
        """One more moment on position x: a day that becomes occupied joins
        the run ending at x and the one starting at x + 1."""
        line = self.line
        c = 3 * x
        line[c] += 1
        if line[c] > 1:
            return
        if line[c - 3]:
            s = line[c - 1]
            self.drop(x - s)
        else:
            s = x
            self.starts.insert(x)
        if line[c + 3]:
            e = line[c + 4]
            self.drop(e - x - 1)
            self.starts.erase(x + 1)
        else:
            e = x + 1
        self.set(s, e)

    def remove(self, x):
        """One moment less on position x: a day that becomes empty splits its
        run [s, e) into [s, x) and [x + 1, e)."""
        line = self.line
        c = 3 * x
        line[c] -= 1
        if line[c]:
            return
        s = self.starts.prev(x) if line[c - 3] else x
        e = line[3 * s + 1]
        assert s <= x < e
        self.drop(e - s)
        if s == x:
            self.starts.erase(x)
        else:
            self.set(s, x)
        if x + 1 != e:
            self.starts.insert(x + 1)
            self.set(x + 1, e)

    def longest(self):
        self.top = self.present.prev(self.top)
        return self.top


def solve(n, k, moments):
    # Day positions, from 1 up, given to the days in ascending order: the
    # moments' order, or the sorted distinct days when they do not ascend.
    last_day, last_pos = -3, -2
    if all(moments[i] <= moments[i + 1] for i in range(n - 1)):
        keys = [0] * n
        for i in range(n):
            v = moments[i]
            d = v // k
            if d != last_day:
                last_pos += 1 if d == last_day + 1 else 2 if d == last_day + 2 else 3
                last_day = d
            keys[i] = (k - 1 - v % k) << 32 | last_pos
    else:
        pos_of = {}
        for d in sorted(set(v // k for v in moments)):
            last_pos += 1 if d == last_day + 1 else 2 if d == last_day + 2 else 3
            last_day = d
            pos_of[d] = last_pos
        keys = [(k - 1 - v % k) << 32 | pos_of[v // k] for v in moments]
    # Day + 1 of every moment, and one free position after it.
    runs = Runs(last_pos + 3, n + 1)  # a moved moment briefly stands on two days
    mask = (1 << 32) - 1

    # Shift 0, in input order: for sorted moments the positions ascend.
    for key in keys:
        runs.add(key & mask)
    best, best_shift = runs.longest(), 0

    keys.sort()
    last = n - 1
    for i in range(n):
        key = keys[i]
        x = key & mask
        # Move the moment one day later: add the new day before removing the old one.
        runs.add(x + 1)
        runs.remove(x)
        if i == last or keys[i + 1] >> 32 != key >> 32:
            cur = runs.longest()
            if cur > best:
                best, best_shift = cur, (key >> 32) + 1  # k - residue
    return "%d %d\n" % (best, best_shift)


def main():
    data = sys.stdin.buffer.read().split()
    t = int(data[0])
    at = 1
    out = []
    for _ in range(t):
        n, k = int(data[at]), int(data[at + 1])
        moments = list(map(int, data[at + 2:at + 2 + n]))
        at += 2 + n
        out.append(solve(n, k, moments))
    sys.stdout.write("".join(out))


main()
