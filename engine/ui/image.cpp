#include "engine/ui/image.h"

#include "engine/core/world.h"

namespace tb {

void Image::set_color(const Vec4& color) {
  if (color == color_) return;
  color_ = color;
  // The journal writes three-component vectors; alpha goes beside them.
  world().journal().event("image").obj(object()).vec("value", Vec3(color)).num("a", static_cast<double>(color.a));
}

}  // namespace tb
