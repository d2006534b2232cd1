/*
 * Tests the input server by scripting keyboard and mouse polls on ScriptedInput and moving a fake
 * clock. Each test queues events and then calls frame(), which advances the clock and runs one
 * update. It then reads the server's public state: key and button arrays, double clicks, mouse
 * deltas and wheel, positions mapped between the window's client area and the back buffer, and the
 * cursor the application holds. The fixture builds one server per test and tears it down before
 * restoring the window, so no state carries from one test to the next.
 */
#include "tk2v/input/aInputServer.h"

#include "support/FakeClock.h"
#include "support/LogCapture.h"
#include "support/ScriptedInput.h"
#include "support/engine/TestApplication.h"
#include "support/engine/TestEngine.h"
#include "tk2v/gfx/aAnim.h"
#include "tk2v/gfx/aGraphServer.h"
#include "tk2v/platform/Clock.h"
#include "tk2v/platform/Window.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace platform;

namespace {

// Key code used by most tests; KEY_A + 1 stands for a key nothing touches.
constexpr u8 KEY_A = 0x1E;
// Button index 0 into mouseButtons and doubleClicks.
constexpr u32 LEFT = 0;

struct InputServer : ::testing::Test {
    // The log's clock started on the real one: the manual clock goes on from there.
    const u64 realNow = platform::counter();
    FakeClock clock;
    ScriptedInput script;
    aGraphServer& graph = testGraphServer();
    TestApplication& app = testApp();
    std::unique_ptr<aInputServer> server;

    // Hooks are cleared before the server is built because the server registers itself with the
    // application as it is constructed (see the first test).
    InputServer() {
        clock.advanceNs(realNow);
        app.clearHooks();
        server = std::make_unique<aInputServer>();
    }
    // The server goes first so it leaves the application and takes its sprite cursor with it. Only
    // then is the client size set back to 1024 x 768, which several tests change.
    ~InputServer() override {
        server.reset();
        setClientSize(1024, 768);
        app.clearHooks();
    }

    // The clock moves before update() so the server's timers see the time. frame(0) lets a press
    // land without adding time.
    void frame(u32 ms = 16) {
        clock.advanceMs(ms);
        server->update();
    }
    void setClientSize(i32 w, i32 h) { app.getWindow()->setWindowed({0, 0, w, h}); }
    Point mousePos() const {
        Point p;
        server->getMousePos(p.x, p.y);
        return p;
    }
    // Sends activation through the application's own window procedure, with the flag as wParam.
    void setActive(bool active) { app.wndProc(app.getWindow(), WM_ACTIVATEAPP, active, 0); }
};

TEST_F(InputServer, RegistersWithTheApplicationUntilDeleted) {
    EXPECT_EQ(app.getInputServer(), server.get());
    EXPECT_TRUE(server->nonExclusive);
    server.reset();
    EXPECT_EQ(app.getInputServer(), nullptr);
}

// Each step runs its action, polls one frame, and expects that state for both key A and button 2.
// A tap, down and up within one poll, still reads PRESSED, then RELEASED, then UP. The down check
// counts every state ordered at or above KEY_PRESSED as down.
TEST_F(InputServer, KeyAndButtonStatesFollowThePolls) {
    struct Step {
        std::function<void(ScriptedInput&, u8, u32)> before;
        aKeyState expected;
    };
    auto nothing = [](ScriptedInput&, u8, u32) {};
    auto down = [](ScriptedInput& s, u8 key, u32 button) {
        s.keyDown(key);
        s.buttonDown(button);
    };
    auto up = [](ScriptedInput& s, u8 key, u32 button) {
        s.keyUp(key);
        s.buttonUp(button);
    };
    auto tap = [](ScriptedInput& s, u8 key, u32 button) {
        s.tapKey(key);
        s.click(button);
    };
    const std::vector<Step> steps = {
        {nothing, KEY_UP},   {down, KEY_PRESSED},     {nothing, KEY_HELD},
        {nothing, KEY_HELD}, {up, KEY_RELEASED},      {nothing, KEY_UP},
        {tap, KEY_PRESSED},  {nothing, KEY_RELEASED}, {nothing, KEY_UP},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i].before(script, KEY_A, 2);
        frame();
        EXPECT_EQ(server->keyStates[KEY_A], steps[i].expected) << "frame " << i;
        EXPECT_EQ(server->mouseButtons[2], steps[i].expected) << "frame " << i;
        EXPECT_EQ(server->isMouseButtonDown(2), steps[i].expected >= KEY_PRESSED) << "frame " << i;
        EXPECT_EQ(server->anyKeyPressed(), steps[i].expected == KEY_PRESSED) << "frame " << i;
        EXPECT_EQ(server->anyMouseButtonPressed(), steps[i].expected == KEY_PRESSED) << "frame " << i;
    }
    // A neighbouring key, button 0 and button 3 stay untouched.
    EXPECT_EQ(server->keyStates[KEY_A + 1], KEY_UP);
    EXPECT_EQ(server->mouseButtons[LEFT], KEY_UP);
    EXPECT_FALSE(server->isMouseButtonDown(3));
}

