// The walk of remove_tree (see tree.hpp): one folder open at a time, left by
// ".." once it is empty, so that neither the depth of a tree nor the length
// of its paths bounds it.
#include "tree.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace pkg {

namespace fs = std::filesystem;
using std::string;

string remove_tree(const fs::path& path, TreeSizes* sizes) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return errno == ENOENT ? "" : path.string() + ": " + std::strerror(errno);
  auto count = [&](const struct stat& s) {
    if (sizes && S_ISREG(s.st_mode)) {
      sizes->largest = std::max<long long>(sizes->largest, s.st_size);
      sizes->total += s.st_size;
    }
  };
  if (!S_ISDIR(st.st_mode)) {
    if (unlink(path.c_str()) != 0) return path.string() + ": cannot remove: " + std::strerror(errno);
    count(st);
    return "";
  }
  int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 && chmod(path.c_str(), S_IRWXU) == 0) fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return path.string() + ": cannot open: " + std::strerror(errno);
  std::vector<string> names;  // the folders entered below `path`, outermost first; `fd` is the last
  auto left = [&](const string& what) {
    string why = path.string() + ": " + what + " " + std::to_string(names.size()) + " levels down: " +
                 std::strerror(errno) + "; left there";
    close(fd);
    return why;
  };
  // Each round removes one entry of the folder `fd`, enters a subfolder, or
  // leaves an empty folder and removes it from its parent. An entry that
  // cannot go ends the walk: a round always makes progress.
  for (;;) {
    int copy = dup(fd);
    DIR* d = copy < 0 ? nullptr : fdopendir(copy);
    if (!d) {
      if (copy >= 0) close(copy);
      return left("cannot read a folder");
    }
    rewinddir(d);  // the copy shares the offset of earlier rounds
    string name;
    bool dir = false;
    struct stat es{};
    bool stated = false;
    for (dirent* e; (e = readdir(d));) {
      if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
      name = e->d_name;
      stated = (e->d_type == DT_UNKNOWN || (sizes && e->d_type == DT_REG)) &&
               fstatat(fd, e->d_name, &es, AT_SYMLINK_NOFOLLOW) == 0;
      dir = e->d_type == DT_DIR || (e->d_type == DT_UNKNOWN && stated && S_ISDIR(es.st_mode));
      break;
    }
    closedir(d);
    if (name.empty()) {
      if (names.empty()) {
        close(fd);
        return rmdir(path.c_str()) == 0 ? "" : path.string() + ": cannot remove: " + std::strerror(errno);
      }
      int parent = openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (parent < 0) return left("cannot go up");
      close(fd);
      fd = parent;
      name = names.back();
      names.pop_back();
      if (unlinkat(fd, name.c_str(), AT_REMOVEDIR) != 0 &&
          (fchmod(fd, S_IRWXU) != 0 || unlinkat(fd, name.c_str(), AT_REMOVEDIR) != 0))
        return left("cannot remove a folder");
    } else if (dir) {
      int child = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (child < 0 && fchmodat(fd, name.c_str(), S_IRWXU, 0) == 0)
        child = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (child < 0) return left("cannot open a folder");
      close(fd);
      fd = child;
      names.push_back(name);
    } else {
      if (unlinkat(fd, name.c_str(), 0) != 0 && (fchmod(fd, S_IRWXU) != 0 || unlinkat(fd, name.c_str(), 0) != 0))
        return left("cannot remove a file");
      if (stated) count(es);
    }
  }
}

}  // namespace pkg
