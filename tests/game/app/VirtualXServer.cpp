/*
 * Runs an Xvfb server as a child process, learns its display number through a pipe, and opens a
 * connection of its own to it, which must offer XTest. Through that connection it reads the root
 * window's pixels, finds the application window by walking the window tree, reads and sends
 * desktop-convention properties and messages, and fakes pointer and key input. The query and input
 * methods do nothing, or report false or empty, while the connection is null. An optional openbox
 * child gets DISPLAY set to this server and can be paused with SIGSTOP. The destructor ends the
 * window manager before the server and waits for each to exit.
 */
#include "VirtualXServer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// The process environment, passed on to the spawned children.
extern char** environ;

namespace {

// Upper bound of 30 s on every wait here: the display number, the window manager's check window
// and waitUntil.
constexpr int ServerStartMs = 30000;

// The header stores the connection as void* and includes no Xlib header; this casts it back.
Display* display(void* d) {
    return static_cast<Display*>(d);
}

void pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Reads the line Xvfb writes once it listens: the number of the display it took.
std::string readDisplayNumber(int fd) {
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ServerStartMs);
    // Polls in 100 ms slices so the deadline is checked even while Xvfb writes nothing.
    while (text.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        char buffer[32];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // End of file comes once every write end is closed. The parent closes its own copy first,
        // so Xvfb exiting ends the wait early.
        if (n <= 0)
            break;
        text.append(buffer, size_t(n));
    }
    const size_t end = text.find('\n');
    // "7\n" gives "7"; no newline before the deadline, or an empty first line, gives an empty
    // string.
    return end == std::string::npos || end == 0 ? std::string() : text.substr(0, end);
}

} // namespace

// Splits PATH at ':' and reports whether any directory holds an executable file of that name.
bool VirtualXServer::installed(const char* program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    // The <= lets a trailing empty entry be tried too. "/usr/bin:/bin" tries "/usr/bin/Xvfb"
    // (0..8), then "/bin/Xvfb" (9..13), then stops at start 14.
    for (size_t start = 0; start <= dirs.size();) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        const std::string file = dirs.substr(start, end - start) + "/" + program;
        if (::access(file.c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// Any failure leaves m_display null, so running() is false. A spawned Xvfb is still ended by the
// destructor through m_pid.
VirtualXServer::VirtualXServer(i32 width, i32 height) {
    startServer(width, height);
    if (m_name.empty())
        return;
    m_display = XOpenDisplay(m_name.c_str());
    if (!m_display)
        return;
    int event = 0, error = 0, major = 0, minor = 0;
    // Every pointer and key method relies on XTest, so a server without it counts as not running.
    if (!XTestQueryExtension(display(m_display), &event, &error, &major, &minor)) {
        XCloseDisplay(display(m_display));
        m_display = nullptr;
        return;
    }
    // The size is read back from the server rather than taken from the arguments; readScreen and
    // cover use it.
    m_width = DisplayWidth(display(m_display), DefaultScreen(display(m_display)));
    m_height = DisplayHeight(display(m_display), DefaultScreen(display(m_display)));
}

void VirtualXServer::startServer(i32 width, i32 height) {
    int pipeFds[2];
    // Both ends are close-on-exec. Only the copy made by dup2 at descriptor 3 survives into Xvfb,
    // because dup2 clears that flag on the new descriptor.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return;
    // Xvfb writes the display number it found free to this descriptor.
    constexpr int NumberFd = 3;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], NumberFd);
    const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (quiet >= 0) {
        posix_spawn_file_actions_adddup2(&actions, quiet, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, quiet, STDERR_FILENO);
    }
    // For example "1280x1024x24": the size at depth 24.
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // -displayfd makes Xvfb pick a free display number itself and write it to descriptor 3.
    std::vector<std::string> args = {
        "Xvfb", "-displayfd", std::to_string(NumberFd), "-screen", "0", screen, "-br", "-nolisten",
        "tcp",  "-noreset"};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, argv.data(), environ) != 0)
        m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (quiet >= 0)
        ::close(quiet);
    // A failed spawn leaves m_pid at -1, so there is nothing to read and m_name stays empty.
    if (m_pid > 0) {
        const std::string number = readDisplayNumber(pipeFds[0]);
        if (!number.empty())
            m_name = ":" + number;
    }
    ::close(pipeFds[0]);
}