// Alt+Enter is judged by the keys as they come, one a frame; its Enter reads up until it is let go,
// also once Alt is let go first. An Enter of its own reads as any key does, in the same frame as well.
TEST_F(InputServer, AnEnterPressedWithAltDownIsAnAltEnterAndNeverReadsDown) {
    constexpr u8 RETURN = DIK_RETURN, ALT = DIK_LMENU;
    struct Frame {
        std::vector<std::pair<u8, bool>> keys; // before the frame's poll
        bool altEnter;
        aKeyState enter;
    };
    struct Case {
        const char* name;
        std::vector<Frame> frames;
    };
    // In "two in one frame" both Alt+Enters are queued in one poll and reported one a frame, so
    // altEnterPressed is true again in the second frame and false in the third.
    const Case cases[] = {
        {"within one frame",
         {{{{ALT, true}, {RETURN, true}, {RETURN, false}, {ALT, false}}, true, KEY_UP}, {{}, false, KEY_UP}}},
        {"Alt read in the frame before",
         {{{{ALT, true}}, false, KEY_UP}, {{{RETURN, true}, {RETURN, false}, {ALT, false}}, true, KEY_UP}}},
        {"held, Alt let go first",
         {{{{ALT, true}, {RETURN, true}}, true, KEY_UP},
          {{{ALT, false}}, false, KEY_UP},
          {{}, false, KEY_UP},
          {{{RETURN, false}}, false, KEY_UP},
          {{{RETURN, true}}, false, KEY_PRESSED}}},
        {"two in one frame",
         {{{{ALT, true}, {RETURN, true}, {RETURN, false}, {RETURN, true}, {RETURN, false}, {ALT, false}},
           true,
           KEY_UP},
          {{}, true, KEY_UP},
          {{}, false, KEY_UP}}},
        {"Enter, then Alt",
         {{{{RETURN, true}}, false, KEY_PRESSED},
          {{{ALT, true}}, false, KEY_HELD},
          {{{RETURN, false}, {ALT, false}}, false, KEY_RELEASED}}},
        {"an Enter of its own, then Alt+Enter, in one frame",
         {{{{RETURN, true}, {RETURN, false}, {ALT, true}, {RETURN, true}, {RETURN, false}, {ALT, false}},
           true,
           KEY_PRESSED},
          {{}, false, KEY_RELEASED}}},
    };
    // Every case ends with Enter up and two frames, so the next case starts from KEY_UP on the
    // same server.
    for (const Case& c : cases) {
        for (size_t i = 0; i < c.frames.size(); ++i) {
            for (const auto& [key, down] : c.frames[i].keys)
                down ? script.keyDown(key) : script.keyUp(key);
            frame();
            EXPECT_EQ(server->altEnterPressed(), c.frames[i].altEnter) << c.name << ", frame " << i;
            EXPECT_EQ(server->keyStates[RETURN], c.frames[i].enter) << c.name << ", frame " << i;
        }
        script.keyUp(RETURN);
        frame();
        frame();
    }
}

