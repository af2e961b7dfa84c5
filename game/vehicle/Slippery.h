#pragma once
// A slippery surface: when it starts, gives its object's collider the authored
// physics material (the friction the jeep's wheels meet there).
#include <string>

#include "engine/core/describe.h"
#include "engine/core/script.h"

namespace game {

class Slippery : public tb::Script {
 public:
  TB_COMPONENT(Slippery)
  /// Authored field: "slipperyMaterial" (a physics material name).
  static void describe(tb::Describe<Slippery>& d);

  /// Physics material name given to the surface's collider.
  std::string slipperyMaterial;

  /// Sets the material of the object's first collider; an object without a
  /// collider is left alone.
  void on_start() override;
};

}  // namespace game
