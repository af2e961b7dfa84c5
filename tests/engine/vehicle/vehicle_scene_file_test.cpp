// Vehicles as scene files author them: fields by name, routes from a list or from a
// route object's children, and the errors a bad value gives.
#include "engine/content/scene_file.h"
#include "engine/ui/controls.h"
#include "engine/ui/drive_input.h"
#include "engine/vehicle/ai_driver.h"
#include "engine/vehicle/vehicle_camera.h"
#include "tests/engine/vehicle/vehicle_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// Loads vehicle scenes from JSON text and checks either the objects they build or the error they
// give. load() writes the text to a file in a temporary directory and hands it to the scene
// loader, which returns null and fills error on failure. The first test activates the large level
// scene and drives it for 22 simulated seconds. The two table tests put bad components on an
// object named Thing and read the message. They activate nothing, so one world serves all their
// cases in turn.
struct VehicleSceneFile : test::VehicleWorld {
  std::unique_ptr<tb::Scene> load(const std::string& text, std::string& error) {
    // Each call writes the same file name again, and the physics test looks for that name in the
    // message.
    return tb::load_scene_file(world, dir.write("scene.json", text), "Test", 2, error);
  }
  test::TempDir dir;
};

// The player's front wheels hang under Body and its rear wheels directly under Player, so wheels
// must be found at two depths. Trailer carries its own VehicleController, so trailerWheel must not
// become a fifth player wheel. ambulence1 takes its route from an object's children, ambulence2
// from a list of paths. The ambulances start at x 60 and 120, apart from the player and from each
// other. The tests look objects up by name and wheels by index, so renaming or reordering here
// breaks them.
constexpr const char* level_scene = R"({"objects": [
  {"name": "Player", "tag": "Player", "components": [
      {"type": "PhysicsBody", "drag": 0.3, "mass": 1500},
      {"type": "Collider", "size": [1.8, 1.2, 4.0], "center": [0, 1.0, 0]},
      {"type": "VehicleController", "engineRunning": false, "topSpeed": 80}],
    "children": [
      {"name": "Body", "children": [
        {"name": "wheelFL", "transform": {"position": [-0.8, 0.5, 1.3]},
         "components": [{"type": "VehicleWheel", "steers": true, "radius": 0.5}]},
        {"name": "wheelFR", "transform": {"position": [0.8, 0.5, 1.3]},
         "components": [{"type": "VehicleWheel", "steers": true, "radius": 0.5}]}]},
      {"name": "wheelRL", "transform": {"position": [-0.8, 0.5, -1.3]},
       "components": [{"type": "VehicleWheel", "forwardExtremumSlip": 8, "radius": 0.5}]},
      {"name": "wheelRR", "transform": {"position": [0.8, 0.5, -1.3]},
       "components": [{"type": "VehicleWheel", "radius": 0.5}]},
      {"name": "Trailer", "transform": {"position": [0, 1.0, -4]},
       "components": [{"type": "PhysicsBody", "kinematic": true}, {"type": "VehicleController"}], "children": [
        {"name": "trailerWheel", "components": [{"type": "VehicleWheel"}]}]}]},
  {"name": "Route1", "children": [
    {"name": "a", "transform": {"position": [60, 0, 30]}},
    {"name": "b", "transform": {"position": [60, 0, 60]}},
    {"name": "c", "transform": {"position": [60, 0, 90]}}]},
  {"name": "ambulence1", "transform": {"position": [60, 0, 0]}, "components": [
    {"type": "PhysicsBody", "drag": 0.3, "mass": 1500}, {"type": "Collider", "size": [1.8, 1.2, 4.0], "center": [0, 1.0, 0]}, {"type": "VehicleController"},
    {"type": "AiDriver", "route": "Route1", "reachRadius": 5, "cruiseSpeed": 30}], "children": [
    {"name": "a1FL", "transform": {"position": [-0.8, 0.4, 1.3]}, "components": [{"type": "VehicleWheel", "steers": true}]}, {"name": "a1FR", "transform": {"position": [0.8, 0.4, 1.3]}, "components": [{"type": "VehicleWheel", "steers": true}]}, {"name": "a1RL", "transform": {"position": [-0.8, 0.4, -1.3]}, "components": [{"type": "VehicleWheel"}]}, {"name": "a1RR", "transform": {"position": [0.8, 0.4, -1.3]}, "components": [{"type": "VehicleWheel"}]}]},
  {"name": "ambulence2", "transform": {"position": [120, 0, 0]}, "components": [
    {"type": "PhysicsBody", "drag": 0.3, "mass": 1500}, {"type": "Collider", "size": [1.8, 1.2, 4.0], "center": [0, 1.0, 0]}, {"type": "VehicleController"},
    {"type": "AiDriver", "enabled": false, "waypoints": ["Route1/c", "Route1/a"]}], "children": [
    {"name": "a2FL", "transform": {"position": [-0.8, 0.4, 1.3]}, "components": [{"type": "VehicleWheel", "steers": true}]}, {"name": "a2FR", "transform": {"position": [0.8, 0.4, 1.3]}, "components": [{"type": "VehicleWheel", "steers": true}]}, {"name": "a2RL", "transform": {"position": [-0.8, 0.4, -1.3]}, "components": [{"type": "VehicleWheel"}]}, {"name": "a2RR", "transform": {"position": [0.8, 0.4, -1.3]}, "components": [{"type": "VehicleWheel"}]}]},
  {"name": "DriveControls", "components": [{"type": "MobileControlLayout", "vehicle": "Player", "layout": 1}]},
  {"name": "DriveCam", "components": [{"type": "VehicleCamera", "target": "Player", "distance": 14, "height": 3}]}
]})";

