// An object's pose stamp: what lets a system keep a world value until it may have
// changed. A stale stamp after a real move would freeze a zone where it was.
#include <functional>

#include "tests/support/world_fixture.h"

namespace {

// Checks that an object's stamp rises when it or an ancestor moves or is put under a new parent,
// and holds still otherwise. Each case's change runs once in a world of its own, on a chain of
// root, parent and leaf with one unrelated object beside it. The test reads the leaf's stamp just
// before and just after the change, with no frame run between, so a change has to show at once.
struct PoseStampCase {
  const char* name;
  std::function<void(tb::SceneObject& leaf, tb::SceneObject& parent, tb::SceneObject& root, tb::SceneObject& other)>
      change;
  bool moves;  // whether the leaf's world pose may have changed
};

TEST(CorePoseStamp, ChangesWithEveryMoveOfTheObjectOrAnythingAboveIt) {
  const PoseStampCase cases[] = {
      {"own_position",
       [](auto& leaf, auto&, auto&, auto&) {
         leaf.set_local_position({1, 0, 0});
       },
       true},
      {"own_rotation",
       [](auto& leaf, auto&, auto&, auto&) {
         leaf.set_local_rotation({0, 0, 1, 0});
       },
       true},
      {"own_scale",
       [](auto& leaf, auto&, auto&, auto&) {
         leaf.set_local_scale({2, 2, 2});
       },
       true},
      {"own_world_position",
       [](auto& leaf, auto&, auto&, auto&) {
         leaf.set_world_position({3, 0, 0});
       },
       true},
      {"own_world_rotation",
       [](auto& leaf, auto&, auto&, auto&) {
         leaf.set_world_rotation({0, 1, 0, 0});
       },
       true},
      {"parent_position",
       [](auto&, auto& parent, auto&, auto&) {
         parent.set_local_position({0, 5, 0});
       },
       true},
      {"root_rotation",
       [](auto&, auto&, auto& root, auto&) {
         root.set_local_rotation({0, 0, 1, 0});
       },
       true},
      {"moved_under_another", [](auto& leaf, auto&, auto&, auto& other) { leaf.set_parent(&other, false); }, true},
      {"parent_moved_under_another", [](auto&, auto& parent, auto&, auto& other) { parent.set_parent(&other, true); },
       true},
      {"an_object_elsewhere",
       [](auto&, auto&, auto&, auto& other) {
         // This object is in the same world but not above the leaf, so the leaf's stamp may not
         // follow every move in the scene.
         other.set_local_position({9, 9, 9});
       },
       false},
      {"nothing", [](auto&, auto&, auto&, auto&) {}, false},
  };
  for (const auto& c : cases) {
    // Reparenting alters the tree, so each case needs its own world.
    test::TestWorld t;
    tb::SceneObject* leaf = nullptr;
    tb::SceneObject* parent = nullptr;
    tb::SceneObject* root = nullptr;
    tb::SceneObject* other = nullptr;
    t.scene([&](tb::Scene& s) {
      root = &s.add_object("root");
      parent = &s.add_object("parent", root);
      leaf = &s.add_object("leaf", parent);
      other = &s.add_object("other");
    });
    const std::uint64_t before = leaf->pose_stamp();
    c.change(*leaf, *parent, *root, *other);
    EXPECT_EQ(leaf->pose_stamp() != before, c.moves) << c.name;
    if (c.moves) {
      // Stricter than the inequality above: a stamp that fell back to an older value could match
      // one a system had kept.
      EXPECT_GT(leaf->pose_stamp(), before) << c.name << ": stamps only grow";
    }
  }
}

}  // namespace
