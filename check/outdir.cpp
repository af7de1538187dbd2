// The output folder: the marker that makes it the check's own, and its lock.

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <unistd.h>

#include "outdir.hpp"
#include "settings.hpp"

namespace pkg {

using namespace std;
namespace fs = std::filesystem;

// The file that marks a folder as this check's output, so that it only ever
// deletes in folders it made.
const char* marker = ".package_check";

// Why `out` may not be the output folder, or "": the check deletes what it
// writes there, so never the project or a source folder, a file, or a folder
// of someone else's.
string refusal(const fs::path& out, const fs::path& source) {
  error_code ec;
  fs::path src = fs::weakly_canonical(source, ec);
  string o = out.string();
  auto inside = [](const fs::path& a, const fs::path& b) {  // a is b or below it
    auto [x, y] = mismatch(b.begin(), b.end(), a.begin(), a.end());
    return x == b.end();
  };
  if (inside(src, out)) return "out=" + o + " is the project folder or holds it";
  for (auto& e : fs::directory_iterator(src, ec))
    if (e.is_directory() && e.path().filename() != "build" && inside(out, e.path()))
      return "out=" + o + " is inside the project's source folder " + e.path().filename().string() + "/";
  if (fs::exists(out, ec) && !fs::is_directory(out, ec)) return "out=" + o + " is a file, not a folder";
  // A folder of an older run without the marker is known by what it holds.
  auto ours = [&](const fs::path& dir) {
    vector<string> problems = all_problems(source);
    for (auto& e : fs::directory_iterator(dir, ec)) {
      string n = e.path().filename().string(), stem = e.path().stem().string();
      bool known = n == "index.html" || n == "2025-09" || n == "contest" || n == ".kept" || find(problems.begin(), problems.end(), n) != problems.end() ||
                   ((e.path().extension() == ".zip" || e.path().extension() == ".pdf") &&
                    find(problems.begin(), problems.end(), stem) != problems.end());
      if (!known) return false;
    }
    return true;
  };
  if (fs::is_directory(out, ec) && !fs::is_empty(out, ec) && !fs::exists(out / marker, ec) && !ours(out))
    return "out=" + o + " holds files this check did not write (no " + marker + " in it): remove it or name another folder";
  return "";
}

// Makes `out` this check's own and locks it for this run; "" or why not.
string claim(const fs::path& out, int& lock) {
  error_code ec;
  fs::create_directories(out, ec);
  if (ec) return "out=" + out.string() + " cannot be made: " + ec.message();
  std::ofstream(out / marker) << "written by package_check: it deletes and rewrites what it wrote here\n";
  if (!fs::exists(out / marker)) return "out=" + out.string() + " cannot be written to";
  lock = open((out / ".package_check.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lock < 0) return "out=" + out.string() + " cannot be locked: " + strerror(errno);
  if (flock(lock, LOCK_EX | LOCK_NB) != 0) {
    char pid[32] = "";
    ssize_t got = pread(lock, pid, sizeof pid - 1, 0);
    pid[got > 0 ? got : 0] = 0;
    return "out=" + out.string() + " is in use by another package_check run (pid " + string(pid) + "); wait for it or name another folder";
  }
  string me = to_string(getpid());
  if (ftruncate(lock, 0) != 0 || pwrite(lock, me.data(), me.size(), 0) < 0) return "out=" + out.string() + " cannot be written to";
  return "";
}

}  // namespace pkg
