// The on-screen control layout: the player's input reaching the jeep, the layout
// switch, and controls taken off the screen.
#include "engine/ui/controls.h"

#include "engine/ui/drive_input.h"
#include "tests/engine/vehicle/vehicle_fixture.h"

namespace {

using tb::ControlLayout;

// The layout sits on an object of its own, so a test can hide the controls without hiding the
// jeep. Input is set on the world's drive input, not on the jeep; it shows on the jeep only after
// a physics step has run.
struct UiControls : test::VehicleWorld {
  UiControls() {
    scene([&](tb::Scene& s) {
      jeep_ = &jeep(s, "Player", 0.3f);
      drive_controls = &s.add_object("DriveControls");
      layout = &drive_controls->add<tb::MobileControlLayout>();
      // The layout is given a reference taken from the jeep's object, not the raw pointer; after
      // the jeep's scene unloads, vehicle() gives null.
      layout->set_vehicle(jeep_->object().ref<tb::VehicleController>());
    });
  }
  void input(float throttle, float steer, float brake) { tb::drive_input_of(world).set(world, throttle, steer, brake); }
  tb::VehicleController* jeep_ = nullptr;
  tb::SceneObject* drive_controls = nullptr;
  tb::MobileControlLayout* layout = nullptr;
};

TEST_F(UiControls, DriveInputReachesTheJeepInTheNextPhysicsStep) {
  world.begin_frame(0.01);  // an input line applies between begin and the frame's steps
  input(0.75f, -0.5f, 1.0f);
  EXPECT_EQ(jeep_->throttle(), 0.0f);
  world.finish_frame();  // half a step's time: no step yet
  EXPECT_EQ(jeep_->throttle(), 0.0f);
  // The second 0.01 completes the step begun by the first half, and that one step delivers all
  // three inputs.
  frames(1, 0.01);
  EXPECT_EQ(jeep_->throttle(), 0.75f);
  EXPECT_EQ(jeep_->steering(), -0.5f);
  EXPECT_EQ(jeep_->brake(), 1.0f) << "a full brake reads exactly 1";

  // Held until changed: the jeep drives on it.
  input(1.0f, 0.0f, 0.0f);
  seconds(2.0);
  EXPECT_GT(jeep_->speed_kmh(), 20.0f);
  EXPECT_EQ(jeep_->throttle(), 1.0f);
}

TEST_F(UiControls, InputsOutOfRangeAreClamped) {
  struct Case {
    float throttle, steer, brake;
    float want_throttle, want_steer, want_brake;
  };
  // Throttle and steering are limited to -1..1 but the brake to 0..1, so in the second case a
  // throttle of -2 becomes -1 while a brake of -1 becomes 0.
  for (const Case& c :
       std::vector<Case>{{2.0f, -3.0f, 1.5f, 1.0f, -1.0f, 1.0f}, {-2.0f, 3.0f, -1.0f, -1.0f, 1.0f, 0.0f}}) {
    input(c.throttle, c.steer, c.brake);
    frames(1, test::step);
    EXPECT_EQ(jeep_->throttle(), c.want_throttle);
    EXPECT_EQ(jeep_->steering(), c.want_steer);
    EXPECT_EQ(jeep_->brake(), c.want_brake);
  }
}

TEST_F(UiControls, LayoutSetEveryFrameJournalsOnlyChanges) {
  journal.lines.clear();
  // The layout starts as wheel, so the first two calls change nothing. Only the third (to buttons)
  // and the sixth (back to wheel) are changes, which gives the two values expected below.
  for (ControlLayout l : {ControlLayout::wheel, ControlLayout::wheel, ControlLayout::buttons, ControlLayout::buttons,
                          ControlLayout::buttons, ControlLayout::wheel}) {
    layout->set_layout(l);
    frames(1, test::step);
  }
  EXPECT_EQ(values<std::string>("layout", "value"), (std::vector<std::string>{"buttons", "wheel"}));
  EXPECT_EQ(layout->layout(), ControlLayout::wheel);
}

TEST_F(UiControls, HiddenControlsReleaseTheJeepAndShownAgainDeliverTheHeldInput) {
  input(1.0f, 0.3f, 0.0f);
  seconds(1.0);
  EXPECT_EQ(tb::find_control_layout(world), layout);

  drive_controls->hide();  // a cut-away takes the controls off the screen
  // No frame has run since hide(), so hiding itself must zero the jeep's inputs rather than leave
  // it to the next step.
  EXPECT_EQ(jeep_->throttle(), 0.0f);
  EXPECT_EQ(jeep_->steering(), 0.0f);
  EXPECT_EQ(tb::find_control_layout(world), nullptr);
  seconds(1.0);
  EXPECT_EQ(jeep_->throttle(), 0.0f) << "nothing delivers while hidden";

  drive_controls->show();
  // Showing the controls delivers nothing by itself. The input set before hiding is still held,
  // and the next step hands it over without a new input call.
  EXPECT_EQ(jeep_->throttle(), 0.0f);
  frames(1, test::step);
  EXPECT_EQ(jeep_->throttle(), 1.0f);
  EXPECT_EQ(jeep_->steering(), 0.3f);
}

TEST_F(UiControls, ControlsOutlivingTheirJeepDriveNothing) {
  // A second layout beside the fixture's own, on an object that outlives the scene. Once "Next" is
  // loaded, the fixture's jeep_, drive_controls and layout pointers must not be used; only this
  // one is still good.
  tb::SceneObject& hud = world.scene()->add_object("HUD");
  auto& kept = hud.add<tb::MobileControlLayout>();
  kept.set_vehicle(jeep_->object().ref<tb::VehicleController>());
  hud.keep_across_loads();
  input(1.0f, 0.0f, 0.0f);
  frames(1, test::step);
  ASSERT_EQ(jeep_->throttle(), 1.0f);

  scene([](tb::Scene& s) { s.add_object("road"); }, "Next");  // the jeep's scene unloads
  EXPECT_EQ(kept.vehicle(), nullptr);
  // Full throttle is still held during these steps, so the layout has input to deliver but no
  // vehicle to take it.
  frames(5, test::step);
  EXPECT_EQ(tb::find_control_layout(world), &kept);
}

}  // namespace
