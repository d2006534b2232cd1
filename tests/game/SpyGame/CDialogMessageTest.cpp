/*
 * Tests the message box shown over the game. The box slides its window up from y 768 to y 560 with
 * alpha following progress, can stay up for a timed number of seconds or until closed, and shows a
 * personage icon taken from the panel images. The fixture loads a sound, a text table with two
 * keys and a window layout, then creates the box. Every box is created after that layout is
 * loaded. The later tests pin the box's save record byte for byte and check that loading it, even
 * when damaged, restores a working box.
 */
#include "game/SpyGame/CDialogMessage.h"
#include "InGameKit.h"
#include "tk2v/gui/StaticImage.h"

namespace {

class MessageTest : public InGameTest {
public:
    MessageTest() {
        writeWav("message_appear.wav");
        res->getSoundManager()->loadResource(dir.path(), "message_appear.wav 1.0", "");
        texts("HELLO = \"Hello there\"\nBYE = \"Bye\"\n", "Lines");
        // The layout puts the window at 112, 560 (size 800 x 100), hidden, with alpha 0.9; the
        // slide and the restore test measure from these values.
        load(fonts() + widget("window", "Message", "112 560 800 100", {"Visible 0", "Alpha 0.9"},
                              {widget("staticimage", "PersIcon", "12 12 76 76"),
                               text("text", "100 14 600 72"), widget("widget", "Close", "704 30 84 40")}));
        message.Create();
    }

    GUI::Widget* window() const { return find("Message"); }
    // The mode, the progress and the window's place after the update.
    void step(f32 dt, u32 mode, f32 progress, i16 y, bool visible = true) {
        message.Update(dt);
        EXPECT_EQ(message.GetSlideMode(), mode);
        EXPECT_NEAR(message.GetProgress(), progress, 1e-5f);
        EXPECT_EQ(window()->GetArea().y, y);
        EXPECT_EQ(window()->IsVisible(true), visible);
    }

