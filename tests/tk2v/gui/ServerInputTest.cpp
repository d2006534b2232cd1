/*
 * Drives the GUI server through simulated input over a small widget tree loaded from a script, and
 * checks the events each watched widget receives. The fixture moves the cursor, presses buttons
 * and keys, then runs frames so the server reads the input; trace collects event lines and the
 * last mouse and key arguments. Tests cover hover order, mouse capture during a press, focus on
 * click, key delivery with characters and modifiers, hotkeys, auto-repeat timing for keys and
 * mouse buttons, the wheel, and clearing hover and focus when widgets go away or are
 * reinitialized.
 */
#include "GuiServerFixture.h"

using namespace GUI;

namespace {

// Keyboard scan codes fed to the simulated input.
constexpr u8 KEY_A = 0x1E, KEY_S = 0x1F, KEY_LSHIFT = 0x2A, KEY_LCTRL = 0x1D, KEY_RCTRL = 0x9D,
             KEY_LALT = 0x38, KEY_CAPS = 0x3A;

// Child areas are relative to their parent: button spans 110-160 on both axes, edit 200-250 by
// 110-160, other 200-250 by 200-250; off is disabled.
const char* const Script = R"(widget panel
{
  AreaRect 100 100 200 200
  widget button
  {
    AreaRect 10 10 50 50
    Hotkey ctrl|s
    MouseAutoRepeat 1
    AutoRepeatDelay 0.5
    AutoRepeatRate 0.25
  }
  focusable edit
  {
    AreaRect 100 10 50 50
    AutoRepeatDelay 0.5
    AutoRepeatRate 0.25
  }
  focusable other
  {
    AreaRect 100 100 50 50
  }
}
widget off
{
  AreaRect 400 100 50 50
  Enabled 0
}
)";

// Every widget the tests touch, plus the root, is watched, so any event they receive appears in
// trace.lines.
struct GuiInput : GuiServerTest {
    Widget *panel, *button, *edit, *other;

    GuiInput() {
        load(Script);
        server->InitializeWidgets();
        panel = find("panel");
        button = find("button");
        edit = find("edit");
        other = find("other");
        for (Widget* w : {root(), panel, button, edit, other, find("off")})
            trace.watch(*w);
    }

    // The default step of 0.016 s is far below the 0.5 s repeat delay, so plain moves never
    // trigger a repeat.
    void moveTo(i32 x, i32 y, f32 seconds = 0.016f) {
        input.setCursor(x, y);
        frame(seconds);
    }
    // Focuses `edit` by a click, then forgets the events that caused.
    void focusEdit() {
        moveTo(210, 120);
        input.click(MOUSE_LEFT);
        frame();
        frame();
        ASSERT_EQ(server->GetFocus(), edit);
        trace.lines.clear();
    }
};

} // namespace

// (120,120) lies in button, so entering it enters root and panel first.
TEST_F(GuiInput, HoverChainsChangeOutermostFirst) {
    moveTo(120, 120);
    EXPECT_EQ(trace.lines,
              (Lines{"__root__:MouseEnter", "panel:MouseEnter", "button:MouseEnter", "button:MouseMove"}));
    trace.lines.clear();
    // Only a move: MouseMove with x local to the button, 121 - 110 = 11.
    moveTo(121, 120);
    EXPECT_EQ(trace.lines, Lines{"button:MouseMove"});
    EXPECT_EQ(trace.lastMouse.x, 11);
    EXPECT_EQ(trace.lastMouse.dx, 1);
    trace.lines.clear();
    moveTo(210, 120);
    EXPECT_EQ(trace.lines, (Lines{"button:MouseLeave", "edit:MouseEnter", "edit:MouseMove"}));
    EXPECT_TRUE(panel->IsHovered());
    trace.lines.clear();
    // The disabled widget under the cursor counts as none, so the leave events also run outermost
    // first.
    moveTo(420, 120);
    EXPECT_EQ(trace.lines, (Lines{"__root__:MouseLeave", "panel:MouseLeave", "edit:MouseLeave"}))
        << "a disabled widget under the mouse counts as none";
    EXPECT_EQ(server->GetHovered(), nullptr);
}

