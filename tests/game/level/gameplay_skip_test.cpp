// Cutscene skipping on a staged gameplay scene: what SkipButton and skip show, hide
// and set on every level index, in which order, and what runs on after a skip.
// The controller is authored switched off, so no level start runs: each case sees
// only what the handler itself does.
#include <nlohmann/json.hpp>

#include "engine/motion/path_follower.h"
#include "engine/physics/body.h"
#include "game/frontend/LevelSlection.h"
#include "game/level/GamePlay.h"
#include "game/story/Level1Cutscene.h"
#include "tests/game/vehicle/props_fixture.h"

namespace {

using game::GamePlay;
using game::LevelSlection;
using nlohmann::json;

// Indexed by the 0-based level index. Each string is both a scene object's name and the
// controller's field name. Skip lists count from 1, so roots[2], "Cutscen3rd", goes with Skip3.
const char* const roots[] = {"Cutscen1st", "Cutscen2st", "Cutscen3rd", "Cutscen4th", "Cutscen5th",
                             "Cutscen6th", "Cutscen7th", "Cutscen8th", "Cutscen9th", "Cutscen10th"};

json object(const std::string& name, bool shown, json components = json::array()) {
  return {{"name", name}, {"shown", shown}, {"components", std::move(components)}};
}
// The path follower starts switched off, so that switching it on is a change the journal records
// as path:girl=on.
json actor(const std::string& name, std::initializer_list<const char*> params, bool shown = true) {
  return object(name, shown,
                json::array({{{"type", "AnimationController"}, {"parameters", params}},
                             {{"type", "PathFollower"}, {"enabled", false}}}));
}

// The staged scene: every cutscene root shown, every skip list (two objects each)
// hidden, the jeep hidden as the first level's start leaves it; with_opening adds
// the first level's scene script, whose `girl` is the controller's.
std::string skip_scene(bool with_opening) {
  json objects = json::array();
  json gp = {{"type", "GamePlay"}, {"enabled", false}};
  // Index i gives root i and list i + 1: for i = 0 the controller gets Cutscen1st and Skip1 =
  // [Skip1_1, Skip1_2]. A reference field holds the name of the object it points to.
  for (std::size_t i = 0; i < std::size(roots); ++i) {
    objects.push_back(object(roots[i], true));
    gp[roots[i]] = roots[i];
    const std::string list = "Skip" + std::to_string(i + 1);
    for (const char* n : {"_1", "_2"}) {
      objects.push_back(object(list + n, false));
      // The first push_back turns the missing, null entry into an array, so no empty list has to
      // be set up first.
      gp[list].push_back(list + n);
    }
  }
  // Drag starts at 0.3 so that a skip's change to 0.01 can be told apart; on the levels that skip
  // leaves alone the body must still read 0.3.
  json player = object("Player", false,
                       json::array({{{"type", "PhysicsBody"}, {"drag", 0.3}, {"kinematic", true}},
                                    {{"type", "VehicleController"}, {"engineRunning", false}}}));
  player["children"] = json::array({object("wheel", true, json::array({{{"type", "VehicleWheel"}}}))});
  objects.push_back(player);
  // Each prop starts in the state opposite to the one a handler gives it: timeline6_2 is shown
  // because skip hides it, jeepbox is hidden because SkipButton shows it. A prop already in its
  // final state would journal nothing, and its entry would be missing from the expected effects.
  for (const auto& [name, shown] : std::initializer_list<std::pair<const char*, bool>>{{"jeepbox", false},
                                                                                       {"timeline6_2", true},
                                                                                       {"dumpersit_6_bus", true},
                                                                                       {"dumpersit_6_jeep", false},
                                                                                       {"CutScene10_2", true},
                                                                                       {"mechanicHolder", false},
                                                                                       {"driver", false},
                                                                                       {"mechanic_shop", true},
                                                                                       {"checkpoint10", false}}) {
    objects.push_back(object(name, shown));
    gp[name] = name;
  }
  // Turned 80 degrees about y, so that the tenth level's skip has an angle to bring back to zero.
  json door = object("FLdoor", true);
  door["transform"] = json::object({{"rotation", {0, 80, 0}}});
  objects.push_back(door);
  objects.push_back(actor("girl", {"walk"}));
  objects.push_back(actor("leftdoor", {"door"}));
  // Field and object names are equal for these four, so one loop wires them.
  for (const char* n : {"Player", "FLdoor", "girl", "leftdoor"}) gp[n] = n;
  json controller = json::array();
  controller.push_back(gp);  // a one-element braced list would be the element itself under clang
  objects.push_back(object("GameController", true, controller));
  if (with_opening) {
    objects.push_back(actor("Girl1", {"man1"}));
    objects.push_back(actor("man2", {"man2"}));
    for (const char* n : {"animatedMen", "Targetpos1", "jeep1"}) objects.push_back(object(n, true));
    objects.push_back(object("Opening", true,
                             json::array({{{"type", "Level1Cutscene"},
                                           {"Player", "Player"},
                                           {"animatedMen", "animatedMen"},
                                           {"Targetpos1", "Targetpos1"},
                                           {"jeep1", "jeep1"},
                                           {"Girl1", "Girl1"},
                                           {"man2", "man2"},
                                           {"girl", "girl"},
                                           {"jeep1Tyres", json::array()}}})));
  }
  return json{{"objects", objects}}.dump();
}

struct LevelGameplaySkip : props_test::PropsFixture {
  // LevelNo is static and outlives the scene; back at 0 it can't carry a case's index into the
  // next test.
  ~LevelGameplaySkip() override { LevelSlection::LevelNo = 0; }

