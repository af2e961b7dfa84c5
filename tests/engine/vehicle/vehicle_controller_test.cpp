// The driving model through the real physics: engine, top speed, drag, grip,
// steering, frozen bodies, and the search for the first vehicle.
#include <algorithm>
#include <cmath>

#include "tests/engine/vehicle/vehicle_fixture.h"

namespace {
namespace vehicle_controller_test {

using tb::Vec3;
using test::flat_distance;

struct VehicleController : test::VehicleWorld {};

TEST_F(VehicleController, EngineOffDoesNotAccelerateButBrakeAndDragStillAct) {
  tb::VehicleController* v = nullptr;
  scene([&](tb::Scene& s) { v = &jeep(s, "jeep", 0.3f); });
  v->set_engine_running(false);
  v->set_inputs(1.0f, 1.0f, 0.0f);
  seconds(3.0);
  EXPECT_EQ(v->speed_kmh(), 0.0f);
  EXPECT_LT(flat_distance(v->object().world_position(), Vec3(0.0f)), 1e-4f);

  // Started, it drives; stopped again at speed, it only coasts down.
  v->set_engine_running(true);
  v->set_steering(0.0f);
  seconds(3.0);
  const float at_stop = v->speed_kmh();
  ASSERT_GT(at_stop, 30.0f);
  v->set_engine_running(false);
  float previous = at_stop;
  for (int i = 0; i < test::steps_per_second; ++i) {
    frames(1, test::step);
    ASSERT_LT(v->speed_kmh(), previous) << "step " << i;
    previous = v->speed_kmh();
  }
}

// Several jeeps side by side, far apart, each its own case.
struct TopSpeedCase {
  float top_kmh;
  float steering;
  float sideways_slip = 0.3f;
  Vec3 start_kmh{0.0f};  // a start already sliding: velocity in km/h, +X sideways
};

TEST_F(VehicleController, FullThrottleReachesTopSpeedAndNeverExceedsIt) {
  const std::vector<TopSpeedCase> cases = {{60.0f, 0.0f}, {50.0f, 0.0f},  {30.0f, 0.0f},
                                           {60.0f, 1.0f}, {50.0f, -0.5f}, {30.0f, 0.0f, 15.0f, {15.0f, 0.0f, 25.0f}}};
  std::vector<tb::VehicleController*> vs;
  scene([&](tb::Scene& s) {
    for (std::size_t i = 0; i < cases.size(); ++i)
      vs.push_back(&jeep(s, "jeep" + std::to_string(i), 0.3f, Vec3(200.0f * static_cast<float>(i), 0.0f, 0.0f)));
  });
  for (std::size_t i = 0; i < cases.size(); ++i) {
    vs[i]->set_top_speed_kmh(cases[i].top_kmh);
    vs[i]->set_inputs(1.0f, cases[i].steering, 0.0f);
    set_grip(*vs[i], 0.3f, cases[i].sideways_slip);
    vs[i]->body()->set_velocity(cases[i].start_kmh / 3.6f);
  }
  std::vector<float> fastest(cases.size(), 0.0f);
  for (int f = 0; f < 20 * test::steps_per_second; ++f) {
    frames(1, test::step);
    for (std::size_t i = 0; i < cases.size(); ++i) fastest[i] = std::max(fastest[i], vs[i]->speed_kmh());
  }
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    // Along the heading the drive stops at the top speed; a slide the jeep started in
    // adds its own sideways speed for a while.
    const bool sliding = cases[i].start_kmh != Vec3(0.0f);
    EXPECT_LE(fastest[i], cases[i].top_kmh * (sliding ? 1.15f : 1.01f));
    // Straight on it gets there; on a full lock the turn's drag holds it below.
    if (cases[i].steering == 0.0f) {
      EXPECT_GE(vs[i]->speed_kmh(), cases[i].top_kmh * 0.98f);
    }
  }
}

TEST_F(VehicleController, RaisingTopSpeedLetsItGoFasterAndLoweringItSlowsItDown) {
  tb::VehicleController* v = nullptr;
  scene([&](tb::Scene& s) { v = &jeep(s, "jeep", 0.01f); });
  v->set_inputs(1.0f, 0.0f, 0.0f);
  seconds(8.0);
  EXPECT_GE(v->speed_kmh(), 59.0f);
  EXPECT_LE(v->speed_kmh(), 60.0f);

  v->set_top_speed_kmh(200.0f);  // 4x4 high range: a long gear, a third of the force
  seconds(8.0);
  EXPECT_GT(v->speed_kmh(), 100.0f);

  // Deep water forces 50 km/h: the jeep slows firmly, not in one step, and then holds.
  const float before = v->speed_kmh();
  v->set_top_speed_kmh(50.0f);
  frames(1, test::step);
  EXPECT_GT(v->speed_kmh(), before - 1.0f);
  seconds(4.0);
  for (int i = 0; i < test::steps_per_second; ++i) {
    frames(1, test::step);
    ASSERT_LE(v->speed_kmh(), 50.0f + 1e-3f);
    ASSERT_GE(v->speed_kmh(), 49.0f);
  }
}

TEST_F(VehicleController, DragHoldsOrLetsRoll) {
  // Drag 100 holds a jeep at full throttle; released at speed, drag 0.01 lets it
  // roll on and drag 4 stops it.
  tb::VehicleController* held = nullptr;
  tb::VehicleController* free_rolling = nullptr;
  tb::VehicleController* stopping = nullptr;
  scene([&](tb::Scene& s) {
    held = &jeep(s, "held", 100.0f);
    free_rolling = &jeep(s, "rolling", 0.3f, Vec3(200.0f, 0.0f, 0.0f));
    stopping = &jeep(s, "stopping", 0.3f, Vec3(400.0f, 0.0f, 0.0f));
  });
  for (auto* v : {held, free_rolling, stopping}) v->set_inputs(1.0f, 0.0f, 0.0f);
  seconds(5.0);
  const float speed = free_rolling->speed_kmh();
  ASSERT_GT(speed, 50.0f);
  free_rolling->body()->set_drag(0.01f);
  stopping->body()->set_drag(4.0f);
  for (auto* v : {free_rolling, stopping}) v->set_inputs(0.0f, 0.0f, 0.0f);
  seconds(5.0);
  EXPECT_LT(flat_distance(held->object().world_position(), Vec3(0.0f)), 1.0f) << "within a metre in 10 s";
  EXPECT_GT(free_rolling->speed_kmh(), 0.9f * speed);
  EXPECT_LT(stopping->speed_kmh(), 0.1f);
}

struct SlipCase {
  float forward;
  float sideways;
};

TEST_F(VehicleController, HigherForwardSlipGivesLessTraction) {
  // Normal ground, slippery or deep mud, light mud with spinning wheels.
  const std::vector<SlipCase> cases = {{0.3f, 0.3f}, {8.0f, 8.0f}, {15.0f, 4.0f}};
  std::vector<tb::VehicleController*> vs;
  scene([&](tb::Scene& s) {
    for (std::size_t i = 0; i < cases.size(); ++i)
      vs.push_back(&jeep(s, "jeep" + std::to_string(i), 0.3f, Vec3(200.0f * static_cast<float>(i), 0.0f, 0.0f)));
  });
  for (std::size_t i = 0; i < cases.size(); ++i) {
    set_grip(*vs[i], cases[i].forward, cases[i].sideways);
    // A drive well past any tyre's grip, so that the grip sets the pace.
    physics_test::author(*vs[i], "acceleration", 12.0f);
    vs[i]->set_inputs(1.0f, 0.0f, 0.0f);
  }
  seconds(1.5);
  for (std::size_t i = 1; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_LT(vs[i]->speed_kmh(), 0.95f * vs[i - 1]->speed_kmh());
    EXPECT_GT(vs[i]->speed_kmh(), 5.0f) << "slippery, not stuck";
  }
  // Braking on the same grounds: the better the grip, the shorter the stop.
  std::vector<Vec3> braked_at;
  for (auto* v : vs) {
    v->set_inputs(0.0f, 0.0f, 1.0f);
    v->body()->set_velocity(v->object().transform_direction(Vec3(0.0f, 0.0f, 10.0f)));
    braked_at.push_back(v->object().world_position());
  }
  seconds(4.0);
  for (std::size_t i = 1; i < cases.size(); ++i) {
    EXPECT_GT(flat_distance(vs[i]->object().world_position(), braked_at[i]),
              flat_distance(vs[i - 1]->object().world_position(), braked_at[i - 1]));
  }
}

// Angle between where the jeep points and where it goes, degrees.
float slide_degrees(const tb::VehicleController& v) {
  const Vec3 vel = v.body()->velocity();
  const Vec3 heading = v.object().transform_direction(Vec3(0.0f, 0.0f, 1.0f));
  const float c = glm::dot(glm::normalize(Vec3(vel.x, 0.0f, vel.z)), glm::normalize(Vec3(heading.x, 0.0f, heading.z)));
  return glm::degrees(std::acos(std::clamp(c, -1.0f, 1.0f)));
}

TEST_F(VehicleController, SteeringTurnsTheWayAskedAndLowSideGripSlides) {
  struct Case {
    float steering;
    float sideways_slip;
  };
  const std::vector<Case> cases = {{1.0f, 0.3f}, {-1.0f, 0.3f}, {1.0f, 8.0f}};
  std::vector<tb::VehicleController*> vs;
  scene([&](tb::Scene& s) {
    for (std::size_t i = 0; i < cases.size(); ++i)
      vs.push_back(&jeep(s, "jeep" + std::to_string(i), 0.3f, Vec3(200.0f * static_cast<float>(i), 0.0f, 0.0f)));
  });
  for (auto* v : vs) v->set_inputs(1.0f, 0.0f, 0.0f);
  seconds(3.0);
  std::vector<Vec3> start;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    set_grip(*vs[i], 0.3f, cases[i].sideways_slip);
    vs[i]->set_steering(cases[i].steering);
    start.push_back(vs[i]->object().world_position());
  }
  seconds(0.5);
  // Right is +X for a jeep facing +Z.
  EXPECT_GT(vs[0]->object().world_position().x, start[0].x + 0.5f);
  EXPECT_LT(vs[1]->object().world_position().x, start[1].x - 0.5f);
  EXPECT_LT(slide_degrees(*vs[0]), 3.0f) << "normal grip carries the speed round the bend";
  // Sideways slip 8: the tyres hold about half the bend (0.25 to 0.45 g against about
  // 0.65), the jeep slides on wide.
  EXPECT_LT(vs[2]->object().world_position().x - start[2].x, 0.65f * (vs[0]->object().world_position().x - start[0].x));
}

