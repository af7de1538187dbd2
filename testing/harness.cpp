#include "harness.hpp"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

namespace pkg {

std::string bin(const std::string& program) { return std::string(PKG_BIN_DIR) + "/" + program; }

std::string fresh_dir(const std::string& prefix, const std::string& name) {
  std::filesystem::path p =
      std::filesystem::temp_directory_path() / (prefix + "_" + name + "_" + std::to_string(getpid()));
  // Asking twice for the same prefix and name in one process wipes the first folder, because the
  // path is the same.
  std::filesystem::remove_all(p);
  std::filesystem::create_directories(p);
  return p.string();
}

std::string new_marker(const std::string& prefix) {
  static std::atomic<int> n{0};
  return prefix + "-marker-" + std::to_string(getpid()) + "-" + std::to_string(n++);
}

int marked(const std::string& marker) {
  int n = 0;
  // With this error code a /proc that cannot be opened yields no entries and a count of 0 rather
  // than an exception.
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/proc", ec)) {
    std::string name = e.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    // read(2), not a stream: a process that ends meanwhile is an error to skip.
    int fd = open((e.path() / "cmdline").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    std::string cmdline;
    char buf[4096];
    // Arguments in cmdline are separated by zero bytes, so the length is passed explicitly; the
    // search waits for the whole text, as a marker may straddle two reads.
    for (ssize_t got; (got = read(fd, buf, sizeof buf)) > 0;) cmdline.append(buf, static_cast<size_t>(got));
    close(fd);
    n += cmdline.find(marker) != std::string::npos;
  }
  return n;
}

long own_peak_kb() {
  std::ifstream status("/proc/self/status");
  std::string key;
  long kb = 0;
  while (status >> key && key != "VmHWM:") status.ignore(1 << 20, '\n');
  // If the key was not found the stream has already failed and kb stays 0.
  status >> kb;
  return kb;
}

void expect_case(const std::string& program, const Case& c) {
  SCOPED_TRACE(program + " / " + c.name);
  Options options;
  options.args = c.args;
  Result r = run(bin(program), c.input, options);
  ASSERT_FALSE(r.timed_out) << "time-out";
  if (c.status == aborted) {
    EXPECT_EQ(r.signal, SIGABRT) << "expected a failed assertion; exit status " << r.status;
    EXPECT_EQ(r.out, "") << "nothing may be printed before a failed assertion";
  } else {
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
  }
  if (c.err.empty()) {
    EXPECT_EQ(r.err, "");
  } else {
    EXPECT_NE(r.err.find(c.err), std::string::npos) << "stderr: " << r.err;
  }
  // A rejection (any other exit status than 0) says why in exactly one line.
  if (c.status > 0 && !c.err.empty()) {
    // The first newline must be the last byte: a\nb\n has it at 1, not 3.
    EXPECT_TRUE(!r.err.empty() && r.err.find('\n') == r.err.size() - 1)
        << "a rejection writes exactly one line on stderr: " << r.err;
  }
}

int expect_examples(const std::string& dir, const std::vector<std::string>& programs,
                    const std::function<bool(const std::string&)>& err_ok) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    auto ext = entry.path().extension();
    if (ext == ".in" || ext == ".args") files.push_back(entry.path());
  }
  // Directory order is unspecified, so sorting makes the runs and their messages come in a stable
  // order.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    Options options;
    std::string input;
    if (file.extension() == ".in") {
      input = read_file(file);
    } else {
      std::istringstream lines(read_file(file));
      for (std::string line; std::getline(lines, line);) options.args.push_back(line);
    }
    fs::path plain = fs::path(file).replace_extension(".ans");
    for (const std::string& program : programs) {
      SCOPED_TRACE(program + " on " + file.string());
      // For case1.in and program p this is case1.p.ans, while plain is case1.ans; the copy keeps
      // file itself unchanged, as replace_extension edits in place.
      fs::path own = fs::path(file).replace_extension("." + program + ".ans");
      fs::path ans = fs::exists(own) ? own : plain;
      if (!fs::exists(ans)) {
        ADD_FAILURE() << "no " << plain;
        continue;
      }
      Result r = run(bin(program), input, options);
      EXPECT_FALSE(r.timed_out);
      EXPECT_EQ(r.signal, 0);
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.out, read_file(ans));
      if (err_ok)
        EXPECT_TRUE(err_ok(r.err)) << "stderr: " << r.err;
      else
        EXPECT_EQ(r.err, "");
    }
  }
  return static_cast<int>(files.size());
}

}  // namespace pkg
