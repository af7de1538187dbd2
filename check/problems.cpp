#include "problems.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>

#include "statement.hpp"
#include "language.hpp"

namespace pkg {

namespace fs = std::filesystem;
using std::string;
using std::vector;

namespace {

// Runs of blanks count as one separator, so no word is ever empty, and a blank line gives an empty
// list.
vector<string> words(const string& s) {
  vector<string> v;
  size_t i = 0;
  while (i < s.size()) {
    size_t j = s.find_first_not_of(" \t", i);
    if (j == string::npos) break;
    size_t k = s.find_first_of(" \t", j);
    if (k == string::npos) k = s.size();
    v.push_back(s.substr(j, k - j));
    i = k;
  }
  return v;
}

bool is_name(const string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
}

// Digits only, so no sign; at most 18 of them, so the largest value, 10^18 - 1, fits a long long
// and the std::stoll calls after this check cannot overflow.
bool is_number(const string& s) {
  return !s.empty() && s.size() <= 18 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Where `s` stops being well-formed UTF-8: the offset of the first byte of
// the first ill-formed sequence (RFC 3629: no overlong form, no surrogate,
// nothing above U+10FFFF, none cut short), or npos. YAML readers take
// nothing else, and descriptions end up in the 2025-09 version's .yaml files.
size_t bad_utf8(const string& s) {
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // How many bytes follow the first, and the range of the second.
    size_t more = c < 0x80 ? 0 : c < 0xc2 ? string::npos : c < 0xe0 ? 1 : c < 0xf0 ? 2 : c < 0xf5 ? 3 : string::npos;
    if (more == string::npos) return i;
    // Only the second byte has a narrower range, and only after four first bytes: e0 and f0 would
    // otherwise allow overlong forms, ed surrogates, and f4 values above U+10FFFF.
    unsigned char lo = c == 0xe0 ? 0xa0 : c == 0xf0 ? 0x90 : 0x80, hi = c == 0xed ? 0x9f : c == 0xf4 ? 0x8f : 0xbf;
    for (size_t k = 1; k <= more; ++k) {
      // Past the end the byte reads as 0, which is below every allowed range, so a sequence cut
      // short is reported at its first byte.
      unsigned char d = i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0;
      if (d < (k == 1 ? lo : 0x80) || d > (k == 1 ? hi : 0xbf)) return i;
    }
    i += 1 + more;
  }
  return string::npos;
}

// Replaces every @name@ of `arg` by what `value` gives for it.
template <class F>
string fill(const string& arg, F value) {
  string out;
  for (size_t i = 0; i < arg.size();) {
    size_t at = arg.find('@', i);
    if (at == string::npos) {
      out += arg.substr(i);
      break;
    }
    // The marks must come in pairs, which read_problem's `arguments` makes sure of: for a lone @,
    // end would be npos, end + 1 would wrap to 0 and the scan would start over. "n=@max_n@" copies
    // "n=" and then appends value("max_n").
    size_t end = arg.find('@', at + 1);
    out += arg.substr(i, at - i) + value(arg.substr(at + 1, end - at - 1));
    i = end + 1;
  }
  return out;
}

}  // namespace

fs::path source_of(const Problem& pb, const string& program) {
  for (auto& l : languages)
    for (auto& ext : l.extensions)
      if (fs::path p = pb.dir / (program + ext); fs::is_regular_file(p)) return p;
  return {};
}

// Submissions come first in declaration order, then the helpers; unset helpers are left out and a
// program in two roles is listed once.
vector<string> Problem::programs() const {
  vector<string> v;
  auto add = [&](const string& p) {
    if (!p.empty() && std::find(v.begin(), v.end(), p) == v.end()) v.push_back(p);
  };
  for (auto& s : submissions) add(s.name);
  for (auto& p : {generator, validator, checker}) add(p);
  return v;
}

vector<string> Problem::in(Folder folder) const {
  vector<string> v;
  for (auto& s : submissions)
    if (s.folder == folder) v.push_back(s.name);
  return v;
}

// With the call "n=@size@", size 1000 gives "n=1000".
vector<string> Series::args(long long size) const {
  vector<string> v;
  for (auto& a : call) v.push_back(fill(a, [&](const string&) { return std::to_string(size); }));
  return v;
}

vector<string> problem_folders(const fs::path& source_dir) {
  vector<string> v;
  std::error_code ec;
  // With the error code given, a source folder that cannot be opened yields no entries instead of
  // an exception. The order of a directory listing is unspecified, hence the sort below.
  for (auto& e : fs::directory_iterator(source_dir, ec))
    if (e.is_directory() && fs::is_regular_file(e.path() / "package.txt")) v.push_back(e.path().filename().string());
  std::sort(v.begin(), v.end());
  return v;
}

namespace {

// One line of package.txt, split once into what its readers look at: its
// words; as a "<key>: <value>" line, the key and the value; as a test or case
// line, "<kind> <name> "<what>": <rest>", the quotes and what follows them.
struct Line {
  string text;            // without a trailing \r
  vector<string> words;
  size_t colon;           // the first ':', or npos
  string key, value;      // before it (trimmed) and after it (leading blanks dropped)
  vector<string> values;  // the words of value
  size_t q1, q2;          // the quotes around "what", npos when missing
  size_t head;            // the number of words before q1
  vector<string> rest;    // the words after the ':' that follows q2

