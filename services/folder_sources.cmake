# The services' sources are listed once, for both builds: the machine's folder (src/) and each
# back-end's folder name their files in a sources.cmake of their own, which sets
#   sources         the folder's files, by their names in it
#   not_in_browser  those of them that the browser build leaves out (none if unset).
# quillwork_folder_sources(OUT FOLDER...) sets OUT to the files of the FOLDERs (under services/)
# that this build takes, as full paths.
set(quillwork_services_folder ${CMAKE_CURRENT_LIST_DIR})
function(quillwork_folder_sources out)
  set(files)
  foreach(folder IN LISTS ARGN)
    set(sources)
    set(not_in_browser)
    include(${quillwork_services_folder}/${folder}/sources.cmake)
    if(EMSCRIPTEN AND not_in_browser)
      list(REMOVE_ITEM sources ${not_in_browser})
    endif()
    list(TRANSFORM sources PREPEND ${quillwork_services_folder}/${folder}/)
    list(APPEND files ${sources})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()
