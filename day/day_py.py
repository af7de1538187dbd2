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
# k - residue.
# Time O(n log n) per test case, independent of k; memory O(n).
# Input as the validator accepts it.
# Speed (pypy3): the moments are sorted once and the day positions numbered in
# one pass; a moved moment is one step on the cells (move), which reads the
# run's ends from the cells and asks the starts' tree only when a day empties
# inside a run; the cells are an array of 32-bit ints (3 per position), which
# halves the largest structure. About 0.35 s on the largest day tests.
import sys
from array import array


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
        self.line = array('i', [0]) * (3 * size)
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

    def move(self, x):
        """The moment on position x moves to x + 1 (the next day)."""
        line = self.line
        c = 3 * x
        cx, cy = line[c], line[c + 3]
        line[c] = cx - 1
        line[c + 3] = cy + 1
        if cy:
            # x + 1 was occupied: the run [s, e) holding both only loses x
            # when x empties, splitting into [s, x) and [x + 1, e).
            if cx > 1:
                return
            if line[c - 3]:
                s = self.starts.prev(x)
                e = line[3 * s + 1]
                assert s < x < e
                self.drop(e - s)
                self.set(s, x)
            else:
                e = line[c + 1]
                self.drop(e - x)
                self.starts.erase(x)
            self.starts.insert(x + 1)
            self.set(x + 1, e)
            return
        # x + 1 was free: x ends its run [s, x + 1), which takes in x + 1
        # and the run [x + 2, e) when there is one.
        s = line[c + 2]
        self.drop(x + 1 - s)
        if line[c + 6]:
            e = line[c + 7]
            self.drop(e - x - 2)
            self.starts.erase(x + 2)
        else:
            e = x + 2
        if cx > 1:
            self.set(s, e)
            return
        # x empties: [s, x) stays, when s < x, and [x + 1, e) starts.
        if s < x:
            self.set(s, x)
        else:
            self.starts.erase(x)
        self.starts.insert(x + 1)
        self.set(x + 1, e)

    def longest(self):
        self.top = self.present.prev(self.top)
        return self.top


def solve(n, k, moments):
    # Day positions, from 1 up, given to the days in ascending order: the
    # moments are sorted first (the days' order does not change any shift's
    # runs), so one pass numbers the days and lists the keys.
    moments.sort()
    last_day, last_pos = -3, -2
    keys = [0] * n
    for i in range(n):
        v = moments[i]
        d = v // k
        if d != last_day:
            last_pos += 1 if d == last_day + 1 else 2 if d == last_day + 2 else 3
            last_day = d
        keys[i] = (k - 1 - v % k) << 32 | last_pos
    # Day + 1 of every moment, and one free position after it.
    runs = Runs(last_pos + 3, n)
    mask = (1 << 32) - 1

    # Shift 0: the positions ascend.
    for key in keys:
        runs.add(key & mask)
    best, best_shift = runs.longest(), 0

    keys.sort()
    last = n - 1
    for i in range(n):
        key = keys[i]
        x = key & mask
        runs.move(x)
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
