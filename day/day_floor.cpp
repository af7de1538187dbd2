// day_floor: the floor of the day benchmark, not a solution. It does only
// what every day program must do at the least: read each test case with
// scanf and sort its moments by residue (largest first, as day_ranges does),
// then print the first and last sorted moment so that the work is used.
// The benchmark sets the day programs' CPU time against this one's.
// Time O(n log n) per test case; memory O(n).
#include <algorithm>
#include <cstdio>
#include <vector>
using namespace std;

int main() {
  int t;
  if (scanf("%d", &t) != 1) return 1;
  while (t-- > 0) {
    int n, k;
    if (scanf("%d%d", &n, &k) != 2 || n < 1 || k < 1) return 1;
    vector<int> a(n);
    for (int& v : a)
      if (scanf("%d", &v) != 1) return 1;
    sort(a.begin(), a.end(), [&](int x, int y) { return x % k > y % k; });
    printf("%d %d\n", a[0], a[n - 1]);
  }
}
