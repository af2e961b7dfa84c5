#pragma once
// The scene's on-screen driving controls: a steering wheel or touch buttons, and the
// road from the player's fingers to the player's vehicle. Each physics step, while
// live, it reads the world's DriveInput (engine/ui/drive_input.h: what the front end
// or an input script last set) and hands it to its vehicle's controller as throttle,
// steering and brake. When the controls stop being live (hidden during a cut-away)
// the vehicle's inputs are released to zero; shown again, the held input applies
// from the next physics step.
#include <cstdint>

#include "engine/core/describe.h"
#include "engine/vehicle/vehicle_system.h"

namespace tb {

class VehicleController;

/// Which controls are on screen.
enum class ControlLayout : std::int32_t { wheel = 0, buttons = 1 };

/// Authored as 0 (wheel) or 1 (buttons); anything else is a scene error.
template <>
struct FieldCodec<ControlLayout> {
  static bool read(FieldReader& r, ControlLayout& out);
};

class MobileControlLayout final : public Component, public DriveSource {
 public:
  TB_COMPONENT(MobileControlLayout)
  using Layout = ControlLayout;
  /// Authored fields: "vehicle" (path of the player's vehicle object, which must
  /// carry a VehicleController), "layout" (0 steering wheel, 1 touch buttons;
  /// default 0).
  static void describe(Describe<MobileControlLayout>& d);

  /// The layout shown. May be set at any moment, also every frame: only a change is
  /// journaled ("layout", "value": "wheel" or "buttons").
  Layout layout() const { return layout_; }
  void set_layout(Layout layout);

  /// The vehicle driven, or nullptr when none is set or its object is gone.
  VehicleController* vehicle() const { return vehicle_.get(); }
  /// Changes the driven vehicle (for scenes made in code); from the next step.
  void set_vehicle(Ref<VehicleController> vehicle) { vehicle_ = vehicle; }

  void drive(float step) override;

 protected:
  void on_live_changed(bool now_live) override;

 private:
  Ref<VehicleController> vehicle_;
  Layout layout_ = Layout::wheel;
};

/// The name the journal gives a layout: "wheel" or "buttons".
const char* layout_name(ControlLayout layout);

/// The first live control layout of the world (in the order they went live), or
/// nullptr. Cheap enough for every frame: it looks only at live drive sources.
MobileControlLayout* find_control_layout(const World& world);

}  // namespace tb
