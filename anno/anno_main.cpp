// anno_main: reference solution of the anno problem.
// Reads two dates, each "AD <year>" or "<year> BC", and prints how many years
// lie between them on a calendar without a year zero (1 BC is followed by AD 1).
// Idea: map AD y to y and y BC to -y; the distance is |a - b|, less one when
// the two years lie on opposite sides of the missing year zero.
// Time and memory O(1). Default (synchronised) streams.
// A date in neither form ends the program with status 1 and writes nothing.
// Other input outside the contract ends it with status 1, one line on stderr
// and nothing on stdout: a year token that is not a 32-bit number, fewer than
// four tokens, a fifth token, a distance that does not fit in 32 bits.
#include <climits>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>
using namespace std;

// `s` in double quotes, bytes outside printable ASCII as \xNN, so that a
// diagnostic stays one readable line.
string quoted(const string& s) {
  string q = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') q += '\\', q += char(c);
    else if (c >= 32 && c < 127) q += char(c);
    else q += "\\x", q += "0123456789abcdef"[c >> 4], q += "0123456789abcdef"[c & 15];
  }
  return q + "\"";
}

[[noreturn]] void reject(const string& what) {
  cerr << "anno_main: " << what << "\n";
  exit(1);
}

// The year of a year token: the standard base-10 conversion (optional sign,
// digits, anything after the digits ignored). Stops when it does not begin
// with a number or the number does not fit in 32 bits.
int to_year(const string& token, bool negate, const string& date) {
  try {
    int y = stoi(token);
    // The negation of the smallest 32-bit value does not fit either.
    if (negate && y == INT_MIN) throw out_of_range("year");
    return negate ? -y : y;
  } catch (const logic_error&) {
    reject("in the date " + quoted(date) + " the token " + quoted(token) +
           " is not a year (a 32-bit number)");
  }
}

// The next date as a signed year: AD y is y, y BC is -y. The AD test comes
// first, so "AD BC" takes BC as the year (and fails on it).
int parse_number() {
  string first, second;
  if (!(cin >> first)) reject("the input ends early: a date is missing");
  if (!(cin >> second))
    reject("the input ends early: the date starting with " + quoted(first) + " has no second token");
  string date = first + " " + second;
  if (first == "AD") return to_year(second, false, date);
  if (second == "BC") return to_year(first, true, date);
  exit(1);
}

// Years between a and b. Unsigned arithmetic: |a - b| < 2^32 for any two
// 32-bit years, so nothing wraps. The result is the distance whenever that
// fits in 32 bits; otherwise (distance >= 2^31) the conversion wraps it to a
// negative value, which no distance is.
int count_diff(int a, int b) {
  unsigned d = a > b ? unsigned(a) - unsigned(b) : unsigned(b) - unsigned(a);
  if ((a > 0 && b < 0) || (a < 0 && b > 0)) --d;  // no year zero between them
  return int(d);
}

int main() {
  int a = parse_number();
  int b = parse_number();
  string extra;
  if (cin >> extra) reject("data after the second date: " + quoted(extra));
  int d = count_diff(a, b);
  if (d < 0)
    reject("the distance between the years " + to_string(a) + " and " + to_string(b) +
           " does not fit in 32 bits");
  cout << d << "\n";
}
