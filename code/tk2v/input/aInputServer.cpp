#include "tk2v/input/aInputServer.h"

#include "tk2v/gfx/aAnim.h"
#include "tk2v/gfx/aApplication.h"
#include "tk2v/gfx/aGraphServer.h"
#include "tk2v/platform/GraphicsDevice.h"
#include "tk2v/platform/Window.h"
#include "tk2v/util/log.h"

#include <algorithm>

using platform::InputDevice;
using platform::Point;
using platform::Rect;
using platform::Result;

namespace {

// The animation last given as the sprite cursor, compared by identity only.
const aAnim* g_lastCursorAnim = nullptr;

aKeyState nextState(aKeyState previous, bool down) {
    if (previous == KEY_UP || previous == KEY_RELEASED)
        return down ? KEY_PRESSED : KEY_UP;
    return down ? KEY_HELD : KEY_RELEASED;
}

// Positions left of or above the picture stay on their own side of zero.
i32 floorDiv(i64 a, i64 b) {
    return i32(a >= 0 ? a / b : -((-a + b - 1) / b));
}

// The first pixel of a picture `shownSize` wide that shows back-buffer point `v`, so that the point
// reads back the same; scaled down, where no pixel shows a point inside the picture, its last pixel.
i32 shownAt(i32 v, i32 backSize, i32 shownSize) {
    const i32 first = -floorDiv(-i64(v) * shownSize, backSize);
    return v >= 0 && v < backSize ? std::min(first, shownSize - 1) : first;
}

// How long a window acted on by the window system may stand still elsewhere than asked before that
// place counts as the one it keeps (a tiling window manager's, or a frame a few pixels off): the held
// pointer is then placed in the window as it stands. Counted from the window system's first move only,
// as a busy one may take longer than this to begin.
constexpr i32 kKeptFormMs = 1000;

void sendSetCursor() {
    aApplication* app = aApplication::getInstance();
    if (app && app->getWindow())
        app->getWindow()->dispatch({platform::WM_SETCURSOR, 0, 0});
}

} // namespace

aInputServer::aInputServer() {
    aApplication* app = aApplication::getInstance();
    if (app)
        app->setInputServer(this);
    else
        log("aInputServer. aApplication object not created!");
    m_devices = std::make_unique<platform::InputDevices>(app ? app->getWindow() : nullptr);
    createKeyboard();
    initMouse(nonExclusive, true);
    if (app)
        app->setCursorAnim(nullptr);
    g_lastCursorAnim = nullptr;
    sendSetCursor();
}

aInputServer::~aInputServer() {
    aApplication* app = aApplication::getInstance();
    if (app) {
        if (app->getInputServer() == this)
            app->setInputServer(nullptr);
        app->setCursorAnim(nullptr);
    }
    g_lastCursorAnim = nullptr;
}

void aInputServer::createKeyboard() {
    const Result r = m_devices->createKeyboard();
    if (platform::failed(r))
        log("aInputServer. Keyboard CreateDevice failed (%s)", platform::resultName(r));
    else
        acquire(InputDevice::Keyboard, "Keyboard");
}

void aInputServer::acquire(InputDevice device, const char* name) {
    const Result r = m_devices->acquire(device);
    if (platform::failed(r))
        log("aInputServer. %s Acquire failed (%s)", name, platform::resultName(r));
}

void aInputServer::recover(InputDevice device, const char* name, Result r) {
    log("aInputServer. %s GetDeviceState failed (%s)", name, platform::resultName(r));
    if (r == platform::DIERR_INPUTLOST || r == platform::DIERR_NOTACQUIRED)
        acquire(device, name);
}

void aInputServer::initMouse(bool nonExclusiveMouse, bool reset) {
    m_devices->releaseMouse();
    const Result r = m_devices->createMouse(!nonExclusiveMouse);
    if (platform::failed(r))
        log("aInputServer. Mouse CreateDevice failed (%s)", platform::resultName(r));
    else
        acquire(InputDevice::Mouse, "Mouse");
    if (reset)
        resetMouse();
    nonExclusive = nonExclusiveMouse;
}

void aInputServer::resetMouse() {
    mouseDx = mouseDy = mouseWheel = 0;
    std::fill(std::begin(m_mouseButtonBytes), std::end(m_mouseButtonBytes), 0);
    std::fill(std::begin(mouseButtons), std::end(mouseButtons), KEY_UP);
    std::fill(std::begin(doubleClicks), std::end(doubleClicks), DoubleClick{});
}

