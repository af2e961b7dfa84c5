// The sky: materials by name, the journal of changes, a fresh sky for each scene,
// and sky names checked when a scene loads.
#include "engine/render/sky.h"

#include "tests/engine/render/effects_fixture.h"

namespace {

// A script with a sky field, as the level controller has.
class SkyUser : public tb::Script {
 public:
  TB_COMPONENT(SkyUser)
  static void describe(tb::Describe<SkyUser>& d) { d.field("dustSkyboxMaterial", &SkyUser::dustSkyboxMaterial); }
  tb::SkyMaterial dustSkyboxMaterial;
};

// The script type and both sky names are registered before any scene text is loaded, because
// loading checks component types and sky fields against what is known by then.
struct RenderSky : test::EffectsFixture {
  RenderSky() {
    world.registry().add<SkyUser>();
    sky().define("dust");
    sky().define("rain");
    load(R"({"name": "Game"})");
  }
  tb::Sky& sky() { return *world.find_service<tb::Sky>(); }
};

TEST_F(RenderSky, OnlyChangesToKnownMaterialsAreJournaled) {
  EXPECT_EQ(sky().material(), "default");
  EXPECT_TRUE(sky().set_material("dust"));
  // Asking for the sky already in place still succeeds, but only the first call reaches the
  // journal; a false return means the name is unknown.
  EXPECT_TRUE(sky().set_material("dust"));
  EXPECT_FALSE(sky().set_material("Dust"));
  EXPECT_EQ(sky().material(), "dust");
  EXPECT_TRUE(sky().set_material(tb::SkyMaterial{"rain"}));
  const auto events = journal.of("sky");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["material"], "dust");
  EXPECT_EQ(events[1]["material"], "rain");
}

TEST_F(RenderSky, EachSceneStartsUnderTheDefaultSky) {
  sky().set_material("rain");
  // Drops the event of the first change to rain, so the checks below see only what the load and
  // the later call write.
  journal.lines.clear();
  load(R"({"name": "Game"})");
  EXPECT_EQ(sky().material(), "default");
  EXPECT_TRUE(journal.of("sky").empty()) << "a scene's own sky is no event";
  // The load put the sky back to default, so rain is a real change again and not a repeat.
  sky().set_material("rain");
  EXPECT_EQ(journal.of("sky").size(), 1u) << "the same level again journals its sky again";
}

TEST_F(RenderSky, SkyFieldsNameKnownMaterials) {
  std::string error;
  auto good = build(R"({"name": "Game", "components": [{"type": "SkyUser", "dustSkyboxMaterial": "dust"}]})", error);
  ASSERT_TRUE(good) << error;
  EXPECT_EQ(good->find_path("Game")->find<SkyUser>()->dustSkyboxMaterial.name, "dust");

  // An unknown name fails the whole build and gives no scene. The message names both the field and
  // the value, so an author can find the mistake.
  EXPECT_FALSE(build(R"({"name": "Game", "components": [{"type": "SkyUser", "dustSkyboxMaterial": "dusty"}]})", error));
  EXPECT_NE(error.find("field 'dustSkyboxMaterial': no sky material is called 'dusty'"), std::string::npos) << error;
  EXPECT_FALSE(build(R"({"name": "Game", "components": [{"type": "SkyUser", "dustSkyboxMaterial": 3}]})", error));
  // For a value of the wrong type only the field's name is required in the message; the rest of
  // the wording is left open.
  EXPECT_NE(error.find("field 'dustSkyboxMaterial'"), std::string::npos) << error;
}

struct BadSkies {
  const char* what;
  const char* text;
  const char* error;
};

// Needs no scene or installed effects: the sky is built directly on a bare world and filled from a
// file.
TEST(RenderSkyFile, LoadsNamesAndRejectsBadFiles) {
  test::TempDir dir;
  tb::World world;
  tb::Sky sky(world);
  std::string error;
  ASSERT_TRUE(tb::load_sky_materials(dir.write("skies.json", R"({"materials": ["dust", "rain"]})"), sky, error))
      << error;
  EXPECT_TRUE(sky.known("dust"));
  EXPECT_TRUE(sky.known("rain"));

  const BadSkies cases[] = {
      {"not JSON", "{", "malformed JSON"},
      {"no list", R"({"materials": "dust"})", "expected {\"materials\""},
      {"not a name", R"({"materials": ["fog", 3]})", "materials[1]: expected a name"},
      {"known already", R"({"materials": ["default"]})", "materials[0]: the sky material 'default' is already known"},
  };
  for (const BadSkies& c : cases) {
    SCOPED_TRACE(c.what);
    // A new sky for each case, so names taken from one bad file cannot affect the next. It knows
    // "default" before any file is read, which is what the last case relies on.
    tb::Sky fresh(world);
    EXPECT_FALSE(tb::load_sky_materials(dir.write("bad.json", c.text), fresh, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

}  // namespace
