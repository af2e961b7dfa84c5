// The scene scripts of the second to fifth levels (Level2, cuttingtree, Level4,
// Level5) on staged scenes: each sequence's actions at their frames from the
// script's start, what stops it, and what the physics and the path follower make
// of them. Frames at 60 fps.
#include <nlohmann/json.hpp>

#include "engine/motion/path_follower.h"
#include "engine/physics/body.h"
#include "game/story/Level5.h"
#include "tests/game/vehicle/props_fixture.h"

namespace {
namespace level_scenes_2_5_test {

using nlohmann::json;

json object(const std::string& name, bool shown, json components = json::array()) {
  return {{"name", name}, {"shown", shown}, {"components", std::move(components)}};
}
// The waypoint objects hang under a "<name>_path" child of the character and the follower names
// them relative to it, counting from one: the first point of men3 is "./men3_path/p1". The
// follower starts disabled, so that a script setting it off leaves a "path" event in the journal.
json character(const std::string& name, const char* param, std::vector<std::array<float, 3>> path = {}) {
  json follower = {{"type", "PathFollower"}, {"enabled", false}, {"speed", 1.4}, {"waypoints", json::array()}};
  json o = object(name, true, json::array());
  json params = json::array();
  params.push_back(param);
  // "walk" joins any other parameter but is not listed twice: men3 gets Box and walk, the driver
  // walk alone.
  if (std::string(param) != "walk") params.push_back("walk");
  o["components"].push_back({{"type", "AnimationController"}, {"parameters", params}});
  json points = json::array();
  for (std::size_t k = 0; k < path.size(); ++k) {
    const std::string p = "p" + std::to_string(k + 1);
    follower["waypoints"].push_back("./" + name + "_path/" + p);
    json point = object(p, true);
    point["transform"] = {{"position", {path[k][0], path[k][1], path[k][2]}}};
    points.push_back(point);
  }
  o["components"].push_back(follower);
  // Without a path, as for the woodman, no holder is made and the waypoint list stays empty.
  if (!points.empty()) {
    json holder = object(name + "_path", true);
    holder["children"] = points;
    o["children"].push_back(holder);
  }
  return o;
}
// The rotating component gives the level script something to switch off, which course() reports as
// "script:tyre1=off".
json spinner(const std::string& name) {
  json spin = json::array();
  spin.push_back({{"type", "RotateTransform"}, {"Speed", {360, 0, 0}}});
  return object(name, true, spin);
}
// The trunk starts kinematic, so physics cannot move it until its script lets go. The collider is
// 9 high and centred at 4.5, which puts its foot at the object's origin.
json tree(const std::string& name, float t, std::int32_t constraints) {
  json o = object(name, true,
                  json::array({{{"type", "PhysicsBody"}, {"kinematic", true}, {"constraints", constraints}},
                               {{"type", "Collider"}, {"size", {0.5, 9.0, 0.5}}, {"center", {0, 4.5, 0}}},
                               {{"type", "cuttingtree"}, {"t", t}, {"man", "woodman"}}}));
  // A positive turn about z tips the top towards -x: at 8 degrees the up axis has x of about
  // -0.14.
  o["transform"] = {{"rotation", {0, 0, 8}}};
  return o;
}
std::string scene_of(json objects) { return json{{"objects", std::move(objects)}}.dump(); }

// The box in the carrier's hands starts shown and the one on the jeep hidden, so the hand-over has
// a state to change on both sides. The menbox is a child of men3, hence its path "men3/menbox".
std::string level2_scene() {
  json script = json::array();
  script.push_back({{"type", "Level2"}, {"men3", "men3"}, {"menbox", "men3/menbox"}, {"jeepBox", "jeepBox"}});
  json carrier = character("men3", "Box", {{{0, 0, 10}}});
  carrier["children"].push_back(object("menbox", true));
  return scene_of({object("Cutscen2st", true, script), carrier, object("jeepBox", false)});
}
// Each tyre appears both as an object and, under the same name, in the script's list. With 0 tyres
// that list is empty and the mud effect is all that is left to stop.
std::string level4_scene(int tyres) {
  json script = {{"type", "Level4"}, {"mudEffect", "mudEffect"}, {"tyres", json::array()}};
  json objects = json::array();
  objects.push_back(object("mudEffect", true));
  for (int k = 1; k <= tyres; ++k) {
    objects.push_back(spinner("tyre" + std::to_string(k)));
    script["tyres"].push_back("tyre" + std::to_string(k));
  }
  json scripts = json::array();
  scripts.push_back(script);
  objects.push_back(object("stuckJeep", true, scripts));
  return scene_of(objects);
}
std::string level5_scene() {
  json script = json::array();
  script.push_back({{"type", "Level5"}, {"driver", "driver"}, {"man1st", "man1st"}, {"man2nd", "man2nd"}});
  return scene_of({object("driverScene", true, script), character("driver", "walk", {{{0, 0, 20}}, {{10, 0, 20}}}),
                   object("man1st", true), object("man2nd", false)});
}
std::string trees_scene(std::int32_t constraints) {
  return scene_of({character("woodman", "tree"), tree("tree1", 2.0f, constraints), tree("tree2", 3.5f, constraints)});
}

struct StoryLevelScenes25 : props_test::PropsFixture {
  // Loads the scene and runs its first frame, in which its scripts start.
  void begin(const std::string& scene) {
    // The first frame has to run before the start is noted, because the offsets in the tests count
    // from the frame in which the scripts start. A test may call this again for a fresh scene.
    load(scene);
    frames(1);
    start = frame();
  }
  // The target counts from the start and not from the current frame: to(600) followed by to(1800)
  // ends at 1800. A target already reached runs nothing.
  void to(std::uint64_t since_start) {
    while (frame() < start + since_start) frames(1);
  }
  // "frame:ev:obj[...]" of the story's events, frames counted from the start.
  std::vector<std::string> course() const {
    std::vector<std::string> out;
    for (const json& l : journal.lines) {
      const std::string ev = l["ev"];
      // The kind is checked before any other field is read: the line is const, and looking up a
      // key it lacks would be undefined behaviour in nlohmann::json.
      if (ev != "show" && ev != "hide" && ev != "anim" && ev != "path" && ev != "path_speed" && ev != "script" &&
          ev != "kinematic" && ev != "constraints") {
        continue;
      }
      // The difference is unsigned, so an event from before the start would show as a huge number
      // instead of a negative one.
      std::string what =
          std::to_string(l["frame"].get<std::uint64_t>() - start) + ":" + ev + ":" + l["obj"].get<std::string>();
      if (ev == "anim") what += ":" + l["param"].get<std::string>() + "=" + std::to_string(l["value"].get<int>());
      if (ev == "path" || ev == "script") what += l["enabled"].get<bool>() ? "=on" : "=off";
      if (ev == "kinematic") what += l["value"].get<bool>() ? "=on" : "=off";
      if (ev == "constraints" || ev == "path_speed") what += "=" + l["value"].dump();
      out.push_back(what);
    }
    return out;
  }
  std::uint64_t start = 0;
};

struct CourseCase {
  std::string name;
  std::string scene;
  std::vector<std::string> course;
};
// GoogleTest finds this by its name and prints the case's name in place of the whole scene text.
void PrintTo(const CourseCase& c, std::ostream* os) { *os << c.name; }

// Seconds times 60 give the frames: 7.3 s is 438, 17.3 s is 1038. Events of one frame are listed
// in the order they are journaled, and that order is compared too. The mask 4 | 16 | 32 is 52 and
// becomes 48 once 4 is cleared; a mask of 0 has nothing to clear, so that case expects no
// "constraints" events.
std::vector<CourseCase> course_cases() {
  return {
      // 7.3 s the carrier sets off; 17.3 s the box changes hands; 23.3 s he holds the next.
      {"BoxLoading",
       level2_scene(),
       {"438:path:men3=on", "1038:hide:menbox", "1038:anim:men3:Box=1", "1038:show:jeepBox", "1398:show:menbox",
        "1398:anim:men3:Box=2"}},
      // Each tree on its own clock: 2 s and 3.5 s let go, a second later free to drop.
      {"TreesFallEachAtItsTime",
       trees_scene(4 | 16 | 32),
       {"120:kinematic:tree1=off", "180:constraints:tree1=48", "180:anim:woodman:tree=1", "210:kinematic:tree2=off",
        "270:constraints:tree2=48", "270:anim:woodman:tree=1"}},
      // Without a height freeze in the scene the tree still falls and still tells.
      {"TreeWithoutHeightFreeze",
       trees_scene(0),
       {"120:kinematic:tree1=off", "180:anim:woodman:tree=1", "210:kinematic:tree2=off", "270:anim:woodman:tree=1"}},
      {"StuckJeepWheelsStopAtEight",
       level4_scene(2),
       {"480:script:tyre1=off", "480:script:tyre2=off", "480:hide:mudEffect"}},
      {"StuckJeepWithoutWheels", level4_scene(0), {"480:hide:mudEffect"}},
      // 18 s off he walks, 23 s he halts, 24 s on again at 1 m/s and the swap.
      {"DriverWalksHaltsWalksOn",
       level5_scene(),
       {"1080:anim:driver:walk=1", "1080:path:driver=on", "1380:path:driver=off", "1380:anim:driver:walk=0",
        "1440:path:driver=on", "1440:path_speed:driver=1", "1440:anim:driver:walk=2", "1440:hide:man1st",
        "1440:show:man2nd"}},
  };
}

struct StoryLevelScenes25Courses : StoryLevelScenes25, ::testing::WithParamInterface<CourseCase> {};

TEST_P(StoryLevelScenes25Courses, EachActionAtItsFrame) {
  const CourseCase& c = GetParam();
  begin(c.scene);
  // Thirty seconds, well past the last expected action at 1440, so a repeated or late event would
  // also break the comparison.
  to(1800);
  EXPECT_EQ(course(), c.course);
}

INSTANTIATE_TEST_SUITE_P(SecondToFifthLevel, StoryLevelScenes25Courses, ::testing::ValuesIn(course_cases()),
                         props_test::CaseName());

TEST_F(StoryLevelScenes25, HidingTheOpeningEndsTheBoxLoadingWhereItStands) {
  begin(level2_scene());
  to(600);  // 10 s: the carrier is on his way
  // The hide comes between frames, so it is journaled at 600. The steps due at 1038 and 1398 then
  // stay out, while the follower already switched on gets no "off".
  at("Cutscen2st").hide();
  to(1800);
  EXPECT_EQ(course(), (std::vector<std::string>{"438:path:men3=on", "600:hide:Cutscen2st"}));
  EXPECT_TRUE(at("men3/menbox").shown());
  EXPECT_FALSE(at("jeepBox").shown());
}

TEST_F(StoryLevelScenes25, CutTreeLiftsOnlyTheHeightFreeze) {
  using namespace tb::constraint;
  // The masks cover the height freeze alone, everything frozen, a mixture, a mask without the
  // height freeze and none at all. The last two must come through unchanged.
  const std::int32_t masks[] = {position_y, position_x | position_y | position_z | rotation_all,
                                position_y | rotation_x | rotation_y, position_x | rotation_z, 0};
  for (const std::int32_t mask : masks) {
    SCOPED_TRACE(mask);
    begin(trees_scene(mask));
    // tree1 is let go at 120 and freed 60 frames later, so 179 is the last frame with the authored
    // mask.
    to(179);
    // Fetched anew on each pass, since begin() has just loaded another scene.
    tb::PhysicsBody& body = get<tb::PhysicsBody>("tree1");
    EXPECT_EQ(body.constraints(), mask) << "untouched until a second after the fall";
    to(180);
    EXPECT_EQ(body.constraints(), mask & ~position_y);
    EXPECT_FALSE(body.kinematic());
  }
}

TEST_F(StoryLevelScenes25, ALetGoTreeTopplesAwayFromItsLean) {
  begin(trees_scene(4 | 16 | 32));
  tb::SceneObject& t = at("tree1");
  to(179);
  // Handed to physics but held at its height: it stands as authored.
  EXPECT_NEAR(tb::euler_degrees_from_quat(t.local_rotation()).z, 8.0f, 0.1f);
  to(180 + 300);
  // The trunk's own up axis in world space: y near 1 means standing, below 0.3 means tipped more
  // than about 72 degrees. The lean already points to -x, so x must approach -1, and z at 0 shows
  // that it did not swing out of its plane.
  const tb::Vec3 up = t.transform_direction({0, 1, 0});
  EXPECT_LT(up.y, 0.3f) << "lying on the ground five seconds after";
  EXPECT_LT(up.x, -0.9f) << "fallen the way it leant, about z only";
  EXPECT_NEAR(up.z, 0.0f, 1e-3f);
}

TEST_F(StoryLevelScenes25, TheDriverResumesFromWhereHeHaltedAtOneMetreASecond) {
  begin(level5_scene());
  tb::SceneObject& driver = at("driver");
  tb::PathFollower& path = get<tb::PathFollower>("driver");
  // The walk starts at 1080, so 300 frames at 1.4 m/s make 7 m.
  to(1380);  // 23 s: 5 s at 1.4 m/s from (0, 0, 0) towards (0, 0, 20)
  const tb::Vec3 halted = driver.world_position();
  EXPECT_NEAR(halted.z, 7.0f, 0.05f);
  to(1439);
  EXPECT_NEAR(glm::distance(driver.world_position(), halted), 0.0f, 1e-5f) << "stands still for the second";
  // The first waypoint, 20 m off, is still the target, so the halt has not advanced the path.
  EXPECT_EQ(path.next_waypoint(), 0u);
  // The walk resumes at 1440. The tolerance of 0.02 m is slightly more than one frame's step of
  // 1/60 m.
  to(1499);  // one second on at 1 m/s, on the same leg
  EXPECT_NEAR(driver.world_position().z - halted.z, 1.0f, 0.02f);
  EXPECT_NEAR(driver.world_position().x, 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(path.speed(), 1.0f);
}

}  // namespace level_scenes_2_5_test
}  // namespace
