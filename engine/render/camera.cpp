#include "engine/render/camera.h"

#include <algorithm>

namespace tb {

namespace {
// Process-wide: cameras are made by scene loads in authoring order, so a counter
// gives the tie-break order, and the count of cameras in existence bounds the live
// list, which is sized to it before any of them can go live.
std::uint64_t cameras_made = 0;
std::size_t cameras_existing = 0;
}  // namespace

Camera::Camera() : order_(++cameras_made) { ++cameras_existing; }

Camera::~Camera() {
  --cameras_existing;
  // Objects leave the game before they are destroyed; this only guards a camera
  // destroyed while still counted, so the list never holds a dead one.
  if (joined_) {
    if (CameraSystem* s = world().find_service<CameraSystem>()) s->leave(*this);
  }
}

// Only found, never added here: a system added while the world runs its systems
// (a zone's call showing a camera) would change the list being walked.
void Camera::on_bound() {
  if (CameraSystem* s = world().find_service<CameraSystem>()) s->expect(cameras_existing);
}

void Camera::on_live_changed(bool now_live) {
  CameraSystem* s = world().find_service<CameraSystem>();
  if (s == nullptr) return;
  if (now_live) {
    s->join(*this);
  } else {
    s->leave(*this);
  }
  joined_ = now_live;
}

void CameraSystem::expect(std::size_t cameras) {
  if (live_.capacity() < cameras) live_.reserve(cameras);
}

void CameraSystem::join(Camera& camera) {
  if (std::find(live_.begin(), live_.end(), &camera) == live_.end()) live_.push_back(&camera);
}

void CameraSystem::leave(Camera& camera) {
  const auto it = std::find(live_.begin(), live_.end(), &camera);
  if (it != live_.end()) live_.erase(it);
}

Camera* CameraSystem::active() const {
  Camera* best = nullptr;
  for (Camera* c : live_) {
    if (best == nullptr || c->depth() > best->depth() || (c->depth() == best->depth() && c->order() > best->order()))
      best = c;
  }
  return best;
}

void CameraSystem::advance(double) {
  Camera* now = active();
  if (now == nullptr) {
    if (last_none_) return;
    last_none_ = true;
    last_ = {};
    journal_.event("camera");
    return;
  }
  // The last active camera may have gone with its scene: its handle then reads as
  // empty, so a new camera at the same address still counts as a change.
  if (!last_none_ && last_.get() == now) return;
  last_none_ = false;
  last_ = Ref<Camera>(now->object().handle(), now);
  journal_.event("camera").obj(now->object());
}

CameraSystem& cameras_of(World& world) {
  if (CameraSystem* s = world.find_service<CameraSystem>()) return *s;
  CameraSystem& s = world.add_service(std::make_unique<CameraSystem>(world.journal()));
  world.add_system(s, SystemSlot::cameras);
  return s;
}

Camera* active_camera(World& world) {
  const CameraSystem* s = world.find_service<CameraSystem>();
  return s != nullptr ? s->active() : nullptr;
}

}  // namespace tb
