#include "mutate.hpp"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace pkg {

namespace {

// A random position in s at which `pred` holds for s[i].
template <class P>
long long random_place(const std::string& s, Rand& rnd, P pred) {
  // Gathers the matches first, so that a single draw picks among them however they are spread over
  // s.
  std::vector<long long> at;
  for (size_t i = 0; i < s.size(); ++i)
    if (pred(s[i])) at.push_back(static_cast<long long>(i));
  // Callers must test for -1 before using the result as a position.
  if (at.empty()) return -1;
  return at[static_cast<size_t>(rnd.range(0, static_cast<long long>(at.size()) - 1))];
}

// Starts of the integer tokens of s (optional '-', digits, between whitespace or the ends).
std::vector<size_t> integer_tokens(const std::string& s) {
  std::vector<size_t> starts;
  for (size_t i = 0; i < s.size();) {
    if (s[i] == ' ' || s[i] == '\n') {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < s.size() && s[end] != ' ' && s[end] != '\n') ++end;
    // The recorded start is the first digit, after any '-', so that a zero inserted there gives
    // "-05" and not "0-5". For "3 -12 x" the result is 0 and 3. A lone "-" leaves d == end and is
    // skipped.
    size_t d = s[i] == '-' ? i + 1 : i;
    if (d < end && std::all_of(s.begin() + static_cast<long>(d), s.begin() + static_cast<long>(end),
                               [](char c) { return c >= '0' && c <= '9'; }))
      starts.push_back(d);
    i = end;
  }
  return starts;
}

std::string junk(Rand& rnd, bool printable) {
  std::string j(static_cast<size_t>(rnd.range(1, 64)), ' ');
  for (char& c : j) c = static_cast<char>(printable ? rnd.range(32, 126) : rnd.range(0, 255));
  // Only the random bytes can hold a newline, as the printable range starts at 32. A final one is
  // replaced because it could make the junk end like a proper last line.
  if (j.back() == '\n') j.back() = '\0';
  return j;
}

}  // namespace

std::vector<Mutant> layout_mutants(const std::string& valid, Rand& rnd) {
  auto blank = [](char c) { return c == ' ' || c == '\n'; };
  // Works on a fresh copy of `valid`, so each mutant carries one kind of damage.
  auto insert = [&](long long at, const std::string& what) {
    std::string s = valid;
    s.insert(static_cast<size_t>(at), what);
    return s;
  };
  // A braced list is evaluated left to right, which fixes the order in which the two junk() calls
  // draw from rnd.
  std::vector<Mutant> m = {
      {"empty file", ""}, {"random bytes", junk(rnd, false)}, {"printable junk", junk(rnd, true)}};
  // The blank goes before or after the chosen whitespace byte; at + 1 is at most valid.size(),
  // where insert() appends.
  if (long long at = random_place(valid, rnd, blank); at >= 0)
    m.push_back({"blank next to whitespace", insert(at + rnd.range(0, 1), " ")});
  if (long long at = random_place(valid, rnd, [](char c) { return c == '\n'; }); at >= 0) {
    m.push_back({"blank at a line end", insert(at, " ")});
    // Cannot be -1 here, since the enclosing branch has already found a newline. With "1\n2\n" and
    // line = 1 the insertion at 2 gives "1\n\n2\n"; position 0 puts the empty line first.
    long long line = random_place(valid, rnd, [](char c) { return c == '\n'; });
    m.push_back({"extra empty line", insert(rnd.chance(20) ? 0 : line + 1, "\n")});
  }
  if (std::vector<size_t> ints = integer_tokens(valid); !ints.empty())
    m.push_back({"leading zero", insert(static_cast<long long>(ints[static_cast<size_t>(rnd.range(
                                            0, static_cast<long long>(ints.size()) - 1))]),
                                        "0")});
  // The NUL is built with a count because the literal "\0" would convert to an empty string, and
  // the mutant would then equal `valid`.
  const std::vector<std::string> tails = {
      " ", "\n", "0\n", "1 2\n", "x", "\r\n", std::string(1, '\0')};
  m.push_back(
      {"junk at the end",
       valid +
           (rnd.chance(50)
                ? tails[static_cast<size_t>(rnd.range(0, static_cast<long long>(tails.size()) - 1))]
                : junk(rnd, true))});
  return m;
}

std::string line_of(int n, const std::string& v) {
  std::string s;
  // The separator precedes each copy but the first: n = 3 and "7" give "7 7 7\n", and n = 0 gives
  // just the newline.
  for (int i = 0; i < n; ++i) s += (i ? " " : "") + v;
  return s + "\n";
}

void expect_valid(const std::string& validator, const std::string& input) {
  Result r = run(bin(validator), input);
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.status, 42) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
}

