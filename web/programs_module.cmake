# The site's one module of the six programs, quillwork.js and quillwork.wasm: every page loads
# the same two files (fetched once, then cached) and names its program. Each program's sources
# are built again as an object library whose main is renamed, beside the libraries the program
# links; a generated main picks the program by name. The programs' own executables stay out of
# the browser build's default target.
set(programs_module_declarations "")
set(programs_module_entries "")
set(programs_module_parts)

function(quillwork_add_to_programs_module program)
  get_target_property(sources ${program} SOURCES)
  get_target_property(folder ${program} SOURCE_DIR)
  list(TRANSFORM sources PREPEND ${folder}/ REGEX "^[^/]")
  set(part ${program}_in_module)
  add_library(${part} OBJECT ${sources})
  set(entry quillwork_main_${program})
  foreach(property COMPILE_DEFINITIONS INCLUDE_DIRECTORIES COMPILE_OPTIONS)
    get_target_property(value ${program} ${property})
    if(value)
      set_property(TARGET ${part} PROPERTY ${property} "${value}")
    endif()
  endforeach()
  target_compile_definitions(${part} PRIVATE main=${entry})
  get_target_property(libraries ${program} LINK_LIBRARIES)
  target_link_libraries(${part} PUBLIC ${libraries})
  set_target_properties(${program} PROPERTIES EXCLUDE_FROM_ALL TRUE)
  set(programs_module_declarations "${programs_module_declarations}int ${entry}(int argc, char** argv);\n" PARENT_SCOPE)
  set(programs_module_entries "${programs_module_entries}    {\"${program}\", ${entry}},\n" PARENT_SCOPE)
  set(programs_module_parts ${programs_module_parts} ${part} PARENT_SCOPE)
endfunction()

function(quillwork_programs_module site)
  set(PROGRAM_DECLARATIONS "${programs_module_declarations}")
  set(PROGRAM_ENTRIES "${programs_module_entries}")
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/programs_module.cpp.in ${CMAKE_CURRENT_BINARY_DIR}/programs_module.cpp @ONLY)
  add_executable(quillwork ${CMAKE_CURRENT_BINARY_DIR}/programs_module.cpp)
  target_link_libraries(quillwork PRIVATE ${programs_module_parts})
  set_property(TARGET quillwork APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/runtime.js)
  add_custom_command(OUTPUT ${site}/quillwork.js ${site}/quillwork.wasm
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE_DIR:quillwork>/quillwork.wasm ${site}/
    COMMAND ${web_minify} $<TARGET_FILE:quillwork> --compress --mangle -o ${site}/quillwork.js
    DEPENDS quillwork
    COMMENT "Putting the programs' module on the site")
endfunction()
