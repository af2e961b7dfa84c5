#include "engine/physics/ground_placement.h"

#include <vector>

#include "engine/core/object.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/physics/terrain.h"
#include "engine/render/renderer.h"

namespace tb {

namespace {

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
  return o.find<Renderer>() == nullptr && o.find<Collider>() == nullptr && o.find<PhysicsBody>() == nullptr;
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