// The press captures the mouse: moves and the release go to button even over edit, and the hover
// change is sent only after the release.
TEST_F(GuiInput, APressGoesToTheHoveredWidgetWhichKeepsTheMouseUntilRelease) {
    moveTo(120, 120);
    trace.lines.clear();
    input.buttonDown(MOUSE_LEFT);
    frame();
    // 220 - 110 = 110, the x the capturing button sees.
    moveTo(220, 120);
    input.keyDown(KEY_A); // no key is taken while a button is held
    frame();
    input.buttonUp(MOUSE_LEFT);
    frame();
    EXPECT_EQ(trace.lines, (Lines{"button:MouseDown", "button:MouseMove", "button:MouseUp",
                                  "button:MouseLeave", "edit:MouseEnter"}));
    EXPECT_EQ(trace.lastMouse.x, 110) << "relative to the pressed widget";
    EXPECT_EQ(trace.lastMouse.button, MOUSE_LEFT);
    trace.lines.clear();
    // Two frames let the click's press and release both be read.
    input.click(MOUSE_RIGHT);
    frame();
    frame();
    // The key held since the button was reached no focus on the release; the focus change lets the new
    // focus see it as a press.
    EXPECT_EQ(trace.lines, (Lines{"edit:MouseDown", "edit:FocusGain", "edit:MouseUp", "edit:KeyDown"}))
        << "a right press focuses too";
}

// A flick onto a widget with a click in the same frame clicks that widget, whether the widget hovered
// a frame before still shows or went away with its own click (as a message box's Close does).
TEST_F(GuiInput, APressInTheFrameThePointerArrivesGoesToTheWidgetUnderIt) {
    // The cursor jumps and the click happens in the same frame, before any frame has seen the
    // move.
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "the widget left hidden" : "the widget left shown");
        moveTo(120, 120);
        button->SetVisible(!hidden);
        trace.lines.clear();
        input.setCursor(225, 225);
        input.click(MOUSE_LEFT);
        frame();
        frame();
        Lines presses;
        for (const std::string& line : trace.lines)
            if (line.find(":MouseDown") != std::string::npos || line.find(":Click") != std::string::npos)
                presses.push_back(line);
        EXPECT_EQ(presses, (Lines{"other:MouseDown", "other:Click"}));
        button->SetVisible(true);
    }
}

// button is not focusable, so the click is delivered but the focus stays empty.
TEST_F(GuiInput, ClickNeedsTheReleaseOverTheWidget) {
    moveTo(120, 120);
    input.click(MOUSE_LEFT);
    frame();
    frame();
    EXPECT_NE(std::find(trace.lines.begin(), trace.lines.end(), "button:Click"), trace.lines.end());
    EXPECT_EQ(server->GetFocus(), nullptr) << "a widget that cannot take the focus does not get it";
}

// Shift's own press and release reach edit as KeyDown and KeyUp on both sides of A's.
TEST_F(GuiInput, KeysGoToTheFocusWithTheirCharacter) {
    focusEdit();
    input.keyDown(KEY_LSHIFT);
    frame();
    input.tapKey(KEY_A);
    frame();
    EXPECT_EQ(trace.lastKey.key, KEY_A);
    EXPECT_EQ(trace.lastKey.character, 'A');
    EXPECT_EQ(trace.lastKey.modifiers, u32(MOD_SHIFT));
    frame();
    input.keyUp(KEY_LSHIFT);
    frame();
    EXPECT_EQ(trace.lines, (Lines{"edit:KeyDown", "edit:KeyDown", "edit:KeyUp", "edit:KeyUp"}));
}

