// The eighth level's doctor pick-up and ambulances on the real gameplay scene: the
// level controller's Doctors, the ambulances' stop zone (StopAmbulence) and the
// waypoint-44 hold. Frames at 60 fps.
#include "engine/motion/animation.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/vehicle/ai_driver.h"
#include "game/frontend/LevelSlection.h"
#include "game/level/GamePlay.h"
#include "tests/game/story/pickup_courses.h"
#include "tests/game/story/story_course.h"
#include "tests/support/real_scenes.h"

namespace {

using game::GamePlay;
using game::LevelSlection;

struct StoryDoctors : test::RealScenes {
  StoryDoctors() {
    LevelSlection::LevelNo = 7;
    start("SampleScene");
    frames(1);
    gp = GamePlay::instance.get();
  }
  ~StoryDoctors() override { LevelSlection::LevelNo = 0; }

  std::uint64_t frame() const { return world.time().frame; }
  std::uint64_t pick_up() {
    tap([&] { gp->DocterPick(); });
    return frame();
  }
  void run_to(std::uint64_t from, std::uint64_t since) {
    while (frame() < from + since) frames(1);
  }
  tb::SceneObject& stop_zone() { return at("Levels/Level8/ambulanceStops/stopAmbulence2"); }
  GamePlay* gp = nullptr;
};

bool near(const tb::Vec3& a, const tb::Vec3& b, float metres = 0.05f) { return glm::distance(a, b) < metres; }

TEST_F(StoryDoctors, PickUpRunsItsStepsToTheFrame) {
  const std::uint64_t from = pick_up();
  run_to(from, 1500);
  // Interpolation is already on when the handler is called directly, so no change shows.
  EXPECT_EQ(story_test::course(journal.lines, from, story_test::doctors_objects), story_test::doctors_course);
  EXPECT_EQ(gp->Player->find<tb::PhysicsBody>()->interpolation(), tb::Interpolation::interpolate);

  const nlohmann::json seat = journal.of("tween", "doctor2").at(0);
  EXPECT_NEAR(seat["to"][0].get<double>(), -329.111, 1e-3);
  EXPECT_NEAR(seat["to"][1].get<double>(), 9.875305, 1e-4);
  EXPECT_NEAR(seat["to"][2].get<double>(), -469.56, 1e-3);
  EXPECT_DOUBLE_EQ(seat["duration"].get<double>(), 0.5);
  const nlohmann::json turn = journal.of("tween", "Cam8").at(0);
  EXPECT_NEAR(turn["to"][0].get<double>(), 3.712, 1e-4);
  EXPECT_NEAR(turn["to"][1].get<double>(), 20.623, 1e-4);
  EXPECT_DOUBLE_EQ(turn["duration"].get<double>(), 3.0);
}

TEST_F(StoryDoctors, JeepWaitsOnTheMarkerAndHalfwayDoctorsStandWhereTheyHalted) {
  const std::uint64_t from = pick_up();
  run_to(from, 60);
  const tb::SceneObject& marker = *gp->docterPickPoss;
  EXPECT_TRUE(near(gp->Player->world_position(), marker.world_position()));
  EXPECT_NEAR(std::abs(glm::dot(gp->Player->world_rotation(), marker.world_rotation())), 1.0f, 1e-5f);
  // The second doctor walks 1.2 s, then halts: no further step while stopped.
  run_to(from, 252);
  const tb::Vec3 halted = gp->doctor2.object()->world_position();
  run_to(from, 440);
  EXPECT_TRUE(near(gp->doctor2.object()->world_position(), halted, 1e-4f));
  EXPECT_GT(glm::distance(halted, at("Levels/Level8/pick_doctor/doctor2_path/p1").world_position()), 0.0f);
  // Then onto the jeep's back seat: the tween's end lands beside the jeep's marker.
  run_to(from, 490);
  EXPECT_LT(glm::distance(gp->doctor2.object()->world_position(), marker.world_position()), 2.0f);
}

TEST_F(StoryDoctors, AmbulancesStandUntilThePickUpAndSetOffAtTheirTimes) {
  frames(60);  // they settle on their wheels where they stand
  const tb::Vec3 first = gp->ambulence1->world_position();
  const tb::Vec3 second = gp->ambulence2->world_position();
  frames(19 * 60);  // the level runs on; nobody picks up the doctors
  EXPECT_TRUE(near(gp->ambulence1->world_position(), first));
  EXPECT_TRUE(near(gp->ambulence2->world_position(), second));

  const std::uint64_t from = pick_up();
  run_to(from, 630);
  EXPECT_TRUE(near(gp->ambulence1->world_position(), first)) << "the driver is enabled in this frame";
  run_to(from, 870);
  EXPECT_GT(glm::distance(gp->ambulence1->world_position(), first), 5.0f);
  EXPECT_TRUE(near(gp->ambulence2->world_position(), second));
  run_to(from, 960);
  EXPECT_GT(glm::distance(gp->ambulence2->world_position(), second), 1.0f);
}

TEST_F(StoryDoctors, FirstAmbulanceFreezesOnReachingWaypoint44AndStays) {
  auto* driver = gp->ambulence1->find<tb::AiDriver>();
  ASSERT_EQ(driver->waypoint_count(), 45u) << "waypoint 44 is its end point";
  const std::uint64_t from = pick_up();
  run_to(from, 630);
  int guard = 0;
  while (driver->current_waypoint() < 44 && guard++ < 60 * 60) frames(1);
  ASSERT_EQ(driver->current_waypoint(), 44);
  EXPECT_TRUE(gp->ambulence1->find<tb::PhysicsBody>()->kinematic());
  const tb::Vec3 held = gp->ambulence1->world_position();
  frames(180);
  EXPECT_TRUE(near(gp->ambulence1->world_position(), held, 1e-3f));
  EXPECT_EQ(journal.of("kinematic", "ambulence1").size(), 1u);
}

TEST_F(StoryDoctors, StopZoneIgnoresTheJeepAndStopsTheFirstAmbulanceOnly) {
  tb::SceneObject& zone = stop_zone();
  // The jeep driving through: nothing changes and the zone stays armed.
  gp->Player->set_world_position(zone.world_position() - tb::Vec3(0, 0, 5));
  frames(2);
  gp->Player->set_world_position(zone.world_position());
  frames(2);
  gp->Player->set_world_position(zone.world_position() + tb::Vec3(0, 0, 12));
  frames(2);
  EXPECT_FALSE(journal.of("zone", "stopAmbulence2").empty()) << "the jeep did enter the zone";
  EXPECT_TRUE(zone.find<tb::Collider>()->enabled());
  EXPECT_FALSE(gp->Player->find<tb::PhysicsBody>()->kinematic());
  EXPECT_TRUE(journal.of("animator").empty());

  const std::uint64_t from = pick_up();
  tb::Collider& box = *zone.find<tb::Collider>();
  int guard = 0;
  while (box.enabled() && guard++ < 60 * 90) frames(1);
  ASSERT_FALSE(box.enabled());
  const std::uint64_t stop = frame();
  ASSERT_GT(stop, from + 870);
  // The ambulance is held from the frame it entered; its doctor gets out behind it.
  run_to(stop, 500);
  const std::set<std::string> watched = {"ambulence2", "stopAmbulence2", "backDoor2", "ambulanceDoctor2"};
  const std::vector<std::string> expected = {
      "0:collider:stopAmbulence2=off",      "0:kinematic:ambulence2=on",          "60:animator:backDoor2=on",
      "120:anim:ambulanceDoctor2:doctor=1", "180:path:ambulanceDoctor2=on",       "180:anim:ambulanceDoctor2:doctor=2",
      "492:path:ambulanceDoctor2=off",      "492:anim:ambulanceDoctor2:doctor=3",
  };
  EXPECT_EQ(story_test::course(journal.lines, stop, watched), expected);
  // Disarmed: the first ambulance brought into it later meets no zone at all.
  const std::size_t contacts = journal.of("zone", "stopAmbulence2").size();
  gp->ambulence1->set_world_position(zone.world_position());
  frames(2);
  EXPECT_EQ(journal.of("zone", "stopAmbulence2").size(), contacts);
  EXPECT_EQ(journal.of("animator", "backDoor2").size(), 1u);
}

}  // namespace
