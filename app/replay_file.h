#pragma once
// Replays: a run's player input by frame, with what it needs to play back to the same
// frame (the build, the content, where it started, the clock, the stored settings).
// Plain text, one item a line:
//
//   trailbound replay 1
//   build native-Release-gnu12-243a56d44de5
//   content 8c0d2f6e1a7b3c95
//   start SampleScene 3            scene name, then the level index the run began with
//   clock 0x0p+0 0 0x0p+0 0x1p+0   total time, frame, physics accumulator, time scale
//   pref Level0 1                  the game's stored values the run began with
//   time 2676 0x1.1111111111111p-6 that many frames of that frame time (s)
//   12 tap Levels/Level1/Cutscen1st/SkipButton1
//   40 drive 1 -0.25 0             frame, then what the player did in it
//   41 call GamePlay.EngineSatrtButton
//   hash 1 0f3e...(16 hex digits)  the state at the end of the frame that began the run's
//                                  second 1 (app/state_hash.h), then 2, 3, ...; a
//                                  replay without hash lines is played unchecked
//   end 1a2b3c4d                   FNV-1a 32 of every byte before this line
//
// Frames count from 1, the run's first frame; an input of frame 0 applies before it.
// Numbers that must come back exactly are hex floats.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/world.h"

namespace app {

struct ReplayInput {
  enum class Kind { tap, call, drive };
  std::uint64_t frame = 0;
  Kind kind = Kind::tap;
  std::string target;  ///< tap: the button's object path; call: "Script.Handler"
  std::optional<std::int32_t> arg;
  float throttle = 0.0f, steer = 0.0f, brake = 0.0f;
};

struct Replay {
  std::string build;
  std::uint64_t content = 0;
  std::string scene;       ///< the scene the run started in
  std::int32_t level = 0;  ///< the level index when it started
  tb::ClockState clock;
  std::vector<std::pair<std::string, std::int32_t>> prefs;
  std::vector<std::pair<std::uint64_t, double>> times;  ///< runs of frames with one frame time
  std::vector<ReplayInput> inputs;                      ///< in the order they were made
  /// The state hash at each whole second of the run's game time: (second, hash), the
  /// seconds rising.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> hashes;

  std::uint64_t frames() const;
  /// Frame time of frame n (1-based); 0 past the end.
  double frame_time(std::uint64_t n) const;
};

/// The whole seconds of game time a run has played: seconds since it began (at the
/// replay's recorded clock), rounded down. A replay's state hashes are taken at the end
/// of the frame where this grows.
std::uint64_t run_seconds(const Replay& replay, double total);

/// A replay larger than this is none of ours.
constexpr std::size_t replay_file_limit = 16u << 20;

/// What a replay may hold, so that every replay plays to its end in bounded time and
/// memory; a file past any of these is refused as it is read:
/// at most a day of frames at 60 a second (every run is fewer), at most
/// replay_pref_limit pref lines of keys of at most replay_key_limit bytes, and a clock
/// whose total is 0 to replay_clock_limit s, whose frame is at most replay_frame_limit,
/// whose physics accumulator is 0 to 1 s and whose time scale is 0 to replay_scale_limit.
constexpr std::uint64_t replay_frames_limit = 24ull * 60 * 60 * 60;
constexpr std::size_t replay_pref_limit = 4096;
constexpr std::size_t replay_key_limit = 256;
constexpr double replay_clock_limit = 1e8;
constexpr std::uint64_t replay_frame_limit = 1ull << 40;
constexpr double replay_scale_limit = 100.0;

/// The replay as text.
std::string write_replay(const Replay& replay);

/// Reads text as a replay. False, with error saying what is wrong ("not a replay",
/// "truncated", "damaged", "line 9: ..."), otherwise. Checks the form only, not whether
/// it was made by this build or with this content (see replay_mismatch).
bool read_replay(const std::string& text, Replay& out, std::string& error);

/// Why this game cannot play replay back, in a few words, or "": made by another build
/// or with other content (say which).
std::string replay_mismatch(const Replay& replay, std::string_view build, std::uint64_t content);

/// Reads the replay file at path: a plain file of at most replay_file_limit bytes,
/// checked as read_replay does. error names the file.
bool read_replay_file(const std::string& path, Replay& out, std::string& error);

}  // namespace app