  // The form of a test or case line: a name, a quoted "what" and a ':' right after it.
  bool quoted() const { return words.size() >= 3 && q2 != string::npos && text.compare(q2 + 1, 1, ":") == 0; }
};

Line split(const string& text) {
  Line l;
  l.text = text;
  if (!l.text.empty() && l.text.back() == '\r') l.text.pop_back();
  l.words = words(l.text);
  l.colon = l.text.find(':');
  if (l.colon != string::npos) {
    l.key = l.text.substr(0, l.colon);
    l.key.erase(0, l.key.find_first_not_of(" \t"));
    l.key.erase(l.key.find_last_not_of(" \t") + 1);
    l.value = l.text.substr(l.colon + 1);
    l.value.erase(0, l.value.find_first_not_of(" \t"));
    l.values = words(l.value);
  }
  l.q1 = l.text.find('"');
  l.q2 = l.q1 == string::npos ? l.q1 : l.text.find('"', l.q1 + 1);
  l.head = words(l.text.substr(0, l.q1)).size();
  if (l.quoted()) l.rest = words(l.text.substr(l.q2 + 2));
  return l;
}

// Reads a declaration into pb one line at a time: each line goes by its key
// (keys(), one row per key) to the handler of that key, which checks the line
// and records it; check() then looks across the lines. A fault throws at once,
// so the first one found is the one reported.
struct Reader {
  Problem pb;
  string name;         // the problem's, as messages name it
  fs::path limits_file;
  int number = 0;      // the line being read
  // What check() looks back at.
  int reference_line = 0, growth_line = 0;
  vector<int> case_lines;  // the line of each case
  vector<int> proof_lines;  // the line of each tolerance proof
  string growth_step;      // quick growth steps as growth does
  bool called = false;     // a growth_call was read

  Reader(const fs::path& source_dir, const string& name) : name(name) {
    pb.name = name;
    pb.dir = source_dir / name;
    pb.file = pb.dir / "package.txt";
    limits_file = pb.dir / (name + "_limits.hpp");
  }

  // "<file>:<line>: <why>", or "<file>: <why>" for line 0 (the file as a whole).
  DeclarationError fail(const string& why, int line) const {
    return DeclarationError(pb.file.string() + (line ? ":" + std::to_string(line) : "") + ": " + why);
  }
  DeclarationError fail(const string& why) const { return fail(why, number); }

