#pragma once
// A UI rectangle: where a widget sits on the screen, as the offset of its pivot from
// its anchors. Menus slide knobs and buttons by moving this offset (see
// engine/motion/tween.h for moves over time).
#include "engine/core/describe.h"

namespace tb {

class UiRect final : public Component {
 public:
  TB_COMPONENT(UiRect)
  /// Authored field: "anchoredPosition" ([x, y] in UI units, default [0, 0]).
  static void describe(Describe<UiRect>& d) { d.field("anchoredPosition", &UiRect::anchored_position_); }

  /// Offset of the pivot from the anchors, in UI units (reference-screen pixels;
  /// x to the right, y up). May be read and set at any moment; setting it directly
  /// does not stop a running tween, which sets it again on its next frame.
  const Vec2& anchored_position() const { return anchored_position_; }
  void set_anchored_position(const Vec2& position) { anchored_position_ = position; }
  void set_anchored_x(float x) { anchored_position_.x = x; }
  void set_anchored_y(float y) { anchored_position_.y = y; }

 private:
  Vec2 anchored_position_{0.0f, 0.0f};
};

}  // namespace tb
