#include "kept_results.hpp"

#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>

#include "kept.hpp"
#include "language.hpp"
#include "files.hpp"
#include "pool.hpp"

namespace pkg {

namespace fs = std::filesystem;
using std::optional;
using std::string;
using std::vector;

namespace {

string number(double v) {
  char t[40];
  snprintf(t, sizeof t, "%.17g", v);
  return t;
}

// The whole of `s` as a double.
optional<double> double_of(const string& s) {
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  double v = strtod(s.c_str(), &end);
  if (*end) return std::nullopt;
  return v;
}

}  // namespace

string program_id(const Program& p) {
  vector<string> f = {kept::hash_of_file(p.path), p.language};
  for (auto& a : p.args) f.push_back(a), f.push_back(kept::hash_of_file(a));
  return kept::pack(f);
}

namespace {

// `tool` as PATH finds it (or as named, with a folder), canonical; "" when
// it is not there.
string on_path(const string& tool) {
  string found = tool.find('/') != string::npos ? (access(tool.c_str(), X_OK) == 0 ? tool : "") : pkg::on_path({tool});
  return found.empty() ? "" : fs::canonical(found).string();
}

}  // namespace

const string& compilers() {
  static const string id = [] {
    vector<string> f;
    for (auto& l : languages) {
      if (!l.compiled()) continue;
      string driver = on_path(l.compile.front());
      f.push_back(driver), f.push_back(kept::hash_of_file(driver));
      if (driver.empty()) continue;
      // What the driver runs and links in: its compiler proper, assembler and
      // linker, and the static libraries of a -static build.
      for (string part : {"-print-prog-name=cc1plus", "-print-prog-name=cc1", "-print-prog-name=as",
                          "-print-prog-name=collect2", "-print-prog-name=ld", "-print-file-name=libstdc++.a",
                          "-print-file-name=libc.a", "-print-file-name=libm.a", "-print-file-name=libgcc.a"}) {
        Result r = run(driver, "", {.args = {part}, .timeout = 30, .sandbox = 0});
        string name = r.out.substr(0, r.out.find('\n')), file = r.status == 0 ? on_path(name) : "";
        if (file.empty() && r.status == 0 && fs::exists(name)) file = fs::canonical(name).string();
        f.push_back(part), f.push_back(file), f.push_back(file.empty() ? "" : kept::hash_of_file(file));
      }
    }
    return kept::pack(f);
  }();
  return id;
}

string deciders_text(const Deciders& d) {
  // Every field of the policy, by name: a field added to Policy does not
  // build here until it is in the list.
  const auto& [time_multiplier, time_safety_margin, memory_mb, output_mb, wall_slack, max_processes, feedback_cap,
               compile_cpu, compile_memory_mb, compile_output] = d.policy;
  vector<string> f = {"deciders 1",
                      number(time_multiplier),
                      number(time_safety_margin),
                      std::to_string(memory_mb),
                      std::to_string(output_mb),
                      number(wall_slack),
                      std::to_string(max_processes),
                      std::to_string(feedback_cap),
                      number(compile_cpu),
                      std::to_string(compile_memory_mb),
                      std::to_string(compile_output),
                      d.compilers,
                      d.sandbox};
  for (auto& [file, hash] : d.binaries) f.push_back(file), f.push_back(hash);
  return kept::pack(f);
}

Deciders deciders() {
  Deciders d;
  d.policy = policy;
  d.compilers = compilers();
  // The check itself (this binary: the flow, the judging, the runner's
  // client side) and the runner's own programs.
  vector<string> files = {"/proc/self/exe"};
  for (auto& f : runner_files()) files.push_back(f);
  for (auto& f : files) d.binaries.push_back({f == "/proc/self/exe" ? "self" : f, kept::hash_of_file(f)});
  // How the runs are sandboxed: as root or not, and what the environment
  // leaves out on purpose.
  const char* without = getenv("PKG_SANDBOX_WITHOUT");
  d.sandbox = kept::pack({geteuid() == 0 ? "root" : "user", without ? without : ""});
  return d;
}

string build_id(const fs::path& source) {
  vector<string> fields = {"compile", compilers()};
  for (auto& l : languages)
    if (l.compiled()) fields.push_back(kept::pack(l.compile));
  fields.push_back(source.filename().string());
  fields.push_back(kept::hash_of_tree(source));
  return kept::pack(fields);
}

Program kept_compile(Pool& pool, kept::Store& store, const fs::path& source, const fs::path& exe, Faults& faults,
                     const fs::path& base) {
  string key = build_id(source);
  auto compiled = [](const string& name) {
    return std::any_of(languages.begin(), languages.end(), [&](auto& l) { return l.compiled() && l.name == name; });
  };
  if (auto v = store.get(key))
    if (auto f = kept::unpack(*v); f && f->size() == 2 && compiled(f->at(0))) {
      write_file(exe, f->at(1));
      // Readable and runnable by the runs, which as root have uids of their own.
      fs::permissions(exe, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
      return {exe, {}, f->at(0)};
    }
  Program p;
  Faults failed;
  {
    Pool::Slot slot(pool);
    p = compile(source, exe, failed, base);
  }
  faults.add(failed);
  if (failed.empty() && compiled(p.language))
    store.put(key, kept::pack({p.language, read_file(exe.string())}));
  return p;
}

bool kept_build(Pool& pool, kept::Store& store, const CompileLine& line, const fs::path& source, const fs::path& exe,
                Faults& faults, const fs::path& base) {
  string key = kept::pack({"line", compilers(), kept::pack(line.args), kept::pack(unoptimised(line).args),
                           line.every_file ? "every file" : "sources", source.filename().string(),
                           kept::hash_of_tree(source)});
  if (store.get(key) == "built") return true;
  bool built;
  {
    Pool::Slot slot(pool);
    built = builds_with(line, source, exe, faults, base);
  }
  if (built) store.put(key, "built");
  return built;
}

CompileLine sanitized_line(const fs::path& options) {
  return {"g++ -O1 -g -std=gnu++20 -fsanitize=address,undefined -fno-sanitize-recover=all -ffp-contract=off",
          "sanitized",
          {"g++", "-O1", "-g", "-std=gnu++20", "-fsanitize=address,undefined", "-fno-sanitize-recover=all",
           "-fno-omit-frame-pointer", "-ffp-contract=off", "-include", fs::absolute(options).string()},
          false};
}

string sanitizer_options(long memory_mb) {
  // Weak: included in every source of a program, it is defined once.
  return "extern \"C\" __attribute__((weak)) const char* __asan_default_options() {\n"
         "  return \"hard_rss_limit_mb=" + std::to_string(memory_mb) + "\";\n}\n";
}

const string& sanitizer_runtimes() {
  static const string id = [] {
    vector<string> f;
    string driver = on_path(language("C++").compile.front());
    for (string lib : {"libasan.so", "libubsan.so"}) {
      string file;
      if (!driver.empty()) {
        Result r = run(driver, "", {.args = {"-print-file-name=" + lib}, .timeout = 30, .sandbox = 0});
        string name = r.out.substr(0, r.out.find('\n'));
        if (r.status == 0 && name.find('/') != string::npos && fs::exists(name)) file = fs::canonical(name).string();
      }
      f.push_back(lib), f.push_back(file), f.push_back(file.empty() ? "" : kept::hash_of_file(file));
    }
    return kept::pack(f);
  }();
  return id;
}

bool kept_binary(Pool& pool, kept::Store& store, const CompileLine& line, const fs::path& source, const fs::path& exe,
                 Faults& faults, const fs::path& base, string& key) {
  vector<string> args;
  for (auto& a : line.args) args.push_back(a[0] == '/' && fs::is_regular_file(a) ? "file " + kept::hash_of_file(a) : a);
  key = kept::pack({"binary", compilers(), sanitizer_runtimes(), kept::pack(args),
                           line.every_file ? "every file" : "sources", source.filename().string(), kept::hash_of_tree(source)});
  if (auto v = store.get(key); v && !v->empty()) {
    write_file(exe, *v);
    fs::permissions(exe, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                             fs::perms::others_exec);
    return true;
  }
  bool built;
  {
    Pool::Slot slot(pool);
    built = build_with(line, source, exe, faults, base);
  }
  if (built) store.put(key, read_file(exe.string()));
  return built;
}

namespace {

// The kept run's record: its fields in order, each written and read by its
// one entry here. A field that does not read makes the record nullopt; a
// record of another layout (another number of fields) is one: old entries
// miss, they are never read as something else.
struct RunField {
  string (*write)(const Run&);
  bool (*read)(const string&, Run&);
};

// The flags' field: one '0' or '1' each, in this order.
constexpr bool Run::*run_flags[] = {&Run::cut,      &Run::crashed,    &Run::memory, &Run::output,
                                    &Run::accepted, &Run::wall_bound, &Run::differs};

template <double Run::*m>
constexpr RunField seconds_field = {[](const Run& x) { return number(x.*m); },
                                    [](const string& s, Run& x) {
                                      auto v = double_of(s);
                                      return v && (x.*m = *v, true);
                                    }};

template <string Run::*m>
constexpr RunField text_field = {[](const Run& x) { return x.*m; }, [](const string& s, Run& x) { return x.*m = s, true; }};

constexpr RunField run_record[] = {
    seconds_field<&Run::cpu>,
    {[](const Run& x) { return std::to_string(x.kb); },
     [](const string& s, Run& x) {
       bool ok = !s.empty() && s.size() <= 12 && s.find_first_not_of("0123456789") == string::npos;
       return ok && (x.kb = std::stol(s), true);
     }},
    {[](const Run& x) {
       string b;
       for (bool Run::*f : run_flags) b += char('0' + x.*f);
       return b;
     },
     [](const string& s, Run& x) {
       if (s.size() != std::size(run_flags) || s.find_first_not_of("01") != string::npos) return false;
       for (size_t i = 0; i < s.size(); ++i) x.*run_flags[i] = s[i] == '1';
       return true;
     }},
    seconds_field<&Run::wall>,
    text_field<&Run::message>,
    text_field<&Run::excerpt>,
    text_field<&Run::digest>,
};

}  // namespace

string packed(const Run& x) {
  vector<string> f;
  for (const RunField& field : run_record) f.push_back(field.write(x));
  return kept::pack(f);
}

optional<Run> run_of(const string& bytes) {
  auto f = kept::unpack(bytes);
  if (!f || f->size() != std::size(run_record)) return std::nullopt;
  Run x;
  for (size_t i = 0; i < f->size(); ++i)
    if (!run_record[i].read(f->at(i), x)) return std::nullopt;
  return x;
}

string packed(const GrowthLine& l) {
  vector<string> f = {l.program, number(l.exponent)};
  for (double c : l.cpu) f.push_back(number(c));
  return kept::pack(f);
}

optional<GrowthLine> line_of(const string& bytes) {
  auto f = kept::unpack(bytes);
  if (!f || f->size() < 2) return std::nullopt;
  GrowthLine l{f->at(0), {}, 0};
  auto e = double_of(f->at(1));
  if (!e) return std::nullopt;
  l.exponent = *e;
  for (size_t k = 2; k < f->size(); ++k) {
    auto c = double_of(f->at(k));
    if (!c) return std::nullopt;
    l.cpu.push_back(*c);
  }
  return l;
}

string packed(const vector<Table>& tables) {
  vector<string> all;
  for (auto& t : tables) {
    vector<string> rows;
    for (auto& r : t.rows) rows.push_back(kept::pack(r));
    all.push_back(kept::pack({t.id, t.title, kept::pack(t.head), kept::pack(rows), kept::pack(t.notes)}));
  }
  return kept::pack(all);
}

optional<vector<Table>> tables_of(const string& bytes) {
  auto all = kept::unpack(bytes);
  if (!all) return std::nullopt;
  vector<Table> tables;
  for (auto& one : *all) {
    auto f = kept::unpack(one);
    if (!f || f->size() != 5) return std::nullopt;
    auto head = kept::unpack(f->at(2)), rows = kept::unpack(f->at(3)), notes = kept::unpack(f->at(4));
    if (!head || !rows || !notes) return std::nullopt;
    Table t{f->at(0), f->at(1), *head, {}, *notes};
    for (auto& r : *rows) {
      auto cells = kept::unpack(r);
      if (!cells) return std::nullopt;
      t.rows.push_back(*cells);
    }
    tables.push_back(t);
  }
  return tables;
}

}  // namespace pkg
