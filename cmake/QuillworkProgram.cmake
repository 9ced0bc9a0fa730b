# The suite's programs, each stated once where it is built. A program of the machine:
#
#   quillwork_program(NAME SOURCES file... SUMMARY text MENU_NAME text [GENERIC_NAME text]
#                     CATEGORIES "A;B;" KEYWORDS "a;b;" [KEYS table.tsv] MANUAL manN/PAGE.N
#                     [OPENS_FILES type/subtype])
#
#   SUMMARY      what it does, one line starting in lower case, as the README's table and the site show
#                it; its desktop entry's Comment is the same line with its first letter upper-case
#   MENU_NAME    the desktop entry's Name; GENERIC_NAME its GenericName (none when left out)
#   CATEGORIES, KEYWORDS   the desktop entry's lists as they stand there, each item ending in ";"
#   KEYS         a table in the program's folder, one line a key or an obvious group of keys:
#                KEY<TAB>what it does, with the key named as a person reads it (Arrows, Space,
#                Q, any key); left out by a program that reads no key. --help lists it (its
#                main hands `program_keys` of the generated program_keys.h to run_program), the
#                manual page's KEYS section names each key with a line @QUILLWORK_KEY KEY@, and
#                the site's page shows it
#   MANUAL       its page under man/, installed as NAME.N: two programs may share one page
#   OPENS_FILES  the MIME type of the files it shows when started with one (its entry: NAME
#                --pictures-folder %f, naming the type)
#
# A command-line tool beside the programs (no desktop entry, no page on the site, no
# screenshot of its own):
#
#   quillwork_tool(NAME SOURCES file... SUMMARY text MANUAL manN/PAGE.N)
#
# Each builds the executable on the services and installs it to bin/, keeps the facts on its
# target and appends NAME to the global property QUILLWORK_PROGRAMS, in the order of the calls:
# that is the order of the top CMakeLists.txt's QUILLWORK_PROGRAM_FOLDERS. Whatever lists the
# programs (manual pages, desktop entries and icons, the site, BUILD/programs.tsv for the
# scripts and the tests, the README's table, the package's description and changelog) reads them
# from there through quillwork_programs() and quillwork_program_fact().

set(quillwork_program_facts KIND SUMMARY MENU_NAME GENERIC_NAME CATEGORIES KEYWORDS KEYS KEY_ROWS MANUAL OPENS_FILES)

function(quillwork_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SUMMARY;MENU_NAME;GENERIC_NAME;CATEGORIES;KEYWORDS;KEYS;MANUAL;OPENS_FILES"
                        "SOURCES")
  foreach(fact MENU_NAME CATEGORIES KEYWORDS)
    if(NOT arg_${fact})
      message(FATAL_ERROR "quillwork_program(${name}): no ${fact}")
    endif()
  endforeach()
  foreach(fact CATEGORIES KEYWORDS)
    if(NOT arg_${fact} MATCHES "^[^ ;][^;]*(;[^ ;][^;]*)*;$")
      message(FATAL_ERROR "quillwork_program(${name}): ${fact} \"${arg_${fact}}\" is not a desktop entry's list (items each ending in \";\")")
    endif()
  endforeach()
  foreach(fact MENU_NAME GENERIC_NAME OPENS_FILES)
    if(arg_${fact} MATCHES "[\t\n\\;]")
      message(FATAL_ERROR "quillwork_program(${name}): ${fact} may not hold a tab, a line end, a backslash or a \";\"")
    endif()
  endforeach()
  if(arg_OPENS_FILES AND NOT arg_OPENS_FILES MATCHES "^[a-z]+/[a-z0-9.+-]+$")
    message(FATAL_ERROR "quillwork_program(${name}): OPENS_FILES \"${arg_OPENS_FILES}\" is not a MIME type")
  endif()
  set(key_rows)
  if(arg_KEYS)
    quillwork_read_keys(key_rows ${name} ${CMAKE_CURRENT_SOURCE_DIR}/${arg_KEYS})
    file(RELATIVE_PATH arg_KEYS ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${arg_KEYS})
  endif()
  _quillwork_add(${name} program)
  _quillwork_keys_header(${name} "${key_rows}")
endfunction()

