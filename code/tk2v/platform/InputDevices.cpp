/*
 * Turns SDL's keyboard, mouse and focus events into InputEvents and applies them, under one mutex,
 * to held keys and buttons, per-key and per-button press queues, an ordered list of key presses,
 * motion and wheel totals and a count of Alt+Enter presses. An installed InputSource that does not
 * let system input through replaces the system's events: its events go through the same apply,
 * drained at the start of each poll. pollKeyboard and pollMouse only work once the device has been
 * created and acquired, and report keys and buttons as bytes of 0x80 or 0. Alt+Enter presses
 * bypass the key state and are taken one at a time by takeAltEnter.
 */
#include "tk2v/platform/InputDevices.h"
#include "tk2v/platform/Window.h"

#include <SDL.h>

#include <array>
#include <cstring>

namespace platform {
namespace {

// A function-local static, so the pointer exists from first use; setInputSource writes it and
// every reader sees the latest one. The source is not owned here.
InputSource*& installedSource() {
    static InputSource* source = nullptr;
    return source;
}

// The source that stands in for the system's input; null when the system's own is read.
InputSource* replacingSource() {
    // A source that lets system input through still supplies pollResult in checkPoll, but neither
    // its events nor its cursor replace the system's.
    InputSource* source = installedSource();
    return source && !source->letsSystemInputThrough() ? source : nullptr;
}

// Pairs an SDL scancode with the one-byte key code the polls index by.
struct KeyPosition {
    SDL_Scancode usage;
    u8 scanCode;
};

// Keys by position; AltGr is the right Alt key.
constexpr KeyPosition kKeyPositions[] = {
    {SDL_SCANCODE_ESCAPE, 0x01},
    {SDL_SCANCODE_1, 0x02},
    {SDL_SCANCODE_2, 0x03},
    {SDL_SCANCODE_3, 0x04},
    {SDL_SCANCODE_4, 0x05},
    {SDL_SCANCODE_5, 0x06},
    {SDL_SCANCODE_6, 0x07},
    {SDL_SCANCODE_7, 0x08},
    {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0A},
    {SDL_SCANCODE_0, 0x0B},
    {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D},
    {SDL_SCANCODE_BACKSPACE, 0x0E},
    {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10},
    {SDL_SCANCODE_W, 0x11},
    {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_R, 0x13},
    {SDL_SCANCODE_T, 0x14},
    {SDL_SCANCODE_Y, 0x15},
    {SDL_SCANCODE_U, 0x16},
    {SDL_SCANCODE_I, 0x17},
    {SDL_SCANCODE_O, 0x18},
    {SDL_SCANCODE_P, 0x19},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
    {SDL_SCANCODE_RETURN, 0x1C},
    {SDL_SCANCODE_LCTRL, 0x1D},
    {SDL_SCANCODE_A, 0x1E},
    {SDL_SCANCODE_S, 0x1F},
    {SDL_SCANCODE_D, 0x20},
    {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22},
    {SDL_SCANCODE_H, 0x23},
    {SDL_SCANCODE_J, 0x24},
    {SDL_SCANCODE_K, 0x25},
    {SDL_SCANCODE_L, 0x26},
    {SDL_SCANCODE_SEMICOLON, 0x27},
    {SDL_SCANCODE_APOSTROPHE, 0x28},
    {SDL_SCANCODE_GRAVE, 0x29},
    {SDL_SCANCODE_LSHIFT, 0x2A},
    {SDL_SCANCODE_BACKSLASH, 0x2B},
    {SDL_SCANCODE_NONUSHASH, 0x2B},
    {SDL_SCANCODE_Z, 0x2C},
    {SDL_SCANCODE_X, 0x2D},
    {SDL_SCANCODE_C, 0x2E},
    {SDL_SCANCODE_V, 0x2F},
    {SDL_SCANCODE_B, 0x30},
    {SDL_SCANCODE_N, 0x31},
    {SDL_SCANCODE_M, 0x32},
    {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34},
    {SDL_SCANCODE_SLASH, 0x35},
    {SDL_SCANCODE_RSHIFT, 0x36},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37},
    {SDL_SCANCODE_LALT, 0x38},
    {SDL_SCANCODE_SPACE, 0x39},
    {SDL_SCANCODE_CAPSLOCK, 0x3A},
    {SDL_SCANCODE_F1, 0x3B},
    {SDL_SCANCODE_F2, 0x3C},
    {SDL_SCANCODE_F3, 0x3D},
    {SDL_SCANCODE_F4, 0x3E},
    {SDL_SCANCODE_F5, 0x3F},
    {SDL_SCANCODE_F6, 0x40},
    {SDL_SCANCODE_F7, 0x41},
    {SDL_SCANCODE_F8, 0x42},
    {SDL_SCANCODE_F9, 0x43},
    {SDL_SCANCODE_F10, 0x44},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
    {SDL_SCANCODE_SCROLLLOCK, 0x46},
    {SDL_SCANCODE_KP_7, 0x47},
    {SDL_SCANCODE_KP_8, 0x48},
    {SDL_SCANCODE_KP_9, 0x49},
    {SDL_SCANCODE_KP_MINUS, 0x4A},
    {SDL_SCANCODE_KP_4, 0x4B},
    {SDL_SCANCODE_KP_5, 0x4C},
    {SDL_SCANCODE_KP_6, 0x4D},
    {SDL_SCANCODE_KP_PLUS, 0x4E},
    {SDL_SCANCODE_KP_1, 0x4F},
    {SDL_SCANCODE_KP_2, 0x50},
    {SDL_SCANCODE_KP_3, 0x51},
    {SDL_SCANCODE_KP_0, 0x52},
    {SDL_SCANCODE_KP_PERIOD, 0x53},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
    {SDL_SCANCODE_F11, 0x57},
    {SDL_SCANCODE_F12, 0x58},
    {SDL_SCANCODE_KP_ENTER, 0x9C},
    {SDL_SCANCODE_RCTRL, 0x9D},
    {SDL_SCANCODE_KP_DIVIDE, 0xB5},
    {SDL_SCANCODE_PRINTSCREEN, 0xB7},
    {SDL_SCANCODE_SYSREQ, 0xB7},
    {SDL_SCANCODE_RALT, 0xB8},
    {SDL_SCANCODE_PAUSE, 0xC5},
    {SDL_SCANCODE_HOME, 0xC7},
    {SDL_SCANCODE_UP, 0xC8},
    {SDL_SCANCODE_PAGEUP, 0xC9},
    {SDL_SCANCODE_LEFT, 0xCB},
    {SDL_SCANCODE_RIGHT, 0xCD},
    {SDL_SCANCODE_END, 0xCF},
    {SDL_SCANCODE_DOWN, 0xD0},
    {SDL_SCANCODE_PAGEDOWN, 0xD1},
    {SDL_SCANCODE_INSERT, 0xD2},
    {SDL_SCANCODE_DELETE, 0xD3},
    {SDL_SCANCODE_LGUI, 0xDB},
    {SDL_SCANCODE_RGUI, 0xDC},
    {SDL_SCANCODE_APPLICATION, 0xDD},
};

// Built once on first call and indexed by SDL scancode; any scancode not listed in kKeyPositions
// stays 0, which translate treats as no key.
const std::array<u8, SDL_NUM_SCANCODES>& scanCodeTable() {
    static const std::array<u8, SDL_NUM_SCANCODES> table = [] {
        std::array<u8, SDL_NUM_SCANCODES> t{};
        for (const KeyPosition& k : kKeyPositions)
            t[k.usage] = k.scanCode;
        return t;
    }();
    return table;
}

// Button numbers of SDL -> left, right, middle, fourth; -1 for the rest.
i32 buttonIndex(u8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    case SDL_BUTTON_X1:
        return 3;
    default:
        return -1;
    }
}

