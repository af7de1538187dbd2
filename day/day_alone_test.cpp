// The judge builds each day reference from its folder alone: its source and
// the shared header day_kit.hpp, with "g++ -O2 -std=gnu++20 -static -o x *.cpp"
// run inside the folder (no include path, no defines). Each reference built
// so must answer, and reject, byte for byte like the build's program.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "harness.hpp"

namespace {

namespace fs = std::filesystem;

// Inputs besides the bundled examples: one past the readers' 64 KiB block,
// and broken ones, whose stderr names the program and the item.
std::string long_input() {
  std::string s = "2\n30000 7\n";
  for (int i = 0; i < 30000; ++i) s += std::to_string(i * 3 + i % 2) + (i % 10 == 9 ? "\n" : " ");
  return s + "3 1000000007\n0 1000000006 1147483639\n";
}

const std::vector<std::pair<std::string, std::string>> inputs = {
    {"long", long_input()},
    {"moments_missing", "1\n3 3\n1 2\n"},
    {"moment_not_a_number", "2\n1 3\n5\n2 3\n4 x\n"},
    {"moment_too_large", "1\n1 3\n2147483644\n"},
    {"data_after_the_last_case", "1\n1 3\n5\n7\n"},
};

class DayAlone : public testing::TestWithParam<std::string> {};

TEST_P(DayAlone, BuildsFromItsSourceAndTheHeaderAndAnswersLikeTheBuild) {
  const std::string program = GetParam();
  fs::path dir = fs::temp_directory_path() / (program + "_alone_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path day = fs::path(PKG_SOURCE_DIR) / "day";
  for (const std::string& f : {program + ".cpp", std::string("day_kit.hpp")}) fs::copy_file(day / f, dir / f);

  pkg::Options options;
  options.args = {"-c", "cd '" + dir.string() + "' && " PKG_CXX " -O2 -std=gnu++20 -static -o x *.cpp"};
  options.timeout = 240;
  pkg::Result cc = pkg::run("/bin/sh", "", options);
  ASSERT_EQ(cc.status, 0) << cc.err;
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 3);  // the two sources and x

  const std::string alone = (dir / "x").string();
  int examples = 0;
  for (const auto& e : fs::directory_iterator(PKG_EXAMPLES)) {
    if (e.path().extension() != ".in") continue;
    SCOPED_TRACE(e.path().filename().string());
    std::string input = pkg::read_file(e.path().string());
    fs::path ans = e.path(), own = e.path();
    ans.replace_extension(".ans");
    own.replace_extension("." + program + ".ans");
    pkg::Result mine = pkg::run(alone, input);
    EXPECT_EQ(mine.status, 0) << mine.err;
    EXPECT_EQ(mine.err, "");
    EXPECT_EQ(mine.out, pkg::read_file((fs::exists(own) ? own : ans).string()));
    ++examples;
  }
  EXPECT_GE(examples, 10);

  for (const auto& [name, input] : inputs) {
    SCOPED_TRACE(name);
    pkg::Result mine = pkg::run(alone, input), build = pkg::run(pkg::bin(program), input);
    EXPECT_EQ(mine.status, build.status);
    EXPECT_EQ(mine.out, build.out);
    EXPECT_EQ(mine.err, build.err);
    if (name == "long") {
      EXPECT_EQ(build.status, 0);
      EXPECT_TRUE(build.out.ends_with("\n3 852516375\n")) << build.out;
    } else {
      EXPECT_EQ(build.status, 1);
      EXPECT_EQ(build.err.rfind(program + ": ", 0), 0u) << build.err;
    }
  }
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Day, DayAlone, testing::Values("day_ranges", "day_borders"),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