  // The "WHAT" of a test or case line.
  string description(const Line& l) const {
    string what = l.text.substr(l.q1 + 1, l.q2 - l.q1 - 1);
    if (size_t at = bad_utf8(what); at != string::npos) {
      char byte[8];
      snprintf(byte, sizeof byte, "0x%02x", static_cast<unsigned char>(what[at]));
      throw fail("the description is not UTF-8 (byte " + string(byte) + " at column " + std::to_string(l.q1 + 2 + at) + ")");
    }
    return what;
  }
  string program(const string& p) const {
    if (!is_name(p)) throw fail("\"" + p + "\" is not a program name (lower-case letters, digits, _)");
    if (source_of(pb, p).empty())
      throw fail("unknown program " + p + ": there is no " + name + "/" + p + extension_list(" or "));
    return p;
  }
  // key=value arguments; @...@ must name a limit (or, in growth_call, size).
  vector<string> arguments(const vector<string>& ws, bool size) const {
    for (auto& a : ws) {
      size_t eq = a.find('=');
      if (eq == string::npos || eq == 0 || !is_name(a.substr(0, eq)))
        throw fail("\"" + a + "\" is not a key=value argument");
      string v = a.substr(eq + 1);
      if (std::count(v.begin(), v.end(), '@') % 2) throw fail("\"" + a + "\" has an @ that opens no @limit@");
      fill(v, [&](const string& l) {
        if (size && l == "size") return string();
        if (!pb.contest.count(l))
          throw fail("unknown limit @" + l + "@" +
                     (pb.limits ? " (not in " + limits_file.filename().string() + ")" : ": " + name + " has no limits header"));
        return string();
      });
    }
    return ws;
  }
  string one(const Line& l) const {
    if (l.values.size() != 1) throw fail(l.key + " takes one program");
    return program(l.values[0]);
  }
  std::map<string, string> options(const vector<string>& ws, const std::set<string>& keys) const {
    std::map<string, string> m;
    for (auto& a : ws) {
      size_t eq = a.find('=');
      string k = a.substr(0, eq);
      if (eq == string::npos || !keys.count(k)) throw fail("\"" + a + "\" is not one of the growth options");
      m[k] = a.substr(eq + 1);
    }
    return m;
  }
  void sizes(Series& s, const string& from, const string& to, const string& step) const {
    if (!is_number(from) || !is_number(to) || std::stoll(from) < 1 || std::stoll(from) > std::stoll(to))
      throw fail("from and to must be whole numbers, 1 <= from <= to");
    bool times = step.size() > 1 && step[0] == 'x', plus = step.size() > 1 && step[0] == '+';
    if ((!times && !plus) || !is_number(step.substr(1)) || std::stoll(step.substr(1)) < (times ? 2 : 1))
      throw fail("step must be xN (N >= 2) or +N (N >= 1)");
    long long d = std::stoll(step.substr(1));
    s.sizes.clear();
    for (long long v = std::stoll(from); v <= std::stoll(to); v = times ? v * d : v + d) s.sizes.push_back(v);
  }

  // The handlers, one per key.