// The byte a poll writes for a key or button: 0x80 when down, 0 when up.
u8 downByte(bool down) {
    return down ? 0x80 : 0;
}

// A burst of Alt+Enters beyond this many is not worth switching the display for, frames later:
// only as many switches wait as keep the burst's parity.
constexpr u8 kMaxAltEnters = 8;

} // namespace

// Null returns to reading the system's input.
void setInputSource(InputSource* source) {
    installedSource() = source;
}

u32 doubleClickTime() {
    return 500;
}

// Scancodes at or past SDL_NUM_SCANCODES give 0 rather than indexing past the table.
u8 scanCodeFromUsbUsage(u32 usage) {
    return usage < SDL_NUM_SCANCODES ? scanCodeTable()[usage] : 0;
}

// The lock toggles are seeded from SDL's current modifier state because press only flips them. The
// watch makes SDL hand every event to onSystemEvent.
InputDevices::InputDevices(Window* window) : m_window(window) {
    const SDL_Keymod mods = SDL_GetModState();
    m_capsLock = mods & KMOD_CAPS;
    m_numLock = mods & KMOD_NUM;
    SDL_AddEventWatch(&InputDevices::onSystemEvent, this);
}

// The watch goes first so no event reaches a half-destroyed object; releaseMouse shows the pointer
// again if an exclusive acquire hid it.
InputDevices::~InputDevices() {
    SDL_DelEventWatch(&InputDevices::onSystemEvent, this);
    releaseMouse();
}

