# Bullet Physics 3.24, single precision, in both builds.
# Native: Debian's libbullet-dev through pkg-config.
# Browser: the same version's Debian source package, fetched by package name into the
# build folder (a private source list, so the machine's apt setup is not touched),
# unpacked with Debian's patches and compiled by emscripten from its three unity files.
# Bullet's own sources build without our warnings-as-errors.
if(NOT TRAILBOUND_WEB)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
  add_library(trailbound_bullet INTERFACE)
  target_link_libraries(trailbound_bullet INTERFACE PkgConfig::BULLET)
  return()
endif()

set(_bullet_dir "${CMAKE_BINARY_DIR}/bullet-src")
set(_bullet_tree "${_bullet_dir}/bullet-3.24+dfsg")
if(NOT EXISTS "${_bullet_tree}/src/btBulletDynamicsAll.cpp")
  message(STATUS "Fetching Bullet's Debian source package into ${_bullet_dir}")
  execute_process(COMMAND "${CMAKE_CURRENT_LIST_DIR}/fetch_bullet_source.sh" "${_bullet_dir}"
                  RESULT_VARIABLE _bullet_rc)
  if(NOT _bullet_rc EQUAL 0 OR NOT EXISTS "${_bullet_tree}/src/btBulletDynamicsAll.cpp")
    message(FATAL_ERROR "could not fetch Bullet's source package (see the lines above)")
  endif()
endif()

add_library(trailbound_bullet_lib STATIC
  "${_bullet_tree}/src/btLinearMathAll.cpp"
  "${_bullet_tree}/src/btBulletCollisionAll.cpp"
  "${_bullet_tree}/src/btBulletDynamicsAll.cpp")
target_include_directories(trailbound_bullet_lib SYSTEM PUBLIC "${_bullet_tree}/src")
target_compile_options(trailbound_bullet_lib PRIVATE -O2 -w)
add_library(trailbound_bullet INTERFACE)
target_link_libraries(trailbound_bullet INTERFACE trailbound_bullet_lib)