  // The index is set before the load, so it holds whenever the controller reads it. The one frame
  // run here counts towards a test's timing: with frames(119) after it, 120 frames or 2 s have
  // passed.
  GamePlay& stage(std::int32_t level, bool with_opening = false) {
    LevelSlection::LevelNo = level;
    load(skip_scene(with_opening));
    frames(1);
    return get<GamePlay>("GameController");
  }
  // Calls a handler between frames; returns the frame it ran in.
  std::uint64_t press(const char* handler) {
    // Taken before the call, so that the handler's own events count and those of the staging are
    // left out.
    from = journal.lines.size();
    // The call uses up one frame, the one whose number is returned; tests that add up frames
    // across two presses must count it.
    call(handler);
    return frame();
  }
  // The visible effects since the last press, in order: "show:x", "hide:x",
  // "anim:x:param=v", "path:x=on", "drag:x", "tween:x:prop".
  std::vector<std::string> effects() const {
    std::vector<std::string> out;
    for (std::size_t i = from; i < journal.lines.size(); ++i) {
      const json& l = journal.lines[i];
      const std::string ev = l["ev"];
      // This filter has to come before the reads below: on a const json, operator[] with a missing
      // key is undefined, and "obj" can't be expected on event kinds outside this list.
      if (ev != "show" && ev != "hide" && ev != "anim" && ev != "path" && ev != "drag" && ev != "tween") continue;
      std::string what = ev + ":" + l["obj"].get<std::string>();
      // The value is part of the text, so a wrong one fails the comparison too: door set to 2
      // reads anim:leftdoor:door=2.
      if (ev == "anim") what += ":" + l["param"].get<std::string>() + "=" + std::to_string(l["value"].get<int>());
      if (ev == "path") what += l["enabled"].get<bool>() ? "=on" : "=off";
      if (ev == "tween") what += ":" + l["prop"].get<std::string>();
      out.push_back(what);
    }
    return out;
  }
  // Journal index at which the last press began. effects() reads from there to the end, so events
  // of later frames are included.
  std::size_t from = 0;
};

// One level index and the exact effects expected there. Whole vectors are compared, so an extra,
// missing or reordered effect fails; an empty list means that the handler must change nothing
// visible.
struct SkipCase {
  std::string name;
  std::int32_t level;
  std::vector<std::string> effects;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes, so it must stay in the namespace of SkipCase.
void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.name; }

// n counts from 1 and must lie between 1 and 10, as roots[n - 1] is read unchecked: 3 gives
// show:Skip3_1, show:Skip3_2, hide:Cutscen3rd.
std::vector<std::string> list_then_root(int n) {
  const std::string list = "show:Skip" + std::to_string(n);
  return {list + "_1", list + "_2", std::string("hide:") + roots[n - 1]};
}

std::vector<SkipCase> skip_button_cases() {
  // The first two levels are written out because they do more than the shared pattern: the first
  // also brings in the jeep and sets the girl walking, the second also shows jeepbox.
  std::vector<SkipCase> cases = {
      {"FirstLevelHidesTheRootFirst",
       0,
       {"hide:Cutscen1st", "show:Skip1_1", "show:Skip1_2", "show:Player", "anim:girl:walk=1", "path:girl=on"}},
      {"SecondLevelShowsItsListFirst", 1, {"show:Skip2_1", "show:Skip2_2", "hide:Cutscen2st", "show:jeepbox"}},
  };
  // Level number n sits at index n - 1, so the loop covers indexes 2 to 9.
  for (int n = 3; n <= 10; ++n) cases.push_back({"Level" + std::to_string(n), n - 1, list_then_root(n)});
  // One past the last level and, below, one before the first: neither may have an effect.
  cases.push_back({"IndexTen", 10, {}});
  cases.push_back({"NegativeIndex", -1, {}});
  return cases;
}

struct LevelGameplaySkipButtonCases : LevelGameplaySkip, ::testing::WithParamInterface<SkipCase> {};

TEST_P(LevelGameplaySkipButtonCases, ShowsTheLevelsListAndHidesItsRootInItsOrder) {
  const SkipCase& c = GetParam();
  stage(c.level);
  press("GamePlay.SkipButton");
  EXPECT_EQ(effects(), c.effects);
  // A second press repeats only what can still change: nothing.
  press("GamePlay.SkipButton");
  // Objects already shown or hidden journal nothing again, but setting walk to 1 is journaled even
  // when it is 1 already. That leaves one event on index 0 and none elsewhere.
  EXPECT_EQ(effects(), std::vector<std::string>(c.level == 0 ? std::vector<std::string>{"anim:girl:walk=1"}
                                                             : std::vector<std::string>{}));
}

INSTANTIATE_TEST_SUITE_P(EveryIndex, LevelGameplaySkipButtonCases, ::testing::ValuesIn(skip_button_cases()),
                         props_test::CaseName());

std::vector<SkipCase> skip_cases() {
  // Of these indexes just 5 and 9 have something to skip; the others, among them one past the end,
  // must stay untouched.
  return {
      {"SixthLevel", 5, {"hide:timeline6_2", "hide:dumpersit_6_bus", "show:dumpersit_6_jeep", "drag:Player"}},
      {"TenthLevel",
       9,
       {"hide:CutScene10_2", "show:mechanicHolder", "show:driver", "hide:mechanic_shop", "drag:Player",
        "tween:FLdoor:rotation", "anim:leftdoor:door=2", "show:checkpoint10"}},
      {"FirstLevel", 0, {}},
      {"FifthLevel", 4, {}},
      {"SeventhLevel", 6, {}},
      {"NinthLevel", 8, {}},
      {"IndexTen", 10, {}},
  };
}

struct LevelGameplaySkipCases : LevelGameplaySkip, ::testing::WithParamInterface<SkipCase> {};

TEST_P(LevelGameplaySkipCases, SkipsOnlyTheSixthAndTenthLevelsMidLevelCutscene) {
  const SkipCase& c = GetParam();
  GamePlay& gp = stage(c.level);
  press("GamePlay.skip");
  EXPECT_EQ(effects(), c.effects);
  const bool skipped = c.level == 5 || c.level == 9;
  // effects() gives drag:Player without its value, so the number is read from the body itself.
  EXPECT_FLOAT_EQ(gp.Player->find<tb::PhysicsBody>()->drag(), skipped ? 0.01f : 0.3f);
  EXPECT_EQ(gp.checkpoint10->shown(), c.level == 9);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, LevelGameplaySkipCases, ::testing::ValuesIn(skip_cases()), props_test::CaseName());

TEST_F(LevelGameplaySkip, TenthLevelDoorIsBackAtZeroWithinATenthOfASecond) {
  GamePlay& gp = stage(9);
  press("GamePlay.skip");  // the tween's first frame
  // The press took the first frame, so these make five, 5/60 or about 0.083 s, and the sixth below
  // reaches 0.1 s. The two checks bound the tween's length from both sides.
  frames(4);
  const tb::Vec3 five_frames = tb::euler_degrees_from_quat(gp.FLdoor->local_rotation());
  EXPECT_GT(std::abs(five_frames.y), 0.1f) << "still turning after 5 frames";
  frames(1);  // 0.1 s
  const tb::Vec3 now = tb::euler_degrees_from_quat(gp.FLdoor->local_rotation());
  EXPECT_NEAR(now.x, 0.0f, 1e-3f);
  EXPECT_NEAR(now.y, 0.0f, 1e-3f);
  EXPECT_NEAR(now.z, 0.0f, 1e-3f);
  EXPECT_EQ(gp.leftdoor->get_int("door"), 2);
}

TEST_F(LevelGameplaySkip, FirstLevelSkipHidesTheOpeningsGirl13SecondsLater) {
  GamePlay& gp = stage(0, true);
  frames(119);  // skip 2 s into the level, long before the opening would hide her
  const std::uint64_t at = press("GamePlay.SkipButton");
  EXPECT_TRUE(gp.Player->live()) << "the jeep shows at once";
  EXPECT_TRUE(gp.girl.object()->find<tb::PathFollower>()->enabled());
  // 13 s at 60 fps are 780 frames, so 779 stop one short.
  frames(779);
  EXPECT_TRUE(gp.girl.object()->shown()) << "one frame before 13 s";
  frames(1);
  EXPECT_FALSE(gp.girl.object()->shown());
  const auto hides = journal.of("hide", "girl");
  // A single hide in the whole journal shows that nothing else hid her earlier.
  ASSERT_EQ(hides.size(), 1u);
  EXPECT_EQ(hides[0]["frame"].get<std::uint64_t>(), at + 780);
}

TEST_F(LevelGameplaySkip, EachFirstLevelSkipStartsItsOwnHiding) {
  GamePlay& gp = stage(0, true);
  press("GamePlay.SkipButton");
  frames(300);
  press("GamePlay.SkipButton");
  // The second press takes a frame itself, so 300 + 1 + 479 = 780 frames have passed since the
  // first, whose hiding has just come due.
  frames(479);
  // The first press's sequence hides her; show her again so the second one shows.
  EXPECT_FALSE(gp.girl.object()->shown());
  gp.girl.object()->show();
  // With the 479 above, this is 779 frames after the second press. Had that press been ignored
  // while the first was pending, she would stay shown after the next frame; had it restarted the
  // first, she would not have been hidden above.
  frames(300);
  EXPECT_TRUE(gp.girl.object()->shown()) << "one frame before the second press's 13 s";
  frames(1);
  EXPECT_FALSE(gp.girl.object()->shown());
}

TEST_F(LevelGameplaySkip, WithoutTheOpeningsScriptTheLateHidingDoesNothing) {
  GamePlay& gp = stage(0, false);
  // No instance may linger from an earlier test, or the late hiding would have a script to work
  // with and the case would prove nothing.
  EXPECT_FALSE(game::Level1Cutscene::instance);
  press("GamePlay.SkipButton");
  // 15 s, well past the 780 frames after which the hiding comes due.
  frames(900);
  EXPECT_TRUE(gp.girl.object()->shown());
  EXPECT_TRUE(world.fatal_error().empty());
}

}  // namespace
