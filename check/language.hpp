// The languages a program may be written in, one row each: its name, its
// source extensions, and how the judge makes it runnable (compiled with its
// command, or run by the first of its interpreters found on PATH). Every
// place that asks "which language is this file", "which files does it
// compile together" or "which extensions are there" asks this table, so that
// a new language is one more row.
//
// Invariants: no extension belongs to two rows; the rows' order is the order
// of preference (source_of takes the first extension that exists) and the
// order in which messages list the extensions; a row that is not compiled
// has interpreters and takes one file.
#pragma once

#include <cassert>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace pkg {

struct Language {
  std::string name;                      // as shown: "C++", "Python 3"
  std::string family;                    // as a sentence says it: "a Python submission"
  std::vector<std::string> extensions;   // of its sources, the preferred first
  std::vector<std::string> compile;      // the judge's command before "-o <exe>" and the sources; empty: interpreted
  std::vector<std::string> after;        // the command's arguments after the sources ("-lm")
  std::vector<std::string> interpreters; // not compiled: run by the first of these on PATH, the source as argument
  bool several_files;                    // a folder of several of its sources is one program, compiled together
  bool includes;                         // its sources #include "files" of the project, shipped with it (closure)
  // Interpreted: the interpreter's arguments that make it print the files it
  // runs from, one "tag path" a line: "exe" the binary that runs (past
  // links and wrappers), "file" a file it has mapped (its libraries),
  // "prefix" its installation, "path" a folder (or zip) of its library
  // path. Empty: the interpreter found on PATH is run as it is.
  std::vector<std::string> own_files = {};

  bool compiled() const { return !compile.empty(); }
  bool holds(const std::filesystem::path& file) const {
    for (auto& e : extensions)
      if (file.extension() == e) return true;
    return false;
  }
};

// Python 3 runs under pypy3 when that is on PATH, else python3.
inline const std::vector<Language> languages = {
    {"C++", "C++", {".cpp", ".cc"}, {"g++", "-O2", "-std=gnu++20", "-static"}, {}, {}, true, true},
    {"C", "C", {".c"}, {"gcc", "-O2", "-std=gnu17", "-static"}, {"-lm"}, {}, true, true},
    {"Python 3", "Python", {".py"}, {}, {}, {"pypy3", "python3"}, false, false,
     {"-I", "-c",
      "import os, sys\n"
      "import array, bisect, collections, decimal, fractions, functools, heapq, itertools, math, random, re, threading\n"
      "print('exe', os.path.realpath('/proc/self/exe'))\n"
      "for p in {sys.prefix, sys.exec_prefix, sys.base_prefix, sys.base_exec_prefix}:\n"
      "    print('prefix', os.path.realpath(p))\n"
      "for line in open('/proc/self/maps'):\n"
      "    f = line.split(None, 5)\n"
      "    if len(f) == 6 and f[5].startswith('/'):\n"
      "        print('file', f[5].rstrip('\\n'))\n"
      "for p in sys.path:\n"
      "    if os.path.isabs(p) and os.path.exists(p):\n"
      "        print('path', os.path.realpath(p))\n"}},
};

// The row named `name`; it must exist.
inline const Language& language(std::string_view name) {
  for (auto& l : languages)
    if (l.name == name) return l;
  assert(!"no such language");
  return languages.front();
}

// The row whose extension `file` has, or nullptr.
inline const Language* language_of(const std::filesystem::path& file) {
  for (auto& l : languages)
    if (l.holds(file)) return &l;
  return nullptr;
}

// Whether `file` is a C++ source: the language of the judges' compile lines
// (judge.hpp), of the project's own CMake build and of the mutator.
inline bool is_cxx(const std::filesystem::path& file) { return language_of(file) == &language("C++"); }

// `items` as a sentence lists them: ", " between them, `last` before the
// final one ("a, b or c"; "a and b"; "a").
inline std::string listed(const std::vector<std::string>& items, const std::string& last) {
  std::string s;
  for (size_t i = 0; i < items.size(); ++i) s += (i == 0 ? "" : i + 1 == items.size() ? last : ", ") + items[i];
  return s;
}

// Every row's extensions, in the table's order, listed: ".cpp, .cc, .c or .py".
inline std::string extension_list(const std::string& last) {
  std::vector<std::string> all;
  for (auto& l : languages) all.insert(all.end(), l.extensions.begin(), l.extensions.end());
  return listed(all, last);
}

}  // namespace pkg
