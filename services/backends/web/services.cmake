# What the browser build (make web) puts in the services library, included from
# services/CMakeLists.txt: the machine as in every build, the key scripts' reader and what the
# back-ends share, less what their sources.cmake keep out of the browser, and the browser's
# back-end in place of the window and the terminal, with its own table of back-ends. No SDL, no
# libpng, no giflib: PNG dumps go through the page's canvas (web_png.cpp).

# The glyph table's build step runs on the build machine, so it is built with the host's compiler.
find_program(QUILLWORK_HOST_CXX NAMES c++ g++ clang++ REQUIRED)
set(glyph_tool ${CMAKE_CURRENT_BINARY_DIR}/make_glyph_table)
add_custom_command(OUTPUT ${glyph_tool}
  COMMAND ${QUILLWORK_HOST_CXX} -std=c++20 -O1 -o ${glyph_tool} ${CMAKE_CURRENT_SOURCE_DIR}/font/make_glyph_table.cpp -lz
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/font/make_glyph_table.cpp
  COMMENT "Building the glyph table's build step for this machine")

set(backend_folders headless shared web null)
set(backend_entries backends/backends_web.cpp backends/offscreen_machine.cpp)  # the gallery's pictures too
set(machine_libraries)
set(backend_libraries quillwork::links)  # the scripted machine reads run links; the page makes them
