add_library(brantel_warnings INTERFACE)
target_compile_options(brantel_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
  -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wconversion -Wno-sign-conversion)
# GCC 12 reports overlapping copies inside libstdc++'s own string
# concatenation at -O3 (a known false positive); it says nothing about our code.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(brantel_warnings INTERFACE -Wno-restrict)
endif()
if(BRANTEL_WERROR)
  target_compile_options(brantel_warnings INTERFACE -Werror)
endif()