// The 6 tapped frames plus 12 quiet ones: each tap must count once, and the key ends up.
TEST_F(InputServer, EveryTapIsAPressAlsoWhenTapsComeInFramesInARow) {
    // Six taps, each shorter than a frame and one in each frame, as quick key presses come.
    int keyPresses = 0, buttonPresses = 0;
    for (int i = 0; i < 18; ++i) {
        if (i < 6) {
            script.tapKey(KEY_A);
            script.click(LEFT);
        }
        frame();
        // The bool adds as 0 or 1.
        keyPresses += server->keyStates[KEY_A] == KEY_PRESSED;
        buttonPresses += server->mouseButtons[LEFT] == KEY_PRESSED;
    }
    EXPECT_EQ(keyPresses, 6);
    EXPECT_EQ(buttonPresses, 6);
    EXPECT_EQ(server->keyStates[KEY_A], KEY_UP);
}

// The GUI and the puzzle rooms' text boxes take a frame's keys from one walk: fast typing keeps its
// order and case, and a key that reads pressed with no press on record still comes.
TEST_F(InputServer, EveryKeyOfAFrameComesOnceThePressesFirstAsTyped) {
    constexpr u8 KEY_B = 0x30, KEY_C = 0x2E;
    struct Visit {
        u8 code, modifiers;
        bool recorded;
        bool operator==(const Visit&) const = default;
    };
    // Walks with KEYMOD_CTRL passed in. A recorded press keeps the modifiers it had when typed;
    // every other key gets the ones passed in.
    const auto walk = [this] {
        std::vector<Visit> visits;
        server->forEachKey(KEYMOD_CTRL, [&](const KeyPress& key, bool recorded) {
            visits.push_back({key.code, key.modifiers, recorded});
        });
        return visits;
    };
    // All four events fall in one poll: B is typed with Shift down, A after Shift is let go.
    script.keyDown(SCAN_LSHIFT);
    script.tapKey(KEY_B);
    script.keyUp(SCAN_LSHIFT);
    script.tapKey(KEY_A);
    frame();
    std::vector<Visit> visits = walk();
    // Every one of the 256 codes comes exactly once. Recorded presses come first in the order
    // typed (Shift, B, A), then the rest ascending.
    ASSERT_EQ(visits.size(), 256u);
    EXPECT_EQ(visits[1], (Visit{KEY_B, KEYMOD_SHIFT, true}));
    EXPECT_EQ(visits[2], (Visit{KEY_A, 0, true}));
    std::vector<Visit> others;
    for (u32 code = 0; code < 256; ++code) {
        if (code != SCAN_LSHIFT && code != KEY_B && code != KEY_A)
            others.push_back({u8(code), KEYMOD_CTRL, false});
    }
    EXPECT_EQ(visits[0].code, SCAN_LSHIFT);
    EXPECT_EQ(std::vector<Visit>(visits.begin() + 3, visits.end()), others);

    // C is held, then one poll fails and reads it released. The next poll reads it PRESSED again
    // with no press recorded, so the walk gives it in code order with the passed modifiers.
    script.keyDown(KEY_C);
    frame();
    script.failNextPoll();
    frame();
    frame();
    ASSERT_EQ(server->keyStates[KEY_C], KEY_PRESSED);
    visits = walk();
    ASSERT_EQ(visits.size(), 256u);
    EXPECT_EQ(visits[KEY_C], (Visit{KEY_C, KEYMOD_CTRL, false}));
}

