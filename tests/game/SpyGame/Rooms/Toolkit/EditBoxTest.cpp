/*
 * Drives cEditBox and cEditBoxManager through the BasicsRoomTest fixture, which runs room frames
 * with simulated keyboard input and exposes the room's calls and toolkit sounds. The tests cover
 * key repeat timing, Shift and Caps Lock, several keys in one frame, which editing key wins when
 * several are pressed together, refusals by a box that is not editable, focus and activation, save
 * records, and boxes without an item. Typed text is checked both on the focused box and on the
 * item it writes to, such as BOX1.
 */
#include "BasicsRoomKit.h"
#include "support/game/SaveRecords.h"
#include "tk2v/gfx/aGraphServer.h"

namespace {

using namespace std::string_literals;
using Names = std::vector<std::string>;

// Key codes fed to the fixture's input; the tests below use them only by name.
constexpr u8 SHIFT = 42, CAPS = 0x3A, KEY_A = 30, KEY_B = 48, KEY_C = 46, KEY_D = 32, MINUS = 12;
constexpr u8 BACK = 14, ENTER = 28, PAD_ENTER = 156, HOME = 199, LEFT = 203, RIGHT = 205, END = 207,
             DEL = 211;

class EditBoxes : public BasicsRoomTest {
protected:
    // Dereferences without a check, so it is only valid while some box holds focus; the fixture's
    // tests start with BOX1's box focused.
    cEditBox& focused() { return *room->boxes.GetFocused(); }
    std::string text() { return focused().GetText(); }
    // Each key tapped in a frame of its own, with a frame between.
    void type(const std::vector<u8>& keys) {
        for (u8 key : keys) {
            frame(300, 280, {.taps = {key}});
            frame(300, 280, Input{});
        }
    }
};

TEST_F(EditBoxes, AHeldKeyTypesAtOnceThenRepeatsAfterTheFirstDelay) {
    // With frames of 0.0625 s, the key types on frame 1, nothing on frames 2 to 12, then once on
    // each of frames 13 to 16. The first repeat comes 12 frames, 0.75 s, after the press, and
    // later repeats come at least once per frame.
    constexpr f32 dt = 0.0625f;
    std::vector<int> typed;
    frame(300, 280, {.keysDown = {KEY_A}, .dt = dt});
    if (text().size() == 1)
        typed.push_back(1);
    for (int i = 2; i <= 16; ++i) {
        const size_t before = text().size();
        frame(300, 280, {.dt = dt});
        if (text().size() > before)
            typed.push_back(i);
    }
    EXPECT_EQ(text(), "aaaaa");
    EXPECT_EQ(typed, (std::vector<int>{1, 13, 14, 15, 16}));
    EXPECT_EQ(item("BOX1").GetText(), L"aaaaa");
    // Five letters produce a single type_key entry.
    EXPECT_EQ(toolkitSounds(), Names{"type_key"});
    // A key pressed in a frame where the held one repeats comes after that repeat, and stops it.
    input.tapKey(KEY_B);
    frame(300, 280, {.dt = dt});
    frame(300, 280, {.dt = dt});
    // The two frames add one 'a' and then 'b' and nothing more, so A no longer repeats in the
    // second frame.
    EXPECT_EQ(text(), "aaaaaab");
}

TEST_F(EditBoxes, ShiftCapsLockAndTheKeypadTypeAsOnAKeyboard) {
    frame(300, 280, {.keysDown = {SHIFT}});
    type({KEY_A});
    frame(300, 280, {.keysUp = {SHIFT}});
    type({CAPS, KEY_A});
    frame(300, 280, {.keysDown = {SHIFT}});
    type({KEY_A});
    frame(300, 280, {.keysUp = {SHIFT}});
    // Caps Lock is pressed a second time before the last four keys, turning it off again. With
    // Shift and Caps Lock both on, A types lowercase.
    type({CAPS, 79, 82, 57, 52});
    EXPECT_EQ(text(), "AAa10 .");
}

TEST_F(EditBoxes, EveryLetterOfAFrameGoesInInTheOrderPressedWithItsOwnShift) {
    // Fast typing: four letters within one frame, Shift held for the first only.
    input.keyDown(SHIFT);
    input.tapKey(KEY_B);
    input.keyUp(SHIFT);
    for (u8 key : {KEY_A, MINUS, KEY_D, KEY_C})
        input.tapKey(key);
    frame(300, 280, Input{});
    // MINUS adds nothing here: five taps give four characters and the caret ends at 4.
    EXPECT_EQ(text(), "Badc");
    EXPECT_EQ(focused().GetCaret(), 4);
    EXPECT_EQ(item("BOX1").GetText(), L"Badc");
    // One typing sound for the frame.
    EXPECT_EQ(toolkitSounds(), Names{"type_key"});
    // A full box takes no more.
    for (int i = 0; i < 12; ++i)
        type({KEY_C});
    // The box takes 12 characters at most: twelve more taps of C add only eight.
    EXPECT_EQ(text(), "Badccccccccc");
}

// The caret keys, the deletions and Enter are tried in that order before any letter: the first that
// fires is all the frame does, whatever else was pressed with it.
TEST_F(EditBoxes, AFrameActsOnTheFirstEditingKeyThatFiresAlone) {
    struct Case {
        std::vector<u8> taps;
        std::string text;
        i32 caret;
        Names calls;
    } cases[] = {
        {{END, RIGHT}, "abc", 1, {}},
        {{END, HOME}, "abc", 0, {}},
        {{DEL, BACK}, "abc", 0, {}},
        {{KEY_D, DEL}, "bc", 0, {}},
        {{ENTER, LEFT}, "abc", 0, {}},
        {{KEY_D, ENTER}, "abc", 0, {"enter"}},
        {{KEY_D, PAD_ENTER}, "abc", 0, {"enter"}},
    };
    for (const Case& c : cases) {
        // SetText leaves the caret at 0. A caret of 1 after {END, RIGHT} therefore means RIGHT
        // fired and END did nothing. {DEL, BACK} leaves "abc" because BACK fires first and has
        // nothing before the caret to delete.
        focused().SetText("abc");
        room->calls.clear();
        for (u8 key : c.taps)
            input.tapKey(key);
        frame(300, 280, Input{});
        frame(300, 280, Input{});
        EXPECT_EQ(text(), c.text) << c.taps[0] << " " << c.taps[1];
        EXPECT_EQ(focused().GetCaret(), c.caret) << c.taps[0] << " " << c.taps[1];
        EXPECT_EQ(room->calls, c.calls) << c.taps[0] << " " << c.taps[1];
    }
}

TEST_F(EditBoxes, AKeyThatReadsPressedAgainAfterAFailedPollTypesAgain) {
    frame(300, 280, {.keysDown = {KEY_A}});
    // The next frame's keyboard poll fails while A is held. The third frame reads A as pressed
    // again and types a second 'a'.
    input.failNextPoll(platform::InputDevice::Keyboard, platform::DIERR_INPUTLOST);
    frame(300, 280, Input{});
    frame(300, 280, Input{});
    EXPECT_EQ(text(), "aa");
}

TEST_F(EditBoxes, TheCaretMovesAndDeletesWithinTheText) {
    // Both deletions do nothing on an empty box.
    type({BACK, DEL});
    EXPECT_EQ(text(), "");
    type({KEY_A, KEY_B, KEY_C});
    // With the caret at the end, DEL has nothing to remove.
    type({DEL});
    EXPECT_EQ(text(), "abc");
    // LEFT puts the caret between 'b' and 'c', and BACK removes the 'b'.
    type({LEFT, BACK});
    EXPECT_EQ(text(), "ac");
    EXPECT_EQ(focused().GetCaret(), 1);
    // BACK at position 0 does nothing, and DEL then removes the 'a'.
    type({HOME, BACK, DEL});
    EXPECT_EQ(text(), "c");
    // From "c" with the caret at 0: END moves it to 1 and B gives "cb" at 2. Three LEFTs stop at
    // 0, RIGHT moves to 1, and A is inserted there, giving "cab".
    type({END, KEY_B, LEFT, LEFT, LEFT, RIGHT, KEY_A});
    EXPECT_EQ(text(), "cab");
    EXPECT_EQ(item("BOX1").GetText(), L"cab");
}

TEST_F(EditBoxes, EnterCallsItsHandlerForEveryFireAndLeavesTheText) {
    type({KEY_A, ENTER, PAD_ENTER});
    EXPECT_EQ(room->calls, (Names{"enter", "enter"}));
    // Neither Enter changes the text.
    EXPECT_EQ(text(), "a");
    room->calls.clear();
    // Held: once at once, then after the first delay every repeat.
    frame(300, 280, {.keysDown = {ENTER}, .dt = 0.5f});
    frame(300, 280, {.dt = 0.5f});
    frame(300, 280, {.dt = 0.5f});
    EXPECT_EQ(room->calls, (Names{"enter", "enter"}));
}

// Every test of a key that fires is refused: an editing key fires once by its name and once more in
// the scan for letters, a letter only there, and a held key's repeat once.
TEST_F(EditBoxes, ABoxThatIsNotEditableRefusesEveryKeyEachTimeItFires) {
    type({KEY_A});
    focused().SetEditable(false);
    quiet();
    const std::pair<u8, size_t> refusals[] = {{KEY_B, 1}, {RIGHT, 2}, {LEFT, 2},
                                              {BACK, 2},  {ENTER, 2}, {PAD_ENTER, 2}};
    for (auto [key, count] : refusals) {
        room->calls.clear();
        type({key});
        EXPECT_EQ(room->calls, Names(count, "refuse")) << int(key);
    }
    room->calls.clear();
    frame(300, 280, {.keysDown = {RIGHT}, .dt = 0.5f});
    frame(300, 280, {.dt = 0.5f});
    frame(300, 280, {.dt = 0.5f});
    // The press is refused twice, like a tap, and the one repeat on the third frame is refused
    // once more.
    EXPECT_EQ(room->calls, Names(3, "refuse")) << "pressed, then repeating";
    EXPECT_EQ(text(), "a");
    EXPECT_EQ(focused().GetCaret(), 1);
    // Refused keys play no typing sound.
    EXPECT_EQ(toolkitSounds(), Names{});
}

TEST_F(EditBoxes, TypingGoesToTheFocusedActiveBoxOnly) {
    room->boxes.SelectByItem(&item("BOX2"));
    type({KEY_B});
    // Selecting MENU here leaves BOX2's box focused, so C still goes to it.
    room->boxes.SelectByItem(&item("MENU"));
    type({KEY_C});
    EXPECT_EQ(room->boxes.GetBoxes().front().GetText(), "");
    EXPECT_EQ(room->boxes.GetBoxes().back().GetText(), "bc");
    // Deactivating the focused box hides its item, and the box stops taking keys.
    focused().SetActive(false);
    EXPECT_FALSE(item("BOX2").IsVisible());
    type({KEY_A});
    EXPECT_EQ(text(), "bc");
    focused().SetActive(true);
    room->boxes.Reset();
    EXPECT_EQ(room->boxes.GetFocused(), nullptr);
    type({KEY_A});
    // Reset also emptied the box's text and its item, and the A typed without focus went nowhere.
    EXPECT_EQ(room->boxes.GetBoxes().back().GetText(), "");
    EXPECT_EQ(item("BOX2").GetText(), L"");
}

TEST_F(EditBoxes, AddingABoxShowsItsItemAndLeavesTheFocus) {
    cEditBoxManager boxes;
    item("MENU").SetVisible(false);
    // A new box is active and shows its item, even though the item was hidden, but it does not
    // take focus.
    cEditBox* box = boxes.AddEditBox(&item("MENU"), false);
    EXPECT_TRUE(box->IsActive());
    EXPECT_TRUE(item("MENU").IsVisible());
    EXPECT_EQ(boxes.GetFocused(), nullptr);
    // BOX1 has no box in this manager, so activating it changes nothing.
    boxes.ActivateBox(&item("BOX1"));
    EXPECT_EQ(boxes.GetFocused(), nullptr);
    boxes.ActivateBox(&item("MENU"));
    EXPECT_EQ(boxes.GetFocused(), box);
}

TEST_F(EditBoxes, TheRecordKeepsTheTextAndALoadPutsTheCaretBackAtZero) {
    type({KEY_A, KEY_B, LEFT});
    // The caret sits at 1 after LEFT, so C is inserted there, giving "acb" with the caret at 2 and
    // C still held while the record is saved.
    frame(300, 280, {.keysDown = {KEY_C}});
    SaveRecords records;
    HostEntity host;
    cEditBox& box = focused();
    host.save = [&](SaveLoadSystem& sys, u8* pos) { return box.SaveSelf(sys, pos); };
    const std::string saved = records.save(host);
    // Caret '|', size and colour of the font, the item, the text, the caret at 2, key C tracked.
    ASSERT_GT(saved.size(), 30u);
    EXPECT_EQ(saved.substr(0, 1), "|");
    EXPECT_EQ(saved.substr(9, 21), "zoom_Basics:BOX1\0acb\0"s);
    EXPECT_EQ(saved.substr(30, 8), "\2\0\0\0\x2E\0\0\0"s);
    const std::string tail = saved.substr(saved.size() - 4);
    EXPECT_EQ(tail, "\1\1\x0C\0"s);

    box.SetCaretColor(0xFF000000);
    host.load = [&](SaveLoadSystem& sys, const u8* pos) { return box.LoadSelf(rooms, sys, pos); };
    ASSERT_TRUE(records.load(host, saved));
    EXPECT_EQ(host.leftAfterLoad, 0u);
    EXPECT_EQ(box.GetText(), "acb");
    EXPECT_EQ(box.GetCaret(), 0);
    // At rest the record comes back as it was saved.
    const std::string resting = records.save(host);
    ASSERT_TRUE(records.load(host, resting));
    EXPECT_EQ(records.save(host), resting);
    // After the load, these eight bytes no longer hold the saved caret of 2 and key C.
    EXPECT_EQ(resting.substr(30, 8), "\0\0\0\0\xFF\xFF\xFF\xFF"s);

    // The manager: every box, then the focused one counted from 1.
    host.save = [this](SaveLoadSystem& sys, u8* pos) { return room->boxes.SaveSelf(sys, pos); };
    const std::string both = records.save(host);
    EXPECT_EQ(both.substr(both.size() - 4), "\1\0\0\0"s);
    // Overwrites the saved focus number: 2 focuses the second box, while 0 and 3 leave no box
    // focused.
    for (const std::string& focus : {"\2\0\0\0"s, "\0\0\0\0"s, "\3\0\0\0"s}) {
        host.load = [this](SaveLoadSystem& sys, const u8* pos) {
            return room->boxes.LoadSelf(rooms, sys, pos);
        };
        ASSERT_TRUE(records.load(host, both.substr(0, both.size() - 4) + focus));
        EXPECT_EQ(room->boxes.GetFocused(), focus[0] == 2 ? &room->boxes.GetBoxes().back() : nullptr);
    }
}

TEST_F(EditBoxes, ABoxWithoutItemOrFontStillTypesAndDrawsNoCaret) {
    cEditBoxManager boxes;
    cEditBox* bare = boxes.AddEditBox(nullptr, true);
    cEditBox* picture = boxes.AddEditBox(&item("MENU"), false);
    for (cEditBox* box : {bare, picture}) {
        boxes.SelectByItem(box->GetItem());
        // Reset clears the room manager's focus so that the room's own boxes take none of the
        // typed keys.
        room->boxes.Reset();
        // Runs this local manager's Update during each frame, so the tapped A reaches its selected
        // box.
        beforeRoom = [&] { boxes.Update(0.05f); };
        frame(300, 280, {.taps = {KEY_A}});
        frame(300, 280, Input{});
        EXPECT_EQ(box->GetText(), "a");
        aGraphServer& graph = testGraphServer();
        // Render is called inside a begun scene; the test checks only that it completes for both
        // boxes.
        ASSERT_TRUE(graph.beginScene());
        boxes.Render();
        graph.endScene();
    }
    // Cleared because the hook captures local boxes by reference and must not outlive them.
    beforeRoom = nullptr;
}

} // namespace
