// Black-box tests of the four quarn variants: the table of answers, the
// rejected inputs, the limits of the 32-bit walk on both sides, and a seeded
// comparison of every variant with a 64-bit loop written from its definition.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz.hpp"
#include "harness.hpp"

namespace {

const std::vector<std::string> variants = {"quarn_wa1", "quarn_wa2", "quarn_wa3", "quarn_wa4"};

struct Row {
  std::string name, input;
  std::vector<std::string> out;  // per variant, wa1 to wa4
};

const std::vector<Row> rows = {
    {"n11_a4_b100", "11 4 100\n", {"2 0\n", "3 0\n", "3 0\n", "3 0\n"}},
    {"n12_a4_b6", "12 4 6\n", {"0 2\n", "0 2\n", "3 0\n", "3 0\n"}},
    {"n11_a100_b4", "11 100 4\n", {"0 3\n", "0 3\n", "0 2\n", "0 3\n"}},
    {"n7_a5_b3", "7 5 3\n", {"0 2\n", "0 2\n", "1 1\n", "1 1\n"}},
    {"n10_a4_b6", "10 4 6\n", {"1 1\n", "1 1\n", "1 1\n", "1 1\n"}},
    {"n0_a3_b5", "0 3 5\n", {"0 0\n", "0 0\n", "0 0\n", "0 0\n"}},
    {"negative_n", "-5 3 5\n", {"0 0\n", "0 0\n", "0 0\n", "0 0\n"}},
    {"nothing_closer_than_start", "1 5 3\n", {"0 0\n", "0 0\n", "0 0\n", "0 0\n"}},
    {"line_structure_free", "\n 11\t4\n\n100", {"2 0\n", "3 0\n", "3 0\n", "3 0\n"}},
    {"most_negative_n", "-2147483648 1 1\n", {"0 0\n", "0 0\n", "0 0\n", "0 0\n"}},
    // With n < 0 the bound of quarn_wa2 (quarn_wa4) fails at once even for a = 1 (b = 1).
    {"negative_n_coefficients_one", "-1 1 1\n", {"0 0\n", "0 0\n", "0 0\n", "0 0\n"}},
    {"exact_hit", "9 2 5\n", {"2 1\n", "2 1\n", "2 1\n", "2 1\n"}},
    {"plus_signs", "+11 +4 +100\n", {"2 0\n", "3 0\n", "3 0\n", "3 0\n"}},
    {"leading_zeros", "011 04 0100\n", {"2 0\n", "3 0\n", "3 0\n", "3 0\n"}},
    {"whitespace_after_b", "11 4 100 \t\r\n\n", {"2 0\n", "3 0\n", "3 0\n", "3 0\n"}},
};

std::vector<pkg::Case> table_cases() {
  std::vector<pkg::Case> cases;
  for (size_t v = 0; v < variants.size(); ++v)
    for (auto& row : rows) cases.push_back({variants[v] + "_" + row.name, row.input, row.out[v]});
  return cases;
}

class QuarnTable : public testing::TestWithParam<pkg::Case> {};
TEST_P(QuarnTable, Answer) {
  const pkg::Case& c = GetParam();
  pkg::expect_case(c.name.substr(0, 9), c);
}
INSTANTIATE_TEST_SUITE_P(Quarn, QuarnTable, testing::ValuesIn(table_cases()), pkg::CaseName());

// The bundled examples: quarn has no reference, so every NAME.in comes with
// NAME.quarn_wa1.ans to NAME.quarn_wa4.ans and no NAME.ans.
// Quarn has no reference: every example has one answer file per variant and
// no NAME.ans.
TEST(Quarn, BundledExamples) {
  EXPECT_EQ(pkg::expect_examples(PKG_EXAMPLES, variants), 7);
  for (auto& entry : std::filesystem::directory_iterator(PKG_EXAMPLES)) {
    if (entry.path().extension() != ".in") continue;
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(entry.path()).replace_extension(".ans")))
        << entry.path();
  }
}

