// Steps 2 and 3: the samples and the secret tests (the declaration's calls
// and the smallest counterexample of every wrong program), validated and
// without duplicates; the validator's coverage of the limits; the
// reference's answer to every test.

#include <algorithm>
#include <optional>
#include <sstream>

#include "making.hpp"
#include "counterexample.hpp"
#include "format2025.hpp"

namespace pkg {

using namespace std;
namespace fs = std::filesystem;

static string shown(const string& s) {
  string r = s.size() > 300 ? s.substr(0, 300) + "..." : s;
  for (auto& c : r)
    if (c == '\n') c = '|';
  return r.empty() ? "(empty)" : r;
}

// The smallest counterexample of a wrong program, as a secret test's call,
// and the note (or fault) that says what it is. A problem without search:
// lines has no search and nothing is said of one; without a reference too,
// that is a fault, for then nothing shows the program wrong.
static optional<Call> search(Making& b, const string& prog, string& note, Faults& faults) {
  const Problem& pb = b.pb;
  if (pb.shapes.empty()) {
    if (pb.reference.empty())
      faults.add(prog + ": nothing shows that it is wrong: there is no reference to judge it by, and no search: line "
                        "to find an input on which another variant prints something else");
    return nullopt;
  }
  Differs differs = [&](const string& input, string& mine, string& theirs) {
    mine = b.run_program(prog, input, 10).out;
    if (!pb.reference.empty()) {
      theirs = b.run_program(pb.reference, input, 10).out;
      return mine != theirs;
    }
    for (auto& other : pb.in(Folder::wrong_answer)) {  // no reference: another variant that prints something else
      if (other == prog || !b.has(other)) continue;
      string o = b.run_program(other, input, 10).out;
      if (o != mine) return theirs = other + " prints \"" + shown(o) + "\"", true;
    }
    return false;
  };
  Faults failed;  // the generator's, on one line
  auto found = counterexample(b.pool, b.store, pb, b.built(pb.generator).path, prog, differs, 1001, b.cfg.quick ? 6 : 30, false, failed);
  if (!failed.empty()) faults.add(failed.joined());
  if (!found) {
    // A generator that failed is the fault; else the search ran and found nothing,
    // which without answers to judge it by leaves its role unproven.
    string none = prog + ": no generated input on which it prints a wrong answer";
    if (failed.empty()) pb.reference.empty() ? faults.add(none) : void(note = none);
    return nullopt;
  }
  // Without a reference, `theirs` already says which variant prints what.
  note = prog + ": smallest counterexample " + call_text(pb.generator, found->call.args) + " = \"" +
         shown(found->input) + "\"; it prints \"" + shown(found->mine) + "\", " +
         (pb.reference.empty() ? found->theirs : "expected \"" + shown(found->theirs) + "\"");
  return found->call;
}

// Step 2: samples and secret tests, validated, without duplicates.
TestsMade build_tests(Making& b, ProgramsMade) {
  const Problem& pb = b.pb;
  bool validating = !pb.validator.empty() && b.has(pb.validator);
  if (!pb.validator.empty() && !validating) b.faults.add("no test is validated: the input validator " + pb.validator + " does not build");
  auto check = [&](const vector<TestCase>& tests) {
    vector<Validity> v(tests.size(), Validity{Validity::valid, ""});
    if (validating) b.pool.each(tests.size(), [&](size_t i) { v[i] = validate(b.pool, b.store, b.built(pb.validator).path, tests[i].input); });
    return v;
  };
  vector<TestCase> tests;
  if (!pb.reference.empty()) {
    vector<TestCase> samples = examples(pb);
    vector<Validity> v = check(samples);
    for (size_t i = 0; i < samples.size(); ++i) {
      string file = "examples/" + samples[i].name.substr(7) + ".in";
      // An example the validator rejects is the setter's error at its file,
      // unless a validation case declares it invalid on purpose.
      auto meant = find_if(pb.cases.begin(), pb.cases.end(), [&](const Problem::Case& c) {
        return c.kind == "invalid_input" && c.input.lexically_normal() == fs::path(file);
      });
      if (v[i].kind == Validity::valid)
        tests.push_back(samples[i]);
      else if (v[i].kind == Validity::invalid && meant != pb.cases.end())
        b.note(file + " is not a sample: it is the invalid_input case " + meant->name);
      else if (v[i].kind == Validity::invalid)
        b.faults.add((pb.dir / file).string() + ": the example is rejected by the input validator " + pb.validator +
                     " (" + v[i].why + "); an example must be inside the contest limits, or be declared an "
                     "invalid_input case if it is meant to be invalid");
      else
        b.faults.add(file + ": " + v[i].why);
    }
  }
  size_t declared = tests.size();  // the samples and package.txt's tests; counterexamples follow
  if (!pb.generator.empty() && !b.has(pb.generator)) b.faults.add("no secret test: the generator " + pb.generator + " does not build");
  if (!pb.generator.empty() && b.has(pb.generator)) {
    vector<Call> calls = plan(pb, b.cfg.quick);
    // The smallest counterexample of every wrong program joins the secret tests.
    vector<string> wrong = pb.in(Folder::wrong_answer);
    vector<optional<Call>> found(wrong.size());
    vector<string> notes(wrong.size());
    vector<Faults> faults(wrong.size());
    bool answers = pb.reference.empty() || b.has(pb.reference);
    b.pool.each(wrong.size(), [&](size_t i) {
      if (b.has(wrong[i]) && answers) found[i] = search(b, wrong[i], notes[i], faults[i]);
    });
    vector<Call> counterexamples;
    for (size_t i = 0; i < wrong.size(); ++i) {
      if (found[i]) counterexamples.push_back(*found[i]);
      if (!notes[i].empty()) b.note(notes[i]);
      b.faults.add(faults[i]);
    }
    Faults made;
    const fs::path& gen = b.built(pb.generator).path;
    vector<TestCase> secret = secret_tests(b.pool, b.store, pb.generator, gen, calls, 1, made);
    declared += secret.size();
    vector<TestCase> more = secret_tests(b.pool, b.store, pb.generator, gen, counterexamples, static_cast<int>(calls.size()) + 1, made);
    secret.insert(secret.end(), more.begin(), more.end());
    b.faults.add(made);
    vector<Validity> v = check(secret);
    for (size_t i = 0; i < secret.size(); ++i) {
      if (v[i].kind == Validity::invalid) {
        // Where the setter declared it: "<package.txt>:<line>: " for a declared test.
        string where, file;
        string name = secret[i].name.substr(secret[i].name.find('_') + 1);
        if (i < calls.size())
          for (auto& t : pb.tests)
            if (t.name == name) where = pb.file.string() + ":" + to_string(t.line) + ": ", file = t.file.string();
        b.faults.add(where + secret[i].name + (file.empty() ? "" : " (" + (pb.dir / file).string() + ")") +
                     " is rejected by " + pb.validator + ": " + v[i].why);
      }
      if (v[i].kind == Validity::failed) b.faults.add(secret[i].name + ": " + v[i].why);
    }
    tests.insert(tests.end(), secret.begin(), secret.end());
  }
  vector<string> notes;
  drop_duplicates(tests, declared, notes, b.faults);
  for (auto& n : notes) b.note(n);
  b.tests = tests;
  return {};
}

// Step 3: the reference's answers; judging goes on only when every test has one.
Answered answer(Making& b, Covered) {
  const string& ref = b.pb.reference;
  if (ref.empty()) return {};
  if (!b.has(ref)) {
    b.faults.add("no answers and nothing judged: the reference " + ref + " does not build");
    return {};
  }
  b.pool.each(b.tests.size(), [&](size_t i) {
    TestCase& t = b.tests[i];
    Result res = b.run_program(ref, t.input, 120);
    b.step("tests");
    if (res.status != 0 || res.signal != 0 || res.timed_out) {
      b.faults.add(ref + " (reference) fails on " + t.name + ": " + (res.timed_out ? "no end within 120 s" : crash_reason(res)));
      return;
    }
    if (!t.expected.empty() && res.out != t.expected)
      b.faults.add(ref + " (reference) prints \"" + shown(res.out) + "\" on " + t.name + ", not its bundled answer \"" +
              shown(t.expected) + "\"");
    t.answer = answer_file_bytes(res.out);
  });
  b.judging = all_of(b.tests.begin(), b.tests.end(), [](const TestCase& t) { return t.answer.has_value(); });
  return {};
}

// Every answer the check holds, in the input validator's answer mode, as
// BAPCtools validates answers (the 2025-09 version ships the validator as
// its answer validator too). The answers are the reference's, so one it
// rejects is a fault of the reference or of the validator's answer rules.
AnswersChecked check_answers(Making& b, DataWritten) {
  const Problem& pb = b.pb;
  if (pb.validator.empty() || !b.has(pb.validator) || !b.judging) return {};
  vector<Validity> v(b.tests.size(), Validity{Validity::valid, ""});
  b.pool.each(b.tests.size(), [&](size_t i) {
    v[i] = validate_answer(b.pool, b.store, b.built(pb.validator).path, b.dir / "data" / (b.tests[i].name + ".in"), *b.tests[i].answer);
  });
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i].kind != Validity::valid)
      b.faults.add("data/" + b.tests[i].name + ".ans is rejected by " + pb.validator + " as an answer: " + v[i].why);
  return {};
}

