#pragma once
// An image widget: a picture or flat panel on the screen, tinted by a colour.
#include "engine/core/describe.h"

namespace tb {

class Image final : public Component {
 public:
  TB_COMPONENT(Image)
  /// Authored field: "color" (RGBA 0..1 or "#RRGGBB", default opaque white).
  static void describe(Describe<Image>& d) { d.field("color", &Image::color_); }

  const Vec4& color() const { return color_; }
  /// Tints the image. A change is journaled ("image": the colour as "value" [r, g,
  /// b] and "a"); setting the colour shown does nothing.
  void set_color(const Vec4& color);

 private:
  Vec4 color_{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace tb