TEST_F(InputServer, DoubleClickNeedsTheSecondPressInTimeAndInPlace) {
    struct Case {
        const char* name;
        u32 gapMs;    // from the release's frame to the second press's frame
        bool moveOff; // a frame between them moves the mouse
        bool doubleClick;
    };
    // From these cases, a second press 499 ms after the release's frame still counts and one at
    // 500 ms does not. A 4-pixel move in between cancels it.
    const Case cases[] = {
        {"quick", 200, false, true},
        {"just in time", 499, false, true},
        {"too late", 500, false, false},
        {"moved away", 200, true, false},
    };
    for (const Case& c : cases) {
        script.setCursor(300, 200);
        frame();
        script.buttonDown(LEFT);
        frame();
        EXPECT_FALSE(server->doubleClicks[LEFT].clicked) << c.name;
        script.buttonUp(LEFT);
        frame();
        if (c.moveOff) {
            script.move(4, 0);
            frame(c.gapMs / 2);
            frame(c.gapMs - c.gapMs / 2);
        } else {
            frame(c.gapMs);
        }
        script.buttonDown(LEFT);
        // No time is added here, so the gap is exactly gapMs.
        frame(0);
        EXPECT_EQ(server->doubleClicks[LEFT].clicked, c.doubleClick) << c.name;
        script.buttonUp(LEFT);
        frame();
        // A double click shows for one frame only.
        EXPECT_FALSE(server->doubleClicks[LEFT].clicked) << c.name;
        // Let the release of this round time out.
        frame(1000);
        frame();
    }
}

TEST_F(InputServer, TwoTapsInTwoFramesAreADoubleClickOfThatButtonOnly) {
    // Two clicks of button 1 with one frame between: 16 ms apart and at the same place, so this
    // counts as a double click for that button alone.
    script.click(1);
    frame();
    frame();
    script.click(1);
    frame();
    EXPECT_TRUE(server->doubleClicks[1].clicked);
    EXPECT_FALSE(server->doubleClicks[LEFT].clicked);
}

// Moves within one poll add up: 5 + 1 = 6 and -2 + 1 = -1. One wheel notch of -1 reads as
// -WHEEL_DELTA. All three go back to zero on the next frame.
TEST_F(InputServer, MovementAndWheelAreTheFramesOwn) {
    script.move(5, -2);
    script.move(1, 1);
    script.wheel(-1);
    frame();
    EXPECT_EQ(server->mouseDx, 6);
    EXPECT_EQ(server->mouseDy, -1);
    EXPECT_EQ(server->mouseWheel, -WHEEL_DELTA);
    frame();
    EXPECT_EQ(server->mouseDx, 0);
    EXPECT_EQ(server->mouseDy, 0);
    EXPECT_EQ(server->mouseWheel, 0);
}

// While inactive, updates leave every state as it was, even PRESSED and the delta of 3. On return,
// the release is read and the held button moves on to HELD.
TEST_F(InputServer, AnInactiveApplicationKeepsEveryState) {
    script.keyDown(KEY_A);
    script.buttonDown(LEFT);
    script.move(3, 0);
    frame();
    setActive(false);
    script.keyUp(KEY_A);
    frame();
    frame();
    EXPECT_EQ(server->keyStates[KEY_A], KEY_PRESSED);
    EXPECT_EQ(server->mouseButtons[LEFT], KEY_PRESSED);
    EXPECT_EQ(server->mouseDx, 3);
    setActive(true);
    frame();
    EXPECT_EQ(server->keyStates[KEY_A], KEY_RELEASED);
    EXPECT_EQ(server->mouseButtons[LEFT], KEY_HELD);
}

