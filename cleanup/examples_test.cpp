// Runs cleanup_maker on every bundled example: NAME.args holds one argument
// per line, NAME.ans the exact bytes it must write.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "harness.hpp"

namespace {

std::string slurp(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

TEST(Examples, Bundled) {
  int seen = 0;
  for (auto& entry : std::filesystem::directory_iterator(CLEANUP_EXAMPLES_DIR)) {
    if (entry.path().extension() != ".args") continue;
    std::vector<std::string> args;
    std::istringstream lines(slurp(entry.path()));
    for (std::string line; std::getline(lines, line);) args.push_back(line);
    std::filesystem::path ans = entry.path();
    ans.replace_extension(".ans");
    SCOPED_TRACE(entry.path().filename().string());
    ASSERT_TRUE(std::filesystem::exists(ans));
    pkg::Result r = pkg::run(pkg::bin("cleanup_maker"), "", {.args = args});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, slurp(ans));
    ++seen;
  }
  EXPECT_GE(seen, 2);
}

}  // namespace
