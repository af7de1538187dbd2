#include "shown.hpp"

#include <algorithm>
#include <string>

namespace pkg {

using std::string;

string utf8_shown(const string& s) {
  string o;
  o.reserve(s.size());
  auto byte = [&](size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0u; };
  auto cont = [&](size_t i) { return (byte(i) & 0xC0) == 0x80; };
  for (size_t i = 0; i < s.size();) {
    unsigned c = byte(i);
    // The length of a well-formed sequence here, 0 for none: no overlong
    // form, no surrogate, nothing above U+10FFFF.
    size_t n = c < 0x80                                                   ? 1
               : c >= 0xC2 && c <= 0xDF && cont(i + 1)                    ? 2
               : c >= 0xE0 && c <= 0xEF && cont(i + 1) && cont(i + 2) &&
                       (c != 0xE0 || byte(i + 1) >= 0xA0) && (c != 0xED || byte(i + 1) < 0xA0)
                   ? 3
               : c >= 0xF0 && c <= 0xF4 && cont(i + 1) && cont(i + 2) && cont(i + 3) &&
                       (c != 0xF0 || byte(i + 1) >= 0x90) && (c != 0xF4 || byte(i + 1) < 0x90)
                   ? 4
                   : 0;
    // A control character but newline and tab (C0, DEL, and C1, which is
    // U+0080..U+009F) would reach a terminal as an escape: each of its
    // bytes is written \xNN too, as a stray byte is.
    const bool control = (n == 1 && c != '\n' && c != '\t' && (c < 0x20 || c == 0x7f)) ||
                         (n == 2 && c == 0xC2 && byte(i + 1) < 0xA0);
    if (n == 0 || control) {
      static const char hex[] = "0123456789abcdef";
      for (size_t k = 0; k < std::max<size_t>(n, 1); ++k, ++i) {
        o += "\\x";
        o += hex[byte(i) >> 4];
        o += hex[byte(i) & 15];
      }
    } else {
      o.append(s, i, n);
      i += n;
    }
  }
  return o;
}

}  // namespace pkg
