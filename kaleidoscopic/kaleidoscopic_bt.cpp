// kaleidoscopic_bt: exhaustive search for the kaleidoscopic problem.
// Among the shortest paths (in edges) from vertex 1 to vertex n of an
// undirected weighted graph, prints one whose spread (largest edge weight
// minus smallest) is largest; among equal spreads the first one found wins.
// Idea: BFS distances from vertex 1, then a depth-first search that follows
// only edges from distance t to t + 1, in input order, and records a path at
// the target whenever its spread is strictly greater than the best so far.
// The search keeps its own stack of frames instead of recursing, so a shortest
// path of a million vertices does not exhaust the call stack; the order of
// the search and every recorded path are those of the plain recursion.
// Time: every path of the shortest-path structure from vertex 1 is visited
// once, each visit costs its vertex's adjacency list, so exponential in the
// worst case; memory O(n + m) plus the depth of the search.
// Role: exhaustive search.
// Input outside the contract (early end, a token that is not a 32-bit integer,
// n < 1 or n > 10000000, m < 0, a vertex outside 1..n, data after the last
// edge; whitespace may follow) is rejected: status 1, nothing on stdout, one
// line on stderr saying what and where.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <utility>
#include <vector>
using namespace std;

int n, m;
vector<vector<pair<int, int>>> g;  // 0-based neighbour and weight, in input order
vector<int> d;                     // BFS distance from vertex index 0, -1 if unreached
vector<int> p;                     // the path being extended, from index 0
vector<int> resp;                  // the best path recorded so far
int res = -2147483648;             // spread of resp

// One level of the search: the vertex, the weight bounds of the path up to it
// and the next entry of its list to try. Frame k belongs to p[k].
struct frame {
  int v, mn, mx;
  size_t i;
};

// The depth-first search from v, which is the last vertex of p.
void bt(int v, int mn, int mx) {
  vector<frame> st;
  auto enter = [&](int u, int lo, int hi) {
    if (u == n - 1) {
      // mx - mn as a 32-bit two's-complement difference: wraps on overflow.
      // A spread that wraps to the smallest value still records the first path
      // found, so a reachable target is never reported as unreachable.
      int spread = static_cast<int>(static_cast<uint32_t>(hi) - static_cast<uint32_t>(lo));
      if (spread > res || resp.empty()) res = spread, resp = p;
    }
    st.push_back({u, lo, hi, 0});
  };
  enter(v, mn, mx);
  while (!st.empty()) {
    frame& f = st.back();
    if (f.i == g[f.v].size()) {
      st.pop_back();
      if (!st.empty()) p.pop_back();  // back in the caller: drop the vertex it appended
      continue;
    }
    auto [to, w] = g[f.v][f.i++];
    if (d[to] == d[f.v] + 1) {
      int lo = min(f.mn, w), hi = max(f.mx, w);
      p.push_back(to);
      enter(to, lo, hi);
    }
  }
}

[[noreturn]] void reject(const string& why) {
  cerr << "kaleidoscopic_bt: " << why << "\n";
  exit(1);
}

// What the token `name` of edge `edge` is called in a message (edge 0: the header).
string where(const char* name, int edge) {
  return string(name) + (edge ? " of edge " + to_string(edge) : "");
}

// The last token read, for a message: in double quotes, cut after 24
// characters, bytes that are not printable shown as '?'.
string tok;
string shown() {
  string s;
  for (char c : tok.substr(0, 24)) s += c >= 32 && c < 127 ? c : '?';
  return '"' + s + (tok.size() > 24 ? "...\"" : "\"");
}

// The next token as a 32-bit decimal integer, an optional sign included.
int read_int(const char* name, int edge) {
  if (!(cin >> tok)) reject("input ends early: " + where(name, edge) + " is missing");
  const char *first = tok.data(), *last = first + tok.size();
  if (tok.size() > 1 && tok[0] == '+' && tok[1] != '-') ++first;
  int v = 0;
  auto [end, ec] = from_chars(first, last, v);
  if (ec != errc() || end != last) reject(where(name, edge) + " is not a 32-bit integer: " + shown());
  return v;
}

// Vertex numbers run 1..n.
int read_vertex(const char* name, int edge) {
  int v = read_int(name, edge);
  if (v < 1 || v > n) reject(where(name, edge) + " = " + to_string(v) + " is outside 1.." + to_string(n));
  return v;
}

int main() {
  ios::sync_with_stdio(false);  // input stays tied to output
  n = read_int("n", 0);
  if (n < 1) reject("n = " + to_string(n) + " is less than 1");
  // The adjacency lists alone take 24 bytes per vertex: keep n to what fits.
  if (n > 10000000) reject("n = " + to_string(n) + " is more than 10000000");
  m = read_int("m", 0);
  if (m < 0) reject("m = " + to_string(m) + " is negative");
  g.assign(n, {});
  for (int i = 0; i < m; ++i) {
    int x = read_vertex("x", i + 1);
    int y = read_vertex("y", i + 1);
    int w = read_int("w", i + 1);
    g[x - 1].push_back({y - 1, w});
    g[y - 1].push_back({x - 1, w});
  }
  if (cin >> tok) reject("data after " + where(m ? "w" : "m", m) + ": " + shown());

  d.assign(n, -1);
  d[0] = 0;
  vector<int> q = {0};
  for (size_t head = 0; head < q.size(); ++head) {
    int u = q[head];
    for (auto [to, w] : g[u])
      if (d[to] == -1) d[to] = d[u] + 1, q.push_back(to);
  }

  p.push_back(0);
  bt(0, 2147483647, -2147483648);

  cout << static_cast<uint32_t>(resp.size() - 1) << "\n";
  for (int v : resp) cout << v + 1 << " ";
}