// Input outside the contract: status 1, no output, one line naming the reason.
struct Reject {
  std::string name, input, err;
  std::vector<int> variants;  // indices of the variants that reject it
};

const std::vector<Reject> rejects = {
    {"a_zero", "5 0 3\n", "a = 0 is not positive", {0, 1, 2, 3}},
    {"a_negative", "5 -3 3\n", "a = -3 is not positive", {0, 1, 2, 3}},
    {"b_zero", "5 3 0\n", "b = 0 is not positive", {0, 1, 2, 3}},
    {"b_negative", "5 3 -2147483648\n", "b = -2147483648 is not positive", {0, 1, 2, 3}},
    {"a_zero_negative_n", "-5 0 3\n", "a = 0 is not positive", {0, 1, 2, 3}},
    {"b_zero_negative_n", "-5 3 0\n", "b = 0 is not positive", {0, 1, 2, 3}},
    {"a_one", "5 1 3\n", "a = 1 and n >= 0: the bound x*(a - 1) <= n never fails", {1}},
    {"a_one_n_zero", "0 1 3\n", "a = 1 and n >= 0", {1}},
    {"b_one", "5 3 1\n", "b = 1 and n >= 0: the bound y*(b - 1) <= n never fails", {3}},
    {"b_one_n_zero", "0 3 1\n", "b = 1 and n >= 0", {3}},
    {"empty", "", "input ends early: n is missing", {0, 1, 2, 3}},
    {"only_n", "5\n", "input ends early: a is missing", {0, 1, 2, 3}},
    {"no_b", "5 3", "input ends early: b is missing", {0, 1, 2, 3}},
    {"n_word", "five 3 5\n", "n is not a 32-bit integer: \"five\"", {0, 1, 2, 3}},
    {"a_fraction", "5 3.0 5\n", "a is not a 32-bit integer: \"3.0\"", {0, 1, 2, 3}},
    {"b_hex", "5 3 0x5\n", "b is not a 32-bit integer: \"0x5\"", {0, 1, 2, 3}},
    {"n_too_large", "2147483648 3 5\n", "n is not a 32-bit integer: \"2147483648\"", {0, 1, 2, 3}},
    {"n_too_small", "-2147483649 3 5\n", "n is not a 32-bit integer", {0, 1, 2, 3}},
    {"b_sign_only", "5 3 +\n", "b is not a 32-bit integer: \"+\"", {0, 1, 2, 3}},
    {"a_double_sign", "5 --3 5\n", "a is not a 32-bit integer: \"--3\"", {0, 1, 2, 3}},
    {"a_garbage_bytes", "5 \xd9\xa3 5\n", "a is not a 32-bit integer: \"??\"", {0, 1, 2, 3}},
    {"data_after_b", "11 4 100 junk\n", "data after b: \"junk\"", {0, 1, 2, 3}},
    {"fourth_number", "11 4 100\n7\n", "data after b: \"7\"", {0, 1, 2, 3}},
    {"long_data_after_b", "11 4 100 \x01" "bcdefghijklmnopqrstuvwxyz\n",
     "data after b: \"?bcdefghijklmnopqrstuvwx...\"", {0, 1, 2, 3}},
    // The extra data is rejected before the coefficients are looked at.
    {"data_after_b_zero", "5 3 0 x\n", "data after b: \"x\"", {0, 1, 2, 3}},
};

std::vector<pkg::Case> reject_cases() {
  std::vector<pkg::Case> cases;
  for (auto& r : rejects)
    for (int v : r.variants)
      cases.push_back({variants[v] + "_" + r.name, r.input, "", 1, variants[v] + ": " + r.err});
  return cases;
}

class QuarnReject : public testing::TestWithParam<pkg::Case> {};
TEST_P(QuarnReject, Rejected) {
  const pkg::Case& c = GetParam();
  pkg::expect_case(c.name.substr(0, 9), c);
  pkg::Result r = pkg::run(pkg::bin(c.name.substr(0, 9)), c.input);
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}
INSTANTIATE_TEST_SUITE_P(Quarn, QuarnReject, testing::ValuesIn(reject_cases()), pkg::CaseName());

