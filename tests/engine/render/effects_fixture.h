#pragma once
// A world with the effects installed, a few clips, and scenes loaded from JSON text
// so the authored field names are exercised too.
#include <string>
#include <string_view>

#include "engine/audio/clips.h"
#include "engine/audio/register.h"
#include "engine/content/scene_file.h"
#include "engine/render/register.h"
#include "engine/ui/register.h"
#include "tests/support/temp_dir.h"
#include "tests/support/world_fixture.h"

namespace test {

struct EffectsFixture : WorldFixture {
  EffectsFixture() {
    tb::register_audio(world.registry());
    tb::register_ui(world.registry());
    tb::register_render(world.registry());
    tb::install_audio(world);
    tb::install_render(world);
    clips().add("chime", 1.0);
    clips().add("complete", 3.5);
    clips().add("water", 0.5);
  }

  tb::AudioClips& clips() { return *world.find_service<tb::AudioClips>(); }
  tb::AudioClip clip(std::string_view name) { return clips().find(name); }

  /// Builds the scene of a scene file's text; nullptr with error set on failure.
  std::unique_ptr<tb::Scene> build(const std::string& json, std::string& error) {
    return tb::load_scene_file(world, dir.write("scene.json", json), "Test", 0, error);
  }
  /// Builds the scene and makes it active.
  void load(const std::string& json) {
    std::string error;
    auto s = build(json, error);
    ASSERT_TRUE(s) << error;
    world.activate(std::move(s));
  }

  TempDir dir;
};

}  // namespace test
