#pragma once
#include "tk2v/platform/Rect.h"
#include "tk2v/util/types.h"

#include <string>
#include <sys/types.h>
#include <vector>

// An X server of the test's own (Xvfb), without a window manager until one is started: one screen of
// the given size, a black root window, no TCP, on the first free display number, so that tests
// running side by side never share one. It and its window manager are stopped when this goes.
class VirtualXServer {
public:
    // Whether the program can be found on the PATH.
    static bool installed(const char* program = "Xvfb");

    VirtualXServer(i32 width, i32 height);
    ~VirtualXServer();
    VirtualXServer(const VirtualXServer&) = delete;
    VirtualXServer& operator=(const VirtualXServer&) = delete;

    // False when the server did not come up.
    bool running() const { return m_display != nullptr; }
    // The DISPLAY value of the server (":7").
    const std::string& name() const { return m_name; }

    // The screen as 0xRRGGBB words, rows from the top; empty when it cannot be read.
    std::vector<u32> readScreen();
    i32 width() const { return m_width; }
    i32 height() const { return m_height; }
    // Starts openbox and waits until it manages the screen; false when it did not come up.
    bool startWindowManager();
    // Stops the window manager, as a busy machine may keep it from running for a while, or lets it go on.
    void holdWindowManager(bool held);
    // Where the client area of the one mapped application window stands on the screen, also inside a
    // window manager's frame; false while there is none.
    bool findWindow(platform::Rect& out);
    // The whole of that window on the screen: its window manager's frame, or itself without one.
    bool findFrame(platform::Rect& out);
    // Whether the window manager offers the action (a name of _NET_WM_ALLOWED_ACTIONS, such as
    // "_NET_WM_ACTION_MAXIMIZE_HORZ") for the application window, and whether the window is in the
    // state ("_NET_WM_STATE_MAXIMIZED_VERT").
    bool offers(const char* action);
    bool isInState(const char* state);
    // What the window manager does for the maximise button, and for a player dragging the window's
    // edge to a new client size; true once the window has had that size.
    void maximise();
    bool resize(i32 width, i32 height);
    // A window of the test's own over the whole screen, with the keyboard (a window manager has made
    // it its active window once this returns true).
    bool cover();
    // The application window stands in front of every other window and has the keyboard.
    bool applicationInFront();
    // The pointer as the X server's own input: moved to a screen position, then a left click there
    // (pressed, held a little, let go), a tap of the Print Screen key or of Alt+Enter.
    void movePointer(i32 x, i32 y);
    void click();
    void tapPrintScreen();
    void tapAltEnter();
    // Alt+Enter as a tool or a quick hand gives it: Alt down, then, at once or the milliseconds later,
    // Enter down, Enter up and Alt up, one right after the other.
    void quickAltEnter(int altLeadMs);
    // The key (an X keysym) pressed and let go at once.
    void typeKey(unsigned long keysym);
    // Letters, spaces and backspaces ('\b') typed as a tool types them: each key pressed and let go at
    // once, a capital with Shift held around it, the milliseconds between one key and the next.
    void typeText(const std::string& text, int delayMs);
    // Where the pointer stands on the screen.
    platform::Point pointer();
    // Gives the keyboard to whatever window the pointer is over, as a server without a window manager
    // leaves it once a focused window goes: the window that had it is told it lost it.
    void giveKeyboardToThePointer();

private:
    void startServer(i32 width, i32 height);
    void tapKeys(const std::vector<unsigned long>& keysyms);

    // The application window, and the window standing for it among the root window's children.
    bool findApplication(unsigned long& window, unsigned long& topLevel);
    bool findArea(bool withFrame, platform::Rect& out);
    void sendState(const char* first, const char* second);

    pid_t m_pid = -1, m_windowManager = -1;
    std::string m_name;
    void* m_display = nullptr; // the test's own connection (an Xlib Display)
    i32 m_width = 0, m_height = 0;
};
