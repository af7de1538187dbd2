// Black-box tests of kaleidoscopic_check: a table of (graph, judge's answer,
// contestant output, verdict) rows, outputs far too long, and a seeded
// comparison with the brute force on every shortest path of small graphs,
// random and layered, and on damaged outputs.
#include <string>
#include <vector>

#include "fuzz.hpp"
#include "harness.hpp"
#include "kaleidoscopic_brute.hpp"

namespace {

constexpr int accepted = 42, wrong = 43, judging_error = 1;

struct Row {
  std::string name, input, judge, output;
  int status;
  std::string why;  // fragment of judgemessage.txt (42, 43) or of stderr (judging error)
};

// Three shortest paths of 2 edges: 1 2 5 (spread 4), 1 3 5 (spread 4 through
// the second 1-3 edge, 1 through the first) and 1 4 5 (spread 1); 2-3 and the
// loop at 5 lie on none.
const std::string ties = "5 9\n1 2 1\n2 5 5\n1 3 2\n3 5 1\n1 4 3\n4 5 4\n2 3 9\n1 3 5\n5 5 100\n";
const std::string ties_judge = "2\n1 2 5 ";
const std::string single = "1 0\n";
const std::string unreachable = "3 1\n1 2 4\n";
// Spread 2^32 - 1 through 1 2 4, which the search's 32 bits wrap to -1, so it
// prints 1 3 4 (spread 0).
const std::string wide = "4 4\n1 2 -2147483648\n2 4 2147483647\n1 3 5\n3 4 5\n";

const std::vector<Row> rows = {
    {"ties_first", ties, ties_judge, "2\n1 2 5 ", accepted, "spread 4"},
    {"ties_through_parallel_edge", ties, ties_judge, "2\n1 3 5 ", accepted, "spread 4"},
    {"ties_judge_other_path", ties, "2\n1 3 5 ", "2\n1 2 5 ", accepted, "spread 4"},
    {"ties_any_whitespace", ties, ties_judge, "\r\n 2\t1\v2\f5\n\n", accepted, ""},
    {"ties_leading_zeros", ties, ties_judge, "002\n01 2 0005", accepted, ""},
    {"ties_smaller_spread", ties, ties_judge, "2\n1 4 5 ", wrong, "spread is 1, the largest over the shortest paths is 4"},
    {"ties_longer_path", ties, ties_judge, "3\n1 2 3 5 ", wrong, "a path of 3 edges, the shortest have 2"},
    {"ties_wrong_end", ties, ties_judge, "2\n1 2 3 ", wrong, "ends at vertex 3, not at 5"},
    {"ties_wrong_start", ties, ties_judge, "2\n2 3 5 ", wrong, "starts at vertex 2, not at 1"},
    {"ties_no_edge", ties, ties_judge, "2\n1 5 5 ", wrong, "no edge joins vertices 1 and 5"},
    {"ties_walk_through_loop", "2 2\n1 1 9\n1 2 1\n", "1\n1 2 ", "2\n1 1 2 ", wrong, "a path of 2 edges, the shortest have 1"},
    {"ties_too_few_vertices", ties, ties_judge, "2\n1 2", wrong, "ends after 2 of the path's 3 vertices"},
    {"ties_count_only", ties, ties_judge, "2\n", wrong, "ends after 0 of the path's 3 vertices"},
    {"ties_more_vertices", ties, ties_judge, "2\n1 2 5 5 ", wrong, "output after the path: \"5\""},
    {"ties_trailing_junk", ties, ties_judge, "2\n1 2 5 ok", wrong, "output after the path: \"ok\""},
    {"ties_vertex_zero", ties, ties_judge, "2\n0 2 5 ", wrong, "vertex 1 of the path, \"0\", is not a number in 1..5"},
    {"ties_vertex_above_n", ties, ties_judge, "2\n1 6 5 ", wrong, "vertex 2 of the path, \"6\""},
    {"ties_vertex_negative", ties, ties_judge, "2\n1 -2 5 ", wrong, "\"-2\", is not a number"},
    {"ties_vertex_plus", ties, ties_judge, "2\n+1 2 5 ", wrong, "\"+1\", is not a number"},
    {"ties_vertex_fraction", ties, ties_judge, "2\n1 2.0 5 ", wrong, "\"2.0\""},
    {"ties_nul_in_vertex", ties, ties_judge, std::string("2\n1 2 5\0", 8), wrong, "\"5?\""},
    {"ties_unreachable_claimed", ties, ties_judge, "4294967295\n", wrong,
     "says vertex n cannot be reached, but a path of 2 edges reaches it"},
    {"empty", ties, ties_judge, "", wrong, "the output is empty"},
    {"only_whitespace", ties, ties_judge, " \n\t", wrong, "the output is empty"},
    {"minus_one", ties, ties_judge, "-1\n", wrong, "number of edges, got \"-1\""},
    {"int_max_plus_one", ties, ties_judge, "2147483648\n1 2 5", wrong, "a path of 2147483648 edges"},
    {"long_max_plus_one", ties, ties_judge, "9223372036854775808\n", wrong, "a path of 9223372036854775808 edges"},
    {"beyond_64_bits", ties, ties_judge, "18446744073709551616\n", wrong, "got \"18446744073709551616\""},
    {"nan", ties, ties_judge, "NaN", wrong, "got \"NaN\""},
    {"inf", ties, ties_judge, "inf", wrong, "got \"inf\""},
    {"division", ties, ties_judge, "1/0", wrong, "got \"1/0\""},
    {"nul_byte", ties, ties_judge, std::string("\0", 1), wrong, "got \"?\""},
    {"binary", ties, ties_judge, "\xff\xfe\x01", wrong, "got \"???\""},
    {"long_token", ties, ties_judge, std::string(100, '7'), wrong, "got \"777777777777777777777777...\""},
    {"single_vertex", single, "0\n1 ", "0\n1 ", accepted, "spread 0"},
    {"single_vertex_no_blank", single, "0\n1 ", "0\n1", accepted, ""},
    {"single_vertex_no_vertex", single, "0\n1 ", "0\n", wrong, "ends after 0 of the path's 1 vertices"},
    {"single_vertex_through_loop", "1 1\n1 1 7\n", "0\n1 ", "1\n1 1 ", wrong, "a path of 1 edges, the shortest have 0"},
    {"single_vertex_unreachable_claimed", single, "0\n1 ", "4294967295\n", wrong, "cannot be reached"},
    {"unreachable", unreachable, "4294967295\n", "4294967295\n", accepted, "cannot be reached"},
    {"unreachable_no_newline", unreachable, "4294967295\n", "4294967295", accepted, ""},
    {"unreachable_leading_zero", unreachable, "4294967295\n", "04294967295", accepted, ""},
    {"unreachable_with_vertex", unreachable, "4294967295\n", "4294967295\n1 ", wrong, "output after the answer: \"1\""},
    {"unreachable_minus_one", unreachable, "4294967295\n", "-1\n", wrong, "got \"-1\""},
    {"unreachable_path_given", unreachable, "4294967295\n", "1\n1 3 ", wrong,
     "vertex n cannot be reached from vertex 1 (answer 4294967295), got 1"},
    {"unreachable_empty", unreachable, "4294967295\n", "", wrong, "the output is empty"},
    {"parallel_edges_one_step", "2 2\n1 2 5\n1 2 9\n", "1\n1 2 ", "1\n1 2 ", accepted, "spread 0"},
    {"parallel_edges_chosen", "3 3\n1 2 5\n1 2 9\n2 3 1\n", "2\n1 2 3 ", "2\n1 2 3 ", accepted, "spread 8"},
    {"edge_given_backwards", "3 2\n2 1 4\n3 2 9\n", "2\n1 2 3 ", "2\n1 2 3 ", accepted, "spread 5"},
    {"wide_spread", wide, "2\n1 2 4 ", "2\n1 2 4 ", accepted, "spread 4294967295"},
    {"wide_spread_search_path", wide, "2\n1 2 4 ", "2\n1 3 4 ", wrong, "spread is 0, the largest over the shortest paths is 4294967295"},
    // A judge's answer that is not an optimal path is a judging error.
    {"judge_not_optimal", ties, "2\n1 4 5 ", "2\n1 2 5 ", judging_error, "judge's answer: its spread is 1, the largest is 4"},
    {"judge_wrapped_search", wide, "2\n1 3 4 ", "2\n1 2 4 ", judging_error, "its spread is 0, the largest is 4294967295"},
    {"judge_empty", ties, "", "2\n1 2 5 ", judging_error, "judge's answer: the output is empty"},
    {"judge_unreachable_wrongly", ties, "4294967295\n", "2\n1 2 5 ", judging_error, "judge's answer: 4294967295 says"},
    {"judge_path_when_unreachable", unreachable, "1\n1 3 ", "4294967295\n", judging_error, "judge's answer: vertex n cannot be reached"},
    {"judge_no_edge", ties, "2\n1 5 5 ", "2\n1 2 5 ", judging_error, "judge's answer: no edge joins"},
    // An input the checker cannot read is a judging error too.
    {"input_empty", "", ties_judge, "2\n1 2 5 ", judging_error, "input ends early: n is missing"},
    {"input_short", "5 2\n1 2 1\n", ties_judge, "2\n1 2 5 ", judging_error, "input ends early: a vertex is missing"},
    {"input_vertex_outside", "2 1\n1 3 1\n", "1\n1 2 ", "1\n1 2 ", judging_error, "input: a vertex \"3\" is not in 1..2"},
    {"input_n_zero", "0 0\n", "0\n1 ", "0\n1 ", judging_error, "input: n \"0\" is not in 1..10000000"},
    {"input_weight_not_a_number", "2 1\n1 2 x\n", "1\n1 2 ", "1\n1 2 ", judging_error, "input: a weight \"x\""},
};

void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

class KaleidoscopicCheck : public testing::TestWithParam<Row> {};
TEST_P(KaleidoscopicCheck, Verdict) {
  const Row& r = GetParam();
  kal::Checked c = kal::check(r.input, r.judge, r.output);
  ASSERT_FALSE(c.run.timed_out);
  EXPECT_EQ(c.run.signal, 0);
  EXPECT_EQ(c.run.status, r.status) << c.run.err << c.message;
  EXPECT_EQ(c.run.out, "");
  if (r.status == judging_error) {
    EXPECT_NE(c.run.err.find(r.why), std::string::npos) << c.run.err;
    EXPECT_EQ(c.run.err.rfind("kaleidoscopic_check: ", 0), 0u) << c.run.err;
    EXPECT_EQ(c.run.err.find('\n'), c.run.err.size() - 1) << c.run.err;
  } else {
    EXPECT_EQ(c.run.err, "");
    EXPECT_NE(c.message.find(r.why), std::string::npos) << c.message;
    EXPECT_FALSE(c.message.empty());
  }
}
INSTANTIATE_TEST_SUITE_P(Kaleidoscopic, KaleidoscopicCheck, testing::ValuesIn(rows), pkg::CaseName());

// The extra flags of the call are ignored; a missing argument, an input that
// cannot be read or a feedback folder that cannot be written is a judging error.
TEST(KaleidoscopicCheck, Arguments) {
  kal::Checked c = kal::check(ties, ties_judge, ties_judge, {"case_sensitive", "space_change_sensitive"});
  EXPECT_EQ(c.run.status, accepted) << c.run.err;
  pkg::Result r = pkg::run(pkg::bin("kaleidoscopic_check"), ties_judge, {.args = {"in", "ans"}});
  EXPECT_EQ(r.status, judging_error);
  EXPECT_NE(r.err.find("usage: kaleidoscopic_check INPUT JUDGE_ANSWER FEEDBACK_DIR"), std::string::npos) << r.err;
  r = pkg::run(pkg::bin("kaleidoscopic_check"), ties_judge, {.args = {"/nonexistent/in", "ans", "."}});
  EXPECT_EQ(r.status, judging_error);
  EXPECT_NE(r.err.find("cannot read the input /nonexistent/in"), std::string::npos) << r.err;
  c = kal::check(ties, ties_judge, ties_judge, {}, "/nonexistent/feedback");
  EXPECT_EQ(c.run.status, judging_error);
  EXPECT_NE(c.run.err.find("cannot write /nonexistent/feedback/judgemessage.txt"), std::string::npos) << c.run.err;
}

// A chain 1 - 2 - ... - n of weight-1 edges but for a weight-2 last edge.
std::string chain(int n) {
  std::string s = std::to_string(n) + " " + std::to_string(n - 1) + "\n";
  for (int v = 1; v < n; ++v) s += std::to_string(v) + " " + std::to_string(v + 1) + (v + 1 == n ? " 2\n" : " 1\n");
  return s;
}

// Outputs far larger than any answer are judged without reading them whole.
TEST(KaleidoscopicCheck, HugeOutputs) {
  std::string long_path = "9999999\n";  // a path of 10^7 vertices
  for (int v = 1; v <= 10000000; ++v) long_path += std::to_string(v) + " ";
  std::string after = ties_judge;  // a right answer followed by 10^7 vertices more
  for (int v = 0; v < 10000000; ++v) after += "5 ";
  std::string token(50000000, '1');  // one number of 5 * 10^7 digits
  struct {
    std::string input, output, why;
  } huge[] = {
      {ties, long_path, "a path of 9999999 edges, the shortest have 2"},
      {ties, after, "output after the path: \"5\""},
      {ties, token, "got \"111111111111111111111111...\""},
      {chain(5), long_path, "a path of 9999999 edges, the shortest have 4"},
  };
  for (auto& h : huge) {
    kal::Checked c = kal::check(h.input, h.input == ties ? ties_judge : "4\n1 2 3 4 5 ", h.output);
    ASSERT_FALSE(c.run.timed_out);
    EXPECT_EQ(c.run.status, wrong) << c.run.err;
    EXPECT_NE(c.message.find(h.why), std::string::npos) << c.message;
  }
}

// A long path is read whole: a shortest path of 10^6 vertices, right and with
// its last vertex wrong.
TEST(KaleidoscopicCheck, LongPath) {
  const int n = 1000000;
  std::string input = chain(n), path = std::to_string(n - 1) + "\n";
  for (int v = 1; v <= n; ++v) path += std::to_string(v) + " ";
  kal::Checked c = kal::check(input, path, path);
  EXPECT_EQ(c.run.status, accepted) << c.run.err;
  EXPECT_NE(c.message.find("spread 1"), std::string::npos) << c.message;
  std::string bad = path.substr(0, path.size() - std::to_string(n).size() - 1) + "1 ";
  c = kal::check(input, path, bad);
  EXPECT_EQ(c.run.status, wrong) << c.run.err;
  EXPECT_NE(c.message.find("ends at vertex 1, not at 1000000"), std::string::npos) << c.message;
}

// The verdict from the definition: the output's tokens (split at the six
// blank characters) must be numbers (1 to 24 decimal digits, below 2^64):
// 4294967295 alone when n is unreachable, else the length of a shortest path
// and the vertices of one whose largest spread is the largest.
int expected_verdict(const kal::Brute& b, const std::string& output) {
  std::vector<unsigned long long> v;
  std::string t;
  auto flush = [&] {
    if (t.empty()) return true;
    if (t.size() > 24 || t.find_first_not_of("0123456789") != std::string::npos) return false;
    size_t first = t.find_first_not_of('0');
    std::string digits = first == std::string::npos ? "0" : t.substr(first);
    if (digits.size() > 20 || (digits.size() == 20 && digits > "18446744073709551615")) return false;
    v.push_back(std::stoull(digits));
    t.clear();
    return true;
  };
  for (char c : output) {
    if (std::string(" \t\n\r\v\f").find(c) != std::string::npos) {
      if (!flush()) return wrong;
    } else {
      t += c;
    }
  }
  if (!flush()) return wrong;
  if (b.len == -1) return v.size() == 1 && v[0] == 4294967295ULL ? accepted : wrong;
  if (v.size() != static_cast<size_t>(b.len) + 2 || v[0] != static_cast<unsigned long long>(b.len)) return wrong;
  std::vector<int> path;
  for (size_t i = 1; i < v.size(); ++i) {
    if (v[i] > 1000) return wrong;
    path.push_back(static_cast<int>(v[i]));
  }
  return b.optimal(path) ? accepted : wrong;
}

// Small graphs, random and layered: every shortest path, optimal or not, and
// damaged copies of them get the verdict of the definition; a judge's answer
// that is a shortest path but not an optimal one is a judging error.
TEST(KaleidoscopicCheck, AgainstBruteForce) {
  pkg::Rand rnd(131);
  int optimal = 0, beaten = 0;
  for (int round = 0; round < 120; ++round) {
    kal::Graph g = round % 2 ? kal::random_graph(rnd, round % 3 ? 4 : 1000000000)
                             : kal::layered_graph(rnd, static_cast<int>(rnd.range(1, 3)), 4);
    if (g.n > 8) g = kal::random_graph(rnd, 3);
    kal::Brute b = kal::brute(g);
    std::string input = g.text(), judge = "4294967295\n";
    std::vector<std::string> outputs = {judge, "", "0\n1 "};
    for (auto& [p, spread] : b.paths) {
      if (spread == b.best) judge = kal::answer_text(p);
      outputs.push_back(kal::answer_text(p));
    }
    for (int k = 0; k < 4; ++k) {
      std::string damaged = pkg::mutate(outputs[static_cast<size_t>(rnd.range(0, static_cast<long long>(outputs.size()) - 1))], rnd);
      outputs.push_back(damaged);
    }
    SCOPED_TRACE("input:\n" + input);
    for (const std::string& out : outputs) {
      kal::Checked c = kal::check(input, judge, out);
      ASSERT_FALSE(c.run.timed_out);
      ASSERT_EQ(c.run.status, expected_verdict(b, out)) << "output:\n" << out << "\n" << c.run.err << c.message;
      optimal += c.run.status == accepted;
    }
    for (auto& [p, spread] : b.paths)
      if (spread < b.best) {
        kal::Checked c = kal::check(input, kal::answer_text(p), judge);
        ASSERT_EQ(c.run.status, judging_error) << kal::answer_text(p);
        ++beaten;
        break;
      }
  }
  EXPECT_GT(optimal, 120);
  EXPECT_GT(beaten, 10);
}

}  // namespace
