#include "tk2v/platform/NativeWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <epoxy/egl.h>
#include <epoxy/glx.h>
// Xlib's names (Window, None, Status...) stay in this file.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace platform {
namespace {

bool x11Info(void* sdlWindow, SDL_SysWMinfo& info) {
    SDL_VERSION(&info.version);
    return sdlWindow && SDL_GetWindowWMInfo(static_cast<SDL_Window*>(sdlWindow), &info) &&
           info.subsystem == SDL_SYSWM_X11;
}

// The window a window property names; 0 when it names none.
::Window windowProperty(Display* display, ::Window window, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    ::Window named = 0;
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                           &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1)
        named = *reinterpret_cast<const unsigned long*>(data);
    if (data)
        XFree(data);
    return named;
}

// A window named by a property may be gone; asking for it then is an X error, which must not end the
// program.
int ignoreError(Display*, XErrorEvent*) {
    return 0;
}

bool g_copyRefused = false;

int noteRefusedCopy(Display*, XErrorEvent*) {
    g_copyRefused = true;
    return 0;
}

} // namespace

bool nativeWindowSize(void* sdlWindow, Point& size) {
    SDL_SysWMinfo info;
    if (!x11Info(sdlWindow, info))
        return false;
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &width, &height, &border,
                      &depth))
        return false;
    size = {i32(width), i32(height)};
    return true;
}

bool nativeClientArea(void* sdlWindow, Rect& area) {
    Point size;
    SDL_SysWMinfo info;
    if (!nativeWindowSize(sdlWindow, size) || !x11Info(sdlWindow, info))
        return false;
    Display* display = info.info.x11.display;
    ::Window child = 0;
    if (!XTranslateCoordinates(display, info.info.x11.window, DefaultRootWindow(display), 0, 0, &area.x,
                               &area.y, &child))
        return false;
    area.w = size.x;
    area.h = size.y;
    return true;
}

bool nativeCursorPosition(void* sdlWindow, Point& client) {
    SDL_SysWMinfo info;
    if (!x11Info(sdlWindow, info))
        return false;
    ::Window root = 0, child = 0;
    int rootX = 0, rootY = 0;
    unsigned mask = 0;
    return XQueryPointer(info.info.x11.display, info.info.x11.window, &root, &child, &rootX, &rootY,
                         &client.x, &client.y, &mask);
}

bool nativeCopiesToWindow(void* sdlWindow) {
    SDL_SysWMinfo info;
    return x11Info(sdlWindow, info) && glXGetCurrentContext() &&
           epoxy_has_glx_extension(info.info.x11.display, DefaultScreen(info.info.x11.display),
                                   "GLX_MESA_copy_sub_buffer");
}

bool nativeCopyToWindow(void* sdlWindow, const std::vector<Rect>& areas, i32 height) {
    SDL_SysWMinfo info;
    if (!x11Info(sdlWindow, info))
        return false;
    Display* display = info.info.x11.display;
    // An X error ends the program unless it is caught: errors of earlier requests go to the handler
    // that was in place for them, those of the copies come back here.
    XSync(display, False);
    g_copyRefused = false;
    const auto previous = XSetErrorHandler(noteRefusedCopy);
    for (const Rect& area : areas)
        glXCopySubBufferMESA(display, info.info.x11.window, area.x, height - area.y - area.h, area.w, area.h);
    XSync(display, False);
    XSetErrorHandler(previous);
    return !g_copyRefused;
}

bool nativeSwapKeepsPicture() {
    const EGLDisplay display = eglGetCurrentDisplay();
    const EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    if (display == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE)
        return false;
    EGLint behaviour = 0;
    if (eglQuerySurface(display, surface, EGL_SWAP_BEHAVIOR, &behaviour) && behaviour == EGL_BUFFER_PRESERVED)
        return true;
    // Only a pbuffer answers this; a window or pixmap surface leaves the value as it was.
    constexpr EGLint kUnanswered = -1;
    EGLint largest = kUnanswered;
    return eglQuerySurface(display, surface, EGL_LARGEST_PBUFFER, &largest) && largest != kUnanswered;
}

// The manager names a check window of its own on the root window, and the check window names itself;
// a name left behind by a manager that has ended names nothing, or another window.
bool windowManagerRunning(void* sdlWindow) {
    SDL_SysWMinfo info;
    if (!x11Info(sdlWindow, info))
        return true;
    Display* display = info.info.x11.display;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, info.info.x11.window, &attributes))
        return true;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const ::Window named = windowProperty(display, attributes.root, check);
    if (!named)
        return false;
    XSync(display, False);
    const auto previous = XSetErrorHandler(ignoreError);
    const bool running = windowProperty(display, named, check) == named;
    XSync(display, False);
    XSetErrorHandler(previous);
    return running;
}

} // namespace platform
