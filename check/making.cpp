// Each problem's Making (making.hpp), made from its declaration: read, compared
// with the program lists of the build it came with, and given the contest's
// name as problem.yaml's source unless it names one, its letter in the
// contest, and the contest's license and rights owner.
#include "making.hpp"

#include <algorithm>
#include <type_traits>

#include "contest.hpp"
#include "policy.hpp"

namespace pkg {

using namespace std;
namespace fs = std::filesystem;

Declared declare(const Settings& cfg, const fs::path& work, Pool& pool, kept::Store& store, Progress& progress) {
  Contest contest;
  try {
    contest = read_contest(cfg.source / "contest.txt");
  } catch (const exception&) {  // named where the contest is written
  }
  bool own = fs::equivalent(cfg.source, PKG_SOURCE_DIR);
  map<string, vector<string>> built = own ? built_programs() : map<string, vector<string>>{};
  Declared d;
  for (auto& name : all_problems(cfg.source)) {
    if (!cfg.only.empty() && find(cfg.only.begin(), cfg.only.end(), name) == cfg.only.end()) continue;
    Report r;
    r.problem = name;
    r.time_multiplier = policy.time_multiplier;
    r.time_safety_margin = policy.time_safety_margin;
    try {
      Problem pb = read_problem(cfg.source, name);
      if (pb.source.empty()) pb.source = contest.name;
      pb.license = contest.license;
      pb.rights_owner = contest.rights_owner;
      for (auto& e : contest.problems)
        if (e.problem == name) pb.label = e.label;
      d.builds.push_back(make_unique<Making>(pb, cfg, pool, store, progress, cfg.out / (".writing." + name),
                                            work / name, cfg.out / name, map<string, Program>{}, r));
      if (!own)
        d.builds.back()->faults.warn("the declaration is not compared with a build's program list: another source folder");
      if (own)
        for (auto& m : compare_with_build(pb, built[name])) d.builds.back()->faults.add(m);
    } catch (const exception& e) {
      r.errors.push_back(e.what());
      d.builds.push_back(nullptr);
    }
    d.reports.push_back(r);
  }
  return d;
}

// The marks hold the order: none is made outside its phase (and guarded),
// and a phase takes only the mark of the one before it.
static_assert(!is_default_constructible_v<ProgramsMade> && !is_default_constructible_v<TestsMade> &&
              !is_default_constructible_v<Covered> && !is_default_constructible_v<Answered> &&
              !is_default_constructible_v<DataWritten> && !is_default_constructible_v<AnswersChecked> &&
              !is_default_constructible_v<Listed> && !is_default_constructible_v<Screened> &&
              !is_default_constructible_v<Mutated> && !is_default_constructible_v<Decided>);
static_assert(is_invocable_v<decltype(build_tests), Making&, ProgramsMade> &&
              !is_invocable_v<decltype(build_tests), Making&, Covered>);
static_assert(is_invocable_v<decltype(decide), Making&, Mutated> && !is_invocable_v<decltype(decide), Making&, Screened>);
static_assert(is_invocable_v<decltype(finish), Making&, Decided> && !is_invocable_v<decltype(finish), Making&, Mutated>);

}  // namespace pkg
