#pragma once
// Every kind of ground in one table: how a zone of it shapes the terrain, what it asks
// of a rolling tyre, and how the page paints it, dusts it and sounds it. The generator,
// the ruts, the tyres, the journal and the page all read this table, so a new kind of
// ground is a row here and the tags that lay it out (the game's, ground_tags.h).
#include <cstdint>
#include <span>
#include <string_view>

namespace tb {

/// What lies on the ground at a height sample; the page paints by it, the wheels feel it.
/// The value is the kind's row in surface_table().
enum class Surface : std::uint8_t {
  grass = 0,
  track = 1,
  mud = 2,
  light_mud = 3,
  water = 4,
  stone = 5,
  slip = 6,
  bank = 7
};

/// How a zone of the kind shapes the ground inside its box.
enum class Shaping : std::uint8_t {
  none,     ///< as the ground around it
  dip,      ///< sunk by up to depth, spread less from sample to sample (ruts and lumps)
  channel,  ///< a channel depth below the water level (shallow_depth in a shallow zone)
  bumps,    ///< raised by up to depth, jittered from sample to sample (a field of stones)
};

/// Which of the terrain's authored rut depths the wheels dig the kind to.
enum class Ruts : std::uint8_t { none, deep, light };

/// What the ground asks to roll a tyre through it, times the wheel's load: `rolling` at
/// speed; a wheel crawling below `sinks_below` m/s sinks in and meets `sinking`, blending
/// back to `rolling` by `rides_from` m/s; `per_depth` more per metre of water at the
/// wheel, up to a metre.
struct Resistance {
  float rolling = 0.015f;
  float sinking = 0.015f;
  float sinks_below = 0.0f;
  float rides_from = 0.0f;
  float per_depth = 0.0f;
};

/// One kind of ground. `paint` and `spray` are 0xRRGGBB, `spray` 0 where the wheels throw
/// nothing up; `sound` is what the tyres make on it ("" for their plain roll).
struct SurfaceKind {
  std::string_view name;  ///< as the journal and the page name it
  Shaping shaping = Shaping::none;
  float depth = 0.0f;          ///< m: a dip's or a channel's, a bump's height
  float spread = 0.0f;         ///< m a dip's samples lie shallower at random
  float shallow_depth = 0.0f;  ///< m: a shallow zone's channel
  Ruts ruts = Ruts::none;
  Resistance resistance;
  std::uint32_t paint = 0;
  bool dust = false;  ///< dry: a fast wheel raises dust
  std::uint32_t spray = 0;
  std::string_view sound;
};

inline constexpr int surface_kinds = 8;

/// Every kind, in the order of Surface's values.
std::span<const SurfaceKind> surface_table();
/// The kind's row; a value past the table reads as grass, the open ground.
const SurfaceKind& surface_kind(Surface s);

}  // namespace tb
