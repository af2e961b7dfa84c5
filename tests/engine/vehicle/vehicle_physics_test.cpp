// The jeep on Bullet: it stands on its springs, stops against what it meets and
// journals the hit once, climbs in the short gear what the long one cannot, tows on
// a joint, and hidden bodies stay out of the physics world.
#include <cmath>

#include "engine/physics/joint.h"
#include "engine/physics/physics_system.h"
#include "tests/engine/vehicle/vehicle_fixture.h"

namespace {

using physics_test::author;
using tb::Vec3;

struct VehiclePhysics : test::VehicleWorld {
  // A box collider on its own object (static without a body).
  static tb::SceneObject& block(tb::Scene& s, const char* name, Vec3 at, Vec3 size, Vec3 euler = Vec3(0.0f)) {
    tb::SceneObject& o = s.add_object(name);
    o.set_local_position(at);
    o.set_local_rotation(tb::quat_from_euler_degrees(euler));
    auto& c = o.add<tb::Collider>();
    author(c, "size", size);
    author(c, "center", Vec3(0.0f, 0.5f * size.y, 0.0f));
    return o;
  }
};

TEST_F(VehiclePhysics, AtRestOnFlatGroundItsFourWheelsAreEquallyCompressed) {
  tb::VehicleController* v = nullptr;
  scene([&](tb::Scene& s) { v = &jeep(s, "jeep", 0.3f); });
  seconds(3.0);
  ASSERT_EQ(v->wheels().size(), 4u);
  const float first = v->wheels()[0]->compression();
  for (const auto& w : v->wheels()) {
    EXPECT_TRUE(w->in_contact());
    EXPECT_NEAR(w->compression(), first, 1e-4f);
  }
  // 9.8 cm into springs of 100 N/m per kilogram; the body where it was authored.
  EXPECT_NEAR(first, 9.81f / 100.0f, 2e-3f);
  EXPECT_NEAR(v->object().world_position().y, 0.0f, 2e-3f);
  EXPECT_NEAR(v->speed_kmh(), 0.0f, 1e-2f);
}

struct ObstacleCase {
  const char* name;
  bool held_bus;       // a kinematic vehicle's body, else a tree (a static collider)
  bool jeep_feels;     // its body's "feelsHits"
  bool bus_feels;      // the same of the bus
  bool hit_journaled;  // one contact of the jeep's
};

struct VehiclePhysicsStops : VehiclePhysics, ::testing::WithParamInterface<ObstacleCase> {};

TEST_P(VehiclePhysicsStops, AgainstWhatItMeetsJournalingTheHitOnce) {
  const ObstacleCase& c = GetParam();
  tb::VehicleController* v = nullptr;
  tb::SceneObject* obstacle = nullptr;
  scene([&](tb::Scene& s) {
    v = &jeep(s, "jeep", 0.3f);
    // The game's jeep tag says nothing to the physics: only the body's field does.
    v->object().set_tag("Player");
    if (c.jeep_feels) author(*v->body(), "feelsHits", true);
    if (c.held_bus) {
      tb::VehicleController& bus = jeep(s, "bus", 0.3f, Vec3(0.0f, 0.0f, 20.0f));
      author(*bus.body(), "mass", 9000.0f);
      author(*bus.body(), "kinematic", true);
      if (c.bus_feels) author(*bus.body(), "feelsHits", true);
      obstacle = &bus.object();
    } else {
      obstacle = &block(s, "tree", Vec3(0.0f, 0.0f, 20.0f), Vec3(0.6f, 8.0f, 0.6f));
    }
  });
  const tb::Pose before = obstacle->world_pose();
  v->set_inputs(1.0f, 0.0f, 0.0f);
  seconds(8.0);
  // Its nose (2 m ahead of its middle) never gets past the obstacle's near side.
  EXPECT_LT(v->object().world_position().z, 20.0f - 2.0f) << "it stops against it";
  EXPECT_LT(v->speed_kmh(), 2.0f) << "pushing at full throttle, going nowhere";
  EXPECT_EQ(obstacle->world_position(), before.position) << "not pushed";
  EXPECT_EQ(obstacle->world_rotation(), before.rotation);
  const auto hits = journal.of("contact");
  if (!c.hit_journaled) {
    EXPECT_TRUE(hits.empty());
    return;
  }
  ASSERT_EQ(hits.size(), 1u) << "one event per hit, not per step";
  EXPECT_EQ(hits[0]["obj"], "jeep");
  EXPECT_EQ(hits[0]["other"], obstacle->name());
  EXPECT_GT(hits[0]["impulse"].get<double>(), static_cast<double>(tb::felt_impulse));
}

INSTANTIATE_TEST_SUITE_P(Table, VehiclePhysicsStops,
                         ::testing::Values(ObstacleCase{"tree", false, true, false, true},
                                           ObstacleCase{"held_bus", true, true, false, true},
                                           ObstacleCase{"tree_unfelt", false, false, false, false},
                                           // two bodies that feel their hits journal neither's
                                           ObstacleCase{"held_bus_feeling_too", true, true, true, false}),
                         physics_test::CaseName());

TEST_F(VehiclePhysics, TheLowRangeClimbsASlopeTheHighRangeCannot) {
  // Two ramps of 20 degrees side by side, their foot just ahead of each jeep's front
  // wheels: the slope, not a run-up, is what either range meets.
  tb::VehicleController* low = nullptr;
  tb::VehicleController* high = nullptr;
  scene([&](tb::Scene& s) {
    for (const float x : {0.0f, 40.0f}) {
      const tb::Quat r = tb::quat_from_euler_degrees({-20.0f, 0.0f, 0.0f});
      // The ramp's top face starts at the ground at z = 2.
      const Vec3 foot = Vec3(x, 0.0f, 2.0f) - r * Vec3(0.0f, 1.0f, -30.0f);
      block(s, x == 0.0f ? "rampLow" : "rampHigh", foot, Vec3(10.0f, 1.0f, 60.0f), Vec3(-20.0f, 0.0f, 0.0f));
    }
    low = &jeep(s, "low", 0.1f);
    high = &jeep(s, "high", 0.01f, Vec3(40.0f, 0.0f, 0.0f));
  });
  low->set_top_speed_kmh(60.0f);    // the scripts' low range: drag 0.1, 60 km/h
  high->set_top_speed_kmh(200.0f);  // high range: drag 0.01, 200 km/h
  for (auto* v : {low, high}) v->set_inputs(1.0f, 0.0f, 0.0f);
  seconds(4.0);
  EXPECT_GT(low->object().world_position().y, 6.0f) << "well up the ramp";
  for (int i = 0; i < 8; ++i) {
    seconds(1.0);
    EXPECT_LT(high->object().world_position().y, 3.0f) << "its momentum spent, it gets no higher";
  }
}

TEST_F(VehiclePhysics, TheTowedJeepFollowsAtTheChainsLength) {
  tb::VehicleController* lead = nullptr;
  tb::VehicleController* towed = nullptr;
  scene([&](tb::Scene& s) {
    lead = &jeep(s, "lead", 0.3f);
    towed = &jeep(s, "towed", 0.3f, Vec3(0.0f, 0.0f, -7.5f));
    towed->set_engine_running(false);
    tb::SceneObject& chain = s.add_object("chain");
    auto& j = chain.add<tb::Joint>();
    // The lead's rear hitch, and the towed one's front hitch 3.5 m of chain ahead.
    author(j, "anchorA", Vec3(0.0f, 0.6f, -2.0f));
    author(j, "anchorB", Vec3(0.0f, 0.6f, 5.5f));
    j.set_bodies(lead->object().handle(), towed->object().handle());
  });
  lead->set_inputs(1.0f, 0.0f, 0.0f);
  seconds(6.0);
  EXPECT_GT(towed->object().world_position().z, 10.0f) << "pulled along";
  EXPECT_NEAR(glm::distance(lead->object().world_position(), towed->object().world_position()), 7.5f, 0.15f);
  EXPECT_LT(lead->speed_kmh(), 55.0f) << "the towed jeep costs it speed";
}

TEST_F(VehiclePhysics, HiddenBodiesAreOutOfThePhysicsWorld) {
  tb::SceneObject* group = nullptr;
  scene([&](tb::Scene& s) {
    jeep(s, "jeep", 0.3f);
    group = &s.add_object("level", nullptr, false);
    for (int i = 0; i < 3; ++i)
      jeep(s, "other" + std::to_string(i), 0.3f, Vec3(10.0f * static_cast<float>(i + 1), 0, 0), group);
  });
  tb::PhysicsSystem& physics = tb::physics_of(world);
  frames(1, test::step);
  EXPECT_EQ(physics.bodies_in_world(), 1);
  group->show();
  frames(1, test::step);
  EXPECT_EQ(physics.bodies_in_world(), 4);
  group->hide();
  frames(1, test::step);
  EXPECT_EQ(physics.bodies_in_world(), 1);
}

struct ParkedCase {
  const char* name;
  float heading;  // degrees about y: 0 faces up the slope, 90 stands across it
  float brake;
  bool holds;
};

struct VehiclePhysicsParked : VehiclePhysics, ::testing::WithParamInterface<ParkedCase> {};

// On a 6 degree slope with the engine off: braked, it stays put facing up the hill or
// across it (no creep down, no sideways drift); unbraked, it rolls back down.
TEST_P(VehiclePhysicsParked, OnASlopeHoldsWhenBrakedAndRollsWhenNot) {
  const ParkedCase& c = GetParam();
  tb::VehicleController* v = nullptr;
  scene([&](tb::Scene& s) {
    block(s, "hill", Vec3(0.0f, -2.0f, 0.0f), Vec3(60.0f, 2.0f, 60.0f), Vec3(-6.0f, 0.0f, 0.0f));
    v = &jeep(s, "jeep", 0.01f, Vec3(0.0f, 0.3f, 0.0f));
    v->object().set_local_rotation(tb::quat_from_euler_degrees({-6.0f, c.heading, 0.0f}));
  });
  v->set_engine_running(false);
  v->set_inputs(0.0f, 0.0f, c.brake);
  seconds(2.0);  // it settles on its springs
  const Vec3 settled = v->object().world_position();
  seconds(10.0);
  const float moved = glm::distance(v->object().world_position(), settled);
  if (c.holds) {
    EXPECT_LT(moved, 0.02f);
  } else {
    EXPECT_GT(moved, 1.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, VehiclePhysicsParked,
                         ::testing::Values(ParkedCase{"braked_up_the_hill", 0.0f, 1.0f, true},
                                           ParkedCase{"braked_across_the_hill", 90.0f, 1.0f, true},
                                           ParkedCase{"free_up_the_hill", 0.0f, 0.0f, false}),
                         physics_test::CaseName());

TEST_F(VehiclePhysics, ABodyCarriedByATweenKeepsTheSpeedItHad) {
  // A script moving the jeep every step for a second (a tween carrying it through a
  // hill): no fall speed piles up, so when it is let go it does not punch through the
  // ground.
  tb::VehicleController* v = nullptr;
  scene([&](tb::Scene& s) { v = &jeep(s, "jeep", 0.01f); });
  seconds(1.0);
  for (int i = 0; i < test::steps_per_second; ++i) {
    v->object().set_world_position(Vec3(0.0f, 0.1f, 0.2f * static_cast<float>(i)));
    frames(1, test::step);
  }
  EXPECT_LT(std::fabs(v->body()->velocity().y), 0.5f);
  seconds(2.0);
  EXPECT_NEAR(v->object().world_position().y, 0.0f, 0.05f) << "standing on its wheels";
}

}  // namespace

namespace {

// The fourth level's chain: 3.5 m from the lead's rear hitch to the towed jeep's front
// one, so the two stand at most 7.5 m apart; slack, it neither pulls nor pushes.
TEST_F(VehiclePhysics, TheTowingChainPullsOnlyWhenTaut) {
  tb::VehicleController* lead = nullptr;
  tb::VehicleController* towed = nullptr;
  scene([&](tb::Scene& s) {
    lead = &jeep(s, "lead", 0.3f);
    towed = &jeep(s, "towed", 0.3f, Vec3(0.0f, 0.0f, -6.0f));  // 1.5 m of slack
    towed->set_engine_running(false);
    tb::SceneObject& chain = s.add_object("chain");
    auto& j = chain.add<tb::Joint>();
    author(j, "anchorA", Vec3(0.0f, 0.6f, -2.0f));
    author(j, "anchorB", Vec3(0.0f, 0.6f, 2.0f));
    author(j, "length", 3.5f);
    j.set_bodies(lead->object().handle(), towed->object().handle());
  });
  seconds(1.0);
  const Vec3 towed_at = towed->object().world_position();
  lead->set_inputs(0.3f, 0.0f, 0.0f);
  float most = 0.0f;
  bool pulled_while_slack = false;
  for (int i = 0; i < 8 * test::steps_per_second; ++i) {
    frames(1, test::step);
    const float apart = glm::distance(lead->object().world_position(), towed->object().world_position());
    most = std::max(most, apart);
    if (apart < 7.3f && glm::distance(towed->object().world_position(), towed_at) > 0.01f && i < 25)
      pulled_while_slack = true;
  }
  EXPECT_FALSE(pulled_while_slack) << "the slack is taken up before the towed jeep moves";
  EXPECT_GT(towed->object().world_position().z, towed_at.z + 10.0f) << "then pulled along";
  EXPECT_LE(most, 7.55f) << "never more than the chain allows";
  // The lead brakes: the towed jeep rolls on into the slack, the chain holds it off no more.
  lead->set_inputs(0.0f, 0.0f, 1.0f);
  seconds(3.0);
  EXPECT_LT(glm::distance(lead->object().world_position(), towed->object().world_position()), 7.3f);
}

}  // namespace
