# The engine's rooms on their floors, lowest first (each entry one floor). A room's
# code includes its own headers and those of rooms on lower floors only, never one
# of its own floor or above: each room is a library linked to the floor below it
# (engine/CMakeLists.txt), and check_includes.cmake fails the build on an include
# that goes across or up. Above the floors stand the engine's own set-up (the files
# directly in engine/), then game/, then app/.
set(TRAILBOUND_ENGINE_FLOORS
  "core"
  "content services physics"
  "vehicle audio"
  "ui"
  "motion render"
  "directed")
