# Header-only libraries and the test framework, from Debian's packages.
if(TRAILBOUND_WEB)
  # /usr/include must never reach the wasm include path (glibc headers break the
  # build), so the header-only libraries come in through a folder of links.
  set(_links "${CMAKE_BINARY_DIR}/system-links")
  file(MAKE_DIRECTORY "${_links}")
  foreach(_lib glm nlohmann)
    if(NOT EXISTS "${_links}/${_lib}")
      file(CREATE_LINK "/usr/include/${_lib}" "${_links}/${_lib}" SYMBOLIC)
    endif()
  endforeach()
  add_library(trailbound_headers INTERFACE)
  target_include_directories(trailbound_headers SYSTEM INTERFACE "${_links}")
  # Exceptions are caught (a JSON parse error throws) with WebAssembly's own exception
  # handling: emscripten's default, done through JavaScript, slows every call that may
  # throw, the frame's included.
  add_compile_options(-fwasm-exceptions)
  add_link_options(-fwasm-exceptions)
else()
  find_package(nlohmann_json 3.10 REQUIRED)
  find_package(glm REQUIRED)
  find_package(SQLite3 REQUIRED)
  add_library(trailbound_headers INTERFACE)
  target_link_libraries(trailbound_headers INTERFACE nlohmann_json::nlohmann_json glm::glm)
endif()
target_compile_definitions(trailbound_headers INTERFACE GLM_FORCE_SILENT_WARNINGS GLM_ENABLE_EXPERIMENTAL)

if(TRAILBOUND_TESTS)
  if(TRAILBOUND_WEB)
    set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
  else()
    find_package(GTest REQUIRED)
  endif()
endif()