  // test NAME "WHAT": ARGS
  void test(const Line& l) {
    if (!l.quoted()) throw fail("a test is: test <name> \"<what it is>\": <key=value>...");
    add(l, {l.words[1], description(l), arguments(l.rest, false), {}});
  }
  // file NAME "WHAT": FILE
  void file(const Line& l) {
    if (!l.quoted()) throw fail("a file test is: file <name> \"<what it is>\": <file of the problem folder>");
    Problem::Test t{l.words[1], description(l), {}, {}};
    if (l.rest.size() != 1 || !fs::is_regular_file(pb.dir / l.rest[0]))
      throw fail("file test " + l.words[1] + ": no file " + (l.rest.empty() ? string("named") : l.rest[0]) + " in " + name + "/");
    t.file = l.rest[0];
    add(l, t);
  }
  void add(const Line& l, const Problem::Test& t) {
    if (!is_name(t.name) || l.head != 2) throw fail("test name \"" + l.words[1] + "\" is not lower-case letters, digits and _");
    for (auto& o : pb.tests)
      if (o.name == t.name) throw fail("test " + t.name + " is declared twice");
    pb.tests.push_back(t);
    pb.tests.back().line = number;
  }
  // invalid_input NAME "WHAT": FILE, or valid_output / invalid_output NAME "WHAT": INPUT OUTPUT
  void validation_case(const Line& l) {
    bool input_only = l.words[0] == "invalid_input";
    string form = l.words[0] + " <name> \"<what it is>\": " +
                  (input_only ? "<input file>" : "<input file> <output file>") + " (files of the problem folder)";
    if (!l.quoted() || l.head != 2 || l.rest.size() != (input_only ? 1u : 2u)) throw fail("a case is: " + form);
    Problem::Case c{l.words[0], l.words[1], description(l), l.rest[0], input_only ? "" : l.rest[1]};
    if (!is_name(c.name) || c.name == "test_group")
      throw fail("case name \"" + c.name + "\" is not lower-case letters, digits and _ (nor test_group)");
    for (auto& f : l.rest)
      if (!fs::is_regular_file(pb.dir / f)) throw fail(c.kind + " " + c.name + ": no file " + f + " in " + name + "/");
    for (auto& o : pb.cases)
      if (o.kind == c.kind && o.name == c.name) throw fail(c.kind + " " + c.name + " is declared twice");
    pb.cases.push_back(c);
    case_lines.push_back(number);
  }
  // accepted: P..., and likewise each folder of submissions/
  void submissions(const Line& l) {
    Folder folder = *folder_named(l.key);
    for (auto& p : l.values) {
      program(p);
      for (auto& s : pb.submissions)
        if (s.name == p) throw fail(p + " is already a submission, in " + s.folder);
      pb.submissions.push_back({p, folder});
    }
  }
  void reference(const Line& l) {
    pb.reference = one(l);
    reference_line = number;
  }
  void tolerance_proof(const Line& l) {
    if (l.values.empty()) throw fail("tolerance_proof: names no program");
    for (auto& p : l.values) {
      program(p);
      if (std::find(pb.tolerance_proofs.begin(), pb.tolerance_proofs.end(), p) != pb.tolerance_proofs.end())
        throw fail("tolerance_proof: " + p + " named twice");
      pb.tolerance_proofs.push_back(p);
      proof_lines.push_back(number);
    }
  }
  void generator(const Line& l) { pb.generator = one(l); }
  void validator(const Line& l) { pb.validator = one(l); }
  void checker(const Line& l) { pb.checker = one(l); }
  void source(const Line& l) {
    pb.source = l.value;
    pb.source.erase(pb.source.find_last_not_of(" \t") + 1);
    if (pb.source.empty()) throw fail("source: names nothing");
  }
  void validator_flags(const Line& l) { pb.validator_flags = l.value; }
  void samples(const Line& l) {
    if (!pb.samples.empty()) throw fail("samples: given twice");
    for (auto& s : l.values) {
      if (!fs::is_regular_file(pb.dir / "examples" / (s + ".in"))) throw fail("samples: no examples/" + s + ".in");
      if (std::find(pb.samples.begin(), pb.samples.end(), s) != pb.samples.end()) throw fail("samples: " + s + " named twice");
      pb.samples.push_back(s);
    }
    if (pb.samples.empty()) throw fail("samples: names nothing");
  }
  void quick(const Line& l) {
    for (auto& a : l.values) {
      size_t eq = a.find('=');
      string k = a.substr(0, eq);
      if (eq == string::npos || !is_number(a.substr(eq + 1))) throw fail("\"" + a + "\" is not limit=number");
      if (!pb.contest.count(k)) throw fail("unknown limit " + k);
      pb.quick[k] = std::stoll(a.substr(eq + 1));
      if (pb.quick[k] > pb.contest[k]) throw fail("the quick " + k + " is above the limit, " + std::to_string(pb.contest[k]));
    }
  }
  void search(const Line& l) { pb.shapes.push_back(arguments(l.values, false)); }
  void stress(const Line& l) { pb.stress.push_back(arguments(l.values, false)); }
  void probe(const Line& l) {
    vector<Option> region;
    for (auto& a : l.values) {
      size_t eq = a.find('='), dots = a.find("..", eq);
      string k = a.substr(0, eq), lo = a.substr(eq + 1, dots == string::npos ? string::npos : dots - eq - 1),
             hi = dots == string::npos ? lo : a.substr(dots + 2);
      if (eq == string::npos || eq == 0 || k == "seed" || !is_number(lo) || !is_number(hi) ||
          std::stoll(lo) > std::stoll(hi))
        throw fail("\"" + a + "\" is not key=low..high or key=value (whole numbers, low <= high, no seed)");
      for (auto& o : region)
        if (o.key == k) throw fail("probe names " + k + " twice");
      region.push_back({k, std::stoll(lo), std::stoll(hi)});
    }
    if (region.empty()) throw fail("probe names no option");
    pb.probes.push_back(region);
  }
  void shrink(const Line& l) {
    for (auto& a : l.values) {
      size_t eq = a.find('=');
      if (eq == string::npos || !is_number(a.substr(eq + 1))) throw fail("\"" + a + "\" is not key=minimum");
      pb.sizes.push_back({a.substr(0, eq), std::stoull(a.substr(eq + 1))});
    }
  }
  void growth(const Line& l) {
    auto o = options(l.values, {"key", "from", "to", "step", "programs", "fit"});
    for (const char* k : {"key", "from", "to", "step", "programs"})
      if (!o.count(k)) throw fail(string("growth needs ") + k + "=");
    if (o.count("fit") && o["fit"] != "power" && o["fit"] != "factor") throw fail("fit is power or factor");
    Series s;
    s.key = o["key"];
    s.exponential = o.count("fit") && o["fit"] == "factor";
    sizes(s, o["from"], o["to"], o["step"]);
    growth_step = o["step"];
    for (size_t i = 0; i <= o["programs"].size();) {
      size_t comma = std::min(o["programs"].find(',', i), o["programs"].size());
      s.programs.push_back(program(o["programs"].substr(i, comma - i)));
      i = comma + 1;
    }
    pb.growth = s;
    growth_line = number;
  }
  void growth_call(const Line& l) {
    if (!pb.growth) throw fail("growth_call comes after growth");
    pb.growth->call = arguments(l.values, true);
    called = true;
  }
  void quick_growth(const Line& l) {
    if (!pb.growth) throw fail("quick growth comes after growth");
    auto o = options(l.values, {"from", "to"});
    pb.quick_growth = *pb.growth;
    sizes(*pb.quick_growth, o.count("from") ? o["from"] : std::to_string(pb.growth->sizes.front()),
          o.count("to") ? o["to"] : std::to_string(pb.growth->sizes.back()), growth_step);
  }

