// Tests of the mutant maker: the lexer's tokens, the exact mutants of small
// snippets (operators found; nothing in comments, literals, directives,
// template brackets or declarations), each mutant differing from its text in
// one token, the seeded sample, and the mutants of the real references,
// some of which are built with the judge's compiler.
#include "mutants.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "process.hpp"

namespace fs = std::filesystem;
using pkg::SourceMutant;
using pkg::TokenKind;
using std::string;
using std::vector;

namespace {

// The whole list becomes one string, so a single comparison checks how many mutants there are,
// their order, places and replacements. An empty list gives an empty string, which is what
// snippets without mutants expect. Ids, offsets and descriptions are not in it and need their own
// checks.
string show(const vector<SourceMutant>& ms) {
  string s;
  for (auto& m : ms)
    s += std::to_string(m.line) + ":" + std::to_string(m.column) + " " + m.from + " " + m.to + "\n";
  return s;
}

// The mutant changes exactly one token of `text`: the same tokens before and
// after, but the one at its offset, which becomes `to`.
void expect_one_token(const string& text, const SourceMutant& m) {
  string after = m.apply(text);
  vector<pkg::Token> a = pkg::lex(text), b = pkg::lex(after);
  // The loop reads b at a's indexes, so the counts must agree first. A replacement that fuses with
  // its neighbour, or opens a comment, usually shows up here as a different count.
  ASSERT_EQ(a.size(), b.size()) << m.description;
  int changed = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    // Each token is cut from its own text, because behind the changed token the offsets of b shift
    // by the difference in length: by one for < to <=. For the same reason the offsets of a and b
    // are never compared with each other.
    string x = text.substr(a[i].offset, a[i].size), y = after.substr(b[i].offset, b[i].size);
    if (x == y && a[i].kind == b[i].kind) continue;
    ++changed;
    EXPECT_EQ(a[i].offset, m.offset) << m.description;
    EXPECT_EQ(x, m.from) << m.description;
    EXPECT_EQ(y, m.to) << m.description;
    EXPECT_EQ(a[i].line, m.line);
    EXPECT_EQ(a[i].column, m.column);
  }
  // Without this count a mutant equal to its text would pass, since the checks in the loop run
  // only for tokens that differ.
  EXPECT_EQ(changed, 1) << m.description;
}

}  // namespace

// The text packs in the cases where a token could end too early: a raw string holding a quote and
// a bracket, escaped quotes, a sign inside 0x1e+5 and a comment over two lines.
TEST(Lex, TokensKindsAndPositions) {
  string text =
      "#include <a>\n"
      "x = R\"q(a \" ) b)q\" + u8\"s\\\"\" + 'c' + L'\\'';  // c\n"
      "\t/* a\nb */ n = 1'000 + 0x1e+5 + .5f; p->q <<= 2;\n";
  struct Want {
    TokenKind kind;
    string text;
    int line, column;
  };
  vector<Want> want = {{TokenKind::preproc, "#include <a>", 1, 1},
                       {TokenKind::ident, "x", 2, 1},
                       {TokenKind::op, "=", 2, 3},
                       {TokenKind::string, "R\"q(a \" ) b)q\"", 2, 5},
                       {TokenKind::op, "+", 2, 20},
                       {TokenKind::string, "u8\"s\\\"\"", 2, 22},
                       {TokenKind::op, "+", 2, 30},
                       {TokenKind::character, "'c'", 2, 32},
                       {TokenKind::op, "+", 2, 36},
                       {TokenKind::character, "L'\\''", 2, 38},
                       {TokenKind::op, ";", 2, 43},
                       {TokenKind::comment, "// c", 2, 46},
                       {TokenKind::comment, "/* a\nb */", 3, 2},
                       {TokenKind::ident, "n", 4, 6},
                       {TokenKind::op, "=", 4, 8},
                       {TokenKind::number, "1'000", 4, 10},
                       {TokenKind::op, "+", 4, 16},
                       {TokenKind::number, "0x1e+5", 4, 18},
                       {TokenKind::op, "+", 4, 25},
                       {TokenKind::number, ".5f", 4, 27},
                       {TokenKind::op, ";", 4, 30},
                       {TokenKind::ident, "p", 4, 32},
                       {TokenKind::op, "->", 4, 33},
                       {TokenKind::ident, "q", 4, 35},
                       {TokenKind::op, "<<=", 4, 37},
                       {TokenKind::number, "2", 4, 41},
                       {TokenKind::op, ";", 4, 42}};
  vector<pkg::Token> got = pkg::lex(text);
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE("token " + std::to_string(i));
    EXPECT_EQ(int(got[i].kind), int(want[i].kind));
    EXPECT_EQ(text.substr(got[i].offset, got[i].size), want[i].text);
    EXPECT_EQ(got[i].line, want[i].line);
    EXPECT_EQ(got[i].column, want[i].column);
  }
  // Unclosed comments and literals run to the end; nothing is lost.
  for (string broken : {"a /* b", "s = \"abc", "r = R\"x(abc", "c = '"}) {
    vector<pkg::Token> t = pkg::lex(broken);
    ASSERT_FALSE(t.empty());
    // The last token must end exactly where the text does, so neither a lost tail nor a size past
    // the end gets through.
    EXPECT_EQ(t.back().offset + t.back().size, broken.size()) << broken;
  }
}

