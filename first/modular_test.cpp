// Unit tests of the modular-arithmetic unit: residues, inverses, the
// factorial tables and C, including the assertion on inverting zero.
#include <cstdint>
#include <limits>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "harness.hpp"
#include "modular.hpp"

namespace {

// Hand-computed expectations pin down Modular, while residue() supplies an independent 128-bit
// answer for extreme and random inputs. The later tests turn to C and the global tables fact and
// inv_fact, which C grows and never shrinks within one process. The table test therefore has to
// run before any call of C, and the Binomial fixture resets both tables before each of its tests.
// The constant p is 64-bit, so inputs such as 2 * p + 5 are formed without overflow before the
// constructor reduces them.
constexpr int64_t p = 998244353;

// Runs first in this executable (and alone under CTest): the tables as they
// stand when the program starts.
TEST(Tables, StartWithOneEntryEach) {
  // ASSERT ends the test on a wrong length, before entry 0 is read.
  ASSERT_EQ(fact.size(), 1u);
  ASSERT_EQ(inv_fact.size(), 1u);
  EXPECT_EQ(fact[0].v, 1);
  EXPECT_EQ(inv_fact[0].v, 1);
}

// The operations are usable in constant expressions.
static_assert(mint(-1).v == p - 1);
// 2 * 499122177 = 998244354 = p + 1, which leaves residue 1.
static_assert(mint(2).inv().v == 499122177);
// The largest possible sum, 2p - 2 = 1996488704, still fits in int32_t; one subtraction of p gives
// p - 2.
static_assert((mint(p - 1) + mint(p - 1)).v == p - 2);
static_assert((mint(3) / mint(3)).v == 1);
static_assert(!mint(p));

// The residue of x from the definition, in 128-bit arithmetic.
int32_t residue(int64_t x) {
  // The remainder takes the sign of x: for x = -1 it is -1, and adding p gives p - 1.
  __int128 r = static_cast<__int128>(x) % p;
  return static_cast<int32_t>(r < 0 ? r + p : r);
}

struct Construction {
  int64_t x;
  int32_t expected;
};

TEST(Modular, Construction) {
  // The rows straddle the constructor's shortcut: -p is taken as it is and becomes 0 by the added
  // p, while -p - 1 first goes through the remainder, giving -1 and then p - 1.
  const std::vector<Construction> cases = {
      {0, 0},
      {1, 1},
      {-1, p - 1},
      {p, 0},
      {-p, 0},
      {p - 1, p - 1},
      {-p + 1, 1},
      {p + 1, 1},
      {-p - 1, p - 1},
      {2 * p + 5, 5},
      {-2 * p - 5, p - 5},
      {std::numeric_limits<int32_t>::max(), residue(std::numeric_limits<int32_t>::max())},
      {std::numeric_limits<int32_t>::min(), residue(std::numeric_limits<int32_t>::min())},
      {std::numeric_limits<int64_t>::max(), residue(std::numeric_limits<int64_t>::max())},
      {std::numeric_limits<int64_t>::min(), residue(std::numeric_limits<int64_t>::min())},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mint(c.x).v, c.expected) << "x = " << c.x;
    // Checks the oracle against the same expectations, since the random test below relies on it
    // alone.
    EXPECT_EQ(residue(c.x), c.expected) << "x = " << c.x;
  }
  EXPECT_EQ(mint().v, 0);
}

struct Binary {
  int64_t a, b;
  int32_t sum, difference, product;
};

TEST(Modular, AddSubtractMultiply) {
  // Wrap-around by hand: (p - 2) + 3 = p + 1 gives 1, and (p - 2) * 3 = 3p - 6 gives p - 6. The
  // last product needs the LL suffix because it exceeds 32 bits.
  const std::vector<Binary> cases = {
      {0, 0, 0, 0, 0},
      {1, p - 1, 0, 2, p - 1},
      {p - 1, p - 1, p - 2, 0, 1},
      {0, 1, 1, p - 1, 0},
      {5, 7, 12, p - 2, 35},
      {499122177, 2, 499122179, 499122175, 1},
      {p - 2, 3, 1, p - 5, p - 6},
      {123456789, 987654321, residue(123456789 + 987654321), residue(123456789 - 987654321),
       residue(123456789LL * 987654321)},
  };
  for (const auto& c : cases) {
    mint a(c.a), b(c.b);
    EXPECT_EQ((a + b).v, c.sum) << c.a << " + " << c.b;
    EXPECT_EQ((a - b).v, c.difference) << c.a << " - " << c.b;
    EXPECT_EQ((a * b).v, c.product) << c.a << " * " << c.b;
    // Compound assignment changes its left operand, so each operator gets its own copy of a.
    mint s = a, d = a, q = a;
    s += b, d -= b, q *= b;
    EXPECT_EQ(s.v, c.sum);
    EXPECT_EQ(d.v, c.difference);
    EXPECT_EQ(q.v, c.product);
  }
}

