// The sound player: one-shots overlapping on the shared source and cut together,
// the ground loops following their objects, the static instance across a reload,
// and the animal call repeating back to back without piling up.
#include "game/vehicle/SoundEffects.h"

#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "tests/game/vehicle/props_fixture.h"

namespace {
namespace sound_effects_test {

using game::SoundEffects;
using Names = std::vector<std::string>;

constexpr const char* player = R"({"objects": [
  {"name": "Sounds", "components": [{"type": "AudioSource"}]},
  {"name": "Ground", "children": [
    {"name": "watersource", "shown": false, "components": [{"type": "AudioSource", "clip": "water", "loop": true}]},
    {"name": "mudsource", "shown": false, "components": [{"type": "AudioSource", "clip": "mud", "loop": true}]}]},
  {"name": "SoundEffects", "components": [{"type": "SoundEffects", "source": "Sounds",
    "watersource": "Ground/watersource", "mudsource": "Ground/mudsource",
    "engineStart": "engine", "checkpoint": "chime", "levelcomplete": "complete", "dearvoic": "deer",
    "fountain": "splash", "doorOpen": "open", "doorClose": "close"}]}
]})";

struct VehicleSoundEffects : props_test::PropsFixture {
  tb::AudioSource& source() { return get<tb::AudioSource>("Sounds"); }
  SoundEffects& sounds() { return get<SoundEffects>("SoundEffects"); }
  static Names playing(const tb::AudioSource& s) {
    Names out;
    for (const tb::Voice& v : s.voices()) {
      if (v.active()) out.emplace_back(v.clip.name());
    }
    return out;
  }
  // Frames in which the shared source started a copy of clip.
  std::vector<int> starts_of(const char* clip) const {
    std::vector<int> out;
    for (const auto& e : journal.of("clip", "Sounds")) {
      if (e["clip"] == clip) out.push_back(e["frame"].get<int>());
    }
    return out;
  }
};

struct PairCase {
  const char* name;
  const char* first;
  const char* second;
  Names clips;
  friend void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }
};

struct VehicleSoundEffectsOneShotPairs : VehicleSoundEffects, ::testing::WithParamInterface<PairCase> {};

TEST_P(VehicleSoundEffectsOneShotPairs, TwoInOneFrameBothSoundAndOneStopCutsBoth) {
  const PairCase& c = GetParam();
  load(player);
  frames(1);
  tap([&] {
    ASSERT_TRUE(world.call_handler(std::string("SoundEffects.") + c.first, std::nullopt));
    ASSERT_TRUE(world.call_handler(std::string("SoundEffects.") + c.second, std::nullopt));
  });
  EXPECT_EQ(playing(source()), c.clips);
  ASSERT_EQ(journal.of("clip", "Sounds").size(), 2u);
  frames(30);  // half a second: every clip here is longer
  EXPECT_EQ(playing(source()), c.clips) << "one cut the other short";

  call("SoundEffects.StopFountain");
  EXPECT_TRUE(playing(source()).empty());
  EXPECT_EQ(journal.of("stop", "Sounds").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, VehicleSoundEffectsOneShotPairs,
    ::testing::Values(PairCase{"ChimeDuringLevelComplete", "LevelComplete", "CheckPoint", {"complete", "chime"}},
                      PairCase{"SameDoorTwice", "DoorOpen", "DoorOpen", {"open", "open"}},
                      PairCase{"EngineAndFountain", "EngineStart", "Fountain", {"engine", "splash"}},
                      PairCase{"DoorCloseAndChime", "DoorClose", "CheckPoint", {"close", "chime"}}),
    props_test::CaseName());

struct LoopCase {
  const char* name;
  const char* on;
  const char* off;
  const char* object;
  const char* clip;
  friend void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }
};

struct VehicleSoundEffectsGroundLoops : VehicleSoundEffects, ::testing::WithParamInterface<LoopCase> {};

TEST_P(VehicleSoundEffectsGroundLoops, LoopSoundsWhileShownAndCallingEveryFrameChangesNothing) {
  const LoopCase& c = GetParam();
  load(player);
  const std::string path = std::string("Ground/") + c.object;
  frames(1);
  for (int i = 0; i < 30; ++i) call(std::string("SoundEffects.") + c.on);
  EXPECT_EQ(playing(get<tb::AudioSource>(path)), Names{c.clip});
  EXPECT_EQ(journal.of("show", c.object).size(), 1u);
  EXPECT_EQ(journal.of("clip", c.object).size(), 1u) << "the loop restarted";

  for (int i = 0; i < 3; ++i) call(std::string("SoundEffects.") + c.off);
  EXPECT_FALSE(get<tb::AudioSource>(path).playing());
  EXPECT_EQ(journal.of("hide", c.object).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Table, VehicleSoundEffectsGroundLoops,
                         ::testing::Values(LoopCase{"Water", "watersound", "watersoundOff", "watersource", "water"},
                                           LoopCase{"Mud", "MudSound", "MudSoundOff", "mudsource", "mud"}),
                         props_test::CaseName());

TEST_F(VehicleSoundEffects, InstanceIsTheNewScenesPlayerOnceItHasStarted) {
  load(player);
  EXPECT_FALSE(SoundEffects::instance) << "a player of an earlier world still registered";
  frames(1);
  ASSERT_EQ(SoundEffects::instance.get(), &sounds());

  tap([&] { ASSERT_TRUE(world.load_scene("SampleScene")); });
  // The old scene is gone and the new player has not started yet.
  EXPECT_FALSE(SoundEffects::instance);
  frames(1);
  ASSERT_EQ(SoundEffects::instance.get(), &sounds());
  SoundEffects::instance->CheckPoint();
  EXPECT_EQ(playing(source()), Names{"chime"});
}

TEST_F(VehicleSoundEffects, AnimalCallRepeatsBackToBackWithoutPilingUp) {
  load(player);
  auto& audio = *world.find_service<tb::AudioSystem>();
  // The 0.5 s call at 60 fps: started in frame f, it is heard in frames f to f+29
  // and ends in frame f+30, so the next copy starts in frame f+31.
  for (int f = 1; f <= 200; ++f) {
    tap([&] {
      if (f == 1) {
        EXPECT_TRUE(world.call_handler("SoundEffects.DearVoic", std::nullopt));
      }
      if (f == 40) sounds().CheckPoint();     // another one-shot leaves the call alone
      if (f == 70) audio.set_paused(true);    // the copy of frame 63 holds at 0.1 s...
      if (f == 130) audio.set_paused(false);  // ...and ends 24 frames on, in frame 153
      if (f == 160) sounds().StopFountain();  // a stop cuts it; the call goes on at once
    });
    int deer = 0;
    for (const tb::Voice& v : source().voices()) deer += v.active() && v.clip.name() == "deer" ? 1 : 0;
    ASSERT_LE(deer, 1) << "copies piled up in frame " << f;
  }
  EXPECT_EQ(starts_of("deer"), (std::vector<int>{1, 32, 63, 154, 160, 191}));
  EXPECT_EQ(starts_of("chime"), std::vector<int>{40});
}

}  // namespace sound_effects_test
}  // namespace
