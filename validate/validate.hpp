// validate.hpp: the strict reader shared by the input validators.
// A validator reads the test exactly in the layout the generators write:
// numbers and words separated by one blank, every line ended by one "\n",
// nothing after the last line. Integers are plain decimal: an optional '-'
// (never "-0"), no '+', no leading zeros. The whole of stdin is read at once;
// a position is a line and a column, both counted from 1, in bytes.
// The first fault ends the program: one line "<program>: line L, column C:
// <what>" on stderr and exit status 43, nothing on stdout. A validator that
// reaches its end returns accept(), 42 (valid).
// Limit coverage: run with the single argument --coverage, a valid input also
// gets on stdout one line "<quantity> <lo> <hi> <min> <max>" per limited
// quantity, in the order the validator first meets them: the bounds it checks
// and the smallest and largest value of this input (over all elements for a
// quantity of many values, e.g. every moment). Every integer read counts
// toward the quantity named in its messages, unless the validator names
// another one or none (a bound that is no limit, such as an endpoint in
// 1..n); note() adds derived quantities. A quantity with no value in this
// input (no edges, so no weight) has no line. Any other arguments, the
// judges' flags, change nothing.
// The same measurement for a problem tool: with the arguments
// --constraints_file <file> (anywhere among the others), a valid input also
// gets in <file> one line per quantity, in the same order:
// "<program>:<quantity> <quantity> <lo reached> <hi reached> <min> <max> <lo> <hi>",
// a bound reached as 1, else 0. A file that cannot be written is a fault of
// the run: one line on stderr and exit status 1.
// Answer mode, as BAPCtools runs an answer validator: with a first argument
// that is no option (does not start with '-'), `<validator> <test.in>
// [arguments] < test.ans`, the input is read from that file (one that cannot
// be read: one line on stderr, exit status 1) and checked as ever, and
// answer() gives a reader of stdin, the test's answer, whose faults say
// "the answer, line L, column C". A validator takes it once the input is
// read and checks the answer's layout and ranges against the input;
// accept() makes sure the answer ends there, and fails with status 1 for a
// validator that never took the answer (it checks no answers). The
// constraints file then gets the answer's quantities, not the input's: an
// answer has no limit of its own, so today none.
// Standard library only; a validator builds from its own source, this header
// and its limits header.
#pragma once

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace validate {

inline constexpr int valid = 42, invalid = 43;

inline const char* program = "validate";  // the name in front of every message
inline const char* part = "";             // what a position is in: "" the input, "the answer, "

struct Pos {
  long long line = 1, column = 1;
};

// `s` in double quotes, bytes outside printable ASCII as \xNN, cut after 20
// bytes, so that a message stays one short readable line.
inline std::string quoted(std::string_view s) {
  std::string q = "\"";
  for (size_t i = 0; i < s.size() && i < 20; ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == '"' || c == '\\')
      q += '\\', q += static_cast<char>(c);
    else if (c >= 32 && c < 127)
      q += static_cast<char>(c);
    else
      q += "\\x", q += "0123456789abcdef"[c >> 4], q += "0123456789abcdef"[c & 15];
  }
  return q + (s.size() > 20 ? "\"..." : "\"");
}

[[noreturn]] inline void fail(Pos where, const std::string& what) {
  std::fprintf(stderr, "%s: %sline %lld, column %lld: %s\n", program, part, where.line, where.column,
               what.c_str());
  std::exit(invalid);
}

class Reader {
 public:
  // Reads all of stdin; `name` goes in front of every message; argv says
  // whether the coverage is asked for.
  Reader(const char* name, int argc, char** argv) {
    program = name;
    coverage_ = argc == 2 && std::string_view(argv[1]) == "--coverage";
    for (int i = 1; i + 1 < argc; ++i)
      if (std::string_view(argv[i]) == "--constraints_file") constraints_file_ = argv[i + 1];
    if (argc >= 2 && argv[1][0] != '-') {
      std::FILE* f = std::fopen(argv[1], "rb");
      if (!f) {
        std::fprintf(stderr, "%s: cannot read the input file %s\n", program, argv[1]);
        std::exit(1);
      }
      answer_mode_ = true;
      read_all(f);
      std::fclose(f);
    } else {
      read_all(stdin);
    }
  }

  // Answer mode: the reader of the answer on stdin (made at the first call);
  // nullptr when the input came on stdin.
  Reader* answer() {
    if (!answer_mode_) return nullptr;
    if (!answer_) {
      part = "the answer, ";
      answer_.reset(new Reader());
      answer_->read_all(stdin);
    }
    return answer_.get();
  }

  Pos here() const { return {line_, static_cast<long long>(at_ - line_start_) + 1}; }
  // Where the last token read begins.
  Pos last() const { return last_; }

  // The next token: the bytes up to the next blank, newline or the end. It
  // must not be empty (no second blank, no empty line, not the end).
  std::string_view read_token(const char* name) {
    last_ = here();
    size_t end = at_;
    while (end < text_.size() && text_[end] != ' ' && text_[end] != '\n') ++end;
    if (end == at_) fail(last_, std::string("expected ") + name + ", found " + found());
    std::string_view t(text_.data() + at_, end - at_);
    at_ = end;
    return t;
  }

  // The next token as an integer in lo..hi, `name` in a message; the value
  // counts toward `quantity` (name unless given, nullptr for none).
  long long read_int(long long lo, long long hi, const char* name) {
    return read_int(lo, hi, name, name);
  }
  long long read_int(long long lo, long long hi, const char* name, const char* quantity) {
    std::string_view t = read_token(name);
    return to_int(t, lo, hi, name, quantity);
  }

