# Bullet's LinearMath, BulletCollision and BulletDynamics, compiled into the
# game on both systems from the upstream sources of the installed Debian
# release, each from its one unity source: single precision, no SIMD (Bullet
# chooses none for GCC on either system), no fast-math. The game's states are
# compared bit for bit between the Linux and the Windows build, so nothing may
# let the compiler reorder or fuse floating-point operations. Compiled inside
# the game, its small functions inline into each other and into ours, and the
# calls into it skip the shared library's indirection.
set(BRANTEL_BULLET_VERSION 3.24)
set(BRANTEL_BULLET_SOURCE ${CMAKE_BINARY_DIR}/_deps/bullet-${BRANTEL_BULLET_VERSION})
if(NOT EXISTS ${BRANTEL_BULLET_SOURCE}/src/btBulletDynamicsAll.cpp)
  execute_process(COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/debian-source.sh ${CMAKE_BINARY_DIR}/_deps libbullet-dev
    src/btBulletDynamicsAll.cpp RESULT_VARIABLE fetched)
  if(NOT fetched EQUAL 0 OR NOT EXISTS ${BRANTEL_BULLET_SOURCE}/src/btBulletDynamicsAll.cpp)
    message(FATAL_ERROR "Bullet ${BRANTEL_BULLET_VERSION}'s sources could not be had from Debian (scripts/debian-source.sh)")
  endif()
endif()
set(previous "")
foreach(part LinearMath BulletCollision BulletDynamics)
  add_library(${part} STATIC ${BRANTEL_BULLET_SOURCE}/src/bt${part}All.cpp)
  target_include_directories(${part} SYSTEM PUBLIC ${BRANTEL_BULLET_SOURCE}/src)
  # Optimised in every build type (a debug build's tests step the game a lot),
  # the same level on both systems. It goes into the host's shared library.
  target_compile_options(${part} PRIVATE -w -O2 -ffp-contract=off -fno-fast-math -fno-semantic-interposition)
  set_target_properties(${part} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  # Each of the three is built on the ones before it.
  target_link_libraries(${part} PUBLIC ${previous})
  set(previous ${part})
endforeach()
add_library(PkgConfig::BULLET ALIAS BulletDynamics)
