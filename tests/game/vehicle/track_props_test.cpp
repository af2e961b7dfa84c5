// The small props: the UI tint and the slippery surface, as scene files author them.
#include <string>

#include "engine/physics/collider.h"
#include "engine/ui/image.h"
#include "tests/game/vehicle/props_fixture.h"

namespace {

// Each starting value differs from what the component sets, so a change can be seen: the title is
// half-transparent blue, which makes the tint replace alpha too, and the ice collider begins as
// mud. The bare object has no Collider, for the case where there is nothing to change.
constexpr const char* props = R"({"objects": [
  {"name": "Canvas", "children": [
    {"name": "title", "components": [{"type": "Image", "color": [0, 0, 1, 0.5]}]},
    {"name": "tint", "components": [{"type": "color", "img": "Canvas/title"}]}]},
  {"name": "ice", "components": [
    {"type": "Collider", "size": [20, 0.2, 20], "trigger": true, "material": "mud"},
    {"type": "Slippery", "slipperyMaterial": "ice"}]},
  {"name": "bare", "components": [{"type": "Slippery", "slipperyMaterial": "ice"}]},
  {"name": "Finish", "tag": "Finish", "components": [
    {"type": "Collider", "trigger": true}, {"type": "WinPoint"}]}
]})";

using VehicleTrackProps = props_test::PropsFixture;

TEST_F(VehicleTrackProps, TintIsOpaqueRedB51212FromTheFirstFrame) {
  load(props);
  // Loading activates the scene without stepping a frame, so the authored colour must still be
  // there.
  EXPECT_EQ(get<tb::Image>("Canvas/title").color(), tb::Vec4(0, 0, 1, 0.5f)) << "tinted before it started";
  frames(1);
  const tb::Vec4 tint = get<tb::Image>("Canvas/title").color();
  // Hex B5 is 181 and 12 is 18, so red is 181/255, about 0.710, and green and blue are 18/255,
  // about 0.071.
  EXPECT_EQ(tint, tb::Vec4(181.0f / 255.0f, 18.0f / 255.0f, 18.0f / 255.0f, 1.0f));
  EXPECT_NEAR(tint.r, 0.710f, 5e-4f);
  EXPECT_NEAR(tint.g, 0.071f, 5e-4f);
  EXPECT_NEAR(tint.b, 0.071f, 5e-4f);
  ASSERT_EQ(journal.of("image", "title").size(), 1u);
  EXPECT_EQ(journal.of("image", "title")[0]["frame"], 1);
}

TEST_F(VehicleTrackProps, SlipperySurfaceTakesItsMaterialWhenItStarts) {
  load(props);
  EXPECT_EQ(get<tb::Collider>("ice").material(), "mud");
  frames(1);
  EXPECT_EQ(get<tb::Collider>("ice").material(), "ice");
  // A surface without a collider is left as it is, and the scene runs on.
  frames(10);
  // The bare object started in the same first frame as the ice.
  EXPECT_TRUE(world.fatal_error().empty());
}

}  // namespace
