// Arbitrary bytes as a replay and as a stored ghost, the two records a player may be
// handed from elsewhere. A refused one gives a few words of one line; an accepted
// replay reads back the same once written, an accepted ghost holds only real poses.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/record_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  fuzz::check_replay(bytes);
  // The fuzzer finds the header's level and content in the bytes themselves.
  const std::int32_t level = size > 4 ? static_cast<std::int32_t>(data[4]) : 0;
  std::uint64_t content = 0;
  for (std::size_t i = 0; i < 8 && 7 + i < size; ++i) content |= static_cast<std::uint64_t>(data[7 + i]) << (8 * i);
  fuzz::check_ghost(bytes, level, content);
  return 0;
}
