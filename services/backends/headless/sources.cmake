# The scripted machine: its back-end, and the key scripts' reader, which the browser's typist
# uses too (it writes the session's key script).
set(sources
  headless_backend.cpp
  key_script.cpp
  key_script_summary.cpp)
# The page has no scripted machine: its back-end makes GIF recordings, with giflib.
set(not_in_browser headless_backend.cpp)
