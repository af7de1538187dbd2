// Removing what a run or a step left: one walk for the runner and the check.
#pragma once

#include <filesystem>
#include <string>

namespace pkg {

// Bytes of the regular files a removal met: the largest and all together.
struct TreeSizes {
  long long largest = 0;
  long long total = 0;
};

// Removes `path` and everything below it, unreadable folders included. A
// link is removed, never what it names; paths of any length inside (a tree
// thousands of levels deep) go, since it walks with descriptors, two at most
// open at a time, so that a deep tree cannot use up the caller's
// descriptors. With `sizes`, the regular files removed are counted there.
// Returns "" when all is gone, else one line saying what was left and why;
// never throws.
std::string remove_tree(const std::filesystem::path& path, TreeSizes* sizes = nullptr);

}  // namespace pkg
