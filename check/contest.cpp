// The contest declaration: contest.txt read and every line checked.
#include "contest.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <set>
#include <stdexcept>

namespace pkg {

namespace fs = std::filesystem;
using std::string;
using std::vector;

namespace {

// Testing `a` is enough: when no character is left, both searches give npos. Stripping \r lets a
// file with CRLF line ends read the same.
string trim(const string& s) {
  size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
  return a == string::npos ? "" : s.substr(a, b - a + 1);
}

// Plain comparisons hold for negative chars too, where std::isdigit would be undefined, and they
// do not depend on the locale.
bool digit(char c) { return c >= '0' && c <= '9'; }

// Whether s has the shape of `form`: 9 a digit, + a sign, h a hex digit,
// every other character itself.
bool shaped(const string& s, const string& form) {
  // Equal lengths are what keep form[i] in range below.
  if (s.size() != form.size()) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i], f = form[i];
    bool ok = f == '9'   ? digit(c)
              : f == '+' ? c == '+' || c == '-'
              : f == 'h' ? digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')
                         : c == f;
    if (!ok) return false;
  }
  return true;
}

// Whether s is non-empty and made of the characters that `ok` accepts.
template <class F>
bool made_of(const string& s, F ok) {
  // all_of is true for an empty range, so emptiness has to be refused separately.
  return !s.empty() && std::all_of(s.begin(), s.end(), ok);
}

// "H:MM:SS" in seconds (H of one to four digits), -1 when malformed.
long long duration_seconds(const string& s) {
  // The order of the tests matters: only after shaped() has matched ":99:99" are s[colon + 1] and
  // s[colon + 4], the tens of the minutes and seconds, known to exist. "4:60:00" fails there
  // because '6' > '5'.
  size_t colon = s.find(':');
  if (colon == string::npos || colon < 1 || colon > 4 || !made_of(s.substr(0, colon), digit) ||
      !shaped(s.substr(colon), ":99:99") || s[colon + 1] > '5' || s[colon + 4] > '5')
    return -1;
  // At most four hour digits keep this far from overflow. "4:30:00" gives 4 * 3600 + 30 * 60 + 0 =
  // 16200.
  return std::stoll(s.substr(0, colon)) * 3600 + std::stoll(s.substr(colon + 1, 2)) * 60 + std::stoll(s.substr(colon + 4));
}

}  // namespace

// The year, month, day, hour, minute, second and offset hours and minutes
// of an ISO 8601 time with offset ("2025-10-04T10:00:00+02:00"), or {} when
// it is not one.
vector<int> start_fields(const string& s) {
  if (!shaped(s, "9999-99-99T99:99:99+99:99")) return {};
  vector<int> f;
  // The shape fixes each field's position: the year takes four characters at 0, the others two
  // each. The offset's sign at 19 is skipped, so "-05:00" and "+05:00" give the same fields; a
  // caller that needs the sign reads it from the text.
  for (size_t at : {0, 5, 8, 11, 14, 17, 20, 23}) f.push_back(std::stoi(s.substr(at, at ? 2 : 4)));
  int y = f[0], mo = f[1];
  // 2024 and 2000 are leap years, 1900 and 2025 are not, so 2025-02-29 is refused by the day test
  // below.
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  const int days[] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month is tested before it indexes `days`; the short circuit keeps mo - 1 within 0 to 11.
  // Offsets are accepted up to 14 hours, either sign.
  if (mo < 1 || mo > 12 || f[2] < 1 || f[2] > days[mo - 1] || f[3] > 23 || f[4] > 59 || f[5] > 59 || f[6] > 14 ||
      f[7] > 59)
    return {};
  return f;
}

namespace {

// Splits at runs of whitespace, so extra blanks between the words never yield an empty one.
vector<string> words(const string& s) {
  vector<string> v;
  std::istringstream in(s);
  for (string w; in >> w;) v.push_back(w);
  return v;
}

}  // namespace