// For both error codes, the failed poll logs both devices and reads everything released with no
// movement. The next poll logs nothing and reads the still-held key and button as new presses.
TEST_F(InputServer, AFailedPollReadsNothingAndTheDeviceIsTakenBack) {
    for (Result code : {DIERR_INPUTLOST, DIERR_NOTACQUIRED}) {
        script.keyDown(KEY_A);
        script.buttonDown(LEFT);
        frame();
        frame();
        LogCapture logs;
        script.move(2, 2);
        script.failNextPoll(code);
        frame();
        const std::string name = resultName(code);
        EXPECT_TRUE(logs.contains("aInputServer. Keyboard GetDeviceState failed (" + name + ")"));
        EXPECT_TRUE(logs.contains("aInputServer. Mouse GetDeviceState failed (" + name + ")"));
        EXPECT_EQ(server->keyStates[KEY_A], KEY_RELEASED);
        EXPECT_EQ(server->mouseButtons[LEFT], KEY_RELEASED);
        EXPECT_EQ(server->mouseDx, 0);
        logs.clear();
        frame();
        EXPECT_EQ(logs.messages(), std::vector<std::string>{}) << name;
        EXPECT_EQ(server->keyStates[KEY_A], KEY_PRESSED);
        EXPECT_EQ(server->mouseButtons[LEFT], KEY_PRESSED);
        script.keyUp(KEY_A);
        script.buttonUp(LEFT);
        frame();
    }
}

// The first call clears nonExclusive but keeps buttons, delta and a double-click timer of 0. The
// second call sets nonExclusive again, puts buttons to UP, the timer to -1 and the delta to 0.
TEST_F(InputServer, ANewMouseKeepsOrClearsTheButtons) {
    script.buttonDown(LEFT);
    script.click(1);
    frame();
    script.move(1, 0);
    frame();
    server->initMouse(false, false);
    EXPECT_FALSE(server->nonExclusive);
    EXPECT_EQ(server->mouseButtons[LEFT], KEY_HELD);
    EXPECT_EQ(server->mouseDx, 1);
    EXPECT_EQ(server->doubleClicks[1].timer, 0);
    server->initMouse(true, true);
    EXPECT_TRUE(server->nonExclusive);
    EXPECT_EQ(server->mouseButtons[LEFT], KEY_UP);
    EXPECT_EQ(server->doubleClicks[1].timer, -1);
    EXPECT_EQ(server->mouseDx, 0);
}

// An 800 x 600 client over a 1024 x 768 back buffer scales by 1.28, truncating. For example, 799 *
// 1.28 = 1022.72 reads as 1022, and 3 * 1.28 = 3.84 reads as 3. Putting the pointer on 1023,767
// lands on the last client pixel and reads back unchanged.
TEST_F(InputServer, AWindowSmallerThanTheBackBufferStillCoversIt) {
    setClientSize(800, 600);
    const std::pair<Point, Point> cases[] = {
        {{0, 0}, {0, 0}}, {{400, 300}, {512, 384}}, {{799, 599}, {1022, 766}},
        {{1, 1}, {1, 1}}, {{3, 3}, {3, 3}}, // 3.84 truncated
    };
    for (auto [client, back] : cases) {
        script.setCursor(client.x, client.y);
        frame();
        EXPECT_EQ(mousePos(), back) << client.x << "," << client.y;
    }
    server->setMousePos(1023, 767);
    EXPECT_EQ(mousePos(), (Point{1023, 767}));
    EXPECT_EQ(script.cursor(), (Point{799, 599}));
}

// With a factor of 768 / 800 = 0.96, (639 - 106) * 0.96 = 511.68 reads as 511, and (50 - 106) *
// 0.96 = -53.76 reads as -54, so the reading rounds down. Client pixel 640 gives 512.64, the first
// to read 512, which is where setMousePos(512, 384) puts the pointer.
TEST_F(InputServer, ALetterboxedPictureMapsThroughItsRectangle) {
    // 1024 x 768 shown 1067 x 800 from x = 106.
    setClientSize(1280, 800);
    const std::pair<Point, Point> cases[] = {
        {{106, 0}, {0, 0}},
        {{1172, 799}, {1023, 767}},
        {{639, 400}, {511, 384}},
        {{50, 400}, {-54, 384}}, // in the bar left of the picture
    };
    for (auto [client, back] : cases) {
        script.setCursor(client.x, client.y);
        frame();
        EXPECT_EQ(mousePos(), back) << client.x << "," << client.y;
    }
    // A pointer put on a back-buffer point stands on the first pixel that shows it.
    server->setMousePos(512, 384);
    EXPECT_EQ(script.cursor(), (Point{640, 400}));
    server->setMousePos(0, 0);
    EXPECT_EQ(script.cursor(), (Point{106, 0}));
}

