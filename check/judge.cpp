#include "judge.hpp"
#include "files.hpp"
#include "shown.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace pkg {

namespace fs = std::filesystem;
using std::string;
using std::vector;

namespace {

// One byte as a message shows it: printable ASCII as it is, else \xNN.
void show_byte(string& to, unsigned char c) {
  if (c >= 0x20 && c < 0x7f) {
    to += static_cast<char>(c);
  } else {
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02x", c);
    to += hex;
  }
}

// `s` with every control byte but newline and tab (an escape sequence
// would reach the terminal that shows the message) written as \xNN.
string escaped(const string& s) {
  string e;
  for (unsigned char c : s)
    if (c >= 0x80 || c == '\n' || c == '\t')
      e += static_cast<char>(c);
    else
      show_byte(e, c);
  return e;
}

// The first `count` lines of a compiler's or program's message, at most 4 KiB
// of it (one line may be a whole file the compiler quotes).
string first_lines(const string& s, int count) {
  // Text that ends within `count` lines comes back whole, and a newline at its very end does not
  // count as another line. With count 2, "a\nb\n" is returned unchanged, while "a\nb\nc" becomes
  // "a\nb\n...".
  constexpr size_t cap = 4 << 10;
  size_t at = 0;
  for (int i = 0; i < count; ++i) {
    at = s.find('\n', at);
    if (at == string::npos || at + 1 == s.size()) return s.size() > cap ? s.substr(0, cap) + "..." : s;
    ++at;
  }
  return s.substr(0, std::min(at, cap)) + "...";
}

// The compiler's message with every "<base>/" cut, so that it names the
// files as the package holds them.
string below(string message, const fs::path& base) {
  // An empty base would give an empty prefix, which find matches at the same place forever, so the
  // loop below would not end.
  if (base.empty()) return message;
  // Joining with "" adds the trailing slash, so base /tmp/a does not match inside /tmp/ab/x. After
  // an erase the search goes on from the same position, since the rest of the text has moved up to
  // it.
  const string prefix = (base / "").string();
  for (size_t at = 0; (at = message.find(prefix, at)) != string::npos;) message.erase(at, prefix.size());
  return message;
}

}  // namespace

// The first of `names` found on PATH, or "".
string on_path(const vector<string>& names) {
  const char* path = std::getenv("PATH");
  // The order of `names` outweighs the order of PATH: the first name found in the last folder
  // still beats the second name in the first folder. An empty PATH entry stands for the current
  // folder, as in a shell.
  for (auto& n : names) {
    for (string dirs = path ? path : "", dir; !dirs.empty();) {
      size_t colon = dirs.find(':');
      dir = dirs.substr(0, colon);
      dirs = colon == string::npos ? "" : dirs.substr(colon + 1);
      fs::path p = fs::path(dir.empty() ? "." : dir) / n;
      if (access(p.c_str(), X_OK) == 0) return p.string();
    }
  }
  return "";
}

