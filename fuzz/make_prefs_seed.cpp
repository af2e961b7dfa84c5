// Writes a store the way the game leaves one after some play (levels finished, music
// on, touch controls), for the store fuzzer to start from.
#include <cstdio>
#include <string>

#include "engine/services/prefs_store.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_prefs_seed FILE\n");
    return 2;
  }
  bool ok = true;
  const auto store = tb::open_prefs_store(argv[1], [&](std::string_view line) {
    std::fprintf(stderr, "make_prefs_seed: %.*s\n", static_cast<int>(line.size()), line.data());
    ok = false;
  });
  for (int level = 0; level < 5; ++level) ok = store->write("Level" + std::to_string(level), 1) && ok;
  ok = store->write("Music", 1) && ok;
  ok = store->write("Controls", 1) && ok;
  return ok ? 0 : 1;
}
