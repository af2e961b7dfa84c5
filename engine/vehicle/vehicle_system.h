#pragma once
// The vehicle system: drives every live vehicle once per physics step and moves the
// follow cameras once per frame. Its slot in the frame's order (frame_order.h) runs
// before the physics system's: in each step the drivers set their vehicles' inputs,
// the vehicles push their bodies with their wheels' forces, and physics then applies
// drag and moves the objects.
//
// Each physics step, in this order:
//   0. vehicles lying on their side or out of the world are put back (vehicle_recovery.h);
//   1. drive sources (on-screen controls, AI drivers) set their vehicles' inputs,
//      in the order they went live;
//   2. vehicles run the driving model and add its forces to their bodies;
//   3. their wheels dig the mud under them (wheel_ruts.h).
// Each frame (step 6 of the frame), after the tweens and paths: follow cameras move
// behind their targets.
//
// Only live components are listed; each joins and leaves in on_live_changed.
#include <vector>

#include "engine/core/world.h"

namespace tb {

class VehicleController;
class VehicleCamera;
class VehicleRecovery;

/// Something that sets a vehicle's inputs before each physics step.
class DriveSource {
 public:
  virtual ~DriveSource() = default;
  /// Called once per physics step (step in seconds) while listed.
  virtual void drive(float step) = 0;
};

class VehicleSystem final : public Service, public FrameSystem {
 public:
  VehicleSystem();

  void physics_step(double step) override;
  void advance(double dt) override;

  /// Joining and leaving; called by the components as they go live and stop being
  /// live. Leaving twice, or without having joined, does nothing.
  void add(VehicleController& vehicle);
  void remove(VehicleController& vehicle);
  void add(DriveSource& source);
  void remove(DriveSource& source);
  void add(VehicleCamera& camera);
  void remove(VehicleCamera& camera);
  void add(VehicleRecovery& recovery);
  void remove(VehicleRecovery& recovery);

  /// The live vehicles, in the order they went live.
  const std::vector<VehicleController*>& vehicles() const { return vehicles_; }
  /// The live drive sources, in the order they went live.
  const std::vector<DriveSource*>& sources() const { return sources_; }

 private:
  std::vector<VehicleController*> vehicles_;
  std::vector<DriveSource*> sources_;
  std::vector<VehicleCamera*> cameras_;
  std::vector<VehicleRecovery*> recoveries_;
};

/// The world's vehicle system, or nullptr before install_vehicle.
VehicleSystem* vehicle_system_of(const World& world);

}  // namespace tb
