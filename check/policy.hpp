// The judging policy of every package, in one place: problem.yaml is written
// from it and the check judges by it, so the two cannot disagree.
#pragma once

namespace pkg {

//
// Every constant that decides a verdict or a compile is a field here: a kept
// result's key holds them all (kept_results.cpp's deciders binds every field by
// name, so a field added here does not build until the key holds it too).
struct Policy {
  double time_multiplier = 2;       // time limit = slowest accepted run x this, rounded up
  double time_safety_margin = 1.5;  // slow programs must still be over the limit x this
  int memory_mb = 1024;             // memory limit of every run, MiB
  int output_mb = 8;                // output limit of every judged run, MiB: DOMjudge's default (8192 KiB),
                                    // far above the largest answer of these problems (day's, about 2 MB)
  double wall_slack = 0.5;          // wall seconds a judged run may take past its CPU cut-off
  int max_processes = 64;           // processes of a judged run alive at once
  long long feedback_cap = 64 << 10;  // the most bytes of a checker's judgemessage.txt read
  double compile_cpu = 120;         // a compile's CPU seconds,
  int compile_memory_mb = 2048;     // memory, MiB,
  long long compile_output = 512ll << 20;  // and bytes written
};

inline constexpr Policy policy{};

}  // namespace pkg
