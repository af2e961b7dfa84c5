// The follow camera: where it sits behind its target, changes of distance and
// height, and the snap after a cut-away.
#include "engine/vehicle/vehicle_camera.h"

#include <cmath>

#include "tests/engine/vehicle/vehicle_fixture.h"

namespace {

using tb::Vec3;
using test::flat_distance;

struct VehicleCamera : test::VehicleWorld {
  VehicleCamera() {
    scene([&](tb::Scene& s) {
      jeep_ = &jeep(s, "Player", 0.3f, Vec3(10.0f, 0.0f, -5.0f));
      rig = &s.add_object("DriveCam");
      camera = &rig->add<tb::VehicleCamera>();
      camera->set_target(jeep_->object().handle());
    });
  }
  Vec3 target() const { return jeep_->object().world_position(); }
  Vec3 eye() const { return rig->world_position(); }
  // Where the camera looks, as a unit vector.
  Vec3 looking() const { return rig->transform_direction(Vec3(0.0f, 0.0f, 1.0f)); }

  tb::VehicleController* jeep_ = nullptr;
  tb::SceneObject* rig = nullptr;
  tb::VehicleCamera* camera = nullptr;
};

TEST_F(VehicleCamera, SitsBehindAndAboveItsTargetLookingAtIt) {
  struct Case {
    float yaw_degrees;
    Vec3 behind;  // unit offset from the target on the ground plane
  };
  for (const Case& c :
       std::vector<Case>{{0.0f, {0, 0, -1}}, {90.0f, {-1, 0, 0}}, {180.0f, {0, 0, 1}}, {-90.0f, {1, 0, 0}}}) {
    SCOPED_TRACE(c.yaw_degrees);
    jeep_->object().set_world_rotation(tb::quat_from_euler_degrees(Vec3(0.0f, c.yaw_degrees, 0.0f)));
    rig->hide();  // a cut-away and back: the camera snaps to the new heading
    rig->show();
    frames(1, test::step);
    const Vec3 expected = target() + c.behind * camera->distance() + Vec3(0.0f, camera->height(), 0.0f);
    EXPECT_LT(glm::length(eye() - expected), 1e-3f);
    EXPECT_GT(glm::dot(looking(), glm::normalize(target() - eye())), 0.99999f);
  }
}

TEST_F(VehicleCamera, NewDistanceAndHeightApplyOnTheNextFrameAndJournalChangesOnly) {
  frames(1, test::step);
  journal.lines.clear();
  camera->set_distance(14.0f);  // after the jeep is attached
  camera->set_height(3.0f);
  camera->set_height(3.0f);
  frames(1, test::step);
  EXPECT_NEAR(flat_distance(eye(), target()), 14.0f, 1e-3f);
  EXPECT_NEAR(eye().y - target().y, 3.0f, 1e-3f);
  const auto events = journal.of("follow_camera", "DriveCam");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1]["distance"], 14.0);
  EXPECT_EQ(events[1]["height"], 3.0);
}

TEST_F(VehicleCamera, KeepsItsDistanceWhileTheJeepDrivesAndTurnsAndTrailsItsHeading) {
  jeep_->set_inputs(1.0f, 0.0f, 0.0f);
  seconds(3.0);
  jeep_->set_steering(1.0f);
  for (int f = 0; f < test::steps_per_second; ++f) {
    frames(1, test::step);
    ASSERT_NEAR(flat_distance(eye(), target()), camera->distance(), 1e-3f) << "frame " << f;
    ASSERT_NEAR(eye().y - target().y, camera->height(), 1e-3f);
  }
  // Turning right, the camera's heading lags behind the jeep's: it sees the jeep's left side.
  const Vec3 heading = jeep_->object().transform_direction(Vec3(0.0f, 0.0f, 1.0f));
  const Vec3 to_jeep = glm::normalize(Vec3(target().x - eye().x, 0.0f, target().z - eye().z));
  EXPECT_GT(glm::cross(to_jeep, heading).y, 0.05f);
}

TEST_F(VehicleCamera, APlacementOnAMarkerSnapsTheCamera) {
  frames(1, test::step);
  jeep_->object().set_world_position(Vec3(300.0f, 0.0f, 300.0f));
  jeep_->object().set_world_rotation(tb::quat_from_euler_degrees(Vec3(0.0f, 180.0f, 0.0f)));
  frames(1, test::step);
  EXPECT_LT(glm::length(eye() - (target() + Vec3(0.0f, camera->height(), camera->distance()))), 1e-3f);
}

TEST_F(VehicleCamera, GoneTargetLeavesTheCameraWhereItIs) {
  frames(1, test::step);
  const Vec3 was = eye();
  camera->set_target({});
  frames(3, test::step);
  EXPECT_EQ(eye(), was);
}

}  // namespace
