#include "problems.hpp"

namespace pkg {

using std::string;
using std::to_string;
using std::vector;

namespace {

string kv(const string& key, long long value) { return key + "=" + to_string(value); }

// Numbers the calls' seeds 1, 2, ... in plan order, so that every test has a
// seed of its own and the plan reads without them.
vector<Call> seeded(vector<Call> calls) {
  for (size_t i = 0; i < calls.size(); ++i)
    calls[i].args.insert(calls[i].args.begin(), kv("seed", static_cast<long long>(i + 1)));
  return calls;
}

vector<Call> day_plan(const Limits& l, bool quick) {
  long long n = quick ? 100000 : limit(l, "max_n"), k = limit(l, "max_k"), a = limit(l, "max_a");
  long long t = quick ? 1000 : limit(l, "max_t"), total = quick ? 100000 : limit(l, "max_total_n");
  return seeded({
      {"random_small", "a few small test cases", {"t=3", "n=8", "k=12", "max_a=40", "equal=20"}},
      {"two_residues", "moments of two residues only", {"t=2", "n=30", "k=7", "max_a=60", "equal=40", "residues=2"}},
      {"k_one", "day length 1: every residue is 0", {"t=4", "n=5", "k=1", "max_a=10"}},
      {"random_medium", "one test case of 200 moments", {"t=1", "n=200", "k=1000", "max_a=5000", "equal=5"}},
      {"many_cases", "many small test cases", {kv("t", 500), "n=40", "k=50", "max_a=2000", "equal=10"}},
      {"largest_distinct", "largest test case, random moments, almost all residues distinct",
       {"t=1", kv("n", n), kv("k", k), kv("max_a", a), "equal=0"}},
      {"largest_few_residues", "largest test case, 100 residues and about one occupied day per moment",
       {"t=1", kv("n", n), "k=100", kv("max_a", a), "equal=0"}},
      {"largest_equal", "largest test case, every moment equal",
       {"t=1", kv("n", n), kv("k", k), kv("max_a", a), "equal=100"}},
      {"largest_t", "most test cases, moments shared out evenly",
       {kv("t", t), kv("n", total / t), kv("k", k), kv("max_a", a), "equal=10"}},
  });
}

vector<Call> letters_plan(const Limits& l, bool quick) {
  long long h = quick ? 300 : limit(l, "max_h"), w = quick ? 300 : limit(l, "max_w");
  return seeded({
      {"random_small", "a few letters", {"h=8", "w=8", "letters=3"}},
      {"random_medium", "letters in each other's blank cells", {"h=20", "w=20", "letters=30", "overlap=1"}},
      {"mostly_f", "mostly F letters", {"h=30", "w=30", "letters=60", "q=10"}},
      {"mostly_q", "mostly Q letters", {"h=30", "w=30", "letters=60", "q=90"}},
      {"apart", "letters whose boxes never meet", {"h=40", "w=40", "letters=80", "overlap=0"}},
      {"largest_dense", "largest picture, dense, letters in each other's blank cells",
       {kv("h", h), kv("w", w), kv("letters", h * w / 8), "overlap=1"}},
      {"largest_apart", "largest picture, letters whose boxes never meet",
       {kv("h", h), kv("w", w), kv("letters", h * w / 10), "overlap=0"}},
  });
}

vector<Call> first_plan(const Limits& l, bool quick) {
  long long n = limit(l, "max_n"), m = limit(l, "max_m"), k = quick ? 300 : limit(l, "max_k");
  long long a = limit(l, "max_a");
  return seeded({
      {"random_small", "a small table", {"n=3", "m=3", "k=5"}},
      {"zeros", "many zero cells", {"n=2", "m=5", "k=8", "zero=20"}},
      {"square", "a square table, small values", {"n=4", "m=4", "k=6", "max_a=5"}},
      {"one_row", "one row, no zero cell", {"n=1", "m=6", "k=10", "zero=0"}},
      {"k_zero", "bound 0: no column is scored", {"n=3", "m=4", "k=0"}},
      {"above_k", "values mostly above the bound", {"n=4", "m=5", "k=10", "max_a=30"}},
      {"largest", "largest table, no zero cell, small values",
       {kv("n", n), kv("m", m), kv("k", k), "max_a=3", "zero=0"}},
      {"largest_values", "largest table, values up to the limit",
       {kv("n", n), kv("m", m), kv("k", k), kv("max_a", a), "zero=10"}},
      {"largest_spread", "largest table, values spread over the bound",
       {kv("n", n), kv("m", m), kv("k", k), kv("max_a", k / 4), "zero=25"}},
  });
}

vector<Call> journey_plan(const Limits& l, bool quick) {
  long long n = quick ? 10000 : limit(l, "max_n"), a = limit(l, "max_a"), b = limit(l, "max_b");
  long long v = limit(l, "max_v");
  return seeded({
      {"random_small", "a few small values", {"n=5"}},
      {"one_value", "a single value", {"n=1"}},
      {"random_medium", "values up to 100", {"n=30", "max_v=100", "max_a=50", "max_b=50"}},
      {"many_equal", "many equal values", {"n=1000", "max_v=3", "max_a=1000", "max_b=1000"}},
      {"largest", "most values, every value up to its limit", {kv("n", n), kv("max_a", a), kv("max_b", b), kv("max_v", v)}},
      {"largest_small_b", "most values, b small against the values", {kv("n", n), kv("max_a", a), "max_b=3", kv("max_v", v)}},
  });
}

vector<Call> kaleidoscopic_plan(const Limits& l, bool quick) {
  long long n = quick ? 2000 : limit(l, "max_n"), m = quick ? 4000 : limit(l, "max_m");
  long long w = limit(l, "max_w");
  // Layers of two vertices: 4 edges between neighbouring layers, so the
  // largest layered graph inside max_m edges has (max_m - 4) / 4 + 1 layers.
  long long layers = std::min((n - 2) / 2, (m - 4) / 4 + 1);
  return seeded({
      {"random_small", "a small random graph", {"n=6", "m=8"}},
      {"random_weights", "random graph, weights up to 100", {"n=10", "m=20", "max_w=100"}},
      {"layered_ties", "three layers with equal weights: many optimal paths", {"n=14", "layers=3", "max_w=3"}},
      {"sparse", "a sparse graph, vertex n often unreachable", {"n=40", "m=20"}},
      {"parallel", "few vertices, many parallel edges and loops", {"n=5", "m=40", "max_w=1000"}},
      {"layered_medium", "twenty layers of three: 3^20 shortest paths", {"n=62", "layers=20", "max_w=1000000"}},
      {"largest_random", "largest random graph, weights up to the limit", {kv("n", n), kv("m", m), kv("max_w", w)}},
      {"largest_tree", "largest tree", {kv("n", n), kv("m", n - 1), kv("max_w", w)}},
      {"largest_layered", "largest layered graph, layers of two: 2^layers shortest paths",
       {kv("n", 2 * layers + 2), kv("layers", layers), kv("max_w", w)}},
  });
}

vector<Call> anno_plan(const Limits& l, bool) {
  long long y = limit(l, "max_year");
  return seeded({
      {"random", "two years up to 3000", {}},
      {"random_2", "two years up to 3000", {}},
      {"small_years", "years near the missing year zero", {"max_year=5", "bc=50"}},
      {"both_ad", "two AD years", {"max_year=100000", "bc=0"}},
      {"both_bc", "two BC years", {"max_year=100000", "bc=100"}},
      {"largest", "years up to the limit", {kv("max_year", y), "bc=50"}},
      {"largest_2", "years up to the limit", {kv("max_year", y), "bc=50"}},
  });
}

vector<Call> quarn_plan(const Limits&, bool) {
  return seeded({
      {"random_small", "small n, a and b", {"max_n=30", "max_a=10", "max_b=10"}},
      {"random_medium", "n up to 200, small b", {"max_n=200", "max_a=30", "max_b=8"}},
      {"random_large", "n up to 1000, no negative n", {"max_n=1000", "max_a=50", "max_b=50", "neg=0"}},
      {"large", "n up to 10^6", {"max_n=1000000", "max_a=1000", "max_b=1000", "neg=0"}},
  });
}

vector<Call> cleanup_plan(const Limits&, bool) {
  return seeded({
      {"small", "up to 50 short words", {"max_k=100", "max_n=50", "max_len=8", "max_c=4"}},
      {"same_prefix", "20 words that share a long prefix", {"k=5", "max_n=20", "type=same_pref", "max_c=3"}},
      {"many_short", "up to 300 words of at most 3 letters", {"max_k=9", "max_n=300", "max_len=3", "max_c=2"}},
      {"largest", "words of 300000 characters in all", {"max_k=1000000", "max_n=100000", "max_len=30"}},
      {"largest_same_prefix", "up to 1000 words of 300000 characters in all, sharing their prefix",
       {"max_k=1000", "max_n=1000", "type=same_pref"}},
  });
}

}  // namespace

vector<Problem> problems() {
  vector<Problem> all;
  {
    Problem p;
    p.name = "day";
    p.accepted = {"day_ranges", "day_borders"};
    p.slow = {"day_tl2", "day_tl"};
    p.reference = "day_ranges";
    p.gen = "day_gen";
    p.plan = day_plan;
    p.shapes = {{"t=3", "n=8", "k=12", "max_a=40", "equal=20"}};
    p.sizes = {{"t", 1}, {"n", 1}, {"k", 1}, {"max_a", 0}};
    p.growth = [](bool quick) {
      Series s{"n", {}, [](long long n) {
                 return vector<string>{"t=1", "equal=0", kv("n", n), kv("k", n), kv("max_a", n * 100)};
               },
               {"day_ranges", "day_borders", "day_tl2", "day_tl"}};
      for (long long n = 1000; n <= (quick ? 4000 : 512000); n *= 2) s.sizes.push_back(n);
      return s;
    };
    all.push_back(p);
  }
  {
    Problem p;
    p.name = "letters";
    p.accepted = {"letters_stamps", "letters_erase"};
    p.wrong = {"letters_wa2", "letters_wa3"};
    p.reference = "letters_stamps";
    p.gen = "letters_gen";
    p.plan = letters_plan;
    p.shapes = {{"h=8", "w=8", "letters=3"},
                {"h=12", "w=12", "letters=10"},
                {"h=6", "w=7", "letters=2", "q=20"},
                {"h=20", "w=20", "letters=30", "overlap=1"}};
    p.sizes = {{"h", 5}, {"w", 3}, {"letters", 1}};
    all.push_back(p);
  }
  {
    Problem p;
    p.name = "first";
    p.accepted = {"first_main"};
    p.slow = {"first_slower", "first_tl_nextperm"};
    p.reference = "first_main";
    p.gen = "first_gen";
    p.plan = first_plan;
    p.growth = [](bool quick) {
      Series s{"m", {}, [](long long m) {
                 return vector<string>{"n=20", "k=2000", "zero=0", "max_a=3", kv("m", m)};
               },
               {"first_main", "first_slower", "first_tl_nextperm"}};
      for (long long m = 2; m <= (quick ? 8 : 64); m *= 2) s.sizes.push_back(m);
      return s;
    };
    all.push_back(p);
  }
  {
    Problem p;
    p.name = "journey";
    p.accepted = {"journey_main"};
    p.reference = "journey_main";
    p.gen = "journey_gen";
    p.plan = journey_plan;
    p.validator_flags = "float_tolerance 1e-6";
    all.push_back(p);
  }
  {
    Problem p;
    p.name = "cleanup";
    p.gen = "cleanup_maker";
    p.plan = cleanup_plan;
    p.limits = false;
    all.push_back(p);
  }
  {
    Problem p;
    p.name = "kaleidoscopic";
    p.accepted = {"kaleidoscopic_main"};
    p.slow = {"kaleidoscopic_bt"};
    p.reference = "kaleidoscopic_main";
    p.gen = "kaleidoscopic_gen";
    p.plan = kaleidoscopic_plan;
    p.checker = "kaleidoscopic_check";
    p.growth = [](bool quick) {
      // Layers of two vertices: 2^layers shortest paths, so the search's time
      // doubles with every layer.
      Series s{"layers", {}, [](long long layers) {
                 return vector<string>{kv("n", 2 * layers + 2), kv("layers", layers), "max_w=1000"};
               },
               {"kaleidoscopic_main", "kaleidoscopic_bt"}};
      for (long long l = quick ? 4 : 12; l <= (quick ? 8 : 28); l += 2) s.sizes.push_back(l);
      return s;
    };
    all.push_back(p);
  }
  {
    Problem p;
    p.name = "anno";
    p.accepted = {"anno_main"};
    p.reference = "anno_main";
    p.gen = "anno_gen";
    p.plan = anno_plan;
    all.push_back(p);
  }
  {
    Problem p;
    p.name = "quarn";
    p.wrong = {"quarn_wa1", "quarn_wa2", "quarn_wa3", "quarn_wa4"};
    p.gen = "quarn_gen";
    p.plan = quarn_plan;
    p.shapes = {{"max_n=30", "max_a=10", "max_b=10"},
                {"max_n=200", "max_a=30", "max_b=8"},
                {"max_n=1000", "max_a=50", "max_b=50", "neg=0"}};
    p.sizes = {{"max_n", 0}, {"max_a", 2}, {"max_b", 2}};
    p.limits = false;
    all.push_back(p);
  }
  return all;
}

vector<Submission> submissions(const Problem& pb) {
  vector<Submission> v;
  for (auto& s : pb.accepted) v.push_back({s, "accepted"});
  for (auto& s : pb.wrong) v.push_back({s, "wrong_answer"});
  for (auto& s : pb.slow) v.push_back({s, "time_limit_exceeded"});
  return v;
}

}  // namespace pkg
