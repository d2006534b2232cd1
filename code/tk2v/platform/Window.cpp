#include "tk2v/platform/Window.h"
#include "tk2v/platform/NativeWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

namespace platform {
namespace {

SDL_Window* sdl(void* window) {
    return static_cast<SDL_Window*>(window);
}

// Posted messages travel through SDL's queue so that a blocking wait wakes up for them.
u32 postedEventType() {
    static const u32 type = SDL_RegisterEvents(1);
    return type;
}

Rect displayRect(int display) {
    SDL_Rect r{};
    if (SDL_GetDisplayUsableBounds(display, &r) == 0 && r.w > 0 && r.h > 0)
        return {r.x, r.y, r.w, r.h};
    // Some drivers report success without filling the rectangle.
    r = {};
    if (SDL_GetDisplayBounds(display, &r) == 0 && r.w > 0 && r.h > 0)
        return {r.x, r.y, r.w, r.h};
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(display, &mode) == 0)
        return {0, 0, mode.w, mode.h};
    return {};
}

u32 buttonFlags(u32 state) {
    u32 flags = 0;
    if (state & SDL_BUTTON_LMASK)
        flags |= MK_LBUTTON;
    if (state & SDL_BUTTON_RMASK)
        flags |= MK_RBUTTON;
    if (state & SDL_BUTTON_MMASK)
        flags |= MK_MBUTTON;
    return flags;
}

} // namespace

bool isHeadlessDriver(const std::string& driver) {
    return driver == "offscreen" || driver == "dummy";
}

bool headlessDriverRequested() {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (!asked)
        return false;
    // SDL takes a list of drivers to try, separated by commas.
    std::string list = asked;
    for (size_t start = 0; start <= list.size();) {
        const size_t end = std::min(list.find(',', start), list.size());
        if (isHeadlessDriver(list.substr(start, end - start)))
            return true;
        start = end + 1;
    }
    return false;
}

namespace {

// Wayland finds its compositor's socket in the user's runtime folder, unless it is named by its path.
bool waylandReachable() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* display = std::getenv("WAYLAND_DISPLAY");
    return (runtime && *runtime) || (display && *display == '/');
}

// Unless the run names the drivers itself, SDL tries only those that can show the window here: where
// no Wayland compositor can be reached, a look for one only has the Wayland library complain on stderr
// of a missing runtime folder, which this program does not need.
void chooseVideoDrivers() {
    if (std::getenv("SDL_VIDEODRIVER"))
        return;
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string driver = SDL_GetVideoDriver(i);
        if (isHeadlessDriver(driver) || (driver == "wayland" && !waylandReachable()))
            continue;
        drivers += (drivers.empty() ? "" : ",") + driver;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

// Without a display SDL falls back to a driver that shows nothing: a game nobody can see would run
// until killed. Only a run that asks for such a driver (the tests) gets one.
bool startVideo() {
    // Without this a poll stops at the marker of its last event pump, and a message posted since
    // then (a quit, say) would only show on a second look.
    SDL_SetHint(SDL_HINT_POLL_SENTINEL, "0");
    chooseVideoDrivers();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && isHeadlessDriver(driver) && !headlessDriverRequested()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    return true;
}

} // namespace

bool displayAvailable() {
    if (!startVideo())
        return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

std::string namedDisplay() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* name = std::getenv(variable); name && *name)
            return name;
    return {};
}

namespace {

// An X display name without its screen number and with the local host's name left out.
std::string displayKey(std::string name) {
    const size_t colon = name.rfind(':');
    if (colon == std::string::npos)
        return name;
    if (const size_t dot = name.find('.', colon); dot != std::string::npos)
        name.erase(dot);
    if (name.compare(0, colon, "unix") == 0)
        name.erase(0, colon);
    return name;
}

} // namespace

std::string displayProblem() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (x11 && *x11)
        return std::string("The display \"") + x11 + "\" cannot be opened.";
    if (wayland && *wayland)
        return std::string("The Wayland display \"") + wayland + "\" cannot be opened.";
    return x11 ? "DISPLAY is empty." : "DISPLAY is not set.";
}

bool sameDisplay(const std::string& a, const std::string& b) {
    return !a.empty() && displayKey(a) == displayKey(b);
}