Contest read_contest(const fs::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error(file.string() + ": cannot be read (the contest is declared there)");
  Contest c;
  int number = 0;
  auto fail = [&](const string& why) {
    return std::runtime_error(file.string() + (number ? ":" + std::to_string(number) : "") + ": " + why);
  };
  std::map<string, int> seen;  // key -> its line
  std::set<string> problems, labels, colours;
  const vector<string> keys = {"name", "short_name", "start_time", "duration", "penalty_time",
                                "scoreboard_freeze_duration", "license", "rights_owner", "problem"};
  const vector<string> licenses = {"unknown", "public domain", "cc0", "cc by", "cc by-sa", "educational", "permission"};
  for (string line; std::getline(in, line);) {
    ++number;
    string t = trim(line);
    if (t.empty() || t[0] == '#') continue;
    size_t colon = t.find(':');
    if (colon == string::npos) throw fail("\"" + t + "\" is not a \"key: value\" line");
    string key = trim(t.substr(0, colon)), value = trim(t.substr(colon + 1));
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) throw fail("unknown key \"" + key + "\"");
    if (value.empty()) throw fail(key + " has no value");
    if (std::any_of(value.begin(), value.end(), [](char ch) { return (ch >= 0 && ch < ' ') || ch == 0x7f; }))
      throw fail(key + " holds a control character");
    if (key != "problem") {
      if (seen.count(key)) throw fail(key + " given twice (first on line " + std::to_string(seen[key]) + ")");
      seen[key] = number;
    }
    if (key == "name") {
      c.name = value;
    } else if (key == "short_name") {
      if (!made_of(value, [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '.' || ch == '-'; }))
        throw fail("short_name \"" + value + "\" is not an id (letters, digits, _ . -)");
      c.short_name = value;
    } else if (key == "start_time") {
      if (start_fields(value).empty())
        throw fail("start_time \"" + value + "\" is not a time YYYY-MM-DDTHH:MM:SS+HH:MM (ISO 8601 with its offset)");
      c.start_time = value;
    } else if (key == "duration" || key == "scoreboard_freeze_duration") {
      if (duration_seconds(value) < 0) throw fail(key + " \"" + value + "\" is not a duration H:MM:SS");
      (key == "duration" ? c.duration : c.scoreboard_freeze_duration) = value;
    } else if (key == "license") {
      if (std::find(licenses.begin(), licenses.end(), value) == licenses.end())
        throw fail("license \"" + value + "\" is not unknown, public domain, cc0, cc by, cc by-sa, educational or permission");
      c.license = value;
    } else if (key == "rights_owner") {
      // Plain text that every YAML reader takes as it is.
      if (!made_of(value, [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) || string(" .,'()-").find(ch) != string::npos; }) ||
          !std::isalnum(static_cast<unsigned char>(value[0])))
        throw fail("rights_owner \"" + value + "\" is not plain text (letters, digits, spaces and . , ' ( ) -, from a letter or digit)");
      c.rights_owner = value;
    } else if (key == "penalty_time") {
      if (value.size() > 4 || !made_of(value, digit))
        throw fail("penalty_time \"" + value + "\" is not a whole number of minutes");
      c.penalty_time = std::stoi(value);
    } else {
      vector<string> w = words(value);
      if (w.size() != 3) throw fail("problem takes a label, a problem and a colour: \"" + value + "\"");
      ContestEntry e{w[0], w[1], w[2]};
      if (e.label.size() != 1 || e.label[0] < 'A' || e.label[0] > 'Z')
        throw fail("label \"" + e.label + "\" is not an upper-case letter");
      if (!made_of(e.problem, [](char ch) { return (ch >= 'a' && ch <= 'z') || digit(ch) || ch == '_'; }))
        throw fail("\"" + e.problem + "\" is not a problem folder (lower-case letters, digits, _)");
      if (!shaped(e.rgb, "#hhhhhh")) throw fail("colour \"" + e.rgb + "\" is not #RRGGBB");
      std::transform(e.rgb.begin(), e.rgb.end(), e.rgb.begin(), [](char ch) { return static_cast<char>(std::tolower(ch)); });
      if (!problems.insert(e.problem).second) throw fail("problem " + e.problem + " listed twice");
      if (!labels.insert(e.label).second) throw fail("label " + e.label + " given twice");
      if (!colours.insert(e.rgb).second) throw fail("colour " + e.rgb + " given twice");
      c.problems.push_back(e);
    }
  }
  number = 0;
  for (const string& key : keys)
    if (key != "problem" && key != "rights_owner" && !seen.count(key)) throw fail("no " + key + " line");
  if (c.license == "public domain" && seen.count("rights_owner")) {
    number = seen["rights_owner"];
    throw fail("rights_owner given for a problem set in the public domain");
  }
  if (c.license != "public domain" && c.license != "unknown" && !seen.count("rights_owner"))
    throw fail("no rights_owner line (license " + c.license + " needs one)");
  if (c.problems.empty()) throw fail("no problem line");
  number = seen["duration"];
  if (duration_seconds(c.duration) == 0) throw fail("duration is zero");
  number = seen["scoreboard_freeze_duration"];
  if (duration_seconds(c.scoreboard_freeze_duration) > duration_seconds(c.duration))
    throw fail("scoreboard_freeze_duration " + c.scoreboard_freeze_duration + " is longer than the duration " +
               c.duration);
  return c;
}

}  // namespace pkg
