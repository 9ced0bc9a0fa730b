# The machine and its services.
set(sources
  backend_descriptions.cpp
  code_page_437.cpp
  code_page_437_lookup.cpp
  command_line.cpp
  dump.cpp
  file_attributes.cpp
  file_save.cpp
  files.cpp
  fill_area.cpp
  keyboard.cpp
  line_input.cpp
  machine.cpp
  numbered_file.cpp
  numbers.cpp
  paths.cpp
  pictures_folder.cpp
  png_dump.cpp
  pointer.cpp
  program.cpp
  program_ending.cpp
  raster.cpp
  raster_line.cpp
  save_temporaries.cpp
  screen.cpp
  setting_documents.cpp
  settings.cpp
  shown_name.cpp
  sound.cpp
  text.cpp
  text_file.cpp
  utf8.cpp
  write_fully.cpp)
# The PNG writer is libpng's, a library of this machine: the page's canvas makes the browser's
# PNGs (backends/web/web_png.cpp).
set(not_in_browser png_dump.cpp)
