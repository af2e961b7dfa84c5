/*
 * Cuts a build id at its last dash, returning a view into the caller's text.
 */
#include "engine/core/build_id.h"

namespace tb {

std::string_view simulation_of(std::string_view build) {
  const std::size_t dash = build.rfind('-');
  return dash == std::string_view::npos ? build : build.substr(dash + 1);
}

}  // namespace tb
