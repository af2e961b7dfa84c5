/*
 * Exposes the authored look as fields and makes a renderer's own material on first request.
 */
#include "engine/render/renderer.h"

namespace tb {

void Renderer::describe(Describe<Renderer>& d) {
  d.field("mesh", &Renderer::mesh_);
  d.field("color", &Renderer::color_);
  d.field("emissionColor", &Renderer::emission_color_);
}

Material& Renderer::material() {
  if (!own_made_) {
    own_made_ = true;
    own_.colors_ = shared_material();
    // The owner lets later colour changes name this object in the journal.
    own_.owner_ = &object();
  }
  return own_;
}

}  // namespace tb
