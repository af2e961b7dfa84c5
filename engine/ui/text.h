#pragma once
// A text widget: a line of text on the screen (an objective, a checkpoint count).
#include <string>
#include <string_view>

#include "engine/core/describe.h"

namespace tb {

class Text final : public Component {
 public:
  TB_COMPONENT(Text)
  /// Authored field: "text" (default empty).
  static void describe(Describe<Text>& d) { d.field("text", &Text::text_); }

  const std::string& text() const { return text_; }
  /// Shows text instead. A change is journaled ("text"); setting the text shown
  /// already does nothing. May allocate when the text grows: not for per-frame use
  /// with ever longer texts.
  void set_text(std::string_view text);

 private:
  std::string text_;
};

}  // namespace tb
