// Writes a replay and a stored ghost as the game makes them into a folder, for the
// replay fuzzer to start from.
#include <cstdio>
#include <fstream>
#include <string>

#include "app/replay_file.h"
#include "game/records/ghost_track.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_replay_seeds FOLDER\n");
    return 2;
  }
  // The folder must already exist, as opening a file for writing does not create it.
  const std::string folder = argv[1];
  app::Replay r;
  r.build = "native-Debug-clang14-0123456789ab";
  r.content = 0x2097c70c21035189ULL;
  r.scene = "SampleScene";
  r.level = 3;
  r.prefs = {{"Level0", 1}, {"Music", 1}};
  // Each pair is a frame count and the seconds each of those frames took: 120 at 1/60, one at
  // 0.016667 and 30 at 1/60 make 151 frames, about 2.52 s.
  r.times = {{120, 1.0 / 60.0}, {1, 0.016667}, {30, 1.0 / 60.0}};
  r.inputs = {{0, app::ReplayInput::Kind::drive, "", std::nullopt, 0.5f, 0.0f, 0.0f},
              {2, app::ReplayInput::Kind::tap, "Levels/Level4/Cutscen4th/SkipButton4", std::nullopt, 0, 0, 0},
              {3, app::ReplayInput::Kind::call, "GamePlay.EngineSatrtButton", std::nullopt, 0, 0, 0},
              {9, app::ReplayInput::Kind::call, "LevelSlection.Level", 4, 0, 0, 0},
              {40, app::ReplayInput::Kind::drive, "", std::nullopt, 1.0f, -0.25f, 0.0f}};
  // The temporary stream closes at the end of the statement, which flushes the file; binary mode
  // keeps the bytes as written.
  std::ofstream(folder + "/level4.replay", std::ios::binary) << app::write_replay(r);

  game::GhostTrack track;
  track.reset();
  track.begin({});
  // Starting at 1 puts the last pose at 600 / 60 = 10 s, which matches the 10000 ms passed to
  // encode.
  for (int i = 1; i <= 600; ++i) {
    const float t = static_cast<float>(i) / 60.0f;
    track.advance(static_cast<double>(t),
                  {tb::Vec3(8.0f * t, 0.1f * t, 2.0f * t), tb::Quat(1.0f, 0.0f, 0.01f * t, 0.0f)});
  }
  std::string ghost;
  // Uses the replay's level index and content value, so both seeds describe the same level of the
  // same content.
  track.encode(3, r.content, 10000, ghost);
  std::ofstream(folder + "/level4.ghost", std::ios::binary) << ghost;
  return 0;
}
