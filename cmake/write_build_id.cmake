# Script mode (cmake -P): writes OUT, a source file whose build_id() names this build:
# FLAVOUR (platform, build type, compiler) and the simulation's version: a hash of every
# source file the game's code is made of and of LIBRARIES (the Debian versions of the
# sources it computes with), so a replay of another simulation is told apart.
# The file is rewritten only when the id changes.
file(GLOB_RECURSE sources LIST_DIRECTORIES false
  "${ROOT}/engine/*.cpp" "${ROOT}/engine/*.h" "${ROOT}/game/*.cpp" "${ROOT}/game/*.h"
  "${ROOT}/app/*.cpp" "${ROOT}/app/*.h")
# Not recursive: a build folder's fetched sources (build/*/bullet-src) hold CMakeLists.txt
# files of their own, and which build folders exist must not change the id.
file(GLOB build_files LIST_DIRECTORIES false "${ROOT}/cmake/*.cmake" "${ROOT}/cmake/*.h" "${ROOT}/CMakeLists.txt"
  "${ROOT}/engine/CMakeLists.txt" "${ROOT}/game/CMakeLists.txt" "${ROOT}/app/CMakeLists.txt")
list(APPEND sources ${build_files})
list(SORT sources)
# The flavour stays out of the hash: every build of these sources is one simulation.
set(all "${LIBRARIES}")
foreach(f IN LISTS sources)
  file(RELATIVE_PATH rel "${ROOT}" "${f}")
  file(SHA256 "${f}" h)
  string(APPEND all "\n${rel} ${h}")
endforeach()
string(SHA256 digest "${all}")
string(SUBSTRING "${digest}" 0 12 short)
set(text "// Written by cmake/write_build_id.cmake: do not edit.\n#include \"engine/core/build_id.h\"\n\nnamespace tb {\n\nstd::string_view build_id() { return \"${FLAVOUR}-${short}\"; }\n\n}  // namespace tb\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE "${OUT}" "${text}")
