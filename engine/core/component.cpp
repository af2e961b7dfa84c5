/*
 * Both answers come from the owner, so owner_ must be set.
 */
#include "engine/core/component.h"

#include "engine/core/object.h"

namespace tb {

World& Component::world() const { return owner_->world(); }
bool Component::live() const { return owner_->live(); }

}  // namespace tb