namespace {

// Whether `path` starts with "#!": a script, whose exec is two.
bool is_script(const string& path) {
  std::ifstream f(path, std::ios::binary);
  char c[2] = {};
  return f.read(c, 2) && c[0] == '#' && c[1] == '!';
}

// `dir` is `path` or a folder above it.
bool holds(const fs::path& dir, const fs::path& path) {
  auto d = dir.begin(), p = path.begin();
  for (; d != dir.end() && p != path.end(); ++d, ++p)
    if (*d != *p) return false;
  return d == dir.end() || (std::next(d) == dir.end() && d->empty());
}

// The interpreter `found` on PATH, for `lang`, as its runs start it: when it
// is a script (a wrapper) or lies outside the system folders once links are
// followed, it is asked (lang.own_files, run as the caller runs it, outside
// any sandbox: a fixed question to the caller's own tool) which binary runs
// and what it maps and reads. Bound are that binary, the files it maps and
// the folders of its library path strictly below its installation's prefix;
// never a prefix, and never a folder that holds the wrapper, HOME, TMPDIR or
// the working folder. The interpreter is asked at each build of a program
// of its language (a build of the check's keeps nothing of another).
Program interpreter_of(const string& found, const Language& lang, string& error) {
  Program p{found, {}, ""};
  std::error_code ec;
  const string real = fs::canonical(found, ec).string();
  if (!lang.own_files.empty() && (ec || !in_system(real) || is_script(real))) {
    Result r = run(found, "", {.args = lang.own_files, .timeout = 60, .sandbox = 0});
    std::set<string> prefixes, files, paths;
    string exe;
    std::istringstream in(r.out);
    for (string line; std::getline(in, line);) {
      size_t space = line.find(' ');
      string tag = line.substr(0, space), path = space == string::npos ? "" : line.substr(space + 1);
      if (path.empty() || path[0] != '/') continue;
      if (tag == "exe") exe = path;
      if (tag == "prefix") prefixes.insert(fs::path(path).lexically_normal().string());
      if (tag == "file") files.insert(path);
      if (tag == "path") paths.insert(path);
    }
    struct stat st{};
    if (r.status != 0 || r.timed_out || exe.empty() || stat(exe.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        access(exe.c_str(), X_OK) != 0) {
      error = fs::path(found).filename().string() + " (" + found + ") does not say which binary it runs (status " +
              std::to_string(r.status) + (r.timed_out ? ", timed out" : "") +
              "): " + escaped(first_lines(r.err.empty() ? r.out : r.err, 4));
      p = {};
    } else {
      p.path = exe;  // a run binds its program itself
      files.erase(exe);
      vector<fs::path> kept_out = {fs::path(found).parent_path()};
      for (const char* v : {"HOME", "TMPDIR"})
        if (const char* d = std::getenv(v); d && d[0] == '/') kept_out.push_back(fs::weakly_canonical(d, ec));
      kept_out.push_back(fs::current_path(ec));
      auto allowed = [&](const string& f) {
        if (in_system(f) || stat(f.c_str(), &st) != 0) return false;
        return std::none_of(kept_out.begin(), kept_out.end(), [&](const fs::path& k) { return !k.empty() && holds(f, k); });
      };
      std::set<string> bound;
      for (auto& f : files)
        if (allowed(f) && S_ISREG(st.st_mode)) bound.insert(f);
      for (auto& d : paths)
        if (std::any_of(prefixes.begin(), prefixes.end(),
                        [&](const string& pre) { return holds(pre, d) && fs::path(d) != fs::path(pre); }) &&
            allowed(d))
          bound.insert(d);
      // One bind per folder: what lies below another bound path is in it.
      for (auto& b : bound)
        if (std::none_of(bound.begin(), bound.end(), [&](const string& o) { return o != b && holds(o, b); }))
          p.files.push_back(b);
    }
  }
  return p;
}

// A compiler's run with `args` (which hold "-o" and the executable's
// absolute path): it sees the submission (a file or a folder) and writes
// only its own folder and a fresh one beside the executable, which the run
// owns (as root a run has a uid of its own; the executable's folder is
// shared by many compiles), under bounds on CPU, memory and output. The
// executable is moved into place when it was built.
Result compile_run(vector<string> args, const fs::path& source, const fs::path& exe) {
  const fs::path at = fs::absolute(exe);
  fs::create_directories(at.parent_path());
  fs::path out = make_dir(at.parent_path(), "." + at.filename().string() + ".");
  std::replace(args.begin(), args.end(), at.string(), (out / at.filename()).string());
  Result r = run("/usr/bin/env", "",
                 {.args = args, .timeout = 300, .cpu_limit = policy.compile_cpu, .memory_mb = policy.compile_memory_mb,
                  .output_limit_bytes = policy.compile_output, .readable = {fs::absolute(source).string()},
                  .writable = {out.string()}});
  std::error_code ec;
  if (r.status == 0 && !r.timed_out) fs::rename(out / at.filename(), at, ec);
  if (ec) r.status = 1, r.err = "cannot move the executable into place: " + ec.message() + "\n";
  remove_tree(out);
  return r;
}

}  // namespace

string sandbox_text() {
  vector<string> missing = missing_protections();
  if (missing.empty()) return "every run in a sandbox (bubblewrap) with a cgroup of its own";
  string s = "runs not fully sandboxed: ";
  for (size_t i = 0; i < missing.size(); ++i) s += (i ? "; " : "") + missing[i];
  return s;
}

Program compile(const fs::path& source, const fs::path& exe, Faults& faults, const fs::path& base) {
  vector<fs::path> files;
  if (fs::is_directory(source)) {
    for (auto& e : fs::directory_iterator(source)) files.push_back(e.path());
    std::sort(files.begin(), files.end());
  } else {
    files.push_back(source);
  }
  // The languages the files are in, each with its files; the compiled ones
  // decide when there are any.
  vector<std::pair<const Language*, vector<string>>> found, compiled;
  for (auto& l : languages) {
    vector<string> v;
    for (auto& f : files)
      if (l.holds(f)) v.push_back(f.string());
    if (!v.empty()) (l.compiled() ? compiled : found).push_back({&l, v});
  }
  if (!compiled.empty()) found = compiled;
  string name = source.filename().string();
  if (found.size() != 1) {
    vector<string> names;
    for (auto& [l, v] : found) names.push_back(l->name);
    faults.add(name + (found.empty() ? ": no source of a known language (" + extension_list(", ") + ")"
                                     : ": " + listed(names, " and ") + " sources mixed in one submission"));
    return {};
  }
  auto& [lang, sources] = found[0];
  if (sources.size() > 1 && !lang->several_files) {
    faults.add(name + ": a " + lang->family + " submission is one " + lang->extensions[0] + " file");
    return {};
  }
  if (!lang->compiled()) {
    assert(!lang->interpreters.empty());
    string interpreter = on_path(lang->interpreters);
    if (interpreter.empty()) {
      const vector<string>& all = lang->interpreters;
      faults.add(name + ": " +
                 (all.size() == 1   ? all[0] + " is not"
                  : all.size() == 2 ? "neither " + all[0] + " nor " + all[1] + " is"
                                    : "none of " + listed(all, " or ") + " is") +
                 " on PATH");
      return {};
    }
    string why;
    Program p = interpreter_of(interpreter, *lang, why);
    if (!why.empty()) return faults.add(name + ": " + why), Program{};
    p.args = {sources[0]};
    p.language = lang->name + " (" + fs::path(interpreter).filename().string() + ")";
    return p;
  }
  // env finds the compiler on PATH, as a judge's shell would.
  vector<string> args = lang->compile;
  args.push_back("-o");
  args.push_back(fs::absolute(exe).string());
  for (auto& f : sources) args.push_back(fs::absolute(f).string());
  args.insert(args.end(), lang->after.begin(), lang->after.end());
  Result r = compile_run(args, source, exe);
  if (r.status == 0 && !r.timed_out) return {exe, {}, lang->name};
  string why = r.timed_out ? "the compiler ran over 300 s"
               : r.err.empty() ? "status " + std::to_string(r.status)
                               : below(r.err, base);
  faults.add(name + " does not compile: " + escaped(first_lines(why, 12)));
  return {};
}

bool build_with(const CompileLine& line, const fs::path& source, const fs::path& exe, Faults& faults,
                const fs::path& base) {
  vector<string> args = line.args;
  args.insert(args.end(), {"-o", fs::absolute(exe).string()});
  vector<fs::path> files;
  if (fs::is_directory(source))
    for (auto& e : fs::directory_iterator(source)) files.push_back(e.path());
  else
    files.push_back(source);
  std::sort(files.begin(), files.end());
  for (auto& f : files)
    if (line.every_file || is_cxx(f))
      args.push_back(fs::absolute(f).string());
  Result r = compile_run(args, source, exe);
  if (r.status == 0 && !r.timed_out) return true;
  faults.add(r.timed_out ? "the compiler ran over 300 s"
                         : escaped(first_lines(r.err.empty() ? "status " + std::to_string(r.status) : below(r.err, base), 12)));
  return false;
}

CompileLine unoptimised(const CompileLine& line) {
  CompileLine quick = line;
  for (auto& a : quick.args)
    if (a.rfind("-O", 0) == 0) a = "-O0";
  return quick;
}

bool builds_with(const CompileLine& line, const fs::path& source, const fs::path& exe, Faults& faults,
                 const fs::path& base) {
  Faults quick;  // at -O0: a failure there is not yet the answer
  return build_with(unoptimised(line), source, exe, quick, base) || build_with(line, source, exe, faults, base);
}

namespace {

vector<string> tokens(const string& s) {
  vector<string> v;
  std::istringstream in(s);
  for (string t; in >> t;) v.push_back(t);
  return v;
}

// A whole token that is a finite or infinite floating-point number.
bool as_double(const string& t, double& v) {
  if (t.empty()) return false;
  char* end = nullptr;
  v = std::strtod(t.c_str(), &end);
  // strtod stops at the first character it cannot use, so "1.5x" is refused because `end` falls
  // short of the token's end.
  return end == t.c_str() + t.size() && !std::isnan(v);
}

}  // namespace

// Compares token by token straight from the streams, so spacing and line breaks do not matter and
// a large output need not be held in memory.
bool default_check(std::istream& answer, std::istream& output, double tolerance) {
  for (string a, o;;) {
    // Both streams are read before either is tested: if only one has ended, a token is missing or
    // extra and the check fails; if both have, everything matched.
    bool more_a = static_cast<bool>(answer >> a), more_o = static_cast<bool>(output >> o);
    if (!more_a || !more_o) return more_a == more_o;
    if (a == o) continue;
    double x, y;
    // A negative tolerance, which tolerance_of returns when none is set, demands equal text.
    if (tolerance < 0 || !as_double(a, x) || !as_double(o, y)) return false;
    double diff = std::fabs(x - y);
    // Either the absolute or the relative error may pass, the latter measured against the answer.
    // With tolerance 1e-6, 1000000.5 for 1000000 is off by 0.5, over 1e-6 but within 1e-6 x
    // 1000000 = 1, and passes.
    if (!(diff <= tolerance || diff <= tolerance * std::fabs(x))) return false;
  }
}

bool default_check(const string& answer, const string& output, double tolerance) {
  std::istringstream a(answer), o(output);
  return default_check(a, o, tolerance);
}

double tolerance_of(const string& flags) {
  vector<string> t = tokens(flags);
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] != "float_tolerance") continue;
    double v = 0;
    if (i + 1 == t.size() || !as_double(t[i + 1], v) || !std::isfinite(v) || v < 0)
      throw std::runtime_error("validator_flags: float_tolerance " +
                               (i + 1 == t.size() ? string("has no value") : "\"" + t[i + 1] + "\" is not a number of 0 or more"));
    return v;
  }
  return -1;
}

