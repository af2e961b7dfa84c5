// The story sequences of the sixth level's bus and transfer, the seventh level's
// trains and the eighth level's plane, on the real gameplay scene. Frames at 60 fps;
// each wait ends on the first frame at or after its time, so the transfer's 1.47 s
// wait takes 89 frames and its 30.37 s end falls on frame 1823.
#include <nlohmann/json.hpp>

#include "engine/physics/body.h"
#include "engine/physics/terrain.h"
#include "engine/render/camera.h"
#include "engine/ui/drive_input.h"
#include "game/frontend/LevelSlection.h"
#include "game/level/GamePlay.h"
#include "game/vehicle/ColorChanger.h"
#include "tests/support/real_scenes.h"

namespace {

using game::GamePlay;
using nlohmann::json;

struct LevelGameplayStory68 : test::RealScenes {
  ~LevelGameplayStory68() override { game::LevelSlection::LevelNo = 0; }

  // Loads the gameplay scene at level index `level` and runs the frame of its start.
  void begin(int level) {
    game::LevelSlection::LevelNo = level;
    start("SampleScene");
    frames(1);
    start_frame = frame();
  }
  std::uint64_t frame() const { return world.time().frame; }
  void to(std::uint64_t since) {
    while (frame() < since) frames(1);
  }
  GamePlay& gp() { return *GamePlay::instance; }
  tb::PhysicsBody& jeep_body() { return *gp().Player->find<tb::PhysicsBody>(); }