// The connection is closed before the server goes. The window manager is resumed first because a
// stopped process does not act on SIGTERM, and waitpid would then block for ever.
VirtualXServer::~VirtualXServer() {
    if (m_display)
        XCloseDisplay(display(m_display));
    holdWindowManager(false);
    // The window manager is ended and reaped before the server it is connected to.
    for (const pid_t pid : {m_windowManager, m_pid})
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            int status = 0;
            ::waitpid(pid, &status, 0);
        }
}

// Returns false without a connection, or when a window manager was already started.
bool VirtualXServer::startWindowManager() {
    if (!m_display || m_windowManager > 0)
        return false;
    // DISPLAY is replaced rather than inherited, so openbox always runs on this server whatever
    // the test's own environment says.
    std::vector<std::string> env = {"DISPLAY=" + m_name};
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("DISPLAY=", 0) != 0)
            env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Unlike in startServer, the files are opened in the child itself, so the parent has nothing
    // to close.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char name[] = "openbox";
    char* argv[] = {name, nullptr};
    if (posix_spawnp(&m_windowManager, "openbox", &actions, nullptr, argv, envp.data()) != 0)
        m_windowManager = -1;
    posix_spawn_file_actions_destroy(&actions);
    if (m_windowManager <= 0)
        return false;
    // A window manager that follows the desktop conventions names its check window on the root.
    Display* d = display(m_display);
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ServerStartMs);
    // Polls every 50 ms until the root carries the property with at least one item, which means
    // openbox has taken the screen.
    while (std::chrono::steady_clock::now() < deadline) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const bool managed = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, AnyPropertyType,
                                                &type, &format, &count, &after, &data) == Success &&
                             count > 0;
        // Xlib may return a buffer even when the result is not used, so it is always freed.
        if (data)
            XFree(data);
        if (managed)
            return true;
        pause(50);
    }
    return false;
}

// Has no effect when no window manager runs; each held call needs a later false, or the destructor
// resumes it.
void VirtualXServer::holdWindowManager(bool held) {
    if (m_windowManager > 0)
        ::kill(m_windowManager, held ? SIGSTOP : SIGCONT);
}

// Fetches the root window in one XGetImage, then copies it pixel by pixel in row-major order
// (index y*width+x), each masked to its low 24 bits.
std::vector<u32> VirtualXServer::readScreen() {
    std::vector<u32> pixels;
    if (!m_display)
        return pixels;
    Display* d = display(m_display);
    XImage* image =
        XGetImage(d, DefaultRootWindow(d), 0, 0, unsigned(m_width), unsigned(m_height), AllPlanes, ZPixmap);
    if (!image)
        return pixels;
    pixels.reserve(size_t(m_width) * size_t(m_height));
    for (i32 y = 0; y < m_height; ++y)
        for (i32 x = 0; x < m_width; ++x)
            pixels.push_back(u32(XGetPixel(image, x, y)) & 0xFFFFFF);
    XDestroyImage(image);
    return pixels;
}

namespace {

// The first viewable window at or below `window` that an application named (its class hint); 0 for
// none. A window manager's frames carry no class, and its own windows stand outside its management.
::Window applicationWindowBelow(Display* d, ::Window window) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, window, &a) || a.map_state != IsViewable || a.override_redirect)
        return 0;
    XClassHint hint{};
    // A window counts when it is drawable, is not the root and carries WM_CLASS. Both strings
    // returned by XGetClassHint are freed.
    if (a.c_class == InputOutput && window != DefaultRootWindow(d) && XGetClassHint(d, window, &hint)) {
        XFree(hint.res_name);
        XFree(hint.res_class);
        return window;
    }
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, window, &root, &parent, &children, &count))
        return 0;
    ::Window found = 0;
    // XQueryTree lists children from bottom to top, so walking backwards finds the topmost
    // candidate first and stops there.
    for (unsigned i = count; i-- > 0 && !found;)
        found = applicationWindowBelow(d, children[i]);
    if (children)
        XFree(children);
    return found;
}

