// A replay or a stored ghost whose check matches whatever it holds: the fuzzer's bytes
// with a valid end line or check written over them, as a crafted file would have, so
// that what lies past the check (the clock, the frame counts, a ghost's steps) is
// reached on every input. The first byte picks the record: even a replay (the rest
// its lines after the header), odd a ghost (the rest its bytes after the magic).
#include <cinttypes>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/core/fnv.h"
#include "fuzz/record_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] % 2 == 0) {
    std::string text = "trailbound replay 1\n" + body;
    if (!text.ends_with("\n")) text += "\n";
    char end[32];
    std::snprintf(end, sizeof end, "end %08" PRIx32 "\n", tb::fnv1a32(text));
    fuzz::check_replay(text + end);
    return 0;
  }
  std::string ghost = "TBG1" + body;
  const std::uint32_t check = tb::fnv1a32(ghost);
  for (int i = 0; i < 4; ++i) ghost.push_back(static_cast<char>((check >> (8 * i)) & 0xff));
  const std::int32_t level = ghost.size() > 4 ? static_cast<unsigned char>(ghost[4]) : 0;
  std::uint64_t content = 0;
  for (std::size_t i = 0; i < 8 && 7 + i < ghost.size(); ++i)
    content |= static_cast<std::uint64_t>(static_cast<unsigned char>(ghost[7 + i])) << (8 * i);
  fuzz::check_ghost(ghost, level, content);
  return 0;
}
