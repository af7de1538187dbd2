// quarn_wa4: a pair (x, y) that brings x*a + y*b close to n.
// quarn_wa2 with the roles of a and b exchanged: walks y = 0, 1, ... while
// y*(b - 1) <= n, past the point where y*b exceeds n (the remainder is then
// negative and the quotient truncates toward zero); for each y the partner x
// is q = (n - y*b) / a (truncated) or q + 1. A pair replaces the best only
// when its distance |x*a + y*b - n| is strictly smaller, so the first pair met
// at the smallest distance wins, starting with (0, 0) at distance n; ties go
// to the smallest y. Prints x and y.
// Time O(n / (b - 1)) steps, memory O(1).
// Role: wrong on purpose; quarn_wa3 with the looser bound y*(b - 1) <= n.
// Contract: three 32-bit integers, a and b positive, b > 1 when n >= 0, and
// every value of the walk inside 32 bits, nothing but whitespace after b;
// other input is rejected (status 1, one line on stderr) before the walk.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
using namespace std;

int main() {
  ios::sync_with_stdio(false);
  cin.tie(nullptr);
  auto reject = [](const string& why) {
    cerr << "quarn_wa4: " << why << "\n";
    exit(1);
  };
  // A token for a message: in double quotes, cut after 24 characters, bytes
  // that are not printable shown as '?'.
  auto shown = [](const string& tok) {
    string s;
    for (char c : tok.substr(0, 24)) s += c >= 32 && c < 127 ? c : '?';
    return '"' + s + (tok.size() > 24 ? "...\"" : "\"");
  };
  // The next token as a 32-bit decimal integer, an optional sign included.
  auto read = [&](const string& name) {
    string tok;
    if (!(cin >> tok)) reject("input ends early: " + name + " is missing");
    const char *first = tok.data(), *last = first + tok.size();
    if (tok.size() > 1 && tok[0] == '+' && tok[1] != '-') ++first;
    int v = 0;
    auto [end, ec] = from_chars(first, last, v);
    if (ec != errc() || end != last) reject(name + " is not a 32-bit integer: " + shown(tok));
    return v;
  };
  int n = read("n"), a = read("a"), b = read("b");
  if (string extra; cin >> extra) reject("data after b: " + shown(extra));
  if (a <= 0) reject("a = " + to_string(a) + " is not positive");
  if (b <= 0) reject("b = " + to_string(b) + " is not positive");
  if (n >= 0) {
    if (b == 1) reject("b = 1 and n >= 0: the bound y*(b - 1) <= n never fails");
    // The extremes of the walk, in 64 bits. It makes k + 1 steps; after the
    // last one the bound t = y*(b - 1) has grown to (k + 1)*(b - 1) (y stays
    // within, and so does r = n - y*b >= -(k + b) >= -(t + 1)). The largest
    // partner product (q + 1)*a is met at y = 0.
    int64_t k = n / (b - 1);
    int64_t t = (k + 1) * (b - 1);
    if (t > INT32_MAX) reject("the walk's y*(b - 1) would reach " + to_string(t) + ", beyond 32 bits");
    int64_t top = (n / a + 1) * int64_t{a};
    if (top > INT32_MAX) reject("the partner's (q + 1)*a would reach " + to_string(top) + ", beyond 32 bits");
    // With r < 0 the distance of (y, q + 1) is a + (-r) % a; it can pass 32
    // bits only for -r < a (a > 2^30 and -r <= 2^31 - 1), so the largest one
    // is at the last step j with j*b - n < a.
    int64_t j = min(k, (n + int64_t{a} - 1) / b);
    int64_t far = a + (j * b - n);
    if (far > INT32_MAX) reject("the distance of (y, q + 1) would reach " + to_string(far) + ", beyond 32 bits");
  }

  int bx = 0, by = 0, best = n;  // the best pair and its distance
  // Running values: t = y*(b - 1) grows by b - 1, r = n - y*b shrinks by b;
  // the walk runs while t <= n. y*b + x*a - n is x*a - r.
  for (int y = 0, t = 0, r = n; t <= n; ++y, t += b - 1, r -= b) {
    int q = r / a;
    int dist = abs(q * a - r);
    if (dist < best) best = dist, bx = q, by = y;
    dist = abs((q + 1) * a - r);
    if (dist < best) best = dist, bx = q + 1, by = y;
  }
  cout << bx << " " << by << "\n";
}
