/*
 * Turns a scene into a flat table indexed by object number, then picks from it, at each update,
 * the entries that have something to show. A reread first maps objects to entries, and the table,
 * the panel links and the walk are all built through that map, which is then dropped. The pass
 * over live objects needs only the walk, the table and each object's live state.
 */
#include "app/web/scene_parts.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "engine/render/trail.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/vehicle/vehicle_wheel.h"

namespace web {

namespace {

void read_components(const tb::SceneObject& o, ObjectParts& p) {
  p.renderer = o.find<tb::Renderer>();
  p.collider = o.find<tb::Collider>();
  p.wheel = o.find<tb::VehicleWheel>();
  p.particles = o.find<tb::ParticleSystem>();
  p.trail = o.find<tb::TrailRenderer>();
  p.button = o.find<tb::Button>();
  p.text = o.find<tb::Text>();
  p.image = o.find<tb::Image>();
  p.slider = o.find<tb::Slider>();
  p.rect = o.find<tb::UiRect>();
  p.widget = p.button != nullptr || p.text != nullptr || p.image != nullptr || p.slider != nullptr || p.rect != nullptr;
}

}  // namespace

bool SceneParts::update(const tb::Scene& scene) {
  const bool anew = !still_read(scene);
  if (anew) read(scene);
  find_live();
  return anew;
}

bool SceneParts::still_read(const tb::Scene& scene) const {
  const auto& objects = scene.objects();
  // The empty test comes before front(), which needs at least one element.
  return &scene == scene_ && objects.size() == count_ && (objects.empty() || first_.get() == objects.front().get());
}

void SceneParts::read(const tb::Scene& scene) {
  const auto& objects = scene.objects();
  scene_ = &scene;
  count_ = objects.size();
  first_ = objects.empty() ? tb::ObjectHandle() : objects.front()->handle();
  EntryOf entry_of;
  entry_of.reserve(count_);
  for (std::size_t i = 0; i < count_; ++i) entry_of.emplace(objects[i].get(), static_cast<std::uint32_t>(i));
  read_objects(scene, entry_of);
  find_panels(entry_of);
  make_walk(scene, entry_of);
  // No entry comes twice in the walk, so this room lets find_live push without allocating.
  live_.clear();
  live_.reserve(count_);
}

void SceneParts::read_objects(const tb::Scene& scene, const EntryOf& entry_of) {
  parts_.assign(count_, ObjectParts{});
  for (std::size_t i = 0; i < count_; ++i) {
    const tb::SceneObject& o = *scene.objects()[i];
    ObjectParts& p = parts_[i];
    p.object = &o;
    p.entry = static_cast<std::uint32_t>(i);
    // The map is already full here, so a parent may stand later in the list than its child; at()
    // throws for a parent that is not in the list.
    if (o.parent() != nullptr) p.parent = static_cast<std::int32_t>(entry_of.at(o.parent()));
    read_components(o, p);
  }
}

void SceneParts::find_panels(const EntryOf& entry_of) {
  // This loop settles the panel flags before the next one climbs through them, since a panel may
  // stand after its widgets in the list.
  for (ObjectParts& p : parts_) {
    const tb::SceneObject& o = *p.object;
    // A card of buttons may carry a rectangle of its own that places it on the screen.
    const bool placed = o.components().size() == 1 && p.rect != nullptr;
    if (o.parent() == nullptr || !(o.components().empty() || placed)) continue;
    bool widgets = false;
    bool buttons = false;
    for (const tb::SceneObject* c : o.children()) {
      const ObjectParts& child = parts_[entry_of.at(c)];
      widgets = widgets || child.widget;
      buttons = buttons || child.button != nullptr;
    }
    // A lone rectangle over nothing but text stays a widget; with a button among its direct
    // children it becomes a panel. A group without components needs just one widget of whichever
    // kind.
    p.panel_of_widgets = placed ? buttons : widgets;
    // A placed card is the panel of its widgets, not a widget beside them.
    if (p.panel_of_widgets) p.widget = false;
    p.top_panel = p.panel_of_widgets && o.parent()->parent() == nullptr && buttons;
  }
  for (ObjectParts& p : parts_) {
    if (!p.widget) continue;
    for (const ObjectParts* up = parent_of(p); up != nullptr; up = parent_of(*up)) {
      if (up->panel_of_widgets) {
        p.panel = static_cast<std::int32_t>(up->entry);
        break;
      }
    }
  }
}

// For a root A with children B and C, and D under B, the steps are A, B, D, C and their after
// values 4, 3, 3, 4. When B is not live, find_live jumps from step 1 to step 3, past D.
void SceneParts::make_walk(const tb::Scene& scene, const EntryOf& entry_of) {
  walk_.clear();
  walk_.reserve(count_);
  auto visit = [&](auto& self, const tb::SceneObject& o) -> void {
    const std::size_t at = walk_.size();
    walk_.push_back({entry_of.at(&o), 0});
    for (const tb::SceneObject* c : o.children()) self(self, *c);
    walk_[at].after = static_cast<std::uint32_t>(walk_.size());
  };
  for (const tb::SceneObject* root : scene.roots()) visit(visit, *root);
  walk_in_scene_order_ = true;
  for (std::size_t i = 0; i < walk_.size(); ++i) walk_in_scene_order_ = walk_in_scene_order_ && walk_[i].entry == i;
}

void SceneParts::find_live() {
  live_.clear();
  for (std::size_t i = 0; i < walk_.size();) {
    const Step& step = walk_[i];
    const ObjectParts& p = parts_[step.entry];
    if (!p.object->live()) {
      i = step.after;
      continue;
    }
    if (p.shows_anything()) live_.push_back(step.entry);
    ++i;
  }
  // Skipping steps keeps the rest in order, so sorting is needed only when the walk itself departs
  // from the scene's order.
  if (!walk_in_scene_order_) std::sort(live_.begin(), live_.end());
}

}  // namespace web
