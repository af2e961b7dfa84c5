// Zone contacts: the step on which each call comes, who gets it, what the journal
// shows, and contacts that end without an exit.
#include "tests/engine/physics/physics_fixture.h"

namespace {
namespace zones_test {

using physics_test::add_box;
using physics_test::author;
using physics_test::ZoneLog;
using Strings = std::vector<std::string>;
using tb::Vec3;

struct PhysicsZones : physics_test::PhysicsFixture {
  // The jeep: a 1 m box tagged "Player" resting on the ground at x.
  tb::SceneObject& jeep_at(tb::Scene& s, float x) {
    auto& o = s.add_object("jeep");
    o.set_tag("Player");
    o.set_local_position({x, 0.5f, 0});
    o.add<tb::PhysicsBody>().set_friction_scale(0.0f);  // slides like a vehicle on its wheels
    add_box(o, {1, 1, 1});
    return o;
  }
  // A 4 m long zone centred at x.
  tb::SceneObject& zone_at(tb::Scene& s, const char* name, float x, tb::SceneObject* parent = nullptr) {
    auto& o = s.add_object(name, parent);
    o.set_tag("mud");
    o.set_local_position({x, 0.5f, 0});
    add_box(o, {4, 2, 2}, true);
    return o;
  }
  static ZoneLog& log_of(tb::SceneObject& o) { return *o.find<ZoneLog>(); }
};

// Expected calls of one side over frames [from, to]: for each step the zone's
// exits, then enters, then stays, zones in the order given.
struct Span {
  const char* zone;
  int enter;  // first overlapping step
  int exit;   // first step no longer overlapping
};

Strings calls_seen_by_the_body(const std::vector<Span>& spans, int last) {
  Strings out;
  for (int f = 1; f <= last; ++f) {
    for (const Span& s : spans) {
      if (f == s.exit) out.push_back(std::to_string(f) + " exit " + s.zone);
    }
    for (const Span& s : spans) {
      if (f == s.enter) out.push_back(std::to_string(f) + " enter " + s.zone);
    }
    for (const Span& s : spans) {
      if (f > s.enter && f < s.exit) out.push_back(std::to_string(f) + " stay " + s.zone);
    }
  }
  return out;
}

// A zone that stood still for many steps and is then carried (its parent moved) onto
// a resting body, and away again: its place is found anew, the step it moves.
TEST_F(PhysicsZones, AZoneCarriedByItsParentMeetsTheBodyOnTheStepItArrives) {
  tb::SceneObject* jeep = nullptr;
  tb::SceneObject* carrier = nullptr;
  scene([&](tb::Scene& s) {
    jeep = &jeep_at(s, 0.0f);
    carrier = &s.add_object("carrier");
    zone_at(s, "zone", 20.0f, carrier).add<ZoneLog>();
  });
  steps(10);
  carrier->set_local_position({-20.0f, 0, 0});  // between steps 10 and 11
  steps(5);
  carrier->set_local_position({0, 0, 0});
  steps(5);
  EXPECT_EQ(log_of(*carrier->child("zone")).calls,
            (Strings{"11 enter jeep", "12 stay jeep", "13 stay jeep", "14 stay jeep", "15 stay jeep", "16 exit jeep"}));
}

TEST_F(PhysicsZones, BodyCrossingTwoOverlappingZonesGetsEachCallOnItsStep) {
  tb::SceneObject* jeep = nullptr;
  tb::SceneObject* a = nullptr;
  tb::SceneObject* b = nullptr;
  scene([&](tb::Scene& s) {
    // A spans x 2.05..6.05 and B 4.05..8.05; the jeep's front starts at 0.5 and it
    // moves 0.1 m a step, so no step ends on a boundary.
    a = &zone_at(s, "zoneA", 4.05f);
    b = &zone_at(s, "zoneB", 6.05f);
    jeep = &jeep_at(s, 0.0f);
    for (tb::SceneObject* o : {a, b, jeep}) o->add<ZoneLog>();
  });
  jeep->find<tb::PhysicsBody>()->set_velocity({5, 0, 0});
  steps(100);

  // Front past 2.05 on step 16, back past 6.05 on step 66; for B 36 and 86.
  const std::vector<Span> spans = {{"zoneA", 16, 66}, {"zoneB", 36, 86}};
  EXPECT_EQ(log_of(*jeep).calls, calls_seen_by_the_body(spans, 100));
  EXPECT_EQ(log_of(*a).calls, calls_seen_by_the_body({{"jeep", 16, 66}}, 100));
  EXPECT_EQ(log_of(*b).calls, calls_seen_by_the_body({{"jeep", 36, 86}}, 100));

  // The journal has the enters and the real exits, never the stays.
  Strings zone_events;
  for (const auto& e : journal.of("zone")) {
    EXPECT_EQ(e["tag"], "Player");
    zone_events.push_back(std::to_string(e["frame"].get<int>()) + " " + e["phase"].get<std::string>() + " " +
                          e["obj"].get<std::string>());
  }
  EXPECT_EQ(zone_events, (Strings{"16 enter zoneA", "36 enter zoneB", "66 exit zoneA", "86 exit zoneB"}));
}

// A contact that ends because one side leaves the game gets no exit call, on
// either side and in the journal; coming back while still overlapping is a new enter.
struct EndCase {
  const char* name;
  std::function<void(tb::SceneObject& zone, tb::SceneObject& jeep, bool on)> set;
};

class PhysicsZonesEnds : public PhysicsZones, public ::testing::WithParamInterface<EndCase> {};

TEST_P(PhysicsZonesEnds, LeavingDuringAContactEndsItWithoutAnExit) {
  tb::SceneObject* zone = nullptr;
  tb::SceneObject* jeep = nullptr;
  scene([&](tb::Scene& s) {
    auto& group = s.add_object("level");
    zone = &zone_at(s, "zone", 0.0f, &group);
    jeep = &jeep_at(s, 0.0f);
    zone->add<ZoneLog>();
    jeep->add<ZoneLog>();
  });
  steps(3);
  GetParam().set(*zone, *jeep, false);
  steps(3);
  EXPECT_EQ(log_of(*zone).calls, (Strings{"1 enter jeep", "2 stay jeep", "3 stay jeep"}));
  EXPECT_EQ(log_of(*jeep).calls, (Strings{"1 enter zone", "2 stay zone", "3 stay zone"}));
  GetParam().set(*zone, *jeep, true);
  steps(1);
  EXPECT_EQ(log_of(*zone).calls.back(), "7 enter jeep");
  EXPECT_EQ(log_of(*jeep).calls.back(), "7 enter zone");
  Strings phases;
  for (const auto& e : journal.of("zone"))
    phases.push_back(std::to_string(e["frame"].get<int>()) + " " + e["phase"].get<std::string>());
  EXPECT_EQ(phases, (Strings{"1 enter", "7 enter"}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, PhysicsZonesEnds,
    ::testing::Values(EndCase{"zone_hidden", [](tb::SceneObject& z, tb::SceneObject&, bool on) { z.set_shown(on); }},
                      EndCase{"zone_group_hidden",
                              [](tb::SceneObject& z, tb::SceneObject&, bool on) { z.parent()->set_shown(on); }},
                      EndCase{"zone_switched_off", [](tb::SceneObject& z, tb::SceneObject&,
                                                      bool on) { z.find<tb::Collider>()->set_enabled(on); }},
                      EndCase{"body_hidden", [](tb::SceneObject&, tb::SceneObject& j, bool on) { j.set_shown(on); }},
                      EndCase{"body_collider_switched_off", [](tb::SceneObject&, tb::SceneObject& j,
                                                               bool on) { j.find<tb::Collider>()->set_enabled(on); }}),
    physics_test::CaseName());

// The game's one-shot zones end their own contact from the enter call: a gate
// switches its collider off, the finish is hidden by the jeep's script. The other
// side still gets that enter, and nothing follows.
struct OneShotCase {
  const char* name;
  bool zone_acts;  // else the jeep's script acts
  std::function<void(tb::SceneObject& zone)> act;
  Strings zone_calls;
};

class PhysicsZonesOneShot : public PhysicsZones, public ::testing::WithParamInterface<OneShotCase> {};

TEST_P(PhysicsZonesOneShot, EnterThatEndsItsContactStillReachesBothSides) {
  const OneShotCase& c = GetParam();
  tb::SceneObject* zone = nullptr;
  tb::SceneObject* jeep = nullptr;
  scene([&](tb::Scene& s) {
    zone = &zone_at(s, "gate", 3.05f);  // spans x 1.05..5.05
    jeep = &jeep_at(s, 0.0f);
    zone->add<ZoneLog>();
    jeep->add<ZoneLog>();
  });
  log_of(c.zone_acts ? *zone : *jeep).on_enter = [&](tb::Collider&) { c.act(*zone); };
  jeep->find<tb::PhysicsBody>()->set_velocity({5, 0, 0});
  steps(60);  // enters on step 6 and would stay until it leaves on step 56
  EXPECT_EQ(log_of(*jeep).calls, (Strings{"6 enter gate"}));
  EXPECT_EQ(log_of(*zone).calls, c.zone_calls);
  ASSERT_EQ(journal.of("zone").size(), 1u);
  EXPECT_EQ(journal.of("zone")[0]["phase"], "enter");
}

INSTANTIATE_TEST_SUITE_P(
    Table, PhysicsZonesOneShot,
    ::testing::Values(OneShotCase{"gate_switches_itself_off",
                                  true,
                                  [](tb::SceneObject& z) { z.find<tb::Collider>()->set_enabled(false); },
                                  {"6 enter jeep"}},
                      // The zone's scripts were called first, so they saw the enter too.
                      OneShotCase{
                          "jeep_hides_the_finish", false, [](tb::SceneObject& z) { z.hide(); }, {"6 enter jeep"}}),
    physics_test::CaseName());

// Two colliders of one jeep in one zone: hiding the zone from the first enter call
// drops the second contact's enter that was already found in the same step.
TEST_F(PhysicsZones, ContactsEndedDuringDeliveryGetNoLaterCallsOfTheirStep) {
  tb::SceneObject* zone = nullptr;
  tb::SceneObject* jeep = nullptr;
  scene([&](tb::Scene& s) {
    zone = &zone_at(s, "finish", 0.0f);
    jeep = &jeep_at(s, 0.0f);
    auto& cab = s.add_object("cab", jeep);
    add_box(cab, {1, 1, 1});
    zone->add<ZoneLog>();
    jeep->add<ZoneLog>();
  });
  log_of(*jeep).on_enter = [&](tb::Collider&) { zone->hide(); };
  steps(2);
  EXPECT_EQ(log_of(*zone).calls, (Strings{"1 enter jeep"}));
  EXPECT_EQ(log_of(*jeep).calls, (Strings{"1 enter finish"}));
}

// A child collider's contact goes to its own object's scripts and its body's.
TEST_F(PhysicsZones, ChildColliderReportsToItsObjectAndItsBody) {
  tb::SceneObject* zone = nullptr;
  tb::SceneObject* jeep = nullptr;
  tb::SceneObject* bumper = nullptr;
  scene([&](tb::Scene& s) {
    zone = &zone_at(s, "zone", 0.0f);
    auto& o = s.add_object("jeep");
    o.set_tag("Player");
    o.set_local_position({0, 0.5f, 0});
    o.add<tb::PhysicsBody>();
    jeep = &o;
    bumper = &s.add_object("bumper", jeep);
    add_box(*bumper, {1, 1, 1});
    for (tb::SceneObject* x : {zone, jeep, bumper}) x->add<ZoneLog>();
  });
  steps(1);
  EXPECT_EQ(log_of(*zone).calls, (Strings{"1 enter bumper"}));
  EXPECT_EQ(log_of(*bumper).calls, (Strings{"1 enter zone"}));
  EXPECT_EQ(log_of(*jeep).calls, (Strings{"1 enter zone"}));
  EXPECT_EQ(journal.of("zone")[0]["tag"], "Player");  // the body's object's tag
}

}  // namespace zones_test
}  // namespace
