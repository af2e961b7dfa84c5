#include "engine/ui/button.h"

#include "engine/core/world.h"

namespace tb {

void Button::set_enabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  world().journal().event("button").obj(object()).boolean("enabled", enabled);
}

TapResult Button::tap() {
  const TapResult result = !live() ? TapResult::not_live : !enabled_ ? TapResult::disabled : TapResult::tapped;
  world().journal().event("tap").obj(object()).str(
      "result", result == TapResult::tapped ? "ok" : result == TapResult::not_live ? "not_live" : "disabled");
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

}  // namespace tb