std::unique_ptr<Window> Window::create(const WindowConfig& config) {
    if (!startVideo())
        return nullptr;
    // Some drivers pick the drawing surface's format when the window is made; SDL's default asks for
    // a depth buffer, which nothing here uses and which makes a software rasteriser's every frame
    // into the window cost about twice as much.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    // Resizable, or the window manager offers no maximise button.
    const u32 flags =
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | (config.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    SDL_Window* window = SDL_CreateWindow(config.title.c_str(), config.client.x, config.client.y,
                                          config.client.w > 0 ? config.client.w : 1,
                                          config.client.h > 0 ? config.client.h : 1, flags);
    if (!window) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_DisableScreenSaver();
    std::unique_ptr<Window> made(new Window(window));
    made->m_askedSize = {config.client.w, config.client.h};
    // Known before the window is first placed, the frame keeps the whole window inside the screen.
    nativeFrameExtents(window, made->m_frame);
    if (config.fullscreen)
        made->setFullscreen();
    return made;
}

Window::Window(void* window) : m_window(window) {}

Window::~Window() {
    dispatch({WM_DESTROY, 0, 0});
    SDL_DestroyWindow(sdl(m_window));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

u32 Window::id() const {
    return SDL_GetWindowID(sdl(m_window));
}

// A full-screen request is the window manager's to carry out. Without one the window itself takes the
// whole of its display, borderless; nothing else can come in front of it or take its keys there.
void Window::setFullscreen() {
    // Taken while the window still has its windowed frame.
    frameExtents();
    m_fullscreen = true;
    const int display = SDL_GetWindowDisplayIndex(sdl(m_window));
    SDL_Rect bounds{};
    const bool known =
        SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) == 0 && bounds.w > 0 && bounds.h > 0;
    askForm({bounds.x, bounds.y, bounds.w, bounds.h});
    // Maximised by the window manager on the way here, it would come back maximised.
    if (SDL_GetWindowFlags(sdl(m_window)) & SDL_WINDOW_MAXIMIZED)
        SDL_RestoreWindow(sdl(m_window));
    m_coversDisplay = known && !windowManagerRunning(m_window);
    if (!m_coversDisplay) {
        SDL_SetWindowFullscreen(sdl(m_window), SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_SetWindowBordered(sdl(m_window), SDL_FALSE);
    SDL_SetWindowSize(sdl(m_window), bounds.w, bounds.h);
    SDL_SetWindowPosition(sdl(m_window), bounds.x, bounds.y);
}

// A window manager puts the frame where the window is asked to go, and SDL only takes off the part of
// the frame it has seen: the rest is taken off here, so that the client area lands where it is asked.
void Window::setWindowed(const Rect& client) {
    askForm({client.x, client.y, client.w > 0 ? client.w : 1, client.h > 0 ? client.h : 1});
    if (m_coversDisplay)
        SDL_SetWindowBordered(sdl(m_window), SDL_TRUE);
    else
        SDL_SetWindowFullscreen(sdl(m_window), 0);
    m_coversDisplay = false;
    m_undoings = 0;
    SDL_SetWindowSize(sdl(m_window), m_askedSize.x, m_askedSize.y);
    const FrameExtents seen = sdlFrame();
    SDL_SetWindowPosition(sdl(m_window), client.x - m_frame.left + seen.left,
                          client.y - m_frame.top + seen.top);
    m_fullscreen = false;
    m_placedFrame = m_frame;
    m_placedWorkArea = workArea();
}

Rect Window::area() const {
    Rect area;
    if (!nativeClientArea(m_window, area)) {
        SDL_GetWindowPosition(sdl(m_window), &area.x, &area.y);
        SDL_GetWindowSize(sdl(m_window), &area.w, &area.h);
    }
    return area;
}

void Window::askForm(const Rect& asked) {
    m_askedSize = {asked.w, asked.h};
    m_askedArea = asked;
    m_areaWhenAsked = area();
    m_answered = false;
}

// A window manager may stop for a while between the steps of a change (the size given, the place not
// yet): only the very area asked counts as settled.
Window::Form Window::form() {
    const Rect now = area();
    const bool still = now == m_lastArea;
    m_lastArea = now;
    m_answered = m_answered || now != m_areaWhenAsked;
    if (still && now == m_askedArea)
        return Form::Settled;
    if (!m_answered)
        return Form::Unanswered;
    return still ? Form::Still : Form::Moving;
}

void Window::show() {
    SDL_ShowWindow(sdl(m_window));
}
void Window::minimise() {
    SDL_MinimizeWindow(sdl(m_window));
}
void Window::restore() {
    SDL_RestoreWindow(sdl(m_window));
}
void Window::raise() {
    SDL_RaiseWindow(sdl(m_window));
}

void Window::bringToFront() {
    if (SDL_GetWindowFlags(sdl(m_window)) & SDL_WINDOW_MINIMIZED)
        SDL_RestoreWindow(sdl(m_window));
    if (!nativeActivate(m_window))
        SDL_RaiseWindow(sdl(m_window));
}

Point Window::clientSize() const {
    Point size;
    if (!nativeWindowSize(m_window, size))
        SDL_GetWindowSize(sdl(m_window), &size.x, &size.y);
    return size;
}

Point Window::drawableSize() const {
    Point size;
    // An X window's drawable is its client area, pixel for pixel.
    if (!nativeWindowSize(m_window, size))
        SDL_GL_GetDrawableSize(sdl(m_window), &size.x, &size.y);
    return size;
}

Rect Window::workArea() const {
    int display = SDL_GetWindowDisplayIndex(sdl(m_window));
    return displayRect(display < 0 ? 0 : display);
}

std::string Window::displayName() const {
    std::string name;
    return nativeDisplayName(m_window, name) ? name : namedDisplay();
}

FrameExtents Window::sdlFrame() const {
    FrameExtents f;
    if (SDL_GetWindowBordersSize(sdl(m_window), &f.top, &f.left, &f.bottom, &f.right) != 0)
        return {};
    return f;
}

// The frame is taken from the window as it stands in its windowed form: full screen has none, a
// maximised window has a slimmer one, and a window manager may report none for a moment after it gives
// the window back its frame.
FrameExtents Window::frameExtents() {
    const FrameExtents seen = sdlFrame();
    const bool maximised = SDL_GetWindowFlags(sdl(m_window)) & SDL_WINDOW_MAXIMIZED;
    if (!m_fullscreen && !maximised && seen != FrameExtents{} && clientSize() == m_askedSize)
        m_frame = seen;
    return m_frame;
}

bool Window::cursorPosition(Point& out) const {
    if (SDL_GetMouseFocus() != sdl(m_window))
        return false;
    if (!nativeCursorPosition(m_window, out))
        SDL_GetMouseState(&out.x, &out.y);
    return true;
}

void Window::showCursor(bool visible) {
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

bool Window::take(WindowMessage& out) {
    out = m_pending.front();
    m_pending.pop_front();
    return true;
}

bool Window::peek(WindowMessage& out) {
    SDL_Event event;
    while (m_pending.empty()) {
        if (!SDL_PollEvent(&event))
            return false;
        translate(&event);
    }
    return take(out);
}

void Window::wait(WindowMessage& out) {
    SDL_Event event;
    while (m_pending.empty()) {
        if (SDL_WaitEvent(&event))
            translate(&event);
        else
            SDL_Delay(10);
    }
    take(out);
}

std::intptr_t Window::dispatch(const WindowMessage& message) {
    if (message.id == WM_QUIT || !m_proc)
        return 0;
    return m_proc(message);
}

void Window::post(const WindowMessage& message) {
    SDL_Event event{};
    event.type = postedEventType();
    event.user.windowID = id();
    event.user.code = i32(message.id);
    event.user.data1 = reinterpret_cast<void*>(message.wparam);
    event.user.data2 = reinterpret_cast<void*>(message.lparam);
    SDL_PushEvent(&event);
}

void Window::translate(const void* raw) {
    const SDL_Event& event = *static_cast<const SDL_Event*>(raw);
    if (event.type == SDL_QUIT)
        queue(WM_CLOSE, 0, 0);
    else if (event.type == SDL_WINDOWEVENT && event.window.windowID == id())
        translateWindowEvent(raw);
    else if (event.type == SDL_MOUSEMOTION && event.motion.windowID == id())
        translateMouseMotion(raw);
    else if (isPressMeantForUs(raw))
        claimInputFocus();
    else if (event.type == postedEventType() && event.user.windowID == id())
        queue(u32(event.user.code), reinterpret_cast<std::uintptr_t>(event.user.data1),
              reinterpret_cast<std::intptr_t>(event.user.data2));
}

// Without a window manager the keyboard goes to whatever window the pointer is over, and SDL then
// reports the focus lost (at a switch between window and full screen, for one) and never back, while
// keys and clicks keep arriving: the game would stay paused, deaf to the player pressing on it. A
// press that reaches an unfocused window takes the focus, as a press on a window would elsewhere.
bool Window::isPressMeantForUs(const void* raw) const {
    const SDL_Event& event = *static_cast<const SDL_Event*>(raw);
    if (SDL_GetWindowFlags(sdl(m_window)) & SDL_WINDOW_INPUT_FOCUS)
        return false;
    // SDL gives a key no window while it believes no window of its own has the keyboard.
    if (event.type == SDL_KEYDOWN)
        return event.key.windowID == 0 || event.key.windowID == id();
    return event.type == SDL_MOUSEBUTTONDOWN && event.button.windowID == id();
}

void Window::claimInputFocus() {
    SDL_SetWindowInputFocus(sdl(m_window));
}

void Window::translateWindowEvent(const void* raw) {
    const SDL_WindowEvent& event = static_cast<const SDL_Event*>(raw)->window;
    Point size = clientSize();
    u32 flags = SDL_GetWindowFlags(sdl(m_window));
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
        return queue(WM_CLOSE, 0, 0);
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        SDL_DisableScreenSaver();
        return queue(WM_ACTIVATEAPP, 1, 0);
    case SDL_WINDOWEVENT_FOCUS_LOST:
        SDL_EnableScreenSaver();
        return queue(WM_ACTIVATEAPP, 0, 0);
    case SDL_WINDOWEVENT_EXPOSED:
        m_pictureLost = true;
        keepOnTheDesktop();
        return queue(WM_PAINT, 0, 0);
    case SDL_WINDOWEVENT_MOVED:
        return keepOnTheDesktop();
    case SDL_WINDOWEVENT_MAXIMIZED:
        return queue(WM_SIZE, SIZE_MAXIMIZED, makeLParam(size.x, size.y));
    case SDL_WINDOWEVENT_MINIMIZED:
        return queue(WM_SIZE, SIZE_MINIMIZED, 0);
    case SDL_WINDOWEVENT_SHOWN:
        m_pictureLost = true;
        return;
    case SDL_WINDOWEVENT_RESTORED:
        m_pictureLost = true;
        return queue(WM_SIZE, SIZE_RESTORED, makeLParam(size.x, size.y));
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // Maximising and minimising report themselves; this is a plain resize.
        if (!(flags & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED))) {
            keepAskedSize(size);
            keepOnTheDesktop();
            queue(WM_SIZE, SIZE_RESTORED, makeLParam(size.x, size.y));
        }
        return;
    case SDL_WINDOWEVENT_ENTER:
        return queue(WM_SETCURSOR, 0, makeLParam(HTCLIENT, 0));
    default:
        return;
    }
}

// The window is resizable only so that the window manager offers to maximise it. A player dragging
// its edge gives one size after another, each undone; a manager that holds the window to a size of
// its own (a tiling one) answers every undoing with that size, and keeps it after a few.
void Window::keepAskedSize(Point size) {
    constexpr int kUndoings = 4;
    if (m_fullscreen || size == m_askedSize) {
        m_undoings = 0;
        return;
    }
    if (size != m_refusedSize) {
        m_refusedSize = size;
        m_undoings = 0;
    }
    if (m_undoings++ < kUndoings)
        SDL_SetWindowSize(sdl(m_window), m_askedSize.x, m_askedSize.y);
}

// A window manager reports the frame it puts around the window as it moves the window into it, and the
// window is exposed once framed: by then the frame is known here.
void Window::keepOnTheDesktop() {
    const u32 flags = SDL_GetWindowFlags(sdl(m_window));
    if (m_fullscreen || !m_refit || (flags & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)))
        return;
    const FrameExtents frame = frameExtents();
    const Rect work = workArea();
    if (frame == m_placedFrame && work == m_placedWorkArea)
        return;
    m_placedFrame = frame;
    m_placedWorkArea = work;
    const Rect client = area();
    const Rect framed{client.x - frame.left, client.y - frame.top, client.w + frame.left + frame.right,
                      client.h + frame.top + frame.bottom};
    if (work.intersect(framed) != framed)
        m_refit();
}

void Window::translateMouseMotion(const void* raw) {
    const SDL_MouseMotionEvent& motion = static_cast<const SDL_Event*>(raw)->motion;
    queue(WM_SETCURSOR, 0, makeLParam(HTCLIENT, WM_MOUSEMOVE));
    queue(WM_MOUSEMOVE, buttonFlags(motion.state), makeLParam(motion.x, motion.y));
}

} // namespace platform