// ---- The variants written from their definitions, in 64 bits ----

struct Outcome {
  bool accepted;
  std::string out;  // the printed pair when accepted
  int steps;        // walked multipliers tried
};

// Variant v walks the multiplier of a (v = 0, 1) or of b (v = 2, 3) while
// k*c <= n (v = 0, 2) or k*(c - 1) <= n (v = 1, 3), c being the walked
// coefficient and e the other one. The input is accepted when a, b > 0, the
// walk ends, and every value a 32-bit walk holds fits: the multiplier, the
// bound k*(c or c - 1) and the remainder n - k*c after the last step, and per
// step the partner q + 1, its product (q + 1)*e and both candidates' distances.
Outcome model(long long n, long long a, long long b, int v) {
  if (a <= 0 || b <= 0) return {false, "", 0};
  bool walk_a = v < 2, loose = v % 2 == 1;
  long long c = walk_a ? a : b, e = walk_a ? b : a, s = loose ? c - 1 : c;
  if (n >= 0 && s == 0) return {false, "", 0};
  bool fits = true;
  auto fit = [&](long long value) { fits = fits && INT_MIN <= value && value <= INT_MAX; };
  long long best = n, bk = 0, bq = 0, k = 0;
  for (; k * s <= n; ++k) {
    long long r = n - k * c, q = r / e;  // truncated toward zero
    long long d0 = std::llabs(k * c + q * e - n), d1 = std::llabs(k * c + (q + 1) * e - n);
    fit(q + 1), fit((q + 1) * e), fit(d0), fit(d1);
    if (d0 < best) best = d0, bk = k, bq = q;
    if (d1 < best) best = d1, bk = k, bq = q + 1;
  }
  fit(k), fit(k * s), fit(n - k * c);
  if (!fits) return {false, "", static_cast<int>(k)};
  long long x = walk_a ? bk : bq, y = walk_a ? bq : bk;
  return {true, std::to_string(x) + " " + std::to_string(y) + "\n", static_cast<int>(k)};
}

// Runs variant v on (n, a, b) and compares with the model.
void expect_model(long long n, long long a, long long b, int v) {
  std::string in = std::to_string(n) + " " + std::to_string(a) + " " + std::to_string(b) + "\n";
  Outcome want = model(n, a, b, v);
  pkg::Result r = pkg::run(pkg::bin(variants[v]), in);
  if (want.accepted) {
    EXPECT_EQ(r.status, 0) << variants[v] << " on " << in << r.err;
    EXPECT_EQ(r.out, want.out) << variants[v] << " on " << in;
    EXPECT_EQ(r.err, "") << variants[v] << " on " << in;
  } else {
    EXPECT_EQ(r.status, 1) << variants[v] << " on " << in << r.out;
    EXPECT_EQ(r.out, "") << variants[v] << " on " << in;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << variants[v] << " on " << in;
    EXPECT_EQ(r.err.rfind(variants[v] + ": ", 0), 0u) << r.err;
  }
}

// The limits of the walk, each just inside and just outside (walks kept short).
struct Edge {
  std::string name;
  long long n, a, b;
  int v;
  bool accepted;
  std::string err;  // fragment of the rejection
};