// Each snippet's mutants, as "line:column from to" lines in source order.
TEST(Mutants, ExactMutantsOfSnippets) {
  struct Case {
    string name, text, want;
  };
  // Places can be checked by counting: in "x = a < b;" the < is byte 7, so its three mutants all
  // start with 1:7. A decimal literal gives its neighbours with the suffix kept, 10LL to 9LL and
  // 11LL, but 0 gives only 1. Hexadecimal, octal, binary, floating and separated numbers give
  // none, so in other_numbers only the seven * between them change.
  vector<Case> cases = {
      {"less", "x = a < b;", "1:7 < <=\n1:7 < >\n1:7 < !=\n"},
      {"less_equal", "x = a <= b;", "1:7 <= <\n1:7 <= >=\n1:7 <= ==\n"},
      {"greater", "x = a > b, y = a >= b;",
       "1:7 > >=\n1:7 > <\n1:7 > !=\n1:18 >= >\n1:18 >= <=\n1:18 >= ==\n"},
      {"equality", "x = a == b || c != d;", "1:7 == !=\n1:12 || &&\n1:17 != ==\n"},
      {"arithmetic", "y = a * b / c % d + e - f;",
       "1:7 * /\n1:11 / *\n1:15 % /\n1:19 + -\n1:23 - +\n"},
      {"unary_minus", "y = -x + -1;", "1:5 - +\n1:8 + -\n1:10 - +\n1:11 1 0\n1:11 1 2\n"},
      {"compound",
       "s += t; s -= t; s *= t; s /= t; s %= t; s <<= t; s >>= t; s |= t; s &= t; s ^= t;",
       "1:3 += -=\n1:11 -= +=\n1:19 *= /=\n1:27 /= *=\n1:35 %= /=\n1:43 <<= >>=\n1:52 >>= <<=\n"
       "1:61 |= &=\n1:69 &= |=\n1:77 ^= |=\n"},
      {"increment", "++i; j--; --k;", "1:1 ++ --\n1:7 -- ++\n1:11 -- ++\n"},
      {"logical", "if (p && q || r) {}", "1:7 && ||\n1:12 || &&\n"},
      {"literals", "v = 10LL * 0 * 1ULL * 7u * 2z;",
       "1:5 10LL 9LL\n1:5 10LL 11LL\n1:10 * /\n1:12 0 1\n1:14 * /\n1:16 1ULL 0ULL\n1:16 1ULL 2ULL\n"
       "1:21 * /\n1:23 7u 6u\n1:23 7u 8u\n1:26 * /\n1:28 2z 1z\n1:28 2z 3z\n"},
      {"other_numbers", "d = 0x1F * 017 * 1.5 * 1e3 * 1'000 * 0b1 * 2.f * 12abc;",
       "1:10 * /\n1:16 * /\n1:22 * /\n1:28 * /\n1:36 * /\n1:42 * /\n1:48 * /\n"},
      {"comments", "// a < b + 1\n/* c + d\n * 2 */ int x = 0; // e - f\n", "3:17 0 1\n"},
      {"strings",
       "s = \"a < b + 1\"; c = '<'; e = \"\\\"<\\\"\"; r = R\"x(a < \")\" + 1)x\"; w = L\"-\";",
       ""},
      {"directives", "#include <vector>\n#define N (1 + 2)\n  #if X > 1\n#endif\nint n = 5;",
       "5:9 5 4\n5:9 5 6\n"},
      {"continued_directive", "#define F(a) \\\n  ((a) + 1)\nint m = 3;", "3:9 3 2\n3:9 3 4\n"},
      {"templates",
       "vector<int> v; std::array<long long, 3> a; auto x = static_cast<int>(y); map<int, "
       "vector<int>> m;\n"
       "template <class T> T f(); pair<int, int> p; priority_queue<int, vector<int>, greater<int>> "
       "q;\n"
       "function<bool(int, int)> g; numeric_limits<int>::max();",
       "1:38 3 2\n1:38 3 4\n3:50 max min\n"},
      {"unknown_template", "foo<bar, baz::qux> q; foo<bar<int>> r;", ""},
      {"comparison_not_template", "if (i < n && j > k) {}\nwhile (a < b) c = d > e;",
       "1:7 < <=\n1:7 < >\n1:7 < !=\n1:11 && ||\n1:16 > >=\n1:16 > <\n1:16 > !=\n"
       "2:10 < <=\n2:10 < >\n2:10 < !=\n2:21 > >=\n2:21 > <\n2:21 > !=\n"},
      {"declarations",
       "int* p = &x; const T& r = y; mint* q; T *s; (char*)u; auto&& w = z; T&& o = t;\n"
       "a = b * c; bool t = u && v; e = (f)*g;",
       "2:7 * /\n2:23 && ||\n2:36 * /\n"},
      {"dereference", "x = *p * 2; y = f(*q);", "1:8 * /\n1:10 2 1\n1:10 2 3\n"},
      {"min_max", "m = std::min(a, b) + max(c, d); int max() { return q.max() + w->min(); }",
       "1:10 min max\n1:20 + -\n1:22 max min\n1:60 + -\n"},
      {"words", "b = true; while (x) { if (y) break; else continue; } f = false;",
       "1:5 true false\n1:30 break continue\n1:42 continue break\n1:58 false true\n"},
      {"overloads",
       "bool operator<(const A& o) const { return v < o.v; } A operator+(A b); A& operator++();",
       "1:45 < <=\n1:45 < >\n1:45 < !=\n"},
      {"concatenation",
       "s = \"a\" + t; s += \"b\"; s = to_string(n) + t; u = x + 1; s = \"c\" + to_string(v + 1);"
       " s += 'd'; s += char(e);",
       "1:52 + -\n1:54 1 0\n1:54 1 2\n1:79 + -\n1:81 1 0\n1:81 1 2\n"},
      // b* /p would open a comment, a++b and a--b are other tokens: dropped.
      {"no_fusing", "x = b**p; y = a-+b; z = c/ *d;", "1:26 / *\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vector<SourceMutant> ms = pkg::mutants(c.text);
    EXPECT_EQ(show(ms), c.want);
    for (size_t i = 0; i < ms.size(); ++i) {
      // The id must equal the place in the full list; the sample test relies on this when it uses
      // an id as an index.
      EXPECT_EQ(ms[i].id, int(i));
      EXPECT_EQ(ms[i].description,
                "line " + std::to_string(ms[i].line) + ": " + ms[i].from + " -> " + ms[i].to);
      // Lexing the mutated snippet again also checks the offset, which the comparison of the shown
      // lists leaves out.
      expect_one_token(c.text, ms[i]);
    }
  }
}

TEST(Mutants, ApplyReplacesTheTokenOnly) {
  string text = "int f(int a) {\n  return a < 10 ? a + 1 : 0;\n}\n";
  vector<SourceMutant> ms = pkg::mutants(text);
  // The full list is asserted first because the lines below pick mutants by index: 0 to 2 replace
  // the <, 3 and 4 turn 10 into 9 and 11.
  ASSERT_EQ(show(ms),
            "2:12 < <=\n2:12 < >\n2:12 < !=\n2:14 10 9\n2:14 10 11\n2:21 + -\n2:23 1 0\n2:23 1 "
            "2\n2:27 0 1\n");
  EXPECT_EQ(ms[4].apply(text), "int f(int a) {\n  return a < 11 ? a + 1 : 0;\n}\n");
  EXPECT_EQ(ms[1].apply(text), "int f(int a) {\n  return a > 10 ? a + 1 : 0;\n}\n");
  EXPECT_EQ(ms[0].apply(text), "int f(int a) {\n  return a <= 10 ? a + 1 : 0;\n}\n");
}

namespace {

// Each line has one mutable token, the +, with one replacement, so n lines give n mutants and the
// mutant with id i is on line i + 1. Lines can then stand for places in the list.
vector<SourceMutant> numbered(int n) {
  string text;
  for (int i = 0; i < n; ++i) text += "x = y + z;\n";
  return pkg::mutants(text);
}

}  // namespace

TEST(Sample, DeterministicInSourceOrderAndSpread) {
  vector<SourceMutant> all = numbered(200);
  ASSERT_EQ(all.size(), 200u);
  for (size_t count : {0u, 1u, 7u, 50u, 199u}) {
    SCOPED_TRACE(count);
    vector<SourceMutant> a = pkg::sample(all, count, 12345), b = pkg::sample(all, count, 12345);
    ASSERT_EQ(a.size(), count);
    EXPECT_EQ(show(a), show(b));
    std::set<int> ids;
    for (size_t i = 0; i < a.size(); ++i) {
      ids.insert(a[i].id);
      if (i) {
        EXPECT_LT(a[i - 1].id, a[i].id);
      }
      // The id leads back to the mutant in the full list, so a sampled one must still have the
      // place and tokens it had there.
      EXPECT_EQ(show({a[i]}), show({all[a[i].id]}));
    }
    EXPECT_EQ(ids.size(), count);
  }
  // Spread over the file: 20 of 200 reach both the first and the last quarter.
  vector<SourceMutant> s = pkg::sample(all, 20, 7);
  // The sample is in source order, so its front and back are the lowest and highest lines chosen.
  // The seed is fixed, so the outcome does not vary from run to run.
  EXPECT_LT(s.front().line, 50);
  EXPECT_GT(s.back().line, 150);
  // Another seed, another choice.
  EXPECT_NE(show(pkg::sample(all, 20, 7)), show(pkg::sample(all, 20, 8)));
  // count >= size: all of them.
  EXPECT_EQ(show(pkg::sample(all, 200, 3)), show(all));
  EXPECT_EQ(show(pkg::sample(all, 1000, 3)), show(all));
  EXPECT_TRUE(pkg::sample({}, 5, 1).empty());
}

namespace {

// The quoted includes of `file`, and theirs, found in `dir`.
void local_includes(const fs::path& dir, const fs::path& file, std::set<string>& out) {
  std::istringstream in(pkg::read_file(file.string()));
  for (string line; std::getline(in, line);) {
    size_t at = line.find("#include \"");
    // The directive must be the first thing on its line but for spaces, so an include that is
    // commented out with // is not followed.
    if (at == string::npos || line.find_first_not_of(' ') != at) continue;
    // The opening text, quote included, is 10 characters long. For #include "a.h" at 0 the closing
    // quote is at 13, and 13 - 0 - 10 leaves the 3 characters a.h.
    string name = line.substr(at + 10, line.find('"', at + 10) - at - 10);
    // Existence is tested first, so the set holds only names that can be copied from dir. The
    // insert succeeds once per name, which ends the recursion when headers include each other.
    if (fs::exists(dir / name) && out.insert(name).second) local_includes(dir, dir / name, out);
  }
}

}  // namespace

// The accepted references: each gives mutants, each mutant changes one token,
// and most of a sample build with the judge's compiler.
TEST(Mutants, RealReferences) {
  struct Ref {
    string problem, name;
  };
  vector<Ref> refs = {
      {"day", "day_ranges"},       {"letters", "letters_stamps"},           {"first", "first_main"},
      {"journey", "journey_main"}, {"kaleidoscopic", "kaleidoscopic_main"}, {"anno", "anno_main"}};
  fs::path tmp = fs::temp_directory_path() / ("mutants_test." + std::to_string(getpid()));
  fs::remove_all(tmp);
  // The field what starts with the reference's name and a space; the tally after the builds cuts
  // the name out again, so the names themselves must hold no space.
  struct Build {
    fs::path source, exe;
    string what;
    bool ok = false;
  };
  vector<Build> builds;
  for (const Ref& r : refs) {
    fs::path dir = fs::path(PKG_SOURCE_DIR) / r.problem, main = dir / (r.name + ".cpp");
    string text = pkg::read_file(main.string());
    vector<SourceMutant> all = pkg::mutants(text);
    std::cout << r.name << ": " << all.size() << " mutants\n";
    EXPECT_GT(all.size(), 20u) << r.name;
    for (const SourceMutant& m : all) expect_one_token(text, m);
    std::set<string> headers;
    local_includes(dir, main, headers);
    for (const SourceMutant& m : pkg::sample(all, 8, 1)) {
      // Each sampled mutant gets a folder of its own, named by reference and id, with the headers
      // beside the source. Quoted includes then resolve there, and parallel builds do not
      // overwrite each other's files.
      fs::path folder = tmp / (r.name + "_" + std::to_string(m.id));
      fs::create_directories(folder);
      for (const string& h : headers) fs::copy_file(dir / h, folder / h);
      // The stream is a temporary, closed at the end of this statement, so the source is fully
      // written before a compiler reads it.
      std::ofstream(folder / main.filename()) << m.apply(text);
      builds.push_back({folder / main.filename(), folder / "exe", r.name + " " + m.description});
    }
  }
  std::atomic<size_t> next = 0;
  auto work = [&] {
    // The atomic increment hands each index to one thread, which writes only that element's ok.
    // The vector is complete before the threads start, so no element moves under them.
    for (size_t i; (i = next++) < builds.size();) {
      pkg::Result c = pkg::run(
          "/usr/bin/g++", "",
          {.args = {"-O2", "-std=gnu++20", "-o", builds[i].exe.string(), builds[i].source.string()},
           .timeout = 300});
      builds[i].ok = c.status == 0;
    }
  };
  vector<std::thread> pool;
  for (int w = 0; w < 6; ++w) pool.emplace_back(work);
  // All threads are joined before any ok is read, so the tally sees every result.
  for (auto& t : pool) t.join();
  std::map<string, int> built;
  int failed = 0;
  for (const Build& b : builds) {
    if (b.ok)
      ++built[b.what.substr(0, b.what.find(' '))];
    else
      ++failed, std::cout << "not built: " << b.what << "\n";
  }
  std::cout << failed << " of " << builds.size() << " sampled mutants not built\n";
  // Indexing the map gives 0 for a reference with no successful build, so it fails here instead of
  // being passed over. Up to 3 of its 8 mutants may fail to compile, since the context rules only
  // keep such mutants few.
  for (const Ref& r : refs) EXPECT_GE(built[r.name], 5) << r.name << ": too few of 8 mutants build";
  // The expectations above do not leave the test when they fail, so the folder is removed in that
  // case too.
  fs::remove_all(tmp);
}
