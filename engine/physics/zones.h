#pragma once
// Zone contacts: which trigger colliders (zones) overlap which solid colliders of
// physics bodies, step by step, and the calls that follow.
//
// A contact is entered on the first step its two colliders overlap, stayed on every
// further step and left on the first step they no longer do. Each step's contacts
// are all found first (the live zones sorted along x, each body's reach searched in
// them, then the exact test), then delivered: every exit, then every enter, then every stay, each group in
// a fixed order (the order the colliders first went live). A call goes to the
// started scripts of the zone's object (with the body's collider), of the body
// collider's object and, if it is another object, of its body's object (with the
// zone's collider). A collider that leaves (hidden, switched off, unloaded) ends its
// contacts at once with no calls, including any still waiting in this step's list.
// Enters and exits are journaled: "zone" {phase enter|exit, tag of the body's
// object, obj the zone's object}.
//
// Nothing here allocates in a step, nor when a collider goes live during a level: the
// lists are sized as a scene loads for every pair of the zones and solids it holds
// (see reserve), and grow only past that, when colliders go live.
#include <cstdint>
#include <vector>

#include "engine/physics/shapes.h"

namespace tb {

class Journal;
class Scene;

class ZoneContacts {
 public:
  /// A collider went live and enabled; its body_ is already set. Takes part from
  /// the next detection pass.
  void add(Collider& collider);
  /// A collider left: its contacts end without calls. Safe during delivery.
  void remove(Collider& collider);
  /// One step's detection and delivery. Called by the physics system after the
  /// bodies have moved.
  void step(Journal& journal);
  /// Forgets every collider of the scene (whose objects are about to go).
  void forget_scene(const Scene& scene);
  /// Sizes the lists for up to zones zones and solids solids live at once (the ones
  /// live now included). As a scene loads.
  void reserve(std::size_t zones, std::size_t solids);

 private:
  enum class Phase : std::uint8_t { enter, stay, exit };
  struct Entry {
    Collider* collider = nullptr;
    WorldShape shape;
    Aabb box;
    std::uint64_t pose_stamp = 0;  // its object's pose stamp when shape and box were found
    bool zone = false;             // a trigger
    bool solid = false;            // a non-trigger collider of a body
  };
  struct Contact {
    std::uint64_t key = 0;  // zone id, then solid id: the delivery order
    Collider* zone = nullptr;
    Collider* solid = nullptr;
    Phase phase = Phase::stay;
  };
  struct Event {
    Collider* zone = nullptr;
    Collider* solid = nullptr;
    std::uint32_t zone_generation = 0;
    std::uint32_t solid_generation = 0;
    Phase phase = Phase::stay;
  };

  void detect();
  void collect();
  void deliver(const Event& event, Journal& journal);
  void reserve_pairs();

  std::vector<Entry> entries_;            // live colliders that can meet, sorted by box.lo.x
  std::vector<const Entry*> zone_list_;   // this step's zones, in that order
  std::vector<const Entry*> solid_list_;  // this step's solids
  std::vector<Contact> contacts_;         // contacts as of the last step, sorted by key
  std::vector<Contact> found_;            // this step's overlaps while they are being found
  std::vector<Event> events_;             // this step's calls, in delivery order
  std::size_t zones_ = 0;
  std::size_t solids_ = 0;
  std::size_t room_zones_ = 0;  // what the lists are sized for
  std::size_t room_solids_ = 0;
  std::size_t joined_ = 0;  // entries added since the last sort
  std::uint32_t next_id_ = 1;
};

}  // namespace tb
