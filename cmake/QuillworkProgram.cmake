# One program of the suite: an executable on the services, installed to bin/.
function(quillwork_program name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE quillwork::services)
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()