// A round trip for wider, wide and taller clients, including odd points that sit next to each
// other.
TEST_F(InputServer, APointerPutOnAPointReadsBackThatPoint) {
    for (const Point client : {Point{1280, 800}, Point{1920, 1080}, Point{1280, 1024}}) {
        setClientSize(client.x, client.y);
        for (const Point back :
             {Point{0, 0}, Point{512, 420}, Point{511, 419}, Point{1023, 767}, Point{333, 1}}) {
            server->setMousePos(back.x, back.y);
            frame();
            EXPECT_EQ(mousePos(), back) << client.x << "x" << client.y << " at " << back.x << "," << back.y;
        }
    }
}

// While the pointer is off the window, the last position is kept.
TEST_F(InputServer, ThePositionStaysWhileThePointerIsOffTheWindow) {
    script.setCursor(10, 20);
    frame();
    script.setCursorOverWindow(false);
    frame();
    EXPECT_EQ(mousePos(), (Point{10, 20}));
}

// The application holds its own copy of the animation. Giving the same animation again keeps that
// copy and its elapsed time and moves only the hot spot. Another animation overwrites the same
// copy. nullptr removes it, and so does deleting the server.
TEST_F(InputServer, TheSpriteCursorIsTheApplicationsCopy) {
    aAnim arrow, hand;
    arrow.frameTime = 0.1f;
    hand.frameTime = 0.2f;
    server->setCursorAnim(&arrow, 3, 4);
    aAnim* cursor = app.getCursorAnim();
    ASSERT_NE(cursor, nullptr);
    EXPECT_NE(cursor, &arrow);
    EXPECT_FLOAT_EQ(cursor->frameTime, 0.1f);
    EXPECT_FALSE(cursor->stopped);
    EXPECT_EQ(server->hotX, 3);
    EXPECT_EQ(server->hotY, 4);

    // Given again, only the hot spot moves.
    cursor->elapsed = 0.05f;
    server->setCursorAnim(&arrow, 7, 8);
    EXPECT_EQ(app.getCursorAnim(), cursor);
    EXPECT_FLOAT_EQ(cursor->elapsed, 0.05f);
    EXPECT_EQ(server->hotX, 7);

    server->setCursorAnim(&hand, 0, 0);
    EXPECT_EQ(app.getCursorAnim(), cursor);
    EXPECT_FLOAT_EQ(cursor->frameTime, 0.2f);

    server->setCursorAnim(nullptr, 0, 0);
    EXPECT_EQ(app.getCursorAnim(), nullptr);
    server->setCursorAnim(&hand, 0, 0);
    EXPECT_NE(app.getCursorAnim(), nullptr);
    server.reset();
    EXPECT_EQ(app.getCursorAnim(), nullptr);
}

// A system cursor removes the sprite cursor. The same animation given afterwards still builds a
// new cursor, since the last one was forgotten.
TEST_F(InputServer, TheSystemCursorReplacesTheSpriteCursor) {
    aAnim arrow;
    server->setCursorAnim(&arrow, 0, 0);
    server->setSystemCursor(0);
    EXPECT_EQ(app.getCursorAnim(), nullptr);
    EXPECT_EQ(app.getSystemCursor(), 0u);
    // The last animation is forgotten, so the same one makes a cursor again.
    server->setCursorAnim(&arrow, 0, 0);
    EXPECT_NE(app.getCursorAnim(), nullptr);
    server->setSystemCursor(IDC_ARROW);
    EXPECT_EQ(app.getSystemCursor(), IDC_ARROW);
}

} // namespace
