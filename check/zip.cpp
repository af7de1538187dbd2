/*
 * Packs a folder into a reproducible zip and unpacks a zip below a folder, both through libzip.
 * Writing lists the tree, sorts it, queues each entry with fixed metadata, and produces the
 * archive only in zip_close, so the file bytes must stay in memory until then. Reading takes two
 * passes: the first checks the headers of all entries and collects them, the second creates
 * folders and copies data. Failures leave as exceptions, with the archive handle discarded on the
 * way out.
 */
#include "zip.hpp"

#include <zip.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace pkg {

namespace fs = std::filesystem;
using std::string;

namespace {

// zip_discard frees the handle without saving changes, so an exception while entries are being
// queued writes no archive.
struct discard {
  void operator()(zip_t* z) const { zip_discard(z); }
};
using archive = std::unique_ptr<zip_t, discard>;

// For bare error codes, where no open archive can be asked for its message. The text is copied
// before zip_error_fini frees it.
string libzip_error(int code) {
  zip_error_t e;
  zip_error_init_with_code(&e, code);
  string s = zip_error_strerror(&e);
  zip_error_fini(&e);
  return s;
}

// `p` is `base` or below it; both canonical.
bool inside(const fs::path& p, const fs::path& base) {
  // Paths compare by component, not by character: /a/b holds /a/b/c but not /a/bc.
  return std::mismatch(base.begin(), base.end(), p.begin(), p.end()).first == base.end();
}

}  // namespace

