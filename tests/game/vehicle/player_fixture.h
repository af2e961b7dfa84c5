#pragma once
// The player's jeep as a scene file authors it: body, collider, controller, four
// wheels, the Player script with its effect and HUD objects, a sound player, a
// level controller that never starts, and trigger zones along the track. The jeep
// hovers (its height frozen, no ground below), so it keeps exactly the velocity a
// test gives it while its drag is 0.
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/body.h"
#include "engine/render/particles.h"
#include "engine/render/trail.h"
#include "engine/vehicle/vehicle_wheel.h"
#include "game/frontend/LevelSlection.h"
#include "game/level/GamePlay.h"
#include "game/vehicle/ColorChanger.h"
#include "game/vehicle/Player.h"
#include "game/vehicle/SoundEffects.h"
#include "tests/game/vehicle/props_fixture.h"

namespace player_test {

/// A trigger zone on the jeep's lane (x 0): a 6 m box centred at z.
struct Zone {
  std::string name;
  std::string tag;
  float z = 20.0f;
  std::string extra = {};  ///< more components, JSON, each after a comma
};

inline constexpr const char* jeep_scene = R"({"objects": [
  {"name": "Sounds", "components": [{"type": "AudioSource"}]},
  {"name": "watersource", "shown": false, "components": [{"type": "AudioSource", "clip": "water", "loop": true}]},
  {"name": "mudsource", "shown": false, "components": [{"type": "AudioSource", "clip": "mud", "loop": true}]},
  {"name": "SoundEffects", "components": [{"type": "SoundEffects", "source": "Sounds",
    "watersource": "watersource", "mudsource": "mudsource", "engineStart": "engine", "checkpoint": "chime",
    "levelcomplete": "complete", "dearvoic": "deer", "fountain": "splash", "doorOpen": "open", "doorClose": "close"}]},
  {"name": "Level", "shown": false, "children": [{"name": "GamePlay", "components": [
    {"type": "GamePlay", "Player": "Jeep", "DriveControls": "DriveControls"}]}]},
  {"name": "DriveControls"},
  {"name": "bgMusic"},
  {"name": "attachTrigger", "shown": false},
  {"name": "Canvas", "children": [
    {"name": "countText", "components": [{"type": "Text", "text": "0"}]},
    {"name": "butt4x4", "children": [
      {"name": "high", "shown": false, "components": [{"type": "AnimationController", "enabled": false}]},
      {"name": "high1"}, {"name": "low"}, {"name": "low1", "shown": false}]}]},
  {"name": "Jeep", "tag": "Player", "transform": {"position": [0, 100, 0]}, "components": [
    {"type": "PhysicsBody", "mass": 1200, "drag": 0, "constraints": 4},
    {"type": "Collider", "size": [2, 1.5, 4]},
    {"type": "VehicleController"},
    {"type": "Player", "countText": "Canvas/countText", "bgMusic": "bgMusic", "attachTrigger": "attachTrigger",
     "butt4x4": "Canvas/butt4x4", "tyremarks": ["Jeep/tyremarks1", "Jeep/tyremarks2"],
     "waterEffect": ["Jeep/watereffect/waterEffect1", "Jeep/watereffect/waterEffect2"],
     "mudEffect": ["Jeep/mudeffect/mudEffect1"], "watereffect": "Jeep/watereffect", "mudeffect": "Jeep/mudeffect",
     "stoneEffect": "Jeep/stoneEffect", "tyreSlip": ["Jeep/wheel1", "Jeep/wheel2", "Jeep/wheel3", "Jeep/wheel4"],
     "mudtexturesObject": ["Jeep/body"], "Tyremudtextures": ["Jeep/tyre1"],
     "high": "Canvas/butt4x4/high", "high1": "Canvas/butt4x4/high1", "low": "Canvas/butt4x4/low",
     "low1": "Canvas/butt4x4/low1"}],
   "children": [
    {"name": "wheel1", "components": [{"type": "VehicleWheel", "steers": true}]},
    {"name": "wheel2", "components": [{"type": "VehicleWheel", "steers": true}]},
    {"name": "wheel3", "components": [{"type": "VehicleWheel"}]},
    {"name": "wheel4", "components": [{"type": "VehicleWheel"}]},
    {"name": "tyremarks1", "components": [{"type": "TrailRenderer", "emitting": false}]},
    {"name": "tyremarks2", "components": [{"type": "TrailRenderer", "emitting": false}]},
    {"name": "watereffect", "shown": false, "children": [
      {"name": "waterEffect1", "components": [{"type": "ParticleSystem"}]},
      {"name": "waterEffect2", "components": [{"type": "ParticleSystem"}]}]},
    {"name": "mudeffect", "shown": false, "children": [
      {"name": "mudEffect1", "components": [{"type": "ParticleSystem"}]}]},
    {"name": "stoneEffect", "shown": false},
    {"name": "body", "components": [{"type": "ColorChanger", "duration": 100}]},
    {"name": "tyre1", "components": [{"type": "ColorChanger", "duration": 100}]}]}
  ZONES
]})";