// The window's place on the screen and its size.
platform::Rect screenArea(Display* d, ::Window window) {
    XWindowAttributes a{};
    XGetWindowAttributes(d, window, &a);
    int x = 0, y = 0;
    ::Window child = 0;
    XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    return {x, y, a.width, a.height};
}

// The atoms of a window's atom-list property.
std::vector<Atom> atomList(Display* d, ::Window window, const char* property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<Atom> atoms;
    // At most 64 atoms are read. Xlib hands format-32 data back as an array of long, hence the
    // cast to unsigned long.
    if (XGetWindowProperty(d, window, XInternAtom(d, property, False), 0, 64, False, XA_ATOM, &type, &format,
                           &count, &after, &data) == Success &&
        type == XA_ATOM && format == 32)
        for (unsigned long i = 0; i < count; ++i)
            atoms.push_back(Atom(reinterpret_cast<const unsigned long*>(data)[i]));
    if (data)
        XFree(data);
    return atoms;
}

bool hasAtom(Display* d, ::Window window, const char* property, const char* name) {
    const std::vector<Atom> atoms = atomList(d, window, property);
    return std::find(atoms.begin(), atoms.end(), XInternAtom(d, name, False)) != atoms.end();
}

::Window activeWindow(Display* d) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    ::Window active = 0;
    if (XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_ACTIVE_WINDOW", False), 0, 1, False,
                           XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
        count == 1)
        active = *reinterpret_cast<const unsigned long*>(data);
    if (data)
        XFree(data);
    return active;
}

// The topmost viewable child of the root window that no window manager's own window is.
::Window topmostWindow(Display* d) {
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count))
        return 0;
    ::Window top = 0;
    // Backwards over the bottom-to-top list, so the first viewable match is the topmost.
    for (unsigned i = count; i-- > 0 && !top;) {
        XWindowAttributes a{};
        if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable && !a.override_redirect)
            top = children[i];
    }
    if (children)
        XFree(children);
    return top;
}

// Checks done first, so a condition already true returns at once; otherwise polls every 50 ms for
// up to 30 s.
bool waitUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ServerStartMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        pause(50);
    }
    return true;
}

} // namespace

// Climbs from the application window until the parent is the root. With a window manager, topLevel
// ends as its frame; without one, it is the window itself.
bool VirtualXServer::findApplication(unsigned long& window, unsigned long& topLevel) {
    if (!m_display)
        return false;
    Display* d = display(m_display);
    window = topLevel = applicationWindowBelow(d, DefaultRootWindow(d));
    for (::Window at = window; at;) {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        // The window can vanish between calls; that counts as no application.
        if (!XQueryTree(d, at, &root, &parent, &children, &count))
            return false;
        if (children)
            XFree(children);
        topLevel = at;
        at = parent == root ? 0 : parent;
    }
    // The loop is skipped when no window was found, and the result is then false.
    return window != 0;
}

bool VirtualXServer::findWindow(platform::Rect& out) {
    return findArea(false, out);
}

bool VirtualXServer::findFrame(platform::Rect& out) {
    return findArea(true, out);
}

bool VirtualXServer::findArea(bool withFrame, platform::Rect& out) {
    unsigned long window = 0, topLevel = 0;
    if (!findApplication(window, topLevel))
        return false;
    out = screenArea(display(m_display), withFrame ? topLevel : window);
    return true;
}

// Both this and isInState read the client window's properties, not the frame's.
bool VirtualXServer::offers(const char* action) {
    unsigned long window = 0, topLevel = 0;
    return findApplication(window, topLevel) &&
           hasAtom(display(m_display), window, "_NET_WM_ALLOWED_ACTIONS", action);
}

bool VirtualXServer::isInState(const char* state) {
    unsigned long window = 0, topLevel = 0;
    return findApplication(window, topLevel) && hasAtom(display(m_display), window, "_NET_WM_STATE", state);
}

