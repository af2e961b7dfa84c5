#include "game/frontend/Loading.h"

#include <memory>

#include "engine/core/world.h"

namespace game {

namespace {
// Nothing moves on the loading screen for this long after it appears.
constexpr double start_delay_seconds = 3.0;
// The background load holds its progress here while the built scene waits.
constexpr float built_progress = 0.9f;
}  // namespace

void Loading::describe(tb::Describe<Loading>& d) {
  d.field("slider", &Loading::slider);
  d.field("levelNo", &Loading::levelNo);
  d.field("delayTime", &Loading::delayTime);
}

void Loading::on_start() { start(LoadNextLevel()); }

float Loading::bar_value(float progress) {
  const float v = progress / built_progress;
  return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
}

tb::Sequence Loading::LoadNextLevel() {
  co_await wait(start_delay_seconds);
  const std::shared_ptr<tb::SceneLoad> load = world().load_scene_async(levelNo);
  if (!load) co_return;
  while (!load->done()) {
    slider->set_value(bar_value(load->progress()));
    co_await wait(static_cast<double>(delayTime));
  }
}

}  // namespace game
