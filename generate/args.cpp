// Generator parameters; see args.hpp.
#include "args.hpp"

#include "rng.hpp"

ArgMap read_args(int argc, char* argv[]) {
  ArgMap args;
  for (int i = 0; i < argc; ++i) {
    std::string_view a = argv[i];
    size_t eq = a.find('=');
    if (eq == std::string_view::npos) continue;
    std::string_view rest = a.substr(eq + 1);
    args[std::string(a.substr(0, eq))] = std::string(rest.substr(0, rest.find('=')));
  }
  return args;
}

std::optional<std::uint64_t> parse_number(std::string_view text) {
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t v = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') return std::nullopt;
    std::uint64_t d = static_cast<std::uint64_t>(ch - '0');
    if (v > (UINT64_MAX - d) / 10) return std::nullopt;
    v = v * 10 + d;
  }
  return v;
}

std::uint64_t param(const ArgMap& args, const std::string& key, std::uint64_t fallback) {
  auto it = args.find(key);
  if (it == args.end()) return fallback;
  auto v = parse_number(it->second);
  if (!v) stop("argument " + quoted(key) + " is not a number: " + quoted(it->second));
  return *v;
}

std::uint64_t required(const ArgMap& args, const std::string& key) {
  if (!args.count(key)) stop("argument " + quoted(key) + " is missing");
  return param(args, key, 0);
}

std::string quoted(std::string_view text) {
  static const char hex[] = "0123456789abcdef";
  std::string q = "\"";
  for (char ch : text) {
    unsigned char b = static_cast<unsigned char>(ch);
    if (b == '"' || b == '\\') q += '\\', q += ch;
    else if (b >= 32 && b < 127) q += ch;
    else q += "\\x", q += hex[b >> 4], q += hex[b & 15];
  }
  return q + "\"";
}
