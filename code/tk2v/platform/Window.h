#pragma once
#include "tk2v/platform/Rect.h"
#include "tk2v/util/types.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace platform {

// Window message ids, with the values the engine's window procedure was written against.
constexpr u32 WM_DESTROY = 0x0002;
constexpr u32 WM_SIZE = 0x0005;
constexpr u32 WM_PAINT = 0x000F;
constexpr u32 WM_CLOSE = 0x0010;
constexpr u32 WM_QUIT = 0x0012;
constexpr u32 WM_ACTIVATEAPP = 0x001C;
constexpr u32 WM_SETCURSOR = 0x0020;
constexpr u32 WM_SYSCOMMAND = 0x0112;
constexpr u32 WM_MOUSEMOVE = 0x0200;
constexpr u32 WM_ENTERMENULOOP = 0x0211;
constexpr u32 WM_EXITMENULOOP = 0x0212;
constexpr u32 WM_ENTERSIZEMOVE = 0x0231;
constexpr u32 WM_EXITSIZEMOVE = 0x0232;
constexpr u32 WM_USER = 0x0400;

// WM_SIZE first parameter.
constexpr u32 SIZE_RESTORED = 0;
constexpr u32 SIZE_MINIMIZED = 1;
constexpr u32 SIZE_MAXIMIZED = 2;
// WM_SYSCOMMAND first parameter.
constexpr u32 SC_KEYMENU = 0xF100;
constexpr u32 SC_SCREENSAVE = 0xF140;
constexpr u32 SC_MONITORPOWER = 0xF170;
// WM_SETCURSOR hit-test code (low half of the second parameter).
constexpr u32 HTCLIENT = 1;
// WM_MOUSEMOVE button flags.
constexpr u32 MK_LBUTTON = 0x0001;
constexpr u32 MK_RBUTTON = 0x0002;
constexpr u32 MK_MBUTTON = 0x0010;

// Packs two 16-bit values the way size and mouse messages carry them (low = x or width).
constexpr std::intptr_t makeLParam(i32 low, i32 high) {
    return std::intptr_t((u32(high) & 0xFFFF) << 16 | (u32(low) & 0xFFFF));
}

struct WindowMessage {
    u32 id = 0;
    std::uintptr_t wparam = 0;
    std::intptr_t lparam = 0;
};

using WindowProc = std::function<std::intptr_t(const WindowMessage&)>;

// Space the frame takes around the client area, in pixels.
struct FrameExtents {
    i32 left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const FrameExtents&) const = default;
};

struct WindowConfig {
    std::string title;
    // Where the client area goes when windowed: position on the desktop and size.
    Rect client{0, 0, 1024, 768};
    bool fullscreen = false;
    bool visible = true;
};

// SDL's video drivers that show nothing, and whether SDL_VIDEODRIVER names one of them (as the tests
// do): without that, such a driver is no place for the game's window.
bool isHeadlessDriver(const std::string& driver);
bool headlessDriverRequested();

// Whether the game's window can be shown at all: the video system starts on a driver that shows
// something, or on the headless one a run asked for. Leaves the video system as it found it.
bool displayAvailable();

// The display the window system is asked for: DISPLAY, or WAYLAND_DISPLAY where DISPLAY names none;
// empty when neither does.
std::string namedDisplay();
// Why no display could be opened, for the player: the display named that cannot be opened, or that
// none is named ("DISPLAY is not set.", "DISPLAY is empty.").
std::string displayProblem();
// Whether two display names name the same display (":1", ":1.0" and "unix:1" do); an empty name names
// none.
bool sameDisplay(const std::string& a, const std::string& b);

// The game's one top-level window: a fixed-size captioned window or a borderless one covering the
// desktop, with a message queue in the shape the engine's window procedure expects. The window manager
// may offer to resize the captioned window, as it must for its maximise button: a maximised window
// reports WM_SIZE with SIZE_MAXIMIZED, and any other size it is given is undone.
class Window {
public:
    // Null when the video system or the window cannot be made, also when SDL could only fall back to
    // a driver that shows nothing.
    static std::unique_ptr<Window> create(const WindowConfig& config);
    // Sends WM_DESTROY to the procedure, then closes the window.
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void setFullscreen();
    void setWindowed(const Rect& client);
    bool isFullscreen() const { return m_fullscreen; }
    // How far the window has come in its last change of form, judged by its client area at this call
    // against the one it had when the change was asked and at the previous call. A window manager
    // carries such requests out in its own time (late, on a busy machine), and frames or moves the
    // window as it does.
    enum class Form {
        Unanswered, // as it stood when the change was asked: the window system has not acted yet
        Moving,     // changed since the previous call
        Still,      // as at the previous call, elsewhere than asked
        Settled,    // as at the previous call, where asked (full screen: over the whole display;
                    // windowed: on the rectangle given)
    };
    Form form();

