/*
 * Registers a scene script that exposes no fields or handlers.
 */
#include "game/frontend/splash.h"

namespace game {

void splash::describe(tb::Describe<splash>& d) { (void)d; }

}  // namespace game
