# The browser build (make web: emcmake cmake -S . -B build-web): the six programs compiled to
# WebAssembly for the pages of web/. The program's loop yields to the browser through ASYNCIFY,
# whose saved stack needs more than the default 4 KiB; the fatal-error path needs C++
# exceptions, which must be JavaScript's here (wasm exceptions break wasm-opt under ASYNCIFY).
# Files live in the machine's memory, kept in the browser's IndexedDB by the page
# (web/storage.js). -Oz with link-time optimisation makes the smallest module, which a visitor
# waits for before the first picture (docs/web.md); -g0 keeps debug information out of the site
# whatever the build type. The page calls the links' codec through ccall and cwrap
# (links/web/link_exports.h). (A plain variable, not a cached one: a build folder configured before
# keeps no older level, and the sizes docs/web.md gives stay those of every build.)
set(QUILLWORK_WEB_OPTIMISATION -Oz -flto)
add_compile_options(${QUILLWORK_WEB_OPTIMISATION} -g0 -fexceptions)
add_link_options(${QUILLWORK_WEB_OPTIMISATION} -g0 -fexceptions
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=FS,ccall,cwrap,UTF8ToString
  --pre-js ${PROJECT_SOURCE_DIR}/web/runtime.js)