# --help's keys, from the table: program_keys.h, in a folder of the program's own (whirl's two
# builds share one main), defining `program_keys`, the table's rows (empty for a program that
# reads no key), which the program's main hands to run_program as `.keys`. --help is plain
# ASCII, so the table's minus sign is the keyboard's hyphen-minus there. Written as the build is
# configured, when the table is read.
function(_quillwork_keys_header name rows)
  set(literal "")
  foreach(row IN LISTS rows)
    string(REPLACE "−" "-" row "${row}")
    string(REPLACE "\"" "\\\"" row "${row}")
    string(REPLACE "\t" "\\t" row "${row}")
    string(APPEND literal "\n    \"${row}\\n\"")
  endforeach()
  if(literal STREQUAL "")
    set(literal " \"\"")
  endif()
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/${name}-keys)
  set(header "// Made by the build from the program's keys table (quillwork_program): its keys for --help.\n")
  string(APPEND header "#pragma once\n\n#include <string_view>\n\nnamespace {\n\n"
                       "constexpr std::string_view program_keys =${literal};\n\n}  // namespace\n")
  quillwork_write_file(${folder}/program_keys.h "${header}")
  target_include_directories(${name} PRIVATE ${folder})
endfunction()

function(quillwork_tool name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SUMMARY;MANUAL" "SOURCES")
  _quillwork_add(${name} tool)
endfunction()

# The part of both: checks the facts that every one has, builds, installs and records. Reads the
# caller's arg_ variables and key_rows.
macro(_quillwork_add name kind)
  if(NOT "${name}" MATCHES "^[a-z][a-z0-9]*$")
    message(FATAL_ERROR "quillwork_${kind}(${name}): a name is lower-case letters and digits")
  endif()
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "quillwork_${kind}(${name}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_SOURCES)
    message(FATAL_ERROR "quillwork_${kind}(${name}): no SOURCES")
  endif()
  if(NOT arg_SUMMARY OR arg_SUMMARY MATCHES "[\t\n\\`|;]" OR NOT arg_SUMMARY MATCHES "^[a-z]")
    message(FATAL_ERROR "quillwork_${kind}(${name}): the SUMMARY is one line starting in lower case, without a tab, backslash, backquote, \"|\" or \";\": \"${arg_SUMMARY}\"")
  endif()
  if(NOT arg_MANUAL MATCHES "^man([1-9])/[a-z0-9]+\\.([1-9])$")
    message(FATAL_ERROR "quillwork_${kind}(${name}): MANUAL is a page manN/PAGE.N under man/, not \"${arg_MANUAL}\"")
  endif()
  if(NOT CMAKE_MATCH_1 STREQUAL CMAKE_MATCH_2)
    message(FATAL_ERROR "quillwork_${kind}(${name}): the page ${arg_MANUAL} is not in its section's folder")
  endif()
  if(NOT EXISTS ${PROJECT_SOURCE_DIR}/man/${arg_MANUAL})
    message(FATAL_ERROR "quillwork_${kind}(${name}): there is no man/${arg_MANUAL}")
  endif()

  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE quillwork::services)
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

  set(arg_KIND ${kind})
  set(arg_KEY_ROWS "${key_rows}")
  foreach(fact IN LISTS quillwork_program_facts)
    set_property(TARGET ${name} PROPERTY QUILLWORK_${fact} "${arg_${fact}}")
  endforeach()
  set_property(GLOBAL APPEND PROPERTY QUILLWORK_PROGRAMS ${name})
endmacro()

# The rows of a keys table as a list of "KEY<TAB>what it does"; the table is read again when it
# changes, since the site's pages are made from it as the build is configured.
function(quillwork_read_keys out name table)
  if(NOT EXISTS ${table})
    message(FATAL_ERROR "quillwork_program(${name}): there is no keys table ${table}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
  file(READ ${table} text)
  if(NOT text MATCHES "\n$")
    message(FATAL_ERROR "${table}: the last line has no line end")
  endif()
  string(REGEX REPLACE "\n$" "" text "${text}")
  if(text MATCHES "[;\\\r]")
    message(FATAL_ERROR "${table}: a key table holds no \";\", backslash or carriage return")
  endif()
  string(REPLACE "\n" ";" lines "${text}")
  set(rows)
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[^\t ][^\t]*\t[^\t ][^\t]*$")
      message(FATAL_ERROR "${table}: \"${line}\" is not KEY<TAB>what it does")
    endif()
    list(APPEND rows "${line}")
  endforeach()
  set(${out} "${rows}" PARENT_SCOPE)
endfunction()

# The programs recorded so far, in the order of their calls; with KIND program or tool only those.
function(quillwork_programs out)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "KIND" "")
  get_property(all GLOBAL PROPERTY QUILLWORK_PROGRAMS)
  set(names)
  foreach(name IN LISTS all)
    get_property(kind TARGET ${name} PROPERTY QUILLWORK_KIND)
    if(NOT arg_KIND OR kind STREQUAL arg_KIND)
      list(APPEND names ${name})
    endif()
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

