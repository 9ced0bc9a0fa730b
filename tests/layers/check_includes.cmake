# Checks that the files of a layer include only what the layer may see: the build keeps the
# other layers off its include path, and this finds the includes that could still reach one,
# by a path that climbs out of the folder or from a folder of the system.
#   cmake -DROOT=DIR -DFOLDERS=a,b -DSEEN=c,d [-DMADE=x.h,y.h] -P check_includes.cmake
# Each of the FOLDERS (under ROOT; its .cpp and .h files, in subfolders too) may include between
# quotes only a header of its own or of the SEEN folders (the public headers the layer links),
# found where the compiler looks: beside the including file, then in the folder itself, then in
# each SEEN folder (a header that the build makes from a template X.h.in counts as found where
# its template is, and one of the MADE headers, which the build writes for each of the FOLDERS,
# counts as the folder's own). Between angle brackets it may include no display library (SDL,
# X11) and nothing by a relative path. Every include that breaks the rule is named, and the check fails.
cmake_policy(SET CMP0057 NEW)  # if(... IN_LIST ...)
foreach(argument ROOT FOLDERS)
  if(NOT DEFINED ${argument})
    message(FATAL_ERROR "check_includes.cmake needs -D${argument}=...")
  endif()
endforeach()
get_filename_component(ROOT ${ROOT} ABSOLUTE)
string(REPLACE "," ";" folders "${FOLDERS}")
string(REPLACE "," ";" seen "${SEEN}")
string(REPLACE "," ";" made "${MADE}")
list(TRANSFORM folders PREPEND ${ROOT}/)
list(TRANSFORM seen PREPEND ${ROOT}/)

# Whether `path` is `folder` or lies under it.
function(lies_in result path folder)
  string(FIND "${path}/" "${folder}/" at)
  if(at EQUAL 0)
    set(${result} TRUE PARENT_SCOPE)
  else()
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()

set(faults)
foreach(folder IN LISTS folders)
  set(allowed ${folder} ${seen})
  file(GLOB_RECURSE files LIST_DIRECTORIES FALSE ${folder}/*.cpp ${folder}/*.h)
  if(NOT files)
    list(APPEND faults "${folder}: no source files to check")
  endif()
  foreach(file IN LISTS files)
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include")
    get_filename_component(beside ${file} DIRECTORY)
    file(RELATIVE_PATH shown ${ROOT} ${file})
    foreach(line IN LISTS lines)
      if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
        set(header ${CMAKE_MATCH_1})
        if(header IN_LIST made)
          continue()
        endif()
        set(found)
        foreach(base IN ITEMS ${beside} ${allowed})
          if(NOT found AND EXISTS ${base}/${header})
            get_filename_component(found ${base}/${header} REALPATH)
          elseif(NOT found AND EXISTS ${base}/${header}.in)  # made by the build from a template there
            get_filename_component(found ${base}/${header}.in REALPATH)
          endif()
        endforeach()
        set(inside FALSE)
        foreach(base IN LISTS allowed)
          get_filename_component(real_base ${base} REALPATH)
          if(found AND NOT inside)
            lies_in(inside ${found} ${real_base})
          endif()
        endforeach()
        if(NOT inside)
          list(APPEND faults "${shown}: ${line}")
        endif()
      elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>")
        if(CMAKE_MATCH_1 MATCHES "^(SDL|X11/)|\\.\\.")
          list(APPEND faults "${shown}: ${line}")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " listed)
  message(FATAL_ERROR "Includes past what the layer may see:\n  ${listed}")
endif()