// While a replacing source is installed, system events are dropped here, so the source's events
// and the system's never mix.
int InputDevices::onSystemEvent(void* self, SDL_Event* event) {
    if (!replacingSource())
        static_cast<InputDevices*>(self)->translate(*event);
    return 1;
}

void InputDevices::translate(const SDL_Event& event) {
    InputEvent e;
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        e.code = scanCodeFromUsbUsage(event.key.keysym.scancode);
        // Auto-repeats are dropped so a held key gives one press; keys with no code are dropped
        // too.
        if (event.key.repeat || e.code == 0)
            return;
        e.down = event.type == SDL_KEYDOWN;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const i32 index = buttonIndex(event.button.button);
        if (index < 0)
            return;
        e.type = InputEvent::Button;
        e.code = u32(index);
        e.down = event.type == SDL_MOUSEBUTTONDOWN;
        break;
    }
    case SDL_MOUSEMOTION:
        e.type = InputEvent::Motion;
        e.dx = event.motion.xrel;
        e.dy = event.motion.yrel;
        break;
    case SDL_MOUSEWHEEL:
        e.type = InputEvent::Wheel;
        // Each notch counts WHEEL_DELTA. A flipped event is negated, so a notch reported as +1 but
        // flipped adds -WHEEL_DELTA and the sign does not depend on the system's scrolling
        // direction setting.
        e.wheel = event.wheel.y * WHEEL_DELTA * (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1);
        break;
    case SDL_WINDOWEVENT:
        // Whatever is let go while another window has the focus is never reported here.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // Only held state is cleared: presses already queued before the focus left are still
            // reported.
            std::lock_guard<std::mutex> guard(m_mutex);
            releaseAll();
        }
        return;
    default:
        return;
    }
    // The lock covers only apply; everything above reads the SDL event alone.
    std::lock_guard<std::mutex> guard(m_mutex);
    apply(e);
}

// Callers hold m_mutex.
void InputDevices::apply(const InputEvent& e) {
    switch (e.type) {
    case InputEvent::Key:
        // Codes of 256 or more would index past the 256-entry key arrays.
        if (e.code >= 256)
            return;
        // A press is counted only on an up-to-down change, so a second down without an up between
        // adds nothing.
        if (e.down && !m_keysDown[e.code])
            press(u8(e.code));
        else if (!e.down && e.code == SCAN_RETURN)
            m_altEnterHeld = false;
        m_keysDown[e.code] = e.down;
        return;
    case InputEvent::Button:
        if (e.code >= MOUSE_BUTTON_COUNT)
            return;
        if (e.down && !m_buttonsDown[e.code])
            m_buttonPresses[e.code].press();
        m_buttonsDown[e.code] = e.down;
        return;
    case InputEvent::Motion:
        m_dx += e.dx;
        m_dy += e.dy;
        return;
    case InputEvent::Wheel:
        m_wheel += e.wheel;
        return;
    }
}

void InputDevices::press(u8 code) {
    // Return with either Alt held is no key press at all: it only counts a display switch, and
    // m_altEnterHeld makes Return read up in polls until it is released.
    if (code == SCAN_RETURN && (m_keysDown[SCAN_LALT] || m_keysDown[SCAN_RALT])) {
        m_altEnterHeld = true;
        // Past the cap a press cancels the newest switch still waiting, so the mode the burst
        // ends in is still the one its count says.
        if (m_altEnters < kMaxAltEnters)
            ++m_altEnters;
        else
            --m_altEnters;
        return;
    }
    // Only a press the key's queue takes is listed in m_pressOrder, with the modifiers held at
    // that moment so takePresses reports them as they were.
    if (m_keyPresses[code].press())
        m_pressOrder.push_back({code, heldModifiers()});
    // Lock states flip on each press; releases leave them alone.
    m_capsLock ^= code == SCAN_CAPSLOCK;
    m_numLock ^= code == SCAN_NUMLOCK;
    m_scrollLock ^= code == SCAN_SCROLL;
}

