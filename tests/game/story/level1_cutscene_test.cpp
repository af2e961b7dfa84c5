// The first level's opening: Level1Cutscene's arrival and the level controller's
// level1Cutscen, on a staged gameplay scene whose level group holds the opening as
// the real content does. Frames at 60 fps.
#include <nlohmann/json.hpp>

#include "game/frontend/LevelSlection.h"
#include "game/level/GamePlay.h"
#include "game/story/Level1Cutscene.h"
#include "tests/game/vehicle/props_fixture.h"

namespace {
namespace level1_cutscene_test {

using game::GamePlay;
using game::Level1Cutscene;
using game::LevelSlection;
using nlohmann::json;

// The common shape of a scene object; the other builders add to its result.
json object(const std::string& name, bool shown, json components = json::array()) {
  return {{"name", name}, {"shown", shown}, {"components", std::move(components)}};
}
// Works on its own copy of the object and returns it with a transform added.
json placed(json o, std::initializer_list<float> position, std::initializer_list<float> rotation) {
  o["transform"] = {{"position", position}, {"rotation", rotation}};
  return o;
}
// The path follower starts disabled, so that enabling it later is a change and appears in the
// journal, as in "1080:path:Girl1=on".
json actor(const std::string& name, const char* param) {
  return object(name, true,
                json::array({{{"type", "AnimationController"}, {"parameters", json::array({param})}},
                             {{"type", "PathFollower"}, {"enabled", false}}}));
}
// The references are full paths from the scene's root, so two openings built here drive the same
// jeep, tyres and people.
json opening(const std::string& name) {
  return object(name, true,
                json::array({{{"type", "Level1Cutscene"},
                              {"Player", "Player"},
                              {"animatedMen", "Level1/animatedMen"},
                              {"Targetpos1", "Level1/Targetpos1"},
                              {"jeep1", "Level1/jeep1"},
                              {"Girl1", "Level1/Girl1"},
                              {"man2", "Level1/man2"},
                              {"girl", "Level1/girl"},
                              {"jeep1Tyres", {"Level1/jeep1/tyre1", "Level1/jeep1/tyre2"}}}}));
}

// The first level as its start finds it; `openings` Level1Cutscene scripts in the
// level group, in order.
std::string level1_scene(int openings = 1) {
  // Stands well away from the tween's end at (-2.19, 1.502, 17.22662), so arriving there proves
  // that the tween ran.
  json jeep1 = placed(object("jeep1", true), {30, 1.5f, 40}, {0, 180, 0});
  for (const char* t : {"tyre1", "tyre2"}) {
    jeep1["children"].push_back(
        object(t, true, json::array({json::object({{"type", "RotateTransform"}, {"Speed", {360, 0, 0}}})})));
  }
  json level1 = object("Level1", false);
  // The start point and Targetpos1 differ in both position and rotation, so expect_at can tell
  // which of them the jeep was last put on.
  level1["children"] = {placed(object("StartPoint1", false), {5, 1, -20}, {0, 10, 0}),
                        placed(object("Targetpos1", true), {-2, 1, 15}, {0, 90, 0}),
                        jeep1,
                        object("animatedMen", true),
                        actor("Girl1", "man1"),
                        actor("man2", "man2"),
                        actor("girl", "walk")};
  // The first is named "Opening" whatever the count, and a second follows it as the last child;
  // the test of two scripts depends on that order.
  for (int i = 0; i < openings; ++i) level1["children"].push_back(opening(i == 0 ? "Opening" : "Opening2"));
  // Holds one level, one start marker and one info text, enough for index 0 and no other level.
  json gp = {{"type", "GamePlay"},
             {"Levels", json::array({"Level1"})},
             {"PlayerPosition", json::array({"Level1/StartPoint1"})},
             {"levelsInfo", json::array({"Drop the passengers"})},
             {"changeTxt", "changeTxt"},
             {"Player", "Player"},
             {"sitMen", "sitMen"}};
  // The body is kinematic and the scene has no ground: gravity would otherwise pull the jeep off
  // its marker and break the tight tolerances of expect_at.
  json player = object("Player", true,
                       json::array({{{"type", "PhysicsBody"}, {"kinematic", true}},
                                    {{"type", "VehicleController"}, {"engineRunning", false}}}));
  player["children"] = json::array({object("wheel", true, json::array({{{"type", "VehicleWheel"}}}))});
  json objects = {player, object("sitMen", false),
                  object("changeTxt", true, json::array({json::object({{"type", "Text"}})})),
                  object("GameController", true, json::array({gp})), level1};
  return json{{"objects", objects}}.dump();
}

struct StoryLevel1Cutscene : props_test::PropsFixture {
  // The level number is static and outlives a test, so it is set before the scene loads and put
  // back afterwards.
  StoryLevel1Cutscene() { LevelSlection::LevelNo = 0; }
  ~StoryLevel1Cutscene() override { LevelSlection::LevelNo = 0; }