void expect_invalid(const std::string& validator, const std::string& input,
                    const std::string& err) {
  Result r = run(bin(validator), input);
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.status, 43) << "accepted";
  EXPECT_EQ(r.out, "");
  // The first newline must be the last byte, so "a\nb\n" fails (1 against 3). The empty check is
  // needed because size() - 1 would wrap round to npos, which is also what find() returns when
  // nothing matches.
  EXPECT_TRUE(!r.err.empty() && r.err.find('\n') == r.err.size() - 1)
      << "a rejection writes exactly one line on stderr: " << r.err;
  EXPECT_NE(r.err.find("line "), std::string::npos) << "no position: " << r.err;
  EXPECT_NE(r.err.find(err), std::string::npos) << "stderr: " << r.err;
}

void expect_mutants_rejected(const std::string& validator, const std::string& valid, Rand& rnd) {
  // Checked first because rejected mutants show little if the undamaged input is refused too.
  expect_valid(validator, valid);
  for (const Mutant& m : layout_mutants(valid, rnd)) {
    SCOPED_TRACE(m.name + ": " + m.input.substr(0, 300));
    expect_invalid(validator, m.input);
  }
}

void expect_generated(const std::string& validator, const std::string& generator,
                      const GenCase& g) {
  for (int seed = 1; seed <= g.seeds; ++seed) {
    Options options;
    options.args = g.args;
    options.args.push_back("seed=" + std::to_string(seed));
    SCOPED_TRACE(generator + " seed=" + std::to_string(seed));
    Result r = run(bin(generator), "", options);
    // A failed ASSERT returns from this function, so the remaining seeds are not run.
    ASSERT_EQ(r.status, 0) << r.err;
    // The mutants are drawn from the generator's own seed, so the seed in the trace identifies
    // both the input and its damage.
    Rand rnd(static_cast<std::uint64_t>(seed));
    if (g.err.empty())
      expect_mutants_rejected(validator, r.out, rnd);
    else
      expect_invalid(validator, r.out, g.err);
  }
}

namespace {

// The bundled examples NAME.in of `dir`, in name order.
std::vector<std::filesystem::path> example_inputs(const std::string& dir) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().extension() == ".in") files.push_back(entry.path());
  // directory_iterator gives no particular order.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

int expect_examples_validated(const std::string& validator, const std::string& dir,
                              const std::set<std::string>& outside) {
  std::vector<std::filesystem::path> files = example_inputs(dir);
  std::set<std::string> seen;
  for (const std::filesystem::path& file : files) {
    SCOPED_TRACE(validator + " on " + file.string());
    std::string name = file.stem().string();
    seen.insert(name);
    if (outside.count(name))
      expect_invalid(validator, read_file(file));
    else
      expect_valid(validator, read_file(file));
  }
  // Catches a name in `outside` that matches no file, which the loop above would pass over
  // silently.
  for (const std::string& name : outside) EXPECT_TRUE(seen.count(name)) << "no example " << name;
  return static_cast<int>(files.size());
}

void expect_answer_case(const std::string& validator, const AnswerCase& c) {
  SCOPED_TRACE(validator + " / answer " + c.name);
  std::string dir = fresh_dir(validator + "_answer", c.name), in = dir + "/test.in";
  std::ofstream(in, std::ios::binary) << c.input;
  Options options;
  options.args = {in};
  options.args.insert(options.args.end(), c.args.begin(), c.args.end());
  Result r = run(bin(validator), c.answer, options);
  std::filesystem::remove_all(dir);
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.status, c.status) << r.err;
  EXPECT_EQ(r.out, "");
  if (c.status == 42) {
    EXPECT_EQ(r.err, "");
    return;
  }
  EXPECT_TRUE(!r.err.empty() && r.err.find('\n') == r.err.size() - 1) << "one line on stderr: " << r.err;
  EXPECT_NE(r.err.find(c.err), std::string::npos) << "stderr: " << r.err;
}

int expect_examples_answered(const std::string& validator, const std::string& dir,
                             const std::set<std::string>& outside) {
  int n = 0;
  for (const std::filesystem::path& file : example_inputs(dir)) {
    std::string name = file.stem().string();
    std::filesystem::path ans = std::filesystem::path(file).replace_extension(".ans");
    if (outside.count(name) || !std::filesystem::exists(ans)) continue;
    std::string answer = read_file(ans);
    if (!answer.empty() && answer.back() != '\n') answer += '\n';
    expect_answer_case(validator, {name, read_file(file), answer});
    ++n;
  }
  return n;
}

Coverage& Coverage::add(const std::string& name, long long lo, long long hi, long long v) {
  for (Quantity& q : q_)
    if (q.name == name) {
      // Thrown before min and max change. v itself is not compared with lo and hi.
      if (q.lo != lo || q.hi != hi) throw std::logic_error("two pairs of bounds for " + name);
      q.min = std::min(q.min, v);
      q.max = std::max(q.max, v);
      return *this;
    }
  // The first value is both min and max: adding 7 and then 3 to "n" with bounds 1 and 100 yields
  // the line "n 1 100 3 7".
  q_.push_back({name, lo, hi, v, v});
  return *this;
}

