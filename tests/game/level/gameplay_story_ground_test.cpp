// The story on the real scene and its real ground: where the story puts the jeep is dry,
// the people stand on the ground or sit in the seats of what they ride, and every story
// camera has what its step moves or shows in the middle of its picture. Heights are the
// live terrain's own, so these hold whatever shape the ground takes.
#include <functional>
#include <optional>

#include "app/autopilot.h"
#include "engine/physics/terrain.h"
#include "engine/render/camera.h"
#include "game/frontend/LevelSlection.h"
#include "game/level/GamePlay.h"
#include "tests/support/in_shot.h"
#include "tests/support/real_scenes.h"

namespace {

using game::GamePlay;
using game::LevelSlection;

struct LevelGameplayStoryGround : test::RealScenes {
  ~LevelGameplayStoryGround() override { LevelSlection::LevelNo = 0; }
  GamePlay& level(std::int32_t index, bool skip_opening) {
    LevelSlection::LevelNo = index;
    start("SampleScene");
    GamePlay& g = *world.scene()->find_named("GameController")->find<GamePlay>();
    frames(1);
    if (skip_opening) {
      g.SkipButton();
      frames(1);
    }
    return g;
  }
  tb::SceneObject& at(const std::string& path) {
    tb::SceneObject* o = world.scene()->find_path(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  const tb::Terrain& ground() { return *tb::live_terrain(world); }
  // Seconds of game time from now, at 60 frames a second; with the autopilot at the wheel
  // once it is given one.
  void run(double seconds) {
    const int n = static_cast<int>(seconds * 60.0 + 0.5);
    if (!pilot) return frames(n);
    for (int i = 0; i < n; ++i) {
      world.begin_frame(1.0 / 60.0);
      pilot->act(world);
      world.finish_frame();
      pilot->observe(world);
    }
  }
  std::optional<app::Autopilot> pilot;
};

// Every marker a story or closing step puts the jeep on.
struct Placement {
  std::int32_t level;
  const char* marker;
};
const Placement placements[] = {
    {0, "Levels/Level1/StartPoint1"},    {0, "Levels/Level1/Cutscen1st/Targetpos1"},
    {0, "Levels/Level1/Targetpos2"},     {1, "Levels/Level2/StartPoint2"},
    {2, "Levels/Level3/StartPoint3"},    {3, "Levels/Level4/StartPoint4"},
    {3, "Levels/Level4/attachPoint"},    {4, "Levels/Level5/StartPoint5"},
    {5, "Levels/Level6/StartPoint6"},    {5, "Levels/Level6/targtPos1"},
    {5, "Levels/Level6/dropPos"},        {6, "Levels/Level7/StartPoint7"},
    {6, "Levels/Level7/target7_end"},    {7, "Levels/Level8/StartPoint8"},
    {7, "Levels/Level8/docterPickPoss"}, {7, "Levels/Level8/targetpos8"},
    {8, "Levels/Level9/StartPoint9"},    {8, "Levels/Level9/targetPos9"},
    {9, "Levels/Level10/StartPoint10"},  {9, "Levels/Level10/pickMechanic"},
    {9, "Levels/Level10/targetPos10"},
};

TEST_F(LevelGameplayStoryGround, EveryPlaceTheJeepIsPutOnIsDryGround) {
  for (const Placement& p : placements) {
    SCOPED_TRACE(p.marker);
    level(p.level, false);
    const tb::Vec3 m = at(p.marker).world_position();
    const float under = ground().height_at(m.x, m.z);
    EXPECT_NEAR(m.y, under, 0.2f);
    EXPECT_GT(under, ground().water_level() + 0.3f) << "water at " << ground().water_level();
  }
}

// The sixth level's transfer ends with the jeep where it was put: its last move to the
// world point the transfer names changes nothing, so who sat down in it stays seated.
TEST_F(LevelGameplayStoryGround, TheSixthLevelsTransferLeavesTheJeepWhereItsPassengersSatDown) {
  GamePlay& g = level(5, true);
  g.Level6_2();
  run(1.0);
  const tb::Vec3 placed = g.Player->world_position();
  run(18.0);
  EXPECT_LT(glm::distance(g.Player->world_position(), placed), 0.3f);
}

// A seated rider's origin in its vehicle's frame: on a seat of the jeep's cabin or its
// back bench, never on the roof, under the floor or beside the body.
tb::Vec3 in_frame_of(const tb::SceneObject& vehicle, const tb::Vec3& world_point) {
  return glm::inverse(vehicle.world_rotation()) * (world_point - vehicle.world_position());
}
bool in_jeep_seat(const tb::SceneObject& vehicle, const tb::Vec3& world_point) {
  const tb::Vec3 p = in_frame_of(vehicle, world_point);
  return p.x > -0.9f && p.x < 0.9f && p.y > 0.5f && p.y < 1.1f && p.z > -1.9f && p.z < 0.5f;
}

struct Seated {
  std::int32_t level;
  const char* trigger;  // the handler that starts the step, or "" for the level's start
  double seconds;       // from it to the step's end
  const char* rider;
};
const Seated seated[] = {
    {0, "", 0.0, "Player/sitMen"},
    {5, "Level6_2", 12.4, "Levels/Level6/busPassengers6/woodDroper6/woodDroper"},
    {5, "Level6_2", 15.7, "Levels/Level6/busPassengers6/girl2"},
    {5, "Level6_2", 29.5, "Levels/Level6/busPassengers6/woodDroper6/woodDroper"},
    {5, "Level6_2", 29.5, "Levels/Level6/busPassengers6/girl2"},
    {5, "Level6_2", 17.0, "Player/backSit_6_jeep/last_3"},
    {5, "Level6_2", 17.0, "Player/backSit_6_jeep/last_4"},
    {5, "Level6_2", 30.5, "Player/dumpersit_6_jeep/dumper_last_1"},
    {7, "DocterPick", 8.1, "Levels/Level8/pick_doctor/doctor2"},
    {7, "DocterPick", 22.6, "Player/Jeep_doctor/doctor_last_1"},
    {7, "DocterPick", 22.6, "Player/Jeep_doctor/doctor_last_3"},
    {9, "", 0.0, "Player/mechanicHolder/mechanic"},
};

TEST_F(LevelGameplayStoryGround, SeatedPeopleSitInTheSeatsOfTheJeep) {
  for (const Seated& s : seated) {
    SCOPED_TRACE(s.rider);
    GamePlay& g = level(s.level, true);
    if (std::string_view(s.trigger) == "Level6_2") g.Level6_2();
    if (std::string_view(s.trigger) == "DocterPick") g.DocterPick();
    run(s.seconds);
    const tb::Vec3 p = in_frame_of(*g.Player, at(s.rider).world_position());
    EXPECT_TRUE(in_jeep_seat(*g.Player, at(s.rider).world_position())) << "at " << p.x << ", " << p.y << ", " << p.z;
  }
}

// While the sixth level's transfer seats its people and then shows the back bench's riders,
// no two of them sit in one seat.
TEST_F(LevelGameplayStoryGround, TheSixthLevelsRidersEachHaveASeatOfTheirOwn) {
  const char* riders[] = {"Levels/Level6/busPassengers6/woodDroper6/woodDroper", "Levels/Level6/busPassengers6/girl2",
                          "Player/backSit_6_jeep/last_3", "Player/backSit_6_jeep/last_4"};
  GamePlay& g = level(5, true);
  g.Level6_2();
  double done = 0.0;
  for (double moment : {17.0, 23.0, 29.5}) {
    run(moment - done);
    done = moment;
    for (std::size_t i = 0; i < std::size(riders); ++i) {
      for (std::size_t k = i + 1; k < std::size(riders); ++k) {
        SCOPED_TRACE(std::string(riders[i]) + " and " + riders[k] + " at " + std::to_string(moment) + " s");
        ASSERT_TRUE(at(riders[i]).live() && at(riders[k]).live());
        EXPECT_GT(glm::distance(at(riders[i]).world_position(), at(riders[k]).world_position()), 0.6f);
      }
    }
  }
}

// People who stand (and the woodcutter's trees), at the level's start and where their
// walks end: on the ground, out of the water.
struct Standing {
  std::int32_t level;
  const char* trigger;  // "", a story handler, or "finish" for the closing scene
  double seconds;
  const char* person;
  // Off the ground by at most this: people stand on it; a train car's rail lies level over
  // the rough ground beside the track, so its wheels meet the ground within half a metre.
  float within = 0.2f;
};
const Standing standing[] = {
    {0, "", 0.0, "Levels/Level1/Cutscen1st/animatedMen/Girl1"},
    {0, "", 0.0, "Levels/Level1/Cutscen1st/animatedMen/man2"},
    {0, "", 30.0, "Levels/Level1/girl"},
    {1, "", 0.0, "Levels/Level2/men3"},
    {1, "", 17.3, "Levels/Level2/men3"},
    {2, "", 0.0, "Levels/Level3/woodman"},
    {2, "", 0.0, "Levels/Level3/tree2"},
    {4, "", 0.0, "Levels/Level5/driverScene/Level5_driver"},
    {4, "", 30.0, "Levels/Level5/driverScene/Level5_driver"},
    {5, "", 0.0, "Levels/Level6/busPassengers6/man1"},
    {5, "Level6_2", 29.0, "Levels/Level6/busPassengers6/man1_1"},
    {5, "finish", 20.0, "Player/dumpersit_6_jeep/dumper_last_1"},
    {5, "finish", 20.0, "Levels/Level6/dropRing6/dropScene6/last_5"},
    {6, "finish", 19.0, "Levels/Level7/dropRing7/dropScene7/last7_1"},
    {6, "finish", 19.0, "Levels/Level7/dropRing7/dropScene7/last7_3"},
    {7, "", 0.0, "Levels/Level8/pick_doctor/doctor1"},
    {7, "finish", 14.0, "Player/Jeep_doctor/doctor_last_3"},
    {9, "finish", 13.0, "Player/mechanicHolder/mechanic"},
    {5, "", 0.0, "Levels/Level6/busPassengers6/wood"},
    // The seventh level's train cars where they wait and where their moves end.
    {6, "", 0.0, "Levels/Level7/rails7/trains7_2/trainleft_2", 0.5f},
    {6, "", 57.0, "Levels/Level7/rails7/trains7/trainleft_1", 0.5f},
    {6, "", 59.2, "Levels/Level7/rails7/trains7_2/trainleft_2", 0.5f},
};

TEST_F(LevelGameplayStoryGround, StandingPeopleStandOnTheGround) {
  for (const Standing& s : standing) {
    SCOPED_TRACE(std::string(s.person) + " after " + std::to_string(s.seconds) + " s");
    GamePlay& g = level(s.level, std::string_view(s.trigger) != "");
    if (std::string_view(s.trigger) == "Level6_2") g.Level6_2();
    if (std::string_view(s.trigger) == "finish") {
      // Riders are aboard, as their pick-up leaves them: their seat group shows.
      if (std::string_view(s.person).starts_with("Player/")) at(s.person).parent()->show();
      g.LevelComplete();
    }
    run(s.seconds);
    const tb::Vec3 p = at(s.person).world_position();
    EXPECT_NEAR(p.y, ground().height_at(p.x, p.z), s.within);
    EXPECT_GT(p.y, ground().water_level()) << "in the water";
  }
}

// The second level's carrier walks his whole path to the jeep's tail before the box goes
// onto the jeep.
TEST_F(LevelGameplayStoryGround, TheSecondLevelsCarrierWalksHisPathToTheJeepBeforeTheBoxChangesHands) {
  level(1, false);
  const tb::Vec3 from = at("Levels/Level2/men3").world_position();
  const tb::Vec3 end = at("Levels/Level2/men3_path/p2").world_position();
  const float length = glm::distance(from, at("Levels/Level2/men3_path/p1").world_position()) +
                       glm::distance(at("Levels/Level2/men3_path/p1").world_position(), end);
  EXPECT_GT(length, 8.0f);
  run(17.2);
  EXPECT_LT(glm::distance(at("Levels/Level2/men3").world_position(), end), 0.3f);
  EXPECT_FALSE(at("Player/jeepBox").shown());
}

// Each story camera, per level and step: the subject the step moves or shows is within
// the picture's middle two thirds (20 degrees of its axis on a phone held sideways), near
// enough to read and with no ground in the way, for most of the shot.
struct Shot {
  std::int32_t level;
  const char* trigger;  // "" the opening, "drive" the autopilot driving from the start, else
                        // the handler that starts the step
  double from, to;      // seconds after it
  const char* camera;
  const char* subject;
  float metres = 40.0f;   // farthest it may be
  float degrees = 20.0f;  // farthest off the camera's axis
};
// The drive camera looks down at the jeep (3 m up, 8 m behind it): what stands on the road
// ahead shows about 20 degrees above its axis, in the picture's upper middle.
constexpr float ahead_of_the_jeep = 28.0f;
const Shot shots[] = {
    {0, "", 0.5, 17.0, "openingCam1", "Levels/Level1/Cutscen1st/arrival1/jeep1"},
    {0, "", 18.0, 24.5, "openingCam1", "Levels/Level1/Cutscen1st/animatedMen/Girl1"},
    {1, "", 0.5, 17.3, "openingCam2", "Levels/Level2/men3"},
    {2, "", 0.5, 6.5, "openingCam3", "Levels/Level3/woodman"},
    {2, "", 0.5, 6.5, "openingCam3", "Levels/Level3/tree1"},
    {3, "", 0.5, 8.5, "openingCam4", "Levels/Level4/checkpoint"},
    {4, "", 0.5, 7.5, "openingCam5", "Levels/Level5/driverScene/Level5_driver"},
    {5, "", 0.5, 9.5, "openingCam6", "Levels/Level6/bus"},
    {5, "Level6_2", 3.5, 11.0, "cam6_2", "Levels/Level6/busPassengers6/woodDroper6/woodDroper"},
    {5, "Level6_2", 6.5, 15.5, "cam6_2", "Levels/Level6/busPassengers6/girl2"},
    {5, "Level6_2", 17.0, 29.5, "cam6_2", "Levels/Level6/busPassengers6/man1_1"},
    {6, "", 0.5, 7.0, "openingCam7", "Levels/Level7/rails7/trains7/trainleft_1"},
    // The train cars roll in ahead of the jeep coming round the last bend, seen from the
    // drive camera behind it: the first from 56 s, the second from 58.6 s.
    {6, "drive", 56.5, 58.5, "DriveCam", "Levels/Level7/rails7/trains7/trainleft_1", 70.0f, ahead_of_the_jeep},
    {6, "drive", 59.0, 60.5, "DriveCam", "Levels/Level7/rails7/trains7_2/trainleft_2", 40.0f, ahead_of_the_jeep},
    {7, "", 0.5, 8.5, "openingCam8", "Levels/Level8/plane8/PlanChild4"},
    {7, "DocterPick", 3.0, 14.5, "Cam8", "Levels/Level8/pick_doctor/doctor2"},
    // The shot turns after the ambulance driving off: it goes, so it may be far.
    {7, "DocterPick", 17.5, 21.5, "Cam8", "Levels/Level8/ambulence2", 80.0f},
    {8, "finish", 3.5, 12.5, "cam9_2", "Player"},
    {9, "", 0.5, 7.5, "openingCam10", "Levels/Level10/jeep10"},
    // The other jeep's lurches (from 11 s) and breakdown (15.8 s), ahead of the player's.
    {9, "drive", 11.0, 16.5, "DriveCam", "Levels/Level10/jeep10", 50.0f, ahead_of_the_jeep},
    {9, "Mechanic", 0.5, 12.0, "cam10_2", "Levels/Level10/CutScene10_2/mechanicWalk"},
    {9, "Mechanic", 12.0, 33.5, "cam10_2", "Player"},
};

TEST_F(LevelGameplayStoryGround, EveryStoryCameraHasItsSubjectInThePicture) {
  for (const Shot& s : shots) {
    SCOPED_TRACE(std::string("level index ") + std::to_string(s.level) + ", " + s.camera + " on " + s.subject);
    const std::string_view trigger = s.trigger;
    GamePlay& g = level(s.level, trigger != "" && trigger != "drive");
    pilot.reset();
    if (trigger == "drive") pilot.emplace();
    if (trigger == "Level6_2") g.Level6_2();
    if (trigger == "DocterPick") g.DocterPick();
    if (trigger == "Mechanic") g.Mechanic();
    if (trigger == "finish") g.LevelComplete();
    run(s.from);
    int seen = 0, samples = 0;
    std::string misses;
    for (double t = s.from; t <= s.to + 1e-6; t += 0.5) {
      ++samples;
      const tb::Camera* cam = tb::active_camera(world);
      if (cam == nullptr || cam->object().name() != s.camera) {
        misses += " " + std::to_string(t) + " s: the camera is " + (cam ? cam->object().name() : "none") + ";";
      } else if (auto r = test::in_shot(world, *cam, at(s.subject).world_position() + tb::Vec3(0.0f, 0.9f, 0.0f),
                                        s.degrees, s.metres)) {
        ++seen;
      } else {
        misses += " " + std::to_string(t) + " s: " + r.message() + ";";
      }
      run(0.5);
    }
    EXPECT_GE(seen * 4, samples * 3) << seen << " of " << samples << ":" << misses;
  }
}

}  // namespace
