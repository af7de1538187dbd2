#include "kept.hpp"

#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <atomic>
#include <fstream>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <tuple>

namespace pkg::kept {

namespace fs = std::filesystem;
using std::string;
using std::vector;

namespace {

bool read_all(const fs::path& file, string& bytes) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  bytes = s.str();
  return !in.bad();
}

}  // namespace

// The entry's file for a key's hash, marked as used.
fs::path Store::entry(const string& h) {
  if (noted_) {
    std::lock_guard g(noted_->lock);
    noted_->entries.insert(h);
  }
  std::lock_guard g(s_->touched_lock);
  s_->touched.insert(h);
  return s_->dir / h.substr(0, 2) / h;
}

string hash_of(const string& bytes) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), md, &len, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 failed in libcrypto");
  static const char hex[] = "0123456789abcdef";
  string s;
  for (unsigned i = 0; i < len; ++i) s += hex[md[i] >> 4], s += hex[md[i] & 15];
  return s;
}

string hash_of_file(const fs::path& file) {
  static std::mutex lock;
  static std::map<std::tuple<string, long long, long long, long long>, string> known;
  struct stat st {};
  if (stat(file.c_str(), &st) != 0) return "";
  auto id = std::make_tuple(file.string(), static_cast<long long>(st.st_size), static_cast<long long>(st.st_mtim.tv_sec),
                            static_cast<long long>(st.st_mtim.tv_nsec));
  {
    // The lock is dropped while the file is read and hashed, so a large file does not hold up
    // other threads; two that miss together both do the work.
    std::lock_guard g(lock);
    if (auto it = known.find(id); it != known.end()) return it->second;
  }
  string bytes;
  if (!read_all(file, bytes)) return "";
  string h = hash_of(bytes);
  std::lock_guard g(lock);
  return known[id] = h;
}

string hash_of_tree(const fs::path& path) {
  std::error_code ec;
  // The leading "file" or "tree" field keeps a single file and a folder from packing to the same
  // bytes. A path that does not exist still gets a hash, that of an empty second field.
  if (!fs::is_directory(path, ec)) return hash_of(pack({"file", hash_of_file(path)}));
  vector<string> fields = {"tree"};
  vector<fs::path> files;
  for (auto& e : fs::recursive_directory_iterator(path, ec))
    if (e.is_regular_file()) files.push_back(e.path());
  // Directory iteration has no fixed order; sorting makes the hash repeatable.
  std::sort(files.begin(), files.end());
  for (auto& f : files) fields.push_back(fs::relative(f, path).string()), fields.push_back(hash_of_file(f));
  return hash_of(pack(fields));
}

string pack(const vector<string>& fields) {
  string s;
  // {"a", "", "b:c"} becomes "1:a0:3:b:c"; the length says where a field ends, so a colon inside
  // it needs no escape.
  for (auto& f : fields) s += std::to_string(f.size()) + ":" + f;
  return s;
}

std::optional<vector<string>> unpack(const string& bytes) {
  vector<string> fields;
  for (size_t at = 0; at < bytes.size();) {
    size_t colon = bytes.find(':', at);
    // At most 18 digits, so stoull cannot overflow.
    if (colon == string::npos || colon == at || colon - at > 18) return std::nullopt;
    if (bytes.find_first_not_of("0123456789", at) < colon) return std::nullopt;
    size_t len = std::stoull(bytes.substr(at, colon - at));
    // Compares with the bytes left, so no sum can wrap: for "3:ab" two are left and 3 is refused.
    if (len > bytes.size() - colon - 1) return std::nullopt;
    fields.push_back(bytes.substr(colon + 1, len));
    at = colon + 1 + len;
  }
  return fields;
}

Store::Store() : s_(std::make_shared<Shared>()) {}

Store::Store(const fs::path& dir, bool reuse, const string& deciders) : Store() {
  s_->dir = dir, s_->reusing = reuse, s_->decided_by = deciders;
}

string Store::entry_of(const string& key) const { return hash_of(pack({s_->decided_by, key})); }

void Store::prune() {
  if (s_->dir.empty()) return;
  std::lock_guard g(s_->touched_lock);
  std::error_code ec;
  for (auto& d : fs::directory_iterator(s_->dir, ec))
    for (auto& e : fs::directory_iterator(d.path(), ec))
      if (!s_->touched.count(e.path().filename().string())) fs::remove_all(e.path(), ec);
}

void Store::touch(const std::set<string>& entries) {
  std::lock_guard g(s_->touched_lock);
  s_->touched.insert(entries.begin(), entries.end());
}