// Limit coverage: the input validator's --coverage lines over every test,
// as a table of each limited quantity's smallest and largest value and the
// first test that shows it.
Covered cover(Making& b, TestsMade) {
  const Problem& pb = b.pb;
  if (pb.validator.empty() || !b.has(pb.validator) || b.tests.empty()) return {};
  vector<Result> res(b.tests.size());
  b.pool.each(b.tests.size(),
               [&](size_t i) { res[i] = b.run_program(pb.validator, b.tests[i].input, 60, {"--coverage"}); });
  struct Seen {
    long long lo, hi, min, max;
    string min_test, max_test;
  };
  vector<string> order;
  map<string, Seen> seen;
  for (size_t i = 0; i < res.size(); ++i) {
    if (res[i].status != 42) continue;  // a rejected test is an error of its own
    istringstream lines(res[i].out);
    string q;
    for (long long lo, hi, mn, mx; lines >> q >> lo >> hi >> mn >> mx;) {
      auto [it, fresh] = seen.emplace(q, Seen{lo, hi, mn, mx, b.tests[i].name, b.tests[i].name});
      if (fresh) order.push_back(q);
      Seen& s = it->second;
      if (mn < s.min) s.min = mn, s.min_test = b.tests[i].name;
      if (mx > s.max) s.max = mx, s.max_test = b.tests[i].name;
    }
  }
  Table t{"coverage", "limit coverage: the smallest and largest value of every limited quantity over the tests",
          {"quantity", "limits", "smallest", "first in", "largest", "first in", "reached"}, {}, {}};
  for (auto& q : order) {
    Seen& s = seen[q];
    bool low = s.min == s.lo, high = s.max == s.hi;
    t.rows.push_back({q, to_string(s.lo) + ".." + to_string(s.hi), to_string(s.min), s.min_test, to_string(s.max),
                      s.max_test, low && high ? "both" : low ? "lower only" : high ? "upper only" : "neither"});
    if (!low) t.notes.push_back(q + ": no test reaches its lower limit " + to_string(s.lo));
    if (!high) t.notes.push_back(q + ": no test reaches its upper limit " + to_string(s.hi));
  }
  if (order.empty()) t.notes.push_back("the validator reports no coverage (it does not take --coverage)");
  b.table(t);
  return {};
}
}  // namespace pkg
