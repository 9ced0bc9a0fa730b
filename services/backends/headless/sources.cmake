# The scripted machine: its back-end, the key scripts' reader and their typist, which the
# browser uses too (its typist writes the session's key script; a shared run is typed by the
# script's typist).
set(sources
  headless_backend.cpp
  key_script.cpp
  key_script_summary.cpp
  script_typist.cpp)
# The page has no scripted machine: its back-end makes GIF recordings, with giflib.
set(not_in_browser headless_backend.cpp)
