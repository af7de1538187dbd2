#include "files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace pkg {

namespace fs = std::filesystem;
using std::string;

string read_capped(const fs::path& file, size_t cap, string& bytes) {
  bytes.clear();
  int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? "" : errno == ELOOP ? "is a symbolic link" : std::strerror(errno);
  struct stat st;
  string why = fstat(fd, &st) != 0    ? std::strerror(errno)
               : S_ISFIFO(st.st_mode) ? "is a FIFO"
               : !S_ISREG(st.st_mode) ? "is not a regular file"
                                      : "";
  for (char buf[8192]; why.empty() && bytes.size() < cap;) {
    ssize_t got = read(fd, buf, std::min(sizeof buf, cap - bytes.size()));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) why = std::strerror(errno);
    if (got <= 0) break;
    bytes.append(buf, static_cast<size_t>(got));
  }
  close(fd);
  return why;
}

fs::path make_dir(const fs::path& parent, const string& prefix) {
  std::error_code ec;
  fs::create_directories(parent, ec);
  string name = (parent / (prefix + "XXXXXX")).string();
  if (!mkdtemp(name.data())) throw std::runtime_error("cannot make a folder " + name + ": " + std::strerror(errno));
  return name;
}

// Opened close-on-exec: a descriptor open for writing that a program started
// meanwhile by another thread inherits would keep the file busy, and a
// binary written here could not be run ("text file busy") while that
// program runs.
void write_file(const fs::path& path, const string& bytes) {
  fs::create_directories(path.parent_path());
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot write " + path.string() + ": " + strerror(errno));
  for (size_t at = 0; at < bytes.size();) {
    ssize_t n = write(fd, bytes.data() + at, bytes.size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      int e = errno;
      close(fd);
      throw std::runtime_error("cannot write " + path.string() + ": " + strerror(e));
    }
    at += static_cast<size_t>(n);
  }
  if (close(fd) != 0) throw std::runtime_error("cannot write " + path.string() + ": " + strerror(errno));
}

}  // namespace pkg
