// Checkpoint gates with the real physics: a body with a collider drives through the
// gate's trigger. Only a collider tagged "Player" passes it, and only once.
#include "game/vehicle/Checkpoint.h"

#include <ostream>
#include <string>

#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "tests/game/vehicle/props_fixture.h"

namespace {

// The gate's trigger spans x 4.5..5.5; a 1 m body starting at x 0 (front at 0.5)
// at 10 m/s enters it on physics step 20.
std::string track(const std::string& jeep_tag) {
  return R"({"objects": [
  {"name": "Sounds", "components": [{"type": "AudioSource"}]},
  {"name": "SoundEffects", "components": [{"type": "SoundEffects", "source": "Sounds", "checkpoint": "chime"}]},
  {"name": "Canvas", "children": [{"name": "checkpointText", "shown": false}]},
  {"name": "gate", "tag": "checkpoint", "transform": {"position": [5, 1, 0]},
   "components": [{"type": "Collider", "size": [1, 2, 4], "trigger": true},
                  {"type": "Checkpoint", "checkpoint": "gate/marker", "text": "Canvas/checkpointText"}],
   "children": [{"name": "marker"}]},
  {"name": "jeep", "tag": ")" +
         jeep_tag + R"(", "transform": {"position": [0, 0.5, 0]},
   "components": [{"type": "PhysicsBody"}, {"type": "Collider"}]},
  {"name": "jeep2", "tag": "Player", "transform": {"position": [-3, 0.5, 0]},
   "components": [{"type": "PhysicsBody"}, {"type": "Collider"}]}
]})";
}

constexpr double step = 0.02;

struct VehicleCheckpoint : props_test::PropsFixture {
  // Slides on like a vehicle on its wheels.
  void drive(const char* body, float speed) {
    get<tb::PhysicsBody>(body).set_friction_scale(0.0f);
    get<tb::PhysicsBody>(body).set_velocity({speed, 0, 0});
  }
  int chimes() const {
    int n = 0;
    for (const auto& e : journal.of("clip", "Sounds")) n += e["clip"] == "chime" ? 1 : 0;
    return n;
  }
  bool armed() { return get<tb::Collider>("gate").enabled(); }
};

struct TagCase {
  const char* name;
  const char* tag;
  bool passes;
  friend void PrintTo(const TagCase& c, std::ostream* os) { *os << c.name; }
};

struct VehicleCheckpointTags : VehicleCheckpoint, ::testing::WithParamInterface<TagCase> {};

TEST_P(VehicleCheckpointTags, OnlyAColliderTaggedPlayerPassesTheGate) {
  const TagCase& c = GetParam();
  load(track(c.tag));
  drive("jeep", 10.0f);
  frames(19, step);
  EXPECT_TRUE(armed());
  frames(1, step);  // step 20: the front crosses x 4.5

  const auto enters = journal.of("zone", "gate");
  ASSERT_EQ(enters.size(), 1u) << "the body never reached the gate";
  EXPECT_EQ(enters[0]["tag"], c.tag);
  EXPECT_EQ(enters[0]["frame"], 20);
  EXPECT_EQ(armed(), !c.passes);
  EXPECT_EQ(at("gate/marker").shown(), !c.passes);
  EXPECT_EQ(at("Canvas/checkpointText").shown(), c.passes);
  EXPECT_EQ(chimes(), c.passes ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, VehicleCheckpointTags,
                         ::testing::Values(TagCase{"Player", "Player", true}, TagCase{"LowerCase", "player", false},
                                           TagCase{"Untagged", "Untagged", false},
                                           TagCase{"Ambulance", "ambulence", false},
                                           TagCase{"GroundTag", "checkpoint", false}),
                         props_test::CaseName());

TEST_F(VehicleCheckpoint, GateFiresOnceThenLetsEveryoneThrough) {
  load(track("Player"));
  drive("jeep", 10.0f);
  drive("jeep2", 10.0f);  // a second player body 3 m behind
  frames(60, step);       // both through
  drive("jeep", -10.0f);  // and the first one back again
  frames(80, step);

  EXPECT_EQ(chimes(), 1);
  EXPECT_FALSE(armed());
  EXPECT_FALSE(at("gate/marker").shown());
  EXPECT_TRUE(at("Canvas/checkpointText").shown());
  // Switched off on the first contact, the gate sees nobody after it.
  EXPECT_EQ(journal.of("zone", "gate").size(), 1u);
}

TEST_F(VehicleCheckpoint, ReloadRearmsTheGate) {
  load(track("Player"));
  drive("jeep", 10.0f);
  frames(30, step);
  ASSERT_FALSE(armed());
  ASSERT_TRUE(world.load_scene("SampleScene"));
  frames(1, step);
  EXPECT_TRUE(armed());
  EXPECT_TRUE(at("gate/marker").shown());
  EXPECT_FALSE(at("Canvas/checkpointText").shown());
  drive("jeep", 10.0f);
  frames(30, step);
  EXPECT_EQ(chimes(), 2) << "the new scene's gate chimes on the new scene's player";
}

}  // namespace
