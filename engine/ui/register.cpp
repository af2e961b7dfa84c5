#include "engine/ui/register.h"

#include "engine/core/describe.h"
#include "engine/ui/button.h"
#include "engine/ui/controls.h"
#include "engine/ui/drive_input.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace tb {

namespace {

template <class T>
void add_once(ComponentRegistry& registry) {
  if (registry.find(T::kind) == nullptr) registry.add<T>();
}

}  // namespace

void register_ui(ComponentRegistry& registry) {
  add_once<Button>(registry);
  add_once<Text>(registry);
  add_once<Slider>(registry);
  add_once<Image>(registry);
  add_once<UiRect>(registry);
  add_once<MobileControlLayout>(registry);
}

void install_ui(World& world) { drive_input_of(world); }

}  // namespace tb
