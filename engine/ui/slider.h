#pragma once
// A slider widget: a bar filled from 0 (empty) to 1 (full), such as the loading
// screen's progress bar.
#include "engine/core/describe.h"

namespace tb {

class Slider final : public Component {
 public:
  TB_COMPONENT(Slider)
  /// Authored field: "value" (0 to 1, default 0; outside values are limited to it).
  static void describe(Describe<Slider>& d) { d.field("value", &Slider::value_); }

  float value() const { return value_; }
  /// Fills the bar to value, limited to 0..1 (not a number counts as 0). A change is
  /// journaled ("slider"); setting the value shown does nothing.
  void set_value(float value);

 protected:
  void on_bound() override { value_ = limited(value_); }

 private:
  static float limited(float v) { return v > 1.0f ? 1.0f : v > 0.0f ? v : 0.0f; }
  float value_ = 0.0f;
};

}  // namespace tb