void write_zip(const fs::path& dir, const fs::path& zip) {
  struct Entry {
    string name;  // a folder's ends in '/'
    bool folder, executable;
  };
  fs::path root = dir.lexically_normal();
  if (!root.has_filename()) root = root.parent_path();  // "x/" is x
  std::vector<Entry> entries;
  for (auto& e : fs::recursive_directory_iterator(root)) {
    string name = e.path().lexically_relative(root).generic_string();
    bool exec = (e.status().permissions() & fs::perms::owner_exec) != fs::perms::none;
    // A link to a folder matches neither branch and is left out; a link to a regular file is
    // stored as a file with the target's bytes.
    if (e.is_directory() && !e.is_symlink())
      entries.push_back({name + "/", true, true});
    else if (e.is_regular_file())
      entries.push_back({name, false, exec});
  }
  // Thrown before zip_open, so a file already at `zip` stays as it was.
  if (entries.empty()) throw std::runtime_error(dir.string() + ": nothing to archive");
  // Directory order varies between machines. A folder's name with its '/' is a prefix of the names
  // below it, which puts it first.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });

  int code = 0;
  archive za(zip_open(zip.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code));
  if (!za) throw std::runtime_error("cannot write " + zip.string() + ": " + libzip_error(code));
  auto fail = [&](const string& name) {
    throw std::runtime_error("cannot write " + zip.string() + " (at " + name + "): " + zip_strerror(za.get()));
  };
  // libzip borrows these buffers rather than copying them. A deque keeps its elements in place as
  // it grows; a vector could move short strings and leave libzip with dangling pointers.
  std::deque<string> data;  // the files' bytes, which libzip reads when it closes the archive
  // The DOS date holds years since 1980 from bit 9, the month from bit 5 and the day below: 20 <<
  // 9 | 32 | 1 = 10273.
  const zip_uint16_t dos_time = 0, dos_date = (2000 - 1980) << 9 | 1 << 5 | 1;  // 2000-01-01 00:00
  for (auto& e : entries) {
    zip_int64_t i;
    if (e.folder) {
      i = zip_dir_add(za.get(), e.name.c_str(), ZIP_FL_ENC_GUESS);
    } else {
      std::ifstream f(root / e.name, std::ios::binary);
      if (!f) throw std::runtime_error("cannot read " + (root / e.name).string());
      string& bytes = data.emplace_back(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
      if (f.bad()) throw std::runtime_error("cannot read " + (root / e.name).string());
      zip_source_t* src = zip_source_buffer(za.get(), bytes.data(), bytes.size(), 0);
      if (!src) fail(e.name);
      i = zip_file_add(za.get(), e.name.c_str(), src, ZIP_FL_ENC_GUESS);
      // zip_file_add takes over the source only when it succeeds; after a failure it must be freed
      // here.
      if (i < 0) zip_source_free(src);
    }
    if (i < 0) fail(e.name);
    // The Unix mode, type bits included, sits in the upper 16 bits of the attributes: a plain
    // file's 0100644 is 0x81A4, stored as 0x81A40000.
    const zip_uint32_t mode = (e.folder ? 0040000u : 0100000u) | (e.executable ? 0755u : 0644u);
    if (zip_set_file_compression(za.get(), i, ZIP_CM_STORE, 0) != 0 ||
        zip_file_set_dostime(za.get(), i, dos_time, dos_date, 0) != 0 ||
        zip_file_set_external_attributes(za.get(), i, 0, ZIP_OPSYS_UNIX, mode << 16) != 0)
      fail(e.name);
  }
  if (zip_close(za.get()) != 0)
    throw std::runtime_error("cannot write " + zip.string() + ": " + zip_strerror(za.get()));
  // A successful zip_close has freed the handle, so the deleter must not run on it. After a failed
  // close the handle is still owned and gets discarded.
  za.release();  // closed
}

void extract_zip(const fs::path& zip, const fs::path& dest) {
  const string at = zip.string();
  int code = 0;
  archive za(zip_open(zip.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
  if (!za) throw std::runtime_error(at + ": cannot be read as a zip archive: " + libzip_error(code));
  zip_int64_t n = zip_get_num_entries(za.get(), 0);
  // The sign is tested first, since a negative count cast to unsigned would be huge.
  if (n < 0 || uint64_t(n) > zip_max_entries)
    throw std::runtime_error(at + ": too many entries (over " + std::to_string(zip_max_entries) + ")");

  // Every entry checked first.
  struct Item {
    zip_uint64_t index;
    string name;
    fs::path rel;
    bool folder;
    zip_uint64_t size;
  };
  std::vector<Item> items;
  uint64_t total = 0;
  const string gib = std::to_string(zip_max_bytes >> 30) + " GiB";
  for (zip_uint64_t i = 0; i < zip_uint64_t(n); ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za.get(), i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE))
      throw std::runtime_error(at + ": entry " + std::to_string(i) + " cannot be read: " + zip_strerror(za.get()));
    const string name = st.name;
    auto bad = [&](const string& why) { throw std::runtime_error(at + ": entry \"" + name + "\" " + why); };
    if (name.empty()) bad("has no name");
    const fs::path rel(name);
    // ".." is matched as a whole component: "a..b" passes, while "a/../b" is refused even though
    // it would stay inside.
    if (rel.has_root_path() || std::find(rel.begin(), rel.end(), "..") != rel.end()) bad("leaves the package");
    const bool folder = name.back() == '/';
    const fs::path normal = rel.lexically_normal();
    // "a/." normalizes to "a/", which leaves no file name to write to.
    if (!folder && (!normal.has_filename() || normal.filename() == ".")) bad("is not a file name");
    zip_uint8_t os = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(za.get(), i, 0, &os, &attributes) != 0) bad("cannot be read");
    // Type 0 means that no Unix file type is recorded; such an entry passes and is told file from
    // folder by its name alone.
    const zip_uint32_t type = os == ZIP_OPSYS_UNIX ? attributes >> 16 & 0170000 : 0;
    if (type == 0120000) bad("is a symbolic link");
    if (type != 0 && type != 0100000 && type != 0040000) bad("is not a file or folder");
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) bad("is encrypted");
    if (!folder) {
      if ((st.valid & ZIP_STAT_COMP_METHOD) && !zip_compression_method_supported(st.comp_method, 0))
        bad("is compressed in a way libzip cannot read");
      // Checking the single size before adding keeps `total` at 8 GiB or less, so the sum cannot
      // wrap around.
      if (st.size > zip_max_bytes) bad("is too large (" + std::to_string(st.size) + " bytes, over " + gib + ")");
      total += st.size;
      if (total > zip_max_bytes) bad("takes the unpacked size over " + gib);
    }
    items.push_back({i, name, normal, folder, st.size});
  }

  fs::create_directories(dest);
  // canonical needs an existing path, so `dest` is made first.
  const fs::path base = fs::canonical(dest);
  for (auto& it : items) {
    auto bad = [&](const string& why) { throw std::runtime_error(at + ": entry \"" + it.name + "\" " + why); };
    // Only filesystem errors are caught and reworded here; the runtime_error that `bad` throws
    // passes through unchanged.
    try {
      const fs::path to = base / it.rel;
      fs::path folder = it.folder ? to : to.parent_path();
      fs::create_directories(folder);
      // A link already in `dest` could lead elsewhere.
      if (!inside(fs::canonical(folder), base) || (!it.folder && fs::is_symlink(to))) bad("leaves the package");
      if (it.folder) continue;
      zip_file_t* f = zip_fopen_index(za.get(), it.index, 0);
      if (!f) bad(string("cannot be read: ") + zip_strerror(za.get()));
      std::ofstream out(to, std::ios::binary | std::ios::trunc);
      std::vector<char> buf(1 << 16);
      // The count is checked before each write, so an entry never puts more bytes on disk than the
      // size its header states.
      zip_uint64_t written = 0;
      // Errors are collected rather than thrown, so that `f` is closed first; the earliest one is
      // reported.
      string error;
      for (zip_int64_t got; error.empty() && (got = zip_fread(f, buf.data(), buf.size())) != 0;) {
        if (got < 0)
          error = string("cannot be read: ") + zip_file_strerror(f);
        else if ((written += zip_uint64_t(got)) > it.size)
          error = "holds more than its stated size";
        else if (!out.write(buf.data(), got))
          error = "cannot be written to " + to.string();
      }
      int closed = zip_fclose(f);
      if (error.empty() && closed != 0) error = "cannot be read: " + libzip_error(closed);
      // Buffered bytes may fail only when flushed, and the stream's destructor would hide that.
      if (error.empty() && !out.flush()) error = "cannot be written to " + to.string();
      if (!error.empty()) bad(error);
    } catch (const fs::filesystem_error& e) {
      bad(string("cannot be written: ") + e.what());
    }
  }
}

}  // namespace pkg
