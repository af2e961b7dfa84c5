#include "engine/register.h"

#include "engine/core/describe.h"
#include "engine/ui/button.h"

namespace tb {

void register_engine_components(ComponentRegistry& registry) { registry.add<Button>(); }

}  // namespace tb
