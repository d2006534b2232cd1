#pragma once
#include "tk2v/platform/Rect.h"
#include "tk2v/platform/Window.h"

#include <string>
#include <vector>

namespace platform {

// What the window system itself says about an SDL window, where it can tell (X11).

// The size the window really has; false elsewhere. SDL takes a full-screen window for the desktop's
// size as soon as it asks for it, but without a window manager nobody carries the request out and the
// window keeps its old size.
bool nativeWindowSize(void* sdlWindow, Point& size);

// Where the window's client area stands on the screen and its size, asked of the window system itself;
// false elsewhere.
bool nativeClientArea(void* sdlWindow, Rect& area);

// Where the pointer stands in the window's client coordinates, asked of the window system itself; false
// elsewhere. SDL keeps the place of the last motion, which goes stale when the window moves or grows
// under a pointer that stands still.
bool nativeCursorPosition(void* sdlWindow, Point& client);

// Whether areas of the window's back buffer can be copied to what the window shows, leaving the back
// buffer as it is (GLX's GLX_MESA_copy_sub_buffer, on the current GLX context).
bool nativeCopiesToWindow(void* sdlWindow);
// Copies the areas (client coordinates, rows from the top of a client area this many rows high) of the
// back buffer to what the window shows. False when the window system refused (the back buffer GL drew
// into no longer has the window's size): nothing of it can be relied on then.
bool nativeCopyToWindow(void* sdlWindow, const std::vector<Rect>& areas, i32 height);

// Whether a swap leaves the back buffer of the current EGL surface as it was, so that a present may draw
// into it only what changed: a pbuffer, whose swap does nothing (SDL's offscreen driver), or a surface
// whose swap preserves its buffer. False for a GLX context.
bool nativeSwapKeepsPicture();

// Whether a window manager that follows the desktop conventions manages the window's screen, and so
// carries out a full-screen request; true where the window system is not X11.
bool windowManagerRunning(void* sdlWindow);

// The frame the window manager will put around the window, asked of it before the window is shown
// (X11's _NET_REQUEST_FRAME_EXTENTS); false without a manager that answers within a moment, and where
// the window system is not X11. Once it is answered, SDL knows the frame as well.
bool nativeFrameExtents(void* sdlWindow, FrameExtents& frame);

// The name of the X display the window is on; false where the window system is not X11.
bool nativeDisplayName(void* sdlWindow, std::string& name);

// Brings the window in front of the others with the keyboard: asked of the window manager as a
// player's own request (_NET_ACTIVE_WINDOW), or raised and focused where none runs. False where the
// window system is not X11.
bool nativeActivate(void* sdlWindow);

} // namespace platform
