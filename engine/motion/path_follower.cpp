#include "engine/motion/path_follower.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/sim_math.h"

namespace tb {

namespace {
// A waypoint this close counts as reached (metres).
constexpr float min_leg = 1e-4f;
}  // namespace

void PathFollower::describe(Describe<PathFollower>& d) {
  d.field("enabled", &PathFollower::enabled_);
  d.field("waypoints", &PathFollower::waypoints_);
  d.field("speed", &PathFollower::speed_, FloatRange{0.0f, 1000.0f});
  d.field("loop", &PathFollower::loop_);
}

PathFollower::~PathFollower() {
  // Listed only while live, and systems outlive every live object of their world.
  if (list_index_ != not_listed) system_->remove(*this);
}

void PathFollower::set_enabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  world().journal().event("path").obj(object()).boolean("enabled", enabled);
  update_listing(live());
}

void PathFollower::set_speed(float metres_per_second) {
  const float speed = std::max(metres_per_second, 0.0f);
  if (speed == speed_) return;
  speed_ = speed;
  world().journal().event("path_speed").obj(object()).num("value", static_cast<double>(speed));
}

void PathFollower::set_waypoints(std::vector<ObjectHandle> waypoints) {
  waypoints_ = std::move(waypoints);
  next_ = 0;
}

void PathFollower::on_bound() {
  if (system_ == nullptr) system_ = PathFollowers::of(world());
  if (system_ != nullptr) system_->expect(*this);
}

void PathFollower::on_live_changed(bool now_live) { update_listing(now_live); }

void PathFollower::update_listing(bool now_live) {
  if (system_ == nullptr) system_ = PathFollowers::of(world());
  if (system_ == nullptr) return;
  const bool want = enabled_ && now_live;
  if (want == (list_index_ != not_listed)) return;
  if (want) {
    system_->add(*this);
  } else {
    system_->remove(*this);
  }
}

bool PathFollower::pass_waypoint() {
  ++next_;
  if (next_ < waypoints_.size()) return true;
  if (!loop_) return false;
  next_ = 0;
  return true;
}

void PathFollower::walk(double dt) {
  if (loop_ && next_ >= waypoints_.size()) next_ = 0;  // loop switched on after the end
  if (next_ >= waypoints_.size()) return;
  SceneObject& self = object();
  Vec3 position = self.world_position();
  float budget = speed_ * static_cast<float>(dt);
  Vec3 heading(0.0f);
  // Bounded: a looping path whose waypoints all sit on one spot never uses up the budget.
  for (std::size_t legs = 0; budget > 0.0f && legs <= waypoints_.size(); ++legs) {
    const SceneObject* waypoint = waypoints_[next_].get();
    if (waypoint == nullptr) {
      if (!pass_waypoint()) break;
      continue;
    }
    const Vec3 leg = waypoint->world_position() - position;
    const float length = glm::length(leg);
    // Legs of rounding size would turn the walker to a random heading.
    if (length > min_leg) heading = leg;
    if (length <= budget + min_leg) {
      position = waypoint->world_position();
      budget = std::max(budget - length, 0.0f);
      if (!pass_waypoint()) break;
    } else {
      position += leg * (budget / length);
      budget = 0.0f;
    }
  }
  self.set_world_position(position);
  const float flat = std::sqrt(heading.x * heading.x + heading.z * heading.z);
  if (flat > 1e-6f) self.set_world_rotation(sim::angle_axis(sim::atan2(heading.x, heading.z), Vec3(0, 1, 0)));
}

// --- System -------------------------------------------------------------------

void PathFollowers::expect(PathFollower& f) {
  if (f.counted_) return;
  f.counted_ = true;
  ++expected_;
  walking_.reserve(expected_);
}

void PathFollowers::add(PathFollower& f) {
  f.list_index_ = walking_.size();
  walking_.push_back(&f);
}

void PathFollowers::remove(PathFollower& f) {
  const std::size_t i = f.list_index_;
  walking_[i] = walking_.back();
  walking_[i]->list_index_ = i;
  walking_.pop_back();
  f.list_index_ = PathFollower::not_listed;
}

void PathFollowers::advance(double dt) {
  // Walking moves objects only; nothing joins or leaves the list meanwhile.
  for (PathFollower* f : walking_) f->walk(dt);
}

void PathFollowers::scene_unloading(Scene& scene) {
  // The scene's followers have left the list already; only the expected room shrinks.
  for (const auto& o : scene.objects()) {
    for (const auto& c : o->components()) {
      auto* f = dynamic_cast<PathFollower*>(c.get());
      if (f != nullptr && f->counted_) {
        f->counted_ = false;
        --expected_;
      }
    }
  }
}

}  // namespace tb
