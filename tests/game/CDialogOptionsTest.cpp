/*
 * Tests the options dialog against the current profile, the sound and music managers and the graph
 * server's display mode. The fixture loads one test sound and one menu track, builds the dialog
 * from a script with two sliders, two checkboxes and Apply and Cancel widgets, and resets the
 * profile to its windowed default. Each test sets or drags controls, clicks a button, then checks
 * the dialog state, the stored profile, the live volumes and the fullscreen flag. The states seen
 * are 2 while shown, 4 right after Apply and 3 after Cancel.
 */
#include "game/CDialogOptions.h"
#include "DialogKit.h"
#include "game/Profile.h"
#include "tk2v/gui/Checkbox.h"
#include "tk2v/gui/Slider.h"
#include "tk2v/sound/aMusicManager.h"
#include "tk2v/sound/aSound.h"

namespace {

// Each slider's track is 210 pixels wide and its thumb 10, which leaves 200 pixels of travel;
// drag() moves 100 of them.
const char* const Script = R"(window OptionsMenu
{
  AreaRect 100 100 400 300
  slider sound_vol
  {
    AreaRect 10 10 210 20
    widget sound_vol_auto_thumb
    {
      AreaRect 0 0 10 20
    }
  }
  slider music_vol
  {
    AreaRect 10 40 210 20
    widget music_vol_auto_thumb
    {
      AreaRect 0 0 10 20
    }
  }
  checkbox fullscreen
  {
    AreaRect 10 70 100 20
  }
  checkbox show_tips
  {
    AreaRect 10 100 100 20
  }
  widget btn_apply
  {
    AreaRect 10 200 80 20
  }
  widget btn_cancel
  {
    AreaRect 100 200 80 20
  }
}
)";

class OptionsTest : public DialogTest {
public:
    OptionsTest() {
        // A windowed default profile gives every test the same starting volumes and display mode.
        g_currentProfile = DEFAULT_PROFILE;
        g_currentProfile.fullScreen = false;
        writeWav("test_volume.wav");
        // testSound() finds this sound by its name without the extension.
        res->getSoundManager()->loadResource(dir.path(), "test_volume.wav 1.0", "");
        writeWav("menu_theme.wav");
        res->getMusicManager()->loadResource(dir.path(), "menu_theme.wav", "");
        load(Script);
        dialog.Create();
    }
    ~OptionsTest() override {
        // Restoring the global profile keeps one test's settings from reaching the next.
        g_currentProfile = DEFAULT_PROFILE;
        testGraphServer(); // back to windowed
    }

    // The cast is unchecked, so the named widget must exist and be of that type, as the script
    // makes it.
    GUI::Slider& slider(const char* name) const { return *static_cast<GUI::Slider*>(find(name)); }
    GUI::Checkbox& check(const char* name) const { return *static_cast<GUI::Checkbox*>(find(name)); }
    aSound& testSound() const { return *res->getSoundManager()->getSound("test_volume"); }
    // Asked without testGraphServer(), which puts the server back into a window.
    static bool fullScreen() { return testApp().getGraphServer()->isFullscreen(); }
    f32 musicVolume() const { return res->getMusicManager()->getStreamVolume(0); }
    // A frame drawn in whatever mode the server is in.
    void draw() {
        aGraphServer* graph = testApp().getGraphServer();
        ASSERT_TRUE(graph->beginScene());
        gui->Render();
        graph->endScene();
    }
    // Takes the slider's thumb 100 pixels to the right: half the track.
    void drag(GUI::Slider& s) {
        GUI::Widget* thumb = s.GetThumb();
        GUI::MouseEventArgs press(thumb), move(thumb), release(thumb);
        // A press at x 5 and a move of dx 100 shift the thumb by half its travel: a slider at 0.3
        // ends at 0.8, and one at 0.25 ends at 0.75.
        press.x = 5;
        thumb->OnMouseDown(press);
        move.x = 105;
        move.dx = 100;
        thumb->OnMouseMove(move);
        thumb->OnMouseUp(release);
    }

    CDialogOptions dialog;
};

TEST_F(OptionsTest, ShowTakesTheCurrentProfilesSettings) {
    // The two passes use different values, so a dialog that kept the previous pass's values would
    // fail.
    for (bool flags : {false, true}) {
        g_currentProfile.soundVolume = flags ? 0.25f : 0.5f;
        g_currentProfile.musicVolume = flags ? 0.75f : 0.1f;
        g_currentProfile.fullScreen = flags;
        testApp().getGraphServer()->setFullscreen(flags);
        g_currentProfile.showTips = flags;
        dialog.Show();
        EXPECT_EQ(dialog.GetState(), 2);
        EXPECT_FLOAT_EQ(slider("sound_vol").GetValue(), g_currentProfile.soundVolume);
        EXPECT_FLOAT_EQ(slider("music_vol").GetValue(), g_currentProfile.musicVolume);
        EXPECT_EQ(check("fullscreen").IsChecked(), flags);
        EXPECT_EQ(check("show_tips").IsChecked(), flags);
        dialog.Hide();
    }
}

