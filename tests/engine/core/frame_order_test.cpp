// The order of the systems inside a frame: the physics step and the motion step call
// the slots in the order of the table, whatever the order the systems were added in.
#include "engine/core/frame_order.h"

#include "engine/motion/tween.h"
#include "engine/vehicle/vehicle_camera.h"
#include "tests/support/world_fixture.h"

namespace {

class Recorder final : public tb::FrameSystem {
 public:
  Recorder(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
  void physics_step(double) override { log_.push_back("step:" + name_); }
  void advance(double) override { log_.push_back("advance:" + name_); }
  void scene_loaded(tb::Scene&) override { log_.push_back("loaded:" + name_); }

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

TEST(CoreFrameOrder, SlotsRunInTheTablesOrderNotTheOrderOfAdding) {
  // Made before the world, which calls them as it goes.
  std::vector<std::string> log;
  std::vector<std::unique_ptr<Recorder>> systems;
  tb::World world;
  const std::pair<tb::SystemSlot, const char*> added[] = {
      {tb::SystemSlot::cameras, "cameras"}, {tb::SystemSlot::directed, "directed"},
      {tb::SystemSlot::bodies, "bodies"},   {tb::SystemSlot::vehicles, "vehicles"},
      {tb::SystemSlot::paths, "paths"},     {tb::SystemSlot::tweens, "tweens"},
      {tb::SystemSlot::tweens, "tweens2"},  {tb::SystemSlot::effects, "effects"},
  };
  for (const auto& [slot, name] : added) {
    systems.push_back(std::make_unique<Recorder>(log, name));
    world.add_system(*systems.back(), slot);
  }
  world.activate(world.make_scene("Empty"));
  world.run_frame(world.physics_step());
  EXPECT_EQ(log, (std::vector<std::string>{"loaded:vehicles", "loaded:bodies", "loaded:tweens", "loaded:tweens2",
                                           "loaded:paths", "loaded:effects", "loaded:directed", "loaded:cameras",
                                           // One physics step, to its two slots only: vehicles push before bodies move.
                                           "step:vehicles", "step:bodies",
                                           // The follow cameras after the tweens and paths; the active camera last.
                                           "advance:tweens", "advance:tweens2", "advance:paths", "advance:vehicles",
                                           "advance:effects", "advance:directed", "advance:cameras"}));
}

// A jeep moved by a tween is followed in the same frame, not one frame late.
TEST(CoreFrameOrder, TheFollowCameraSeesATweensMoveInTheSameFrame) {
  test::TestWorld t(true);
  tb::SceneObject* jeep = nullptr;
  tb::SceneObject* cam = nullptr;
  t.scene([&](tb::Scene& s) {
    jeep = &s.add_object("jeep");
    cam = &s.add_object("DriveCam");
    tb::VehicleCamera& follow = cam->add<tb::VehicleCamera>();
    follow.set_target(jeep->handle());
    follow.set_distance(8.0f);
    follow.set_height(3.0f);
  });
  t.frames(1);
  tb::tween_local_position(*jeep, {0.0f, 0.0f, 30.0f}, 1.0);
  for (int i = 0; i < 70; ++i) {
    t.frames(1);
    const tb::Vec3 wanted = jeep->world_position() + tb::Vec3(0.0f, 3.0f, -8.0f);
    ASSERT_NEAR(glm::distance(cam->world_position(), wanted), 0.0f, 1e-4f) << "frame " << i;
  }
  EXPECT_NEAR(jeep->world_position().z, 30.0f, 1e-4f);
}

}  // namespace
