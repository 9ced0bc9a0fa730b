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
  set_property(TARGET quillwork APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/runtime.js ${CMAKE_CURRENT_SOURCE_DIR}/c_number.js)
  # ASYNCIFY instruments only the functions that can be on the stack when the machine gives the
  # browser its turn (asyncify_only_list.py): found in a first link of the same module, with
  # the functions' names and nothing instrumented but main, as the instrumentation sees it.
  set(probe quillwork_unwinding_probe)
  add_executable(${probe} EXCLUDE_FROM_ALL ${CMAKE_CURRENT_BINARY_DIR}/programs_module.cpp)
  target_link_libraries(${probe} PRIVATE ${programs_module_parts})
  target_link_options(${probe} PRIVATE --profiling-funcs -sASYNCIFY_ONLY=main)
  set_target_properties(${probe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/${probe})
  set_property(TARGET ${probe} APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/runtime.js ${CMAKE_CURRENT_SOURCE_DIR}/c_number.js)
  find_program(QUILLWORK_WASM_DIS wasm-dis REQUIRED)  # binaryen's, which emscripten brings
  find_program(QUILLWORK_PYTHON python3 REQUIRED)
  set(only_list ${CMAKE_CURRENT_BINARY_DIR}/asyncify_only.txt)
  add_custom_command(OUTPUT ${only_list}
    COMMAND ${QUILLWORK_WASM_DIS} $<TARGET_FILE_DIR:${probe}>/${probe}.wasm -o $<TARGET_FILE_DIR:${probe}>/${probe}.wat
    COMMAND ${QUILLWORK_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/asyncify_only_list.py $<TARGET_FILE_DIR:${probe}>/${probe}.wat ${only_list}
    DEPENDS ${probe} ${CMAKE_CURRENT_SOURCE_DIR}/asyncify_only_list.py
    COMMENT "Finding the functions that can be on the stack at the browser's turn")
  add_custom_target(asyncify_only_list DEPENDS ${only_list})
  add_dependencies(quillwork asyncify_only_list)
  target_link_options(quillwork PRIVATE -sASYNCIFY_ONLY=@${only_list})
  set_property(TARGET quillwork APPEND PROPERTY LINK_DEPENDS ${only_list})
  # The module optimised once more as a whole, after ASYNCIFY's instrumentation, which the link
  # optimises only function by function: some 1.5 % smaller as sent. The runtime is one script
  # of its own: its top-level names are shortened too, and those it never uses left out, but
  # for Module, which the pages share with it.
  find_program(QUILLWORK_WASM_OPT wasm-opt REQUIRED)
  add_custom_command(OUTPUT ${site}/quillwork.js ${site}/quillwork.wasm
    COMMAND ${QUILLWORK_WASM_OPT} -Oz --converge $<TARGET_FILE_DIR:quillwork>/quillwork.wasm -o ${site}/quillwork.wasm
    COMMAND ${web_minify} $<TARGET_FILE:quillwork> --compress --mangle reserved=[Module] --toplevel -o ${site}/quillwork.js
    DEPENDS quillwork
    COMMENT "Putting the programs' module on the site")
endfunction()
