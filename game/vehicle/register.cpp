/*
 * Adds the vehicle component classes to a registry, passing each through a helper that looks up
 * its kind first.
 */
#include "game/vehicle/register.h"

#include "engine/core/describe.h"
#include "game/vehicle/Checkpoint.h"
#include "game/vehicle/ColorChanger.h"
#include "game/vehicle/Player.h"
#include "game/vehicle/RotateTransform.h"
#include "game/vehicle/Slippery.h"
#include "game/vehicle/SoundEffects.h"
#include "game/vehicle/WinPoint.h"
#include "game/vehicle/color.h"

namespace game {

namespace {

// T must provide a static kind for the lookup. An entry already found under that kind stays,
// whoever added it, and add is not called.
template <class T>
void add_once(tb::ComponentRegistry& registry) {
  if (registry.find(T::kind) == nullptr) registry.add<T>();
}

}  // namespace

void register_vehicle_scripts(tb::ComponentRegistry& registry) {
  add_once<Checkpoint>(registry);
  add_once<WinPoint>(registry);
  add_once<Slippery>(registry);
  add_once<ColorChanger>(registry);
  add_once<color>(registry);
  add_once<RotateTransform>(registry);
  add_once<SoundEffects>(registry);
  add_once<Player>(registry);
}

}  // namespace game