std::optional<string> Store::get(const string& key) {
  if (s_->dir.empty()) return std::nullopt;
  string h = entry_of(key);
  if (!s_->reusing) {
    std::lock_guard g(s_->touched_lock);
    if (!s_->written.count(h)) return std::nullopt;
  }
  string bytes;
  if (!read_all(entry(h), bytes) || bytes.size() < 65 || bytes[64] != '\n') return std::nullopt;
  string value = bytes.substr(65);
  if (hash_of(value) != bytes.substr(0, 64)) return std::nullopt;
  return value;
}

void Store::put(const string& key, const string& value) {
  if (s_->dir.empty()) return;
  fs::path to = entry(entry_of(key));
  std::error_code ec;
  fs::create_directories(to.parent_path(), ec);
  fs::path tmp = to.string() + ".tmp." + std::to_string(getpid()) + "." + std::to_string(s_->serial++);
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    string head = hash_of(value) + "\n";
    f.write(head.data(), static_cast<std::streamsize>(head.size()));
    f.write(value.data(), static_cast<std::streamsize>(value.size()));
    if (!f) {
      fs::remove(tmp, ec);
      return;
    }
  }
  fs::rename(tmp, to, ec);
  if (ec) {
    fs::remove(tmp, ec);
    return;
  }
  std::lock_guard g(s_->touched_lock);
  s_->written.insert(to.filename().string());
}

string machine() {
  static const string id = [] {
    char host[256] = "";
    // The last byte stays zero, so the name is terminated even when cut short.
    gethostname(host, sizeof host - 1);
    string cpu;
    std::ifstream info("/proc/cpuinfo");
    for (string line; cpu.empty() && std::getline(info, line);)
      if (line.rfind("model name", 0) == 0) cpu = line.substr(line.find(':') + 1);
    return pack({host, cpu, std::to_string(std::thread::hardware_concurrency())});
  }();
  return id;
}

// The kept result under `k`, else the run, kept when it ended on its own.
Result Store::kept_or_run(const fs::path& exe, const string& input, const Options& o, const string& k) {
  if (auto v = get(k))
    if (auto f = unpack(*v); f && f->size() == 3 && f->at(0).size() == 3 && f->at(0).find_first_not_of("0123456789") == string::npos) {
      Result r;
      r.status = std::stoi(f->at(0)), r.out = f->at(1), r.err = f->at(2);
      return r;
    }
  Result r = run(exe.string(), input, o);
  // Only a normal end is the program's own: a time-out, a stop or a signal
  // may come from the machine.
  if (!r.timed_out && !r.stopped && r.signal == 0 && r.status >= 0 && r.status <= 255) {
    char status[4];
    snprintf(status, sizeof status, "%03d", r.status);
    put(k, pack({status, r.out, r.err}));
  }
  return r;
}

Result Store::pure_run(const fs::path& exe, const string& input, const Options& o, const string& tag) {
  vector<string> key = {"run", tag, hash_of_file(exe), hash_of(input), std::to_string(o.timeout),
                        std::to_string(o.cpu_limit), std::to_string(o.memory_mb), std::to_string(o.output_limit_bytes),
                        std::to_string(o.max_processes), o.stdout_path, o.workdir ? "workdir" : ""};
  for (auto& a : o.args) {
    std::error_code ec;
    key.push_back(a);
    if (a.find('/') != string::npos && fs::is_regular_file(a, ec)) key.push_back(hash_of_file(a));
  }
  string k = pack(key);
  // Two threads that ask for the same run at once (the searches of two
  // wrong programs try the same seeds together) share one run: the second
  // waits for the first's result instead of starting the program again.
  // Without a store nothing is kept, nor shared.
  if (s_->dir.empty()) return kept_or_run(exe, input, o, k);
  std::promise<Result> mine;
  std::shared_future<Result> theirs;
  {
    std::lock_guard g(s_->flying_lock);
    auto [at, first] = s_->flying.try_emplace(k, mine.get_future().share());
    if (!first) theirs = at->second;
  }
  if (theirs.valid()) return theirs.get();
  auto landed = [&] {
    std::lock_guard g(s_->flying_lock);
    s_->flying.erase(k);
  };
  try {
    Result r = kept_or_run(exe, input, o, k);
    landed();
    mine.set_value(r);
    return r;
  } catch (...) {
    landed();
    mine.set_exception(std::current_exception());
    throw;
  }
}

}  // namespace pkg::kept
