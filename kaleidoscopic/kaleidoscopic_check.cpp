// kaleidoscopic_check: output checker of the kaleidoscopic problem.
// Called as: kaleidoscopic_check INPUT JUDGE_ANSWER FEEDBACK_DIR [flags] < contestant_output
// Several shortest paths can share the largest spread, so any of them is
// right. Accepted (status 42): the output names a path from vertex 1 to
// vertex n along edges of the graph with the fewest edges whose spread equals
// the largest one; or it is 4294967295 alone exactly when n cannot be reached.
// Anything else is a wrong answer (status 43, the reason in
// FEEDBACK_DIR/judgemessage.txt).
// Output format read: tokens separated by any whitespace (line structure
// does not matter): the number of edges k, then k + 1 vertex numbers, then
// nothing. A number is a run of decimal digits; at most n + 1 vertices are
// read before the verdict, and a token is given up on after 24 bytes, so no
// output makes it hang or hold more than the graph.
// The spread of a vertex sequence is its largest over the choices among
// parallel edges: with [lo_i, hi_i] the weights joining the i-th pair, it is
// the largest of 0 and hi_i - lo_j over steps i != j.
// The largest spread is computed here, never taken from the judge's answer:
// with d1, dn the BFS distances from 1 and n and D = d1[n], the edges
// u -> v with d1[u] + 1 + dn[v] = D form a DAG H whose 1 -> n paths are the
// shortest paths; the edges that share one of them with e = u -> v are those
// on H paths 1 -> u and v -> n, so the largest spread is the largest of 0 and
// w_e - min(before[u], after[v]) over the edges e of H, where before[u] is
// the smallest weight on an H path 1 -> u and after[v] the smallest on one
// v -> n, each found in one pass in BFS order (from 1 and from n). A judge's
// answer that is not such an optimal path (or unreadable, as is an unreadable
// input) is a judging error: status 1, one line on stderr.
// Spreads are 64-bit here. Inside the contest limits weights lie in
// 1..max_w, so every spread is below 2^31 and the search's 32-bit spread
// never wraps (asserted below). Outside them the checker still judges by the
// true spread: a search answer whose spread wrapped is not optimal, which is
// reported as a judging error. Inputs are read as the solutions read them
// (32-bit integers, 1 <= n <= 10000000, m >= 0); what follows the m-th edge
// is not read.
// Time O((n + m) log m), memory O(n + m).
// Role: output checker.
#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <tuple>
#include <vector>

#include "kaleidoscopic_limits.hpp"
using namespace std;

static_assert(max_w - 1 <= INT32_MAX, "a spread inside the limits fits the search's 32 bits");

[[noreturn]] void judging_error(const string& why) {
  cerr << "kaleidoscopic_check: " << why << "\n";
  exit(1);
}

string feedback_dir;
[[noreturn]] void verdict(int status, const string& message) {
  ofstream out(feedback_dir + "/judgemessage.txt");
  out << message << "\n";
  if (!out.flush()) judging_error("cannot write " + feedback_dir + "/judgemessage.txt");
  exit(status);
}

// Whitespace-separated tokens of a file; a token longer than `cap` bytes is
// cut there and marked, and the rest of it is not read.
struct reader {
  FILE* f;
  static constexpr size_t cap = 24;
  bool cut = false;  // the last token was longer than cap
  // The next token into t; false at the end of the file.
  bool next(string& t) {
    t.clear();
    int c;
    while ((c = getc(f)) != EOF && is_blank(c)) {
    }
    for (; c != EOF && !is_blank(c); c = getc(f)) {
      if (t.size() == cap) return cut = true;
      t += static_cast<char>(c);
    }
    cut = false;
    return !t.empty();
  }
  static bool is_blank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
  // The token as a message shows it: unprintable bytes as '?'.
  string shown(const string& t) const {
    string s;
    for (char c : t) s += c >= 32 && c < 127 ? c : '?';
    return "\"" + s + (cut ? "...\"" : "\"");
  }
};

// A run of decimal digits below 2^64 into v.
bool digits(const reader& r, const string& t, uint64_t& v) {
  auto [end, ec] = from_chars(t.data(), t.data() + t.size(), v);
  return !r.cut && ec == errc() && end == t.data() + t.size();
}

