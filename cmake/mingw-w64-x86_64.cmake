# Windows x86-64 with Debian's mingw-w64 cross compiler, in its POSIX threads
# flavour (std::thread and std::mutex need it in GCC 12). The C++ runtime,
# libgcc and the threads library are linked into every program and library,
# so they need nothing beyond the system's own DLLs and each other.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(BRANTEL_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${BRANTEL_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BRANTEL_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${BRANTEL_MINGW_TRIPLET}-windres)

# Headers and libraries come from the cross toolchain only, never from the
# build machine's /usr.
set(CMAKE_FIND_ROOT_PATH /usr/${BRANTEL_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(BRANTEL_STATIC_RUNTIME "-static -static-libgcc -static-libstdc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT ${BRANTEL_STATIC_RUNTIME})
set(CMAKE_SHARED_LINKER_FLAGS_INIT ${BRANTEL_STATIC_RUNTIME})
set(CMAKE_MODULE_LINKER_FLAGS_INIT ${BRANTEL_STATIC_RUNTIME})
