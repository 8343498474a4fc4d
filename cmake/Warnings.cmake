add_library(brantel_warnings INTERFACE)
target_compile_options(brantel_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
  -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wconversion -Wno-sign-conversion)
if(BRANTEL_WERROR)
  target_compile_options(brantel_warnings INTERFACE -Werror)
endif()
