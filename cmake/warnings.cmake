# Every target of the project builds with warnings as errors.
add_library(trailbound_warnings INTERFACE)
target_compile_options(trailbound_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Werror -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Wcast-align -Woverloaded-virtual -Wconversion -Wsign-conversion
  -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12 reports std::string concatenation as overlapping copies at -O2 (a known
  # false positive of that release).
  target_compile_options(trailbound_warnings INTERFACE -Wno-restrict)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # libc++ 13 only has the experimental coroutine header; coro.h picks it.
  target_compile_options(trailbound_warnings INTERFACE -Wno-deprecated-experimental-coroutine)
endif()