TEST_F(VehicleSceneFile, AuthoredFieldsBindAndDrive) {
  std::string error;
  auto s = load(level_scene, error);
  ASSERT_TRUE(s) << error;
  // The reference is taken before the move below, which leaves s null while the scene itself lives
  // on in the world.
  tb::Scene& scene = *s;
  world.activate(std::move(s));

  auto* player = scene.find_named("Player")->find<tb::VehicleController>();
  EXPECT_FALSE(player->engine_running());
  EXPECT_EQ(player->top_speed_kmh(), 80.0f);
  // Wheels at any depth, but not another vehicle's.
  ASSERT_EQ(player->wheels().size(), 4u);
  // Wheels come in scene order, with Body's subtree before its next sibling, so index 2 is
  // wheelRL, the one wheel authored with a slip of 8.
  EXPECT_EQ(player->wheels()[0]->object().name(), "wheelFL");
  EXPECT_EQ(player->wheels()[2]->forward_extremum_slip(), 8.0f);

  auto* ai1 = scene.find_named("ambulence1")->find<tb::AiDriver>();
  auto* ai2 = scene.find_named("ambulence2")->find<tb::AiDriver>();
  // Route1's children a, b and c each count as a waypoint; the other driver lists only Route1/c
  // and Route1/a.
  EXPECT_EQ(ai1->waypoint_count(), 3u);
  EXPECT_EQ(ai2->waypoint_count(), 2u);
  EXPECT_FALSE(ai2->enabled());

  auto* layout = scene.find_named("DriveControls")->find<tb::MobileControlLayout>();
  // The authored number 1 selects the buttons layout; the next test shows that 2 is refused.
  EXPECT_EQ(layout->layout(), tb::ControlLayout::buttons);
  // The scene gives an object's name, and the field resolves to the VehicleController on that
  // object.
  EXPECT_EQ(layout->vehicle(), player);
  auto* cam = scene.find_named("DriveCam")->find<tb::VehicleCamera>();
  EXPECT_EQ(cam->distance(), 14.0f);
  EXPECT_EQ(cam->height(), 3.0f);

  // The engine starts with the player: before that, input moves nothing.
  tb::drive_input_of(world).set(world, 1.0f, 0.5f, 0.0f);
  seconds(1.0);
  EXPECT_NEAR(player->speed_kmh(), 0.0f, 1e-3f);
  // Steering does not wait for the engine, and it turns only the wheels authored with steers.
  EXPECT_EQ(player->wheels()[0]->steer_degrees(), 15.0f) << "half of the 30-degree lock";
  EXPECT_EQ(player->wheels()[2]->steer_degrees(), 0.0f) << "a rear wheel";
  // The input is not set again, so the earlier full throttle must still be held for the player to
  // move now.
  player->set_engine_running(true);
  seconds(1.0);
  EXPECT_GT(player->speed_kmh(), 5.0f);

  seconds(20.0);
  EXPECT_TRUE(ai1->finished());
  // The last waypoint stands at z 90, so this bound shows that the ambulance finished without
  // running past it.
  EXPECT_LE(ai1->object().world_position().z, 90.0f);
  // A disabled driver neither advances along its list nor moves its vehicle, even after 22
  // seconds.
  EXPECT_EQ(ai2->current_waypoint(), 0);
  EXPECT_LT(test::flat_distance(ai2->object().world_position(), tb::Vec3(120.0f, 0.0f, 0.0f)), 1e-3f);
}

