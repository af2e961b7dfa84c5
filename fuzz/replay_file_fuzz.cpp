// Arbitrary bytes as a replay and as a stored ghost, the two records a player may be
// handed from elsewhere. A refused one gives a few words of one line; an accepted
// replay reads back the same once written, an accepted ghost holds only real poses.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/replay_file.h"
#include "fuzz/fuzz_check.h"
#include "game/records/ghost_track.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  app::Replay replay;
  std::string error;
  if (app::read_replay(bytes, replay, error)) {
    // What is accepted is what the file says: written again (numbers in the writer's own
    // form) and read back, it is the same replay.
    const std::string again = app::write_replay(replay);
    app::Replay back;
    if (!app::read_replay(again, back, error) || app::write_replay(back) != again)
      fuzz::broken("an accepted replay does not read back the same once written: " + error);
    if (!std::isfinite(replay.clock.total) || replay.clock.time_scale < 0.0) fuzz::broken("a replay with no clock");
    for (const auto& [count, seconds] : replay.times) {
      if (count == 0 || !(seconds >= 0.0 && seconds <= 1.0)) fuzz::broken("a frame time out of range");
    }
  } else if (!fuzz::one_line(error)) {
    fuzz::broken("a refused replay needs one line of error, got '" + error + "'");
  }

  game::GhostTrack ghost;
  std::int32_t ms = 0;
  error.clear();
  // The fuzzer finds the header's level and content in the bytes themselves.
  const std::int32_t level = size > 4 ? static_cast<std::int32_t>(data[4]) : 0;
  std::uint64_t content = 0;
  for (std::size_t i = 0; i < 8 && 7 + i < size; ++i) content |= static_cast<std::uint64_t>(data[7 + i]) << (8 * i);
  if (ghost.decode(bytes, level, content, ms, error)) {
    if (ghost.empty() || ms < 0) fuzz::broken("an accepted ghost without poses or time");
    for (const game::GhostPose& p : ghost.poses()) {
      const float q = std::sqrt(p.rotation.x * p.rotation.x + p.rotation.y * p.rotation.y +
                                p.rotation.z * p.rotation.z + p.rotation.w * p.rotation.w);
      if (!std::isfinite(p.position.x + p.position.y + p.position.z) || std::fabs(q - 1.0f) > 1e-3f)
        fuzz::broken("an accepted ghost with a pose that is none");
    }
    (void)ghost.at(static_cast<double>(ms) / 1000.0);
  } else if (!fuzz::one_line(error) || !ghost.empty()) {
    fuzz::broken("a refused ghost needs one line of error and no poses, got '" + error + "'");
  }
  return 0;
}
