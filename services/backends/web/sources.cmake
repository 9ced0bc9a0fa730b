# The browser page: the canvas, keys, the page's typist, its PNGs.
set(sources
  web_backend.cpp
  web_gif_file.cpp
  web_keys.cpp
  web_page.cpp
  web_picture.cpp
  web_png.cpp
  web_typist.cpp)
