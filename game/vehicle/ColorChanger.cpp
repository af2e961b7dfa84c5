#include "game/vehicle/ColorChanger.h"

#include <algorithm>

#include "engine/core/time_slack.h"
#include "engine/core/world.h"

namespace game {

namespace {

// Written as a weighted sum rather than from + (to - from) * p, so that p 1 gives
// exactly the end colour and p 0 exactly the start colour.
tb::Vec4 blend(const tb::Vec4& from, const tb::Vec4& to, float p) { return from * (1.0f - p) + to * p; }

}  // namespace

void ColorChanger::describe(tb::Describe<ColorChanger>& d) {
  d.field("startAlbedoColor", &ColorChanger::startAlbedoColor);
  d.field("endAlbedoColor", &ColorChanger::endAlbedoColor);
  d.field("startEmissionColor", &ColorChanger::startEmissionColor);
  d.field("endEmissionColor", &ColorChanger::endEmissionColor);
  d.field("duration", &ColorChanger::duration);
  d.field("isChanging", &ColorChanger::isChanging);
  d.field("isReverting", &ColorChanger::isReverting);
  d.handler("TriggerColorChange", &ColorChanger::TriggerColorChange);
}

void ColorChanger::on_start() {
  rendrer = object().ref<tb::Renderer>();
  if (rendrer) material = rendrer->material_handle();
}

void ColorChanger::on_frame() {
  if (!isChanging && !isReverting) return;
  const double dt = world().time().dt;
  t += duration > 0.0f ? dt / static_cast<double>(duration) : 1.0;
  // t is the share of the duration: 180 frames of 1/60 s finish a 3 s blend.
  const auto seconds = static_cast<double>(duration);
  const bool reached = duration <= 0.0f || tb::time_reached(t * seconds, seconds);
  const float p = reached ? 1.0f : static_cast<float>(std::clamp(t, 0.0, 1.0));
  tb::Material* m = material.get();
  if (isChanging) {
    if (m != nullptr) {
      m->set_color(tb::MaterialColor::albedo, blend(startAlbedoColor, endAlbedoColor, p));
      m->set_color(tb::MaterialColor::emission, blend(startEmissionColor, endEmissionColor, p));
    }
    if (reached && !isReverting) {
      isChanging = false;
      t = 0.0;
    }
    return;
  }
  if (m != nullptr) {
    m->set_color(tb::MaterialColor::emission, blend(endEmissionColor, startEmissionColor, p));
    m->set_color(tb::MaterialColor::albedo, blend(endAlbedoColor, startAlbedoColor, p));
  }
  if (reached) isReverting = false;
}

void ColorChanger::TriggerColorChange() {
  t = 0.0;
  isChanging = true;
  isReverting = false;
}

}  // namespace game
