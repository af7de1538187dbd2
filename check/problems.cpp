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
    unsigned char lo = c == 0xe0 ? 0xa0 : c == 0xf0 ? 0x90 : 0x80, hi = c == 0xed ? 0x9f : c == 0xf4 ? 0x8f : 0xbf;
    for (size_t k = 1; k <= more; ++k) {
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

vector<string> Series::args(long long size) const {
  vector<string> v;
  for (auto& a : call) v.push_back(fill(a, [&](const string&) { return std::to_string(size); }));
  return v;
}

vector<string> problem_folders(const fs::path& source_dir) {
  vector<string> v;
  std::error_code ec;
  for (auto& e : fs::directory_iterator(source_dir, ec))
    if (e.is_directory() && fs::is_regular_file(e.path() / "package.txt")) v.push_back(e.path().filename().string());
  std::sort(v.begin(), v.end());
  return v;
}

Problem read_problem(const fs::path& source_dir, const string& name) {
  Problem pb;
  pb.name = name;
  pb.dir = source_dir / name;
  pb.file = pb.dir / "package.txt";
  std::ifstream in(pb.file);
  if (!in) throw DeclarationError(pb.file.string() + ": cannot be read (every problem folder declares its package there)");
  fs::path limits_file = pb.dir / (name + "_limits.hpp");
  pb.limits = fs::exists(limits_file);
  if (pb.limits) pb.contest = read_limits(pb.dir, name);
  if (pb.limits) pb.title = statement_title(pb.dir);

  int number = 0;
  auto fail = [&](const string& why) -> DeclarationError {
    return DeclarationError(pb.file.string() + (number ? ":" + std::to_string(number) : "") + ": " + why);
  };
  // The "WHAT" of a test or case line, which opens at the quote at q1.
  auto description = [&](const string& line, size_t q1, size_t q2) {
    string what = line.substr(q1 + 1, q2 - q1 - 1);
    if (size_t at = bad_utf8(what); at != string::npos) {
      char byte[8];
      snprintf(byte, sizeof byte, "0x%02x", static_cast<unsigned char>(what[at]));
      throw fail("the description is not UTF-8 (byte " + string(byte) + " at column " + std::to_string(q1 + 2 + at) + ")");
    }
    return what;
  };
  auto program = [&](const string& p) {
    if (!is_name(p)) throw fail("\"" + p + "\" is not a program name (lower-case letters, digits, _)");
    if (source_of(pb, p).empty())
      throw fail("unknown program " + p + ": there is no " + name + "/" + p + extension_list(" or "));
    return p;
  };
  // key=value arguments; @...@ must name a limit (or, in growth_call, size).
  auto arguments = [&](const vector<string>& ws, bool size) {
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
  };
  auto one = [&](const vector<string>& ws, const string& key) {
    if (ws.size() != 1) throw fail(key + " takes one program");
    return program(ws[0]);
  };
  auto options = [&](const vector<string>& ws, const std::set<string>& keys) {
    std::map<string, string> m;
    for (auto& a : ws) {
      size_t eq = a.find('=');
      string k = a.substr(0, eq);
      if (eq == string::npos || !keys.count(k)) throw fail("\"" + a + "\" is not one of the growth options");
      m[k] = a.substr(eq + 1);
    }
    return m;
  };
  auto sizes = [&](Series& s, const string& from, const string& to, const string& step) {
    if (!is_number(from) || !is_number(to) || std::stoll(from) < 1 || std::stoll(from) > std::stoll(to))
      throw fail("from and to must be whole numbers, 1 <= from <= to");
    bool times = step.size() > 1 && step[0] == 'x', plus = step.size() > 1 && step[0] == '+';
    if ((!times && !plus) || !is_number(step.substr(1)) || std::stoll(step.substr(1)) < (times ? 2 : 1))
      throw fail("step must be xN (N >= 2) or +N (N >= 1)");
    long long d = std::stoll(step.substr(1));
    s.sizes.clear();
    for (long long v = std::stoll(from); v <= std::stoll(to); v = times ? v * d : v + d) s.sizes.push_back(v);
  };
  string growth_step;
  bool growth_call = false;
  int reference_line = 0, growth_line = 0;
  vector<int> case_lines;  // the line of each case

  for (string line; std::getline(in, line);) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    vector<string> ws = words(line);
    if (ws.empty() || ws[0][0] == '#') continue;
    if (std::find(case_kinds.begin(), case_kinds.end(), ws[0]) != case_kinds.end()) {
      // invalid_input NAME "WHAT": FILE, or valid_output / invalid_output NAME "WHAT": INPUT OUTPUT
      bool input_only = ws[0] == "invalid_input";
      string form = ws[0] + " <name> \"<what it is>\": " +
                    (input_only ? "<input file>" : "<input file> <output file>") + " (files of the problem folder)";
      size_t q1 = line.find('"'), q2 = q1 == string::npos ? q1 : line.find('"', q1 + 1);
      if (ws.size() < 3 || q2 == string::npos || line.compare(q2 + 1, 1, ":") != 0 ||
          words(line.substr(0, q1)).size() != 2)
        throw fail("a case is: " + form);
      vector<string> rest = words(line.substr(q2 + 2));
      if (rest.size() != (input_only ? 1u : 2u)) throw fail("a case is: " + form);
      Problem::Case c{ws[0], ws[1], description(line, q1, q2), rest[0], input_only ? "" : rest[1]};
      if (!is_name(c.name) || c.name == "test_group")
        throw fail("case name \"" + c.name + "\" is not lower-case letters, digits and _ (nor test_group)");
      for (auto& f : rest)
        if (!fs::is_regular_file(pb.dir / f)) throw fail(c.kind + " " + c.name + ": no file " + f + " in " + name + "/");
      for (auto& o : pb.cases)
        if (o.kind == c.kind && o.name == c.name) throw fail(c.kind + " " + c.name + " is declared twice");
      pb.cases.push_back(c);
      case_lines.push_back(number);
      continue;
    }
    if (ws[0] == "test" || ws[0] == "file") {
      // test NAME "WHAT": ARGS, or file NAME "WHAT": FILE
      bool file = ws[0] == "file";
      size_t q1 = line.find('"'), q2 = q1 == string::npos ? q1 : line.find('"', q1 + 1);
      if (ws.size() < 3 || q2 == string::npos || line.compare(q2 + 1, 1, ":") != 0)
        throw fail(file ? "a file test is: file <name> \"<what it is>\": <file of the problem folder>"
                        : "a test is: test <name> \"<what it is>\": <key=value>...");
      vector<string> rest = words(line.substr(q2 + 2));
      Problem::Test t{ws[1], description(line, q1, q2), file ? vector<string>{} : arguments(rest, false), {}};
      if (file) {
        if (rest.size() != 1 || !fs::is_regular_file(pb.dir / rest[0]))
          throw fail("file test " + ws[1] + ": no file " + (rest.empty() ? string("named") : rest[0]) + " in " + name + "/");
        t.file = rest[0];
      }
      if (!is_name(t.name) || words(line.substr(0, q1)).size() != 2)
        throw fail("test name \"" + ws[1] + "\" is not lower-case letters, digits and _");
      for (auto& o : pb.tests)
        if (o.name == t.name) throw fail("test " + t.name + " is declared twice");
      pb.tests.push_back(t);
      continue;
    }
    size_t colon = line.find(':');
    if (colon == string::npos) throw fail("expected \"<key>: <value>\" or a test");
    string key = line.substr(0, colon);
    key.erase(0, key.find_first_not_of(" \t"));
    key.erase(key.find_last_not_of(" \t") + 1);
    vector<string> v = words(line.substr(colon + 1));
    if (auto folder = folder_named(key)) {
      for (auto& p : v) {
        program(p);
        for (auto& s : pb.submissions)
          if (s.name == p) throw fail(p + " is already a submission, in " + s.folder);
        pb.submissions.push_back({p, *folder});
      }
    } else if (key == "reference") {
      pb.reference = one(v, key);
      reference_line = number;
    } else if (key == "generator") {
      pb.generator = one(v, key);
    } else if (key == "validator") {
      pb.validator = one(v, key);
    } else if (key == "checker") {
      pb.checker = one(v, key);
    } else if (key == "source") {
      pb.source = line.substr(colon + 1);
      pb.source.erase(0, pb.source.find_first_not_of(" \t"));
      pb.source.erase(pb.source.find_last_not_of(" \t") + 1);
      if (pb.source.empty()) throw fail("source: names nothing");
    } else if (key == "validator_flags") {
      pb.validator_flags = line.substr(colon + 1);
      pb.validator_flags.erase(0, pb.validator_flags.find_first_not_of(" \t"));
    } else if (key == "quick") {
      for (auto& a : v) {
        size_t eq = a.find('=');
        string l = a.substr(0, eq);
        if (eq == string::npos || !is_number(a.substr(eq + 1))) throw fail("\"" + a + "\" is not limit=number");
        if (!pb.contest.count(l)) throw fail("unknown limit " + l);
        pb.quick[l] = std::stoll(a.substr(eq + 1));
        if (pb.quick[l] > pb.contest[l]) throw fail("the quick " + l + " is above the limit, " + std::to_string(pb.contest[l]));
      }
    } else if (key == "search") {
      pb.shapes.push_back(arguments(v, false));
    } else if (key == "stress") {
      pb.stress.push_back(arguments(v, false));
    } else if (key == "probe") {
      vector<Option> region;
      for (auto& a : v) {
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
    } else if (key == "shrink") {
      for (auto& a : v) {
        size_t eq = a.find('=');
        if (eq == string::npos || !is_number(a.substr(eq + 1))) throw fail("\"" + a + "\" is not key=minimum");
        pb.sizes.push_back({a.substr(0, eq), std::stoull(a.substr(eq + 1))});
      }
    } else if (key == "growth") {
      auto o = options(v, {"key", "from", "to", "step", "programs", "fit"});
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
    } else if (key == "growth_call") {
      if (!pb.growth) throw fail("growth_call comes after growth");
      pb.growth->call = arguments(v, true);
      growth_call = true;
    } else if (key == "quick growth") {
      if (!pb.growth) throw fail("quick growth comes after growth");
      auto o = options(v, {"from", "to"});
      pb.quick_growth = *pb.growth;
      sizes(*pb.quick_growth, o.count("from") ? o["from"] : std::to_string(pb.growth->sizes.front()),
            o.count("to") ? o["to"] : std::to_string(pb.growth->sizes.back()), growth_step);
    } else {
      throw fail("unknown key \"" + key + "\"");
    }
  }
  number = growth_line;
  if (pb.growth && !growth_call) throw fail("growth without growth_call");
  number = reference_line;
  if (pb.quick_growth) pb.quick_growth->call = pb.growth->call;
  vector<string> accepted = pb.in(Folder::accepted);
  if (!pb.reference.empty() && std::find(accepted.begin(), accepted.end(), pb.reference) == accepted.end())
    throw fail("the reference " + pb.reference + " is not among the accepted submissions");
  number = 0;
  if (pb.reference.empty() && !pb.in(Folder::accepted).empty())
    throw fail("accepted submissions but no reference to write the answers");
  if (std::any_of(pb.tests.begin(), pb.tests.end(), [](auto& t) { return t.file.empty(); }) && pb.generator.empty())
    throw fail("tests but no generator");
  if (!pb.shapes.empty() && pb.generator.empty()) throw fail("a search but no generator");
  if (!pb.probes.empty() && pb.generator.empty()) throw fail("a probe but no generator");
  for (size_t i = 0; i < pb.cases.size(); ++i) {
    number = case_lines[i];
    const Problem::Case& c = pb.cases[i];
    if (c.kind == "invalid_input" && pb.validator.empty()) throw fail("invalid_input " + c.name + " but no input validator");
    if (c.kind != "invalid_input" && pb.reference.empty())
      throw fail(c.kind + " " + c.name + " but no reference to write its answer");
  }
  number = 0;
  if (pb.limits && pb.validator.empty()) throw fail("contest limits but no input validator");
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
  return h % 2147483647u + 1;
}

vector<Call> plan(const Problem& pb, bool quick) {
  auto value = [&](const string& l) {
    auto q = pb.quick.find(l);
    return std::to_string(quick && q != pb.quick.end() ? q->second : pb.contest.at(l));
  };
  vector<Call> calls;
  for (auto& t : pb.tests) {
    // A test that names its seed keeps it (a draw found to matter); the
    // others take their name's.
    bool own = std::any_of(t.args.begin(), t.args.end(), [](auto& a) { return a.rfind("seed=", 0) == 0; });
    Call c{t.name, t.what, own ? vector<string>{} : vector<string>{"seed=" + std::to_string(seed_of(t.name))}, {}};
    for (auto& a : t.args) c.args.push_back(fill(a, value));
    if (!t.file.empty()) c = {t.name, t.what, {}, pb.dir / t.file};
    calls.push_back(c);
  }
  return calls;
}

std::optional<Series> series(const Problem& pb, bool quick) { return quick && pb.quick_growth ? pb.quick_growth : pb.growth; }

}  // namespace pkg