// Builds a _NET_WM_STATE client message that adds both states at once.
void VirtualXServer::sendState(const char* first, const char* second) {
    unsigned long window = 0, topLevel = 0;
    if (!findApplication(window, topLevel))
        return;
    Display* d = display(m_display);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(d, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1; // add
    event.xclient.data.l[1] = long(XInternAtom(d, first, False));
    event.xclient.data.l[2] = long(XInternAtom(d, second, False));
    event.xclient.data.l[3] = 2; // the player's own request
    // Sent to the root with the substructure masks, so that the window manager receives it rather
    // than the application.
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureNotifyMask | SubstructureRedirectMask, &event);
    XFlush(d);
}

void VirtualXServer::maximise() {
    sendState("_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
}

bool VirtualXServer::resize(i32 width, i32 height) {
    unsigned long window = 0, topLevel = 0;
    if (!findApplication(window, topLevel))
        return false;
    Display* d = display(m_display);
    // Structure events are selected before the resize so its ConfigureNotify cannot be missed.
    XSelectInput(d, window, StructureNotifyMask);
    XResizeWindow(d, window, unsigned(width), unsigned(height));
    XFlush(d);
    XEvent event{};
    // Each poll drains the queued ConfigureNotify events and succeeds only on one with exactly the
    // asked size; intermediate sizes are dropped.
    return waitUntil([&] {
        while (XCheckTypedWindowEvent(d, window, ConfigureNotify, &event))
            if (event.xconfigure.width == width && event.xconfigure.height == height)
                return true;
        return false;
    });
}

bool VirtualXServer::cover() {
    if (!m_display)
        return false;
    Display* d = display(m_display);
    // A borderless window over the whole screen, filled with 0x336633.
    const ::Window cover = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, unsigned(m_width),
                                               unsigned(m_height), 0, 0, 0x336633);
    XMapRaised(d, cover);
    XFlush(d);
    if (!waitUntil([&] {
            XWindowAttributes a{};
            return XGetWindowAttributes(d, cover, &a) && a.map_state == IsViewable;
        }))
        return false;
    // With a window manager, success means it has made the cover its active window. Without one
    // the focus is set directly, and XSync makes sure it has taken effect before returning.
    if (m_windowManager > 0)
        return waitUntil([&] { return activeWindow(d) == cover; });
    XSetInputFocus(d, cover, RevertToParent, CurrentTime);
    XSync(d, False);
    return true;
}

// True only when the application's top-level is the topmost child of the root and the client
// window itself holds the focus.
bool VirtualXServer::applicationInFront() {
    unsigned long window = 0, topLevel = 0;
    if (!findApplication(window, topLevel))
        return false;
    Display* d = display(m_display);
    ::Window focused = 0;
    int revert = 0;
    XGetInputFocus(d, &focused, &revert);
    return topmostWindow(d) == topLevel && focused == window;
}

platform::Point VirtualXServer::pointer() {
    platform::Point at;
    if (!m_display)
        return at;
    Display* d = display(m_display);
    ::Window root = 0, child = 0;
    int x = 0, y = 0;
    unsigned mask = 0;
    // The root coordinates go straight into the Point. Without a connection it stays
    // default-constructed.
    XQueryPointer(d, DefaultRootWindow(d), &root, &child, &at.x, &at.y, &x, &y, &mask);
    return at;
}

void VirtualXServer::movePointer(i32 x, i32 y) {
    if (!m_display)
        return;
    // Screen -1 makes XTest use the current screen; the coordinates are root-relative.
    XTestFakeMotionEvent(display(m_display), -1, x, y, CurrentTime);
    XFlush(display(m_display));
}

// Button 1 is pressed and released with 150 ms in between.
void VirtualXServer::click() {
    if (!m_display)
        return;
    // Held for a few frames, as a hand does.
    XTestFakeButtonEvent(display(m_display), 1, True, CurrentTime);
    XFlush(display(m_display));
    pause(150);
    XTestFakeButtonEvent(display(m_display), 1, False, CurrentTime);
    XFlush(display(m_display));
}