// Typing faster than the frames come: each key is a tap within a frame, several in one frame, some
// pressed again before their first press was read, Shift held for one of them only.
TEST_F(GuiInput, KeysTypedWithinAFrameComeInTheirOrderWithTheirOwnShift) {
    // Keeps only characters: keys without one, such as Shift, have a zero character and are
    // skipped.
    struct Typed : Subscriber {
        std::string text;
        bool operator()(const EventArgs& e) override {
            if (const u8 c = static_cast<const KeybEventArgs&>(e).character)
                text += char(c);
            return false;
        }
    };
    // Scan codes of the letters typed in the cases below.
    constexpr u8 T = 0x14, E = 0x12, S = 0x1F, R = 0x13, V = 0x2F, H = 0x23, SPACE = 0x39;
    struct Case {
        std::vector<u8> keys; // tapped in this order, upper case with Shift held for the tap
        bool shiftFirst;
        const char* expected;
    };
    const Case cases[] = {
        {{T, E, S, T, E, R}, true, "Tester"},
        {{V, E, R, KEY_A, SPACE, H}, false, "vera h"},
        {{S, S, S, KEY_A}, false, "sssa"},
    };
    focusEdit();
    Typed typed;
    edit->SubscribeEvent("KeyDown", &typed);
    for (const Case& c : cases) {
        typed.text.clear();
        for (size_t i = 0; i < c.keys.size(); ++i) {
            const bool shift = i == 0 && c.shiftFirst;
            if (shift)
                input.keyDown(KEY_LSHIFT);
            input.tapKey(c.keys[i]);
            if (shift)
                input.keyUp(KEY_LSHIFT);
        }
        // All taps are queued before any frame runs; twelve frames are enough to drain them.
        for (int i = 0; i < 12; ++i)
            frame();
        EXPECT_EQ(typed.text, c.expected);
    }
}

// Ctrl then S matches button's "ctrl|s": it clicks once and S never reaches edit as KeyDown, even
// though it is held for ten frames of 0.125 s.
TEST_F(GuiInput, AHotkeyClicksWithoutAKeyDownAndDoesNotRepeat) {
    focusEdit();
    input.keyDown(KEY_LCTRL);
    frame();
    input.keyDown(KEY_S);
    for (int i = 0; i < 10; ++i)
        frame(0.125f);
    EXPECT_EQ(trace.lines, (Lines{"edit:KeyDown", "button:Click"}));
    EXPECT_TRUE(trace.lastMouse.handled);
}

// With delay 0.5 and rate 0.25 and 0.125 s frames: the press in frame 1, the delay over at frame 4
// (0.5 s), then every two frames, 6 and 8.
TEST_F(GuiInput, AHeldKeyRepeatsAfterTheDelayThenAtTheRate) {
    focusEdit();
    input.keyDown(KEY_A);
    std::vector<int> repeatFrames;
    for (int i = 1; i <= 8; ++i) {
        const size_t before = trace.lines.size();
        frame(0.125f);
        if (trace.lines.size() > before)
            repeatFrames.push_back(i);
    }
    EXPECT_EQ(repeatFrames, (std::vector<int>{1, 4, 6, 8}));
    EXPECT_EQ(trace.lastKey.key, KEY_A);
}

// A key held while the focus moves is delivered again as a press to the new focus.
TEST_F(GuiInput, AKeyHeldWhileTheFocusChangesComesAgainAsANewPress) {
    focusEdit();
    input.keyDown(KEY_A);
    frame();
    // button cannot take the focus, so the call leaves edit focused and sends nothing.
    server->SetFocus(button);
    EXPECT_EQ(server->GetFocus(), edit) << "the button cannot take the focus";
    server->SetFocus(other);
    frame();
    EXPECT_EQ(trace.lines, (Lines{"edit:KeyDown", "edit:FocusLost", "other:FocusGain", "other:KeyDown"}));
    EXPECT_FALSE(edit->IsFocused());
    EXPECT_TRUE(other->IsFocused());
}

// Six 0.125 s frames with the button held over button: the press in frame 1, repeats in 4 and 6.
TEST_F(GuiInput, AHeldButtonRepeatsMouseDownOnlyOverAnAutoRepeatingWidget) {
    moveTo(120, 120);
    trace.lines.clear();
    input.buttonDown(MOUSE_LEFT);
    for (int i = 0; i < 6; ++i)
        frame(0.125f);
    // (20,20) is outside the whole tree; the captured move still goes to the button, but no repeat
    // follows while off it.
    input.setCursor(20, 20);
    frame(0.125f);
    frame(0.125f);
    input.buttonUp(MOUSE_LEFT);
    frame();
    // Frames 4 (0.5 s) and 6 repeat; frame 8 would, but the mouse is no longer over the button.
    Lines seen;
    for (const std::string& l : trace.lines)
        if (l.rfind("button:", 0) == 0)
            seen.push_back(l);
    EXPECT_EQ(seen, (Lines{"button:MouseDown", "button:MouseDown", "button:MouseDown", "button:MouseMove",
                           "button:MouseUp", "button:MouseLeave"}));
}