    void show();
    void minimise();
    void restore();
    void raise();
    // In front of every other window, with the keyboard, restored if minimised: activated through the
    // window manager, or raised and focused where none runs.
    void bringToFront();
    // Width and height of the client area in window coordinates (mouse positions use these), as the
    // window really stands, also where SDL believes a size that the window system never gave it.
    Point clientSize() const;
    // The client area in pixels of the GL drawable, likewise.
    Point drawableSize() const;
    // The usable desktop of the window's display (without panels and docks).
    Rect workArea() const;
    // The name of the display the window is on, as namedDisplay gives names.
    std::string displayName() const;
    // The frame the window manager puts around the windowed form, also while full screen: asked of the
    // manager before the window is first shown, then as it frames the window. Zero without a manager.
    FrameExtents frameExtents();
    // The mouse position in client coordinates; false while the mouse is not over the window.
    bool cursorPosition(Point& out) const;
    void showCursor(bool visible);
    // Whether the window system may have dropped the window's pixels (the window was exposed, shown or
    // restored) since the last call: what it showed must then be presented again.
    bool takePictureLost() { return std::exchange(m_pictureLost, false); }

    void setProc(WindowProc proc) { m_proc = std::move(proc); }
    // Asks the owner to place the windowed form again, as it placed it at first, where a change of its
    // frame or of the usable desktop leaves the window and its frame no longer whole inside that
    // desktop: a window manager that comes after the window is shown frames it where it stands and
    // moves it down under its title bar. Asked once for each such change, so that a window the window
    // manager or the player puts elsewhere is left there.
    void setRefit(std::function<void()> refit) { m_refit = std::move(refit); }
    // Takes the next message without waiting; false when none is queued.
    bool peek(WindowMessage& out);
    // Waits until a message arrives and takes it.
    void wait(WindowMessage& out);
    // Hands a message to the procedure; 0 when none is set. WM_QUIT is not dispatched.
    std::intptr_t dispatch(const WindowMessage& message);
    // Queues a message for a later peek or wait; safe from any thread.
    void post(const WindowMessage& message);
    void postQuit(i32 code) { post({WM_QUIT, std::uintptr_t(u32(code)), 0}); }

    // The SDL window, for the GL device in this layer.
    void* nativeHandle() const { return m_window; }

private:
    explicit Window(void* window);
    bool take(WindowMessage& out);
    void translate(const void* event);
    void translateWindowEvent(const void* event);
    void translateMouseMotion(const void* event);
    bool isPressMeantForUs(const void* event) const;
    void claimInputFocus();
    // A size other than the one asked for, given to the windowed form, is undone.
    void keepAskedSize(Point size);
    // Asks for a refit where the frame or the usable desktop changed and the window no longer fits.
    void keepOnTheDesktop();
    // The frame SDL takes off a position it is given: none until it has seen the window framed.
    FrameExtents sdlFrame() const;
    void queue(u32 id, std::uintptr_t wparam, std::intptr_t lparam) {
        m_pending.push_back({id, wparam, lparam});
    }
    u32 id() const;

    void* m_window;
    bool m_fullscreen = false;
    // Full screen as a borderless window over the display, where no window manager takes the request.
    bool m_coversDisplay = false;
    WindowProc m_proc;
    std::function<void()> m_refit;
    std::deque<WindowMessage> m_pending;
    bool m_pictureLost = true;
    Point m_askedSize;
    // The client area as the window system has it.
    Rect area() const;
    // A change of form to the client area given is asked from here on.
    void askForm(const Rect& asked);

    Rect m_lastArea;      // at the last call of form()
    Rect m_askedArea;     // by the last change of form
    Rect m_areaWhenAsked; // when it was asked
    bool m_answered = true;
    FrameExtents m_frame;
    // The frame and the usable desktop the windowed form was last placed or found in.
    FrameExtents m_placedFrame;
    Rect m_placedWorkArea;
    // A window manager that answers every undoing with the same size of its own keeps it after a few.
    Point m_refusedSize;
    int m_undoings = 0;
};

} // namespace platform
