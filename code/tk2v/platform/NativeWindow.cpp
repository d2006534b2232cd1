#include "tk2v/platform/NativeWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <epoxy/egl.h>
#include <epoxy/glx.h>
// Xlib's names (Window, None, Status...) stay in this file.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <thread>

namespace platform {
namespace {

bool x11Info(void* sdlWindow, SDL_SysWMinfo& info) {
    SDL_VERSION(&info.version);
    return sdlWindow && SDL_GetWindowWMInfo(static_cast<SDL_Window*>(sdlWindow), &info) &&
           info.subsystem == SDL_SYSWM_X11;
}

// The values of a window property of 32-bit items of the type (Xlib hands them out as longs); empty
// unless the window has the property with exactly `count` of them.
std::vector<unsigned long> propertyValues(Display* display, ::Window window, Atom property, Atom wanted,
                                          long count) {
    Atom type = None;
    int format = 0;
    unsigned long read = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    if (XGetWindowProperty(display, window, property, 0, count, False, wanted, &type, &format, &read, &after,
                           &data) == Success &&
        type == wanted && format == 32 && read == static_cast<unsigned long>(count)) {
        const auto* items = reinterpret_cast<const unsigned long*>(data);
        values.assign(items, items + read);
    }
    if (data)
        XFree(data);
    return values;
}

// The window a window property names; 0 when it names none.
::Window windowProperty(Display* display, ::Window window, Atom property) {
    const std::vector<unsigned long> named = propertyValues(display, window, property, XA_WINDOW, 1);
    return named.empty() ? 0 : named[0];
}

// A window named by a property may be gone; asking for it then is an X error, which must not end the
// program.
int ignoreError(Display*, XErrorEvent*) {
    return 0;
}

bool g_copyRefused = false;

// How long a window manager has to answer for the frame it will put around a window.
constexpr int kFrameAnswerMs = 250;

// The window's _NET_FRAME_EXTENTS (left, right, top, bottom), once its window manager has set it.
bool readFrameExtents(Display* display, ::Window window, FrameExtents& frame) {
    const std::vector<unsigned long> v =
        propertyValues(display, window, XInternAtom(display, "_NET_FRAME_EXTENTS", False), XA_CARDINAL, 4);
    if (v.empty())
        return false;
    frame = {i32(v[0]), i32(v[2]), i32(v[1]), i32(v[3])};
    return true;
}

// A client message to the root window about the window, as the desktop conventions send them.
void sendToRoot(Display* display, ::Window window, const char* message, long first = 0) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, message, False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = first;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureNotifyMask | SubstructureRedirectMask,
               &event);
    XFlush(display);
}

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

bool nativeFrameExtents(void* sdlWindow, FrameExtents& frame) {
    SDL_SysWMinfo info;
    if (!x11Info(sdlWindow, info) || !windowManagerRunning(sdlWindow))
        return false;
    Display* display = info.info.x11.display;
    const ::Window window = info.info.x11.window;
    sendToRoot(display, window, "_NET_REQUEST_FRAME_EXTENTS");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kFrameAnswerMs);
    while (!readFrameExtents(display, window, frame)) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // SDL reads the frame from the property's change, which waits in its queue.
    SDL_PumpEvents();
    return true;
}

bool nativeDisplayName(void* sdlWindow, std::string& name) {
    SDL_SysWMinfo info;
    if (!x11Info(sdlWindow, info))
        return false;
    name = XDisplayString(info.info.x11.display);
    return true;
}

// Source 2 says the request comes from the player (here: starting the game again), which a window
// manager carries out where it would refuse an application that asks for the focus by itself.
bool nativeActivate(void* sdlWindow) {
    SDL_SysWMinfo info;
    if (!x11Info(sdlWindow, info))
        return false;
    Display* display = info.info.x11.display;
    const ::Window window = info.info.x11.window;
    if (windowManagerRunning(sdlWindow)) {
        sendToRoot(display, window, "_NET_ACTIVE_WINDOW", 2);
        return true;
    }
    XRaiseWindow(display, window);
    // Focusing a window that is not shown is an X error, which must not end the program.
    XSync(display, False);
    const auto previous = XSetErrorHandler(ignoreError);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    XSetErrorHandler(previous);
    return true;
}

} // namespace platform