CheckResult check_output(const Checker& checker, const TestFiles& given, const fs::path& output,
                         const fs::path& scratch, Faults& faults) {
  CheckResult c;
  TestFiles test = given;
  // The output is read only as the regular file it is: a FIFO would hang
  // the reader, a link would read what it names.
  int fd = open(output.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    c.message = "the output is not a regular file (" + string(fd < 0 ? std::strerror(errno) : "a FIFO or a device") + ")";
    if (fd >= 0) close(fd);
    return c;
  }
  if (checker.exe.empty()) {
    std::istringstream answer(test.answer);
    std::ifstream out("/proc/self/fd/" + std::to_string(fd), std::ios::binary);
    c.accepted = default_check(answer, out, checker.tolerance);
    close(fd);
    return c;
  }
  close(fd);
  fs::path feedback = make_dir(scratch, "feedback."), copies;
  if (checker.fresh_copies) {
    // Written now, after the run: whatever it did to the files on disk, the
    // checker reads the test as the judge read it.
    copies = make_dir(scratch, "test.");
    test.in = copies / given.in.filename();
    test.ans = copies / given.ans.filename();
    for (auto& [path, bytes] : {std::pair{test.in, &given.input}, {test.ans, &given.answer}}) {
      std::ofstream f(path, std::ios::binary);
      if (!(f << *bytes)) throw std::runtime_error("cannot write " + path.string());
    }
  }
  // The output reaches the checker's stdin straight from its file. A
  // package's checker is a stranger as a submission is, bounded as a
  // judgehost bounds one: 30 s of CPU, 2 GiB of memory, no file past
  // 2.5 GiB, and its feedback folder (on disk) no more than that either, in
  // at most 4096 entries; its stdout (which no judge reads) goes nowhere,
  // its stderr keeps its first 64 KiB.
  Result r = run("/bin/sh", "",
                 {.args = {"-c", "exec \"$@\" < \"$0\"", output.string(), checker.exe.string(), test.in.string(),
                           test.ans.string(), feedback.string()},
                  .timeout = 60, .stdout_path = "/dev/null", .cpu_limit = 30, .memory_mb = 2048,
                  .output_limit_bytes = 2560LL << 20, .writable = {feedback.string()},
                  .writable_bytes = 2560LL << 20, .writable_files = 4096});
  const string name = checker.exe.filename().string();
  // A bound passed is the checker's failure, whatever status it ended with.
  const bool over = r.cpu_exceeded || r.timed_out || r.memory_exceeded || r.output_exceeded || r.writable_exceeded;
  string why = read_capped(feedback / "judgemessage.txt", feedback_cap, c.message);
  if (string gone = remove_tree(feedback); why.empty() && !gone.empty()) why = "its feedback folder: " + gone;
  if (!copies.empty()) remove_tree(copies);
  if (!why.empty()) {
    c.message.clear();
    faults.add("the output validator " + name + " left feedback it should not on " + test.in.filename().string() +
               ": judgemessage.txt " + why);
  } else if (r.status == 42 && !over) {
    c.accepted = true;
  } else if (r.status != 43 || over) {
    const string bound = r.cpu_exceeded || r.timed_out ? ", over its time bound"
                         : r.memory_exceeded          ? ", over its 2 GiB memory bound"
                         : r.output_exceeded          ? ", a file over its 2.5 GiB bound"
                         : r.writable_exceeded        ? ", its feedback folder over its bound of 2.5 GiB in 4096 entries"
                                                      : "";
    faults.add("the output validator " + name + " failed on " + test.in.filename().string() + " (status " +
               std::to_string(r.status) + ", signal " + std::to_string(r.signal) + bound +
               "): " + escaped((r.err.empty() ? c.message : r.err).substr(0, 300)));
  }
  return c;
}

