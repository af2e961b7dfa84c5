#pragma once
// An on-screen button: taps call the handlers bound to it in the scene, in order,
// then hide and show the objects the scene lists (a panel that closes itself).
// Only a live, enabled button answers a tap.
#include <string_view>
#include <vector>

#include "engine/core/describe.h"

namespace tb {

enum class TapResult { tapped, not_live, disabled };

class Button final : public Component {
 public:
  TB_COMPONENT(Button)
  static void describe(Describe<Button>& d) {
    d.field("enabled", &Button::enabled_);
    d.field("onTap", &Button::on_tap_);
    d.field("hideOnTap", &Button::hide_on_tap_);
    d.field("showOnTap", &Button::show_on_tap_);
  }

  bool enabled() const { return enabled_; }
  /// Enables or disables taps; a change is journaled ("button").
  void set_enabled(bool enabled);
  /// A player's tap: journaled ("tap"), then the bound handlers run if the button
  /// is live and enabled.
  TapResult tap();
  /// True while a handler bound to this button would reach a script that has not
  /// started yet (HandlerCall::waits_for_start): the tap is held for a later frame.
  bool waits_for_start() const;
  const std::vector<HandlerCall>& handlers() const { return on_tap_; }
  void add_handler(const HandlerCall& call) { on_tap_.push_back(call); }

 private:
  bool enabled_ = true;
  std::vector<HandlerCall> on_tap_;
  std::vector<ObjectHandle> hide_on_tap_;
  std::vector<ObjectHandle> show_on_tap_;
};

/// The button a tap names: by path ('/'-separated) when it has one, else by object
/// name, a live one first; the active scene before the kept objects. nullptr if none.
Button* find_button(World& world, std::string_view target);

}  // namespace tb
