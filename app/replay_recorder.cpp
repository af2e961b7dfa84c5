#include "app/replay_recorder.h"

#include "app/state_hash.h"
#include "engine/core/build_id.h"
#include "engine/services/preferences.h"
#include "engine/ui/drive_input.h"
#include "game/game_keys.h"

namespace app {

void ReplayRecorder::begin(tb::World& world, std::uint64_t content, std::string_view scene, std::int32_t level) {
  end();
  replay_ = Replay{};
  replay_.build = std::string(tb::build_id());
  replay_.content = content;
  replay_.scene = std::string(scene);
  replay_.level = level;
  replay_.clock = world.clock_state();
  // Room for a few minutes of a player's input: a frame of new driving input allocates
  // nothing until then.
  replay_.inputs.reserve(8192);
  replay_.times.reserve(8192);
  replay_.hashes.reserve(4096);
  seconds_ = 0;
  // What the game reads of the store steers the run (the locks, the music, the layout).
  for (std::string_view key : game::game_keys) {
    if (const std::int32_t v = world.prefs().read_int(key); v != 0) replay_.prefs.emplace_back(std::string(key), v);
  }
  world_ = &world;
  first_frame_ = world.time().frame;
  const tb::DriveInput& held = tb::drive_input_of(world);
  if (held.throttle() != 0.0f || held.steer() != 0.0f || held.brake() != 0.0f) {
    drove(held.throttle(), held.steer(), held.brake());
  }
  world.set_input_listener(this);
}

void ReplayRecorder::end() {
  // Another listener that has taken the place stays.
  if (world_ != nullptr && world_->input_listener() == this) world_->set_input_listener(nullptr);
  world_ = nullptr;
}

std::uint64_t ReplayRecorder::frame() const { return world_->time().frame - first_frame_; }

void ReplayRecorder::frame_began() {
  if (world_ == nullptr) return;
  const double dt = world_->time().frame_time;
  // Compared exactly, so that playback gets the same times; 60 frames of one dt make the single
  // entry (60, dt).
  if (!replay_.times.empty() && replay_.times.back().second == dt) {
    ++replay_.times.back().first;
  } else {
    replay_.times.emplace_back(1, dt);
  }
}

void ReplayRecorder::frame_finished() {
  if (world_ == nullptr) return;
  const std::uint64_t second = run_seconds(replay_, world_->time().total);
  if (second <= seconds_) return;
  seconds_ = second;
  replay_.hashes.emplace_back(second, state_hash(*world_));
}

void ReplayRecorder::tapped(const tb::SceneObject& button) {
  // A tap on a button that is not live does nothing; a replay holds only what acted,
  // so that one that finds a button not live has gone another way.
  if (!button.live()) return;
  ReplayInput in;
  in.frame = frame();
  in.kind = ReplayInput::Kind::tap;
  in.target = button.path();
  replay_.inputs.push_back(std::move(in));
}

void ReplayRecorder::called(std::string_view qualified, std::optional<std::int32_t> arg) {
  ReplayInput in;
  in.frame = frame();
  in.kind = ReplayInput::Kind::call;
  in.target = std::string(qualified);
  in.arg = arg;
  replay_.inputs.push_back(std::move(in));
}

void ReplayRecorder::drove(float throttle, float steer, float brake) {
  ReplayInput in;
  in.frame = frame();
  in.kind = ReplayInput::Kind::drive;
  in.throttle = throttle;
  in.steer = steer;
  in.brake = brake;
  replay_.inputs.push_back(std::move(in));
}

}  // namespace app
