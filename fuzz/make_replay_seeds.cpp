// Writes a replay and a stored ghost as the game makes them into a folder, for the
// replay fuzzer to start from, and (given a second folder) the same unsealed, for the
// fuzzer that writes their checks: a first byte picking the record, then the replay's
// lines between its header and its end line, or the ghost's bytes between its magic
// and its check.
#include <cstdio>
#include <fstream>
#include <string>

#include "app/replay_file.h"
#include "game/records/ghost_track.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: make_replay_seeds FOLDER [SEALED_FOLDER]\n");
    return 2;
  }
  const std::string folder = argv[1];
  app::Replay r;
  r.build = "native-Debug-clang14-0123456789ab";
  r.content = 0x2097c70c21035189ULL;
  r.scene = "SampleScene";
  r.level = 3;
  r.prefs = {{"Level0", 1}, {"Music", 1}};
  r.times = {{120, 1.0 / 60.0}, {1, 0.016667}, {30, 1.0 / 60.0}};
  r.inputs = {{0, app::ReplayInput::Kind::drive, "", std::nullopt, 0.5f, 0.0f, 0.0f},
              {2, app::ReplayInput::Kind::tap, "Levels/Level4/Cutscen4th/SkipButton4", std::nullopt, 0, 0, 0},
              {3, app::ReplayInput::Kind::call, "GamePlay.EngineSatrtButton", std::nullopt, 0, 0, 0},
              {9, app::ReplayInput::Kind::call, "LevelSlection.Level", 4, 0, 0, 0},
              {40, app::ReplayInput::Kind::drive, "", std::nullopt, 1.0f, -0.25f, 0.0f}};
  const std::string replay = app::write_replay(r);
  std::ofstream(folder + "/level4.replay", std::ios::binary) << replay;

  game::GhostTrack track;
  track.reset();
  track.begin({});
  for (int i = 1; i <= 600; ++i) {
    const float t = static_cast<float>(i) / 60.0f;
    track.advance(static_cast<double>(t),
                  {tb::Vec3(8.0f * t, 0.1f * t, 2.0f * t), tb::Quat(1.0f, 0.0f, 0.01f * t, 0.0f)});
  }
  std::string ghost;
  track.encode(3, r.content, 10000, ghost);
  std::ofstream(folder + "/level4.ghost", std::ios::binary) << ghost;
  if (argc == 3) {
    const std::string sealed = argv[2];
    const std::size_t lines = replay.find('\n') + 1;
    std::ofstream(sealed + "/level4.replay", std::ios::binary)
        << '\0' << replay.substr(lines, replay.rfind("end ") - lines);
    std::ofstream(sealed + "/level4.ghost", std::ios::binary) << '\1' << ghost.substr(4, ghost.size() - 8);
  }
  return 0;
}