  // The keys and their handlers. A "<key>: <value>" line goes by its key; a
  // quoted one ("<key> <name> "<what>": ...") by its first word.
  struct Entry {
    bool quoted;
    void (Reader::*handle)(const Line&);
  };
  static const std::map<string, Entry>& keys() {
    static const std::map<string, Entry> table = [] {
      std::map<string, Entry> t = {
          {"test", {true, &Reader::test}},
          {"file", {true, &Reader::file}},
          {"reference", {false, &Reader::reference}},
          {"tolerance_proof", {false, &Reader::tolerance_proof}},
          {"generator", {false, &Reader::generator}},
          {"validator", {false, &Reader::validator}},
          {"checker", {false, &Reader::checker}},
          {"source", {false, &Reader::source}},
          {"validator_flags", {false, &Reader::validator_flags}},
          {"samples", {false, &Reader::samples}},
          {"quick", {false, &Reader::quick}},
          {"search", {false, &Reader::search}},
          {"stress", {false, &Reader::stress}},
          {"probe", {false, &Reader::probe}},
          {"shrink", {false, &Reader::shrink}},
          {"growth", {false, &Reader::growth}},
          {"growth_call", {false, &Reader::growth_call}},
          {"quick growth", {false, &Reader::quick_growth}},
      };
      for (auto& k : case_kinds) t[k] = {true, &Reader::validation_case};
      for (Folder f : all_folders) t[pkg::name(f)] = {false, &Reader::submissions};
      return t;
    }();
    return table;
  }

  // Reads the next line of the file.
  void read(const string& text) {
    ++number;
    Line l = split(text);
    if (l.words.empty() || l.words[0][0] == '#') return;  // blank or a comment
    auto e = keys().find(l.words[0]);
    if (e == keys().end() || !e->second.quoted) {
      if (l.colon == string::npos) throw fail("expected \"<key>: <value>\" or a test");
      e = keys().find(l.key);
      if (e == keys().end() || e->second.quoted) throw fail("unknown key \"" + l.key + "\"");
    }
    (this->*e->second.handle)(l);
  }

