// What the window asks the X server directly, beyond SDL: whether GL would run on a GPU here,
// whether a window manager offers full screen, and a watch on the connection itself. For a
// window that is not on X11 (Wayland, a console) each answers as SDL alone would behave.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>

namespace quillwork {

// True when GL in `window` would most likely draw on a GPU: the X server is on this machine
// (a local socket, not ssh -X) and offers direct rendering (DRI3 or DRI2), and
// LIBGL_ALWAYS_SOFTWARE is not set. Asked without making a GL context.
bool gl_on_gpu_likely(SDL_Window* window);

// True when a window manager runs that offers full screen (_NET_WM_STATE_FULLSCREEN).
bool window_manager_offers_full_screen(SDL_Window* window);

// Where `window` is on the desktop now, asked of the X server (SDL may not have heard of a move
// to 0, 0 on a desktop without a manager); SDL's idea of it elsewhere.
SDL_Point window_position(SDL_Window* window);

// True when the window system's message `message` says that `window` was destroyed (by another
// client: xdotool windowclose, a window manager's kill).
bool destroys_window(const SDL_SysWMmsg& message, SDL_Window* window);

// From now on an X protocol error (a request about a window already gone) does not end the
// program. Called before SDL's video starts.
void let_display_errors_pass();

// From now on the loss of `window`'s X connection (the server gone, an ssh -X session dropped)
// ends the program through end_for_lost_display() instead of Xlib's own exit.
void watch_display_connection(SDL_Window* window);

}  // namespace quillwork
