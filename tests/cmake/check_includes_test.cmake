# Script mode (cmake -P), run by ctest: cmake/check_includes.cmake (CHECK) on small
# trees under WORK, one per case, each holding one file whose third line is the
# include. A refused case must fail naming that file, its line and the header; an
# allowed one must pass.
set(cases
  # file                           | include line                               | expected
  "engine/core/world.cpp           | #include \"engine/services/preferences.h\" | refused"
  "engine/physics/placement.cpp    | #include \"engine/render/renderer.h\"      | refused"
  "engine/content/scene_file.cpp   | #include \"engine/services/ads.h\"         | refused"
  "engine/vehicle/register.cpp     | #include <engine/ui/controls.h>            | refused"
  "engine/audio/clips.cpp          | #include \"engine/audio/../ui/text.h\"    | refused"
  "engine/audio/clips.cpp          | #include \"../ui/text.h\"                 | refused"
  "engine/audio/clips.cpp          | #include \"clips.h\"                      | allowed"
  "engine/core/object.h            |   #  include \"engine/ui/text.h\"          | refused"
  "engine/directed/track.h         | #include \"engine/register.h\"             | refused"
  "engine/render/sky.cpp           | #include \"game/level/GamePlay.h\"         | refused"
  "engine/register.cpp             | #include \"game/register.h\"               | refused"
  "game/level/GamePlay.cpp         | #include \"app/autopilot.h\"               | refused"
  "engine/gadgets/gadget.cpp       | #include \"engine/core/world.h\"           | refused"
  "engine/ui/controls.h            | #include \"engine/vehicle/vehicle_system.h\" | allowed"
  "engine/directed/track.cpp       | #include \"engine/core/world.h\"           | allowed"
  "engine/render/sky.cpp           | #include \"engine/render/material.h\"      | allowed"
  "engine/services/web/store.cpp   | #include \"engine/services/prefs_store.h\" | allowed"
  "engine/register.cpp             | #include \"engine/directed/register.h\"    | allowed"
  "game/level/GamePlay.cpp         | #include \"engine/register.h\"             | allowed"
  "app/web/web_game.cpp            | #include \"game/register.h\"               | allowed"
  "engine/core/world.cpp           | // #include \"engine/services/preferences.h\" | allowed"
  "engine/core/world.cpp           | #include <vector>                          | allowed")

set(number 0)
foreach(entry IN LISTS cases)
  math(EXPR number "${number} + 1")
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 file)
  list(GET fields 1 include)
  list(GET fields 2 expected)
  string(STRIP "${file}" file)
  string(STRIP "${include}" include)
  string(STRIP "${expected}" expected)
  set(tree "${WORK}/case${number}")
  file(REMOVE_RECURSE "${tree}")
  file(WRITE "${tree}/${file}" "// case ${number}\n\n${include}\nint x;\n")
  execute_process(COMMAND "${CMAKE_COMMAND}" "-DROOT=${tree}" -P "${CHECK}"
                  RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_QUIET)
  string(REGEX MATCH "[\"<]([^\">]+)[\">]" _ "${include}")
  set(header "${CMAKE_MATCH_1}")
  if(expected STREQUAL "refused")
    if(result EQUAL 0)
      message(SEND_ERROR "case ${number}: ${file} with '${include}' passed; it must be refused")
    elseif(file MATCHES "^engine/gadgets/")
      if(NOT errors MATCHES "engine/gadgets stands on no floor")
        message(SEND_ERROR "case ${number}: the room on no floor is not named:\n${errors}")
      endif()
    else()
      string(FIND "${errors}" "${file}:3: includes ${header}" at)
      if(at LESS 0)
        message(SEND_ERROR "case ${number}: refused without naming ${file}:3 and ${header}:\n${errors}")
      endif()
    endif()
  elseif(NOT result EQUAL 0)
    message(SEND_ERROR "case ${number}: ${file} with '${include}' was refused; it is allowed:\n${errors}")
  endif()
endforeach()