int n, m;
vector<int> first_arc;          // the arcs of v are adj[first_arc[v] .. first_arc[v + 1])
vector<pair<int, int>> adj;     // neighbour and weight
vector<tuple<uint64_t, int, int>> joins;  // per joined pair x <= y (key x * n + y): lo and hi weight
long long D = -1;               // edges of a shortest path, -1 when n is unreachable
long long best = 0;             // the largest spread over the shortest paths

void read_input(const char* path) {
  FILE* f = fopen(path, "rb");
  if (!f) judging_error(string("cannot read the input ") + path);
  reader r{f};
  string t;
  auto number = [&](const char* what, long long lo, long long hi) {
    if (!r.next(t)) judging_error(string("input ends early: ") + what + " is missing");
    const char *b = t.data(), *e = b + t.size();
    if (t.size() > 1 && t[0] == '+' && t[1] != '-') ++b;
    int v = 0;
    auto [end, ec] = from_chars(b, e, v);
    if (r.cut || ec != errc() || end != e || v < lo || v > hi)
      judging_error(string("input: ") + what + " " + r.shown(t) + " is not in " + to_string(lo) + ".." + to_string(hi));
    return v;
  };
  n = number("n", 1, 10000000);
  m = number("m", 0, INT_MAX);
  vector<tuple<uint64_t, int>> keyed;
  vector<int> ex, ey, ew;
  for (int i = 0; i < m; ++i) {
    int x = number("a vertex", 1, n) - 1, y = number("a vertex", 1, n) - 1;
    int w = number("a weight", INT_MIN, INT_MAX);
    ex.push_back(x), ey.push_back(y), ew.push_back(w);
    keyed.push_back({static_cast<uint64_t>(min(x, y)) * n + max(x, y), w});
  }
  fclose(f);

  first_arc.assign(n + 1, 0);
  for (int i = 0; i < m; ++i) ++first_arc[ex[i] + 1], ++first_arc[ey[i] + 1];
  for (int v = 0; v < n; ++v) first_arc[v + 1] += first_arc[v];
  adj.resize(2 * static_cast<size_t>(m));
  vector<int> fill(first_arc.begin(), first_arc.end() - 1);
  for (int i = 0; i < m; ++i) adj[fill[ex[i]]++] = {ey[i], ew[i]}, adj[fill[ey[i]]++] = {ex[i], ew[i]};

  sort(keyed.begin(), keyed.end());
  for (auto [key, w] : keyed)
    if (joins.empty() || get<0>(joins.back()) != key)
      joins.push_back({key, w, w});
    else
      get<2>(joins.back()) = w;  // sorted: the last weight of a key is its largest
}

// BFS distances from s (-1: unreached) in visiting order.
vector<int> bfs(int s, vector<int>& order) {
  vector<int> d(n, -1);
  d[s] = 0, order = {s};
  for (size_t head = 0; head < order.size(); ++head)
    for (int u = order[head], i = first_arc[u]; i < first_arc[u + 1]; ++i)
      if (int to = adj[i].first; d[to] == -1) d[to] = d[u] + 1, order.push_back(to);
  return d;
}

void solve() {
  vector<int> order1, order_n;
  vector<int> d1 = bfs(0, order1);
  if (d1[n - 1] == -1) return;
  vector<int> dn = bfs(n - 1, order_n);
  D = d1[n - 1];
  const long long none = LLONG_MAX / 4;
  // before[v] (after[v]): the smallest weight on an H path 1 -> v (v -> n), none without edges.
  vector<long long> before(n, none), after(n, none);
  auto in_h = [&](int u, int v) { return d1[u] + 1 + dn[v] == D && d1[v] == d1[u] + 1; };
  for (int u : order1)
    for (int i = first_arc[u]; i < first_arc[u + 1]; ++i)
      if (auto [v, w] = adj[i]; in_h(u, v)) before[v] = min({before[v], before[u], static_cast<long long>(w)});
  for (int v : order_n)
    for (int i = first_arc[v]; i < first_arc[v + 1]; ++i)
      if (auto [u, w] = adj[i]; in_h(u, v)) after[u] = min({after[u], after[v], static_cast<long long>(w)});
  for (int u = 0; u < n; ++u)
    for (int i = first_arc[u]; i < first_arc[u + 1]; ++i)
      if (auto [v, w] = adj[i]; in_h(u, v)) best = max(best, w - min(before[u], after[v]));
}

