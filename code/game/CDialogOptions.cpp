/*
 * Runs the options dialog over the current profile. Create finds the sliders, boxes and buttons in
 * the "OptionsMenu" layout and binds their events, and Show loads them from g_currentProfile and
 * from the display mode in force. While the dialog is open, the music volume follows its slider
 * through the music manager, and the test sound plays at the sound slider's value when its thumb
 * is let go. OnBeginRender keeps the full-screen box in step with display switches made elsewhere.
 * OnApply copies the widgets into the profile and calls ApplyOptions. Either button sets m_state
 * to a command that the caller reads.
 */
#include "game/CDialogOptions.h"

#include "game/CResManager.h"
#include "game/Profile.h"
#include "tk2v/gfx/aApplication.h"
#include "tk2v/gfx/aGraphServer.h"
#include "tk2v/gui/Checkbox.h"
#include "tk2v/gui/Slider.h"
#include "tk2v/sound/aMusicManager.h"
#include "tk2v/sound/aSoundManager.h"

namespace {
const std::string OPTIONS_WINDOW = "OptionsMenu";
const std::string TEST_SOUND = "test_volume";

// Casts only when IsA reports the named type, so a control of another kind leaves its member null.
// Show, OnApply and OnCancel check for that null.
template <class W> W* typed(GUI::Widget* widget, const char* typeName) {
    return widget && widget->IsA(typeName) ? static_cast<W*>(widget) : nullptr;
}

// Null before the resource manager exists, so each helper built on it also returns null then.
CResManager* resources() {
    return CResManager::exists() ? CResManager::getSingleton() : nullptr;
}

aMusicManager* music() {
    CResManager* res = resources();
    return res ? res->getMusicManager() : nullptr;
}

// The display mode in force: the graph server's, or the profile's while there is none.
bool fullScreenMode() {
    const aGraphServer* graph = aApplication::graphServer();
    return graph ? graph->isFullscreen() : g_currentProfile.fullScreen;
}
} // namespace

void CDialogOptions::Create() {
    // A layout that cannot be rooted stops here, before any control is looked up or bound and
    // before CDialogBase::Create.
    if (!CreateRoot(OPTIONS_WINDOW))
        return;
    m_soundVolume = typed<GUI::Slider>(FindControl("sound_vol"), "Slider");
    m_musicVolume = typed<GUI::Slider>(FindControl("music_vol"), "Slider");
    m_fullScreen = typed<GUI::Checkbox>(FindControl("fullscreen"), "Checkbox");
    m_showTips = typed<GUI::Checkbox>(FindControl("show_tips"), "Checkbox");
    m_apply = FindControl("btn_apply");
    m_cancel = FindControl("btn_cancel");
    SubscribeBinder(m_apply, "Click", this, &CDialogOptions::OnApply);
    SubscribeBinder(m_cancel, "Click", this, &CDialogOptions::OnCancel);
    // The music answers every thumb move, while the sound slider is heard only when its thumb is
    // released, so the test sound plays once per drag rather than at each step.
    SubscribeBinder(m_musicVolume, "PositionChanged", this, &CDialogOptions::OnMusicVolumeChanged);
    SubscribeBinder(m_soundVolume, "ThumbTrackFinished", this, &CDialogOptions::OnSoundVolumeReleased);
    // The root's BeginRender gives OnBeginRender its chance each time the dialog draws to notice a
    // display switch made outside it.
    SubscribeBinder(m_rootWindow, "BeginRender", this, &CDialogOptions::OnBeginRender);
    CDialogBase::Create();
}

void CDialogOptions::Show() {
    if (m_state == STATE_NOT_CREATED)
        return;
    if (m_soundVolume)
        m_soundVolume->SetValue(g_currentProfile.soundVolume);
    if (m_musicVolume)
        m_musicVolume->SetValue(g_currentProfile.musicVolume);
    // The box shows the mode in force, which the profile keeps but for a switch it was not told of, so
    // that Apply with the box as shown never switches the display.
    m_modeSeen = fullScreenMode();
    if (m_fullScreen)
        m_fullScreen->SetChecked(m_modeSeen);
    if (m_showTips)
        m_showTips->SetChecked(g_currentProfile.showTips);
    CDialogBase::Show();
}

bool CDialogOptions::OnBeginRender(const GUI::EventArgs&) {
    // Flipping is enough because there are only two modes. For example, with windowed seen and the
    // server now full screen, m_modeSeen becomes true and the box is ticked. A tick the player
    // changed but did not apply is overwritten as well.
    if (fullScreenMode() == m_modeSeen)
        return true;
    m_modeSeen = !m_modeSeen;
    if (m_fullScreen)
        m_fullScreen->SetChecked(m_modeSeen);
    return true;
}

void CDialogOptions::ApplyOptions() {
    if (CResManager* res = resources()) {
        // Each manager is checked on its own, so a missing one only skips its own volume.
        if (res->getSoundManager())
            res->getSoundManager()->setVolume(g_currentProfile.soundVolume);
        if (res->getMusicManager())
            res->getMusicManager()->setVolume(g_currentProfile.musicVolume);
    }
    aGraphServer* graph = aApplication::graphServer();
    // Set only on a difference, so applying unchanged settings never causes a display switch.
    if (graph && graph->isFullscreen() != g_currentProfile.fullScreen)
        graph->setFullscreen(g_currentProfile.fullScreen);
}

bool CDialogOptions::OnApply(const GUI::EventArgs&) {
    // Controls that were not found leave their profile fields as they were.
    if (m_soundVolume)
        g_currentProfile.soundVolume = m_soundVolume->GetValue();
    if (m_musicVolume)
        g_currentProfile.musicVolume = m_musicVolume->GetValue();
    if (m_fullScreen)
        g_currentProfile.fullScreen = m_fullScreen->IsChecked();
    if (m_showTips)
        g_currentProfile.showTips = m_showTips->IsChecked();
    ApplyOptions();
    // The caller polls this command: CGameFlow saves the profiles on CMD_APPLY and hides the
    // dialog on either command.
    m_state = CMD_APPLY;
    return true;
}

bool CDialogOptions::OnCancel(const GUI::EventArgs&) {
    // Only the music previews the slider; the sound volume was never changed.
    aMusicManager* manager = music();
    // Only a slider moved away from the stored value costs a volume call. An untouched slider
    // leaves the music as it is.
    if (manager && m_musicVolume && m_musicVolume->GetValue() != g_currentProfile.musicVolume)
        manager->setVolume(g_currentProfile.musicVolume);
    m_state = CMD_CANCEL;
    return true;
}

bool CDialogOptions::OnMusicVolumeChanged(const GUI::EventArgs&) {
    if (aMusicManager* manager = music())
        manager->setVolume(m_musicVolume->GetValue());
    return true;
}

bool CDialogOptions::OnSoundVolumeReleased(const GUI::EventArgs&) {
    CResManager* res = resources();
    // The test volume is set on that one sound, not on the sound manager, so other sounds keep the
    // profile volume until Apply.
    aSound* sound = res && res->getSoundManager() ? res->getSoundManager()->getSound(TEST_SOUND) : nullptr;
    if (sound) {
        sound->setMasterVolume(m_soundVolume->GetValue());
        sound->play();
    }
    return true;
}