TEST_F(VehicleController, StandingJeepDoesNotTurnOnTheSpot) {
  tb::VehicleController* v = nullptr;
  scene([&](tb::Scene& s) { v = &jeep(s, "jeep", 0.3f); });
  v->set_inputs(0.0f, 1.0f, 0.0f);
  seconds(1.0);
  const Vec3 heading = v->object().transform_direction(Vec3(0.0f, 0.0f, 1.0f));
  EXPECT_NEAR(heading.z, 1.0f, 1e-5f);
}

TEST_F(VehicleController, KinematicBodyFreezesTheJeepUntilReleased) {
  tb::VehicleController* v = nullptr;
  scene([&](tb::Scene& s) { v = &jeep(s, "jeep", 0.3f); });
  v->set_inputs(1.0f, 0.0f, 0.0f);
  seconds(2.0);
  ASSERT_GT(v->speed_kmh(), 20.0f);
  v->body()->set_kinematic(true);  // the pause
  frames(1, test::step);
  const Vec3 frozen = v->object().world_position();
  EXPECT_EQ(v->speed_kmh(), 0.0f);
  seconds(2.0);
  EXPECT_EQ(v->object().world_position(), frozen);

  v->body()->set_kinematic(false);  // the resume: from a standstill
  frames(2, test::step);
  EXPECT_GT(v->speed_kmh(), 0.0f);
  EXPECT_LT(v->speed_kmh(), 2.0f);
}