void aInputServer::update() {
    aApplication* app = aApplication::getInstance();
    const i32 elapsedMs = m_timer.getElapsedMs();
    m_altEnter = false;
    // An inactive application reads nothing, so every state keeps its value.
    if (!app || app->isActive()) {
        pollKeyboard();
        pollMouse(elapsedMs);
    }
    updatePosition(elapsedMs);
    m_timer.reset();
}

void aInputServer::pollKeyboard() {
    if (!m_devices->hasKeyboard())
        return;
    const Result r = m_devices->pollKeyboard(m_keyBytes, &m_keyPresses);
    if (platform::failed(r)) {
        std::fill(std::begin(m_keyBytes), std::end(m_keyBytes), 0);
        m_keyPresses.clear();
        recover(InputDevice::Keyboard, "Keyboard", r);
    }
    for (u32 i = 0; i < 256; ++i)
        keyStates[i] = nextState(keyStates[i], m_keyBytes[i] & 0x80);
    m_altEnter = m_devices->takeAltEnter();
}

void aInputServer::forEachKey(u8 frameModifiers,
                              const std::function<void(const platform::KeyPress&, bool)>& visit) const {
    bool recorded[256] = {};
    for (const platform::KeyPress& press : m_keyPresses) {
        recorded[press.code] = true;
        visit(press, true);
    }
    for (u32 code = 0; code < 256; ++code) {
        if (!recorded[code])
            visit({u8(code), frameModifiers}, false);
    }
}

void aInputServer::pollMouse(i32 elapsedMs) {
    if (!m_devices->hasMouse())
        return;
    platform::MouseState state;
    const Result r = m_devices->pollMouse(state);
    if (platform::failed(r)) {
        state = {};
        recover(InputDevice::Mouse, "Mouse", r);
    }
    mouseDx = state.dx;
    mouseDy = state.dy;
    mouseWheel = state.wheel;
    std::copy(std::begin(state.buttons), std::end(state.buttons), m_mouseButtonBytes);
    for (u32 b = 0; b < 3; ++b) {
        mouseButtons[b] = nextState(mouseButtons[b], m_mouseButtonBytes[b] & 0x80);
        updateDoubleClick(b, elapsedMs);
    }
}

// The second press counts only where the release was, and in time; the position compared is the
// one of the previous update.
void aInputServer::updateDoubleClick(u32 button, i32 elapsedMs) {
    DoubleClick& click = doubleClicks[button];
    click.clicked = false;
    if (click.timer >= 0) {
        click.timer += elapsedMs;
        if (click.timer >= i32(platform::doubleClickTime()) || click.x != m_mouseX || click.y != m_mouseY) {
            click.timer = -1;
        } else if (mouseButtons[button] == KEY_PRESSED) {
            click.clicked = true;
            click.timer = -1;
        }
    }
    if (click.timer < 0 && mouseButtons[button] == KEY_RELEASED) {
        click.timer = 0;
        click.x = m_mouseX;
        click.y = m_mouseY;
    }
}

// Windowed, the picture fills the client area, so this is the client area scaled to the back buffer;
// in full screen the picture is letterboxed inside the desktop and the bars lie outside it.
Rect aInputServer::presentation(Point& backBuffer) const {
    const Point client = m_devices->clientSize();
    const aGraphServer* graph = aApplication::graphServer();
    backBuffer = graph ? Point{graph->getWidth(), graph->getHeight()} : client;
    return platform::presentRect(client.x, client.y, backBuffer.x, backBuffer.y);
}

void aInputServer::updatePosition(i32 elapsedMs) {
    if (!m_devices->hasMouse()) {
        m_mouseX = m_mouseY = 0;
        return;
    }
    if (m_pointerHeld && !placeHeldPointer(elapsedMs))
        return;
    // Off the window the last position stands.
    Point at;
    if (pointerPoint(at)) {
        m_mouseX = at.x;
        m_mouseY = at.y;
    }
}

bool aInputServer::pointerPoint(Point& point) const {
    Point client;
    Point back;
    const Rect shown = presentation(back);
    if (shown.empty() || !m_devices->cursorPosition(client))
        return false;
    point = {floorDiv(i64(client.x - shown.x) * back.x, shown.w),
             floorDiv(i64(client.y - shown.y) * back.y, shown.h)};
    return true;
}

// Off the picture (off the window, or over the bars beside it) the pointer keeps its place on the screen.
void aInputServer::holdPointerPlace() {
    m_pointerStillMs = 0;
    Point at;
    m_pointerHeld = m_devices->hasMouse() && pointerOnPicture(at);
    if (m_pointerHeld) {
        m_mouseX = at.x;
        m_mouseY = at.y;
    }
}