u8 InputDevices::heldModifiers() const {
    u8 mods = 0;
    if (m_keysDown[SCAN_LSHIFT] || m_keysDown[SCAN_RSHIFT])
        mods |= KEYMOD_SHIFT;
    if (m_keysDown[SCAN_LCTRL] || m_keysDown[SCAN_RCTRL])
        mods |= KEYMOD_CTRL;
    if (m_keysDown[SCAN_LALT] || m_keysDown[SCAN_RALT])
        mods |= KEYMOD_ALT;
    if (m_capsLock)
        mods |= KEYMOD_CAPSLOCK;
    if (m_scrollLock)
        mods |= KEYMOD_SCROLLLOCK;
    if (m_numLock)
        mods |= KEYMOD_NUMLOCK;
    return mods;
}

// Lock toggles and pending presses are kept; only what is held down is cleared.
void InputDevices::releaseAll() {
    m_altEnterHeld = false;
    std::memset(m_keysDown, 0, sizeof m_keysDown);
    std::memset(m_buttonsDown, 0, sizeof m_buttonsDown);
}

// A lost device's pending input is gone; it reads the current state once acquired again.
void InputDevices::dropPending() {
    // Reached from checkPoll, so m_mutex is already held.
    for (PressQueue& presses : m_keyPresses)
        presses.drop();
    m_pressOrder.clear();
    for (PressQueue& presses : m_buttonPresses)
        presses.drop();
    m_altEnters = 0;
    m_dx = m_dy = m_wheel = 0;
}

// Callers hold m_mutex. A source's events change state exactly as system events do.
void InputDevices::drainSource() {
    InputSource* source = replacingSource();
    InputEvent e;
    while (source && source->nextEvent(e))
        apply(e);
}

Result InputDevices::createKeyboard() {
    if (!m_window)
        return E_FAIL;
    // Keys are read by position; composed text would only hold some of them back.
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_StopTextInput();
    // Created but not acquired: acquire must follow before any poll succeeds.
    m_keyboard = {true, false};
    return S_OK;
}

Result InputDevices::createMouse(bool exclusive) {
    // Released first, so a pointer hidden by an earlier exclusive mouse is shown again even when
    // creation then fails.
    releaseMouse();
    if (!m_window)
        return E_FAIL;
    m_mouse = {true, false};
    m_exclusive = exclusive;
    return S_OK;
}

void InputDevices::releaseMouse() {
    showPointer(true);
    m_mouse = {};
    m_exclusive = false;
}

Result InputDevices::acquire(InputDevice which) {
    Device& device = which == InputDevice::Keyboard ? m_keyboard : m_mouse;
    if (!device.created)
        return E_FAIL;
    device.acquired = true;
    if (which == InputDevice::Mouse && m_exclusive)
        showPointer(false);
    return S_OK;
}

void InputDevices::showPointer(bool shown) {
    // m_pointerHidden records what was last asked of the window, so a repeated request does
    // nothing and no window means nothing to show or hide.
    if (!m_window || shown != m_pointerHidden)
        return;
    m_window->showCursor(shown);
    m_pointerHidden = !shown;
}

// A poll fails with E_FAIL when not created, DIERR_NOTACQUIRED when not acquired, and otherwise
// returns the source's pollResult or S_OK. A lost or unacquired result also marks the device
// unacquired and drops everything pending.
Result InputDevices::checkPoll(Device& device, InputDevice which) {
    if (!device.created)
        return E_FAIL;
    if (!device.acquired)
        return DIERR_NOTACQUIRED;
    InputSource* source = installedSource();
    const Result r = source ? source->pollResult(which) : S_OK;
    if (r == DIERR_INPUTLOST || r == DIERR_NOTACQUIRED) {
        device.acquired = false;
        dropPending();
    }
    return r;
}

