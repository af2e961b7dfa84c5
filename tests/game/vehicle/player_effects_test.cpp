// The jeep's visible ground: splash, spray and stone thresholds, the two poses, the
// playback speed that stays fast, the skid dash to the frame, the 4x4 HUD reset,
// the mud colouring threshold and its late start, and butt4x4 on the first level.
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "tests/game/vehicle/player_fixture.h"

namespace {
namespace player_effects_test {

using player_test::PlayerFixture;
using player_test::Zone;

// The smallest float greater than v. Used beside the limit itself it pins down a strict
// comparison: 5.0f must not show the splash, and the very next float must.
float above(float v) { return std::nextafter(v, 1e9f); }
// The largest float less than v, for positive v, because it steps toward zero. It serves limits
// that include the equal value: 15.0f speeds playback up, the float just under it does not.
float below(float v) { return std::nextafter(v, 0.0f); }

struct GroundCase {
  const char* name;
  bool water;  // else mud
  float kmh;
  bool shown;
  // GoogleTest finds this overload through argument-dependent lookup, so a failing case prints its
  // name instead of the raw bytes of the struct.
  friend void PrintTo(const GroundCase& c, std::ostream* os) { *os << c.name; }
};

struct VehiclePlayerEffectsGroundThreshold : PlayerFixture, ::testing::WithParamInterface<GroundCase> {};

// The flag is set straight on the player instead of by driving into a zone. Without zones the drag
// stays 0, so the speed set before the step is exactly the speed the effects are judged by.
TEST_P(VehiclePlayerEffectsGroundThreshold, ParentAndLoopFollowTheSpeed) {
  const GroundCase& c = GetParam();
  load_track({});
  (c.water ? player().isWaterTrue : player().ismudTrue) = true;
  set_speed(c.kmh);
  step();
  EXPECT_EQ(shown(c.water ? "Jeep/watereffect" : "Jeep/mudeffect"), c.shown);
  EXPECT_EQ(shown(c.water ? "watersource" : "mudsource"), c.shown);
  EXPECT_FALSE(shown(c.water ? "Jeep/mudeffect" : "Jeep/watereffect")) << "the other ground is left alone";
}

// Water and mud have separate limits: at exactly 5 km/h the mud effect shows while the splash does
// not. In both, the limit itself still counts as too slow.
INSTANTIATE_TEST_SUITE_P(Table, VehiclePlayerEffectsGroundThreshold,
                         ::testing::Values(GroundCase{"WaterAt5", true, 5.0f, false},
                                           GroundCase{"WaterJustAbove5", true, above(5.0f), true},
                                           GroundCase{"MudAt3", false, 3.0f, false},
                                           GroundCase{"MudJustAbove3", false, above(3.0f), true},
                                           GroundCase{"MudAt5", false, 5.0f, true}),
                         props_test::CaseName{});

struct StoneCase {
  const char* name;
  float kmh;
  float brake;
  bool shown;
  friend void PrintTo(const StoneCase& c, std::ostream* os) { *os << c.name; }
};

struct VehiclePlayerEffectsStone : PlayerFixture, ::testing::WithParamInterface<StoneCase> {};

// The brake hides the effect only at its full value: at 20 km/h a brake of 0.99 still shows it and
// 1.0 does not. The scene authors stoneEffect hidden, so no case needs a hide in the journal.
TEST_P(VehiclePlayerEffectsStone, ShowsAbove10UnlessFullyBraked) {
  const StoneCase& c = GetParam();
  load_track({});
  player().isStone = true;
  set_speed(c.kmh);
  controller().set_brake(c.brake);
  step();
  EXPECT_EQ(shown("Jeep/stoneEffect"), c.shown);
  EXPECT_TRUE(journal.of("hide", "stoneEffect").empty()) << "no flashing on and off";
}

INSTANTIATE_TEST_SUITE_P(Table, VehiclePlayerEffectsStone,
                         ::testing::Values(StoneCase{"At10", 10.0f, 0.0f, false},
                                           StoneCase{"JustAbove10", above(10.0f), 0.0f, true},
                                           StoneCase{"FullBrake", 20.0f, 1.0f, false},
                                           StoneCase{"AlmostFullBrake", 20.0f, 0.99f, true}),
                         props_test::CaseName{});

struct PoseCase {
  const char* name;
  bool water;
  float kmh;
  friend void PrintTo(const PoseCase& c, std::ostream* os) { *os << c.name; }
};

struct VehiclePlayerEffectsPose : PlayerFixture, ::testing::WithParamInterface<PoseCase> {
  void expect_pose(const char* path, tb::Vec3 position, tb::Vec3 euler) {
    const tb::SceneObject& o = at(path);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(o.local_position()[i], position[i]) << path << " axis " << i;
    // A quaternion and its negation describe the same rotation, so two equal rotations can give a
    // dot product of 1 or -1. The absolute value accepts either sign.
    EXPECT_NEAR(std::fabs(glm::dot(o.local_rotation(), tb::quat_from_euler_degrees(euler))), 1.0f, 1e-6f) << path;
  }
};

// Placed whether shown (moving) or hidden (standing).
TEST_P(VehiclePlayerEffectsPose, FullBrakeFlipsTheEffectAndReleaseFlipsItBackNextFrame) {
  const PoseCase& c = GetParam();
  const char* parent = c.water ? "Jeep/watereffect" : "Jeep/mudeffect";
  load_track({});
  (c.water ? player().isWaterTrue : player().ismudTrue) = true;
  set_speed(c.kmh);
  controller().set_brake(1.0f);
  step();
  // The scene authors no transform for either parent, so this pose has to be written while the
  // step runs. Water and mud share the same pair of poses.
  expect_pose(parent, {1.7f, -0.07f, -2.19f}, {0.0f, -276.821f, 0.0f});
  // Anything short of a full brake counts as released, so 0.99 is enough to flip the effect back
  // on the next step.
  controller().set_brake(0.99f);
  step();
  expect_pose(parent, {-1.82f, -0.07f, 2.49f}, {0.0f, -97.297f, 0.0f});
}

INSTANTIATE_TEST_SUITE_P(Table, VehiclePlayerEffectsPose,
                         ::testing::Values(PoseCase{"WaterMoving", true, 30.0f}, PoseCase{"WaterStanding", true, 0.0f},
                                           PoseCase{"MudMoving", false, 30.0f}, PoseCase{"MudStanding", false, 0.0f}),
                         props_test::CaseName{});

struct PlaybackCase {
  const char* name;
  bool water;
  float kmh;
  float playback;
  friend void PrintTo(const PlaybackCase& c, std::ostream* os) { *os << c.name; }
};

struct VehiclePlayerEffectsPlayback : PlayerFixture, ::testing::WithParamInterface<PlaybackCase> {};

TEST_P(VehiclePlayerEffectsPlayback, FastFrom15AndStaysFastWhenSlow) {
  const PlaybackCase& c = GetParam();
  load_track({});
  (c.water ? player().isWaterTrue : player().ismudTrue) = true;
  set_speed(c.kmh);
  step();
  // 2 km/h is under the 15 km/h playback limit and also under the limits for showing either effect
  // (5 for water, 3 for mud). The faster playback therefore has to survive both the slowdown and
  // the hiding of its parent.
  set_speed(2.0f);
  step(30);
  // Water drives two particle systems and mud one. Each system of the ground under test must have
  // the expected speed.
  const std::vector<const char*> own =
      c.water ? std::vector<const char*>{"Jeep/watereffect/waterEffect1", "Jeep/watereffect/waterEffect2"}
              : std::vector<const char*>{"Jeep/mudeffect/mudEffect1"};
  for (const char* p : own) EXPECT_EQ(get<tb::ParticleSystem>(p).playback_speed(), c.playback) << p;
  const char* other = c.water ? "Jeep/mudeffect/mudEffect1" : "Jeep/watereffect/waterEffect1";
  // The ground that was not driven on keeps normal speed even in the cases that reach 15 km/h.
  EXPECT_EQ(get<tb::ParticleSystem>(other).playback_speed(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Table, VehiclePlayerEffectsPlayback,
                         ::testing::Values(PlaybackCase{"WaterAt15", true, 15.0f, 3.0f},
                                           PlaybackCase{"WaterJustBelow15", true, below(15.0f), 1.0f},
                                           PlaybackCase{"MudAt15", false, 15.0f, 3.0f},
                                           PlaybackCase{"MudJustBelow15", false, below(15.0f), 1.0f}),
                         props_test::CaseName{});

using VehiclePlayerEffects = PlayerFixture;

// At 60 fps: trails on at the exit, then the dash pattern, frame by frame; 4 s
// after the exit the HUD shows 4x4-high and 4x4-low at rest.
TEST_F(VehiclePlayerEffects, LeavingMudDashesTheSkidsAndResetsTheHud) {
  load_track({{"Mud", "mud"}});
  place(20.0f);
  frames(10);
  place(40.0f);
  while (journal.of("zone", "Mud").size() < 2) frames(1);
  // The first zone line is the entry and the second the exit, so the loop above waits for both.
  // Later frame numbers are counted from this one.
  const int exit = journal.of("zone", "Mud")[1]["frame"];
  EXPECT_EQ(controller().top_speed_kmh(), 60.0f);
  // Runs past the last expected switch at frame 156, so the comparison below also covers a few
  // frames in which nothing more may change.
  frames(160);
  for (const char* trail : {"tyremarks1", "tyremarks2"}) {
    std::vector<std::pair<int, bool>> got;
    for (const auto& e : journal.of("trail", trail)) got.emplace_back(e["frame"].get<int>() - exit, e["emitting"]);
    // At 60 fps this is 0.5 s on, then 0.2 s off and 0.3 s on three times, then 0.2 s off, 0.15 s
    // on, 0.1 s off, 0.15 s on, and off for good. For example, the trail stops at frame 30 and
    // resumes at 42, a gap of 12 frames.
    const std::vector<std::pair<int, bool>> want{{0, true},   {30, false},  {42, true},  {60, false},
                                                 {72, true},  {90, false},  {102, true}, {120, false},
                                                 {132, true}, {141, false}, {147, true}, {156, false}};
    EXPECT_EQ(got, want) << trail;
  }
  while (static_cast<int>(frame()) < exit + 239) frames(1);
  // Four seconds are 240 frames, so one frame earlier the HUD must still look as the scene
  // authored it. The next frame swaps the four objects together.
  EXPECT_FALSE(shown("Canvas/butt4x4/high"));
  EXPECT_TRUE(shown("Canvas/butt4x4/low"));
  frames(1);
  EXPECT_TRUE(shown("Canvas/butt4x4/high"));
  EXPECT_FALSE(shown("Canvas/butt4x4/high1"));
  EXPECT_FALSE(shown("Canvas/butt4x4/low"));
  EXPECT_TRUE(shown("Canvas/butt4x4/low1"));
}

struct ColourCase {
  const char* name;
  const char* tag;
  float kmh;
  bool colours;
  friend void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.name; }
};

struct VehiclePlayerEffectsMudColour : PlayerFixture, ::testing::WithParamInterface<ColourCase> {};

// Driven into the mud along the lane; the colouring begins 1.5 s after the entry.
TEST_P(VehiclePlayerEffectsMudColour, StartsAtFiveKmhOneAndAHalfSecondsAfterTheEntry) {
  const ColourCase& c = GetParam();
  // The zone spans z 3 to 9 and the 4 m jeep at z 0 reaches to 2, so it starts outside with 1 m to
  // go and gets there soon even at 5 km/h.
  load_track({{"Mud", c.tag, 6.0f}});
  set_speed(c.kmh, true);
  while (journal.of("zone", "Mud").empty()) step();
  // Steps last 0.02 s, so 1.5 s are 75 steps: nothing may have begun at step 74, and step 75
  // decides.
  const int entered = journal.of("zone", "Mud")[0]["frame"];
  while (static_cast<int>(frame()) < entered + 74) step();
  EXPECT_FALSE(changer("Jeep/body").isChanging);
  step();
  // Mud raises the drag on entry, so a jeep that came in at exactly 5 km/h is slower than that by
  // now. The speed at the entry is what counts, not the speed when the delay ends.
  EXPECT_EQ(changer("Jeep/body").isChanging, c.colours);
  EXPECT_EQ(changer("Jeep/tyre1").isChanging, c.colours);
}

INSTANTIATE_TEST_SUITE_P(Table, VehiclePlayerEffectsMudColour,
                         ::testing::Values(ColourCase{"DeepAt5", "mud", 5.0f, true},
                                           ColourCase{"DeepJustBelow5", "mud", below(5.0f), false},
                                           ColourCase{"LightAt5", "mud1", 5.0f, true},
                                           ColourCase{"LightJustBelow5", "mud1", below(5.0f), false}),
                         props_test::CaseName{});

// Out of the mud before the colouring began: the exit stops any colouring at once,
// and the entry's late start still colours the jeep afterwards.
TEST_F(VehiclePlayerEffects, ColouringStartedBeforeALeaveStillRunsAfterIt) {
  // The zone spans z 17 to 23. Entering at 20 km/h is above the 5 km/h limit, so the delayed start
  // is pending when the jeep leaves.
  load_track({{"Mud", "mud"}});
  set_speed(20.0f);  // across the lane, away from nothing
  place(20.0f);
  step();
  const int entered = journal.of("zone", "Mud")[0]["frame"];
  // Set by hand because the entry's own start is still 75 steps away, and the exit needs a running
  // colouring to stop.
  changer("Jeep/body").isChanging = true;  // an earlier colouring still under way
  step(24);
  // Leaves at step 25 of the 75, well before the delayed start is due.
  place(60.0f);
  step();
  EXPECT_FALSE(changer("Jeep/body").isChanging);
  while (static_cast<int>(frame()) < entered + 75) step();
  EXPECT_TRUE(changer("Jeep/body").isChanging);
  EXPECT_TRUE(changer("Jeep/tyre1").isChanging);
}

struct HudCase {
  const char* name;
  std::int32_t level;
  bool shown_at_start;
  friend void PrintTo(const HudCase& c, std::ostream* os) { *os << c.name; }
};

struct VehiclePlayerEffectsHud : PlayerFixture, ::testing::WithParamInterface<HudCase> {};

TEST_P(VehiclePlayerEffectsHud, FourByFourGroupHiddenOnlyOnTheFirstLevelUntilDeepMud) {
  // Must come before load_track, which runs the first frame and with it the start of the scripts
  // that read the level. The fixture puts the level back to 0 when it is destroyed.
  game::LevelSlection::LevelNo = GetParam().level;
  load_track({{"Mud", "mud"}});
  EXPECT_EQ(shown("Canvas/butt4x4"), GetParam().shown_at_start);
  // Deep mud has to bring the group up on the first level, and must leave it up on the second,
  // where it was already shown.
  place(20.0f);
  step();
  EXPECT_TRUE(shown("Canvas/butt4x4"));
}

INSTANTIATE_TEST_SUITE_P(Table, VehiclePlayerEffectsHud,
                         ::testing::Values(HudCase{"FirstLevel", 0, false}, HudCase{"SecondLevel", 1, true}),
                         props_test::CaseName{});

}  // namespace player_effects_test
}  // namespace
