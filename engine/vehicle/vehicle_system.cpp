/*
 * Keeps four lists of pointers to live components and walks each in joining order: recoveries,
 * drive sources and vehicles in a physics step, cameras in a frame. The lists own nothing, so a
 * component must be removed before it is destroyed, or the next pass would follow a dead pointer.
 */
#include "engine/vehicle/vehicle_system.h"

#include <algorithm>

#include "engine/vehicle/vehicle_camera.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_recovery.h"
#include "engine/vehicle/wheel_ruts.h"

namespace tb {

namespace {

// Items are matched by address. A component listed twice would be stepped twice in one physics
// step.
template <class T>
void add_once(std::vector<T*>& list, T& item) {
  if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}

template <class T>
void remove_from(std::vector<T*>& list, T& item) {
  // Keeps the order: sources act in the order they went live, every run alike.
  auto it = std::find(list.begin(), list.end(), &item);
  if (it != list.end()) list.erase(it);
}

}  // namespace

VehicleSystem::VehicleSystem() {
  // Room for a gameplay scene's vehicles and drivers, so that showing a level's
  // group rarely has to grow a list.
  vehicles_.reserve(32);
  sources_.reserve(32);
  cameras_.reserve(8);
  recoveries_.reserve(8);
}

void VehicleSystem::physics_step(double step) {
  const auto s = static_cast<float>(step);
  // Nothing called in these loops may change the list being walked: push_back and erase invalidate
  // the loop's iterators.
  for (VehicleRecovery* recovery : recoveries_) recovery->physics_step(s);
  for (DriveSource* source : sources_) source->drive(s);
  for (VehicleController* vehicle : vehicles_) vehicle->physics_step(s);
  // The first vehicle's world stands for all of them, so one system serves one world. front() on
  // an empty list is undefined, hence the check.
  if (!vehicles_.empty()) dig_ruts(vehicles_.front()->world(), vehicles_, s);
}

void VehicleSystem::advance(double dt) {
  const auto d = static_cast<float>(dt);
  for (VehicleCamera* camera : cameras_) camera->follow(d);
}

void VehicleSystem::add(VehicleController& vehicle) { add_once(vehicles_, vehicle); }
void VehicleSystem::remove(VehicleController& vehicle) { remove_from(vehicles_, vehicle); }
void VehicleSystem::add(DriveSource& source) { add_once(sources_, source); }
void VehicleSystem::remove(DriveSource& source) { remove_from(sources_, source); }
void VehicleSystem::add(VehicleCamera& camera) { add_once(cameras_, camera); }
void VehicleSystem::remove(VehicleCamera& camera) { remove_from(cameras_, camera); }
void VehicleSystem::add(VehicleRecovery& recovery) { add_once(recoveries_, recovery); }
void VehicleSystem::remove(VehicleRecovery& recovery) { remove_from(recoveries_, recovery); }

VehicleSystem* vehicle_system_of(const World& world) { return world.find_service<VehicleSystem>(); }

}  // namespace tb
