/*
 * Makes the widget and control types known to the registry and creates the driving input up front;
 * the lookup's result is dropped because only its creating effect matters.
 */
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

void register_ui(ComponentRegistry& registry) {
  registry.add<Button>();
  registry.add<Text>();
  registry.add<Slider>();
  registry.add<Image>();
  registry.add<UiRect>();
  registry.add<MobileControlLayout>();
}

void install_ui(World& world) { drive_input_of(world); }

}  // namespace tb