TEST(Modular, RandomAgainstWideArithmetic) {
  pkg::Rand rnd(31);
  for (int round = 0; round < 20000; ++round) {
    int64_t x = static_cast<int64_t>(rnd.next()), y = static_cast<int64_t>(rnd.next());
    mint a(x), b(y);
    ASSERT_EQ(a.v, residue(x));
    ASSERT_GE(a.v, 0);
    ASSERT_LT(a.v, p);
    ASSERT_EQ((a + b).v, residue(static_cast<int64_t>(residue(x)) + residue(y)));
    ASSERT_EQ((a - b).v, residue(static_cast<int64_t>(residue(x)) - residue(y)));
    // Multiplies the residues rather than x and y, whose product could overflow int64_t; two
    // residues stay below 2^60.
    ASSERT_EQ((a * b).v, residue(static_cast<int64_t>(residue(x)) * residue(y)));
    // A zero b has no inverse, and inv would stop the whole test program on its assertion.
    if (b) {
      ASSERT_EQ((b * b.inv()).v, 1) << y;
      ASSERT_EQ((a / b * b).v, a.v);
      mint c = a;
      c /= b;
      ASSERT_EQ(c, a / b);
    }
  }
}

TEST(Modular, Inverse) {
  EXPECT_EQ(mint(1).inv().v, 1);
  // p - 1 is congruent to -1, and (-1) * (-1) = 1, so it is its own inverse.
  EXPECT_EQ(mint(p - 1).inv().v, p - 1);
  EXPECT_EQ(mint(-1).inv().v, p - 1);
  EXPECT_EQ(mint(2).inv().v, 499122177);
  EXPECT_EQ(mint(499122177).inv().v, 2);
  EXPECT_EQ((mint(1) / mint(2)).v, 499122177);
  for (int x = 1; x <= 2000; ++x) ASSERT_EQ((mint(x) * mint(x).inv()).v, 1) << x;
}

// The modulus is a parameter of the type: every residue of a small prime.
TEST(Modular, SmallModulus) {
  using m7 = Modular<7>;
  EXPECT_EQ(m7(-1).v, 6);
  EXPECT_EQ(m7(7).v, 0);
  EXPECT_EQ(m7(-15).v, 6);
  // Entry 0 is only a filler, since the loop starts at 1. Example: 3 * 5 = 15 = 2 * 7 + 1, so 3
  // and 5 are each other's inverses.
  const int inverse[7] = {0, 1, 4, 5, 2, 3, 6};
  for (int x = 1; x < 7; ++x) {
    EXPECT_EQ(m7(x).inv().v, inverse[x]) << x;
    for (int y = 0; y < 7; ++y) {
      EXPECT_EQ((m7(x) + m7(y)).v, (x + y) % 7);
      // Adding 7 keeps the plain int remainder non-negative: for x = 1, y = 6 it is (-5 + 7) % 7 =
      // 2.
      EXPECT_EQ((m7(x) - m7(y)).v, (x - y + 7) % 7);
      EXPECT_EQ((m7(y) / m7(x) * m7(x)).v, y);
    }
  }
}

TEST(Modular, TestAgainstZero) {
  EXPECT_FALSE(mint(0));
  EXPECT_FALSE(mint(p));
  EXPECT_FALSE(mint(-p));
  EXPECT_FALSE(mint(5) - mint(5));
  EXPECT_TRUE(mint(1));
  EXPECT_TRUE(mint(-1));
  EXPECT_TRUE(mint(p + 1));
}

TEST(Modular, StreamOutput) {
  std::ostringstream out;
  out << mint(-1) << ' ' << mint(0) << ' ' << mint(p + 42) << ' ' << mint(2).inv();
  EXPECT_EQ(out.str(), "998244352 0 42 499122177");
}

TEST(ModularDeathTest, InverseOfZeroNamesTheGcd) {
  // The death test runs the statement in a child process and matches its stderr against the
  // assertion text, so assert must be active in this build. The other divisors p and -p reduce to
  // 0 and reach the same assertion.
  EXPECT_DEATH(mint(0).inv(), "m == 1");
  EXPECT_DEATH(mint(5) / mint(0), "m == 1");
  EXPECT_DEATH(mint(5) / mint(p), "m == 1");
  EXPECT_DEATH(
      {
        mint a = 3;
        a /= mint(-p);
      },
      "m == 1");
}

