# One program of the suite: an executable on the services, installed to bin/.
function(quillwork_program name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE quillwork::services)
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

# A program whose work has not landed yet: it says so and exits with status 1.
function(quillwork_placeholder name)
  set(PROGRAM ${name})
  configure_file(${PROJECT_SOURCE_DIR}/cmake/placeholder_main.cpp.in ${CMAKE_CURRENT_BINARY_DIR}/${name}_placeholder.cpp @ONLY)
  add_executable(${name} ${CMAKE_CURRENT_BINARY_DIR}/${name}_placeholder.cpp)
endfunction()