// Presses are taken in order first, then every key is polled with its held state. A key that reads
// newly down without a press taken this poll is added after the ordered ones. With no list asked
// for, presses are still consumed into a local list and discarded.
Result InputDevices::pollKeyboard(u8 (&keys)[256], std::vector<KeyPress>* presses) {
    std::lock_guard<std::mutex> guard(m_mutex);
    drainSource();
    const Result r = checkPoll(m_keyboard, InputDevice::Keyboard);
    if (failed(r))
        return r;
    std::vector<KeyPress> unasked;
    std::vector<KeyPress>& out = presses ? *presses : unasked;
    bool taken[256] = {};
    takePresses(taken, out);
    for (u32 i = 0; i < 256; ++i) {
        PressQueue& key = m_keyPresses[i];
        const bool before = key.reported();
        // Return held as part of Alt+Enter reads up, so the switch never shows as a Return press.
        const bool down = key.poll(m_keysDown[i] && !(i == SCAN_RETURN && m_altEnterHeld), taken[i]);
        keys[i] = downByte(down);
        if (down && !before && !taken[i])
            out.push_back({u8(i), heldModifiers()});
    }
    return r;
}

// Presses go out in the order they came: the first one its key cannot report now (it reads down from
// the last poll, or is pressed again) holds back all that came after it. Each press taken is the first
// pending one of its key.
void InputDevices::takePresses(bool (&taken)[256], std::vector<KeyPress>& presses) {
    // For presses ordered A, B, A the first two are taken and the loop stops at the second A,
    // since A is already taken this poll; that press and all after it wait for the next poll.
    presses.clear();
    size_t count = 0;
    for (; count < m_pressOrder.size(); ++count) {
        const u8 code = m_pressOrder[count].code;
        if (taken[code] || m_keyPresses[code].reported())
            break;
        taken[code] = true;
    }
    presses.assign(m_pressOrder.begin(), m_pressOrder.begin() + ptrdiff_t(count));
    m_pressOrder.erase(m_pressOrder.begin(), m_pressOrder.begin() + ptrdiff_t(count));
}

// Each call consumes one waiting switch, so a caller calls it until it returns false to see them
// all.
bool InputDevices::takeAltEnter() {
    std::lock_guard<std::mutex> guard(m_mutex);
    drainSource();
    if (m_altEnters == 0)
        return false;
    --m_altEnters;
    return true;
}

Result InputDevices::pollMouse(MouseState& state) {
    std::lock_guard<std::mutex> guard(m_mutex);
    drainSource();
    const Result r = checkPoll(m_mouse, InputDevice::Mouse);
    if (failed(r))
        return r;
    state.dx = m_dx;
    state.dy = m_dy;
    state.wheel = m_wheel;
    // Each button reads through its press queue with its held state, as keys do.
    for (u32 i = 0; i < MOUSE_BUTTON_COUNT; ++i)
        state.buttons[i] = downByte(m_buttonPresses[i].poll(m_buttonsDown[i]));
    // Totals are reset only after a successful poll, so a poll that fails here keeps them, unless
    // checkPoll dropped them because the device was lost.
    m_dx = m_dy = m_wheel = 0;
    return r;
}

bool InputDevices::cursorPosition(Point& client) const {
    // A replacing source answers for the cursor; otherwise the window does, and with no window
    // there is no position.
    if (InputSource* source = replacingSource())
        return source->cursorPosition(client);
    return m_window && m_window->cursorPosition(client);
}

void InputDevices::setCursorPosition(Point client) {
    if (InputSource* source = replacingSource())
        return source->setCursorPosition(client);
    if (m_window)
        SDL_WarpMouseInWindow(static_cast<SDL_Window*>(m_window->nativeHandle()), client.x, client.y);
}

Point InputDevices::clientSize() const {
    return m_window ? m_window->clientSize() : Point{};
}

// With no window the form reads as Settled.
Window::Form InputDevices::windowForm() {
    return m_window ? m_window->form() : Window::Form::Settled;
}

bool InputDevices::isToggled(u8 scanCode) const {
    // Locked because press writes the toggles from the event watch.
    std::lock_guard<std::mutex> guard(m_mutex);
    switch (scanCode) {
    case SCAN_CAPSLOCK:
        return m_capsLock;
    case SCAN_NUMLOCK:
        return m_numLock;
    case SCAN_SCROLL:
        return m_scrollLock;
    default:
        return false;
    }
}

} // namespace platform
