#include "zip.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace pkg {

namespace fs = std::filesystem;

namespace {

uint32_t crc32(const std::string& data) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t c = 0xffffffffu;
  for (unsigned char b : data) c = table[(c ^ b) & 0xff] ^ (c >> 8);
  return c ^ 0xffffffffu;
}

void put16(std::string& s, uint32_t v) {
  s += char(v & 0xff);
  s += char((v >> 8) & 0xff);
}
void put32(std::string& s, uint32_t v) {
  put16(s, v & 0xffff);
  put16(s, v >> 16);
}

}  // namespace

void write_zip(const fs::path& dir, const fs::path& zip) {
  std::vector<std::string> names;
  for (auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) names.push_back(fs::relative(e.path(), dir).generic_string());
  std::sort(names.begin(), names.end());

  const uint32_t dos_time = 0, dos_date = (2000 - 1980) << 9 | 1 << 5 | 1;  // 2000-01-01 00:00
  std::string out, central;
  for (auto& name : names) {
    std::ifstream f(dir / name, std::ios::binary);
    if (!f) throw std::runtime_error("cannot read " + (dir / name).string());
    std::string data(std::istreambuf_iterator<char>(f), {});
    if (data.size() >= 0xffffffffu || out.size() >= 0xffffffffu || names.size() >= 0xffff)
      throw std::runtime_error(zip.string() + ": too large for a plain zip archive");
    uint32_t crc = crc32(data), size = static_cast<uint32_t>(data.size());
    uint32_t offset = static_cast<uint32_t>(out.size());
    auto common = [&](std::string& s) {  // version needed .. name length, shared by both headers
      put16(s, 10);  // version needed: 1.0 (stored)
      put16(s, 0);   // flags
      put16(s, 0);   // method: stored
      put16(s, dos_time);
      put16(s, dos_date);
      put32(s, crc);
      put32(s, size);
      put32(s, size);
      put16(s, static_cast<uint32_t>(name.size()));
      put16(s, 0);  // extra field length
    };
    put32(out, 0x04034b50);
    common(out);
    out += name;
    out += data;

    put32(central, 0x02014b50);
    put16(central, 3 << 8 | 20);  // made by: Unix, 2.0
    common(central);
    put16(central, 0);                 // comment length
    put16(central, 0);                 // disk
    put16(central, 0);                 // internal attributes
    put32(central, 0100644u << 16);    // external attributes: a regular file, rw-r--r--
    put32(central, offset);
    central += name;
  }
  uint32_t central_at = static_cast<uint32_t>(out.size());
  out += central;
  put32(out, 0x06054b50);
  put16(out, 0);
  put16(out, 0);
  put16(out, static_cast<uint32_t>(names.size()));
  put16(out, static_cast<uint32_t>(names.size()));
  put32(out, static_cast<uint32_t>(central.size()));
  put32(out, central_at);
  put16(out, 0);  // comment length

  std::ofstream z(zip, std::ios::binary | std::ios::trunc);
  if (!z.write(out.data(), static_cast<std::streamsize>(out.size())))
    throw std::runtime_error("cannot write " + zip.string());
}

}  // namespace pkg
