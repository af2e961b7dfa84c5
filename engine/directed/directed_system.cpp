#include "engine/directed/directed_system.h"

#include <algorithm>

#include "engine/directed/directed_scene.h"

namespace tb {

void DirectedSystem::expect(std::size_t scenes) {
  if (playing_.capacity() < scenes) playing_.reserve(scenes);
}

void DirectedSystem::join(DirectedScene& scene) { playing_.push_back(&scene); }

void DirectedSystem::leave(DirectedScene& scene) {
  const auto it = std::find(playing_.begin(), playing_.end(), &scene);
  if (it == playing_.end()) return;
  // During a pass the list keeps its shape; the hole is swept afterwards.
  if (iterating_) {
    *it = nullptr;
    holes_ = true;
  } else {
    playing_.erase(it);
  }
}

void DirectedSystem::advance(double) {
  const GameTime& time = world_.time();
  iterating_ = true;
  // By index: scenes started by a signal are appended and run in this same pass.
  for (std::size_t i = 0; i < playing_.size(); ++i) {
    if (DirectedScene* d = playing_[i]) d->advance(time);
  }
  iterating_ = false;
  if (holes_) {
    playing_.erase(std::remove(playing_.begin(), playing_.end(), nullptr), playing_.end());
    holes_ = false;
  }
}

DirectedSystem& directed_scenes_of(World& world) {
  if (DirectedSystem* s = world.find_service<DirectedSystem>()) return *s;
  DirectedSystem& s = world.add_service(std::make_unique<DirectedSystem>(world));
  world.add_system(s, SystemSlot::directed);
  return s;
}

}  // namespace tb
