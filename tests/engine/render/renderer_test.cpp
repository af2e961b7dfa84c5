// Renderers: the authored look, the private material copy, colour properties by
// name, and the journal of real colour changes.
#include "engine/render/renderer.h"

#include "tests/engine/render/effects_fixture.h"

namespace {

// Checks that recolouring one renderer leaves alone the others that share its look, and that
// colours can be set by property name or by enum. Both objects are authored with the same mesh and
// colours, so a change that leaked from one to the other would show. The fixture loads them before
// each test; body() and bus() then fetch the renderers, and material() gives the private copy that
// the tests recolour.
constexpr const char* two_jeeps = R"({"objects": [
  {"name": "body", "components": [{"type": "Renderer", "mesh": "jeep", "color": "#B51212", "emissionColor": [0, 0, 0, 1]}]},
  {"name": "bus", "components": [{"type": "Renderer", "mesh": "jeep", "color": "#B51212", "emissionColor": [0, 0, 0, 1]}]}
]})";

struct RenderRenderer : test::EffectsFixture {
  RenderRenderer() { load(two_jeeps); }
  tb::Renderer& body() { return get<tb::Renderer>("body"); }
  tb::Renderer& bus() { return get<tb::Renderer>("bus"); }
};

// #B51212 as fractions of 255: hex B5 is 181 and hex 12 is 18. Compared exactly, so the loader has
// to arrive at the same floats.
const tb::Vec4 red{181.0f / 255.0f, 18.0f / 255.0f, 18.0f / 255.0f, 1.0f};
const tb::Vec4 mud{0.3f, 0.2f, 0.1f, 1.0f};

TEST_F(RenderRenderer, TheOwnMaterialChangesOnlyThisRenderer) {
  EXPECT_EQ(body().mesh(), "jeep");
  EXPECT_EQ(body().colors().albedo, red);
  // Reading colors() makes no private copy; the authored material is in use until the copy is
  // asked for.
  EXPECT_FALSE(body().has_own_material());

  body().material().set_color("_Color", mud);
  EXPECT_EQ(body().colors().albedo, mud);
  EXPECT_EQ(body().shared_material().albedo, red) << "the authored material keeps its colour";
  EXPECT_EQ(bus().colors().albedo, red) << "another renderer of the same look keeps its colour";
  EXPECT_EQ(body().material().color("_Color"), mud) << "asking again gives the same copy, not a new one";

  tb::Ref<tb::Material> kept = bus().material_handle();
  kept->set_color(tb::MaterialColor::emission, mud);
  EXPECT_EQ(bus().colors().emission, mud);
  load(R"({"name": "Other"})");
  EXPECT_FALSE(kept) << "the handle reads as gone once its scene unloads";
}

struct PropertyCase {
  const char* property;
  bool known;
  tb::MaterialColor which;
};

TEST_F(RenderRenderer, ColourPropertiesByName) {
  // Names match exactly: a different case, a missing underscore or an empty name is refused and
  // leaves both colours as they were.
  const PropertyCase cases[] = {
      {"_Color", true, tb::MaterialColor::albedo},
      {"_EmissionColor", true, tb::MaterialColor::emission},
      {"_color", false, {}},
      {"Color", false, {}},
      {"", false, {}},
  };
  for (const PropertyCase& c : cases) {
    SCOPED_TRACE(c.property);
    tb::Material& m = body().material();
    const tb::MaterialColors before = m.colors();
    const tb::Vec4 value{0.1f, 0.2f, 0.3f, 0.4f};
    EXPECT_EQ(m.set_color(c.property, value), c.known);
    if (c.known) {
      EXPECT_EQ(m.color(c.which), value);
      EXPECT_EQ(m.color(c.property), value);
      // Puts the earlier colour back, since every case works on the same material and the next one
      // should start from the authored look.
      m.set_color(c.which, c.which == tb::MaterialColor::albedo ? before.albedo : before.emission);
    } else {
      EXPECT_EQ(m.colors().albedo, before.albedo);
      EXPECT_EQ(m.colors().emission, before.emission);
    }
  }
}

TEST_F(RenderRenderer, OnlyRealColourChangesAreJournaled) {
  tb::Material& m = body().material();
  m.set_color("_Color", red);  // authored already
  m.set_color("_EmissionColor", mud);
  m.set_color("_EmissionColor", mud);
  m.set_color("_Color", mud);
  m.set_color("_Nothing", red);
  const auto events = journal.of("color", "body");
  // Of five calls two count: emission to mud, then albedo to mud. Setting the authored red,
  // repeating mud and naming an unknown property add nothing.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["prop"], "_EmissionColor");
  EXPECT_EQ(events[1]["prop"], "_Color");
  // The value holds red, green and blue; alpha is journaled apart, under "a".
  ASSERT_EQ(events[1]["value"].size(), 3u);
  EXPECT_NEAR(events[1]["value"][0].get<double>(), 0.3, 1e-6);
  EXPECT_NEAR(events[1]["value"][2].get<double>(), 0.1, 1e-6);
  EXPECT_EQ(events[1]["a"], 1);
}

}  // namespace
