// The signals that stop a run without leaving anything half written in the
// output folder.
#pragma once

#include <atomic>
#include <filesystem>

namespace pkg {

// SIGINT, SIGTERM and SIGHUP stop every running program, remove what was
// half written (below `work` and the .writing.* folders of `out`, if given)
// and the sandboxes' files in the temp dir, and end the check with status
// 128 + the signal, from a thread of their own. Threads started before it
// must block those signals themselves.
void stop_on_signals(const std::filesystem::path& out, const std::filesystem::path& work);

// A signal came: the flow writes nothing more; halt_if_stopping() waits
// there for the signal thread to end the check.
extern std::atomic<bool> stopping;
void halt_if_stopping();

}  // namespace pkg
