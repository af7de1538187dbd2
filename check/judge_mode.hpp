// Judging new submissions against a package that is already built: its
// folder or its zip, its tests, time limit, memory limit and output check as
// a judge reads them from the package itself, nothing from the sources.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace pkg {

struct JudgeRequest {
  std::filesystem::path package;                   // a package folder or its .zip
  std::vector<std::filesystem::path> submissions;  // files or folders
  std::string expect;                              // "" or one of AC WA TLE RTE MLE OLE CE
  int jobs = 1;  // parallel runs allowed (runs near the limit are re-run alone)
  bool all = false;  // run every test, not only those up to a submission's first failing one
  // Called with the request's scratch folder in the temp dir as soon as it
  // is made, before any thread or run starts (package_check hands it to its
  // signal thread, which removes it when stopped).
  std::function<void(const std::filesystem::path&)> on_work = {};
};

// Judges each submission on the package's tests, up to its first failing
// test unless `all`; prints the table and the verdict lines to `out`; returns 0 when every verdict is the expected one, 1 otherwise.
// Throws std::runtime_error (one line) for a package that cannot be read, a
// submission that does not exist or has an unknown language, an expect= that
// names no verdict, and (after the tables, before the verdict lines) when the
// package's output validator fails on a run: a judging error.
int judge_package(const JudgeRequest& request, std::FILE* out);

}  // namespace pkg