// Reads an answer and judges it against D: "" when it names a shortest path
// (its spread into spread) or is the unreachable answer rightly, else what is
// wrong with it.
string judge(reader& r, long long& spread) {
  string t;
  uint64_t k = 0;
  spread = 0;
  if (!r.next(t)) return "the output is empty";
  if (!digits(r, t, k)) return "the first token should be the number of edges, got " + r.shown(t);
  if (k == 4294967295 && D != -1) return "4294967295 says vertex n cannot be reached, but a path of " + to_string(D) + " edges reaches it";
  if (k != 4294967295 && D == -1) return "vertex n cannot be reached from vertex 1 (answer 4294967295), got " + to_string(k);
  if (D != -1 && k != static_cast<uint64_t>(D)) return "a path of " + to_string(k) + " edges, the shortest have " + to_string(D);
  long long max_hi = LLONG_MIN / 4, min_lo = LLONG_MAX / 4;  // over the earlier steps
  uint64_t prev = 0;
  for (long long i = 0; i <= D; ++i) {
    uint64_t v = 0;
    if (!r.next(t)) return "the output ends after " + to_string(i) + " of the path's " + to_string(D + 1) + " vertices";
    if (!digits(r, t, v) || v < 1 || v > static_cast<uint64_t>(n))
      return "vertex " + to_string(i + 1) + " of the path, " + r.shown(t) + ", is not a number in 1.." + to_string(n);
    if (i == 0 && v != 1) return "the path starts at vertex " + to_string(v) + ", not at 1";
    if (i == D && v != static_cast<uint64_t>(n)) return "the path ends at vertex " + to_string(v) + ", not at " + to_string(n);
    if (i > 0) {
      uint64_t key = (min(prev, v) - 1) * n + max(prev, v) - 1;
      auto it = lower_bound(joins.begin(), joins.end(), tuple<uint64_t, int, int>{key, INT_MIN, INT_MIN});
      if (it == joins.end() || get<0>(*it) != key)
        return "no edge joins vertices " + to_string(prev) + " and " + to_string(v) + " (vertices " + to_string(i) +
               " and " + to_string(i + 1) + " of the path)";
      long long lo = get<1>(*it), hi = get<2>(*it);
      spread = max({spread, hi - min_lo, max_hi - lo});
      max_hi = max(max_hi, hi), min_lo = min(min_lo, lo);
    }
    prev = v;
  }
  if (r.next(t)) return "output after the " + string(D == -1 ? "answer" : "path") + ": " + r.shown(t);
  return "";
}

int main(int argc, char* argv[]) {
  if (argc < 4) judging_error("usage: kaleidoscopic_check INPUT JUDGE_ANSWER FEEDBACK_DIR [flags] < output");
  feedback_dir = argv[3];
  read_input(argv[1]);
  solve();

  FILE* jf = fopen(argv[2], "rb");
  if (!jf) judging_error(string("cannot read the judge's answer ") + argv[2]);
  reader jr{jf};
  long long judge_spread = 0;
  if (string why = judge(jr, judge_spread); !why.empty()) judging_error("judge's answer: " + why);
  fclose(jf);
  if (judge_spread != best)
    judging_error("judge's answer: its spread is " + to_string(judge_spread) + ", the largest is " + to_string(best));

  reader cr{stdin};
  long long spread = 0;
  if (string why = judge(cr, spread); !why.empty()) verdict(43, why);
  if (spread > best) judging_error("the output's spread " + to_string(spread) + " beats the computed largest " + to_string(best));
  if (spread < best)
    verdict(43, "the path's largest spread is " + to_string(spread) + ", the largest over the shortest paths is " + to_string(best));
  verdict(42, D == -1 ? "vertex n cannot be reached" : "a shortest path of spread " + to_string(best));
}
