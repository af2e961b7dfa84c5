#include "engine/physics/ground_placement.h"

#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/physics/terrain.h"

namespace tb {

namespace {

constexpr std::string_view renderer_kind = "Renderer";

struct Standing {
  SceneObject* object;
  Vec3 authored;  // world position as the file gives it
};

void collect(SceneObject& o, std::vector<Standing>& out) {
  for (SceneObject* c : o.children()) {
    if (!is_frame(*c)) out.push_back({c, c->world_position()});
    if (passes_ground_to_children(*c)) collect(*c, out);
  }
}

}  // namespace

bool passes_ground_to_children(const SceneObject& o) {
  if (o.find<Collider>() != nullptr || o.find<PhysicsBody>() != nullptr) return false;
  // The render room stands a floor above this one: its Renderer (a final type) is known
  // here by its registered name only.
  for (const auto& c : o.components()) {
    if (c->type_name() == renderer_kind) return false;
  }
  return true;
}

bool is_frame(const SceneObject& o) { return o.components().empty() && !o.children().empty(); }

void stand_on_ground(SceneObject& group, const Terrain& terrain) {
  // Every authored position first, then the moves, parents before their children, so a
  // child is placed from where the file put it, not from where its parent went.
  std::vector<Standing> standing;
  collect(group, standing);
  const float base = group.world_position().y;
  for (const Standing& s : standing) {
    const float ground = terrain.height_at(s.authored.x, s.authored.z);
    SceneObject& o = *s.object;
    const float lift = ground + (s.authored.y - base) - o.world_position().y;
    // Only the height changes: a lift straight up, in the parent's frame, leaves the
    // authored x and z bit for bit where they were (the parents here turn about y only).
    const SceneObject* parent = o.parent();
    Vec3 up(0.0f, lift, 0.0f);
    if (parent != nullptr) {
      const Pose frame = parent->world_pose();
      up = glm::inverse(frame.rotation) * up;
      if (frame.scale.x != 0.0f) up.x /= frame.scale.x;
      if (frame.scale.y != 0.0f) up.y /= frame.scale.y;
      if (frame.scale.z != 0.0f) up.z /= frame.scale.z;
    }
    o.set_local_position(o.local_position() + up);
  }
}

}  // namespace tb