  // The checks across lines, once all are read, in this order.
  void check() const {
    if (pb.growth && !called) throw fail("growth without growth_call", growth_line);
    vector<string> accepted = pb.in(Folder::accepted);
    if (!pb.reference.empty() && std::find(accepted.begin(), accepted.end(), pb.reference) == accepted.end())
      throw fail("the reference " + pb.reference + " is not among the accepted submissions", reference_line);
    if (pb.reference.empty() && !accepted.empty()) throw fail("accepted submissions but no reference to write the answers", 0);
    for (size_t i = 0; i < pb.tolerance_proofs.size(); ++i) {
      const string& p = pb.tolerance_proofs[i];
      if (p == pb.reference)
        throw fail("the tolerance proof " + p + " is the reference: it writes the answers, so it cannot differ from them",
                   proof_lines[i]);
      if (std::find(accepted.begin(), accepted.end(), p) == accepted.end())
        throw fail("the tolerance proof " + p + " is not among the accepted submissions", proof_lines[i]);
    }
    if (std::any_of(pb.tests.begin(), pb.tests.end(), [](auto& t) { return t.file.empty(); }) && pb.generator.empty())
      throw fail("tests but no generator", 0);
    if (!pb.shapes.empty() && pb.generator.empty()) throw fail("a search but no generator", 0);
    if (!pb.probes.empty() && pb.generator.empty()) throw fail("a probe but no generator", 0);
    for (size_t i = 0; i < pb.cases.size(); ++i) {
      const Problem::Case& c = pb.cases[i];
      if (c.kind == "invalid_input" && pb.validator.empty())
        throw fail("invalid_input " + c.name + " but no input validator", case_lines[i]);
      if (c.kind != "invalid_input" && pb.reference.empty())
        throw fail(c.kind + " " + c.name + " but no reference to write its answer", case_lines[i]);
    }
    if (pb.limits && pb.validator.empty()) throw fail("contest limits but no input validator", 0);
  }
};

}  // namespace

Problem read_problem(const fs::path& source_dir, const string& name) {
  Reader r(source_dir, name);
  Problem& pb = r.pb;
  std::ifstream in(pb.file);
  if (!in) throw DeclarationError(pb.file.string() + ": cannot be read (every problem folder declares its package there)");
  pb.limits = fs::exists(r.limits_file);
  if (pb.limits) pb.contest = read_limits(pb.dir, name);
  if (pb.limits) pb.title = statement_title(pb.dir);
  for (string text; std::getline(in, text);) r.read(text);
  r.check();
  if (pb.quick_growth) pb.quick_growth->call = pb.growth->call;  // wherever growth_call stood
  return pb;
}

vector<string> compare_with_build(const Problem& pb, const vector<string>& built) {
  vector<string> v, declared = pb.programs();
  string cmake = pb.name + "/CMakeLists.txt";
  for (auto& b : built)
    if (std::find(declared.begin(), declared.end(), b) == declared.end())
      v.push_back(cmake + " builds " + b + ", which " + pb.name + "/package.txt does not declare");
  for (auto& d : declared) {
    // The CMake lists build the C++ programs (pkg_program); the others run
    // from their sources or are built by the check alone.
    if (is_cxx(source_of(pb, d)) && std::find(built.begin(), built.end(), d) == built.end())
      v.push_back(pb.name + "/package.txt declares " + d + ", which " + cmake + " does not build (pkg_program)");
  }
  return v;
}

uint64_t seed_of(const string& name) {
  uint64_t h = 14695981039346656037ull;  // FNV-1a 64: offset basis, then xor and multiply per byte
  for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
  // The remainder is 0 to 2147483646, so the seed is 1 to 2147483647: never 0, and within a signed
  // 32-bit int. It depends on the name alone, so adding or moving tests leaves the others' seeds
  // as they were, while renaming a test changes its seed.
  return h % 2147483647u + 1;
}

vector<Call> plan(const Problem& pb, bool quick) {
  auto value = [&](const string& l) {
    auto q = pb.quick.find(l);
    // at() finds every name, because read_problem has refused unknown limits. A limit with no
    // quick value keeps its full one in a quick run.
    return std::to_string(quick && q != pb.quick.end() ? q->second : pb.contest.at(l));
  };
  vector<Call> calls;
  for (auto& t : pb.tests) {
    // A test that names its seed keeps it (a draw found to matter); the
    // others take their name's.
    bool own = std::any_of(t.args.begin(), t.args.end(), [](auto& a) { return a.rfind("seed=", 0) == 0; });
    Call c{t.name, t.what, own ? vector<string>{} : vector<string>{"seed=" + std::to_string(seed_of(t.name))}, {}};
    for (auto& a : t.args) c.args.push_back(fill(a, value));
    // A file test drops the seed set just above: its input is the file as it stands, so the call
    // has no arguments.
    if (!t.file.empty()) c = {t.name, t.what, {}, pb.dir / t.file};
    calls.push_back(c);
  }
  return calls;
}

// A quick run without a quick series of its own falls back to the full one; the result is empty
// when no growth is declared.
std::optional<Series> series(const Problem& pb, bool quick) { return quick && pb.quick_growth ? pb.quick_growth : pb.growth; }

std::vector<std::string> in_sample_order(const Problem& pb, std::vector<std::string> names) {
  auto rank = [&](const std::string& n) {
    return static_cast<size_t>(std::find(pb.samples.begin(), pb.samples.end(), n) - pb.samples.begin());
  };
  std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
    return std::pair(rank(a), a) < std::pair(rank(b), b);
  });
  return names;
}

}  // namespace pkg
