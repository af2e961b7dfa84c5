// The level controller's story sequences of the second to fifth levels on the real
// gameplay scene: the third level's woodcutter, and the fourth level's towing as the
// jeep drives into the "JeepAttach" zone. Frames at 60 fps.
#include <nlohmann/json.hpp>

#include "engine/physics/body.h"
#include "engine/ui/drive_input.h"
#include "engine/vehicle/vehicle_camera.h"
#include "game/frontend/LevelSlection.h"
#include "game/level/GamePlay.h"
#include "tests/support/allocations.h"
#include "tests/support/real_scenes.h"

namespace {

using game::GamePlay;
using nlohmann::json;

struct LevelGameplayStory25 : test::RealScenes {
  ~LevelGameplayStory25() override { game::LevelSlection::LevelNo = 0; }

  GamePlay& begin(int level) {
    game::LevelSlection::LevelNo = level;
    start("SampleScene");
    frames(1);
    return *GamePlay::instance;
  }
  std::uint64_t frame() const { return world.time().frame; }
  void to(std::uint64_t at) {
    while (frame() < at) frames(1);
  }
  // "frame:ev:obj[...]" of the named objects' events, frames counted from `from`.
  std::vector<std::string> course(std::uint64_t from, const std::vector<std::string>& names) const {
    std::vector<std::string> out;
    for (const json& l : journal.lines) {
      if (l["frame"].get<std::uint64_t>() < from || !l.contains("obj")) continue;
      const std::string obj = l["obj"];
      if (std::find(names.begin(), names.end(), obj) == names.end()) continue;
      const std::string ev = l["ev"];
      std::string what = std::to_string(l["frame"].get<std::uint64_t>() - from) + ":" + ev + ":" + obj;
      if (ev == "anim") what += ":" + l["param"].get<std::string>() + "=" + std::to_string(l["value"].get<int>());
      if (ev == "interpolation") what += "=" + l["value"].get<std::string>();
      if (ev == "follow_camera") what += "=" + l["distance"].dump() + "," + l["height"].dump();
      if (ev == "show" || ev == "hide" || ev == "anim" || ev == "interpolation" || ev == "follow_camera" ||
          ev == "path") {
        out.push_back(what);
      }
    }
    return out;
  }
};

TEST_F(LevelGameplayStory25, TheWoodcutterOnlyStartsHisWalkAt19_3Seconds) {
  GamePlay& gp = begin(2);
  const std::uint64_t start = frame();
  to(start + 1500);
  // The trees tell him "tree" at their own times; WoodMan sets "walk" and nothing else.
  std::vector<std::string> walks;
  for (const std::string& e : course(start, {"woodman"})) {
    if (e.find("tree=") == std::string::npos) walks.push_back(e);
  }
  EXPECT_EQ(walks, (std::vector<std::string>{"1158:anim:woodman:walk=1"}));
  EXPECT_EQ(gp.woodman->get_int("walk"), 1);
}

TEST_F(LevelGameplayStory25, TheThirdLevelsTreesFallBesideTheTrack) {
  GamePlay& gp = begin(2);
  const std::uint64_t start = frame();
  to(start + 60 * 25);
  tb::SceneObject& group = *gp.Levels[2];
  int fallen = 0;
  for (tb::SceneObject* o : group.children()) {
    if (o->name().rfind("tree", 0) != 0) continue;
    EXPECT_LT(o->transform_direction({0, 1, 0}).y, 0.3f) << o->name() << " lies on the ground";
    EXPECT_LT(o->world_position().x - group.world_position().x, -5.0f) << o->name() << " clear of the road";
    ++fallen;
  }
  EXPECT_EQ(fallen, 3);
  EXPECT_EQ(gp.woodman->get_int("tree"), 1);
}

struct LevelGameplayStory25Towing : LevelGameplayStory25 {
  // The fourth level after its opening, the jeep 15 m short of the attach zone and
  // driving straight at it; returns the frame in which it entered the zone.
  std::uint64_t drive_into_zone() {
    GamePlay& gp = begin(3);
    to(frame() + 600);
    tb::SceneObject& zone = *gp.Levels[3]->child("JeepAttach1");
    tb::SceneObject& jeep = *gp.Player;
    jeep.set_world_rotation(zone.world_rotation());
    jeep.set_world_position(zone.world_position() - zone.transform_direction({0, 0, 15}));
    gp.EngineSatrtButton();
    tb::drive_input_of(world).set(world, 1.0f, 0.0f, 0.0f);
    for (int i = 0; i < 600 && journal.of("zone", "JeepAttach1").empty(); ++i) frames(1);
    EXPECT_FALSE(journal.of("zone", "JeepAttach1").empty());
    return journal.of("zone", "JeepAttach1").at(0)["frame"].get<std::uint64_t>();
  }
};

TEST_F(LevelGameplayStory25Towing, DrivingIntoTheZonePlaysTheWholeSequenceToTheFrame) {
  const std::uint64_t e = drive_into_zone();
  GamePlay& gp = *GamePlay::instance;
  const tb::SceneObject& jeep = *gp.Player;
  to(e + 59);
  EXPECT_GT(glm::distance(jeep.world_position(), gp.attachPoint->world_position()), 1.0f);
  to(e + 60);
  EXPECT_NEAR(glm::distance(jeep.world_position(), gp.attachPoint->world_position()), 0.0f, 1e-4f);
  EXPECT_NEAR(std::abs(glm::dot(jeep.world_rotation(), gp.attachPoint->world_rotation())), 1.0f, 1e-5f);
  to(e + 700);
  const std::vector<std::string> expected = {
      "0:interpolation:Player=none",  // the zone, before the handler
      "0:hide:DriveControls",
      "0:show:fadder",
      "0:show:attachTrigger",  // the zone, after the handler
      "60:show:objects",
      "60:hide:checkpoint",
      "60:show:chain",
      "60:show:cam4",
      "60:hide:DriveCam",
      "180:hide:fadder",
      "300:show:fadder",
      "360:follow_camera:DriveCam=14,3",
      "360:hide:cam4",
      "360:show:DriveCam",
      "420:interpolation:Player=interpolate",
      "420:hide:fadder",
      "420:show:AttachInst",
      "420:show:DriveControls",
      "600:hide:AttachInst",
  };
  EXPECT_EQ(course(e, {"Player", "DriveControls", "fadder", "attachTrigger", "objects", "checkpoint", "chain", "cam4",
                       "DriveCam", "AttachInst"}),
            expected);
  // The camera sees the whole line after the cut-away; after that it stays.
  const tb::VehicleCamera& follow = *gp.DriveCam->find<tb::VehicleCamera>();
  EXPECT_FLOAT_EQ(follow.distance(), 14.0f);
  EXPECT_FLOAT_EQ(follow.height(), 3.0f);
  EXPECT_TRUE(gp.chain->live());
  EXPECT_TRUE(gp.objects->live());
  EXPECT_FALSE(gp.checkpoint->shown());
}

TEST_F(LevelGameplayStory25Towing, ThePlayerHasNoControlsFromZeroToSevenSeconds) {
  const std::uint64_t e = drive_into_zone();
  GamePlay& gp = *GamePlay::instance;
  const tb::VehicleController& jeep = *gp.Player->find<tb::VehicleController>();
  for (std::uint64_t f = e; f < e + 420; to(++f)) {
    ASSERT_FALSE(gp.DriveControls->live()) << "frame " << f - e;
    ASSERT_EQ(jeep.throttle(), 0.0f) << "frame " << f - e;
  }
  to(e + 420);
  EXPECT_TRUE(gp.DriveControls->live());
  // Back on screen, the controls pass the held throttle on at the next physics step
  // (0.02 s steps: within the next two frames).
  to(e + 422);
  EXPECT_EQ(jeep.throttle(), 1.0f);
}

TEST_F(LevelGameplayStory25Towing, ASecondCallRunsASecondSequenceOnItsOwnClock) {
  const std::uint64_t e = drive_into_zone();
  GamePlay& gp = *GamePlay::instance;
  tb::SceneObject& jeep = *gp.Player;
  to(e + 120);
  gp.AttachJeep();  // between frames, as a tap would
  to(e + 170);
  jeep.set_world_position(gp.attachPoint->world_position() + tb::Vec3(30.0f, 0.0f, 0.0f));
  to(e + 179);
  // Away still (the towed jeep on its bar pulls it some way back).
  EXPECT_GT(glm::distance(jeep.world_position(), gp.attachPoint->world_position()), 10.0f);
  to(e + 180);  // the second run's 1 s
  EXPECT_NEAR(glm::distance(jeep.world_position(), gp.attachPoint->world_position()), 0.0f, 1e-4f);
  // The first run hands the controls back at its 7 s, the second takes nothing more.
  to(e + 420);
  EXPECT_TRUE(gp.DriveControls->live());
  to(e + 720);  // the second run's 10 s
  EXPECT_FALSE(gp.AttachInst->shown());
  EXPECT_TRUE(gp.DriveControls->live());
}

TEST_F(LevelGameplayStory25, TheStoryStepsAllocateNothing) {
  // Every step of the second, third and fifth levels' scenes falls within the 25 s.
  for (const int level : {1, 2, 4}) {
    SCOPED_TRACE(level);
    begin(level);
    world.journal().attach(nullptr);  // the game runs without a journal
    long allocated = 0;
    {
      test::CountAllocations counter;
      frames(60 * 25);
      allocated = counter.count();
    }
    EXPECT_EQ(allocated, 0);
    world.journal().attach(&journal);
  }
}

TEST_F(LevelGameplayStory25Towing, TheTowingAllocatesNothingOnceStarted) {
  drive_into_zone();
  world.journal().attach(nullptr);
  long allocated = 0;
  {
    test::CountAllocations counter;
    frames(60 * 11);
    allocated = counter.count();
  }
  EXPECT_EQ(allocated, 0);
  world.journal().attach(&journal);
}

}  // namespace
