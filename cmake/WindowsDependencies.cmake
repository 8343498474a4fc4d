# Dependencies of the Windows build. Debian ships no Windows builds of the
# libraries, so the header-only ones are used from Debian's own headers, and
# Dear ImGui, stb and tinyobjloader are compiled here: stb from Debian's
# headers, Dear ImGui and tinyobjloader from Debian's source packages of the
# releases the Linux build links, in the same configuration (ImGui's font code
# on the system's stb, as Debian builds it; the OBJ reader's numbers in single
# precision). Bullet is compiled as on Linux (Bullet.cmake).
find_package(Threads REQUIRED)

# Only the header folders named here, never /usr/include as a whole: the
# cross compiler must not see the build machine's C library.
set(BRANTEL_DEBIAN_HEADERS ${CMAKE_BINARY_DIR}/debian-headers)
file(MAKE_DIRECTORY ${BRANTEL_DEBIAN_HEADERS})
foreach(folder nlohmann CLI stb)
  if(NOT IS_DIRECTORY /usr/include/${folder})
    message(FATAL_ERROR "/usr/include/${folder} is missing: run scripts/setup.sh")
  endif()
  file(CREATE_LINK /usr/include/${folder} ${BRANTEL_DEBIAN_HEADERS}/${folder} SYMBOLIC)
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${BRANTEL_DEBIAN_HEADERS})
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 INTERFACE ${BRANTEL_DEBIAN_HEADERS})

# Linked by name ("stb") where the Linux build links Debian's libstb.
add_library(stb STATIC ${CMAKE_CURRENT_LIST_DIR}/windows/stb_image.c ${CMAKE_CURRENT_LIST_DIR}/windows/stb_font.c)
target_include_directories(stb SYSTEM PUBLIC ${BRANTEL_DEBIAN_HEADERS} ${BRANTEL_DEBIAN_HEADERS}/stb)

# Dear ImGui's sources: fetched into the build folder on first configure.
set(BRANTEL_IMGUI_VERSION 1.86)
set(BRANTEL_IMGUI_SOURCE ${CMAKE_BINARY_DIR}/_deps/imgui-${BRANTEL_IMGUI_VERSION})
if(NOT EXISTS ${BRANTEL_IMGUI_SOURCE}/imgui.cpp)
  execute_process(COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/debian-source.sh ${CMAKE_BINARY_DIR}/_deps libimgui-dev imgui.cpp
    RESULT_VARIABLE fetched)
  if(NOT fetched EQUAL 0 OR NOT EXISTS ${BRANTEL_IMGUI_SOURCE}/imgui.cpp)
    message(FATAL_ERROR "Dear ImGui ${BRANTEL_IMGUI_VERSION}'s sources could not be had from Debian (scripts/debian-source.sh)")
  endif()
endif()
add_library(imgui STATIC
  ${BRANTEL_IMGUI_SOURCE}/imgui.cpp ${BRANTEL_IMGUI_SOURCE}/imgui_draw.cpp
  ${BRANTEL_IMGUI_SOURCE}/imgui_tables.cpp ${BRANTEL_IMGUI_SOURCE}/imgui_widgets.cpp)
target_include_directories(imgui SYSTEM PUBLIC ${BRANTEL_IMGUI_SOURCE} ${BRANTEL_DEBIAN_HEADERS}/stb)
target_compile_definitions(imgui PRIVATE
  IMGUI_DISABLE_STB_RECT_PACK_IMPLEMENTATION "IMGUI_STB_RECT_PACK_FILENAME=<stb/stb_rect_pack.h>"
  IMGUI_DISABLE_STB_TRUETYPE_IMPLEMENTATION "IMGUI_STB_TRUETYPE_FILENAME=<stb/stb_truetype.h>")
target_include_directories(imgui PRIVATE ${BRANTEL_DEBIAN_HEADERS})
target_link_libraries(imgui PUBLIC stb)
add_library(PkgConfig::IMGUI ALIAS imgui)
add_library(PkgConfig::STB ALIAS stb)

include(${CMAKE_CURRENT_LIST_DIR}/Bullet.cmake)

# tinyobjloader, the OBJ reader of the track files: its one source.
set(BRANTEL_TINYOBJ_VERSION 2.0.0~rc10)
set(BRANTEL_TINYOBJ_SOURCE ${CMAKE_BINARY_DIR}/_deps/tinyobjloader-${BRANTEL_TINYOBJ_VERSION})
if(NOT EXISTS ${BRANTEL_TINYOBJ_SOURCE}/tiny_obj_loader.cc)
  execute_process(COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/debian-source.sh ${CMAKE_BINARY_DIR}/_deps
    libtinyobjloader-dev tiny_obj_loader.cc RESULT_VARIABLE fetched)
  if(NOT fetched EQUAL 0 OR NOT EXISTS ${BRANTEL_TINYOBJ_SOURCE}/tiny_obj_loader.cc)
    message(FATAL_ERROR "tinyobjloader ${BRANTEL_TINYOBJ_VERSION}'s sources could not be had from Debian (scripts/debian-source.sh)")
  endif()
endif()
add_library(tinyobjloader STATIC ${BRANTEL_TINYOBJ_SOURCE}/tiny_obj_loader.cc)
target_include_directories(tinyobjloader SYSTEM PUBLIC ${BRANTEL_TINYOBJ_SOURCE})
target_compile_options(tinyobjloader PRIVATE -w)
add_library(PkgConfig::TINYOBJ ALIAS tinyobjloader)
