# Script mode (cmake -P): fails, naming file, line and header, when a file of ROOT's
# engine/, game/ or app/ includes a header of a room it must not stand on: a room of
# its own floor or a higher one (engine_floors.cmake), the game from the engine, the
# app from the game or the engine. A linker catches a call that goes up only when the
# callee has a body of its own; an include of a header-only type goes up silently,
# so the build runs this first. With STAMP, writes that file once all is well.
include("${CMAKE_CURRENT_LIST_DIR}/engine_floors.cmake")

set(level 0)
set(known_rooms "")
foreach(floor IN LISTS TRAILBOUND_ENGINE_FLOORS)
  separate_arguments(rooms UNIX_COMMAND "${floor}")
  foreach(room IN LISTS rooms)
    set(level_of_engine/${room} ${level})
    list(APPEND known_rooms "engine/${room}")
  endforeach()
  math(EXPR level "${level} + 1")
endforeach()
set(level_of_engine ${level})
math(EXPR level_of_game "${level} + 1")
math(EXPR level_of_app "${level} + 2")

# The room a path of the tree belongs to: engine/ROOM for a room's file, engine for
# the engine's own set-up, game, app; empty for anything else (tests, tools).
function(room_of path out)
  if(path MATCHES "^engine/([^/]+)/")
    set(room "engine/${CMAKE_MATCH_1}")
  elseif(path MATCHES "^engine/[^/]+$")
    set(room "engine")
  elseif(path MATCHES "^(game|app)/")
    set(room "${CMAKE_MATCH_1}")
  else()
    set(room "")
  endif()
  set(${out} "${room}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${ROOT}"
  "${ROOT}/engine/*.cpp" "${ROOT}/engine/*.h" "${ROOT}/game/*.cpp" "${ROOT}/game/*.h"
  "${ROOT}/app/*.cpp" "${ROOT}/app/*.h")
list(SORT files)
set(faults 0)
foreach(file IN LISTS files)
  room_of("${file}" from)
  if(NOT DEFINED level_of_${from})
    message(NOTICE "${file}: engine room ${from} stands on no floor: add it to cmake/engine_floors.cmake")
    math(EXPR faults "${faults} + 1")
    continue()
  endif()
  file(STRINGS "${ROOT}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  get_filename_component(folder "${file}" DIRECTORY)
  foreach(line IN LISTS lines)
    string(REGEX MATCH "([\"<])([^\">]+)[\">]" _ "${line}")
    set(written "${CMAKE_MATCH_2}")
    set(header "${written}")
    # Paths as the compiler resolves them: "../ui/text.h" and "engine/audio/../ui/text.h"
    # are the ui's headers. A quoted name that is no path from the project's root is
    # looked for beside the including file first.
    if(NOT header MATCHES "^(engine|game|app)/")
      if(CMAKE_MATCH_1 STREQUAL "<")
        continue()
      endif()
      set(header "${folder}/${header}")
    endif()
    cmake_path(SET header NORMALIZE "${header}")
    room_of("${header}" to)
    if(to STREQUAL from OR to STREQUAL "")
      continue()
    endif()
    if(DEFINED level_of_${to} AND level_of_${to} LESS level_of_${from})
      continue()
    endif()
    # Only a fault is worth its line number.
    file(READ "${ROOT}/${file}" text)
    string(FIND "${text}" "${line}" at)
    string(SUBSTRING "${text}" 0 ${at} before)
    string(REGEX MATCHALL "\n" breaks "${before}")
    list(LENGTH breaks number)
    math(EXPR number "${number} + 1")
    if(NOT header STREQUAL written)
      set(written "${written} (${header})")
    endif()
    message(NOTICE "${file}:${number}: includes ${written}: ${from} may include only its own headers and those of "
                   "lower floors (cmake/engine_floors.cmake; the engine, then game/, then app/)")
    math(EXPR faults "${faults} + 1")
  endforeach()
endforeach()
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} fault(s) above: a room includes its own headers and those of lower floors only")
endif()
if(STAMP)
  file(WRITE "${STAMP}" "")
endif()