  // The token t, read last, as an integer in lo..hi, counted as read_int does.
  long long to_int(std::string_view t, long long lo, long long hi, const char* name,
                   const char* quantity) {
    long long v = checked_int(t, lo, hi, name);
    if (quantity) note(quantity, v, lo, hi);
    return v;
  }

  // Counts v toward `quantity` (no blanks), which the limits bound to lo..hi.
  void note(const char* quantity, long long v, long long lo, long long hi) {
    Seen* q = nullptr;
    for (Seen& s : seen_)
      if (s.name == quantity || std::strcmp(s.name, quantity) == 0) {
        q = &s;
        break;
      }
    if (!q) {
      assert(*quantity && !std::strchr(quantity, ' '));
      seen_.push_back({quantity, lo, hi, v, v});
      return;
    }
    assert(q->lo == lo && q->hi == hi);  // one quantity, one pair of bounds
    if (v < q->min) q->min = v;
    if (v > q->max) q->max = v;
  }

  // The input is valid (in answer mode, and its answer): prints the coverage
  // when asked; main returns this, 42.
  int accept() const {
    if (answer_mode_ && !answer_) {
      std::fprintf(stderr, "%s: checks no answers (answer mode: it never read the answer)\n", program);
      std::exit(1);
    }
    if (answer_) answer_->expect_eof();
    if (coverage_)
      for (const Seen& s : seen_)
        std::printf("%s %lld %lld %lld %lld\n", s.name, s.lo, s.hi, s.min, s.max);
    if (constraints_file_) {
      const std::vector<Seen>& written = answer_ ? answer_->seen_ : seen_;
      std::FILE* f = std::fopen(constraints_file_, "w");
      for (size_t i = 0; f && i < written.size(); ++i) {
        const Seen& s = written[i];
        std::fprintf(f, "%s:%s %s %d %d %lld %lld %lld %lld\n", program, s.name, s.name,
                     s.min == s.lo, s.max == s.hi, s.min, s.max, s.lo, s.hi);
      }
      if (!f || std::fclose(f) != 0) {
        std::fprintf(stderr, "%s: cannot write the constraints file %s\n", program,
                     constraints_file_);
        std::exit(1);
      }
    }
    return valid;
  }

  void expect_space() { expect(' ', "a blank"); }
  void expect_newline() { expect('\n', "the end of the line"); }
  void expect_eof() const {
    if (at_ < text_.size()) fail(here(), "expected the end of the input, found " + found());
  }

 private:
  Reader() = default;  // the answer's

  void read_all(std::FILE* f) {
    char buf[1 << 16];
    for (size_t got; (got = std::fread(buf, 1, sizeof buf, f)) > 0;) text_.append(buf, got);
    if (std::ferror(f)) fail(here(), "cannot read the input");
  }

  // A quantity met so far: its bounds and the extremes of its values.
  struct Seen {
    const char* name;
    long long lo, hi, min, max;
  };

  // t as an integer in lo..hi, else the fault at the last token.
  long long checked_int(std::string_view t, long long lo, long long hi, const char* name) const {
    size_t i = !t.empty() && t[0] == '-' ? 1 : 0;
    auto bad = [&](const char* why) {
      fail(last_, std::string(name) + " " + why + ": " + quoted(t));
    };
    if (!t.empty() && t[0] == '+') bad("has a sign '+'");
    if (i == t.size() || t.find_first_not_of("0123456789", i) != std::string_view::npos)
      bad("is not a decimal integer");
    if (t[i] == '0' && t.size() > i + 1) bad("has a leading zero");
    if (t == "-0") bad("is minus zero");
    // 18 digits always fit; a longer number is out of range for any limits.
    bool fits = t.size() - i <= 18;
    long long v = 0;
    for (size_t j = i; fits && j < t.size(); ++j) v = v * 10 + (t[j] - '0');
    if (i == 1) v = -v;
    if (!fits || v < lo || v > hi)
      fail(last_, std::string(name) + " = " + std::string(t.substr(0, 30)) +
                      (t.size() > 30 ? "..." : "") + " is not in " + std::to_string(lo) + ".." +
                      std::to_string(hi));
    return v;
  }

  void expect(char c, const char* what) {
    if (at_ == text_.size() || text_[at_] != c)
      fail(here(), std::string("expected ") + what + ", found " + found());
    if (c == '\n') line_start_ = at_ + 1, ++line_;
    ++at_;
  }

  // What stands at the current position, for a message.
  std::string found() const {
    if (at_ == text_.size()) return at_ == 0 ? "an empty input" : "the end of the input";
    char c = text_[at_];
    if (c == ' ') return "a blank";
    if (c == '\n') return at_ == line_start_ ? "an empty line" : "the end of the line";
    size_t end = at_;
    while (end < text_.size() && text_[end] != ' ' && text_[end] != '\n') ++end;
    return quoted(std::string_view(text_).substr(at_, end - at_));
  }

  std::string text_;
  size_t at_ = 0, line_start_ = 0;
  long long line_ = 1;
  Pos last_;
  bool coverage_ = false;
  const char* constraints_file_ = nullptr;  // where the coverage goes for a problem tool
  std::vector<Seen> seen_;
  bool answer_mode_ = false;        // the input came from a file, the answer comes on stdin
  std::unique_ptr<Reader> answer_;  // the answer's reader, once taken
};

}  // namespace validate