std::string Coverage::lines() const {
  std::string s;
  for (const Quantity& q : q_)
    s += q.name + " " + std::to_string(q.lo) + " " + std::to_string(q.hi) + " " +
         std::to_string(q.min) + " " + std::to_string(q.max) + "\n";
  return s;
}

std::string constraints_lines(const std::string& validator, const std::string& lines) {
  std::istringstream in(lines);
  std::string out, name;
  long long lo, hi, min, max;
  while (in >> name >> lo >> hi >> min >> max)
    out += validator + ":" + name + " " + name + " " + (min == lo ? "1" : "0") + " " +
           (max == hi ? "1" : "0") + " " + std::to_string(min) + " " + std::to_string(max) +
           " " + std::to_string(lo) + " " + std::to_string(hi) + "\n";
  return out;
}

namespace {

// A file path of its own for one validator run, not yet there.
std::filesystem::path constraints_path() {
  static int n = 0;
  std::filesystem::path p = std::filesystem::temp_directory_path() /
                            ("constraints_" + std::to_string(::getpid()) + "_" + std::to_string(++n));
  std::filesystem::remove(p);
  return p;
}

}  // namespace

void expect_coverage(const std::string& validator, const std::string& input,
                     const std::string& lines) {
  expect_valid(validator, input);
  Options options;
  options.args = {"--coverage"};
  Result r = run(bin(validator), input, options);
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.status, 42) << r.err;
  EXPECT_EQ(r.out, lines);
  EXPECT_EQ(r.err, "");
  // The same measurement into a problem tool's file, a judge's flag before it.
  std::filesystem::path file = constraints_path();
  options.args = {"--verbose", "--constraints_file", file.string()};
  r = run(bin(validator), input, options);
  EXPECT_EQ(r.status, 42) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  ASSERT_TRUE(std::filesystem::exists(file)) << "no constraints file";
  EXPECT_EQ(read_file(file.string()), constraints_lines(validator, lines));
  std::filesystem::remove(file);
}

void expect_rejected_alike(const std::string& validator, const std::string& input) {
  Result plain = run(bin(validator), input);
  Options options;
  options.args = {"--coverage"};
  Result r = run(bin(validator), input, options);
  EXPECT_EQ(plain.status, 43) << "accepted";
  EXPECT_EQ(plain.out, "");
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.status, 43) << "accepted with --coverage";
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, plain.err);
  // An invalid input writes no constraints file.
  std::filesystem::path file = constraints_path();
  options.args = {"--constraints_file", file.string()};
  r = run(bin(validator), input, options);
  EXPECT_EQ(r.status, 43) << "accepted with --constraints_file";
  EXPECT_EQ(r.err, plain.err);
  EXPECT_FALSE(std::filesystem::exists(file));
}

void expect_cases_covered(const std::string& validator, const std::vector<Case>& cases,
                          const CoverageOf& coverage_of) {
  for (const Case& c : cases) {
    SCOPED_TRACE(validator + " / " + c.name);
    // Without this, a mistyped status in the table would be treated as an expected rejection.
    ASSERT_TRUE(c.status == 42 || c.status == 43) << c.status;
    if (c.status == 42)
      expect_coverage(validator, c.input, coverage_of(c.input));
    else
      expect_rejected_alike(validator, c.input);
  }
}

void expect_examples_covered(const std::string& validator, const std::string& dir,
                             const std::set<std::string>& outside, const CoverageOf& coverage_of) {
  std::vector<std::filesystem::path> files = example_inputs(dir);
  // An empty folder would otherwise pass with nothing checked.
  EXPECT_FALSE(files.empty()) << "no examples in " << dir;
  for (const std::filesystem::path& file : files) {
    SCOPED_TRACE(validator + " on " + file.string());
    std::string input = read_file(file);
    if (outside.count(file.stem().string()))
      expect_rejected_alike(validator, input);
    else
      expect_coverage(validator, input, coverage_of(input));
  }
}

void expect_generated_covered(const std::string& validator, const std::string& generator,
                              const std::vector<GenCase>& gens, const CoverageOf& coverage_of) {
  for (const GenCase& g : gens) {
    Options options;
    options.args = g.args;
    options.args.push_back("seed=1");
    SCOPED_TRACE(generator + " / " + g.name + " seed=1");
    Result r = run(bin(generator), "", options);
    ASSERT_EQ(r.status, 0) << r.err;
    // Here g.err only chooses the branch; its text is not looked for. coverage_of runs before the
    // validator does, since its result is an argument.
    if (g.err.empty())
      expect_coverage(validator, r.out, coverage_of(r.out));
    else
      expect_rejected_alike(validator, r.out);
  }
}

}  // namespace pkg