// The tests below start from the tables as a program sees them at start.
class Binomial : public testing::Test {
 protected:
  void SetUp() override {
    // Both tables must be reset together: C tests only the length of fact and appends to both, so
    // resetting one alone would shift the indices of the other.
    fact.assign(1, mint(1));
    inv_fact.assign(1, mint(1));
  }
  static void expect_length(size_t length) {
    EXPECT_EQ(fact.size(), length);
    EXPECT_EQ(inv_fact.size(), length);
  }
};

TEST_F(Binomial, OutOfRangeLeavesTablesAlone) {
  struct Args {
    int32_t n, k;
  };
  // The row with n = 2147483646 shows that the range check comes before any growth; otherwise C
  // would try to build over two billion entries.
  const std::vector<Args> cases = {
      {5, 6}, {5, -1}, {-1, 0}, {0, 1}, {-5, -5}, {-1, -2}, {2147483646, 2147483647},
      {std::numeric_limits<int32_t>::min(), 0}, {3, std::numeric_limits<int32_t>::min()},
  };
  for (const auto& c : cases) EXPECT_EQ(C(c.n, c.k).v, 0) << c.n << " " << c.k;
  expect_length(1);
  C(7, 2);
  expect_length(8);
  // Repeats the cases on grown tables, where an entry for a small n already exists and the result
  // must still be 0.
  for (const auto& c : cases) EXPECT_EQ(C(c.n, c.k).v, 0) << c.n << " " << c.k;
  expect_length(8);
}

TEST_F(Binomial, ZeroOverZeroDoesNotGrow) {
  EXPECT_EQ(C(0, 0).v, 1);
  expect_length(1);
}

TEST_F(Binomial, TenOverThree) {
  // 10! / (3! * 7!) = 3628800 / (6 * 5040) = 120; covering indices 0..10 takes 11 entries.
  EXPECT_EQ(C(10, 3).v, 120);
  expect_length(11);
  EXPECT_EQ(fact[10].v, 3628800);
  EXPECT_EQ(C(10, 7).v, 120);
  expect_length(11);
  EXPECT_EQ(C(4, 2).v, 6);  // smaller n: the tables keep their length
  expect_length(11);
}

TEST_F(Binomial, GrowsToNExactly) {
  C(12, 0);
  expect_length(13);
  C(12, 12);
  expect_length(13);
  C(13, 20);  // k > n: no growth
  expect_length(13);
  C(40, 39);
  expect_length(41);
}

TEST_F(Binomial, TablesHoldFactorialsAndInverses) {
  // Growth depends on n alone, so k = 0 is enough to fill entries 0..3000.
  C(3000, 0);
  expect_length(3001);
  mint f = 1;
  for (int i = 0; i <= 3000; ++i) {
    // Skipping i = 0 matters: multiplying by it would leave f at 0 for the rest of the loop.
    if (i > 0) f *= i;
    ASSERT_EQ(fact[i], f) << i;
    ASSERT_EQ((fact[i] * inv_fact[i]).v, 1) << i;
  }
}

// Pascal's triangle in residues, against C in an order that grows the tables
// by small steps and also reads back below their length.
TEST_F(Binomial, PascalTriangle) {
  const int top = 200;
  std::vector<std::vector<mint>> pascal(top + 1);
  for (int n = 0; n <= top; ++n) {
    pascal[n].assign(n + 1, mint(1));
    // The ends of each row keep the 1 from assign; only inner entries are sums, so rows 0 and 1
    // never read a previous row.
    for (int k = 1; k < n; ++k) pascal[n][k] = pascal[n - 1][k - 1] + pascal[n - 1][k];
  }
  pkg::Rand rnd(77);
  for (int round = 0; round < 5000; ++round) {
    int n = static_cast<int>(rnd.range(0, top)), k = static_cast<int>(rnd.range(-2, top + 2));
    // The range test guards the index, because k may be negative or above n.
    mint expected = 0 <= k && k <= n ? pascal[n][k] : mint(0);
    ASSERT_EQ(C(n, k), expected) << n << " " << k;
  }
  for (int n = 0; n <= top; ++n) {
    ASSERT_EQ(C(n, 0).v, 1);
    ASSERT_EQ(C(n, n).v, 1);
  }
}

}  // namespace
