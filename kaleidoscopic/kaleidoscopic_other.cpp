// kaleidoscopic_other: kaleidoscopic_main keeping the last best edge in BFS
// order instead of the first (>= where it has >), so on ties it prints
// another path of the same largest spread than the .ans; the package check
// sees the output validator accept it.
// kaleidoscopic_main's comment, as it stands there:
// kaleidoscopic_main: reference solution of the kaleidoscopic problem.
// Among the shortest paths (in edges) from vertex 1 to vertex n of an
// undirected weighted graph, prints one whose spread (largest edge weight
// minus smallest) is largest.
// Idea: with d1 and dn the BFS distances from 1 and from n and D = d1[n], the
// edges u -> v with d1[u] + 1 + dn[v] = D form a DAG H whose 1 -> n paths are
// exactly the shortest paths, and every edge of H lies on one of them. Two
// edges a, b of H lie on one common path exactly when one of them, say a,
// comes before the other (the head of a reaches the tail of b in H): splice
// 1 -> a -> b -> n. The spread of a path is the largest |w_a - w_b| over its
// pairs of edges (0 with fewer than two), so the answer is the largest of 0
// and, over every edge b = u -> v of H, max(w_b - lo[u], hi[u] - w_b), where
// lo[u] and hi[u] are the smallest and largest weight on any H path 1 -> u:
// exactly the edges that can come before b. In BFS order, every H edge into v
// is seen before v is left, and lo[v] = min over H edges u -> v of
// min(lo[u], w) (hi alike), so one pass over H computes all of it.
// The path: back from the best edge's tail along the H edges that gave lo
// (or hi) until the edge whose own weight it is, on back to 1 along any H
// edge, then from the best edge's head to n along BFS parents towards n.
// Ties: the first (here: the last) best edge in BFS order wins; the printed path can differ
// from the search's, its spread does not (spreads are 64-bit here, so they
// never wrap; the search's 32-bit spread does for weights 2^31 apart).
// Time and memory O(n + m).
// Role: accepted, a tolerance proof.
// Input outside the contract (early end, a token that is not a 32-bit integer,
// n < 1 or n > 10000000, m < 0, a vertex outside 1..n, data after the last
// edge) is rejected: status 1, nothing on stdout, one line on stderr saying
// what and where.
#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>
using namespace std;

[[noreturn]] void reject(const string& why) {
  cerr << "kaleidoscopic_other: " << why << "\n";
  exit(1);
}

// What the token `name` of edge `edge` is called in a message (edge 0: the header).
string where(const char* name, int edge) {
  return string(name) + (edge ? " of edge " + to_string(edge) : "");
}

// A token as a message shows it: at most 24 bytes, unprintable ones as '?'.
string shown(const string& t) {
  string s;
  for (char c : t.substr(0, 24)) s += c >= 32 && c < 127 ? c : '?';
  return "\"" + s + (t.size() > 24 ? "...\"" : "\"");
}

// The next token as a 32-bit decimal integer, an optional sign included.
string tok;
int read_int(const char* name, int edge) {
  if (!(cin >> tok)) reject("input ends early: " + where(name, edge) + " is missing");
  const char *first = tok.data(), *last = first + tok.size();
  if (tok.size() > 1 && tok[0] == '+' && tok[1] != '-') ++first;
  int v = 0;
  auto [end, ec] = from_chars(first, last, v);
  if (ec != errc() || end != last) reject(where(name, edge) + " is not a 32-bit integer: " + shown(tok));
  return v;
}

int n, m;

// Vertex numbers run 1..n.
int read_vertex(const char* name, int edge) {
  int v = read_int(name, edge);
  if (v < 1 || v > n) reject(where(name, edge) + " = " + to_string(v) + " is outside 1.." + to_string(n));
  return v;
}

struct arc {
  int to, w;
};
vector<int> first_arc;  // the arcs of vertex v are adj[first_arc[v] .. first_arc[v + 1]), in input order
vector<arc> adj;

// BFS distances from s (-1: unreached), the visiting order and each vertex's parent.
void bfs(int s, vector<int>& d, vector<int>& order, vector<int>& parent) {
  d.assign(n, -1), parent.assign(n, -1), order = {s};
  d[s] = 0;
  for (size_t head = 0; head < order.size(); ++head) {
    int u = order[head];
    for (int i = first_arc[u]; i < first_arc[u + 1]; ++i)
      if (int to = adj[i].to; d[to] == -1) d[to] = d[u] + 1, parent[to] = u, order.push_back(to);
  }
}

