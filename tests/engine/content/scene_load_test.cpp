// Loading scenes by name and by build index, at the end of the frame, and in the
// background over several frames.
#include "engine/content/scene_list.h"

#include "tests/support/temp_dir.h"
#include "tests/support/world_fixture.h"

namespace {

// Asks for a load from its frame call, then keeps logging.
class Loader : public tb::Script {
 public:
  TB_COMPONENT(Loader)
  static void describe(tb::Describe<Loader>& d) { d.field("target", &Loader::target); }
  void on_frame() override {
    if (!asked) asked = world().load_scene(target);
    test::moments().push_back(world().scene()->name() + ":frame");
  }
  std::string target;
  bool asked = false;
};

struct ContentSceneLoad : test::WorldFixture {
  ContentSceneLoad() {
    world.registry().add<Loader>();
    world.registry().add<test::Probe>();
    dir.write("scenes.json", R"({"scenes": [{"name": "A", "file": "a.json"}, {"name": "B", "file": "b.json"}]})");
    dir.write("a.json", R"({"name": "loader", "components": [{"type": "Loader", "target": "B"}]})");
    std::string big = R"({"objects": [{"name": "probe", "components": [{"type": "Probe"}]})";
    for (int i = 0; i < 600; ++i) big += R"(,{"name": "o)" + std::to_string(i) + "\"}";
    dir.write("b.json", big + "]}");
    std::string error;
    scenes = tb::ContentScenes::open(dir.path(), error);
    EXPECT_TRUE(scenes) << error;
    world.set_scene_source(scenes.get());
  }
  void start(int index) {
    auto build = scenes->begin(world, index);
    while (!build->step(1000)) {
    }
    world.activate(build->take());
  }
  test::TempDir dir;
  std::unique_ptr<tb::ContentScenes> scenes;
};

TEST_F(ContentSceneLoad, ALoadByNameHappensAtTheEndOfTheFrameThatAskedForIt) {
  start(0);
  frames(1);
  // The rest of frame 1 still ran on A; B is active from frame 2 on.
  EXPECT_EQ(test::moments(), (std::vector<std::string>{"A:frame", "probe:create"}));
  auto scene_events = journal.of("scene");
  ASSERT_EQ(scene_events.size(), 2u);
  EXPECT_EQ(scene_events[1]["name"], "B");
  EXPECT_EQ(scene_events[1]["index"], 1);
  EXPECT_EQ(scene_events[1]["frame"], 1);
  EXPECT_EQ(scene_events[1]["t"], 0.0);
  test::moments().clear();
  frames(1);
  // The physics clock runs on across the load: 2/60 s hold one step.
  EXPECT_EQ(test::moments(), (std::vector<std::string>{"probe:start", "probe:step", "probe:frame"}));
  EXPECT_NEAR(world.time().scene_time, 1.0 / 60, 1e-9);
}

TEST_F(ContentSceneLoad, UnknownScenesAreRefused) {
  EXPECT_FALSE(world.load_scene("Nope"));
  EXPECT_FALSE(world.load_scene(2));
  EXPECT_FALSE(world.load_scene_async(-1));
}

TEST_F(ContentSceneLoad, ABackgroundLoadReportsProgressOverSeveralFramesAndIsDoneOnceActive) {
  start(0);
  // A's loader would ask for B by name; here the background load is watched.
  world.scene()->find_named("loader")->find<Loader>()->asked = true;
  auto load = world.load_scene_async(1);
  ASSERT_TRUE(load);
  std::vector<float> seen;
  int frames_run = 0;
  while (!load->done() && frames_run < 100) {
    EXPECT_EQ(world.scene()->name(), "A");
    frames(1);
    ++frames_run;
    seen.push_back(load->progress());
  }
  ASSERT_TRUE(load->done());
  EXPECT_EQ(world.scene()->name(), "B");
  // 601 objects at 256 a frame: parse, three building frames, one at 0.9, then active.
  EXPECT_GE(frames_run, 4);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_FLOAT_EQ(seen[seen.size() - 2], 0.9f);
  EXPECT_FLOAT_EQ(seen.back(), 1.0f);
  for (std::size_t i = 0; i + 1 < seen.size(); ++i) EXPECT_LE(seen[i], 0.9f);
}

}  // namespace
