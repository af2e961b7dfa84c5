// The level controller on the real gameplay scene: what each level's start shows,
// places and sets, and what it re-applies every frame.
#include "engine/motion/animation.h"
#include "engine/physics/body.h"
#include "engine/render/sky.h"
#include "engine/services/device.h"
#include "engine/services/preferences.h"
#include "engine/ui/controls.h"
#include "engine/vehicle/ai_driver.h"
#include "game/frontend/LevelSlection.h"
#include "game/level/GamePlay.h"
#include "game/level/ground_tags.h"
#include "game/levels.h"
#include "tests/support/real_scenes.h"

namespace {
namespace gameplay_start_test {

using game::GamePlay;
using game::LevelSlection;

struct LevelGameplayStart : test::RealScenes {
  ~LevelGameplayStart() override { LevelSlection::LevelNo = 0; }
  // The frame after the load runs the controller's start. The reference belongs to the scene just
  // loaded, so a test that calls this again must take the new one.
  GamePlay& play(std::int32_t level) {
    LevelSlection::LevelNo = level;
    start("SampleScene");
    frames(1);
    return *GamePlay::instance;
  }
  // The path must name an object with a UiRect, as the result of find is used unchecked.
  float anchored_y(std::string_view path) { return at(path).find<tb::UiRect>()->anchored_position().y; }
};

struct LevelGameplayStartEveryLevel : LevelGameplayStart, ::testing::WithParamInterface<int> {};

TEST_P(LevelGameplayStartEveryLevel, ShowsPlacesAndSetsWhatItsLevelNeeds) {
  const int level = GetParam();
  GamePlay& gp = play(level);
  // Scene names count from 1 while the index counts from 0: index 7 means
  // Levels/Level8/StartPoint8.
  const std::string n = std::to_string(level + 1);
  for (int other = game::first_level; other < game::level_count; ++other) {
    EXPECT_EQ(gp.Levels[static_cast<std::size_t>(other)]->live(), other == level) << "group " << other + 1;
  }
  EXPECT_TRUE(at("Levels/Level" + n + "/StartPoint" + n).live());
  EXPECT_EQ(gp.changeTxt->text(), gp.levelsInfo[static_cast<std::size_t>(level)]);
  const tb::Vec3 marker = at("Levels/Level" + n + "/StartPoint" + n).world_position();
  EXPECT_NEAR(glm::distance(gp.Player->world_position(), marker), 0.0f, 0.05f);
  // The first level starts with the jeep hidden; its opening brings it in later.
  EXPECT_EQ(gp.Player->shown(), level != 0);
  EXPECT_FALSE(gp.Player->find<tb::VehicleController>()->engine_running());
  EXPECT_EQ(gp.sitMen->shown(), level == 0);
  EXPECT_EQ(gp.Mangoboxes->shown(), level == 1);
  EXPECT_EQ(world.find_service<tb::Sky>()->material(), level == 2 ? "dust" : level == 3 ? "rain" : "default");
  EXPECT_EQ(gp.rain->shown(), level == 3);
  EXPECT_EQ(gp.isWind, level == 2);
  EXPECT_EQ(gp.isRain, level == 3);
  // Indexes 4 and 9, the fifth and tenth levels, have no next button, and the remaining two sit
  // lower: restart by 84 (-356 to -440), home by 168 (-438 to -606).
  const bool last_of_mode = level == 4 || level == 9;
  EXPECT_EQ(gp.nextButton->shown(), !last_of_mode);
  frames(6);  // 0.1 s after the start
  EXPECT_FLOAT_EQ(anchored_y("Canvas/winPanel/restart"), last_of_mode ? -440.0f : -356.0f);
  EXPECT_FLOAT_EQ(anchored_y("Canvas/winPanel/home"), last_of_mode ? -606.0f : -438.0f);
  if (level == 7) {
    EXPECT_FALSE(gp.ambulence1->find<tb::AiDriver>()->enabled());
    EXPECT_FALSE(gp.ambulence2->find<tb::AiDriver>()->enabled());
  }
  // The vehicle found before the level's group was shown is the player's jeep.
  EXPECT_EQ(&gp.vehicle->object(), gp.Player.get());
  auto ads = journal.of("ad");
  ASSERT_FALSE(ads.empty());
  EXPECT_EQ(ads.back()["op"], "rect_hide");
}

// Range leaves out its upper bound, so level_count itself is not run. Case names carry the index:
// level7 is the eighth level.
INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelGameplayStartEveryLevel,
                         ::testing::Range(game::first_level, game::level_count),
                         [](const ::testing::TestParamInfo<int>& p) { return "level" + std::to_string(p.param); });

TEST_F(LevelGameplayStart, AnIndexNoLevelHoldsStartsNoLevelAndReadsNothingPastTheLists) {
  // The first index past the end, the one before the start, one far out and the lowest 32-bit
  // value.
  for (const std::int32_t level : {10, -1, 1000, INT32_MIN}) {
    SCOPED_TRACE(level);
    GamePlay& gp = play(level);
    for (const tb::ObjectHandle& group : gp.Levels) EXPECT_FALSE(group->live());
    EXPECT_FALSE(gp.Player->find<tb::VehicleController>()->engine_running());
    // Half a second, so that the button placing checked 0.1 s after a normal start would have come
    // due as well.
    frames(30);
    EXPECT_TRUE(world.fatal_error().empty()) << world.fatal_error();
  }
}

TEST_F(LevelGameplayStart, TestingOverridesTheLevelIndexOnEveryLoad) {
  LevelSlection::LevelNo = 0;
  // play() can't serve here: the two fields must be set after the scene is built and before it
  // becomes active, so that they are in place when the controller's start runs.
  auto build = scenes->begin(world, scenes->index_of("SampleScene"));
  while (!build->step(100000)) {
  }
  auto s = build->take();
  // Taken before the scene is moved into the world. Ownership changes hands but the component
  // stays where it is, so the pointer holds.
  GamePlay* gp = s->find_named("GameController")->find<GamePlay>();
  gp->isTesting = true;
  gp->levelNumber = 3;
  world.activate(std::move(s));
  frames(1);
  // The static index itself is overwritten, not just the choice of group.
  EXPECT_EQ(LevelSlection::LevelNo, 3);
  EXPECT_TRUE(gp->Levels[3]->live());
  EXPECT_FALSE(gp->Levels[0]->live());
}

TEST_F(LevelGameplayStart, MusicAndControlsAreReadEveryFrameAndMusicNeverComesBack) {
  // Written before the load: without an entry the first frame would hide the music, and it would
  // not come back.
  world.prefs().write_int("Music", 1);
  GamePlay& gp = play(2);
  tb::SceneObject& music = at("Levels/Level3/Music3");
  EXPECT_TRUE(music.live());
  auto* layout = tb::find_control_layout(world);
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(layout->layout(), tb::ControlLayout::wheel);

  world.prefs().write_int("Music", 0);
  world.prefs().write_int("Controls", 1);
  frames(1);
  EXPECT_FALSE(music.shown());
  for (const auto& m : gp.allMusics) EXPECT_FALSE(m->shown());
  EXPECT_EQ(layout->layout(), tb::ControlLayout::buttons);

  world.prefs().write_int("Music", 1);
  world.prefs().write_int("Controls", 0);
  frames(3);
  EXPECT_FALSE(music.shown());
  EXPECT_EQ(layout->layout(), tb::ControlLayout::wheel);
  // Wheel to buttons and back makes two; the first frame and the frames with an unchanged
  // preference add none.
  EXPECT_EQ(journal.of("layout").size(), 2u);  // only the real changes
}

// Nothing writes "Music" here, so a missing entry must act like 0.
TEST_F(LevelGameplayStart, AFreshInstallationHidesTheMusic) {
  GamePlay& gp = play(5);
  EXPECT_FALSE(at("Levels/Level6/Music6").shown());
  EXPECT_FALSE(at("bgMusic").shown());
  (void)gp;
}

// lowered tells whether the quality must come down to 1. The limit lies at 3500: 3499 is lowered,
// 3500 is not. A device reporting 0 is left alone although 1 is lowered.
struct QualityCase {
  std::int32_t memory_mb;
  bool lowered;
};

TEST(LevelGameplayStartQuality, SmallDevicesGetTheCheaperQuality) {
  for (const QualityCase c : {QualityCase{3499, true}, QualityCase{3500, false}, QualityCase{0, false},
                              QualityCase{1, true}, QualityCase{8000, false}}) {
    SCOPED_TRACE(c.memory_mb);
    // Read from a separate device with the same memory, so that the cases that aren't lowered
    // compare with the quality such a device starts at.
    const std::int32_t initial = tb::Device(c.memory_mb).quality();
    // A world whose device reports the memory of the case.
    test::RecordingSink sink;
    // Declared after the sink, so the world is destroyed first and the sink outlives it.
    tb::World w;
    w.journal().attach(&sink);
    w.add_service(std::make_unique<tb::Device>(c.memory_mb));
    tb::install_engine(w);
    game::register_game_scripts(w.registry());
    game::install_ground_tags(w);
    std::string error;
    auto scenes = tb::ContentScenes::open(TRAILBOUND_TEST_CONTENT_DIR, error);
    ASSERT_TRUE(tb::load_engine_content(w, TRAILBOUND_TEST_CONTENT_DIR, error)) << error;
    // The world gets a raw pointer while scenes keeps the ownership, so scenes must stay alive as
    // long as the world loads from it.
    w.set_scene_source(scenes.get());
    auto build = scenes->begin(w, scenes->index_of("SampleScene"));
    while (!build->step(100000)) {
    }
    w.activate(build->take());
    w.run_frame(1.0 / 60);
    EXPECT_EQ(tb::device_of(w).quality(), c.lowered ? 1 : initial);
    EXPECT_EQ(sink.of("quality").size(), c.lowered ? 1u : 0u);
    EXPECT_EQ(tb::device_of(w).sleep_timeout(), tb::SleepTimeout::never);
    w.journal().attach(nullptr);
  }
}

// Index 0 is the counter-check: the same car on the same path must pass the waypoint unheld there.
TEST_F(LevelGameplayStart, TheFirstAmbulanceFreezesAtWaypoint44OnlyOnTheEighthLevel) {
  for (const int level : {7, 0}) {
    SCOPED_TRACE(level);
    GamePlay& gp = play(level);
    // On another level the group is hidden; show it so its ambulance drives all the same.
    gp.Levels[7]->show();
    auto* driver = gp.ambulence1->find<tb::AiDriver>();
    auto* body = gp.ambulence1->find<tb::PhysicsBody>();
    // The eighth level's start leaves this driver off, so it is switched on by hand.
    driver->set_enabled(true);
    // 20000 frames are about 333 s of game time. A car that gets stuck ends the loop and fails the
    // ASSERT below instead of hanging the test.
    int guard = 0;
    while (driver->current_waypoint() < 44 && guard++ < 20000) frames(1);
    ASSERT_EQ(driver->current_waypoint(), 44);
    // The driver reached it in this frame's physics; the frame call that follows holds it.
    EXPECT_EQ(body->kinematic(), level == 7);
    // Two more seconds: on the eighth level the hold must last, on the first the body must stay
    // free.
    frames(120);
    EXPECT_EQ(body->kinematic(), level == 7);
  }
}

}  // namespace gameplay_start_test
}  // namespace
