# The fuzz build: clang's libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer.
# Libraries get the coverage hooks only (fuzzer-no-link); the fuzz targets link the
# fuzzer's main. Any undefined behaviour stops the run, so the fuzzer reports it. Line
# tables only (-g1): enough for a report to name files and lines, and quicker to build.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "TRAILBOUND_FUZZ needs clang (cmake --preset fuzz)")
endif()
if(TRAILBOUND_TESTS)
  message(FATAL_ERROR "TRAILBOUND_FUZZ builds no tests: configure with -DTRAILBOUND_TESTS=OFF")
endif()
set(_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g1)
add_compile_options(-fsanitize=fuzzer-no-link ${_sanitizers})
add_link_options(-fsanitize=address,undefined)