TEST_F(VehicleController, WheelsRollWithTheGroundAndSpinAheadOfItWhenShortOfTraction) {
  tb::VehicleController* grip = nullptr;
  tb::VehicleController* spin = nullptr;
  scene([&](tb::Scene& s) {
    grip = &jeep(s, "grip", 0.3f);
    spin = &jeep(s, "spin", 0.3f, Vec3(200.0f, 0.0f, 0.0f));
  });
  set_grip(*spin, 15.0f, 4.0f);
  for (auto* v : {grip, spin}) v->set_inputs(1.0f, 0.0f, 0.0f);
  struct Track {
    tb::VehicleController* v;
    tb::Vec3 last;
    float distance = 0.0f;
    float last_angle = 0.0f;
    float turned = 0.0f;
  };
  std::vector<Track> tracks = {{grip, grip->object().world_position()}, {spin, spin->object().world_position()}};
  for (int f = 0; f < 3 * test::steps_per_second; ++f) {
    frames(1, test::step);
    for (Track& t : tracks) {
      const Vec3 p = t.v->object().world_position();
      t.distance += flat_distance(p, t.last);
      t.last = p;
      const float a = t.v->wheels()[2]->spin_degrees();  // a rear wheel: no steering
      ASSERT_GE(a, 0.0f);
      ASSERT_LT(a, 360.0f);
      t.turned += std::fmod(a - t.last_angle + 360.0f, 360.0f);  // under 180 degrees a step here
      t.last_angle = a;
    }
  }
  const float radius = grip->wheels()[2]->radius();
  const float rolled = glm::degrees(tracks[0].distance / radius);
  EXPECT_NEAR(tracks[0].turned, rolled, 0.02f * rolled);
  EXPECT_GT(tracks[1].turned, 1.3f * glm::degrees(tracks[1].distance / radius));
}

