/*
 * Limits a slider value before comparing it, so 1.5 followed by 2 journals at most once.
 */
#include "engine/ui/slider.h"

#include "engine/core/world.h"

namespace tb {

void Slider::set_value(float value) {
  value = limited(value);
  if (value == value_) return;
  value_ = value;
  world().journal().event("slider").obj(object()).num("value", static_cast<double>(value));
}

}  // namespace tb