const long long big = INT_MAX;
const std::vector<Edge> edges = {
    // quarn_wa1: the bound x*a after the last step, (k + 1)*a.
    {"wa1_bound_inside", (1LL << 30) - 1, 1LL << 30, 7, 0, true, ""},
    {"wa1_bound_outside", 1LL << 30, 1LL << 30, 7, 0, false, "x*a would reach 2147483648"},
    // quarn_wa1: the partner product (q + 1)*b at x = 0.
    {"wa1_partner_inside", 2147482999, big, 1000, 0, true, ""},
    {"wa1_partner_outside", 2147483000, big, 1000, 0, false, "(q + 1)*b would reach 2147484000"},
    {"wa1_partner_inside_b1", big - 1, big, 1, 0, true, ""},
    {"wa1_bound_outside_n_max", big, big, 1, 0, false, "x*a would reach 4294967294"},
    // quarn_wa2: the bound x*(a - 1), the partner product, and the distance
    // of (x, q + 1) once the remainder is negative.
    {"wa2_bound_inside", (1LL << 30) - 1, (1LL << 30) + 1, 7, 1, true, ""},
    {"wa2_bound_outside", 1LL << 30, (1LL << 30) + 1, 7, 1, false, "x*(a - 1) would reach 2147483648"},
    {"wa2_bound_inside_top", big - 2, big, big, 1, true, ""},
    {"wa2_bound_outside_top", big - 1, big, big, 1, false, "x*(a - 1) would reach 4294967292"},
    {"wa2_partner_inside", 2147482999, big, 1000, 1, true, ""},
    {"wa2_partner_outside", 2147483000, big, 1000, 1, false, "(q + 1)*b would reach 2147484000"},
    {"wa2_distance_inside", 1, 2, big - 1, 1, true, ""},
    {"wa2_distance_outside", 1, 2, big, 1, false, "distance of (x, q + 1) would reach 2147483648"},
    {"wa2_distance_inside_far", 1000, 3, big - 500, 1, true, ""},
    {"wa2_distance_outside_far", 1000, 3, big - 499, 1, false, "distance of (x, q + 1) would reach 2147483648"},
    // quarn_wa3 and quarn_wa4: the same with a and b exchanged.
    {"wa3_bound_inside", (1LL << 30) - 1, 7, 1LL << 30, 2, true, ""},
    {"wa3_bound_outside", 1LL << 30, 7, 1LL << 30, 2, false, "y*b would reach 2147483648"},
    {"wa3_partner_inside", 2147482999, 1000, big, 2, true, ""},
    {"wa3_partner_outside", 2147483000, 1000, big, 2, false, "(q + 1)*a would reach 2147484000"},
    {"wa4_bound_inside", (1LL << 30) - 1, 7, (1LL << 30) + 1, 3, true, ""},
    {"wa4_bound_outside", 1LL << 30, 7, (1LL << 30) + 1, 3, false, "y*(b - 1) would reach 2147483648"},
    {"wa4_partner_inside", 2147482999, 1000, big, 3, true, ""},
    {"wa4_partner_outside", 2147483000, 1000, big, 3, false, "(q + 1)*a would reach 2147484000"},
    {"wa4_distance_inside", 1, big - 1, 2, 3, true, ""},
    {"wa4_distance_outside", 1, big, 2, 3, false, "distance of (y, q + 1) would reach 2147483648"},
    {"wa4_distance_inside_far", 1000, big - 500, 3, 3, true, ""},
    {"wa4_distance_outside_far", 1000, big - 499, 3, 3, false, "distance of (y, q + 1) would reach 2147483648"},
};

void PrintTo(const Edge& e, std::ostream* os) { *os << e.name; }

class QuarnLimits : public testing::TestWithParam<Edge> {};
TEST_P(QuarnLimits, BothSides) {
  const Edge& c = GetParam();
  // The model must see the same side of the limit, or the row is not a limit.
  ASSERT_EQ(model(c.n, c.a, c.b, c.v).accepted, c.accepted);
  expect_model(c.n, c.a, c.b, c.v);
  if (!c.accepted) {
    std::string in = std::to_string(c.n) + " " + std::to_string(c.a) + " " + std::to_string(c.b);
    pkg::Result r = pkg::run(pkg::bin(variants[c.v]), in);
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
  }
}
INSTANTIATE_TEST_SUITE_P(Quarn, QuarnLimits, testing::ValuesIn(edges),
                         [](const testing::TestParamInfo<Edge>& info) { return info.param.name; });