int main() {
  ios::sync_with_stdio(false);
  cin.tie(nullptr);
  n = read_int("n", 0);
  if (n < 1) reject("n = " + to_string(n) + " is less than 1");
  if (n > 10000000) reject("n = " + to_string(n) + " is more than 10000000");
  m = read_int("m", 0);
  if (m < 0) reject("m = " + to_string(m) + " is negative");
  vector<int> ex, ey, ew;
  for (int i = 0; i < m; ++i) {
    ex.push_back(read_vertex("x", i + 1) - 1);
    ey.push_back(read_vertex("y", i + 1) - 1);
    ew.push_back(read_int("w", i + 1));
  }
  if (cin >> tok) reject("data after " + (m ? "edge " + to_string(m) : string("m")) + ": " + shown(tok));

  first_arc.assign(n + 1, 0);
  for (int i = 0; i < m; ++i) ++first_arc[ex[i] + 1], ++first_arc[ey[i] + 1];
  for (int v = 0; v < n; ++v) first_arc[v + 1] += first_arc[v];
  adj.resize(2 * static_cast<size_t>(m));
  vector<int> fill(first_arc.begin(), first_arc.end() - 1);
  for (int i = 0; i < m; ++i) adj[fill[ex[i]]++] = {ey[i], ew[i]}, adj[fill[ey[i]]++] = {ex[i], ew[i]};

  vector<int> d1, order, parent1, dn, order_n, towards_n;  // BFS from 1 and from n
  bfs(0, d1, order, parent1);
  if (d1[n - 1] == -1) {
    cout << "4294967295\n";
    return 0;
  }
  bfs(n - 1, dn, order_n, towards_n);
  const int D = d1[n - 1];

  // For a vertex v of H other than 1: lo[v] and hi[v] are the smallest and
  // largest weight on any H path 1 -> v; lo_from[v] is the tail of an H edge
  // into v with min(lo[lo_from[v]], its weight) = lo[v], lo_own[v] says that
  // its own weight is lo[v] (then no earlier edge is needed); hi alike.
  // pred[v] is some H edge's tail, -1 while v has not been reached in H.
  vector<int> lo(n), hi(n), lo_from(n), hi_from(n), pred(n, -1);
  vector<char> lo_own(n), hi_own(n);
  long long best = 0;
  int best_u = -1, best_v = -1;
  bool best_lo = false;  // the best edge is the path's largest weight, lo[best_u] its smallest
  for (int u : order) {
    if (d1[u] + dn[u] != D) continue;
    for (int i = first_arc[u]; i < first_arc[u + 1]; ++i) {
      auto [v, w] = adj[i];
      if (dn[v] != dn[u] - 1) continue;
      if (u != 0) {
        if (long long s = static_cast<long long>(w) - lo[u]; s >= best) best = s, best_u = u, best_v = v, best_lo = true;
        if (long long s = static_cast<long long>(hi[u]) - w; s >= best) best = s, best_u = u, best_v = v, best_lo = false;
      }
      int l = u == 0 ? w : min(lo[u], w), h = u == 0 ? w : max(hi[u], w);
      bool first = pred[v] == -1;
      if (first) pred[v] = u;
      if (first || l < lo[v]) lo[v] = l, lo_from[v] = u, lo_own[v] = l == w;
      if (first || h > hi[v]) hi[v] = h, hi_from[v] = u, hi_own[v] = h == w;
    }
  }

  vector<int> path;  // from 1 to n
  int x = 0;         // where the walk on towards n starts
  if (best_u != -1) {
    bool follow = true;  // still looking for the edge that carries lo (or hi)
    for (x = best_u; x != 0;) {
      path.push_back(x);
      if (!follow) {
        x = pred[x];
        continue;
      }
      follow = !(best_lo ? lo_own[x] : hi_own[x]);
      x = best_lo ? lo_from[x] : hi_from[x];
    }
    path.push_back(0);
    reverse(path.begin(), path.end());
    x = best_v;
  }
  for (; x != -1; x = towards_n[x]) path.push_back(x);
  assert(path.size() == static_cast<size_t>(D) + 1);

  string out = to_string(D) + "\n";
  for (int v : path) out += to_string(v + 1) + " ";
  cout << out;
}
