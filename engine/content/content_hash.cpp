/*
 * Reduces a folder to one 64-bit FNV-1a value by running each file's relative path, bytes and size
 * through the same hash, and writes such a value as hex. Moving the whole folder leaves the value
 * as it was, while renaming a file in it feeds the hash different bytes.
 */
#include "engine/content/content_hash.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/fnv.h"
#include "engine/core/one_line.h"

namespace tb {

namespace {

void mix(std::uint64_t& h, const char* bytes, std::size_t n) { h = fnv1a64(h, std::string_view(bytes, n)); }

}  // namespace

bool content_hash(const std::string& dir, std::uint64_t& hash, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<std::string> files;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), dir, ec).generic_string());
  }
  if (ec) {
    error = one_line("cannot read the content folder " + dir + ": " + ec.message());
    return false;
  }
  // Directory iteration has no set order, so without the sort the same files could hash
  // differently.
  std::sort(files.begin(), files.end());
  std::uint64_t h = fnv64_offset;
  std::vector<char> buffer(1 << 16);
  for (const std::string& rel : files) {
    mix(h, rel.data(), rel.size() + 1);  // with its terminating zero: "ab" + "c" is not "a" + "bc"
    std::ifstream in(fs::path(dir) / rel, std::ios::binary);
    if (!in) {
      error = one_line("cannot read " + (fs::path(dir) / rel).string());
      return false;
    }
    std::uint64_t size = 0;
    // The last, short read fails yet delivers bytes, hence the gcount test: 70000 bytes come as
    // 65536 and then 4464.
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
      const auto n = static_cast<std::size_t>(in.gcount());
      mix(h, buffer.data(), n);
      size += n;
    }
    // Shifts put the low byte first on any machine: 258 gives 2, 1, then six zeros. The size marks
    // where this file's bytes end and the next path begins.
    const char size_bytes[8] = {static_cast<char>(size),       static_cast<char>(size >> 8),
                                static_cast<char>(size >> 16), static_cast<char>(size >> 24),
                                static_cast<char>(size >> 32), static_cast<char>(size >> 40),
                                static_cast<char>(size >> 48), static_cast<char>(size >> 56)};
    mix(h, size_bytes, sizeof size_bytes);
  }
  hash = h;
  return true;
}

std::string hash_text(std::uint64_t hash) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string out(16, '0');
  // Fills from the right, four bits a turn, so leading zeros stay: 42 gives fourteen zeros and
  // then 2a.
  for (int i = 15; i >= 0; --i) {
    out[static_cast<std::size_t>(i)] = hex[hash & 15];
    hash >>= 4;
  }
  return out;
}

}  // namespace tb
