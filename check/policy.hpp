// The judging policy of every package, in one place: problem.yaml is written
// from it and the check judges by it, so the two cannot disagree.
#pragma once

namespace pkg {

struct Policy {
  double time_multiplier = 2;       // time limit = slowest accepted run x this, rounded up
  double time_safety_margin = 1.5;  // slow programs must still be over the limit x this
  int memory_mb = 1024;             // memory limit of every run, MiB
  int output_mb = 8;                // output limit of every judged run, MiB: DOMjudge's default (8192 KiB),
                                    // far above the largest answer of these problems (day's, about 2 MB)
};

inline constexpr Policy policy{};

}  // namespace pkg