std::string output_excerpt(std::istream& in) {
  std::string shown, token;
  for (int k = 0; in >> token; ++k) {
    if (k == 8) return shown + " ...";
    if (k) shown += ' ';
    for (size_t i = 0; i < token.size() && i < 40; ++i) show_byte(shown, static_cast<unsigned char>(token[i]));
    if (token.size() > 40) shown += "...";
  }
  return shown;
}

std::string output_excerpt(const std::string& bytes) {
  std::istringstream in(bytes);
  return output_excerpt(in);
}

std::string output_digest(std::istream& in) {
  unsigned long long h = 14695981039346656037ull;
  auto mix = [&](unsigned char c) { h = (h ^ c) * 1099511628211ull; };
  for (std::string token; in >> token;) {
    for (char c : token) mix(static_cast<unsigned char>(c));
    mix(' ');
  }
  char hex[20];
  snprintf(hex, sizeof hex, "%016llx", h);
  return hex;
}

std::string output_digest(const std::string& bytes) {
  std::istringstream in(bytes);
  return output_digest(in);
}

std::string crash_reason(const Result& r) {
  std::string why;
  if (r.processes_exceeded)
    why = "too many processes";
  else if (r.signal) {
    const char* abbrev = sigabbrev_np(r.signal);
    why = "killed by signal " + std::to_string(r.signal) + (abbrev ? " (SIG" + std::string(abbrev) + ")" : "");
  } else {
    why = "exit status " + std::to_string(r.status);
  }
  // The last lines of stderr, blank ones left out.
  std::vector<std::string> lines;
  std::istringstream err(r.err);
  for (std::string line; std::getline(err, line);)
    if (line.find_first_not_of(" \t\r") != std::string::npos) lines.push_back(line);
  if (lines.empty()) return why + ", nothing on stderr";
  // Control bytes shown as \xNN, the rest as a report shows text (valid
  // UTF-8 as it is, a stray byte as \xNN), cut between whole characters.
  std::string tail;
  for (size_t i = lines.size() > 3 ? lines.size() - 3 : 0; i < lines.size(); ++i) {
    if (!tail.empty()) tail += " | ";
    for (char c : lines[i])
      if (static_cast<unsigned char>(c) >= 0x80)
        tail += c;
      else
        show_byte(tail, static_cast<unsigned char>(c));
  }
  tail = utf8_shown(tail);
  if (tail.size() > 300) {
    size_t from = tail.size() - 297;
    while (from < tail.size() && (static_cast<unsigned char>(tail[from]) & 0xC0) == 0x80) ++from;
    tail = "..." + tail.substr(from);
  }
  return why + "; stderr ends: " + tail;
}

