// Runs cleanup_maker on every bundled example: NAME.args holds one argument
// per line, NAME.ans the exact bytes it must write.
#include "harness.hpp"

namespace {

TEST(Examples, Bundled) { EXPECT_GE(pkg::expect_examples(PKG_EXAMPLES, {"cleanup_maker"}), 2); }

}  // namespace
