// The tenth level's broken-down jeep and mechanic on the real gameplay scene: the
// level controller's Cutscene10 and MechanicPick, the mid-level scene played to its
// end against skipped. Frames at 60 fps.
#include "engine/directed/directed_scene.h"
#include "engine/physics/body.h"
#include "engine/vehicle/ai_driver.h"
#include "game/frontend/LevelSlection.h"
#include "game/level/GamePlay.h"
#include "tests/game/story/pickup_courses.h"
#include "tests/game/story/story_course.h"
#include "tests/support/real_scenes.h"

namespace {

using game::GamePlay;
using game::LevelSlection;

// LevelNo is static and outlives the fixture, so the destructor puts it back to 0 for the tests
// that follow.
struct StoryMechanic : test::RealScenes {
  StoryMechanic() { begin(); }
  ~StoryMechanic() override { LevelSlection::LevelNo = 0; }
  // Also called in the middle of a test to restart the level. LevelNo must be set before the scene
  // starts, and gp is fetched again because it is a plain pointer to the controller of the scene
  // just loaded.
  void begin() {
    LevelSlection::LevelNo = 9;
    start("SampleScene");
    frames(1);
    level_start = frame();
    gp = GamePlay::instance.get();
  }
  std::uint64_t frame() const { return world.time().frame; }
  // Counts from the given frame, not from now, and runs nothing if that point has passed.
  void run_to(std::uint64_t from, std::uint64_t since) {
    while (frame() < from + since) frames(1);
  }
  // The frame returned is the one the pick-up's first events are journaled in, so they stand at 0
  // in mechanic_course.
  std::uint64_t pick_up() {
    tap([&] { gp->Mechanic(); });
    return frame();
  }
  float drag(const GamePlay::Obj& o) const { return o->find<tb::PhysicsBody>()->drag(); }
  GamePlay* gp = nullptr;
  std::uint64_t level_start = 0;
};

TEST_F(StoryMechanic, BrokenDownJeepLurchesThreeTimesAndStopsAt15_8s) {
  // Skipping the opening ends nothing: the breakdown runs on its own clock.
  for (const bool skipped : {false, true}) {
    SCOPED_TRACE(skipped);
    // The first pass uses the level the constructor began; the second restarts it and skips after
    // one second.
    if (skipped) {
      begin();
      frames(60);
      gp->SkipButton();
    }
    // Each lurch holds drag 4 for 30 frames and they come 90 apart, at 660, 750 and 840. Frame 672
    // falls inside the first, 720 between the first and second, and 1000 after the stop at 948,
    // which is 15.8 s.
    run_to(level_start, 672);  // 11.2 s
    EXPECT_FLOAT_EQ(drag(gp->jeep10), 4.0f);
    run_to(level_start, 720);  // 12 s
    EXPECT_FLOAT_EQ(drag(gp->jeep10), 0.01f);
    run_to(level_start, 1000);
    EXPECT_FLOAT_EQ(drag(gp->jeep10), 50.0f);
    EXPECT_FALSE(gp->jeep10->find<tb::VehicleController>()->engine_running());
    EXPECT_FALSE(gp->jeep10->find<tb::AiDriver>()->enabled());
    const std::vector<std::string> expected = {
        "660:drag:jeep10=4",    "690:drag:jeep10=0.01",  "750:drag:jeep10=4",
        "780:drag:jeep10=0.01", "840:drag:jeep10=4",     "870:drag:jeep10=0.01",
        "948:drag:jeep10=50",   "948:engine:jeep10=off", "948:ai:jeep10=off",
    };
    // Watching jeep10 alone leaves out what the skip does to other objects, so both passes can
    // share one list.
    EXPECT_EQ(story_test::course(journal.lines, level_start, {"jeep10"}), expected);
  }
}

TEST_F(StoryMechanic, JeepDrivesAheadThenStandsBrokenDown) {
  const tb::Vec3 parked = gp->jeep10->world_position();
  // Frame 660 is where the first lurch begins, so the distance covers the free drive before it.
  run_to(level_start, 660);
  EXPECT_GT(glm::distance(gp->jeep10->world_position(), parked), 30.0f) << "it drives ahead from the start";
  run_to(level_start, 1200);
  const tb::Vec3 stopped = gp->jeep10->world_position();
  frames(300);
  EXPECT_LT(glm::distance(gp->jeep10->world_position(), stopped), 0.05f);
}

TEST_F(StoryMechanic, PickUpHoldsTheJeepOnTheMarkerWhileTheSceneRunsToItsEnd) {
  frames(120);
  const std::uint64_t from = pick_up();
  const tb::SceneObject& marker = *gp->pickMechanic;
  EXPECT_LT(glm::distance(gp->Player->world_position(), marker.world_position()), 1e-3f);
  // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
  EXPECT_NEAR(std::abs(glm::dot(gp->Player->world_rotation(), marker.world_rotation())), 1.0f, 1e-5f);
  // The placement is journaled with the marker's pose, to the millimetre.
  const auto placed = journal.of("place", "Player");
  // An assertion that ends the test, since back() on an empty list is undefined.
  ASSERT_FALSE(placed.empty());
  const tb::Vec3 at = marker.world_position();
  const tb::Vec3 turned = tb::euler_degrees_from_quat(marker.world_rotation());
  for (int i = 0; i < 3; ++i) {
    // Half a millimetre is the most that rounding to three decimals can shift a value.
    EXPECT_NEAR(placed.back()["position"][static_cast<std::size_t>(i)].get<double>(), static_cast<double>(at[i]), 5e-4);
    EXPECT_NEAR(placed.back()["rotation"][static_cast<std::size_t>(i)].get<double>(), static_cast<double>(turned[i]),
                5e-4);
  }
  // The scene ends at 2040, 34 s on; one frame earlier it must still be live with the Player held
  // by drag 50.
  run_to(from, 2039);
  EXPECT_TRUE(gp->CutScene10_2->live());
  EXPECT_FLOAT_EQ(drag(gp->Player), 50.0f);
  run_to(from, 2050);
  EXPECT_EQ(story_test::course(journal.lines, from, story_test::mechanic_objects), story_test::mechanic_course);
  EXPECT_FLOAT_EQ(drag(gp->Player), 0.01f);
}

// What the mid-level scene leaves behind, read 36 s after the pick-up.
struct EndState {
  bool scene, holder, driver, shop, checkpoint;
  int door;
  bool fl_door_closed;
  float drag;
  // Compares every field, the drag exactly and without tolerance.
  bool operator==(const EndState&) const = default;
};

TEST_F(StoryMechanic, SceneEndAndSkipLeaveTheSameObjectsShownAndHidden) {
  auto end_state = [&](bool skip_at_one_second) {
    const std::uint64_t from = pick_up();
    if (skip_at_one_second) {
      run_to(from, 60);
      tap([&] { EXPECT_TRUE(world.call_handler("GamePlay.skip", std::nullopt)); });
    }
    // 2160 frames are 2 s past the scene's own end, which leaves time for the door's turn and for
    // anything a skipped scene might still do at 2040.
    run_to(from, 36 * 60);
    // The dot product with the identity is the rotation's w, so its size is 1 when the door is
    // back at no turn, whichever sign the quaternion has.
    const float fl = std::abs(std::abs(glm::dot(gp->FLdoor->local_rotation(), tb::Quat(1, 0, 0, 0))) - 1.0f);
    return EndState{
        gp->CutScene10_2->shown(), gp->mechanicHolder->shown(),   gp->driver->shown(), gp->mechanic_shop->shown(),
        gp->checkpoint10->shown(), gp->leftdoor->get_int("door"), fl < 1e-5f,          drag(gp->Player)};
  };
  const EndState played = end_state(false);
  // Checked against fixed values first, so that two equally wrong endings cannot pass by agreeing
  // with each other.
  EXPECT_EQ(played, (EndState{false, true, true, false, true, 2, true, 0.01f}));
  // The skipped run needs a fresh level. The lambda reads gp when called and so follows the new
  // controller.
  begin();
  EXPECT_EQ(end_state(true), played);
}

}  // namespace
