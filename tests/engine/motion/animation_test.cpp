// Animation controllers: parameters set by name as events, and the two switches.
#include <string>
#include <vector>

#include "tests/engine/motion/motion_fixture.h"

namespace {

// Sets parameters and switches on one animation controller and compares what the journal recorded.
// The fixture declares two parameters, disables the controller, runs a frame and then clears the
// journal, so each test sees only its own events. Setting a parameter is journaled every time,
// even when refused, while a switch is journaled only when its value changes.
struct MotionAnimation : motion_test::MotionFixture {
  MotionAnimation() {
    scene([&](tb::Scene& s) {
      anim = &s.add_object("last_3").add<tb::AnimationController>();
      anim->declare("walk");
      anim->declare("door");
      anim->set_enabled(false);  // authored disabled, as the closing scenes' characters are
    });
    frames(1);
    journal.lines.clear();
  }
  tb::AnimationController* anim = nullptr;
};

TEST_F(MotionAnimation, DeclaredParametersAreSetByNameAndEverySetIsJournaled) {
  struct Set {
    const char* name;
    std::int32_t value;
    bool accepted;
  };
  const Set sets[] = {
      {"walk", 1, true},  {"walk", 1, true},   // the same value again is still an event
      {"door", 2, true},  {"Walk", 3, false},  // names compare exactly
      {"jump", 1, false},                      // not declared in the scene
      {"walk", 0, true},
  };
  // Made an array explicitly, since a default json value is null and would not equal an empty
  // list.
  nlohmann::json expected = nlohmann::json::array();
  for (const Set& s : sets) {
    EXPECT_EQ(anim->set_int(s.name, s.value), s.accepted) << s.name;
    expected.push_back({{"ev", s.accepted ? "anim" : "anim_refused"}, {"param", s.name}, {"value", s.value}});
  }
  nlohmann::json got = nlohmann::json::array();
  for (const auto& l : journal.lines) {
    EXPECT_EQ(l["obj"], "last_3");
    // Only these fields are copied, so anything else in a journal line is left out of the
    // comparison; the order of the events still counts.
    got.push_back({{"ev", l["ev"]}, {"param", l["param"]}, {"value", l["value"]}});
  }
  EXPECT_EQ(got, expected);
  EXPECT_EQ(anim->get_int("walk"), 0);
  EXPECT_EQ(anim->get_int("door"), 2) << "kept while the controller is disabled";
  // An undeclared name reads as 0, so the refused 3 was not stored.
  EXPECT_EQ(anim->get_int("Walk"), 0);
  EXPECT_FALSE(anim->has_parameter("jump")) << "a refused name is not added";
}

TEST_F(MotionAnimation, EnabledAndRootMotionAreJournaledOnAChangeOnly) {
  struct Case {
    const char* ev;
    const char* key;
    std::function<void(bool)> set;
    std::function<bool()> get;
  };
  const std::vector<Case> cases = {
      {"animator", "enabled", [&](bool on) { anim->set_enabled(on); }, [&] { return anim->enabled(); }},
      {"root_motion", "value", [&](bool on) { anim->set_apply_root_motion(on); },
       [&] { return anim->applies_root_motion(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ev);
    journal.lines.clear();
    // Both switches start off, so the first false changes nothing, the first true is an event, the
    // second is not, and the last false is one: true, false.
    for (const bool on : {false, true, true, false}) c.set(on);
    std::vector<bool> got;
    for (const auto& e : journal.of(c.ev, "last_3")) got.push_back(e[c.key].get<bool>());
    EXPECT_EQ(got, (std::vector<bool>{true, false}));
    EXPECT_FALSE(c.get());
  }
}

}  // namespace
