# Bullet Physics 3.24, single precision, compiled by every build from Debian's source
# package (cmake/debian_source.cmake): the native game and the browser module step the
# same code, built with the same options.
include("${CMAKE_CURRENT_LIST_DIR}/debian_source.cmake")

trailbound_debian_source(bullet "" src/btBulletDynamicsAll.cpp _bullet_tree _bullet_have)
if(NOT _bullet_have MATCHES "^3\\.24\\+")
  message(FATAL_ERROR "Bullet's source package in ${_bullet_tree} is ${_bullet_have}, not 3.24")
endif()
list(APPEND TRAILBOUND_SIM_LIBRARIES "bullet ${_bullet_have}")

# As Debian builds its libraries: single precision (no BT_USE_DOUBLE_PRECISION), -O2,
# NDEBUG, no multithreading, the same unity sources. On Linux and in WebAssembly Bullet
# takes its scalar paths (BT_USE_SSE is for Apple and Windows only), which sum as
# written. Its sinf, cosf, atan2f, ... are the simulation's own (cmake/sim_math_names.h).
# Bullet's own warnings stay quiet and never stop the build; our sources see its headers
# as system headers. It is not instrumented by the sanitizers' build, as Debian's
# library was not.
add_library(trailbound_bullet_lib STATIC
  "${_bullet_tree}/src/btLinearMathAll.cpp"
  "${_bullet_tree}/src/btBulletCollisionAll.cpp"
  "${_bullet_tree}/src/btBulletDynamicsAll.cpp")
target_include_directories(trailbound_bullet_lib SYSTEM PUBLIC "${_bullet_tree}/src")
target_compile_definitions(trailbound_bullet_lib PRIVATE NDEBUG)
target_compile_options(trailbound_bullet_lib PRIVATE -O2 -w -fno-exceptions)
if(NOT TRAILBOUND_WEB)
  target_compile_options(trailbound_bullet_lib PRIVATE -fno-sanitize=all)
endif()
target_link_libraries(trailbound_bullet_lib PUBLIC trailbound_sim_libm)
# Bullet's headers' inline functions (btQuaternion's rotations, btMatrix3x3's Euler
# angles) compute in our sources too: they see the same names.
target_compile_options(trailbound_bullet_lib PUBLIC -include "${PROJECT_SOURCE_DIR}/cmake/sim_math_names.h")
add_library(trailbound_bullet INTERFACE)
target_link_libraries(trailbound_bullet INTERFACE trailbound_bullet_lib)
