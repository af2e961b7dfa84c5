// A replay's state checks: the hash of the simulation's state at each second of game
// time goes into the replay; playing it back compares each, and a playback that parts
// from the recorded run says at which second, in one line with exit 1. A replay without
// hashes still plays; a damaged hash line is refused like any damaged replay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "app/replay_file.h"
#include "engine/core/fnv.h"
#include "tests/support/command_run.h"
#include "tests/support/temp_dir.h"

namespace {

using test::run_command;

constexpr int fps = 60;

// A recorded autopilot run of the third level, read back.
app::Replay recorded_run(const test::TempDir& dir, test::CommandResult& run) {
  const std::string file = dir / "run.replay";
  run =
      run_command({"run", "--level", "2", "--autopilot", "--skip-cutscenes", "--prefs", ":memory:", "--record", file});
  app::Replay r;
  std::string error;
  EXPECT_TRUE(app::read_replay_file(file, r, error)) << error;
  return r;
}

// The first driving input at or after frame, which the autopilot gives every few frames.
app::ReplayInput* drive_from(app::Replay& r, std::uint64_t frame) {
  for (auto& in : r.inputs) {
    if (in.kind == app::ReplayInput::Kind::drive && in.frame >= frame) return &in;
  }
  return nullptr;
}

TEST(AppReplayState, ARunHoldsItsStateEverySecondAndAPlaybackThatPartsSaysWhere) {
  test::TempDir dir;
  test::CommandResult run;
  const app::Replay good = recorded_run(dir, run);
  ASSERT_EQ(run.code, 0) << run.err;
  // One a second of the run's game time, from the first: the level runs about a minute,
  // well past the seconds the cases below change.
  ASSERT_GT(good.hashes.size(), 40u);
  for (std::size_t i = 0; i < good.hashes.size(); ++i) EXPECT_EQ(good.hashes[i].first, i + 1);

  const struct {
    const char* name;
    std::function<std::uint64_t(app::Replay&)> change;  // the second where it parts, 0 for none
    int code;
  } cases[] = {
      {"as recorded", [](app::Replay&) { return std::uint64_t{0}; }, 0},
      {"one driving input changed after ten seconds",
       [](app::Replay& r) {
         app::ReplayInput* in = drive_from(r, 10 * fps + 5);
         in->throttle = in->throttle == 0.5f ? 0.25f : 0.5f;
         return in->frame / fps + 1;  // the state of that frame's end already differs
       },
       1},
      {"one driving input changed in the first second",
       [](app::Replay& r) {
         app::ReplayInput* in = drive_from(r, 1);
         in->steer = in->steer == 1.0f ? -1.0f : 1.0f;
         return in->frame / fps + 1;
       },
       1},
      {"a state hash changed, the inputs as recorded",
       [](app::Replay& r) {
         r.hashes[29].second ^= 1;
         return std::uint64_t{30};
       },
       1},
      {"no hashes (a replay from before they were kept), one input changed",
       [](app::Replay& r) {
         r.hashes.clear();
         app::ReplayInput* in = drive_from(r, 10 * fps);
         in->throttle = in->throttle == 0.5f ? 0.25f : 0.5f;
         return std::uint64_t{0};
       },
       1},  // found by its taps instead: the win panel's tap meets no live button
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    app::Replay r = good;
    const std::uint64_t parts = c.change(r);
    const std::string path = dir.write("case.replay", app::write_replay(r));
    const test::CommandResult played = run_command({"replay", path});
    EXPECT_EQ(played.code, c.code) << played.err;
    if (parts == 0 && c.code == 0) {
      EXPECT_EQ(played.err, "");
    } else if (parts == 0) {
      EXPECT_NE(played.err.find(": the game went another way than the recorded run"), std::string::npos) << played.err;
    } else {
      EXPECT_EQ(played.err, "trailbound replay: " + path + ": parts from the recorded run at second " +
                                std::to_string(parts) + " of its game time (the state differs from the recording's)\n");
    }
    if (c.code == 0 && r.hashes.size() == good.hashes.size()) {
      EXPECT_EQ(played.out, run.out);
    }
  }
}

TEST(AppReplayState, ADamagedOrCutHashLineIsRefusedInOneLineWithExitCode2) {
  test::TempDir dir;
  test::CommandResult run;
  const std::string text = app::write_replay(recorded_run(dir, run));
  ASSERT_EQ(run.code, 0) << run.err;
  const std::size_t at = text.find("\nhash 1 ") + 1;
  ASSERT_NE(at, 0u);
  const std::size_t line_end = text.find('\n', at) + 1;
  const std::string hex = text.substr(at + 7, 16);
  const auto line_no = [&](std::size_t offset) {
    return std::to_string(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n') + 1);
  };
  // The replay with its first hash line replaced and its end line made right again, so
  // that the line itself is what the reader meets.
  const auto with_first_hash_line = [&](const std::string& line) {
    std::string body = text.substr(0, at) + line + "\n" + text.substr(line_end);
    body.erase(body.rfind("end "));
    char end[32];
    std::snprintf(end, sizeof end, "end %08x\n", static_cast<unsigned>(tb::fnv1a32(body)));
    return body + end;
  };
  const std::string expected = "expected: hash SECOND STATE (16 hex digits), the seconds rising from 1";
  const struct {
    const char* name;
    std::string text;
    std::string says;
  } cases[] = {
      {"second 0", with_first_hash_line("hash 0 " + hex), "line " + line_no(at) + ": " + expected},
      {"not hex", with_first_hash_line("hash 1 " + hex.substr(0, 15) + "g"), "line " + line_no(at) + ": " + expected},
      {"a digit short", with_first_hash_line("hash 1 " + hex.substr(1)), "line " + line_no(at) + ": " + expected},
      {"no hash", with_first_hash_line("hash 1"), "line " + line_no(at) + ": " + expected},
      {"a word more", with_first_hash_line("hash 1 " + hex + " 0"), "line " + line_no(at) + ": " + expected},
      {"upper-case hex", with_first_hash_line("hash 1 " + std::string(16, 'A')),
       "line " + line_no(at) + ": " + expected},
      {"seconds not rising", with_first_hash_line("hash 2 " + hex), "line " + line_no(line_end) + ": " + expected},
      {"cut after a hash line", text.substr(0, line_end),
       "truncated (no end line after " + std::to_string(line_end) + " bytes)"},
      {"cut within a hash line", text.substr(0, at + 12),
       "truncated (no end line after " + std::to_string(at + 12) + " bytes)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.write("case.replay", c.text);
    const test::CommandResult played = run_command({"replay", path});
    EXPECT_EQ(played.code, 2);
    EXPECT_EQ(played.out, "");
    EXPECT_EQ(played.err, "trailbound replay: " + path + ": " + c.says + "\n");
  }
}

}  // namespace