# One fact of a program (SUMMARY, MANUAL, ...), empty when it has none; KEYS is the table's path
# from the source tree's top, KEY_ROWS its rows.
function(quillwork_program_fact out name fact)
  if(NOT fact IN_LIST quillwork_program_facts)
    message(FATAL_ERROR "quillwork_program_fact: no fact ${fact}")
  endif()
  get_property(value TARGET ${name} PROPERTY QUILLWORK_${fact})
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# The summary as the start of a sentence: its first letter upper-case.
function(quillwork_sentence_case out text)
  string(SUBSTRING "${text}" 0 1 first)
  string(SUBSTRING "${text}" 1 -1 rest)
  string(TOUPPER "${first}" first)
  set(${out} "${first}${rest}" PARENT_SCOPE)
endfunction()

# Names as a sentence reads them: "a", "a and b", "a, b and c".
function(quillwork_names_in_words out)
  set(names ${ARGN})
  list(LENGTH names count)
  if(count LESS 2)
    set(${out} "${names}" PARENT_SCOPE)
    return()
  endif()
  list(POP_BACK names last)
  list(JOIN names ", " words)
  set(${out} "${words} and ${last}" PARENT_SCOPE)
endfunction()

# A text broken at blanks into lines of at most `width` characters, the first starting with
# `first`, the others with `indent` (both counting towards the width).
function(quillwork_wrap_text out text width first indent)
  string(REPLACE " " ";" words "${text}")
  set(wrapped "")
  set(line "${first}")
  set(line_start "${first}")
  foreach(word IN LISTS words)
    if(line STREQUAL line_start)
      set(candidate "${line}${word}")
    else()
      set(candidate "${line} ${word}")
    endif()
    string(LENGTH "${candidate}" length)
    if(length GREATER width AND NOT line STREQUAL line_start)
      string(APPEND wrapped "${line}\n")
      set(line "${indent}${word}")
      set(line_start "${indent}")
    else()
      set(line "${candidate}")
    endif()
  endforeach()
  set(${out} "${wrapped}${line}" PARENT_SCOPE)
endfunction()

# Writes a file made at configure time only when its text changes, so that what depends on it
# is not made again for nothing.
function(quillwork_write_file path text)
  file(WRITE ${path}.new "${text}")
  file(COPY_FILE ${path}.new ${path} ONLY_IF_DIFFERENT)
  file(REMOVE ${path}.new)
endfunction()

# The list for the scripts and the README, written once every program is recorded:
# BUILD/programs.tsv, a line a program in the order of the list (tools/make-screenshots and
# tests/packaging/check-package read it), and BUILD/readme/programs.md, the README's table of the
# programs (tools/make-readme-tables puts it into README.md).
function(quillwork_write_program_list)
  quillwork_programs(programs)
  quillwork_programs(machine_programs KIND program)
  set(list "# name\tkind\tmanual page as installed\topens files of the type\tkeys table\tsummary\n")
  foreach(name IN LISTS programs)
    set(row "${name}")
    foreach(fact KIND MANUAL OPENS_FILES KEYS SUMMARY)
      quillwork_program_fact(value ${name} ${fact})
      if(fact STREQUAL "MANUAL")
        string(REGEX REPLACE "/.*\\.([1-9])$" "/${name}.\\1" value "${value}")
      elseif(value STREQUAL "")
        set(value "-")
      endif()
      string(APPEND row "\t${value}")
    endforeach()
    string(APPEND list "${row}\n")
  endforeach()
  quillwork_write_file(${PROJECT_BINARY_DIR}/programs.tsv "${list}")

  # In the README each name of the suite in a summary is code, as the README writes names.
  set(table "| program | what it does |\n|---|---|\n")
  foreach(name IN LISTS machine_programs)
    quillwork_program_fact(summary ${name} SUMMARY)
    foreach(other IN LISTS programs)
      string(REGEX REPLACE "(^|[^a-z0-9])${other}([^a-z0-9]|$)" "\\1`${other}`\\2" summary "${summary}")
    endforeach()
    string(APPEND table "| `${name}` | ${summary} |\n")
  endforeach()
  quillwork_write_file(${PROJECT_BINARY_DIR}/readme/programs.md "${table}")
endfunction()
