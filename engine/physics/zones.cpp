#include "engine/physics/zones.h"

#include <algorithm>

#include "engine/core/journal.h"
#include "engine/core/scene.h"
#include "engine/core/script.h"
#include "engine/physics/body.h"

namespace tb {

namespace {

std::uint64_t pair_key(std::uint32_t zone_id, std::uint32_t solid_id) {
  return (static_cast<std::uint64_t>(zone_id) << 32) | solid_id;
}

using Moment = void (Script::*)(Collider&);

void call_scripts(SceneObject& object, Moment moment, Collider& other) {
  const auto& components = object.components();
  for (std::size_t i = 0; i < components.size(); ++i) {
    auto* s = dynamic_cast<Script*>(components[i].get());
    // Scripts of an object hidden by an earlier call of this event get nothing.
    if (s != nullptr && s->active() && s->started()) (s->*moment)(other);
  }
}

}  // namespace

void ZoneContacts::add(Collider& c) {
  if (c.active_) return;
  c.active_ = true;
  ++c.generation_;
  if (c.id_ == 0) c.id_ = next_id_++;
  Entry e;
  e.collider = &c;
  e.zone = c.trigger_;
  e.solid = !c.trigger_ && c.body_ != nullptr;
  if (!e.zone && !e.solid) return;  // a plain collider meets nothing here
  if (e.zone) ++zones_;
  if (e.solid) ++solids_;
  reserve_pairs();
  entries_.push_back(e);
  ++joined_;
}

void ZoneContacts::remove(Collider& c) {
  if (!c.active_) return;
  c.active_ = false;
  ++c.generation_;  // anything of it still waiting in this step's calls is dropped
  const auto it = std::find_if(entries_.begin(), entries_.end(), [&c](const Entry& e) { return e.collider == &c; });
  if (it == entries_.end()) return;
  if (it->zone) --zones_;
  if (it->solid) --solids_;
  entries_.erase(it);
  contacts_.erase(std::remove_if(contacts_.begin(), contacts_.end(),
                                 [&c](const Contact& k) { return k.zone == &c || k.solid == &c; }),
                  contacts_.end());
}

void ZoneContacts::forget_scene(const Scene& scene) {
  for (std::size_t i = entries_.size(); i-- > 0;) {
    Collider& c = *entries_[i].collider;
    if (&c.object().scene() == &scene) remove(c);
  }
}

void ZoneContacts::reserve(std::size_t zones, std::size_t solids) {
  room_zones_ = zones;
  room_solids_ = solids;
  reserve_pairs();
}

void ZoneContacts::reserve_pairs() {
  // Growing only here, as scenes load and colliders go live, keeps the steps free of
  // allocation.
  const std::size_t zones = std::max(zones_, room_zones_);
  const std::size_t solids = std::max(solids_, room_solids_);
  const std::size_t pairs = zones * solids;
  if (entries_.capacity() < zones + solids) entries_.reserve(zones + solids);
  if (contacts_.capacity() < pairs) contacts_.reserve(pairs);
  if (found_.capacity() < pairs) found_.reserve(pairs);
  if (zone_list_.capacity() < zones) zone_list_.reserve(zones);
  if (solid_list_.capacity() < solids) solid_list_.reserve(solids);
  if (events_.capacity() < 2 * pairs) events_.reserve(2 * pairs);
}

void ZoneContacts::detect() {
  for (Entry& e : entries_) {
    // Most zones never move: their shape is found again only when their pose changed.
    const std::uint64_t stamp = e.collider->object().pose_stamp();
    if (stamp == e.pose_stamp) continue;
    e.pose_stamp = stamp;
    e.shape = world_shape(*e.collider);
    e.box = bounds(e.shape);
  }
  // Things move little between steps, so the order is nearly kept and an insertion
  // sort is close to one pass; a level's worth of newcomers is sorted in place first.
  auto by_left = [](const Entry& x, const Entry& y) { return x.box.lo.x < y.box.lo.x; };
  if (joined_ > 16) std::sort(entries_.begin(), entries_.end(), by_left);
  joined_ = 0;
  for (std::size_t i = 1; i < entries_.size(); ++i) {
    for (std::size_t j = i; j > 0 && by_left(entries_[j], entries_[j - 1]); --j) {
      std::swap(entries_[j], entries_[j - 1]);
    }
  }
  // Zones outnumber bodies by far, so each body looks only at the zones whose extent
  // along x can reach it, found by a search in the sorted zones.
  zone_list_.clear();
  solid_list_.clear();
  float widest = 0.0f;
  for (const Entry& e : entries_) {
    if (e.zone) {
      zone_list_.push_back(&e);
      widest = std::max(widest, e.box.hi.x - e.box.lo.x);
    }
    if (e.solid) solid_list_.push_back(&e);
  }
  found_.clear();
  for (const Entry* solid : solid_list_) {
    const float from = solid->box.lo.x - widest;
    auto it = std::lower_bound(zone_list_.begin(), zone_list_.end(), from,
                               [](const Entry* z, float x) { return z->box.lo.x < x; });
    for (; it != zone_list_.end() && (*it)->box.lo.x <= solid->box.hi.x; ++it) {
      const Entry* zone = *it;
      // A body's own zone does not report the body.
      if (zone->collider->body_ != nullptr && zone->collider->body_ == solid->collider->body_) continue;
      if (!bounds_overlap(zone->box, solid->box) || !shapes_overlap(zone->shape, solid->shape)) continue;
      Contact k;
      k.key = pair_key(zone->collider->id_, solid->collider->id_);
      k.zone = zone->collider;
      k.solid = solid->collider;
      found_.push_back(k);
    }
  }
  std::sort(found_.begin(), found_.end(), [](const Contact& x, const Contact& y) { return x.key < y.key; });
}

void ZoneContacts::collect() {
  events_.clear();
  auto event = [](const Contact& k, Phase phase) {
    return Event{k.zone, k.solid, k.zone->generation_, k.solid->generation_, phase};
  };
  // Both lists are sorted by key: one merge tells the old, the new and the kept.
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < contacts_.size() || j < found_.size()) {
    if (j == found_.size() || (i < contacts_.size() && contacts_[i].key < found_[j].key)) {
      events_.push_back(event(contacts_[i++], Phase::exit));
    } else if (i == contacts_.size() || found_[j].key < contacts_[i].key) {
      found_[j++].phase = Phase::enter;
    } else {
      found_[j++].phase = Phase::stay;
      ++i;
    }
  }
  for (const Contact& k : found_) {
    if (k.phase == Phase::enter) events_.push_back(event(k, Phase::enter));
  }
  for (const Contact& k : found_) {
    if (k.phase == Phase::stay) events_.push_back(event(k, Phase::stay));
  }
  std::swap(contacts_, found_);
  found_.clear();
}