  // Loads the level and runs its first frame, in which the controller starts and
  // shows the level group (so the opening starts at once too).
  void begin(int openings = 1) {
    load(level1_scene(openings));
    frames(1);
    // Taken after the first frame, so whatever happens in that frame counts as frame 0, and second
    // s of the opening falls on frame 60 * s.
    start = frame();
  }
  // Counts from start, not from the current frame, and does nothing if that frame has already
  // passed.
  void to(std::uint64_t since_start) {
    while (frame() < start + since_start) frames(1);
  }
  tb::SceneObject& player() { return at("Player"); }
  // "frame:ev:obj[...]" of the opening's events, frames counted from the start.
  std::vector<std::string> course() const {
    // Keeps the journal's order, so a comparison also checks the order of events within one frame.
    std::vector<std::string> out;
    for (const json& l : journal.lines) {
      const std::string ev = l["ev"];
      if (ev != "show" && ev != "hide" && ev != "anim" && ev != "path" && ev != "script" && ev != "tween") continue;
      const std::string obj = l["obj"];
      if (obj == "Level1" || obj == "StartPoint1" || obj == "sitMen") continue;  // the level start
      // Both frame numbers are unsigned: an event from before start would give a huge number, not
      // a negative one.
      std::string what = std::to_string(l["frame"].get<std::uint64_t>() - start) + ":" + ev + ":" + obj;
      // An anim event gains its parameter and value, as in "1080:anim:Girl1:man1=1". A tween gets
      // no details here, so tests read its target and duration from the journal.
      if (ev == "anim") what += ":" + l["param"].get<std::string>() + "=" + std::to_string(l["value"].get<int>());
      if (ev == "path" || ev == "script") what += l["enabled"].get<bool>() ? "=on" : "=off";
      out.push_back(what);
    }
    return out;
  }
  std::uint64_t start = 0;
};

void expect_at(const tb::SceneObject& o, const tb::SceneObject& marker) {
  // Compares world poses, since the jeep is a root object and the markers are children of the
  // level group.
  EXPECT_NEAR(glm::distance(o.world_position(), marker.world_position()), 0.0f, 1e-4f);
  // The absolute value is needed because a quaternion and its negative are the same rotation.
  EXPECT_NEAR(std::abs(glm::dot(o.world_rotation(), marker.world_rotation())), 1.0f, 1e-5f);
}

TEST_F(StoryLevel1Cutscene, UnskippedOpeningRunsToTheFrame) {
  begin();
  to(2100);  // 35 s: show the girl again, so the controller's hiding at 40 s shows
  // The opening itself hid her at 30.1 s, frame 1806. Called between frames, this is journaled
  // under the current frame, 2100.
  at("Level1/girl").show();
  to(2460);
  // Level1CutScene: 13, 17, 18, 22, 22.1, 30.1 s; level1Cutscen: 25 and 40 s.
  const std::vector<std::string> expected = {
      "0:hide:Player",  // the level start
      "780:tween:jeep1",        "1020:script:tyre1=off", "1020:script:tyre2=off", "1080:path:Girl1=on",
      "1080:anim:Girl1:man1=1", "1080:path:man2=on",     "1080:anim:man2:man2=1", "1320:anim:girl:walk=1",
      "1320:path:girl=on",      "1326:hide:animatedMen", "1326:hide:jeep1",       "1500:show:Player",
      "1806:hide:girl",         "2100:show:girl",        "2400:hide:girl",
  };
  EXPECT_EQ(course(), expected);
  const json tween = journal.of("tween", "jeep1").at(0);
  EXPECT_EQ(tween["prop"], "position");
  EXPECT_NEAR(tween["to"][0].get<double>(), -2.19, 1e-5);
  EXPECT_NEAR(tween["to"][1].get<double>(), 1.502, 1e-5);
  EXPECT_NEAR(tween["to"][2].get<double>(), 17.22662, 1e-5);
  // Four seconds from frame 780 end at frame 1020, the frame in which both tyre scripts go off.
  EXPECT_DOUBLE_EQ(tween["duration"].get<double>(), 4.0);
  // The jeep has been hidden since frame 1326 but keeps the position where the tween left it.
  EXPECT_NEAR(glm::distance(at("Level1/jeep1").local_position(), tb::Vec3(-2.19f, 1.502f, 17.22662f)), 0.0f, 1e-5f);
}

TEST_F(StoryLevel1Cutscene, JeepIsPlacedWhileHiddenAndShowsUpOnTheMarker) {
  begin();
  tb::SceneObject& start_point = at("Level1/StartPoint1");
  tb::SceneObject& target = at("Level1/Targetpos1");
  // One frame before 22.1 s, which is frame 1326: the pair of checks pins the move to that single
  // frame.
  to(1325);
  expect_at(player(), start_point);
  to(1326);  // 22.1 s
  expect_at(player(), target);
  EXPECT_FALSE(player().shown());
  // The jeep waits on the marker unseen for 174 frames, and this is the last of them.
  to(1499);
  EXPECT_FALSE(player().shown());
  to(1500);  // 25 s
  EXPECT_TRUE(player().live());
  expect_at(player(), target);
}

TEST_F(StoryLevel1Cutscene, Level1StartsAnIndependentSecondRun) {
  begin();
  to(300);
  // Calls the handler by its "Class.Method" name and without an argument, while the first run is
  // still waiting for its 13 s step.
  tap([&] { EXPECT_TRUE(world.call_handler("Level1Cutscene.Level1", std::nullopt)); });
  // The second run's steps are counted from here, so its tween is due at second + 780.
  const std::uint64_t second = frame() - start;
  // Lies between the two placings: after the first run's at 1326, before the second's at second +
  // 1326.
  to(1400);
  // Moved off the marker after the first run placed it; the second run puts it back.
  player().set_world_position({100.0f, 0.0f, 100.0f});
  to(second + 1325);
  // The jeep was moved about 133 m from the marker. The controller shows it at frame 1500 in
  // between, and that must not bring it back.
  EXPECT_GT(glm::distance(player().world_position(), at("Level1/Targetpos1").world_position()), 50.0f);
  to(second + 1326);
  expect_at(player(), at("Level1/Targetpos1"));
  std::vector<std::uint64_t> tweens, man1;
  for (const json& t : journal.of("tween", "jeep1")) tweens.push_back(t["frame"].get<std::uint64_t>() - start);
  for (const json& a : journal.of("anim", "Girl1")) man1.push_back(a["frame"].get<std::uint64_t>() - start);
  // Both entries are needed: the second run neither cancels the first nor takes over its timing.
  EXPECT_EQ(tweens, (std::vector<std::uint64_t>{780, second + 780}));
  EXPECT_EQ(man1, (std::vector<std::uint64_t>{1080, second + 1080}));
}

TEST_F(StoryLevel1Cutscene, ASecondScriptRunsItsOwnSequenceButNeverBecomesInstance) {
  begin(2);
  ASSERT_TRUE(Level1Cutscene::instance);
  // Compares addresses, so it must be this very object and not one that merely looks the same.
  EXPECT_EQ(&Level1Cutscene::instance->object(), &at("Level1/Opening"));
  to(780);
  EXPECT_EQ(journal.of("tween", "jeep1").size(), 2u) << "both scripts tween the jeep at 13 s";
  // Hiding the first stops it but keeps it: it stays the instance.
  at("Level1/Opening").hide();
  // Lets the scene run once with the script hidden, so the check is not made on the state just
  // before the hiding takes effect.
  frames(1);
  EXPECT_EQ(&Level1Cutscene::instance->object(), &at("Level1/Opening"));
}

TEST_F(StoryLevel1Cutscene, AReloadRegistersTheNewScenesScript) {
  begin();
  // A plain pointer, good for the null check and nothing more: after the reload the script it
  // points to is gone.
  const Level1Cutscene* old = Level1Cutscene::instance.get();
  ASSERT_NE(old, nullptr);
  tap([&] { ASSERT_TRUE(world.load_scene("SampleScene")); });
  EXPECT_FALSE(Level1Cutscene::instance) << "the old scene's script is gone";
  // The new script registers when the new scene runs its first frame; until then instance is
  // empty.
  frames(1);
  // Moves the base of to() onto the new scene, whose sequences begin with this frame.
  start = frame();
  ASSERT_TRUE(Level1Cutscene::instance);
  EXPECT_EQ(&Level1Cutscene::instance->object(), &at("Level1/Opening"));
  // The new scene's controller reaches the new girl at 40 s.
  to(2100);
  at("Level1/girl").show();
  // A hiding left over from the old scene would come at least one frame earlier by this count, so
  // the girl still being shown here rules it out.
  to(2399);
  EXPECT_TRUE(at("Level1/girl").shown());
  to(2400);
  EXPECT_FALSE(at("Level1/girl").shown());
}

}  // namespace level1_cutscene_test
}  // namespace
