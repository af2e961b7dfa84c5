#pragma once
// A fixed UI tint: when it starts, colours its image with the game's red, "#B51212".
#include "engine/core/describe.h"
#include "engine/core/script.h"
#include "engine/ui/image.h"

namespace game {

class color : public tb::Script {
 public:
  TB_COMPONENT(color)
  /// Authored field: "img" (an object carrying an Image).
  static void describe(tb::Describe<color>& d);

  /// The image to tint.
  tb::Ref<tb::Image> img;

  /// Parses "#B51212" into color1, (181, 18, 18) of 255 and opaque, and gives it to `img`.
  void on_start() override;

 private:
  /// The parsed tint, RGBA 0..1.
  tb::Vec4 color1{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace game
