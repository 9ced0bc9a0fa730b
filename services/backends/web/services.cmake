# The services library of the browser build (make web), included from services/CMakeLists.txt:
# the machine and its services as in every build, the scripted machine and what back-ends share,
# and the browser's back-end in place of the window and the terminal. No SDL, no libpng: PNG
# dumps go through the page's canvas (web_png.cpp).
# (Files of the build machine, not of the browser's sysroot that the toolchain searches.)
find_file(QUILLWORK_FONT_CP865 cp865-8x8.psf.gz PATHS /usr/share/consolefonts NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_file(QUILLWORK_FONT_CP850 cp850-8x8.psf.gz PATHS /usr/share/consolefonts NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT QUILLWORK_FONT_CP865 OR NOT QUILLWORK_FONT_CP850)
  message(FATAL_ERROR "The 8x8 console fonts cp865-8x8 and cp850-8x8 are missing: install the Debian package console-data")
endif()

# The glyph table's build step runs on the build machine, so it is built with the host's compiler.
find_program(QUILLWORK_HOST_CXX NAMES c++ g++ clang++ REQUIRED)
set(glyph_tool ${CMAKE_CURRENT_BINARY_DIR}/make_glyph_table)
add_custom_command(OUTPUT ${glyph_tool}
  COMMAND ${QUILLWORK_HOST_CXX} -std=c++20 -O1 -o ${glyph_tool} ${CMAKE_CURRENT_SOURCE_DIR}/font/make_glyph_table.cpp -lz
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/font/make_glyph_table.cpp
  COMMENT "Building the glyph table's build step for this machine")
set(glyph_table ${CMAKE_CURRENT_BINARY_DIR}/glyphs.cpp)
add_custom_command(OUTPUT ${glyph_table}
  COMMAND ${glyph_tool} ${QUILLWORK_FONT_CP865} ${QUILLWORK_FONT_CP850} ${glyph_table}
  DEPENDS ${glyph_tool} ${QUILLWORK_FONT_CP865} ${QUILLWORK_FONT_CP850}
  COMMENT "Making the code page 437 glyph table")

# Every service and every shared part of the native build, found by folder so that the two
# builds keep the same machine; out stay the native PNG writer (the page's canvas makes PNGs),
# what only the window and the terminal use (their key inbox, its screenshots, its waits, the
# tone queue, and the display keys' table, whose page's rows the site's build writes into the
# page's script instead: web/CMakeLists.txt), and the GIF recordings (giflib is a library of this
# machine, not of the browser's), with the scripted machine that makes them: the page has
# neither. The browser's table of back-ends stands in for the native one.
file(GLOB web_service_sources CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/backends/headless/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/backends/shared/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/backends/web/*.cpp)
list(REMOVE_ITEM web_service_sources ${CMAKE_CURRENT_SOURCE_DIR}/src/png_dump.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/backends/shared/display_keys.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/backends/shared/key_inbox.cpp ${CMAKE_CURRENT_SOURCE_DIR}/backends/shared/key_waits.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/backends/shared/numbered_save.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/backends/shared/tone_queue.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/backends/shared/gif_file.cpp ${CMAKE_CURRENT_SOURCE_DIR}/backends/shared/recording.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/backends/shared/recording_canvas.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/backends/headless/headless_backend.cpp)
list(APPEND web_service_sources ${CMAKE_CURRENT_SOURCE_DIR}/backends/backends_web.cpp)
set(web_backend_sources ${web_service_sources})
list(FILTER web_backend_sources INCLUDE REGEX "/backends/")

add_library(quillwork_services STATIC ${web_service_sources} ${glyph_table})
target_include_directories(quillwork_services
  PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
  PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
set_source_files_properties(${web_backend_sources} PROPERTIES INCLUDE_DIRECTORIES ${CMAKE_CURRENT_SOURCE_DIR}/backends)
add_library(quillwork::services ALIAS quillwork_services)
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/src/command_line.cpp PROPERTIES
  COMPILE_DEFINITIONS QUILLWORK_VERSION="${PROJECT_VERSION}")
