# Makes one manual page of the build from its source in man/: the suite's version and the build's
# date filled in, the line @QUILLWORK_ENVIRONMENT@ replaced by the entries of the machine's
# settings (written by the build from their table), taken as they are, and each line
# @QUILLWORK_KEY KEY@ of its KEYS section by that key in bold and what it does as a sentence,
# from the program's keys table (KEYS; none for a program that reads no key), the page's own
# words about the key following. The page names every key of the table so, in the table's order,
# or the build stops. Every page ends with the suite's copyright and licence.
#   cmake -DSOURCE=PAGE -DOUTPUT=PAGE -DENVIRONMENT=ROFF [-DKEYS=TABLE] -DPROJECT_VERSION=V -DQUILLWORK_DATE=D
#         -P make_manual_page.cmake
set(marker "quillwork-environment-entries")
file(READ ${SOURCE} page)
string(REPLACE "@QUILLWORK_ENVIRONMENT@\n" "${marker}\n" page "${page}")
string(CONFIGURE "${page}" page @ONLY)

# The keys the page names and the keys of the table, each in its order, must be the same.
string(REGEX MATCHALL "@QUILLWORK_KEY [^\n@]+@" page_keys "${page}")
list(TRANSFORM page_keys REPLACE "^@QUILLWORK_KEY (.+)@$" "\\1")
set(rows)
if(KEYS)
  file(STRINGS ${KEYS} rows ENCODING UTF-8)
endif()
set(table_keys ${rows})
list(TRANSFORM table_keys REPLACE "\t.*" "")
if(NOT page_keys STREQUAL table_keys)
  foreach(keys page_keys table_keys)
    list(TRANSFORM ${keys} PREPEND "\"" OUTPUT_VARIABLE quoted)
    list(TRANSFORM quoted APPEND "\"")
    list(JOIN quoted ", " ${keys}_in_words)
  endforeach()
  message(FATAL_ERROR "${SOURCE}: its KEYS section names the keys [${page_keys_in_words}], a line @QUILLWORK_KEY KEY@ "
                      "each, and the program's keys table (${KEYS}) has [${table_keys_in_words}]: the page names every "
                      "key of the table, in the table's order")
endif()
foreach(row IN LISTS rows)
  string(REGEX REPLACE "\t.*" "" key "${row}")
  string(REGEX REPLACE "^[^\t]*\t" "" does "${row}")
  string(SUBSTRING "${does}" 0 1 first)
  string(SUBSTRING "${does}" 1 -1 rest)
  string(TOUPPER "${first}" first)
  string(REPLACE "\"" "\\(dq" quoted "${key}")
  set(entry ".B \"${quoted}\"\n${first}${rest}.")
  string(REPLACE "−" "\\-" entry "${entry}")  # the table's minus sign is roff's
  string(REPLACE "@QUILLWORK_KEY ${key}@" "${entry}" page "${page}")
endforeach()

file(READ ${ENVIRONMENT} environment)
string(REPLACE "${marker}\n" "${environment}" page "${page}")
string(APPEND page ".SH COPYRIGHT\nCopyright 2026 the Quillwork developers.\nReleased under the MIT (Expat) licence: free to use, copy, change and pass on,\nwith no warranty; the whole text is in\n.IR share/doc/quillwork/copyright .\n")
file(WRITE ${OUTPUT} "${page}")