Run measure(const Program& prog, const TestFiles& test, const Checker& checker, double cut, const fs::path& scratch,
            Faults& faults, int memory_mb, int output_mb) {
  // A judge's run: the CPU of all its processes cut off at `cut`, wall time
  // a little above, the memory limit (stack included), output streamed to a
  // file and capped, a bounded number of processes, its own empty folder.
  fs::create_directories(scratch);
  fs::path out = scratch / "output";
  // The output file is made here, so that the one the run leaves can be
  // told from a file put in its place.
  struct stat made;
  int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0 || fstat(fd, &made) != 0) throw std::runtime_error("cannot make " + out.string() + ": " + std::strerror(errno));
  close(fd);
  const long long output_limit = static_cast<long long>(output_mb) << 20;
  Result r = run(prog.path.string(), test.input,
                 {.args = prog.args, .timeout = cut * 1.5 + 1, .stdout_path = out.string(), .cpu_limit = cut,
                  .memory_mb = memory_mb, .output_limit_bytes = output_limit, .max_processes = policy.max_processes,
                  .workdir = true, .workdir_parent = scratch.string(), .readable = prog.files,
                  .judged = true});
  Run x;
  x.cpu = r.cpu_seconds;
  x.kb = r.max_rss_kb;
  x.wall = r.seconds;
  x.cut = r.timed_out || r.cpu_exceeded || r.wall_exceeded || r.seconds > cut + wall_slack;
  x.wall_bound = r.wall_exceeded || (x.cut && !r.cpu_exceeded);
  struct stat left;
  fd = open(out.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  bool same = fd >= 0 && fstat(fd, &left) == 0 && S_ISREG(left.st_mode) && left.st_dev == made.st_dev &&
              left.st_ino == made.st_ino;
  if (fd >= 0) close(fd);
  x.output = r.output_exceeded || r.workdir_total > output_limit || (same && left.st_size >= output_limit);
  x.memory = r.memory_exceeded;
  x.crashed = r.status != 0 || r.signal != 0 || r.processes_exceeded;
  if (x.crashed && !x.cut && !x.output && !x.memory) x.message = crash_reason(r);
  if (!x.cut && !x.crashed && !x.output && !x.memory) {
    if (same) {
      CheckResult c = check_output(checker, test, out, scratch, faults);
      x.accepted = c.accepted;
      x.message = c.message;
      // What it printed, to be shown and compared with the other programs'
      // outputs; an accepted output whose tokens are not the answer's differs.
      int rd = open(out.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
      if (rd >= 0) {
        std::ifstream printed("/proc/self/fd/" + std::to_string(rd), std::ios::binary);
        x.excerpt = output_excerpt(printed);
        printed.clear();
        printed.seekg(0);
        x.digest = output_digest(printed);
        close(rd);
      }
      if (x.accepted) x.differs = x.digest != output_digest(test.answer);
    } else {
      x.message = "the run replaced its output file (by a link, a FIFO or another file)";
    }
  }
  remove_tree(out);
  return x;
}

namespace {

// Whether run x shows `s` under `time_limit`.
bool shows(const Run& x, Shows s, double time_limit) {
  switch (s) {
    case Shows::output_over: return x.output;
    case Shows::cut_off: return x.cut;
    case Shows::memory_over: return x.memory;
    case Shows::crashed: return x.crashed;
    case Shows::over_time_limit: return x.cpu > time_limit;
    case Shows::rejected: return !x.accepted;
    case Shows::accepted: return x.accepted;
  }
  return false;
}

}  // namespace

Cell verdict(const Run& x, double time_limit, double cut) {
  for (const Precedence& p : precedence)
    if (shows(x, p.shows, time_limit)) {
      bool cut_off = p.shows == Shows::cut_off;
      return {p.verdict, cut_off ? std::max(x.cpu, cut) : x.cpu, cut_off, x.kb};
    }
  assert(!"the precedence covers every run");
  return {};
}

bool again_alone(const Run& x, double time_limit, double cut, std::optional<double> ran_under) {
  if (!x.cut) return x.cpu >= time_limit / 2;
  bool past = ran_under && *ran_under >= cut && x.cpu >= 0.9 * cut;
  return !past;
}

// Rounds up to whole seconds, at least 1: 0.5 x 5 = 2.5 gives 3. Taking off 1e-9 keeps a rounding
// error such as 3.0000000000000004 from becoming 4.
int derive_time_limit(double slowest, double multiplier) {
  return std::max(1, static_cast<int>(std::ceil(slowest * multiplier - 1e-9)));
}

void summarise(Report& r) {
  for (size_t p = 0; p < r.programs.size(); ++p) {
    ReportProgram& prog = r.programs[p];
    prog.verdict = Verdict::AC;
    prog.worst_cpu = 0;
    prog.peak_kb = 0;
    prog.failing_test = -1;
    bool over_margin = false;
    for (size_t t = 0; t < r.cells.size(); ++t) {
      const Cell& c = r.cells[t][p];
      prog.worst_cpu = std::max(prog.worst_cpu, c.cpu);
      prog.peak_kb = std::max(prog.peak_kb, c.kb);
      if (c.verdict != Verdict::AC && prog.failing_test < 0)
        prog.verdict = c.verdict, prog.failing_test = static_cast<int>(t);
      over_margin |= c.cut || c.cpu > r.time_limit * r.time_safety_margin;
    }
    // An accepted or slow program must be right on every test it finishes:
    // a wrong answer or a crash after a cut-off still counts.
    bool wrong_somewhere = false;
    if (prog.folder == Folder::accepted || prog.folder == Folder::time_limit_exceeded)
      for (auto& row : r.cells) {
        Verdict v = judged(row[p].verdict);
        wrong_somewhere |= v == Verdict::WA || v == Verdict::RTE;
      }
    prog.matches = accepts(prog.folder, prog.verdict) && !wrong_somewhere;
    // At the limit x margin the verdict would change: a slow program that is
    // never over the margin, or an accepted one over limit / margin.
    prog.sensitive = prog.folder == Folder::time_limit_exceeded ? prog.matches && !over_margin
                                   : prog.worst_cpu > r.time_limit / r.time_safety_margin;
  }
}

}  // namespace pkg
