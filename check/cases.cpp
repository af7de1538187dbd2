#include "cases.hpp"

#include "files.hpp"
#include "kept.hpp"
#include "testset.hpp"

namespace pkg {

namespace fs = std::filesystem;
using std::string;
using std::vector;

void prove_2025(Pool& pool, kept::Store& store, const Problem& pb, const std::map<string, Program>& exes, const fs::path& legacy_dir,
                const fs::path& scratch, Extra2025& extra, Faults& faults) {
  extra = {pb.reference, {}, {}};
  vector<ValidationCase>& cases = extra.cases;
  auto built = [&](const string& p) { return !p.empty() && exes.count(p) > 0; };
  // The secret answers: the reference's output as it is, or written out.
  if (built(pb.reference) && fs::is_directory(legacy_dir / "data" / "secret"))
    for (auto& e : fs::directory_iterator(legacy_dir / "data" / "secret")) {
      fs::path ans = fs::path(e.path()).replace_extension(".ans");
      if (e.path().extension() != ".in" || !fs::exists(ans)) continue;
      const Program& ref = exes.at(pb.reference);
      Pool::Slot slot(pool);
      Result r = store.pure_run(ref.path, read_file(e.path().string()), {.args = ref.args, .timeout = 120, .readable = ref.files});
      if (r.out != read_file(ans.string())) extra.answers_by_hand.insert("secret/" + e.path().stem().string());
    }
  Checker checker{built(pb.checker) ? exes.at(pb.checker).path : fs::path(), tolerance_of(pb.validator_flags)};
  for (auto& d : pb.cases) {
    ValidationCase c{d.kind, d.name, d.what, read_file((pb.dir / d.input).string()), "", ""};
    string id = d.kind + " " + d.name + ": ";
    auto fault = [&](const string& why) { faults.add(id + why); };
    if (!built(pb.validator)) {
      fault("not proven: the input validator " + pb.validator + " is not built");
      continue;
    }
    Validity v = validate(pool, store, exes.at(pb.validator).path, c.input);
    if (v.kind == Validity::failed) {
      fault(v.why);
      continue;
    }
    if (d.kind == "invalid_input") {
      if (v.kind == Validity::valid) fault("the input validator accepts it");
      cases.push_back(c);
      continue;
    }
    // An output case: a valid input, the reference's answer, the output.
    if (v.kind == Validity::invalid) {
      fault("the input validator rejects its input " + d.input.string() + " (" + v.why + ")");
      continue;
    }
    if (!built(pb.reference) || (!pb.checker.empty() && !built(pb.checker))) {
      fault("not proven: the reference or the output validator is not built");
      continue;
    }
    const Program& ref = exes.at(pb.reference);
    Result r;
    {
      Pool::Slot slot(pool);
      r = store.pure_run(ref.path, c.input, {.args = ref.args, .timeout = 60, .readable = ref.files});
    }
    if (r.status != 0 || r.signal != 0 || r.timed_out) {
      fault("the reference " + pb.reference + " fails on its input: " + r.err.substr(0, 300));
      continue;
    }
    c.answer = answer_file_bytes(r.out);
    c.output = read_file((pb.dir / d.output).string());
    fs::path base = scratch / d.kind / d.name;
    write_file(base.string() + ".in", c.input);
    write_file(base.string() + ".ans", c.answer);
    write_file(base.string() + ".out", c.output);
    CheckResult check;
    Faults failed;  // the output check itself failed
    {
      Pool::Slot slot(pool);
      check = check_output(checker, {base.string() + ".in", base.string() + ".ans", c.input, c.answer},
                           base.string() + ".out", base.parent_path(), failed);
    }
    if (!failed.empty())
      fault(failed.lines().front());
    else if (check.accepted != (d.kind == "valid_output"))
      fault(string("the output check ") + (check.accepted ? "accepts" : "rejects") + " it" +
            (!check.message.empty() ? " (" + check.message.substr(0, check.message.find('\n')).substr(0, 200) + ")"
             : checker.exe.empty() && !check.accepted ? " (" + string(output_differs) + ")"
                                                      : ""));
    cases.push_back(c);
  }
}

}  // namespace pkg