TEST_F(VehicleSceneFile, BadValuesAreSceneErrorsNamingTheField) {
  struct Case {
    const char* component;
    const char* expected;
  };
  // The rest of the scene is valid, so the error can come only from the component under test. The
  // first row names a real vehicle, which leaves layout 2 as its one fault. Route exists but is
  // empty: it fails once for having no controller and once because the path asks for a child it
  // lacks. The last row gives text where a number belongs.
  const std::vector<Case> cases = {
      {R"({"type": "MobileControlLayout", "vehicle": "Player", "layout": 2})", "field 'layout'"},
      {R"({"type": "MobileControlLayout", "vehicle": "Route"})", "has no VehicleController"},
      {R"({"type": "AiDriver", "waypoints": ["Route/nowhere"]})", "no object at path 'Route/nowhere'"},
      {R"({"type": "VehicleWheel", "forwardExtremumSlip": "high"})", "field 'forwardExtremumSlip'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    // Player needs its wheel because a controller without one is itself an error, as the next test
    // shows. The tail closes the component list, Thing, the object list and the document.
    const std::string text = std::string(R"({"objects": [
      {"name": "Player", "components": [{"type": "PhysicsBody"}, {"type": "VehicleController"}],
       "children": [{"name": "wheel", "components": [{"type": "VehicleWheel"}]}]},
      {"name": "Route"},
      {"name": "Thing", "components": [)") +
                             c.component + "]}]}";
    std::string error;
    EXPECT_FALSE(load(text, error));
    // The message must name the object that holds the bad component, not the Player or Route it
    // refers to.
    EXPECT_NE(error.find("'Thing'"), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

// Values the physics cannot take stop the load with one line naming the file, the
// object, the component and the field.
TEST_F(VehicleSceneFile, PhysicsValuesThatCannotWorkAreSceneErrors) {
  // components and children are the contents of Thing's two JSON arrays, so several entries need
  // commas between them, and an empty string gives an empty array.
  struct Case {
    const char* components;
    const char* children;
    const char* expected;
  };
  // A vehicle complete but for its wheels. The first row adds none. The second adds one at z 5,
  // while a box 4 long reaches only 2 from its centre.
  const char* body =
      R"({"type": "PhysicsBody"}, {"type": "Collider", "size": [2, 1, 4]}, {"type": "VehicleController"})";
  // The recoveryTime rows refuse zero, a negative and 1e39, which fits a double but exceeds the
  // largest float, about 3.4e38. In the first Joint row Route has no PhysicsBody, so bodyA is at
  // fault. In the second Thing has a body but stands at both ends, so bodyB is refused.
  const std::vector<Case> cases = {
      {body, "", "component VehicleController field 'wheels': a vehicle needs VehicleWheel objects below it"},
      {body, R"({"name": "w", "transform": {"position": [0, 0, 5]}, "components": [{"type": "VehicleWheel"}]})",
       "field 'wheels': the wheel 'w' stands outside the body's colliders"},
      {R"({"type": "PhysicsBody", "mass": -1})", "", "component PhysicsBody field 'mass'"},
      {R"({"type": "PhysicsBody", "drag": -0.5})", "", "component PhysicsBody field 'drag'"},
      {R"({"type": "Collider", "size": [1, -1, 1]})", "", "component Collider field 'size'"},
      {R"({"type": "VehicleWheel", "radius": 0})", "", "component VehicleWheel field 'radius'"},
      {R"({"type": "VehicleRecovery", "recoveryTime": 0})", "", "component VehicleRecovery field 'recoveryTime'"},
      {R"({"type": "VehicleRecovery", "recoveryTime": -3})", "", "component VehicleRecovery field 'recoveryTime'"},
      {R"({"type": "VehicleRecovery", "recoveryTime": 1e39})", "", "component VehicleRecovery field 'recoveryTime'"},
      {R"({"type": "VehicleWheel", "suspensionStiffness": -5})", "", "field 'suspensionStiffness'"},
      {R"({"type": "Joint", "bodyA": "Route", "bodyB": "Thing"})", "", "component Joint field 'bodyA'"},
      {R"({"type": "PhysicsBody"}, {"type": "Joint", "bodyA": "Thing", "bodyB": "Thing"})", "",
       "component Joint field 'bodyB': must be another body than bodyA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.components);
    const std::string text = std::string(R"({"objects": [
      {"name": "Route"},
      {"name": "Thing", "components": [)") +
                             c.components + R"(], "children": [)" + c.children + "]}]}";
    std::string error;
    EXPECT_FALSE(load(text, error));
    // This checks the file and object part of the message; the component and field part comes from
    // each row.
    EXPECT_NE(error.find("scene.json: object 'Thing'"), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
  }
}

}  // namespace
