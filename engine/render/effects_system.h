#pragma once
// The effects system: advances the live particle systems and trails in step 6 of
// the frame, by the frame's game time.
#include "engine/core/world.h"
#include "engine/render/live_list.h"
#include "engine/render/particles.h"
#include "engine/render/trail.h"

namespace tb {

class EffectsSystem final : public Service, public FrameSystem {
 public:
  void advance(double dt) override;

  /// The live emitters and trails, for front ends: f(ParticleSystem&) / f(TrailRenderer&).
  template <class F>
  void for_each_particle_system(F&& f) const {
    particles_.for_each(f);
  }
  template <class F>
  void for_each_trail(F&& f) const {
    trails_.for_each(f);
  }

 private:
  friend class ParticleSystem;
  friend class TrailRenderer;
  LiveList<ParticleSystem> particles_;
  LiveList<TrailRenderer> trails_;
};

}  // namespace tb
