// The problems table: for every problem its submissions by the folder a judge
// files them in, the program that writes the answers, the generator and the
// calls that make the secret tests (sized from the contest limits), the shapes
// the counterexample search tries, the output check, and the size series of
// the growth chart.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "limits.hpp"

namespace pkg {

// One generator call that makes a secret test.
struct Call {
  std::string name;               // the test's name without its number, e.g. "largest_distinct"
  std::string what;               // what the test is, the start of its .desc line
  std::vector<std::string> args;  // the generator's arguments, seed first
};

// A size parameter of a generator that the counterexample search may lower.
struct Size {
  std::string key;
  uint64_t min;
};

// A size series for the growth chart: the generator's arguments per size.
struct Series {
  std::string key;  // the parameter that doubles
  std::vector<long long> sizes;
  std::function<std::vector<std::string>(long long size)> args;  // seed not included
  std::vector<std::string> programs;
};

struct Problem {
  std::string name;
  std::vector<std::string> accepted, wrong, slow;  // submissions/accepted, wrong_answer, time_limit_exceeded
  std::string reference;  // writes every .ans; "" when the problem has no accepted program
  std::string gen;        // the generator of the secret tests
  std::function<std::vector<Call>(const Limits&, bool quick)> plan;  // the secret tests
  std::vector<std::vector<std::string>> shapes;  // counterexample search, seed not included
  std::vector<Size> sizes;                       // parameters the search lowers
  std::string checker;          // custom output validator program; "" = the default check
  std::string validator_flags;  // flags of the default check
  bool limits = true;           // has a limits header, a validator and a statement
  std::function<Series(bool quick)> growth;  // null: no growth chart
};

std::vector<Problem> problems();

// The submissions in folder order: accepted, then wrong_answer, then time_limit_exceeded.
struct Submission {
  std::string name, folder;
};
std::vector<Submission> submissions(const Problem& pb);

}  // namespace pkg