bool aInputServer::pointerOnPicture(Point& at) const {
    const aGraphServer* graph = aApplication::graphServer();
    return graph && pointerPoint(at) && at.x >= 0 && at.y >= 0 && at.x < graph->getWidth() &&
           at.y < graph->getHeight();
}

// Until the window system acts, the window stands as it stood, and the pointer shows the point to keep
// as ever, wherever the player moves it on the picture. The pointer is read before the window is
// judged: a window found as it stood has stood so while it was read. Once the window system acts, where
// it moves the pointer meanwhile (it may keep it on the same window position while the window moves)
// does not count.
bool aInputServer::placeHeldPointer(i32 elapsedMs) {
    Point at;
    const bool onPicture = pointerOnPicture(at);
    switch (m_devices->windowForm()) {
    case platform::Window::Form::Unanswered:
        if (onPicture) {
            m_mouseX = at.x;
            m_mouseY = at.y;
        }
        return false;
    case platform::Window::Form::Moving:
        m_pointerStillMs = 0;
        return false;
    case platform::Window::Form::Still:
        m_pointerStillMs += std::max(elapsedMs, 1);
        if (m_pointerStillMs < kKeptFormMs)
            return false;
        break;
    case platform::Window::Form::Settled:
        break;
    }
    m_pointerHeld = false;
    setMousePos(m_mouseX, m_mouseY);
    return true;
}

void aInputServer::getMousePos(i32& x, i32& y) const {
    x = m_mouseX;
    y = m_mouseY;
}

void aInputServer::setMousePos(i32 x, i32 y) {
    if (!m_devices->hasMouse())
        return;
    m_mouseX = x;
    m_mouseY = y;
    Point back;
    const Rect shown = presentation(back);
    if (shown.empty())
        return;
    m_devices->setCursorPosition(
        {shown.x + shownAt(x, back.x, shown.w), shown.y + shownAt(y, back.y, shown.h)});
}

// Giving the current animation again keeps the cursor running (the cursor widgets give it again to
// move the hot spot).
void aInputServer::setCursorAnim(const aAnim* anim, u16 x, u16 y) {
    aApplication* app = aApplication::getInstance();
    if (app && !anim) {
        app->setCursorAnim(nullptr);
    } else if (app && (anim != g_lastCursorAnim || !app->getCursorAnim())) {
        if (aAnim* cursor = app->getCursorAnim())
            *cursor = *anim;
        else
            app->setCursorAnim(std::make_unique<aAnim>(*anim));
        app->getCursorAnim()->play();
    }
    g_lastCursorAnim = anim;
    sendSetCursor();
    hotX = x;
    hotY = y;
}

void aInputServer::setSystemCursor(u32 cursor) {
    aApplication* app = aApplication::getInstance();
    if (app) {
        app->setCursorAnim(nullptr);
        app->setSystemCursor(cursor);
    }
    g_lastCursorAnim = nullptr;
    sendSetCursor();
}

bool aInputServer::anyKeyPressed() const {
    return std::find(std::begin(keyStates), std::end(keyStates), KEY_PRESSED) != std::end(keyStates);
}

bool aInputServer::anyMouseButtonPressed() const {
    return std::find(std::begin(mouseButtons), std::end(mouseButtons), KEY_PRESSED) != std::end(mouseButtons);
}

bool aInputServer::isMouseButtonDown(u32 button) const {
    return button < 3 && (mouseButtons[button] == KEY_PRESSED || mouseButtons[button] == KEY_HELD);
}

bool aInputServer::isKeyToggled(u8 scanCode) const {
    return m_devices->isToggled(scanCode);
}

u32 aInputServer::modifiers() const {
    using namespace platform;
    const auto down = [this](u8 left, u8 right) {
        return keyStates[left] >= KEY_PRESSED || keyStates[right] >= KEY_PRESSED;
    };
    u32 mask = 0;
    if (down(SCAN_LSHIFT, SCAN_RSHIFT))
        mask |= KEYMOD_SHIFT;
    if (down(SCAN_LCTRL, SCAN_RCTRL))
        mask |= KEYMOD_CTRL;
    if (down(SCAN_LALT, SCAN_RALT))
        mask |= KEYMOD_ALT;
    if (isKeyToggled(SCAN_CAPSLOCK))
        mask |= KEYMOD_CAPSLOCK;
    if (isKeyToggled(SCAN_SCROLL))
        mask |= KEYMOD_SCROLLLOCK;
    if (isKeyToggled(SCAN_NUMLOCK))
        mask |= KEYMOD_NUMLOCK;
    return mask;
}
