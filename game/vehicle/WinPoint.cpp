/*
 * Describes a component without fields; the cast only silences the unused-parameter warning.
 */
#include "game/vehicle/WinPoint.h"

namespace game {

void WinPoint::describe(tb::Describe<WinPoint>& d) { (void)d; }

}  // namespace game
