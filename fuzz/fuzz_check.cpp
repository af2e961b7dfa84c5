/*
 * Gives the fuzz targets one way to stop a run, a test for error text, and file helpers that end
 * in broken() on failure, so callers have no result to check.
 */
#include "fuzz/fuzz_check.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fuzz {

void broken(const std::string& what) {
  std::fprintf(stderr, "fuzz: %s\n", what.c_str());
  std::abort();
}

bool one_line(const std::string& text) {
  for (const char c : text) {
    // Without the cast, bytes of 0x80 and up would be negative where char is signed and count as
    // control codes.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  }
  return !text.empty();
}

namespace {
std::string& folder() {
  static std::string path;
  return path;
}
void remove_folder() {
  std::error_code ec;
  std::filesystem::remove_all(folder(), ec);
}
}  // namespace

const std::string& run_folder(const char* prefix) {
  // Later calls return the same folder, whatever prefix they pass.
  if (folder().empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) broken("cannot make a temp folder");
    folder() = pattern;
    // Registered after the static path was constructed, so it runs before that string is
    // destroyed.
    std::atexit(remove_folder);
  }
  return folder();
}

void copy_folder(const std::string& from, const std::string& to) {
  std::error_code ec;
  std::filesystem::copy(from, to, std::filesystem::copy_options::recursive, ec);
  if (ec) broken("cannot copy " + from + ": " + ec.message());
}

void write_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) broken("cannot write " + path);
}

}  // namespace fuzz
