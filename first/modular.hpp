// Residues modulo a prime P, and the factorial tables behind binomial
// coefficients modulo 998244353. Each first-problem program compiles its own
// copy of this header; nothing here is shared at run time.
#pragma once

#include <cassert>
#include <cstdint>
#include <ostream>
#include <vector>

// A residue modulo the prime P, held in one int32_t; a plain value.
// Invariant: 0 <= v < P after every operation.
template <int32_t P>
struct Modular {
  static_assert(2 <= P && P <= (1 << 30), "a sum of two residues must fit in int32_t");
  int32_t v = 0;

  // From any signed integer x: x itself when -P <= x < P, otherwise the
  // truncated remainder x % P (sign of x); then P is added if negative.
  // Always a value in [0, P).
  constexpr Modular(int64_t x = 0) : v(static_cast<int32_t>(-P <= x && x < P ? x : x % P)) {
    if (v < 0) v += P;
  }

  // Sum of the residues, one conditional subtraction of P.
  constexpr Modular& operator+=(Modular b) {
    v += b.v;
    if (v >= P) v -= P;
    return *this;
  }
  // Difference of the residues, one conditional addition of P.
  constexpr Modular& operator-=(Modular b) {
    v -= b.v;
    if (v < 0) v += P;
    return *this;
  }
  // 64-bit product of the residues reduced modulo P (below P^2 < 2^62).
  constexpr Modular& operator*=(Modular b) {
    v = static_cast<int32_t>(static_cast<int64_t>(v) * b.v % P);
    return *this;
  }
  // a * (inverse of b); b must not be 0 (see inv).
  constexpr Modular& operator/=(Modular b) { return *this *= b.inv(); }

  friend constexpr Modular operator+(Modular a, Modular b) { return a += b; }
  friend constexpr Modular operator-(Modular a, Modular b) { return a -= b; }
  friend constexpr Modular operator*(Modular a, Modular b) { return a *= b; }
  friend constexpr Modular operator/(Modular a, Modular b) { return a /= b; }
  friend constexpr bool operator==(Modular a, Modular b) { return a.v == b.v; }
  friend constexpr bool operator!=(Modular a, Modular b) { return a.v != b.v; }

  // True when the residue is not 0.
  constexpr explicit operator bool() const { return v != 0; }

  // The inverse by the extended Euclidean algorithm on (P, v), O(log P).
  // Each of the pair (m, d) is congruent to its coefficient (cm, cd) times v;
  // the last non-zero divisor m is gcd(P, v) and must be 1, which fails for
  // v = 0 (no division step is made) and stops the program.
  constexpr Modular inv() const {
    int64_t m = P, d = v, cm = 0, cd = 1;
    while (d != 0) {
      int64_t q = m / d, r = m - q * d, cr = cm - q * cd;
      m = d, cm = cd;
      d = r, cd = cr;
    }
    assert(m == 1);
    return Modular(cm);
  }

  // The residue as a decimal integer.
  friend std::ostream& operator<<(std::ostream& out, Modular a) { return out << a.v; }
};

using mint = Modular<998244353>;

// fact[i] = i! and inv_fact[i] = 1 / i!, modulo 998244353. Both always have
// the same length L >= 1 and only grow at the end; C extends them. They start
// with the single entry 0! = 1.
inline std::vector<mint> fact{mint(1)}, inv_fact{mint(1)};

// The binomial coefficient n over k modulo 998244353; 0 when k < 0 or k > n
// (then the tables are untouched). Otherwise first grows the tables to cover
// 0..n, one entry at a time, each inverse by the Euclidean algorithm (O(log P)
// per new entry); reading fact[i], inv_fact[i] for i <= n is then allowed.
inline mint C(int32_t n, int32_t k) {
  if (k < 0 || k > n) return 0;
  while (fact.size() <= static_cast<size_t>(n)) {
    fact.push_back(fact.back() * static_cast<int64_t>(fact.size()));
    inv_fact.push_back(fact.back().inv());
  }
  return fact[n] * inv_fact[k] * inv_fact[n - k];
}
