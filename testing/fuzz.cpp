/*
 * Damages known inputs or argument lists at random, runs a program on each result and sorts the
 * outcome into answered, asserted, rejected or failed. The two public fuzz functions differ in the
 * closure they hand to fuzz_loop, which builds the next Mutant; the loop runs it, passes the
 * result to judge and prints the totals at the end. A single Rand, seeded once, supplies the draws
 * for choosing a seed and damaging it, so adding or removing a draw shifts the later mutants.
 */
#include "fuzz.hpp"

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <iostream>

namespace pkg {

namespace {

const std::vector<std::string> limits = {
    "0",
    "1",
    "-1",
    "2",
    "2147483647",
    "-2147483648",
    "2147483648",
    "-2147483649",
    "4294967295",
    "4294967296",
    "1000000000",
    "-1000000000",
    "9223372036854775807",
    "18446744073709551615",
    "18446744073709551616",
    "99999999999999999999",
};
// Some entries are not malformed: 00 and +0 can still parse as integers, and the lone blank
// vanishes between separators, so a mutant may remain valid input.
const std::vector<std::string> garbage = {
    "x",  "+",  "-", "1e5", "0x10",     "--1",  "+-3", "1.5", "#", ".",
    "AD", "BC", "=", "=x",  "\xd9\xa3", "\xff", "00",  "+0",  " ",
};

std::vector<std::string> tokens(const std::string& s) {
  std::vector<std::string> t;
  std::string cur;
  for (char c : s) {
    if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
      if (!cur.empty()) t.push_back(cur), cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) t.push_back(cur);
  return t;
}

// The vector must not be empty, since range(0, -1) would take a remainder by zero; the reference
// returned points into it.
template <class T>
const T& pick(const std::vector<T>& v, Rand& rnd) {
  return v[static_cast<size_t>(rnd.range(0, static_cast<long long>(v.size()) - 1))];
}

// A replacement for one token (or argument value).
std::string damaged(const std::string& token, Rand& rnd) {
  switch (rnd.range(0, 3)) {
    case 0:
      return pick(limits, rnd);
    case 1:
      return pick(garbage, rnd);
    case 2: {
      char* end = nullptr;
      long long v = std::strtoll(token.c_str(), &end, 10);
      // strtoll saturates out-of-range tokens; those get a limit instead of +-1.
      if (token.empty() || *end || v == LLONG_MAX || v == LLONG_MIN) return pick(limits, rnd);
      // The two extremes were sent away above, so v + 1 and v - 1 cannot overflow; 7 becomes 8 or
      // 6.
      return std::to_string(v + (rnd.chance(50) ? 1 : -1));
    }
    default:
      // Keeps a strictly shorter prefix: 123 becomes 12, 1 or nothing. An empty token has none, so
      // it turns into x.
      return token.empty() ? "x"
                           : token.substr(0, static_cast<size_t>(rnd.range(
                                                 0, static_cast<long long>(token.size()) - 1)));
  }
}

std::string printable(const std::string& s) {
  std::string r;
  // The bytes are read as unsigned so that c >> 4 stays within 0 to 15; a plain char may be
  // negative and index before the table. Byte 255 prints as \xff.
  for (unsigned char c : s.substr(0, 3000)) {
    if (c == '\n' || (c >= 32 && c < 127))
      r += static_cast<char>(c);
    else
      r += "\\x" + std::string(1, "0123456789abcdef"[c >> 4]) + "0123456789abcdef"[c & 15];
  }
  if (s.size() > 3000) r += "... (" + std::to_string(s.size()) + " bytes)";
  return r;
}

int count_lines(const std::string& s) {
  return static_cast<int>(std::count(s.begin(), s.end(), '\n'));
}

// Classifies one run; returns false (after recording a failure) when it is
// none of the accepted outcomes.
bool judge(const std::string& program, const std::string& input, const Result& r,
           const FuzzRules& rules, FuzzStats& stats) {
  ++stats.runs;
  std::string why;
  // Tested before the signal, because a run killed at its time limit also carries one, SIGKILL.
  if (r.timed_out) {
    why = "time-out";
  } else if (r.signal == SIGABRT) {
    bool named =
        std::any_of(rules.assertions.begin(), rules.assertions.end(),
                    [&](const std::string& a) { return r.err.find(a) != std::string::npos; });
    if (named && (rules.partial_output || r.out.empty())) return ++stats.asserted, true;
    why = named ? "output before a failed assertion" : "abort without a named assertion";
  } else if (r.signal) {
    why = "killed by signal " + std::to_string(r.signal);
  } else if (r.status == 0) {
    if (!rules.valid || rules.valid(input, r.out)) return ++stats.answered, true;
    why = "status 0 with an invalid answer";
  } else if (r.status == rules.reject_status) {
    bool out_ok = r.out.empty() || (rules.partial_output && r.out.back() == '\n');
    // One newline in total that is also the last byte means one complete line: a\nb fails although
    // it holds one newline. The count comes first, so back() is not reached on empty text.
    bool err_ok = count_lines(r.err) == 1 && r.err.back() == '\n';
    if (out_ok && err_ok) return ++stats.rejected, true;
    why = out_ok ? "rejection without exactly one stderr line" : "rejection with output";
  } else {
    why = "unexpected exit status " + std::to_string(r.status);
  }
  ADD_FAILURE() << program << ": " << why << "\n--- input ---\n"
                << printable(input) << "\n--- stdout ---\n"
                << printable(r.out) << "\n--- stderr ---\n"
                << printable(r.err);
  return false;
}

int run_count(int runs) {
  const char* env = std::getenv("PKG_FUZZ_RUNS");
  // atoi gives 0 for text that is no number, so an unset, non-numeric, zero or negative setting
  // keeps the caller's count.
  return env && std::atoi(env) > 0 ? std::atoi(env) : runs;
}

void report(const std::string& program, const FuzzStats& s) {
  std::cout << "fuzz " << program << ": runs=" << s.runs << " answered=" << s.answered
            << " asserted=" << s.asserted << " rejected=" << s.rejected << "\n";
}

}  // namespace

std::string mutate(const std::string& input, Rand& rnd) {
  std::vector<std::string> t = tokens(input);
  int rounds = static_cast<int>(rnd.range(1, 3));
  for (int i = 0; i < rounds; ++i) {
    long long size = static_cast<long long>(t.size());
    long long a = size ? rnd.range(0, size - 1) : 0, b = size ? rnd.range(0, size - 1) : 0;
    // With no tokens left, insertion is the one edit that needs no existing element, so it is
    // forced; otherwise it has one chance in seven and replacement two.
    switch (size ? rnd.range(0, 6) : 6) {
      case 0:
        t.resize(static_cast<size_t>(a));
        break;  // input ends early
      case 1:
        std::swap(t[static_cast<size_t>(a)], t[static_cast<size_t>(b)]);
        break;
      case 2:
        t.erase(t.begin() + a);
        break;
      case 3:
        t.insert(t.begin() + a, t[static_cast<size_t>(b)]);
        break;
      case 4:
      case 5:
        t[static_cast<size_t>(a)] = damaged(t[static_cast<size_t>(a)], rnd);
        break;
      default:
        t.insert(t.begin() + a, damaged("", rnd));
        break;
    }
  }
  std::string out;
  for (auto& s : t) out += s + (rnd.chance(80) ? " " : "\n");
  // May also cut the text inside a token; the new length is below the old one, so at least one
  // character is lost.
  if (rnd.chance(10) && !out.empty())
    out.resize(static_cast<size_t>(rnd.range(0, static_cast<long long>(out.size()) - 1)));
  return out;
}

std::vector<std::string> mutate_args(const std::vector<std::string>& args, Rand& rnd) {
  std::vector<std::string> a = args;
  int rounds = static_cast<int>(rnd.range(1, 3));
  for (int i = 0; i < rounds; ++i) {
    long long size = static_cast<long long>(a.size());
    size_t at = size ? static_cast<size_t>(rnd.range(0, size - 1)) : 0;
    switch (size ? rnd.range(0, 5) : 5) {
      case 0:
        a.erase(a.begin() + static_cast<long long>(at));
        break;
      case 1:
        a.push_back(a[at]);
        break;
      case 2:
      case 3: {
        // Splits at the first =, so n=5 keeps the key n and only 5 is damaged; an argument without
        // = becomes a key with a damaged empty value.
        size_t eq = a[at].find('=');
        std::string key = eq == std::string::npos ? a[at] : a[at].substr(0, eq);
        std::string value = eq == std::string::npos ? "" : a[at].substr(eq + 1);
        a[at] = key + "=" + damaged(value, rnd);
        break;
      }
      case 4:
        a[at] = damaged(a[at], rnd);
        break;
      default:
        a.push_back(pick(garbage, rnd) + "=" + pick(limits, rnd));
        break;
    }
  }
  return a;
}

namespace {

// One damaged run: what the judge and the report show, and what the program gets.
struct Mutant {
  std::string shown, input;
  std::vector<std::string> args;
};

FuzzStats fuzz_loop(const std::string& program, int runs, std::uint64_t seed,
                    const FuzzRules& rules, const std::function<Mutant(Rand&)>& next) {
  Rand rnd(seed);
  FuzzStats stats;
  int failures = 0;
  // Ten failures end the loop early, which bounds the log when a program fails on nearly every
  // mutant.
  for (int i = 0, n = run_count(runs); i < n && failures < 10; ++i) {
    Mutant m = next(rnd);
    // A skipped mutant still uses up one of the n turns, so stats.runs can end below n.
    if (rules.skip && rules.skip(m.shown)) continue;
    Result r = run(bin(program), m.input, {.args = m.args, .timeout = rules.timeout});
    failures += !judge(program, m.shown, r, rules, stats);
  }
  report(program, stats);
  return stats;
}

}  // namespace

FuzzStats fuzz(const std::string& program, const std::vector<std::string>& seeds, int runs,
               std::uint64_t seed, const FuzzRules& rules) {
  // pick needs a non-empty list; without seeds nothing runs or is reported and the totals stay
  // zero.
  if (seeds.empty()) return {};
  return fuzz_loop(program, runs, seed, rules, [&](Rand& rnd) {
    std::string input = mutate(pick(seeds, rnd), rnd);
    return Mutant{input, input, {}};
  });
}

FuzzStats fuzz_args(const std::string& program, const std::vector<std::vector<std::string>>& seeds,
                    int runs, std::uint64_t seed, const FuzzRules& rules) {
  if (seeds.empty()) return {};
  return fuzz_loop(program, runs, seed, rules, [&](Rand& rnd) {
    std::vector<std::string> args = mutate_args(pick(seeds, rnd), rnd);
    std::string joined;
    for (auto& a : args) joined += (joined.empty() ? "" : " ") + a;
    return Mutant{joined, "", args};
  });
}

}  // namespace pkg