void ZoneContacts::step(Journal& journal) {
  detect();
  collect();
  // By index, copying each event: a call may show or hide colliders, which changes
  // the lists (and may grow this one) but never what is still to come.
  for (std::size_t i = 0; i < events_.size(); ++i) {
    const Event e = events_[i];
    if (e.zone->generation_ != e.zone_generation || e.solid->generation_ != e.solid_generation) continue;
    deliver(e, journal);
  }
  events_.clear();
}

void ZoneContacts::deliver(const Event& e, Journal& journal) {
  SceneObject& zone_object = e.zone->object();
  SceneObject& solid_object = e.solid->object();
  SceneObject& body_object = e.solid->body_->object();
  const Moment moment = e.phase == Phase::enter  ? &Script::on_zone_enter
                        : e.phase == Phase::stay ? &Script::on_zone_stay
                                                 : &Script::on_zone_exit;
  if (e.phase != Phase::stay) {
    journal.event("zone")
        .str("phase", e.phase == Phase::enter ? "enter" : "exit")
        .str("tag", body_object.tag())
        .obj(zone_object);
  }
  // One event reaches every side even if an earlier side switches the zone off (a
  // gate that disarms itself still counts for the jeep).
  call_scripts(zone_object, moment, *e.solid);
  call_scripts(solid_object, moment, *e.zone);
  if (&body_object != &solid_object) call_scripts(body_object, moment, *e.zone);
}

}  // namespace tb
