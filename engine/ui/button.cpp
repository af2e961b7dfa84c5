/*
 * Carries out taps on a button and finds the button a tap names. Every tap reaches the input
 * listener, if there is one, and the journal, whatever its result. Only a live, enabled button
 * goes on to its handlers, then the hides, then the shows.
 */
#include "engine/ui/button.h"

#include "engine/core/world.h"

namespace tb {

void Button::set_enabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  world().journal().event("button").obj(object()).boolean("enabled", enabled);
}

TapResult Button::tap() {
  if (InputListener* l = world().input_listener()) l->tapped(object());
  // Live is tested first, so a button that is neither live nor enabled reports not_live.
  const TapResult result = !live() ? TapResult::not_live : !enabled_ ? TapResult::disabled : TapResult::tapped;
  world().journal().event("tap").obj(object()).str("result", result == TapResult::tapped     ? "ok"
                                                             : result == TapResult::not_live ? "not_live"
                                                                                             : "disabled");
  if (result != TapResult::tapped) return result;
  // A handler may load a scene or hide this button; the calls were bound at load
  // and stay valid until the end of the frame.
  for (std::size_t i = 0; i < on_tap_.size(); ++i) on_tap_[i].invoke();
  for (const ObjectHandle& o : hide_on_tap_) {
    if (o) o->hide();
  }
  for (const ObjectHandle& o : show_on_tap_) {
    if (o) o->show();
  }
  return result;
}

bool Button::waits_for_start() const {
  for (const HandlerCall& call : on_tap_) {
    if (call.waits_for_start()) return true;
  }
  return false;
}

Button* find_button(World& world, std::string_view target) {
  Button* fallback = nullptr;
  for (Scene* scene : {world.scene(), &world.kept()}) {
    if (scene == nullptr) continue;
    if (target.find('/') != std::string_view::npos) {
      if (SceneObject* o = scene->find_path(target)) {
        if (auto* b = o->find<Button>()) return b;
      }
      // A path that leads to no button is not retried as a name; the search moves to the kept
      // objects.
      continue;
    }
    for (const auto& o : scene->objects()) {
      if (o->name() != target) continue;
      auto* b = o->find<Button>();
      if (b == nullptr) continue;
      if (o->live()) return b;
      // Only the first match that is not live is remembered, and a live one among the kept objects
      // still wins over it.
      if (fallback == nullptr) fallback = b;
    }
  }
  return fallback;
}

}  // namespace tb
