/*
 * Carries the world's held DriveInput into one VehicleController. Going live enters the component
 * in the VehicleSystem's list of drive sources, the same list find_control_layout searches. Going
 * off takes it out again and zeroes the vehicle's inputs, since the controller would otherwise be
 * left with the last ones given.
 */
#include "engine/ui/controls.h"

#include "engine/core/world.h"
#include "engine/ui/drive_input.h"
#include "engine/vehicle/vehicle_controller.h"

namespace tb {

bool FieldCodec<ControlLayout>::read(FieldReader& r, ControlLayout& out) {
  std::int32_t v = 0;
  if (!r.read(v)) return false;
  // out is written only after this check, so a rejected value leaves the caller's default
  // untouched.
  if (v != 0 && v != 1) return r.fail("expected 0 (steering wheel) or 1 (touch buttons)");
  out = static_cast<ControlLayout>(v);
  return true;
}

void MobileControlLayout::describe(Describe<MobileControlLayout>& d) {
  d.field("vehicle", &MobileControlLayout::vehicle_);
  d.field("layout", &MobileControlLayout::layout_);
}

const char* layout_name(ControlLayout layout) { return layout == ControlLayout::wheel ? "wheel" : "buttons"; }

void MobileControlLayout::set_layout(Layout layout) {
  if (layout == layout_) return;
  layout_ = layout;
  world().journal().event("layout").str("value", layout_name(layout));
}

void MobileControlLayout::drive(float step) {
  (void)step;
  // Looked up anew on each call, because the vehicle's object may go while the controls stay live.
  VehicleController* v = vehicle_.get();
  if (v == nullptr) return;
  const DriveInput& in = drive_input_of(world());
  v->set_inputs(in.throttle(), in.steer(), in.brake());
}

void MobileControlLayout::on_live_changed(bool now_live) {
  VehicleSystem* system = vehicle_system_of(world());
  if (system == nullptr) return;
  if (now_live) {
    system->add(*this);
    return;
  }
  system->remove(*this);
  // Controls taken off the screen let go of the pedals and the wheel.
  if (VehicleController* v = vehicle_.get()) v->set_inputs(0.0f, 0.0f, 0.0f);
}

MobileControlLayout* find_control_layout(const World& world) {
  const VehicleSystem* system = vehicle_system_of(world);
  if (system == nullptr) return nullptr;
  // The sources include AI drivers too, so the cast picks out the control layouts.
  for (DriveSource* s : system->sources()) {
    if (auto* layout = dynamic_cast<MobileControlLayout*>(s)) return layout;
  }
  return nullptr;
}

}  // namespace tb