TEST_F(OptionsTest, ApplyKeepsAndAppliesTheValues) {
    dialog.Show();
    slider("sound_vol").SetValue(0.2f);
    slider("music_vol").SetValue(0.9f);
    check("fullscreen").SetChecked(true);
    check("show_tips").SetChecked(false);
    click(find("btn_apply"));
    EXPECT_EQ(dialog.GetState(), 4);
    EXPECT_FLOAT_EQ(g_currentProfile.soundVolume, 0.2f);
    EXPECT_FLOAT_EQ(g_currentProfile.musicVolume, 0.9f);
    EXPECT_TRUE(g_currentProfile.fullScreen);
    EXPECT_FALSE(g_currentProfile.showTips);
    EXPECT_FLOAT_EQ(testSound().getMasterVolume(), 0.2f);
    EXPECT_FLOAT_EQ(musicVolume(), 0.9f);
    EXPECT_TRUE(fullScreen());
    // After a frame the state is back to 2, so the Apply state 4 is seen only until the next
    // render.
    render();
    EXPECT_EQ(dialog.GetState(), 2);

    // The display mode changes only when it differs.
    g_currentProfile.fullScreen = false;
    CDialogOptions::ApplyOptions();
    EXPECT_FALSE(fullScreen());
}

// The display switched while the dialog shows (Alt+Enter, the maximise button): the box shows the
// mode in force from the next drawing on, and Apply keeps that mode. A box the player ticks between
// switches stays as ticked.
TEST_F(OptionsTest, TheFullScreenBoxFollowsASwitchWhileShownSoApplyKeepsIt) {
    aGraphServer* graph = testApp().getGraphServer();
    dialog.Show();
    draw();
    EXPECT_FALSE(check("fullscreen").IsChecked());
    // A draw() follows each switch because the box picks up the display mode when drawn.
    for (const bool fullScreen : {true, false, true}) {
        graph->setFullscreen(fullScreen);
        draw();
        EXPECT_EQ(check("fullscreen").IsChecked(), fullScreen);
    }
    check("fullscreen").SetChecked(false);
    draw();
    EXPECT_FALSE(check("fullscreen").IsChecked());
    // These switches end in fullscreen, and Apply keeps that mode although the box was last
    // unticked by hand.
    for (const bool fullScreen : {false, true}) {
        graph->setFullscreen(fullScreen);
        draw();
    }
    click(find("btn_apply"));
    EXPECT_TRUE(fullScreen());
    EXPECT_TRUE(g_currentProfile.fullScreen);
}

// A display switched without the profile being told: the box shows the mode in force from the start,
// and Apply with the box as shown keeps that mode and stores it.
TEST_F(OptionsTest, TheFullScreenBoxShowsTheModeInForceOverTheProfiles) {
    for (const bool fullScreen : {true, false}) {
        testApp().getGraphServer()->setFullscreen(fullScreen);
        // The profile is set to the opposite of the display, so the box can only match by taking
        // the server's mode.
        g_currentProfile.fullScreen = !fullScreen;
        dialog.Show();
        EXPECT_EQ(check("fullscreen").IsChecked(), fullScreen);
        click(find("btn_apply"));
        EXPECT_EQ(OptionsTest::fullScreen(), fullScreen);
        EXPECT_EQ(g_currentProfile.fullScreen, fullScreen);
        dialog.Hide();
    }
}

TEST_F(OptionsTest, TheMusicFollowsItsSliderAndCancelPutsItBackLeavingTheSound) {
    g_currentProfile.musicVolume = 0.3f;
    g_currentProfile.soundVolume = 0.6f;
    // ApplyOptions puts 0.3 and 0.6 into effect before Show, which gives Cancel those values to
    // restore.
    CDialogOptions::ApplyOptions();
    dialog.Show();
    drag(slider("music_vol"));
    // 0.3 plus half the travel gives 0.8.
    EXPECT_FLOAT_EQ(musicVolume(), 0.8f);
    click(find("btn_cancel"));
    EXPECT_EQ(dialog.GetState(), 3);
    EXPECT_FLOAT_EQ(musicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(g_currentProfile.musicVolume, 0.3f);
    EXPECT_FLOAT_EQ(testSound().getMasterVolume(), 0.6f);
}

TEST_F(OptionsTest, LettingGoOfTheSoundSliderPlaysTheTestSoundAtItsVolume) {
    g_currentProfile.soundVolume = 0.25f;
    dialog.Show();
    EXPECT_FALSE(testSound().isPlaying());
    drag(slider("sound_vol"));
    EXPECT_TRUE(testSound().isPlaying());
    EXPECT_FLOAT_EQ(testSound().getMasterVolume(), 0.75f);
    // The drag plays the sound at the new volume, but the profile keeps 0.25 because Apply was
    // never clicked.
    EXPECT_FLOAT_EQ(g_currentProfile.soundVolume, 0.25f);
}

} // namespace