struct PlayerFixture : props_test::PropsFixture {
  PlayerFixture() { game::LevelSlection::LevelNo = 4; }
  ~PlayerFixture() override {
    game::GamePlay::instance = {};
    game::SoundEffects::instance = {};
    game::LevelSlection::LevelNo = 0;
  }

  /// Loads the jeep with these zones and runs its first frame (scripts start).
  void load_track(const std::vector<Zone>& zones) {
    std::string zone_objects;
    for (const Zone& z : zones) {
      zone_objects += R"(, {"name": ")" + z.name + R"(", "tag": ")" + z.tag +
                      R"(", "transform": {"position": [0, 100, )" + std::to_string(z.z) +
                      R"(]}, "components": [{"type": "Collider", "size": [6, 6, 6], "trigger": true})" + z.extra + "]}";
    }
    std::string text = jeep_scene;
    text.replace(text.find("ZONES"), 5, zone_objects);
    load(text);
    // The level controller sits in a hidden group, so it never runs its level start.
    game::GamePlay::instance = at("Level/GamePlay").ref<game::GamePlay>();
    step();
  }

  /// One frame of exactly one physics step.
  void step(int n = 1) { frames(n, 0.02); }
  /// Puts the jeep at z on its lane, keeping its velocity.
  void place(float z) { jeep().set_world_position(tb::Vec3(0.0f, 100.0f, z)); }
  /// Gives the jeep a velocity along x (off the lane's zones) whose reported speed
  /// is exactly kmh, or along z with along_lane.
  void set_speed(float kmh, bool along_lane = false) {
    float v = kmh / 3.6f;
    auto apply = [&] { body().set_velocity(along_lane ? tb::Vec3(0, 0, v) : tb::Vec3(v, 0, 0)); };
    apply();
    for (int i = 0; i < 64 && controller().speed_kmh() != kmh; ++i) {
      v = std::nextafter(v, controller().speed_kmh() < kmh ? 1e9f : 0.0f);
      apply();
    }
    ASSERT_EQ(controller().speed_kmh(), kmh);
  }

  tb::SceneObject& jeep() { return at("Jeep"); }
  game::Player& player() { return get<game::Player>("Jeep"); }
  tb::PhysicsBody& body() { return get<tb::PhysicsBody>("Jeep"); }
  tb::VehicleController& controller() { return get<tb::VehicleController>("Jeep"); }
  tb::VehicleWheel& wheel(int i) { return get<tb::VehicleWheel>("Jeep/wheel" + std::to_string(i)); }
  game::ColorChanger& changer(const char* path) { return get<game::ColorChanger>(path); }
  bool shown(std::string_view path) { return at(path).shown(); }
  /// Names of the handlers the jeep handed to the level controller, in order.
  std::vector<std::string> level_calls() const {
    std::vector<std::string> out;
    for (const auto& e : journal.of("call", "GamePlay")) out.push_back(e["handler"]);
    return out;
  }
};

}  // namespace player_test
