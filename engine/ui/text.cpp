/*
 * Replaces a widget's text and journals the stored copy, skipping text already shown.
 */
#include "engine/ui/text.h"

#include "engine/core/world.h"

namespace tb {

void Text::set_text(std::string_view text) {
  if (text == text_) return;
  text_.assign(text);
  world().journal().event("text").obj(object()).str("text", text_);
}

}  // namespace tb
