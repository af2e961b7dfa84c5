#include "engine/physics/surfaces.h"

#include <array>

namespace tb {

namespace {

// Deep mud takes a wheel that crawls down into it (0.59 below 5 km/h, more than the high
// range's first gear can turn) and lets one that keeps going ride on it (0.06 from
// 9 km/h): a jeep entering fast holds its speed, one that crawls in sinks and needs the
// low range. Its dip is 0.6 to 0.75 m, light mud's 0.3 to 0.38 m; a ford's channel lies
// 0.8 m below the water, a shallow one's 0.35 m.
constexpr Resistance firm{};
constexpr Resistance deep_mud{0.06f, 0.59f, 1.4f, 2.5f, 0.0f};
constexpr Resistance light_mud{0.01f, 0.01f, 0.0f, 0.0f, 0.0f};
constexpr Resistance water{0.015f, 0.015f, 0.0f, 0.0f, 0.12f};

// clang-format off
constexpr std::array<SurfaceKind, surface_kinds> table = {{
  // name        shaping          depth  spread shallow ruts         resistance paint     dust   spray     sound
  {"grass",      Shaping::none,    0.0f,  0.0f,  0.0f,  Ruts::none,  firm,      0x5f8a3e, true,  0,        ""},
  {"track",      Shaping::none,    0.0f,  0.0f,  0.0f,  Ruts::none,  firm,      0x8a6a45, true,  0,        ""},
  {"mud",        Shaping::dip,     0.75f, 0.15f, 0.0f,  Ruts::deep,  deep_mud,  0x3a281a, false, 0x5a3e2b, ""},
  {"light_mud",  Shaping::dip,     0.38f, 0.08f, 0.0f,  Ruts::light, light_mud, 0x6b4e33, false, 0x5a3e2b, ""},
  {"water",      Shaping::channel, 0.8f,  0.0f,  0.35f, Ruts::none,  water,     0x4a5e60, false, 0x9fd3ff, ""},
  {"stone",      Shaping::bumps,   0.3f,  0.0f,  0.0f,  Ruts::none,  firm,      0x8c8c88, false, 0x9a9a9a, "gravel"},
  {"slip",       Shaping::none,    0.0f,  0.0f,  0.0f,  Ruts::none,  firm,      0xbfd7ea, false, 0,        ""},
  {"bank",       Shaping::none,    0.0f,  0.0f,  0.0f,  Ruts::none,  firm,      0xa39272, true,  0,        ""},
}};
// clang-format on

}  // namespace

std::span<const SurfaceKind> surface_table() { return table; }

const SurfaceKind& surface_kind(Surface s) {
  const auto i = static_cast<std::size_t>(s);
  return i < table.size() ? table[i] : table[0];
}

}  // namespace tb
