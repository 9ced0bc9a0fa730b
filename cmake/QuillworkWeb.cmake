# The browser build (make web: emcmake cmake -S . -B build-web): the six programs compiled to
# WebAssembly for the pages of web/. The program's loop yields to the browser through ASYNCIFY,
# whose saved stack needs more than the default 4 KiB; the fatal-error path needs C++
# exceptions, which must be JavaScript's here (wasm exceptions break wasm-opt under ASYNCIFY).
# Files live in the machine's memory, kept in the browser's IndexedDB by the page
# (web/storage.js). -Oz with link-time optimisation makes the smallest module, which a visitor
# waits for before the first picture (docs/web.md); -g0 keeps debug information out of the site
# whatever the build type. The page calls the links' codec through ccall and cwrap
# (links/web/link_exports.h). The rest is for size too: emmalloc is the smaller allocator,
# -fno-rtti leaves out the type names and casts that nothing uses (exceptions keep the types
# they throw), 64-bit numbers pass to JavaScript as BigInts without wrappers, and the runtime
# reads only the settings the pages give it (web/page/machine.js, links.js, web/page_failures.js,
# web/runtime.js); web/c_number.js reads the settings' numbers in its place of strtod. (A plain variable, not a cached one: a build folder configured before keeps
# no older level, and the sizes docs/web.md gives stay those of every build.)
set(QUILLWORK_WEB_OPTIMISATION -Oz -flto)
add_compile_options(${QUILLWORK_WEB_OPTIMISATION} -g0 -fexceptions -fno-rtti)
add_link_options(${QUILLWORK_WEB_OPTIMISATION} -g0 -fexceptions
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1 -sMALLOC=emmalloc -sENVIRONMENT=web -sWASM_BIGINT
  -sEXPORTED_RUNTIME_METHODS=FS,ccall,cwrap,UTF8ToString
  -sINCOMING_MODULE_JS_API=[arguments,instantiateWasm,onAbort,onRuntimeInitialized,preRun,print,printErr,thisProgram]
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/runtime.js" "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/c_number.js")