void VirtualXServer::giveKeyboardToThePointer() {
    if (!m_display)
        return;
    // PointerRoot focus sends keys to whatever window is under the pointer.
    XSetInputFocus(display(m_display), PointerRoot, RevertToPointerRoot, CurrentTime);
    XFlush(display(m_display));
}

void VirtualXServer::tapPrintScreen() {
    tapKeys({XK_Print});
}

void VirtualXServer::tapAltEnter() {
    tapKeys({XK_Alt_L, XK_Return});
}

void VirtualXServer::quickAltEnter(int altLeadMs) {
    if (!m_display)
        return;
    Display* d = display(m_display);
    const unsigned alt = XKeysymToKeycode(d, XK_Alt_L), enter = XKeysymToKeycode(d, XK_Return);
    XTestFakeKeyEvent(d, alt, True, CurrentTime);
    // With 0 all four events leave in one flush. Otherwise Alt is flushed alone first, then the
    // rest follow after the pause.
    if (altLeadMs > 0) {
        XFlush(d);
        pause(altLeadMs);
    }
    XTestFakeKeyEvent(d, enter, True, CurrentTime);
    XTestFakeKeyEvent(d, enter, False, CurrentTime);
    XTestFakeKeyEvent(d, alt, False, CurrentTime);
    XFlush(d);
}

void VirtualXServer::typeKey(unsigned long keysym) {
    if (!m_display)
        return;
    Display* d = display(m_display);
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, keysym), True, CurrentTime);
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, keysym), False, CurrentTime);
    XFlush(d);
}

void VirtualXServer::typeText(const std::string& text, int delayMs) {
    if (!m_display)
        return;
    Display* d = display(m_display);
    const unsigned shift = XKeysymToKeycode(d, XK_Shift_L);
    // The server keeps the pace itself (each key's first event waits `delayMs` there): paced by this
    // client, a loaded machine can hand the server two keys at once, and a key let go and pressed again
    // within 2 ms of server time reads as the key held and repeating.
    for (const char c : text) {
        // Capitals become the lower-case keysym with Shift held, for example 'F' gives XK_f inside
        // Shift. Other characters are used as keysyms directly, and '\b' becomes BackSpace.
        const bool capital = c >= 'A' && c <= 'Z';
        const unsigned long keysym = c == '\b' ? XK_BackSpace : capital ? c - 'A' + XK_a : (unsigned long)(c);
        // The last argument of XTestFakeKeyEvent is a delay in milliseconds that the server waits
        // before the event. For a capital the delay goes on the Shift press, and the key itself
        // follows at once.
        const unsigned long wait = (unsigned long)(delayMs);
        if (capital)
            XTestFakeKeyEvent(d, shift, True, wait);
        XTestFakeKeyEvent(d, XKeysymToKeycode(d, keysym), True, capital ? CurrentTime : wait);
        XTestFakeKeyEvent(d, XKeysymToKeycode(d, keysym), False, CurrentTime);
        if (capital)
            XTestFakeKeyEvent(d, shift, False, CurrentTime);
    }
    XFlush(d);
}

// Pressed in order and let go in the reverse order, all held together for a second: a busy game
// (a frame after a switch to full screen and back takes long) still sees them down in one frame.
void VirtualXServer::tapKeys(const std::vector<unsigned long>& keysyms) {
    if (!m_display)
        return;
    Display* d = display(m_display);
    // Presses 100 ms apart, held 1 s, then released in reverse order 50 ms apart. For "Alt+Enter"
    // that is Alt, Enter, then Enter up, Alt up.
    for (const unsigned long keysym : keysyms) {
        XTestFakeKeyEvent(d, XKeysymToKeycode(d, keysym), True, CurrentTime);
        XFlush(d);
        pause(100);
    }
    pause(1000);
    // The i-- > 0 form counts down without underflow and does nothing for an empty list.
    for (size_t i = keysyms.size(); i-- > 0;) {
        XTestFakeKeyEvent(d, XKeysymToKeycode(d, keysyms[i]), False, CurrentTime);
        XFlush(d);
        pause(50);
    }
}
