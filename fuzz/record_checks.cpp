/*
 * Calls broken at a rule the replay or ghost reader fails to keep. Each check decodes the bytes
 * first: a refusal is judged by its error line and ends the check, while an accepted record has
 * its decoded values tested against their limits. The replay check also passes the record through
 * the writer and reader once more. Neither check keeps state between calls.
 */
#include "fuzz/record_checks.h"

#include <cmath>

#include "app/replay_file.h"
#include "fuzz/fuzz_check.h"
#include "game/records/ghost_track.h"

namespace fuzz {

void check_replay(const std::string& bytes) {
  app::Replay replay;
  std::string error;
  if (!app::read_replay(bytes, replay, error)) {
    if (!one_line(error)) broken("a refused replay needs one line of error, got '" + error + "'");
    return;
  }
  // What is accepted is what the file says: written again (numbers in the writer's own
  // form) and read back, it is the same replay.
  const std::string again = app::write_replay(replay);
  app::Replay back;
  // Two written texts are compared, not two Replay objects, so a field the writer leaves out would
  // go unnoticed here.
  if (!app::read_replay(again, back, error) || app::write_replay(back) != again)
    broken("an accepted replay does not read back the same once written: " + error);
  const tb::ClockState& c = replay.clock;
  // Each range is stated as what must hold and then negated, because a NaN makes both comparisons
  // false and so fails the test. Asking for total > limit instead would let a NaN through.
  if (!(c.total >= 0.0 && c.total <= app::replay_clock_limit) || c.frame > app::replay_frame_limit ||
      !(c.physics_accumulator >= 0.0 && c.physics_accumulator <= 1.0) ||
      !(c.time_scale >= 0.0 && c.time_scale <= app::replay_scale_limit))
    broken("a replay with a clock out of its bounds");
  std::uint64_t frames = 0;
  for (const auto& [count, seconds] : replay.times) {
    if (count == 0 || !(seconds >= 0.0 && seconds <= 1.0)) broken("a frame time out of range");
    frames += count;
    // Tested after each addition, so an excess is caught before later counts could wrap the sum
    // back under the limit.
    if (frames > app::replay_frames_limit) broken("a replay of more frames than a replay may hold");
  }
  if (replay.prefs.size() > app::replay_pref_limit) broken("a replay of more pref lines than a replay may hold");
  for (const auto& [key, value] : replay.prefs) {
    if (key.size() > app::replay_key_limit) broken("a pref key longer than a replay may hold");
  }
  for (const app::ReplayInput& in : replay.inputs) {
    if (in.kind == app::ReplayInput::Kind::tap && in.target.empty()) broken("a tap of no button");
  }
}

void check_ghost(const std::string& bytes, std::int32_t level, std::uint64_t content) {
  game::GhostTrack ghost;
  std::int32_t ms = 0;
  std::string error;
  if (!ghost.decode(bytes, level, content, ms, error)) {
    if (!one_line(error) || !ghost.empty())
      broken("a refused ghost needs one line of error and no poses, got '" + error + "'");
    return;
  }
  if (ghost.empty() || ms < 0) broken("an accepted ghost without poses or time");
  for (const game::GhostPose& p : ghost.poses()) {
    // Length of the rotation, which must lie within 0.001 of 1. For example (1, 0, 0.04, 0) has
    // length about 1.0008 and passes, while (1, 0, 0.05, 0) has about 1.0012 and does not.
    const float q = std::sqrt(p.rotation.x * p.rotation.x + p.rotation.y * p.rotation.y + p.rotation.z * p.rotation.z +
                              p.rotation.w * p.rotation.w);
    // Within what the game ever stores: 2e9 cm each way.
    if (!(std::fabs(p.position.x) <= 2e7f && std::fabs(p.position.y) <= 2e7f && std::fabs(p.position.z) <= 2e7f) ||
        std::fabs(q - 1.0f) > 1e-3f)
      broken("an accepted ghost with a pose that is none");
  }
  (void)ghost.at(static_cast<double>(ms) / 1000.0);
}

}  // namespace fuzz
