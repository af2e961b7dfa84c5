# The simulation's transcendental functions (engine/core/sim_libm.h): musl's, from
# Debian's source package of musl (the C library the browser build's own libc is made
# from), compiled here into every build under names of our own, with the simulation's
# floating-point options. Only the single-precision functions the simulation calls, and
# what they call.
include("${CMAKE_CURRENT_LIST_DIR}/debian_source.cmake")
enable_language(C)
# Every source of the project, ours and these, computes with the simulation's options.
add_compile_options(${TRAILBOUND_SIM_FP_OPTIONS})

trailbound_debian_source(musl "" src/math/sinf.c _musl_tree _musl_have)
if(NOT _musl_have MATCHES "^1\\.2\\.")
  message(FATAL_ERROR "musl's source package in ${_musl_tree} is ${_musl_have}, not 1.2")
endif()
# Part of the simulation's version (cmake/write_build_id.cmake).
list(APPEND TRAILBOUND_SIM_LIBRARIES "musl ${_musl_have}")

set(_musl_functions
  sinf cosf tanf asinf acosf atanf atan2f expf logf powf fmodf hypotf
  __sindf __cosdf __tandf __rem_pio2f __rem_pio2_large
  __math_oflowf __math_uflowf __math_xflowf __math_invalidf __math_divzerof
  exp2f_data logf_data powf_data)
list(TRANSFORM _musl_functions PREPEND "${_musl_tree}/src/math/")
list(TRANSFORM _musl_functions APPEND ".c")
add_library(trailbound_sim_libm STATIC ${_musl_functions})
# musl's internal libm.h and its generic fp_arch.h, over the system's standard headers.
target_include_directories(trailbound_sim_libm PRIVATE "${_musl_tree}/src/internal" "${_musl_tree}/arch/generic")
target_compile_definitions(trailbound_sim_libm PRIVATE _GNU_SOURCE "hidden=__attribute__((__visibility__(\"hidden\")))")
target_compile_options(trailbound_sim_libm PRIVATE -std=c99 -O2 -w
                       -include "${PROJECT_SOURCE_DIR}/cmake/sim_math_names.h")
if(NOT TRAILBOUND_WEB)
  target_compile_options(trailbound_sim_libm PRIVATE -fno-sanitize=all)
endif()
