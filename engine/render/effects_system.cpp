/*
 * Ages the live particle systems first, then the live trails, by the same time step.
 */
#include "engine/render/effects_system.h"

namespace tb {

void EffectsSystem::advance(double dt) {
  particles_.for_each([dt](ParticleSystem& p) { p.advance(dt); });
  trails_.for_each([dt](TrailRenderer& t) { t.advance(dt); });
}

}  // namespace tb
