#include "reuse.hpp"

#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>

#include "kept.hpp"
#include "language.hpp"
#include "package.hpp"
#include "pool.hpp"

namespace pkg {

namespace fs = std::filesystem;
using std::optional;
using std::string;
using std::vector;

namespace {

// Seventeen significant digits are enough for a double to read back as exactly the same value.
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
  // Trailing text such as "1.5x" leaves `end` on the "x" and is refused.
  if (*end) return std::nullopt;
  return v;
}

}  // namespace

string program_id(const Program& p) {
  vector<string> f = {kept::hash_of_file(p.path), p.language};
  // Each argument is paired with a hash taken under its name, so editing an input file changes the
  // id although the arguments stay the same.
  for (auto& a : p.args) f.push_back(a), f.push_back(kept::hash_of_file(a));
  return kept::pack(f);
}

const string& compilers() {
  static const string id = [] {
    vector<string> f;
    const char* path = getenv("PATH");
    vector<string> tools;  // every compiled language's compiler
    for (auto& l : languages)
      if (l.compiled()) tools.push_back(l.compile.front());
    for (const string& tool : tools) {
      string found;
      for (string dirs = path ? path : "", dir; found.empty() && !dirs.empty();) {
        size_t colon = dirs.find(':');
        dir = dirs.substr(0, colon);
        dirs = colon == string::npos ? "" : dirs.substr(colon + 1);
        if (access((fs::path(dir) / tool).c_str(), X_OK) == 0) found = fs::canonical(fs::path(dir) / tool).string();
      }
      f.push_back(found), f.push_back(kept::hash_of_file(found));
    }
    return kept::pack(f);
  }();
  return id;
}

Program kept_compile(Pool& pool, const fs::path& source, const fs::path& exe, string& error, const fs::path& base) {
  vector<string> fields = {"compile", compilers()};
  for (auto& l : languages)
    if (l.compiled()) fields.push_back(kept::pack(l.compile));
  fields.push_back(source.filename().string());
  fields.push_back(kept::hash_of_tree(source));
  string key = kept::pack(fields);
  auto compiled = [](const string& name) {
    return std::any_of(languages.begin(), languages.end(), [&](auto& l) { return l.compiled() && l.name == name; });
  };
  if (auto v = kept::get(key))
    if (auto f = kept::unpack(*v); f && f->size() == 2 && compiled(f->at(0))) {
      write_file(exe, f->at(1));
      fs::permissions(exe, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
      return {exe, {}, f->at(0)};
    }
  Program p;
  {
    Pool::Slot slot(pool);
    p = compile(source, exe, error, base);
  }
  if (error.empty() && compiled(p.language))
    kept::put(key, kept::pack({p.language, read_file(exe.string())}));
  return p;
}

string kept_build(Pool& pool, const CompileLine& line, const fs::path& source, const fs::path& exe, const fs::path& base) {
  string key = kept::pack({"line", compilers(), kept::pack(line.args), line.every_file ? "every file" : "sources",
                           source.filename().string(), kept::hash_of_tree(source)});
  if (kept::get(key) == "built") return "";
  string why;
  {
    Pool::Slot slot(pool);
    why = build_with(line, source, exe, base);
  }
  if (why.empty()) kept::put(key, "built");
  return why;
}

string packed(const Run& x) {
  return kept::pack({number(x.cpu), std::to_string(x.kb),
                     string{char('0' + x.cut), char('0' + x.crashed), char('0' + x.memory), char('0' + x.output),
                            char('0' + x.accepted), char('0' + x.wall_bound), char('0' + x.differs)},
                     number(x.wall), x.message});
}

optional<Run> run_of(const string& bytes) {
  auto f = kept::unpack(bytes);
  if (!f || f->size() != 5 || f->at(2).size() != 7 || f->at(2).find_first_not_of("01") != string::npos) return std::nullopt;
  auto cpu = double_of(f->at(0)), wall = double_of(f->at(3));
  const string& kb = f->at(1);
  if (!cpu || !wall || kb.empty() || kb.size() > 12 || kb.find_first_not_of("0123456789") != string::npos)
    return std::nullopt;
  Run x;
  x.cpu = *cpu, x.kb = std::stol(kb), x.wall = *wall, x.message = f->at(4);
  const string& b = f->at(2);
  x.cut = b[0] == '1', x.crashed = b[1] == '1', x.memory = b[2] == '1', x.output = b[3] == '1', x.accepted = b[4] == '1';
  x.wall_bound = b[5] == '1', x.differs = b[6] == '1';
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
  // Everything after the first two fields is a cpu value, so five fields give three values and two
  // fields give none.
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
    // Packing is nested: cells into a row, rows into one field, five fields into a table, which
    // lets cells and notes vary in number.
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
    // One malformed table, row or list rejects the whole set, so a caller never gets a partial
    // result.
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
