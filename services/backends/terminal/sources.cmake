# The terminal: its session, key decoding, text, and the graphics screens in sixel, kitty
# graphics or character cells.
set(sources
  cell_picture.cpp
  kitty_images.cpp
  pixel_picture.cpp
  plain_lines.cpp
  sixel_image.cpp
  terminal_backend.cpp
  terminal_input.cpp
  terminal_keys.cpp
  terminal_output.cpp
  terminal_painter.cpp
  terminal_picture.cpp
  terminal_probe.cpp
  terminal_session.cpp)
