# The SDL2 window: presenting, scaling, keys, the speaker, full screen, the desktop (its
# notifications of rescued work among it).
set(sources
  desktop_notification.cpp
  ending_signals.cpp
  full_screen.cpp
  picture_scaling.cpp
  renderer_presenter.cpp
  rescue_notices.cpp
  sdl_display.cpp
  sdl_keys.cpp
  sdl_speaker.cpp
  surface_presenter.cpp
  window_backend.cpp
  window_memory.cpp
  x11_desktop.cpp)