TEST_F(VehicleController, EngineTopSpeedAndGripJournalRealChangesOnly) {
  tb::VehicleController* v = nullptr;
  scene([&](tb::Scene& s) { v = &jeep(s, "jeep", 0.3f); });
  journal.lines.clear();
  for (bool running : {true, false, false, true}) v->set_engine_running(running);  // authored running
  for (float top : {50.0f, 50.0f, 60.0f, 60.0f, 50.0f}) v->set_top_speed_kmh(top);
  tb::VehicleWheel& w = *v->wheels()[0];
  w.set_forward_extremum_slip(0.3f);  // as authored
  w.set_forward_extremum_slip(8.0f);
  w.set_sideways_extremum_slip(8.0f);
  w.set_sideways_extremum_slip(8.0f);

  EXPECT_EQ(values<bool>("engine", "running", "jeep"), (std::vector<bool>{false, true}));
  EXPECT_EQ(values<double>("top_speed", "value", "jeep"), (std::vector<double>{50.0, 60.0, 50.0}));
  EXPECT_EQ(values<double>("grip", "forward", "wheelFL"), (std::vector<double>{8.0, 8.0}));
  EXPECT_EQ(values<double>("grip", "sideways", "wheelFL"), (std::vector<double>{0.3, 8.0}));
}

TEST_F(VehicleController, FindFirstVehicleSkipsHiddenObjectsInAuthoringOrder) {
  tb::SceneObject* group = nullptr;
  tb::VehicleController* in_group = nullptr;
  tb::VehicleController* player = nullptr;
  tb::SceneObject* hidden = nullptr;
  scene([&](tb::Scene& s) {
    group = &s.add_object("Level8", nullptr, false);
    in_group = &jeep(s, "ambulence1", 0.3f, Vec3(0.0f), group);
    hidden = &jeep(s, "parked", 0.3f, Vec3(50.0f, 0.0f, 0.0f), nullptr, false).object();
    player = &jeep(s, "Player", 0.3f, Vec3(100.0f, 0.0f, 0.0f));
  });
  EXPECT_EQ(tb::find_first_vehicle(world), player);
  group->show();
  EXPECT_EQ(tb::find_first_vehicle(world), in_group);
  group->hide();
  player->object().hide();
  EXPECT_EQ(tb::find_first_vehicle(world), nullptr);
  hidden->show();
  EXPECT_EQ(tb::find_first_vehicle(world), hidden->find<tb::VehicleController>());
}

}  // namespace vehicle_controller_test
}  // namespace
