# cmake -DOUT=page.js -DPARTS=a.js,b.js,... -P join_page_parts.cmake
# Writes the page's script: its parts one after the other, each as it is. The first part's
# 'use strict' opens the script, so all of it is strict, as each part is on its own.
string(REPLACE "," ";" PARTS "${PARTS}")
set(script "// The page's script: its parts (web/page/), joined by the build. Edit those, not this.\n")
foreach(part IN LISTS PARTS)
  file(READ ${part} text)
  string(APPEND script "\n${text}")
endforeach()
file(WRITE ${OUT} "${script}")
