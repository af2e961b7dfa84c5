#pragma once
// The game's world (every engine system, every game script) with the track props
// and the sound player registered, a few clips, scenes loaded from JSON text so the
// authored names are exercised, and a scene list of one "SampleScene" for reloads.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/audio_source.h"
#include "engine/audio/clips.h"
#include "engine/content/scene_file.h"
#include "engine/core/scene_source.h"
#include "game/vehicle/register.h"
#include "tests/support/game_fixture.h"
#include "tests/support/temp_dir.h"

namespace props_test {

/// Serves one scene file as "SampleScene", build index 0.
class OneScene final : public tb::SceneSource {
 public:
  explicit OneScene(std::string path) : path_(std::move(path)) {}
  int index_of(std::string_view name) const override { return name == "SampleScene" ? 0 : -1; }
  int count() const override { return 1; }
  std::unique_ptr<tb::SceneBuild> begin(tb::World& world, int index) override {
    return tb::begin_scene_file(world, path_, "SampleScene", index);
  }

 private:
  std::string path_;
};

struct PropsFixture : test::GameFixture {
  PropsFixture() {
    game::register_vehicle_scripts(world.registry());
    auto& clips = *world.find_service<tb::AudioClips>();
    clips.add("chime", 1.2);
    clips.add("complete", 3.5);
    clips.add("engine", 2.0);
    clips.add("deer", 0.5);
    clips.add("splash", 6.0);
    clips.add("open", 1.0);
    clips.add("close", 0.8);
    clips.add("water", 4.0);
    clips.add("mud", 3.2);
  }
  ~PropsFixture() override { world.set_scene_source(nullptr); }

  /// Builds the scene of a scene file's text and makes it active, as "SampleScene".
  void load(const std::string& json) {
    source = std::make_unique<OneScene>(dir.write("SampleScene.json", json));
    world.set_scene_source(source.get());
    std::string error;
    auto s = tb::load_scene_file(world, dir / "SampleScene.json", "SampleScene", 0, error);
    ASSERT_TRUE(s) << error;
    world.activate(std::move(s));
  }
  /// A handler by its qualified name, as a button would call it, in a frame of its own.
  void call(std::string_view handler, double dt = 1.0 / 60.0) {
    tap([&] { EXPECT_TRUE(world.call_handler(handler, std::nullopt)) << handler; }, dt);
  }
  std::uint64_t frame() const { return world.time().frame; }

  test::TempDir dir;
  std::unique_ptr<OneScene> source;
};

/// Names a table's cases by their name field.
struct CaseName {
  template <class T>
  std::string operator()(const ::testing::TestParamInfo<T>& p) const {
    return p.param.name;
  }
};

}  // namespace props_test
