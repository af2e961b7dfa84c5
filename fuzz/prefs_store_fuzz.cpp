// Arbitrary bytes as the stored-preferences file: written as the store, looked at as
// `prefs list` does, then opened, read, written and closed, then opened again. Whatever
// the bytes, a look must leave the folder as it was; the game must get a working store,
// one-line warnings, a damaged file moved aside unchanged, and a value it saved must be
// there on the next open.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/services/prefs_store.h"
#include "fuzz/fuzz_check.h"
#include "game/game_keys.h"

namespace {

namespace fs = std::filesystem;

// The run's private folder (made in LLVMFuzzerInitialize).
const std::string& folder() { return fuzz::run_folder("trailbound-fuzz-prefs-"); }

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  folder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (const auto& entry : fs::directory_iterator(folder())) fs::remove_all(entry.path());
  const std::string path = folder() + "/prefs.sqlite";
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    if (!out) fuzz::broken("cannot write " + path);
  }

  std::vector<std::string> warnings;
  const tb::PrefsWarning warn = [&](std::string_view line) { warnings.emplace_back(line); };
  {
    // A look (prefs list) reads or refuses, and leaves the folder exactly as it was.
    std::string refusal;
    const auto look = tb::open_prefs_store(path, warn, tb::PrefsAccess::look, refusal);
    if (!look && !fuzz::one_line(refusal)) fuzz::broken("a refusal of more than one line: " + refusal);
    if (!warnings.empty()) fuzz::broken("a look warned: " + warnings[0]);
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(folder())) {
      (void)entry;
      ++files;
    }
    if (files != 1 || slurp(path) != bytes) fuzz::broken("a look changed the folder or the file");
  }
  bool saved = false;
  bool on_file = false;
  {
    const auto store = tb::open_prefs_store(path, warn);
    on_file = store->location() == path;
    std::int64_t sum = 0;
    for (std::string_view key : game::game_keys) sum += store->read(key);
    const std::size_t count = store->entries().size();
    saved = store->write("Level3", 1);
    saved = store->write("Music", static_cast<std::int32_t>((sum + static_cast<std::int64_t>(count)) & 0xff)) && saved;
    if (store->read("Level3") != 1) fuzz::broken("a written value does not read back");
  }
  for (const std::string& w : warnings) {
    if (!fuzz::one_line(w)) fuzz::broken("a warning of more than one line: " + w);
  }
  if (warnings.size() > 2) fuzz::broken("more than two warnings for one open and two writes");

  // A file the store would not use is kept, byte for byte, beside the fresh one.
  for (const auto& entry : fs::directory_iterator(folder())) {
    const std::string name = entry.path().filename().string();
    const bool copy = name.rfind("prefs.sqlite.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
                      name.find("-shm") == std::string::npos && name.find("-journal") == std::string::npos;
    if (copy && slurp(entry.path()) != bytes) fuzz::broken("the moved-aside copy differs from the file found");
  }

  if (on_file && saved) {
    warnings.clear();
    const auto again = tb::open_prefs_store(path, warn);
    if (!warnings.empty()) fuzz::broken("the store just written warns on reopening: " + warnings[0]);
    if (again->read("Level3") != 1) fuzz::broken("a saved value was lost on reopening");
  }
  return 0;
}
