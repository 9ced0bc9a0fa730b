# What several back-ends share.
set(sources
  frame.cpp
  frame_pacer.cpp
  frame_stats.cpp
  gif_file.cpp
  key_inbox.cpp
  key_waits.cpp
  notice.cpp
  numbered_save.cpp
  pointer_walk.cpp
  recording.cpp
  recording_canvas.cpp
  signal_stats.cpp
  tone_queue.cpp)
# What only the window and the terminal use (their key inbox, its screenshots, its waits and
# the tone queue), and the GIF recordings (giflib is a library of this machine, not of the
# browser's).
set(not_in_browser
  gif_file.cpp
  key_inbox.cpp
  key_waits.cpp
  numbered_save.cpp
  recording.cpp
  recording_canvas.cpp
  tone_queue.cpp)