// The wheel value reaches the hovered widget with its sign as given.
TEST_F(GuiInput, TheWheelTurnsOverTheHoveredWidget) {
    moveTo(120, 120);
    trace.lines.clear();
    input.wheel(-2);
    frame();
    EXPECT_EQ(trace.lines, Lines{"button:MouseWheel"});
    EXPECT_EQ(trace.lastMouse.wheel, -2);
}

// held lies at panel 100 + 150 = 250 on both axes, so (255,255) hovers it.
TEST_F(GuiInput, DestroyingAWidgetForgetsHoverAndFocusInsideIt) {
    FocusWidget held("held");
    held.SetAreaRaw({150, 150, 20, 20});
    panel->AddChild(&held);
    moveTo(255, 255);
    server->SetFocus(&held);
    ASSERT_EQ(server->GetHovered(), &held);
    // Deleting the panel must clear hover and focus that point into it, and detach the held child.
    delete panel;
    EXPECT_EQ(server->GetHovered(), nullptr);
    EXPECT_EQ(server->GetFocus(), nullptr);
    EXPECT_EQ(held.GetParent(), nullptr) << "a widget the game holds outlives its parent";
    // Later input and focus calls must work with hover and focus already cleared.
    input.tapKey(KEY_A);
    moveTo(256, 255);
    server->SetFocus(edit = nullptr);
}

// Reinitializing clears hover and focus without sending FocusLost or MouseLeave.
TEST_F(GuiInput, InitializeWidgetsForgetsHoverAndFocusQuietly) {
    focusEdit();
    server->InitializeWidgets();
    EXPECT_TRUE(trace.lines.empty());
    EXPECT_EQ(server->GetFocus(), nullptr);
    EXPECT_EQ(server->GetHovered(), nullptr);
    EXPECT_FALSE(edit->IsFocused());
}

TEST_F(GuiInput, ModifiersFollowTheKeysAndLockStates) {
    struct Case {
        u8 key;
        u32 mask;
    } cases[] = {{KEY_LSHIFT, MOD_SHIFT}, {KEY_RCTRL, MOD_CTRL}, {KEY_LALT, MOD_ALT}};
    for (const Case& c : cases) {
        input.keyDown(c.key);
        frame();
        // Only the low three bits are compared, leaving lock states such as Caps Lock out of the
        // check.
        EXPECT_EQ(server->GetModifiers() & 7, c.mask) << int(c.key);
        input.keyUp(c.key);
        frame();
        EXPECT_EQ(server->GetModifiers() & 7, 0u);
    }
    // The test compares against the starting Caps Lock state, which may already be on; the second
    // tap restores it.
    const u32 caps = server->GetModifiers() & MOD_CAPSLOCK;
    input.tapKey(KEY_CAPS);
    frame();
    EXPECT_NE(server->GetModifiers() & MOD_CAPSLOCK, caps);
    input.tapKey(KEY_CAPS);
    frame();
}

// Shift and Caps Lock cancel each other for letters; Caps Lock leaves digits alone; Ctrl does not
// change the character; codes without a character or beyond the table give 0.
TEST(GuiKeys, KeyToCharFollowsTheUsLayoutWithShiftAndCaps) {
    struct Case {
        u32 key, modifiers;
        u8 expected;
    } cases[] = {
        {0x1E, 0, 'a'},
        {0x1E, MOD_SHIFT, 'A'},
        {0x1E, MOD_CAPSLOCK, 'A'},
        {0x1E, MOD_SHIFT | MOD_CAPSLOCK, 'a'},
        {0x02, MOD_SHIFT, '!'},
        {0x02, MOD_CAPSLOCK, '1'},
        {0x0B, 0, '0'},
        {0x39, 0, ' '},
        {0x39, MOD_SHIFT, 0},
        {0x1C, 0, 0},
        {0x33, MOD_SHIFT, '<'},
        {0x2B, 0, '\\'},
        {0x28, MOD_SHIFT, '"'},
        {0x29, MOD_SHIFT, '~'},
        {0x1E, MOD_CTRL, 'a'},
        {0x52, 0, 0},
        {300, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Server::KeyToChar(c.key, c.modifiers), c.expected) << c.key << " " << c.modifiers;
}
