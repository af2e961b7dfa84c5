#pragma once
// The keys of the frame's view, record by record: the only keys the writer can write
// (scene_view.cpp) and the page may read. The page holds the same table in
// web/src/view_keys.js; a test keeps the two equal, key for key and in order.
//
// A record is named by the key that holds it: "camera" is the record under the view's
// "camera", "objs" each entry of the view's "objs". A key ending in '?' may be left
// out of its record. Keys are written in the table's order.
//
// Positions in metres (world), rotations as quaternions [x, y, z, w], colours RGBA
// 0..1, UI positions in reference-screen units from the screen's centre (x right, y
// up), summed over the widget's parents. Ids ("s12", "k3": the object's place in the
// active scene's or the kept objects' list) are stable while one scene is active.
#include <span>
#include <string_view>

namespace web::view_keys {

/// The frame: its number, scene time t (s), the scene, load (grows with every scene
/// made active: the page drops what it drew of the last one), the level index, the
/// sky, the device's quality, the terrain's generation (0: none), the version of its
/// ruts (0: as made; see WebGame::terrain_rut_versions), the control layout
/// ("wheel", "buttons" or null), then the records below (camera and jeep may be null).
inline constexpr std::string_view view[] = {"frame",   "t",         "scene",  "load",        "level",  "sky",
                                            "quality", "terrain",   "ruts",   "layout",      "camera", "jeep",
                                            "ghost",   "recording", "replay", "audioPaused", "sounds", "ads",
                                            "objs",    "particles", "trails", "ui",          "panels"};
/// The active camera: world position, rotation, object name, and whether it is a camera
/// that follows a vehicle (the page frames the road ahead only for such a camera).
inline constexpr std::string_view camera[] = {"p", "q", "name", "follow"};
/// The vehicle the on-screen controls drive: position, forward direction, speed
/// (km/h), engine running, the driver's inputs as the vehicle holds them, and its
/// gearbox: the gear (1 to 4, -1 backing) and the engine's revs through it (0 to 1).
inline constexpr std::string_view jeep[] = {"p",     "fwd",   "speed", "engine", "throttle",
                                            "steer", "brake", "gear",  "revs"};
/// The best run's jeep where it drives now, part by part (the jeep's shown renderers as
/// they sit on it): each a mesh and a world pose. The view's "ghost" is null when no
/// ghost drives; "recording" is true while the page's input is recorded for "save replay".
inline constexpr std::string_view ghost[] = {"mesh", "p", "q", "s"};
/// While a replay plays: frames played, frames in all (null otherwise).
inline constexpr std::string_view replay[] = {"frame", "frames"};
/// A voice sounding now: its source's object, clip, seconds played, looping, and a key
/// that stays the same while the voice sounds.
inline constexpr std::string_view sounds[] = {"src", "clip", "time", "loop", "key"};
/// The banners shown, and the interstitials requested so far.
inline constexpr std::string_view ads[] = {"topRight", "topLeft", "rect", "interstitials"};
/// A drawn model: id, mesh, world pose (p, q, s), albedo c and emission e; a collider's
/// size; a wheel's spin and steer in degrees.
inline constexpr std::string_view objs[] = {"id", "mesh", "p", "q", "s", "c", "e", "size?", "spin?", "steer?"};
/// A particle system: id, object name, position, particles alive n, start size (m),
/// lifetime (s), playback speed.
inline constexpr std::string_view particles[] = {"id", "name", "p", "n", "size", "life", "speed"};
/// A trail of at least two points: [x, y, z, startsSegment] each.
inline constexpr std::string_view trails[] = {"id", "pts"};
/// A widget: id, name, path, its panel's id (or null), whether it has a place of its
/// own (hasRect) and where (xy), its scale (s), then what it is: a button (enabled),
/// a text, an image's colour, a slider's value.
inline constexpr std::string_view ui[] = {"id", "name",    "path",  "panel",  "hasRect", "xy",
                                          "s",  "button?", "text?", "color?", "value?"};
/// A panel (an object without components that groups widgets): id, name, and top
/// (buttons straight under a root: it takes the screen).
inline constexpr std::string_view panels[] = {"id", "name", "top"};

struct Record {
  std::string_view name;
  std::span<const std::string_view> keys;
};
/// Every record, the view first.
inline constexpr Record records[] = {
    {"view", view},           {"camera", camera}, {"jeep", jeep}, {"ghost", ghost},
    {"replay", replay},       {"sounds", sounds}, {"ads", ads},   {"objs", objs},
    {"particles", particles}, {"trails", trails}, {"ui", ui},     {"panels", panels},
};

/// A key's name without the mark of a key that may be left out.
constexpr std::string_view bare(std::string_view key) {
  return key.ends_with('?') ? key.substr(0, key.size() - 1) : key;
}

/// A key of the record Keys, checked while compiling: a name the table does not list
/// for that record does not compile.
template <const auto& Keys>
class Key {
 public:
  // Not explicit: a record's keys are written as plain literals, r["p"].
  consteval Key(const char* name) : name_(find(name)) {}
  std::string_view name() const { return name_; }

 private:
  static consteval std::string_view find(std::string_view name) {
    for (const std::string_view k : Keys) {
      if (bare(k) == name) return bare(k);
    }
    throw "not a key of this record of the view";
  }
  std::string_view name_;
};

}  // namespace web::view_keys
