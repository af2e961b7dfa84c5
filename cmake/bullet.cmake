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

# The version to take: the native build's, when libbullet-dev is on this machine.
set(_bullet_want "")
execute_process(COMMAND dpkg-query -W "-f=\${db:Status-Abbrev}\${Version}" libbullet-dev
                OUTPUT_VARIABLE _bullet_query ERROR_QUIET)
if(_bullet_query MATCHES "^ii +([^ ]+)$")
  set(_bullet_want "${CMAKE_MATCH_1}")
endif()

# The unpacked tree's Debian version, from the first line of its changelog.
function(_bullet_tree_version tree out)
  set(_v "")
  if(EXISTS "${tree}/debian/changelog" AND EXISTS "${tree}/src/btBulletDynamicsAll.cpp")
    file(STRINGS "${tree}/debian/changelog" _first LIMIT_COUNT 1)
    string(REGEX REPLACE "^bullet \\(([^)]+)\\).*" "\\1" _v "${_first}")
  endif()
  set(${out} "${_v}" PARENT_SCOPE)
endfunction()

# Fetched and unpacked once; a later configure finds the tree and leaves it.
set(_bullet_dir "${CMAKE_BINARY_DIR}/bullet-src")
set(_bullet_tree "${_bullet_dir}/tree")
_bullet_tree_version("${_bullet_tree}" _bullet_have)
if(_bullet_have STREQUAL "" OR (NOT _bullet_want STREQUAL "" AND NOT _bullet_have STREQUAL _bullet_want))
  message(STATUS "Fetching Bullet's Debian source package ${_bullet_want} into ${_bullet_dir}")
  execute_process(COMMAND sh "${CMAKE_CURRENT_LIST_DIR}/fetch_bullet_source.sh" "${_bullet_dir}" "${_bullet_want}"
                  RESULT_VARIABLE _bullet_rc)
  _bullet_tree_version("${_bullet_tree}" _bullet_have)
  if(NOT _bullet_rc EQUAL 0 OR _bullet_have STREQUAL "")
    message(FATAL_ERROR "could not fetch Bullet's Debian source package into ${_bullet_dir} (see the lines above)")
  endif()
endif()
if(NOT _bullet_have MATCHES "^3\\.24\\+")
  message(FATAL_ERROR "Bullet's source package in ${_bullet_tree} is ${_bullet_have}, not 3.24")
endif()

# As Debian builds its libraries: single precision (no BT_USE_DOUBLE_PRECISION), -O2,
# NDEBUG, no multithreading, the same unity sources. Bullet's own warnings stay quiet
# and never stop the build; our sources see its headers as system headers.
add_library(trailbound_bullet_lib STATIC
  "${_bullet_tree}/src/btLinearMathAll.cpp"
  "${_bullet_tree}/src/btBulletCollisionAll.cpp"
  "${_bullet_tree}/src/btBulletDynamicsAll.cpp")
target_include_directories(trailbound_bullet_lib SYSTEM PUBLIC "${_bullet_tree}/src")
target_compile_definitions(trailbound_bullet_lib PRIVATE NDEBUG)
target_compile_options(trailbound_bullet_lib PRIVATE -O2 -w -fno-exceptions)
add_library(trailbound_bullet INTERFACE)
target_link_libraries(trailbound_bullet INTERFACE trailbound_bullet_lib)