    CDialogMessage message;
};

TEST_F(MessageTest, ATimedLineSlidesInStaysAndSlidesOut) {
    // State 1 is the hidden box and 2 the one on screen.
    EXPECT_EQ(message.GetState(), 1);
    message.ShowTimed("HELLO", "Lines", 30.0f);
    EXPECT_EQ(find("text")->GetText(), L"Hello there");
    EXPECT_EQ(message.GetState(), 2);
    EXPECT_EQ(window()->GetArea().y, 768);
    {
        SCOPED_TRACE("sliding in");
        // Progress moves 3 per second, so 0.1 s gives 0.3. Then y = 768 - 62.4 = 705.6, which is
        // truncated to 705.
        step(0.1f, CDialogMessage::SLIDE_IN, 0.3f, 705); // 768 - 208 x 0.3
        EXPECT_NEAR(window()->GetAlpha(true), 0.3f, 1e-5f);
    }
    // The same key again: the timer starts over, the slide goes on.
    message.Update(10.0f - 0.1f);
    message.ShowTimed("HELLO", "Lines", 30.0f);
    EXPECT_EQ(message.GetTimer(), 30.0f);
    EXPECT_EQ(message.GetSlideMode(), CDialogMessage::SLIDE_STILL);
    EXPECT_EQ(window()->GetArea().y, 560);
    // Showing the key that is already up does not restart the slide.
    message.ShowText("HELLO", "Lines");
    EXPECT_EQ(message.GetSlideMode(), CDialogMessage::SLIDE_STILL);
    {
        SCOPED_TRACE("running out");
        // This leaves 0.1 s on the 30-second timer.
        message.Update(29.9f);
        EXPECT_TRUE(message.IsTimed());
        // The timer runs out partway through this 0.2 s, yet the slide-out uses the whole step: 1
        // - 0.6 = 0.4, so y = 768 - 83.2 = 684.8, truncated to 684.
        step(0.2f, CDialogMessage::SLIDE_OUT, 0.4f, 684); // out from 1, less 3 x 0.2
        EXPECT_FALSE(message.IsTimed());
        // The next 0.6 would take progress below zero; it stops at 0, the window is hidden back at
        // 768 and the box returns to state 1.
        step(0.2f, CDialogMessage::SLIDE_STILL, 0.0f, 768, false);
        EXPECT_EQ(message.GetState(), 1);
        EXPECT_FALSE(message.IsVisible());
    }
}

TEST_F(MessageTest, ALineRunningOutWhileItSlidesInStaysUp) {
    // The timer of 0.05 s runs out during the first 0.1 s update, while the box is still sliding
    // in.
    message.ShowTimed("BYE", "Lines", 0.05f);
    step(0.1f, CDialogMessage::SLIDE_IN, 0.3f, 705);
    EXPECT_FALSE(message.IsTimed());
    // The box finishes sliding in and stays up, even though it is no longer timed.
    for (int i = 0; i < 20; ++i)
        message.Update(0.1f);
    EXPECT_EQ(message.GetSlideMode(), CDialogMessage::SLIDE_STILL);
    EXPECT_TRUE(message.IsVisible());
    EXPECT_EQ(window()->GetArea().y, 560);
}

// The window goes at once. A box closed while it still slides in counts as up until it would have come
// all the way, its window hidden, and stays hidden after.
TEST_F(MessageTest, CloseOrAClickOnTheBoxHidesIt) {
    // The same box is reused on each pass; each pass leaves it hidden and still before the next
    // ShowText.
    for (const auto& [target, slideFor] : {std::pair{"Close", 1.0f}, std::pair{"Message", 1.0f},
                                           std::pair{"Close", 0.1f}, std::pair{"Message", 0.1f}}) {
        SCOPED_TRACE(std::string(target) + " after " + std::to_string(slideFor));
        message.ShowText("HELLO", "Lines");
        message.Update(slideFor);
        ASSERT_TRUE(message.IsVisible());
        click(find(target));
        EXPECT_FALSE(window()->IsVisible(true));
        EXPECT_EQ(message.GetState(), 1);
        // At 3 progress per second the slide lasts a third of a second, so 0.1 s is still sliding
        // and 1.0 s is not.
        const bool sliding = slideFor < 1.0f / CDialogMessage::SLIDE_SPEED;
        EXPECT_EQ(message.IsVisible(), sliding);
        EXPECT_EQ(message.GetSlideMode(), sliding ? CDialogMessage::SLIDE_IN : CDialogMessage::SLIDE_STILL);
        // 0.1 + 0.3 passes the third of a second, so even a box closed while sliding is now down
        // and still.
        message.Update(0.3f);
        EXPECT_FALSE(message.IsVisible());
        EXPECT_EQ(message.GetSlideMode(), CDialogMessage::SLIDE_STILL);
        EXPECT_FALSE(window()->IsVisible(true));
    }
}

TEST_F(MessageTest, TheIconIsThePersonagesPictureOfThePanelImages) {
    // Only the image named after the personage with the _icon suffix, added to the GamePanel
    // images, counts as an icon.
    addImage("Sam_icon", 8, 8, 0xFF00FF00, "GamePanel");
    addImage("Kim_icon", 8, 8, 0xFF00FF00);
    auto* icon = static_cast<GUI::StaticImage*>(find("PersIcon"));
    message.SetIcon("Sam");
    EXPECT_TRUE(icon->GetImage());
    message.SetIcon("Kim"); // not a panel image
    EXPECT_FALSE(icon->GetImage());
}

TEST_F(MessageTest, RecordHoldsStateTimerSlideTextKeyIconAndTextPlace) {
    addImage("Sam_icon", 8, 8, 0xFF00FF00, "GamePanel");
    message.SetIcon("Sam");
    message.ShowTimed("BYE", "Lines", 30.0f);
    message.Update(0.5f);
    message.Hide();
    // 29.5 is the 30-second timer less the 0.5 s update. The shown text is stored as 16-bit
    // little-endian units with a two-byte terminator. The key and icon name are NUL-ended, and the
    // last two u32 are the text widget's x and y from its 100 14 600 72 layout.
    const std::string expected = le32(1) + f32bytes(29.5f) + std::string(1, '\1') + f32bytes(1.0f) + le32(0) +
                                 std::string("B\0y\0e\0\0\0", 8) + "BYE" + '\0' + "Sam" + '\0' + le32(100) +
                                 le32(14);
    const std::string record = saveRecord(message);
    EXPECT_EQ(record, expected);

    // Into a fresh box: everything back, and the same bytes again.
    CDialogMessage loaded;
    loaded.Create();
    // The text is cleared so that only the load can bring "Bye" back.
    find("text")->SetText(L"");
    ASSERT_TRUE(loadRecord(loaded, record));
    EXPECT_EQ(find("text")->GetText(), L"Bye");
    EXPECT_FALSE(loaded.IsVisible());
    EXPECT_TRUE(static_cast<GUI::StaticImage*>(find("PersIcon"))->GetImage());
    // Saving the loaded box gives the same bytes, so nothing is lost in the round trip.
    EXPECT_EQ(saveRecord(loaded), record);
}

TEST_F(MessageTest, ALoadedBoxThatWasUpSlidesInAgain) {
    message.ShowText("HELLO", "Lines");
    message.Update(1.0f);
    const std::string record = saveRecord(message);
    message.Hide();
    ASSERT_TRUE(loadRecord(message, record));
    EXPECT_EQ(message.GetState(), 2);
    // A box saved while up comes back in state 2 and slides in again from y 768.
    EXPECT_EQ(message.GetSlideMode(), CDialogMessage::SLIDE_IN);
    EXPECT_EQ(window()->GetArea().y, 768);
    EXPECT_EQ(find("text")->GetText(), L"Hello there");
}

TEST_F(MessageTest, TextsBeyondSixteenBitsComeBackWhole) {
    const std::wstring text = L"x\U0001F600y";
    find("text")->SetText(text);
    const std::string record = saveRecord(message);
    // U+1F600 is stored as the UTF-16 surrogate pair D83D DE00, each unit low byte first.
    EXPECT_NE(record.find(std::string("x\0\x3D\xD8\x00\xDE", 6)), std::string::npos);
    find("text")->SetText(L"");
    ASSERT_TRUE(loadRecord(message, record));
    EXPECT_EQ(find("text")->GetText(), text);
}

TEST_F(MessageTest, ADamagedRecordLeavesAUsableBox) {
    // A progress that is no number and a text cut off in the middle.
    const std::string record = le32(1) + f32bytes(1.0f) + '\0' + le32(0x7FC00000) + le32(1) + "A";
    // The load must still succeed, and the later updates settle the window at its place.
    ASSERT_TRUE(loadRecord(message, record));
    for (int i = 0; i < 10; ++i)
        message.Update(0.1f);
    EXPECT_EQ(window()->GetArea().y, 560);
}

TEST_F(MessageTest, TheWindowGoesBackToItsPlaceWithTheDialog) {
    {
        // other drives the same Message window as the fixture's box. Ending the block destroys it
        // mid-slide, and that must put back the layout's area and alpha.
        CDialogMessage other;
        other.Create();
        other.ShowText("HELLO", "Lines");
        other.Update(0.1f);
    }
    EXPECT_EQ(window()->GetArea(), (aRect{112, 560, 800, 100}));
    EXPECT_FLOAT_EQ(window()->GetAlpha(true), 0.9f);
}

} // namespace
