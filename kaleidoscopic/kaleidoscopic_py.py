# kaleidoscopic_py: the kaleidoscopic problem in Python 3, a jury program in a
# second language. Among the shortest paths (in edges) from vertex 1 to vertex
# n of an undirected weighted graph, prints one whose spread (largest edge
# weight minus smallest) is largest.
# Idea (as kaleidoscopic_main): with d1 and dn the BFS distances from 1 and
# from n and D = d1[n], the edges u -> v with d1[u] + 1 + dn[v] = D form a DAG
# H whose 1 -> n paths are exactly the shortest paths. Two edges of H lie on
# one common path exactly when one comes before the other, so the answer is
# the largest of 0 and, over every edge b = u -> v of H, max(w_b - lo[u],
# hi[u] - w_b), where lo[u] and hi[u] are the smallest and largest weight on
# any H path 1 -> u. In BFS order every H edge into v is seen before v is
# left, so one pass over H computes lo and hi.
# Invariants: lo_from[v] is the tail of an H edge into v with
# min(lo[lo_from[v]], its weight) = lo[v], lo_own[v] says that the edge's own
# weight is lo[v] (hi alike); pred[v] is some H edge's tail, -1 until v is
# reached in H. The path: back from the best edge's tail along the edges that
# gave lo (or hi) until the one whose own weight it is, on to 1 along pred,
# then from the best edge's head to n along BFS parents towards n.
# Time and memory O(n + m). Input as the validator accepts it.
import sys


def bfs(s, n, start, to):
    d = [-1] * n
    parent = [-1] * n
    order = [s]
    d[s] = 0
    head = 0
    while head < len(order):
        u = order[head]
        head += 1
        du = d[u] + 1
        for i in range(start[u], start[u + 1]):
            x = to[i]
            if d[x] == -1:
                d[x] = du
                parent[x] = u
                order.append(x)
    return d, order, parent


def main():
    data = sys.stdin.buffer.read().split()
    n, m = int(data[0]), int(data[1])
    e = list(map(int, data[2:2 + 3 * m]))
    # The arcs of vertex v are to[start[v] .. start[v + 1]), in input order.
    start = [0] * (n + 1)
    for i in range(m):
        start[e[3 * i]] += 1
        start[e[3 * i + 1]] += 1
    for v in range(n):
        start[v + 1] += start[v]
    fill = start[:n]
    to = [0] * (2 * m)
    wt = [0] * (2 * m)
    for i in range(m):
        x, y, w = e[3 * i] - 1, e[3 * i + 1] - 1, e[3 * i + 2]
        to[fill[x]] = y
        wt[fill[x]] = w
        fill[x] += 1
        to[fill[y]] = x
        wt[fill[y]] = w
        fill[y] += 1

    d1, order, _ = bfs(0, n, start, to)
    if d1[n - 1] == -1:
        sys.stdout.write("4294967295\n")
        return
    dn, _, towards_n = bfs(n - 1, n, start, to)
    D = d1[n - 1]

    lo = [0] * n
    hi = [0] * n
    lo_from = [0] * n
    hi_from = [0] * n
    lo_own = [False] * n
    hi_own = [False] * n
    pred = [-1] * n
    best = 0
    best_u = best_v = -1
    best_lo = False  # the best edge is the path's largest weight, lo[best_u] its smallest
    for u in order:
        if d1[u] + dn[u] != D:
            continue
        below = dn[u] - 1
        lu, hu = lo[u], hi[u]
        for i in range(start[u], start[u + 1]):
            v = to[i]
            if dn[v] != below:
                continue
            w = wt[i]
            if u != 0:
                if w - lu > best:
                    best, best_u, best_v, best_lo = w - lu, u, v, True
                if hu - w > best:
                    best, best_u, best_v, best_lo = hu - w, u, v, False
                l = lu if lu < w else w
                h = hu if hu > w else w
            else:
                l = h = w
            first = pred[v] == -1
            if first:
                pred[v] = u
            if first or l < lo[v]:
                lo[v], lo_from[v], lo_own[v] = l, u, l == w
            if first or h > hi[v]:
                hi[v], hi_from[v], hi_own[v] = h, u, h == w

    path = []  # from 1 to n
    x = 0  # where the walk on towards n starts
    if best_u != -1:
        follow = True  # still looking for the edge that carries lo (or hi)
        x = best_u
        while x != 0:
            path.append(x)
            if not follow:
                x = pred[x]
                continue
            follow = not (lo_own[x] if best_lo else hi_own[x])
            x = lo_from[x] if best_lo else hi_from[x]
        path.append(0)
        path.reverse()
        x = best_v
    while x != -1:
        path.append(x)
        x = towards_n[x]
    assert len(path) == D + 1
    sys.stdout.write("%d\n%s\n" % (D, " ".join(str(v + 1) for v in path)))


main()