// A walk past the first multiple of b that exceeds n: the remainders from 0
// down to -n all occur, but only those above -b matter for the distance of
// (x, q + 1), which therefore stays at most 2b - 1. With n = 2^30 + 1000,
// a = 2 and b = 2^30 - 1000 that is inside 32 bits although b + n is not.
// x = 1000 gives 2000 + b = n exactly, the first pair at distance 0.
// (About a billion steps: a few seconds.)
TEST(Quarn, LongWalkPastMultipleOfB) {
  long long n = (1LL << 30) + 1000, c = (1LL << 30) - 1000;
  pkg::expect_case("quarn_wa2", {"", std::to_string(n) + " 2 " + std::to_string(c) + "\n", "1000 1\n"});
  pkg::expect_case("quarn_wa4", {"", std::to_string(n) + " " + std::to_string(c) + " 2\n", "1 1000\n"});
}

// Seeded inputs of three kinds: small values (a or b sometimes 0, negative or
// 1), values anywhere in 32 bits with a walk kept short, and values close to
// the limits.
TEST(Quarn, RandomAgainstModel) {
  pkg::Rand rnd(81);
  for (int v = 0; v < 4; ++v) {
    int accepted = 0, rejected = 0;
    for (int round = 0; round < 100; ++round) {
      long long n, walked, other;
      switch (round % 3) {
        case 0:
          n = rnd.range(-30, 300), walked = rnd.range(-2, 40), other = rnd.range(-2, 40);
          break;
        case 1:
          n = rnd.range(rnd.chance(10) ? INT_MIN : 0, INT_MAX);
          walked = rnd.range(std::max(0LL, n) / 20000 + 2, INT_MAX);
          other = rnd.range(1, INT_MAX);
          break;
        default:
          n = INT_MAX - rnd.range(0, 3000);
          walked = rnd.chance(50) ? INT_MAX - rnd.range(0, 3000) : n / rnd.range(1, 3) + rnd.range(-3, 3);
          other = rnd.chance(50) ? rnd.range(1, 3000) : INT_MAX - rnd.range(0, 3000);
          if (rnd.chance(30)) n = rnd.range(0, 3000);
          walked = std::max(walked, std::max(0LL, n) / 20000 + 2);
          break;
      }
      long long a = v < 2 ? walked : other, b = v < 2 ? other : walked;
      (model(n, a, b, v).accepted ? accepted : rejected)++;
      expect_model(n, a, b, v);
      if (testing::Test::HasFailure()) return;
    }
    // Both outcomes must have been exercised.
    EXPECT_GT(accepted, 15) << variants[v];
    EXPECT_GT(rejected, 10) << variants[v];
  }
}

// Mutants of the table's inputs and of the limits: each run is the model's
// answer or a clean rejection. A long walk (a mutant may put a large n over a
// small coefficient) is only checked for the shape of its line, to keep the
// judge fast.
TEST(Quarn, Fuzz) {
  std::vector<std::string> seeds;
  for (auto& row : rows) seeds.push_back(row.input);
  for (auto& e : edges)
    seeds.push_back(std::to_string(e.n) + " " + std::to_string(e.a) + " " + std::to_string(e.b) + "\n");
  for (int v = 0; v < 4; ++v) {
    pkg::FuzzRules rules;
    rules.timeout = 60;
    rules.valid = [v](const std::string& input, const std::string& out) {
      std::istringstream in(input);
      long long n = 0, a = 0, b = 0;
      in >> n >> a >> b;
      if (std::string extra; in >> extra) return false;  // data after b is rejected
      long long s = v < 2 ? a - (v % 2) : b - (v % 2);
      if (n / std::max(1LL, s) > 5000000) {
        std::istringstream o(out);
        long long x = 0, y = 0;
        o >> x >> y;
        return out == std::to_string(x) + " " + std::to_string(y) + "\n";
      }
      Outcome want = model(n, a, b, v);
      return want.accepted && out == want.out;
    };
    pkg::FuzzStats stats = pkg::fuzz(variants[v], seeds, 100, 90 + v, rules);
    EXPECT_GT(stats.answered, 0) << variants[v];
    EXPECT_GT(stats.rejected, 0) << variants[v];
    EXPECT_EQ(stats.asserted, 0) << variants[v];
  }
}

}  // namespace
