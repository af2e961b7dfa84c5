# Third-party sources that every build compiles itself, so that the native game and the
# browser module run the same code with the same options: Debian's source packages,
# fetched by package name into the build folder (a private source list, so the
# machine's apt setup is not touched) and unpacked with Debian's patches.
#
# trailbound_debian_source(PACKAGE WANT MARKER OUT): the unpacked tree of PACKAGE in
# OUT, fetched once (a later configure finds the tree and leaves it) or again when WANT
# (a Debian version, or "" for whatever bookworm has) is not the tree's. MARKER is a file
# of the tree that shows it whole. OUT_VERSION is set to the tree's Debian version.
function(_trailbound_tree_version tree package marker out)
  set(_v "")
  if(EXISTS "${tree}/debian/changelog" AND EXISTS "${tree}/${marker}")
    file(STRINGS "${tree}/debian/changelog" _first LIMIT_COUNT 1)
    string(REGEX REPLACE "^${package} \\(([^)]+)\\).*" "\\1" _v "${_first}")
  endif()
  set(${out} "${_v}" PARENT_SCOPE)
endfunction()

function(trailbound_debian_source package want marker out_tree out_version)
  set(_dir "${CMAKE_BINARY_DIR}/${package}-src")
  set(_tree "${_dir}/tree")
  _trailbound_tree_version("${_tree}" "${package}" "${marker}" _have)
  if(_have STREQUAL "" OR (NOT want STREQUAL "" AND NOT _have STREQUAL want))
    message(STATUS "Fetching ${package}'s Debian source package ${want} into ${_dir}")
    execute_process(COMMAND sh "${PROJECT_SOURCE_DIR}/cmake/fetch_debian_source.sh" "${_dir}" "${package}" "${want}"
                    RESULT_VARIABLE _rc)
    _trailbound_tree_version("${_tree}" "${package}" "${marker}" _have)
    if(NOT _rc EQUAL 0 OR _have STREQUAL "")
      message(FATAL_ERROR "could not fetch ${package}'s Debian source package into ${_dir} (see the lines above)")
    endif()
  endif()
  set(${out_tree} "${_tree}" PARENT_SCOPE)
  set(${out_version} "${_have}" PARENT_SCOPE)
endfunction()

# The floating-point options of everything the simulation computes with, in both builds:
# no fused multiply-add contraction and no fast-math, so each operation rounds as written.
# (x86-64 and WebAssembly both do float and double arithmetic in SSE-like registers of
# their own width, never x87's.)
set(TRAILBOUND_SIM_FP_OPTIONS -ffp-contract=off -fno-fast-math)
