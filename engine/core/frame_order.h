#pragma once
// The order of the engine's systems inside a frame, written once. A system takes one
// slot; the physics step and the motion step call the slots in the orders below, and
// scene loads and unloads reach every slot in the order of the enum.
#include <cstddef>
#include <cstdint>

namespace tb {

enum class SystemSlot : std::uint8_t {
  vehicles,  ///< drive input and vehicle forces; in the motion step, the follow cameras
  bodies,    ///< bodies move and collide, then zone contacts are reported
  tweens,
  paths,
  effects,  ///< particles, trails, material fades
  sky,
  audio,
  directed,  ///< directed scenes pose their tracks and fire their signals
  cameras,   ///< the active camera, chosen once everything has moved and cut
  count,
};

/// Step 3 of a frame, after the scripts' physics calls: vehicles push, then bodies move.
inline constexpr SystemSlot physics_order[] = {SystemSlot::vehicles, SystemSlot::bodies};

/// Step 6 of a frame. The follow cameras come after the tweens and paths, so a jeep
/// a tween moves is followed in the same frame.
inline constexpr SystemSlot motion_order[] = {SystemSlot::tweens,   SystemSlot::paths,  SystemSlot::vehicles,
                                              SystemSlot::effects,  SystemSlot::sky,    SystemSlot::audio,
                                              SystemSlot::directed, SystemSlot::cameras};

inline constexpr std::size_t system_slots = static_cast<std::size_t>(SystemSlot::count);

}  // namespace tb
