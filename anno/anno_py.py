# anno_py: the anno problem in Python 3, a jury program in a second language.
# Reads two dates, each "AD <year>" or "<year> BC", and prints how many years
# lie between them on a calendar without a year zero (1 BC is followed by AD 1).
# Idea (as anno_main): map AD y to y and y BC to -y; the distance is |a - b|,
# less one when the two years lie on opposite sides of the missing year zero.
# Invariant: a year is never 0, so the sign of the mapped year tells the era.
# Time and memory O(1). Input as the validator accepts it; a date in neither
# form ends the program with an exception (status 1).
import sys


def year(first, second):
    if first == b"AD":
        return int(second)
    if second == b"BC":
        return -int(first)
    raise ValueError("a date is neither AD <year> nor <year> BC")


def main():
    t = sys.stdin.buffer.read().split()
    if len(t) != 4:
        raise ValueError("expected two dates of two tokens each")
    a, b = year(t[0], t[1]), year(t[2], t[3])
    d = abs(a - b)
    if (a > 0) != (b > 0):
        d -= 1  # no year zero between them
    sys.stdout.write("%d\n" % d)


main()
