// Tests of the package archives. Written: what unzip lists (every folder's
// own entry before what it holds), the stamps, modes and method zipinfo shows,
// no extra field in any header, unzip -t content, and the same bytes however
// and wherever the files were made. Read: the round trip through extract_zip,
// and hostile archives (made here with Python's zipfile, not with the code
// under test), each refused with the archive and the entry named and nothing
// written, inside the destination or beside it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "files.hpp"
#include "harness.hpp"
#include "package.hpp"
#include "process.hpp"
#include "zip.hpp"

namespace fs = std::filesystem;
using std::string;
using std::vector;

namespace {

fs::path scratch(const string& name) { return pkg::fresh_dir("pkg_zip_test", name); }

pkg::Result sh(const string& command) { return pkg::run("/bin/sh", "", {.args = {"-c", command}, .timeout = 120}); }

string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// A package-like tree: nested folders, an empty one, a name that sorts before
// its neighbouring folder ("data.txt" < "data/"), binary and empty files, a
// file of 300 kB and an executable one. Made in the order given or reversed,
// which changes the order the folder lists them in.
const vector<std::pair<string, string>> tree_files = [] {
  string big(300000, 'q');
  for (size_t i = 0; i < big.size(); i += 7) big[i] = char(i % 251);
  return vector<std::pair<string, string>>{
      {"problem.yaml", "name: X\n"},
      {"data.txt", "beside the data folder\n"},
      {"data/secret/01.in", string("\0\x01\xff binary\r\n", 12)},
      {"data/secret/01.ans", ""},
      {"data/sample/big.in", big},
      {"output_validators/v/build", "#!/bin/sh\n"},
      {"submissions/accepted/day_ranges/day_ranges.cpp", "#include \"day_kit.hpp\"\n"},
      {"submissions/accepted/day_ranges/day_kit.hpp", "#pragma once\n"},
      {"submissions/wrong_answer/x.py", "print(1)\n"},
  };
}();

void make_tree(const fs::path& root, bool reversed) {
  vector<std::pair<string, string>> files = tree_files;
  if (reversed) std::reverse(files.begin(), files.end());
  for (auto& [name, bytes] : files) pkg::write_file(root / name, bytes);
  fs::create_directories(root / "attachments");
  fs::permissions(root / "output_validators/v/build", fs::perms::owner_exec, fs::perm_options::add);
}

const vector<string> tree_entries = {
    "attachments/",
    "data.txt",
    "data/",
    "data/sample/",
    "data/sample/big.in",
    "data/secret/",
    "data/secret/01.ans",
    "data/secret/01.in",
    "output_validators/",
    "output_validators/v/",
    "output_validators/v/build",
    "problem.yaml",
    "submissions/",
    "submissions/accepted/",
    "submissions/accepted/day_ranges/",
    "submissions/accepted/day_ranges/day_kit.hpp",
    "submissions/accepted/day_ranges/day_ranges.cpp",
    "submissions/wrong_answer/",
    "submissions/wrong_answer/x.py",
};

vector<string> lines(const string& text) {
  vector<string> out;
  std::istringstream in(text);
  for (string l; std::getline(in, l);) out.push_back(l);
  return out;
}

unsigned get16(const string& z, size_t at) { return uint8_t(z.at(at)) | uint8_t(z.at(at + 1)) << 8; }
uint32_t get32(const string& z, size_t at) { return get16(z, at) | uint32_t(get16(z, at + 2)) << 16; }

// The extra field lengths of every local and central header, walked in order.
vector<unsigned> extra_lengths(const string& z) {
  vector<unsigned> lengths;
  size_t at = 0;
  while (get32(z, at) == 0x04034b50) {
    lengths.push_back(get16(z, at + 28));
    at += 30 + get16(z, at + 26) + get16(z, at + 28) + get32(z, at + 18);
  }
  while (get32(z, at) == 0x02014b50) {
    lengths.push_back(get16(z, at + 30));
    at += 46 + get16(z, at + 28) + get16(z, at + 30) + get16(z, at + 32);
  }
  EXPECT_EQ(get32(z, at), 0x06054b50u) << "no end record after the central directory";
  return lengths;
}

// Every folder and file below `root`, a folder's name ending in '/', with its bytes.
std::map<string, string> listing(const fs::path& root) {
  std::map<string, string> all;
  for (auto& e : fs::recursive_directory_iterator(root)) {
    string name = e.path().lexically_relative(root).generic_string();
    if (e.is_symlink())
      all[name] = "symlink";
    else if (e.is_directory())
      all[name + "/"] = "";
    else
      all[name] = pkg::read_file(e.path().string());
  }
  return all;
}

// A zip archive written byte by byte, so that it may hold what no archiver
// writes: one line per entry, "file:NAME[:BYTES]" (a name ending in '/' is
// a folder), "link:NAME:TARGET",
// "fifo:NAME" (Unix modes in the external attributes) or "big:NAME:SIZE"
// (one byte stored, its header claiming SIZE bytes unpacked, with a zip64
// field past 4 GiB). Headers follow the zip format's layout; local and
// central headers agree, so a reader sees exactly the entries claimed.
void hostile_zip(const fs::path& zip, const vector<string>& lines) {
  auto le = [](string& to, unsigned long long v, int bytes) {
    for (int i = 0; i < bytes; ++i) to += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  auto crc32 = [](const string& data) {
    unsigned long c = 0xffffffffUL;
    for (unsigned char byte : data) {
      c ^= byte;
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320UL & (0UL - (c & 1)));
    }
    return c ^ 0xffffffffUL;
  };
  string body, central;
  for (auto& line : lines) {
    size_t one = line.find(':'), two = line.find(':', one + 1);
    string kind = line.substr(0, one), name = line.substr(one + 1, two == string::npos ? string::npos : two - one - 1);
    string rest = two == string::npos ? "" : line.substr(two + 1);
    string data = kind == "file" ? (two == string::npos ? "x" : rest) : kind == "link" ? rest : kind == "big" ? "x" : "";
    unsigned long long size = kind == "big" ? std::stoull(rest) : data.size();
    bool folder = kind == "file" && !name.empty() && name.back() == '/';
    if (folder) data.clear(), size = 0;
    unsigned mode = kind == "link" ? 0120777 : kind == "fifo" ? 0010644 : folder ? 0040755 : 0100644;
    ASSERT_TRUE(kind == "file" || kind == "link" || kind == "fifo" || kind == "big") << line;
    bool zip64 = size >= 0xffffffffULL;
    string extra;
    if (zip64) {
      le(extra, 1, 2), le(extra, 16, 2), le(extra, size, 8), le(extra, data.size(), 8);
    }
    unsigned long long offset = body.size();
    // The fields both headers share, from "version needed" to the extra length.
    string common;
    le(common, zip64 ? 45 : 20, 2), le(common, 0, 2), le(common, 0, 2);  // version, flags, stored
    le(common, 0, 2), le(common, (20 << 9) | (1 << 5) | 1, 2);          // 2000-01-01 00:00
    le(common, crc32(data), 4);
    le(common, zip64 ? 0xffffffffULL : data.size(), 4), le(common, zip64 ? 0xffffffffULL : size, 4);
    le(common, name.size(), 2), le(common, extra.size(), 2);
    le(body, 0x04034b50, 4);
    body += common + name + extra + data;
    le(central, 0x02014b50, 4), le(central, (3 << 8) | 45, 2);  // made on Unix
    central += common;
    le(central, 0, 2), le(central, 0, 2), le(central, 0, 2);  // comment, disk, internal attributes
    le(central, static_cast<unsigned long long>(mode) << 16, 4), le(central, offset, 4);
    central += name + extra;
  }
  string end;
  le(end, 0x06054b50, 4), le(end, 0, 2), le(end, 0, 2), le(end, lines.size(), 2), le(end, lines.size(), 2);
  le(end, central.size(), 4), le(end, body.size(), 4), le(end, 0, 2);
  pkg::write_file(zip, body + central + end);
}

// The error extract_zip throws, "" when it throws none.
string refusal(const fs::path& zip, const fs::path& dest) {
  try {
    pkg::extract_zip(zip, dest);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

}  // namespace

// What judges list: every folder with its own entry right before what it
// holds, in byte order of the names; stored, stamped 2000-01-01 00:00, Unix
// modes; no extra field in any header; unzip's own test passes.
TEST(WriteZip, ListsEveryFolderBeforeItsFilesWithFixedStampsAndModes) {
  fs::path dir = scratch("list");
  make_tree(dir / "tree", false);
  fs::path zip = dir / "a.zip";
  pkg::write_zip(dir / "tree", zip);

  pkg::Result names = sh("unzip -Z1 " + quoted(zip));
  ASSERT_EQ(names.status, 0) << names.err;
  EXPECT_EQ(lines(names.out), tree_entries);

  pkg::Result info = sh("zipinfo -s " + quoted(zip));
  ASSERT_EQ(info.status, 0) << info.err;
  size_t entries = 0;
  for (auto& line : lines(info.out)) {
    std::istringstream in(line);
    string mode, version, os, size, kind, method, date, time, name;
    if (!(in >> mode >> version >> os >> size >> kind >> method >> date >> time >> name) || mode.size() != 10) continue;
    ++entries;
    string want = name.back() == '/' ? "drwxr-xr-x" : name == "output_validators/v/build" ? "-rwxr-xr-x" : "-rw-r--r--";
    EXPECT_EQ(mode, want) << line;
    EXPECT_EQ(os, "unx") << line;
    EXPECT_EQ(method, "stor") << line;
    EXPECT_EQ(date + " " + time, "00-Jan-01 00:00") << line;
  }
  EXPECT_EQ(entries, tree_entries.size()) << info.out;

  vector<unsigned> extras = extra_lengths(pkg::read_file(zip.string()));
  EXPECT_EQ(extras, vector<unsigned>(2 * tree_entries.size(), 0));

  pkg::Result test = sh("unzip -t " + quoted(zip));
  EXPECT_EQ(test.status, 0) << test.out << test.err;
  EXPECT_NE(test.out.find("No errors detected"), string::npos) << test.out;
  fs::remove_all(dir);
}

// The same files give the same bytes: made in another order, at other times,
// written under another time zone, named with a trailing '/'.
TEST(WriteZip, SameFilesGiveTheSameBytes) {
  fs::path dir = scratch("same");
  make_tree(dir / "a", false);
  make_tree(dir / "b", true);
  for (auto& e : fs::recursive_directory_iterator(dir / "b"))
    fs::last_write_time(e.path(), fs::file_time_type::clock::now() - std::chrono::hours(30));
  pkg::write_zip(dir / "a", dir / "a.zip");

  const char* old = std::getenv("TZ");
  string saved = old ? old : "";
  setenv("TZ", "XYZ-7:30", 1);
  tzset();
  pkg::write_zip(dir / "b/", dir / "b.zip");
  if (old)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();

  pkg::write_zip(dir / "a", dir / "again.zip");
  string a = pkg::read_file((dir / "a.zip").string());
  EXPECT_EQ(a, pkg::read_file((dir / "b.zip").string()));
  EXPECT_EQ(a, pkg::read_file((dir / "again.zip").string()));
  fs::remove_all(dir);
}

// extract_zip gives back the tree, folders (the empty one too) and bytes,
// into a destination it makes.
TEST(ExtractZip, GivesBackTheTree) {
  fs::path dir = scratch("round");
  make_tree(dir / "tree", false);
  pkg::write_zip(dir / "tree", dir / "a.zip");
  pkg::extract_zip(dir / "a.zip", dir / "new" / "dest");
  std::map<string, string> want = listing(dir / "tree"), got = listing(dir / "new" / "dest");
  EXPECT_EQ(got.size(), tree_entries.size());
  EXPECT_EQ(got, want);
  fs::remove_all(dir);
}

// Each hostile archive holds good entries first, then one that must refuse
// it all: the error names the archive and that entry, and nothing is
// written, neither the good entries nor anything beside the destination.
TEST(ExtractZip, RefusesHostileArchivesWholeAndWritesNothing) {
  fs::path dir = scratch("hostile");
  struct Case {
    string name;
    string line;   // the hostile entry, as hostile_zip takes it
    string entry;  // as the error names it
    string why;
  };
  const string absolute = (dir / "abs").string();
  const vector<Case> cases = {
      {"up twice", "file:../../x", "../../x", "leaves the package"},
      {"absolute", "file:" + absolute, absolute, "leaves the package"},
      {"up through a folder", "file:a/../../x", "a/../../x", "leaves the package"},
      {"a folder above", "file:../", "../", "leaves the package"},
      {"symbolic link", "link:l:" + dir.string(), "l", "is a symbolic link"},
      {"relative link", "link:up:../..", "up", "is a symbolic link"},
      {"fifo", "fifo:f", "f", "is not a file or folder"},
      {"a file named .", "file:a/.", "a/.", "is not a file name"},
      {"over 4 GiB", "big:bomb:5368709120", "bomb", "is too large (5368709120 bytes, over 4 GiB)"},
  };
  for (auto& c : cases) {
    fs::path at = dir / "case", zip = at / "h.zip", dest = at / "a" / "dest";
    fs::remove_all(at);
    fs::create_directories(at);
    hostile_zip(zip, {"file:ok.txt", "file:sub/ok.txt", c.line, "file:last.txt"});
    EXPECT_EQ(refusal(zip, dest), zip.string() + ": entry \"" + c.entry + "\" " + c.why) << c.name;
    EXPECT_EQ(listing(at), (std::map<string, string>{{"h.zip", pkg::read_file(zip.string())}})) << c.name;
    EXPECT_FALSE(fs::exists(absolute)) << c.name;
  }
  // Two entries of 3 GiB: the second takes the whole over the cap.
  fs::path zip = dir / "two.zip", dest = dir / "two";
  hostile_zip(zip, {"file:ok.txt", "big:first:3221225472", "big:second:3221225472"});
  EXPECT_EQ(refusal(zip, dest), zip.string() + ": entry \"second\" takes the unpacked size over 4 GiB");
  EXPECT_FALSE(fs::exists(dest));
  fs::remove_all(dir);
}

// A link already in the destination is not a way out of it.
TEST(ExtractZip, DoesNotFollowALinkInTheDestination) {
  fs::path dir = scratch("link");
  fs::create_directories(dir / "dest");
  fs::create_directories(dir / "outside");
  fs::create_directory_symlink(dir / "outside", dir / "dest" / "sub");
  hostile_zip(dir / "a.zip", {"file:sub/x"});
  EXPECT_EQ(refusal(dir / "a.zip", dir / "dest"), (dir / "a.zip").string() + ": entry \"sub/x\" leaves the package");
  EXPECT_TRUE(fs::is_empty(dir / "outside"));
  fs::remove_all(dir);
}

// What is not a zip, or a zip whose data is damaged, is an error naming it
// (and the entry, when one is damaged).
TEST(ExtractZip, NamesWhatCannotBeRead) {
  fs::path dir = scratch("damaged");
  pkg::write_file(dir / "text.zip", "this is not a zip archive\n");
  pkg::write_file(dir / "tree/problem.yaml", "name: a name to damage\n");
  pkg::write_zip(dir / "tree", dir / "good.zip");
  string bytes = pkg::read_file((dir / "good.zip").string());
  size_t at = bytes.find("a name to damage");
  ASSERT_NE(at, string::npos);
  bytes[at] = 'A';
  pkg::write_file(dir / "damaged.zip", bytes);
  struct Case {
    fs::path zip;
    string starts, holds;
  };
  const vector<Case> cases = {
      {dir / "text.zip", (dir / "text.zip").string() + ": cannot be read as a zip archive: ", "Not a zip archive"},
      {dir / "missing.zip", (dir / "missing.zip").string() + ": cannot be read as a zip archive: ", "No such file"},
      {dir / "damaged.zip", (dir / "damaged.zip").string() + ": entry \"problem.yaml\" cannot be read: ", "CRC"},
  };
  for (auto& c : cases) {
    string why = refusal(c.zip, dir / "out");
    EXPECT_EQ(why.rfind(c.starts, 0), 0u) << why;
    EXPECT_NE(why.find(c.holds), string::npos) << why;
  }
  fs::remove_all(dir);
}

// Nothing to archive, or an archive that cannot be made, is an error naming it.
TEST(WriteZip, NamesWhatCannotBeWritten) {
  fs::path dir = scratch("unwritable");
  fs::create_directories(dir / "empty");
  pkg::write_file(dir / "tree/a.txt", "a\n");
  auto error = [](const fs::path& from, const fs::path& to) -> string {
    try {
      pkg::write_zip(from, to);
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    return "";
  };
  EXPECT_EQ(error(dir / "empty", dir / "e.zip"), (dir / "empty").string() + ": nothing to archive");
  EXPECT_FALSE(fs::exists(dir / "e.zip"));
  string why = error(dir / "tree", dir / "no" / "such" / "a.zip");
  EXPECT_EQ(why.rfind("cannot write " + (dir / "no/such/a.zip").string(), 0), 0u) << why;
  fs::remove_all(dir);
}
