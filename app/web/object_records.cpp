/*
 * Turns the parts gathered for one scene object into JSON records: models, particles, trails,
 * panels and widgets. The has_ functions are the preconditions of the write_ functions, which
 * follow the matching pointer without testing it again. Records refer to each other by id, built
 * from the scene letter and the object's entry, so a widget's panel can be matched to that panel's
 * own record. Keys for optional parts are left out when the object lacks the part.
 */
#include "app/web/object_records.h"

#include <cstdio>

#include "app/web/view_record.h"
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

// Ids are the object's place in its scene's list, with a letter for the scene, so the
// page can key its meshes and widgets without names (names repeat across levels).
void write_id(JsonOut& out, char scene, std::size_t entry) {
  // Entry 12 of scene 's' gives "s12", quotes included. The buffer just holds the longest case:
  // two quotes, the letter, 20 digits and the terminating zero.
  char buf[24];
  const int n = std::snprintf(buf, sizeof buf, "\"%c%zu\"", scene, entry);
  out.raw(std::string_view(buf, static_cast<std::size_t>(n)));
}

// Where a widget sits: its own place and its parents', summed from the widget up.
tb::Vec2 screen_position(const SceneParts& parts, const ObjectParts& p) {
  // A parent at (100, 50) and a child at (10, -5) give (110, 45). Ancestors without a rect add
  // nothing but do not end the climb, and scale plays no part in the sum.
  tb::Vec2 at{0.0f, 0.0f};
  for (const ObjectParts* q = &p; q != nullptr; q = parts.parent_of(*q)) {
    if (q->rect != nullptr) at += q->rect->anchored_position();
  }
  return at;
}

// "Root/Child/Name", as SceneObject::append_path makes it.
void write_path(JsonOut& out, const SceneParts& parts, const ObjectParts& p) {
  // Recurses to the root before writing, so names come out from the top down. The caller supplies
  // the quotes around the whole path.
  if (const ObjectParts* up = parts.parent_of(p)) {
    write_path(out, parts, *up);
    out.raw('/');
  }
  out.chars(p.object->name());
}

}  // namespace

bool has_model(const ObjectParts& p) { return p.renderer != nullptr; }

void write_model(JsonOut& out, const SceneParts&, const ObjectParts& p, char scene) {
  ViewRecord<view_keys::objs> r(out);
  write_id(r["id"], scene, p.entry);
  r["mesh"].str(p.renderer->mesh());
  const tb::Pose pose = p.object->world_pose();
  r["p"].vec(pose.position);
  r["q"].quat(pose.rotation);
  r["s"].vec(pose.scale);
  const tb::MaterialColors c = p.renderer->colors();
  r["c"].vec(c.albedo);
  r["e"].vec(c.emission);
  if (p.collider != nullptr) r["size"].vec(p.collider->size());
  if (p.wheel != nullptr) {
    r["spin"].num(p.wheel->spin_degrees());
    r["steer"].num(p.wheel->steer_degrees());
  }
}

bool has_particles(const ObjectParts& p) { return p.particles != nullptr; }

void write_particles(JsonOut& out, const SceneParts&, const ObjectParts& p, char scene) {
  const tb::ParticleSystem& ps = *p.particles;
  ViewRecord<view_keys::particles> r(out);
  write_id(r["id"], scene, p.entry);
  r["name"].str(p.object->name());
  r["p"].vec(p.object->world_position());
  r["n"].integer(static_cast<long long>(ps.count()));
  r["size"].num(ps.start_size());
  r["life"].num(ps.lifetime());
  r["speed"].num(ps.playback_speed());
}

// A single point makes no line, so a trail that has just begun gives no record.
bool has_trail(const ObjectParts& p) { return p.trail != nullptr && p.trail->count() > 1; }

void write_trail(JsonOut& out, const SceneParts&, const ObjectParts& p, char scene) {
  const tb::TrailRenderer& trail = *p.trail;
  ViewRecord<view_keys::trails> r(out);
  write_id(r["id"], scene, p.entry);
  JsonOut& pts = r["pts"];
  pts.raw('[');
  for (std::size_t k = 0; k < trail.count(); ++k) {
    const tb::TrailPoint& pt = trail.point(k);
    if (k > 0) pts.raw(',');
    pts.raw('[');
    pts.num(pt.position.x);
    pts.raw(',');
    pts.num(pt.position.y);
    pts.raw(',');
    pts.num(pt.position.z);
    // The fourth number is 1 where a new stretch begins: a point at (1, 2, 3) that starts one is
    // written [1,2,3,1].
    pts.raw(pt.starts_segment ? ",1]" : ",0]");
  }
  pts.raw(']');
}

bool has_panel(const ObjectParts& p) { return p.panel_of_widgets; }

void write_panel(JsonOut& out, const SceneParts&, const ObjectParts& p, char scene) {
  ViewRecord<view_keys::panels> r(out);
  write_id(r["id"], scene, p.entry);
  r["name"].str(p.object->name());
  r["top"].boolean(p.top_panel);
}

bool has_widget(const ObjectParts& p) { return p.widget; }

void write_widget(JsonOut& out, const SceneParts& parts, const ObjectParts& p, char scene) {
  const tb::SceneObject& o = *p.object;
  ViewRecord<view_keys::ui> r(out);
  write_id(r["id"], scene, p.entry);
  r["name"].str(o.name());
  // The string stays open while write_path adds its pieces to out, so no other key may be written
  // before the closing quote.
  r["path"].raw('"');
  write_path(out, parts, p);
  out.raw('"');
  if (p.panel != ObjectParts::none) {
    write_id(r["panel"], scene, static_cast<std::size_t>(p.panel));
  } else {
    r["panel"].raw("null");
  }
  r["hasRect"].boolean(p.rect != nullptr);
  r["xy"].vec(screen_position(parts, p));
  // The widget's size on screen follows its scale: a highlighted button grows.
  const tb::Vec3 scale = o.world_scale();
  r["s"].vec(tb::Vec2{scale.x, scale.y});
  // A missing key means the object is no button, while false means it has one that is disabled.
  if (p.button != nullptr) r["button"].boolean(p.button->enabled());
  if (p.text != nullptr) r["text"].str(p.text->text());
  if (p.image != nullptr) r["color"].vec(p.image->color());
  if (p.slider != nullptr) r["value"].num(p.slider->value());
}

}  // namespace web