  // "frame:ev:obj[detail]" of the given events from frame `from` on, frames counted from it.
  std::vector<std::string> course(std::uint64_t from, std::initializer_list<const char*> objects) const {
    std::vector<std::string> out;
    for (const json& l : journal.lines) {
      const std::uint64_t f = l["frame"].get<std::uint64_t>();
      if (f < from || !l.contains("obj")) continue;
      const std::string obj = l["obj"];
      if (std::find(objects.begin(), objects.end(), obj) == objects.end()) continue;
      const std::string ev = l["ev"];
      std::string what = std::to_string(f - from) + ":" + ev + ":" + obj;
      if (ev == "anim")
        what += ":" + l["param"].get<std::string>() + "=" + std::to_string(l["value"].get<int>());
      else if (ev == "path" || ev == "animator")
        what += l["enabled"].get<bool>() ? "=on" : "=off";
      else if (ev == "drag")
        what += "=" + l["value"].dump();
      else if (ev == "root_motion")
        what += l["value"].get<bool>() ? "=on" : "=off";
      else if (ev == "kinematic")
        what += l["value"].get<bool>() ? "=on" : "=off";
      else if (ev == "engine")
        what += l["running"].get<bool>() ? "=on" : "=off";
      else if (ev == "tween")
        what += ":" + l["prop"].get<std::string>();
      else if (ev == "clip")
        what += ":" + l["clip"].get<std::string>();
      else if (ev != "show" && ev != "hide")
        continue;
      out.push_back(what);
    }
    return out;
  }
  std::uint64_t start_frame = 0;
};

void expect_at(const tb::SceneObject& o, const tb::SceneObject& marker) {
  EXPECT_NEAR(glm::distance(o.world_position(), marker.world_position()), 0.0f, 1e-3f);
  EXPECT_NEAR(std::abs(glm::dot(o.world_rotation(), marker.world_rotation())), 1.0f, 1e-5f);
}

TEST_F(LevelGameplayStory68, TheBusSinksIntoTheMudAndIsHeldAlsoWhenTheTransferStartsEarly) {
  begin(5);
  to(start_frame + 299);
  tap([&] { gp().Level6_2(); });  // 5 s: the transfer runs alongside, on the jeep's side
  to(start_frame + 1600);
  EXPECT_EQ(course(start_frame, {"bus"}), (std::vector<std::string>{"600:drag:bus=0.01", "630:drag:bus=4",
                                                                    "1110:drag:bus=10", "1110:engine:bus=off"}));
  // Every muddy part has faded once, from 10 s, and nothing fades it again.
  for (const auto& part : gp().mudBus) {
    const auto& fader = *part->find<game::ColorChanger>();
    EXPECT_FALSE(fader.isChanging) << part->name();
    EXPECT_EQ(fader.material->color(tb::MaterialColor::albedo), fader.endAlbedoColor) << part->name();
  }
}

TEST_F(LevelGameplayStory68, TheTransferPlaysAtItsTimes) {
  begin(5);
  to(start_frame + 1199);
  tap([&] { EXPECT_TRUE(world.call_handler("GamePlay.Level6_2", std::nullopt)); });  // 20 s
  const std::uint64_t called = frame();
  tb::SceneObject& jeep = *gp().Player;
  tb::SceneObject& marker = *gp().targtPos1;
  to(called + 29);
  EXPECT_GT(glm::distance(jeep.world_position(), marker.world_position()), 1.0f);
  to(called + 30);  // 0.5 s
  expect_at(jeep, marker);
  to(called + 1900);
  const std::vector<std::string> expected = {
      "0:show:timeline6_2",
      "0:drag:Player=100",
      "90:animator:busdoor=on",
      "210:path:woodDroper=on",
      "210:anim:woodDroper:walk=1",
      "210:animator:wood=on",
      "288:path:woodDroper=off",
      "288:anim:woodDroper:walk=2",
      "366:path:woodDroper=on",
      "366:anim:woodDroper:walk=3",
      "366:path:girl2=on",
      "366:anim:girl2:walk=1",
      "455:path:woodDroper=off",
      "455:root_motion:woodDroper=on",
      "455:anim:woodDroper:walk=4",
      "455:anim:girl1:walk=2",  // her path was never on: halting it changes nothing
      "515:clip:source:door_open",
      "515:anim:leftdoor:door=1",
      "665:tween:woodDroper:position",
      "665:path:girl1=on",
      "665:anim:girl1:walk=1",
      "695:path:girl2=off",
      "695:tween:girl2:rotation",
      "725:anim:girl2:walk=2",
      "725:root_motion:girl2=on",
      "863:tween:girl2:position",
      "923:path:girl1=off",
      "923:tween:girl1:rotation",
      "923:anim:girl1:walk=2",
      "923:root_motion:girl1=on",
      "971:clip:source:door_close",
      "971:anim:leftdoor:door=2",
      "971:path:man1=on",
      "971:anim:man1:walk=1",
      "1001:show:backSit_6_jeep",
      "1001:hide:backSit_6_bus",
      "1031:tween:Player:position",
      "1151:path:man1_1=on",
      "1151:anim:man1_1:walk=1",
      "1211:path:man1=off",
      "1211:anim:man1:walk=2",
      "1253:anim:man1:walk=3",
      "1475:path:man1_1=off",
      "1475:anim:man1_1:walk=2",
      "1517:anim:man1_1:walk=3",
      // The transfer scene ends at 30 s by handing its camera back: it stays shown,
      // and the jeep stays held until the transfer itself lets it go.
      "1800:hide:cam6_2",
      "1800:hide:SkipMid6",
      "1823:show:chekpoint6_2",
      "1823:hide:dumpersit_6_bus",
      "1823:show:dumpersit_6_jeep",
      "1823:drag:Player=0.1",
  };
  EXPECT_EQ(course(called, {"timeline6_2", "cam6_2", "SkipMid6", "Player", "busdoor", "wood", "woodDroper", "girl1",
                            "girl2", "man1", "man1_1", "leftdoor", "source", "backSit_6_jeep", "backSit_6_bus",
                            "dumpersit_6_bus", "dumpersit_6_jeep", "chekpoint6_2", "bus"}),
            expected);
  EXPECT_TRUE(gp().timeline6_2->shown());
  EXPECT_EQ(world.find_service<tb::CameraSystem>()->active(), gp().DriveCam->find<tb::Camera>());
  // The seat moves end on their targets; the jeep ends on its spot on the ground.
  EXPECT_NEAR(glm::distance(gp().woodDroper.object()->local_position(), tb::Vec3(-365.458f, -7.39f, -245.429f)), 0.0f,
              1e-4f);
  EXPECT_NEAR(glm::distance(gp().girl2.object()->local_position(), tb::Vec3(-365.252f, -7.134f, -251.888f)), 0.0f,
              1e-4f);
  EXPECT_NEAR(jeep.world_position().x, 243.22f, 0.05f);
  EXPECT_NEAR(jeep.world_position().z, 82.19f, 0.05f);
  const tb::Vec3 spot = jeep.world_position();
  ASSERT_NE(tb::live_terrain(world), nullptr);
  EXPECT_NEAR(spot.y, tb::live_terrain(world)->height_at(spot.x, spot.z), 0.05f);
  EXPECT_FLOAT_EQ(jeep_body().drag(), 0.1f);
  EXPECT_TRUE(gp().DriveCam->live());
}

// A skip at any moment of the transfer: drag 0.01 at once, and the rest still runs on
// its clock, ending with drag 0.1 and the checkpoint at 30.37 s.
TEST_F(LevelGameplayStory68, ASkippedTransferStillEndsOnItsClock) {
  for (const std::uint64_t at : {10u, 600u, 1200u}) {
    SCOPED_TRACE(at);
    begin(5);
    to(start_frame + 1200);
    tap([&] { gp().Level6_2(); });
    const std::uint64_t called = frame();
    to(called + at - 1);
    tap([&] { EXPECT_TRUE(world.call_handler("GamePlay.skip", std::nullopt)); });
    EXPECT_FLOAT_EQ(jeep_body().drag(), 0.01f);
    EXPECT_FALSE(gp().timeline6_2->shown());
    EXPECT_TRUE(gp().dumpersit_6_jeep->shown());
    if (at < 30) {
      to(called + 30);
      expect_at(*gp().Player, *gp().targtPos1);
    }
    to(called + 1822);
    EXPECT_FALSE(gp().chekpoint6_2->shown());
    EXPECT_FLOAT_EQ(jeep_body().drag(), 0.01f);
    to(called + 1823);
    EXPECT_TRUE(gp().chekpoint6_2->shown());
    EXPECT_FLOAT_EQ(jeep_body().drag(), 0.1f);
    EXPECT_TRUE(gp().backSit_6_jeep->shown());
    EXPECT_EQ(journal.of("tween", "Player").size(), 1u) << "the jeep's last move still ran";
    EXPECT_EQ(journal.of("call").back()["handler"], "GamePlay.skip") << "the hidden scene sends no second skip";
    journal.lines.clear();
  }
}

// Driven into the "pick" zone as a player would: the transfer starts in the frame of
// the entry and holds the jeep at full throttle until it lets it go.
TEST_F(LevelGameplayStory68, DrivingIntoThePickZoneRunsTheWholeTransfer) {
  begin(5);
  gp().EngineSatrtButton();
  tb::SceneObject& jeep = *gp().Player;
  const tb::Vec3 zone = gp().Levels[5]->child("pick1")->world_position();
  std::uint64_t entered = 0;
  for (int i = 0; i < 60 * 60 && entered == 0; ++i) {
    const tb::Vec3 to_zone = zone - jeep.world_position();
    const float side = glm::dot(jeep.transform_direction({1, 0, 0}), to_zone) / std::max(glm::length(to_zone), 1e-3f);
    tb::drive_input_of(world).set(world, 1.0f, std::clamp(2.0f * side, -1.0f, 1.0f), 0.0f);
    frames(1);
    for (const json& e : journal.of("zone", "pick1")) {
      if (e["phase"] == "enter") entered = e["frame"].get<std::uint64_t>();
    }
  }
  ASSERT_NE(entered, 0u) << "never reached the pick zone";
  to(entered + 30);
  const tb::Vec3 placed = jeep.world_position();
  to(entered + 1030);
  // Full throttle creeps at a few centimetres a second against the drag.
  EXPECT_LT(glm::distance(jeep.world_position(), placed), 2.0f) << "held by the drag at full throttle";
  to(entered + 1830);
  EXPECT_EQ(course(entered, {"timeline6_2", "busdoor", "chekpoint6_2", "pick1"}),
            (std::vector<std::string>{"0:hide:pick1", "0:show:timeline6_2", "90:animator:busdoor=on",
                                      "1823:show:chekpoint6_2"}));
  // Held to the frame of its release, at full throttle all the while.
  const auto drags = journal.of("drag", "Player");
  ASSERT_GE(drags.size(), 2u);
  EXPECT_EQ(drags[drags.size() - 2]["frame"].get<std::uint64_t>(), entered);
  EXPECT_FLOAT_EQ(drags[drags.size() - 2]["value"].get<float>(), 100.0f);
  EXPECT_EQ(drags.back()["frame"].get<std::uint64_t>(), entered + 1823);
  EXPECT_FLOAT_EQ(drags.back()["value"].get<float>(), 0.1f);
  const auto interpolation = journal.of("interpolation", "Player");
  ASSERT_EQ(interpolation.size(), 2u);
  EXPECT_EQ(interpolation[0]["frame"].get<std::uint64_t>(), entered);
  EXPECT_EQ(interpolation[1]["frame"].get<std::uint64_t>(), entered + 1823);
  EXPECT_EQ(jeep_body().interpolation(), tb::Interpolation::interpolate);
}

TEST_F(LevelGameplayStory68, TheTrainCarsMoveAt56And58Point6SecondsAlsoAfterARestart) {
  begin(6);
  tb::SceneObject* first = gp().trainleft_1.get();
  const tb::Vec3 authored = first->local_position();
  to(start_frame + 1800);
  tap([&] { gp().Restart(); });
  frames(1);
  start_frame = frame();
  EXPECT_EQ(gp().trainleft_1->local_position(), authored) << "the first run never got to move it";
  to(start_frame + 3600);
  EXPECT_EQ(course(start_frame, {"trainleft_1", "trainleft_2"}),
            (std::vector<std::string>{"3360:tween:trainleft_1:position", "3516:tween:trainleft_2:position"}));
  EXPECT_NEAR(glm::distance(gp().trainleft_1->local_position(), tb::Vec3(-442.061f, 10.84f, -159.745f)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(gp().trainleft_2->local_position(), tb::Vec3(-442.103f, 10.815f, -160.245f)), 0.0f, 1e-4f);
}

TEST_F(LevelGameplayStory68, ThePlaneComesApartInItsOwnOrderEvenAfterASkip) {
  begin(7);
  tap([&] { gp().SkipButton(); });
  const auto& parts = gp().PlanChild;
  const tb::Vec3 fixed0 = parts[0]->world_position(), fixed1 = parts[1]->world_position();
  const tb::Vec3 loose = parts[3]->world_position();
  to(start_frame + 600);
  EXPECT_EQ(course(start_frame,
                   {"PlanChild1", "PlanChild2", "PlanChild3", "PlanChild4", "PlanChild5", "PlanChild6", "PlanChild7"}),
            (std::vector<std::string>{"300:kinematic:PlanChild4=off", "390:kinematic:PlanChild3=off",
                                      "420:kinematic:PlanChild6=off", "432:kinematic:PlanChild7=off",
                                      "462:kinematic:PlanChild5=off"}));
  EXPECT_EQ(parts[0]->world_position(), fixed0);
  EXPECT_EQ(parts[1]->world_position(), fixed1);
  EXPECT_LT(parts[3]->world_position().y, loose.y - 1.0f) << "the released part fell";
}

}  // namespace
