# What several back-ends share.
set(sources
  display_keys.cpp
  frame.cpp
  frame_pacer.cpp
  frame_stats.cpp
  gif_file.cpp
  gif_frame_file.cpp
  key_inbox.cpp
  key_waits.cpp
  notice.cpp
  numbered_save.cpp
  pointer_walk.cpp
  recording.cpp
  recording_canvas.cpp
  signal_stats.cpp
  tone_queue.cpp
  window_key_help.cpp)
# What only the window and the terminal use (their key inbox, its screenshots, its waits, the
# tone queue, and the display keys' table, whose page's rows the site's build writes into the
# page's script instead: web/CMakeLists.txt; --help's words for the window's keys), and the GIF
# writer through giflib, a library of this machine, not of the browser's (the page's replays
# record with web/web_gif_file.cpp).
set(not_in_browser
  display_keys.cpp
  gif_file.cpp
  key_inbox.cpp
  key_waits.cpp
  numbered_save.cpp
  tone_queue.cpp
  window_key_help.cpp)
