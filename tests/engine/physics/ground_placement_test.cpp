// Which objects hand the ground down to their children: a plain grouping object does,
// anything with a look or a body of its own carries its children as authored. The look
// belongs to a room above the physics, which knows it by its registered name only.
#include "engine/physics/ground_placement.h"

#include <functional>
#include <string>

#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/ui/text.h"
#include "tests/support/world_fixture.h"

namespace {

struct Case {
  std::string what;
  std::function<void(tb::SceneObject&)> give;
  bool passes;
};

TEST(PhysicsGroundPlacement, OnlyObjectsWithoutALookOrABodyPassTheGroundToTheirChildren) {
  const Case cases[] = {
      {"nothing", [](tb::SceneObject&) {}, true},
      {"a text", [](tb::SceneObject& o) { o.add<tb::Text>(); }, true},
      {"a renderer", [](tb::SceneObject& o) { o.add<tb::Renderer>(); }, false},
      {"a text, then a renderer",
       [](tb::SceneObject& o) {
         o.add<tb::Text>();
         o.add<tb::Renderer>();
       },
       false},
      {"a collider", [](tb::SceneObject& o) { o.add<tb::Collider>(); }, false},
      {"a physics body", [](tb::SceneObject& o) { o.add<tb::PhysicsBody>(); }, false},
  };
  for (const Case& c : cases) {
    test::TestWorld w;
    tb::SceneObject* holder = nullptr;
    w.scene([&](tb::Scene& s) {
      holder = &s.add_object("holder", nullptr, false);
      s.add_object("child", holder, false);
      c.give(*holder);
    });
    EXPECT_EQ(tb::passes_ground_to_children(*holder), c.passes) << c.what;
  }
}

}  // namespace
