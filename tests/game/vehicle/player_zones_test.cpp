// The jeep's zone reactions: every tag entered, stayed in and left, the finish,
// checkpoints, overlapping mud, the water speed limit and the fountain cutting a chime.
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/motion/animation.h"
#include "engine/services/preferences.h"
#include "tests/game/vehicle/player_fixture.h"

namespace {
namespace player_zones_test {

using player_test::PlayerFixture;
using player_test::Zone;
using Names = std::vector<std::string>;

struct ZoneCase {
  const char* name;
  const char* tag;
  // A plain function pointer, so the tables can hold captureless lambdas as well as shared
  // functions such as expect_untouched. The running test passes itself in, which gives the check
  // its world and journal.
  void (*check)(PlayerFixture&);
  friend void PrintTo(const ZoneCase& c, std::ostream* os) { *os << c.name; }
};

// Checks both slip values on all four wheels, so a zone that changed only the steered pair would
// fail. A jeep outside any zone has 0.3 for both.
void expect_grip(PlayerFixture& f, float forward, float sideways) {
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(f.wheel(i).forward_extremum_slip(), forward) << "wheel" << i;
    EXPECT_EQ(f.wheel(i).sideways_extremum_slip(), sideways) << "wheel" << i;
  }
}

// Nothing of the jeep's state moved away from how the scene authored it.
void expect_untouched(PlayerFixture& f) {
  EXPECT_EQ(f.body().drag(), 0.0f);
  expect_grip(f, 0.3f, 0.3f);
  EXPECT_FALSE(f.player().ismudTrue);
  EXPECT_FALSE(f.player().isStone);
  EXPECT_FALSE(f.player().isWaterTrue);
  // Several tags hide their zone when they act, so a zone still shown is part of the proof that
  // nothing happened.
  EXPECT_TRUE(f.shown("Zone"));
  EXPECT_TRUE(f.level_calls().empty());
  // This value comes from the entering test and not from the scene. It would read none if one of
  // the tags that switch interpolation off had matched.
  EXPECT_EQ(f.body().interpolation(), tb::Interpolation::interpolate);
}

// --- Entered ------------------------------------------------------------------

struct VehiclePlayerZonesEnter : PlayerFixture, ::testing::WithParamInterface<ZoneCase> {};

// The jeep starts at z 0, clear of the zone's span of 17 to 23, and is moved straight to its
// centre. The single step that follows is therefore the step of entering, with no staying step
// mixed in.
TEST_P(VehiclePlayerZonesEnter, ReactsOnTheStepOfEntering) {
  load_track({{"Zone", GetParam().tag}});
  // Some tags switch interpolation off, which shows only if it was on beforehand.
  body().set_interpolation(tb::Interpolation::interpolate);
  // Drops what loading and the first frame logged, so the events that the checks look up belong to
  // the entry.
  journal.lines.clear();
  place(20.0f);
  step();
  // A check has no meaning if the trigger did not fire exactly once, so the test stops here in
  // that case. This matters most for the tags that are expected to do nothing.
  ASSERT_EQ(journal.of("zone", "Zone").size(), 1u);
  GetParam().check(*this);
}

INSTANTIATE_TEST_SUITE_P(
    Table, VehiclePlayerZonesEnter,
    ::testing::Values(ZoneCase{"Mud1", "mud1",
                               [](PlayerFixture& f) {
                                 EXPECT_TRUE(f.player().ismudTrue);
                                 EXPECT_EQ(f.body().drag(), 1.5f);
                                 // Shown on entering; the frame then hides it again at standstill.
                                 EXPECT_FALSE(f.journal.of("show", "mudeffect").empty());
                                 // Light mud sets forward and sideways slip apart, 15 and 4, where
                                 // deep mud uses 8 for both.
                                 expect_grip(f, 15.0f, 4.0f);
                                 // The scene authors this animation disabled. Light mud leaves it
                                 // so, and deep mud is the one that turns the highlight on.
                                 EXPECT_FALSE(f.get<tb::AnimationController>("Canvas/butt4x4/high").enabled());
                               }},
                      ZoneCase{"Mud", "mud",
                               [](PlayerFixture& f) {
                                 EXPECT_TRUE(f.player().ismudTrue);
                                 EXPECT_EQ(f.body().drag(), 1.5f);
                                 EXPECT_FALSE(f.journal.of("show", "mudeffect").empty());
                                 expect_grip(f, 8.0f, 8.0f);
                                 EXPECT_TRUE(f.get<tb::AnimationController>("Canvas/butt4x4/high").enabled());
                               }},
                      ZoneCase{"Slip", "slip",
                               [](PlayerFixture& f) {
                                 // Same grip as deep mud, but without its flag or its drag.
                                 expect_grip(f, 8.0f, 8.0f);
                                 EXPECT_FALSE(f.player().ismudTrue);
                                 EXPECT_EQ(f.body().drag(), 0.0f);
                               }},
                      ZoneCase{"Stone", "stone", [](PlayerFixture& f) { EXPECT_TRUE(f.player().isStone); }},
                      ZoneCase{"WaterSetsNoFlagOnEntering", "water",
                               [](PlayerFixture& f) {
                                 // The flag and the speed limit come from staying in the water, so
                                 // one step after the entry neither has changed. The staying tests
                                 // below cover the steps that follow.
                                 EXPECT_FALSE(f.player().isWaterTrue);
                                 EXPECT_EQ(f.controller().top_speed_kmh(), 60.0f);
                               }},
                      ZoneCase{"TutorialStart", "TutorialStart",
                               [](PlayerFixture& f) {
                                 EXPECT_EQ(f.body().drag(), 2.0f);
                                 EXPECT_EQ(f.level_calls(), Names{"GamePlay.CallButton4x4"});
                                 EXPECT_FALSE(f.shown("Zone"));
                               }},
                      ZoneCase{"JeepAttach", "JeepAttach",
                               [](PlayerFixture& f) {
                                 EXPECT_EQ(f.body().interpolation(), tb::Interpolation::none);
                                 EXPECT_FALSE(f.shown("Zone"));
                                 EXPECT_EQ(f.level_calls(), Names{"GamePlay.AttachJeep"});
                                 // The scene authors attachTrigger hidden, so it can be visible
                                 // only if the entry showed it.
                                 EXPECT_TRUE(f.shown("attachTrigger"));
                               }},
                      ZoneCase{"Pick", "pick",
                               [](PlayerFixture& f) {
                                 EXPECT_EQ(f.body().interpolation(), tb::Interpolation::none);
                                 EXPECT_FALSE(f.shown("Zone"));
                                 EXPECT_EQ(f.level_calls(), Names{"GamePlay.Level6_2"});
                               }},
                      ZoneCase{"DoctorPick", "doctorPick",
                               [](PlayerFixture& f) {
                                 EXPECT_EQ(f.body().interpolation(), tb::Interpolation::none);
                                 EXPECT_FALSE(f.shown("Zone"));
                                 EXPECT_EQ(f.level_calls(), Names{"GamePlay.DocterPick"});
                               }},
                      ZoneCase{"MechanicPickKeepsInterpolation", "mechanicPick",
                               [](PlayerFixture& f) {
                                 // Unlike the other two pick-ups, this one hides its zone and
                                 // calls its handler but leaves interpolation on.
                                 EXPECT_EQ(f.body().interpolation(), tb::Interpolation::interpolate);
                                 EXPECT_FALSE(f.shown("Zone"));
                                 EXPECT_EQ(f.level_calls(), Names{"GamePlay.Mechanic"});
                               }},
                      ZoneCase{"Fountain", "fountain",
                               [](PlayerFixture& f) {
                                 // The scene maps the fountain sound to the clip named splash,
                                 // played through the shared Sounds source. Exactly one clip may
                                 // start on entering.
                                 const auto clips = f.journal.of("clip", "Sounds");
                                 ASSERT_EQ(clips.size(), 1u);
                                 EXPECT_EQ(clips[0]["clip"], "splash");
                               }},
                      // Tags compare exactly: a near miss, or a tag that only acts on leaving, does nothing.
                      ZoneCase{"WrongCase", "Mud", expect_untouched},
                      ZoneCase{"TrailingSpace", "mud ", expect_untouched},
                      ZoneCase{"TutorialEndOnEntering", "TutorialEnd", expect_untouched},
                      ZoneCase{"WatEffectLowOnEntering", "WatEffectLow", expect_untouched}),
    props_test::CaseName{});

// --- Stayed -------------------------------------------------------------------

struct VehiclePlayerZonesStay : PlayerFixture, ::testing::WithParamInterface<ZoneCase> {};

// With 4x4-high's 200 km/h set before the zone and again while inside it.
TEST_P(VehiclePlayerZonesStay, ActsOnEveryStepAfterTheFirst) {
  // The first step enters and the next two are staying steps. The 200 km/h limit is put back
  // between those two, so a water limit applied just once would be overwritten and the check would
  // read 200.
  load_track({{"Zone", GetParam().tag}});
  controller().set_top_speed_kmh(200.0f);
  place(20.0f);
  step();
  // Entering alone must not raise the flag. If it did, the later checks could not tell a staying
  // step from the entry.
  EXPECT_FALSE(player().isWaterTrue) << "set on entering";
  step();
  controller().set_top_speed_kmh(200.0f);
  step();
  GetParam().check(*this);
}

INSTANTIATE_TEST_SUITE_P(
    Table, VehiclePlayerZonesStay,
    ::testing::Values(ZoneCase{"WaterLimitsTo50WhateverThe4x4", "water",
                               [](PlayerFixture& f) {
                                 EXPECT_TRUE(f.player().isWaterTrue);
                                 // Still 50 although 200 was set just before the last step, so the
                                 // limit is applied again on each staying step.
                                 EXPECT_EQ(f.controller().top_speed_kmh(), 50.0f);
                                 EXPECT_EQ(f.get<tb::ParticleSystem>("Jeep/watereffect/waterEffect1").start_size(),
                                           1.0f);
                               }},
                      ZoneCase{
                          "ShallowWaterNoLimitSmallSplashes", "WatEffectLow",
                          [](PlayerFixture& f) {
                            EXPECT_TRUE(f.player().isWaterTrue);
                            // Shallow water raises the same flag as deep water but leaves the top
                            // speed alone. It shrinks the splashes to 0.8, where deep water has
                            // 1.0.
                            EXPECT_EQ(f.controller().top_speed_kmh(), 200.0f);
                            for (const char* p : {"Jeep/watereffect/waterEffect1", "Jeep/watereffect/waterEffect2"}) {
                              EXPECT_EQ(f.get<tb::ParticleSystem>(p).start_size(), 0.8f) << p;
                            }
                          }},
                      ZoneCase{"MudStayDoesNothingMore", "mud",
                               [](PlayerFixture& f) {
                                 EXPECT_FALSE(f.player().isWaterTrue);
                                 // The 200 km/h set before the last step survives, so staying in
                                 // mud does not touch the top speed.
                                 EXPECT_EQ(f.controller().top_speed_kmh(), 200.0f);
                               }}),
    props_test::CaseName{});

// --- Left ---------------------------------------------------------------------

struct VehiclePlayerZonesExit : PlayerFixture, ::testing::WithParamInterface<ZoneCase> {};

TEST_P(VehiclePlayerZonesExit, ReactsOnTheStepOfLeaving) {
  load_track({{"Zone", GetParam().tag}});
  place(20.0f);
  // One step to enter and two to stay, so that what staying sets, such as the water flag, is there
  // for the exit to clear.
  step(3);
  // A scale other than one, standing in for a highlight caught halfway. It separates deep mud,
  // whose exit resets the scale, from light mud, whose exit must leave it as it is.
  at("Canvas/butt4x4/high").set_local_scale(tb::Vec3(1.4f, 0.7f, 1.4f));  // mid-highlight
  place(40.0f);
  step();
  // One line for the entry and one for the exit. With fewer, the checks would be looking at a jeep
  // that never left.
  ASSERT_EQ(journal.of("zone", "Zone").size(), 2u);
  GetParam().check(*this);
}

// Shared by both kinds of mud. What differs between them, the 4x4 highlight, is checked in the
// table.
void expect_left_mud(PlayerFixture& f) {
  EXPECT_FALSE(f.player().ismudTrue);
  // The scene authors a drag of 0, so leaving writes its own value of 0.3 and does not bring back
  // what was there before the mud.
  EXPECT_EQ(f.body().drag(), 0.3f);
  EXPECT_FALSE(f.shown("Jeep/mudeffect"));
  EXPECT_FALSE(f.shown("mudsource"));
  expect_grip(f, 0.3f, 0.3f);
  // The scene authors both trails off, so the exit itself must have started them.
  EXPECT_TRUE(f.get<tb::TrailRenderer>("Jeep/tyremarks1").emitting());
  EXPECT_TRUE(f.get<tb::TrailRenderer>("Jeep/tyremarks2").emitting());
  EXPECT_EQ(f.controller().top_speed_kmh(), 60.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, VehiclePlayerZonesExit,
    ::testing::Values(ZoneCase{"Water", "water",
                               [](PlayerFixture& f) {
                                 EXPECT_FALSE(f.player().isWaterTrue);
                                 EXPECT_FALSE(f.shown("Jeep/watereffect"));
                                 EXPECT_FALSE(f.shown("watersource"));
                                 EXPECT_EQ(f.controller().top_speed_kmh(), 60.0f);
                               }},
                      ZoneCase{"Mud1", "mud1",
                               [](PlayerFixture& f) {
                                 expect_left_mud(f);
                                 // Light mud never started the highlight, so its exit does not
                                 // reset the scale set by the test.
                                 EXPECT_EQ(f.at("Canvas/butt4x4/high").local_scale(), tb::Vec3(1.4f, 0.7f, 1.4f));
                               }},
                      ZoneCase{"MudPutsHighBackToScaleOne", "mud",
                               [](PlayerFixture& f) {
                                 expect_left_mud(f);
                                 EXPECT_FALSE(f.get<tb::AnimationController>("Canvas/butt4x4/high").enabled());
                                 EXPECT_EQ(f.at("Canvas/butt4x4/high").local_scale(), tb::Vec3(1.0f));
                               }},
                      ZoneCase{"WatEffectLow", "WatEffectLow",
                               [](PlayerFixture& f) {
                                 EXPECT_FALSE(f.player().isWaterTrue);
                                 EXPECT_FALSE(f.shown("Jeep/watereffect"));
                                 // Leaving sets the size to 1.3, larger than the 0.8 used inside
                                 // the zone.
                                 EXPECT_EQ(f.get<tb::ParticleSystem>("Jeep/watereffect/waterEffect2").start_size(),
                                           1.3f);
                               }},
                      ZoneCase{"TutorialEnd", "TutorialEnd",
                               [](PlayerFixture& f) {
                                 // This tag acts on leaving alone; the entering table holds it to
                                 // doing nothing on the way in.
                                 EXPECT_EQ(f.level_calls(), Names{"GamePlay.CallButton4x4Back"});
                                 EXPECT_FALSE(f.shown("Zone"));
                               }},
                      ZoneCase{"Slip", "slip", [](PlayerFixture& f) { expect_grip(f, 0.3f, 0.3f); }},
                      ZoneCase{"Stone", "stone",
                               [](PlayerFixture& f) {
                                 EXPECT_FALSE(f.player().isStone);
                                 EXPECT_FALSE(f.shown("Jeep/stoneEffect"));
                               }}),
    props_test::CaseName{});

// --- Specific cases -------------------------------------------------------------

using VehiclePlayerZones = PlayerFixture;

struct FinishCase {
  const char* name;
  std::int32_t level;
  // The expected preference name is Level followed by the zero-based level number, so the fourth
  // level, number 3, is stored as Level3.
  const char* key;
  friend void PrintTo(const FinishCase& c, std::ostream* os) { *os << c.name; }
};

struct VehiclePlayerZonesFinish : PlayerFixture, ::testing::WithParamInterface<FinishCase> {};

TEST_P(VehiclePlayerZonesFinish, StoresTheLevelBeforeLevelCompleteAndFiresOnce) {
  // Set before loading, so the scripts start with this level and not with the fixture's 4.
  game::LevelSlection::LevelNo = GetParam().level;
  load_track({{"Finish", "Finish"}});
  journal.lines.clear();
  place(20.0f);
  step();
  EXPECT_EQ(world.prefs().read_int(GetParam().key), 1);
  EXPECT_FALSE(shown("bgMusic"));
  EXPECT_FALSE(shown("Finish"));
  // Puts three kinds of event into one list in journal order. Any other preference write or
  // handler call would land in it too and fail the comparison. Hides are narrowed to the finish
  // zone because bgMusic is hidden as well.
  Names order;
  for (const auto& e : journal.lines) {
    if (e["ev"] == "pref") order.push_back(e["key"]);
    if (e["ev"] == "call") order.push_back(e["handler"]);
    if (e["ev"] == "hide" && e["obj"] == "Finish") order.push_back("hide Finish");
  }
  // The level must be stored before the handler runs, so that the result is already saved when the
  // level completes. The zone is hidden between the two.
  EXPECT_EQ(order, (Names{GetParam().key, "hide Finish", "GamePlay.LevelComplete"}));
  EXPECT_FALSE(controller().engine_running()) << "LevelComplete ran";

  // Back across the finish: the hidden zone does not fire again.
  place(40.0f);
  // Gives the jeep time to be clear of the zone, so that coming back would count as a new entry if
  // the zone were still active.
  step(2);
  place(20.0f);
  step(2);
  EXPECT_EQ(level_calls(), Names{"GamePlay.LevelComplete"});
}

INSTANTIATE_TEST_SUITE_P(Table, VehiclePlayerZonesFinish,
                         ::testing::Values(FinishCase{"FirstLevel", 0, "Level0"},
                                           FinishCase{"FourthLevel", 3, "Level3"},
                                           FinishCase{"TenthLevel", 9, "Level9"}),
                         props_test::CaseName{});

TEST_F(VehiclePlayerZones, EachCheckpointCountsOnceThoughDrivenThroughTwice) {
  // The last field of a zone is raw JSON added after its collider, which is how each gate gets its
  // own Checkpoint component.
  load_track({{"Gate1", "checkpoint", 20.0f, R"(, {"type": "Checkpoint"})"},
              {"Gate2", "checkpoint", 40.0f, R"(, {"type": "Checkpoint"})"}});
  // The gates span z 17 to 23 and 37 to 43, and a jeep at 30 covers 28 to 32, touching neither.
  // The path therefore enters the first gate twice and the second once: three entries, but a count
  // of 2.
  for (float z : {20.0f, 30.0f, 20.0f, 30.0f, 40.0f}) {
    place(z);
    step();
  }
  EXPECT_EQ(player().count, 2);
  EXPECT_EQ(get<tb::Text>("Canvas/countText").text(), "2");
}

TEST_F(VehiclePlayerZones, LeavingOneOfTwoOverlappingMudZonesLeavesTheMud) {
  // Deep mud spans z 17 to 23 and light mud 21 to 27. At 22 the jeep covers 20 to 24 and touches
  // both; at 27 it covers 25 to 29, out of the deep mud but still in the light.
  load_track({{"Deep", "mud", 20.0f}, {"Light", "mud1", 24.0f}});
  place(22.0f);  // in both
  step(3);
  ASSERT_TRUE(player().ismudTrue);
  place(27.0f);  // out of the deep mud only
  step();
  // The flag does not count zones, so one exit clears it, along with drag and grip, while the jeep
  // still stands in light mud.
  EXPECT_FALSE(player().ismudTrue);
  EXPECT_EQ(body().drag(), 0.3f);
  expect_grip(*this, 0.3f, 0.3f);
  EXPECT_FALSE(shown("Jeep/mudeffect"));
  // Mud acts on entering, and the jeep is already inside the light zone, so further steps bring no
  // new entry to raise the flag.
  step(5);
  EXPECT_FALSE(player().ismudTrue) << "staying in the other zone does not set it again";
}

TEST_F(VehiclePlayerZones, LeavingTheFountainCutsACheckpointChimeToo) {
  load_track({{"Gate", "checkpoint", 20.0f, R"(, {"type": "Checkpoint"})"}, {"Fountain", "fountain", 40.0f}});
  place(20.0f);
  step();
  place(40.0f);
  // Ten steps are 0.2 s, short enough for the chime from the gate to be still sounding beside the
  // splash.
  step(10);
  Names playing;
  for (const tb::Voice& v : get<tb::AudioSource>("Sounds").voices()) {
    if (v.active()) playing.emplace_back(v.clip.name());
  }
  // Both clips must be sounding before the exit; otherwise the silence checked below would prove
  // nothing about the chime.
  ASSERT_EQ(playing, (Names{"chime", "splash"}));
  place(60.0f);
  step();
  // Both sounds share one source, and leaving the fountain silences every voice on it, not just
  // the splash.
  for (const tb::Voice& v : get<tb::AudioSource>("Sounds").voices()) EXPECT_FALSE(v.active()) << v.clip.name();
}

TEST_F(VehiclePlayerZones, WaterStartsTheWashOffAfterOneAndAHalfSeconds) {
  load_track({{"Zone", "water"}});
  // The jeep stands still in the water, so the wash-off needs no minimum speed, unlike the
  // colouring in mud, which needs 5 km/h.
  place(20.0f);
  step();
  const int entered = journal.of("zone", "Zone")[0]["frame"];
  while (static_cast<int>(frame()) < entered + 74) step();
  // Step 74 of the 75 that make up 1.5 s at 0.02 s each, so the wash-off must not have begun yet.
  EXPECT_FALSE(changer("Jeep/body").isReverting);
  step();
  EXPECT_TRUE(changer("Jeep/body").isReverting);
  EXPECT_TRUE(changer("Jeep/tyre1").isReverting);
}

}  // namespace player_zones_test
}  // namespace
