// The loading screen: 3 s of nothing, then a background load whose progress fills
// the bar at progress / 0.9, updated every delayTime seconds, until the new scene
// takes over; and the splash scene's hand-over to the main menu.
#include <memory>

#include "engine/ui/slider.h"
#include "game/frontend/CallAds.h"
#include "game/frontend/Loading.h"
#include "tests/game/frontend/frontend_fixture.h"

namespace {

using game::Loading;

TEST(FrontendLoadingBar, IsTheProgressOverNineTenthsWithinZeroToOne) {
  const std::pair<float, float> cases[] = {{0.45f, 0.5f}, {0.9f, 1.0f},  {1.0f, 1.0f},
                                           {0.0f, 0.0f},  {-0.2f, 0.0f}, {0.3f, 1.0f / 3.0f}};
  for (const auto& [progress, bar] : cases) EXPECT_FLOAT_EQ(Loading::bar_value(progress), bar) << progress;
}

/// Serves one scene, build index 0, that takes four steps to build.
class SlowScene final : public tb::SceneSource {
 public:
  int index_of(std::string_view name) const override { return name == "Next" ? 0 : -1; }
  int count() const override { return 1; }
  std::unique_ptr<tb::SceneBuild> begin(tb::World& world, int index) override {
    struct Build final : tb::SceneBuild {
      explicit Build(tb::World& w, int i) : scene(w.make_scene("Next", i)) {}
      bool step(std::size_t) override { return ++steps >= 4; }
      float progress() const override { return static_cast<float>(steps) / 4.0f; }
      std::unique_ptr<tb::Scene> take() override {
        scene->finish_binding();
        return std::move(scene);
      }
      const std::string& error() const override { return none; }
      std::unique_ptr<tb::Scene> scene;
      int steps = 0;
      std::string none;
    };
    return std::make_unique<Build>(world, index);
  }
};

struct FrontendLoading : test::WorldFixture {
  FrontendLoading() : WorldFixture(true) {
    world.registry().add<Loading>();
    world.set_scene_source(&source);
  }
  ~FrontendLoading() override { world.set_scene_source(nullptr); }
  // A hidden loading panel with a bar at 0.6, loading build index level_no.
  void panel(float delay, std::int32_t level_no = 0) {
    scene([&](tb::Scene& s) {
      tb::SceneObject& p = s.add_object("LoadingPenel", nullptr, false);
      tb::SceneObject& bar = s.add_object("LoadingBar", &p);
      bar.add<tb::Slider>().set_value(0.6f);
      Loading& l = p.add<Loading>();
      l.slider = bar.ref<tb::Slider>();
      l.levelNo = level_no;
      l.delayTime = delay;
    });
    frames(1);
  }
  // Shows the panel as a tap does; frames are then counted from that frame (1).
  void show_panel() {
    journal.lines.clear();
    shown_frame = static_cast<std::int64_t>(world.time().frame) + 1;
    tap([&] { at("LoadingPenel").show(); });
  }
  // [frame after the tap, value] of every bar update.
  std::vector<std::pair<std::int64_t, float>> bar() const {
    std::vector<std::pair<std::int64_t, float>> out;
    for (const auto& l : journal.of("slider"))
      out.emplace_back(l["frame"].get<std::int64_t>() - shown_frame, l["value"].get<float>());
    return out;
  }
  SlowScene source;
  std::int64_t shown_frame = 0;
};

struct BarCase {
  float delay;
  std::vector<std::pair<std::int64_t, float>> updates;
};

TEST_F(FrontendLoading, NothingForThreeSecondsThenTheBarEveryDelayUntilTheSceneIsActive) {
  const BarCase cases[] = {
      // The first check sees the load just started (0); each frame builds a quarter.
      {0.0f, {{180, 0.0f}, {181, 0.25f}, {182, 0.5f}, {183, 0.75f}, {184, 1.0f}}},
      {2.0f / 60.0f, {{180, 0.0f}, {182, 0.5f}, {184, 1.0f}}},
      {1.0f, {{180, 0.0f}}},
  };
  for (const BarCase& c : cases) {
    SCOPED_TRACE(c.delay);
    panel(c.delay);
    show_panel();
    frames(179);
    EXPECT_TRUE(bar().empty());
    EXPECT_FLOAT_EQ(get<tb::Slider>("LoadingPenel/LoadingBar").value(), 0.6f);
    EXPECT_EQ(world.scene()->name(), "Test");
    frames(10);
    EXPECT_EQ(bar(), c.updates);
    EXPECT_EQ(world.scene()->name(), "Next");
    ASSERT_EQ(journal.of("scene").size(), 1u);
    EXPECT_EQ(journal.of("scene")[0]["frame"].get<std::int64_t>() - shown_frame, 184);
  }
}

TEST_F(FrontendLoading, ABuildIndexOfNoSceneLoadsNothingAndLeavesTheBar) {
  panel(0.0f, 7);
  show_panel();
  frames(300);
  EXPECT_EQ(world.scene()->name(), "Test");
  EXPECT_TRUE(bar().empty());
  EXPECT_TRUE(world.fatal_error().empty());
}

TEST(FrontendLoadingSplash, HandsOverToTheMainMenuAndKeepsTheAdvertisingHost) {
  frontend_test::FrontEnd fe;
  fe.start("Splash");
  fe.frames(178);  // 3 s after the first frame
  EXPECT_EQ(fe.world.scene()->name(), "Splash");
  fe.frames(10);
  ASSERT_EQ(fe.world.scene()->name(), "MainMenu");
  const tb::SceneObject* host = fe.world.kept().find_path("AdsHost");
  ASSERT_NE(host, nullptr);
  EXPECT_TRUE(host->kept_across_loads());
  EXPECT_EQ(fe.world.find_live("CallAds"), host->find<game::CallAds>());
  ASSERT_TRUE(fe.world.load_scene("SampleScene"));
  fe.frames(2);
  EXPECT_EQ(fe.world.find_live("CallAds"), host->find<game::CallAds>());
}

}  // namespace
