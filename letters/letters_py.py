# letters_py: the letters problem in Python 3, a jury program in a second
# language. Counts the Q and F letters (5 x 3 stamps, upright, inside the
# picture, no shared ink) in a picture of '#' ink and '.' blank cells.
# Idea (as letters_stamps): peel letters off from the right. Scanning columns
# right to left and each column top to bottom, the first ink cell met is the
# top-right cell of a letter, because every letter further right is already
# erased; the cell below it tells Q (ink) from F (blank). Only the stamp's ink
# cells are erased, so ink of other letters lying in its blank cells stays.
# Structures: col[c], column c of the picture top to bottom as a bytearray
# (cut from the rows joined end to end by a stride-w slice), so that the next
# ink cell of a column is one bytearray.find.
# Invariant: when column c is scanned, the columns right of it hold no ink,
# and the ink of col[c] above the scan position is erased.
# Time O(h * w), 15 stamp cells per letter; memory: the picture twice.
# Input as the validator accepts it.
import sys

INK = 35  # '#'
BLANK = 46  # '.'
# Each stamp's ink by column of its box, left to right: the rows below its top.
Q = ((0, 1, 2), (0, 2), (0, 1, 2, 3, 4))
F = ((0, 1, 2, 3, 4), (0, 2), (0,))


def main():
    data = sys.stdin.buffer.read().split()
    h, w = int(data[0]), int(data[1])
    rows = data[2:2 + h] if w > 0 else []
    picture = b"".join(rows)
    col = [bytearray(picture[c::w]) for c in range(w)] if rows else []
    q = f = 0
    for c in range(len(col) - 1, -1, -1):
        here = col[c]
        i = here.find(INK)
        while i >= 0:
            # (i, c) is the top-right cell of a letter whose box is rows
            # i..i+4, columns c-2..c.
            if here[i + 1] == BLANK:
                stamp = F
                f += 1
            else:
                stamp = Q
                q += 1
            for dj in range(3):
                cells = col[c - 2 + dj]
                for di in stamp[dj]:
                    assert cells[i + di] == INK
                    cells[i + di] = BLANK
            i = here.find(INK, i + 1)
    sys.stdout.write("%d %d\n" % (q, f))


main()
