#pragma once
#include "tk2v/platform/InputDevices.h"
#include "tk2v/platform/Rect.h"
#include "tk2v/util/aTimer.h"
#include "tk2v/util/types.h"

#include <functional>
#include <memory>
#include <vector>

class aAnim;

// The state of a key or mouse button in the current frame.
enum aKeyState : u32 { KEY_UP = 0, KEY_RELEASED = 1, KEY_PRESSED = 2, KEY_HELD = 3 };

// Scan codes of the keys the application frame answers (Alt+Enter, Print Screen).
constexpr u8 DIK_RETURN = 0x1C;
constexpr u8 DIK_LMENU = 0x38;
constexpr u8 DIK_SYSRQ = 0xB7;
constexpr u8 DIK_RMENU = 0xB8;

// Reads keyboard and mouse once a frame into per-key and per-button states, the mouse position in
// back-buffer pixels, the frame's movement and wheel, and double clicks; chooses the cursor.
class aInputServer {
public:
    struct DoubleClick {
        bool clicked = false; // in this frame
        i32 timer = -1;       // milliseconds since the release; -1 idle
        i32 x = 0, y = 0;
    };

    aInputServer();
    ~aInputServer();
    aInputServer(const aInputServer&) = delete;
    aInputServer& operator=(const aInputServer&) = delete;

    void update();
    void initMouse(bool nonExclusive, bool reset);
    void getMousePos(i32& x, i32& y) const;
    void setMousePos(i32 x, i32 y);
    // The window is about to change its form (full screen or windowed): once it stands in its new place,
    // the pointer goes back onto the back-buffer point it shows, if it shows one, and the mouse stays on
    // that point meanwhile.
    void holdPointerPlace();
    void setCursorAnim(const aAnim* anim, u16 hotX, u16 hotY);
    void setSystemCursor(u32 cursor);
    bool anyKeyPressed() const;
    bool anyMouseButtonPressed() const;
    // State 2 or 3.
    bool isMouseButtonDown(u32 button) const;
    // Caps Lock, Num Lock or Scroll Lock (by scan code) is on.
    bool isKeyToggled(u8 scanCode) const;
    // The Shift, Ctrl and Alt keys that read down this frame and the locks that are on, as
    // platform::KeyModifier bits.
    u32 modifiers() const;
    // Alt+Enter was pressed, for this frame: judged by the keys as they came, so a quick one, let go
    // within a frame, counts as well. Its Enter never reads down. One a frame; more wait for the next
    // frames.
    bool altEnterPressed() const { return m_altEnter; }
    // Every key once, for this frame: first the presses this frame's poll read, in the order they were
    // pressed, each with the modifiers it came with (a key pressed and let go within a frame is one of
    // them), then the other keys by code with `frameModifiers`; `recorded` tells a press from those.
    // A key that reads pressed without a press on record (after a failed poll) is one of the others.
    void forEachKey(u8 frameModifiers,
                    const std::function<void(const platform::KeyPress& key, bool recorded)>& visit) const;

    // Read directly by the frame, the GUI and the game.
    aKeyState keyStates[256] = {};
    aKeyState mouseButtons[3] = {};
    DoubleClick doubleClicks[3];
    i32 mouseDx = 0, mouseDy = 0, mouseWheel = 0;
    bool nonExclusive = true;
    u16 hotX = 0, hotY = 0;

private:
    void createKeyboard();
    void acquire(platform::InputDevice device, const char* name);
    // The device failed its poll: whatever it read is void, and a lost one is taken back.
    void recover(platform::InputDevice device, const char* name, platform::Result r);
    void pollKeyboard();
    void pollMouse(i32 elapsedMs);
    void updateDoubleClick(u32 button, i32 elapsedMs);
    void updatePosition(i32 elapsedMs);
    // The back-buffer point the pointer shows; false while it is off the window.
    bool pointerPoint(platform::Point& point) const;
    // The point of the picture the pointer shows; false when it shows none (off the window, or over the
    // bars beside the picture).
    bool pointerOnPicture(platform::Point& at) const;
    // Puts a held pointer back once the window stands in its new place, or in the place the window
    // system keeps it in instead; false while it still waits.
    bool placeHeldPointer(i32 elapsedMs);
    void resetMouse();
    // Where the back buffer is shown in the client area, and its size.
    platform::Rect presentation(platform::Point& backBuffer) const;

    std::unique_ptr<platform::InputDevices> m_devices;
    u8 m_keyBytes[256] = {};
    bool m_altEnter = false;
    std::vector<platform::KeyPress> m_keyPresses;
    u8 m_mouseButtonBytes[4] = {};
    i32 m_mouseX = 0, m_mouseY = 0;
    bool m_pointerHeld = false;
    // How long the window has stood still elsewhere than asked, while the pointer is held.
    i32 m_pointerStillMs = 0;
    aTimer m_timer{0};
};
