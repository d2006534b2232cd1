/*
 * Shows one tooltip balloon at a time, with per-level and per-game limits on how often each tip
 * appears. Load finds the "ToolTip" widgets under the GUI root, subscribes to their clicks, and
 * reads the tips from an ini file. ShowTip spends one showing, lays the balloon out with Place,
 * and starts the fade-in. m_time drives the life of a shown tip. Positive values count up through
 * the fade-in and then the wait after which any click closes it. Negative values count toward zero
 * during the fade-out that OnClick starts. EndLevel and ResetCounters refill the counters, and
 * SaveSelf/LoadSelf store them in map order.
 */
#include "game/SpyGame/CTipManager.h"

#include "game/CDialogBase.h"
#include "game/CResManager.h"
#include "game/Profile.h"
#include "game/SaveLoadSystem.h"
#include "tk2v/file/aOptionsFile.h"
#include "tk2v/gui/Server.h"
#include "tk2v/gui/StaticText.h"
#include "tk2v/gui/Window.h"
#include "tk2v/sound/aSound.h"
#include "tk2v/sound/aSoundManager.h"
#include "tk2v/util/log.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace {
// Past these the point lies in the right or the lower half of the screen.
constexpr i32 RIGHT_HALF_FROM = 512;
constexpr i32 LOWER_HALF_AFTER = 384;
constexpr u16 UNBOUNDED_TEXT_HEIGHT = 10000;

GUI::Widget* FindIn(GUI::Widget* parent, const char* name) {
    return parent ? parent->FindChild(name, true) : nullptr;
}

void SetYOf(GUI::Widget* widget, i32 y) {
    if (widget)
        widget->SetY(i16(y));
}
} // namespace

CTipManager::CTipManager() : SaveLoadEntity("<tip_manager>") {}

void CTipManager::Load(const std::string& iniFile) {
    FindWidgets();
    ReadTips(iniFile);
}

void CTipManager::FindWidgets() {
    // Earlier subscriptions are dropped before new ones are added, so a repeated Load starts from
    // an empty set.
    m_subscriptions.Clear();
    GUI::Widget* root = CDialogBase::GetGuiRoot();
    m_window = FindIn(root, "ToolTip");
    m_balloon = FindIn(m_window, "balloon");
    m_close = FindIn(m_window, "close");
    m_dontShow = FindIn(m_window, "dont_show");
    m_text = FindIn(m_window, "text");
    // Clicks on the window, the balloon or the close button all go to OnClick; the dont_show
    // widget goes to OnToggle.
    for (GUI::Widget* widget : {m_window, m_balloon, m_close}) {
        if (widget)
            m_subscriptions.Add(*widget, "Click", this, &CTipManager::OnClick);
    }
    if (m_dontShow)
        m_subscriptions.Add(*m_dontShow, "Click", this, &CTipManager::OnToggle);

    CResManager* res = CResManager::getSingleton();
    m_showSound = res ? res->getSoundManager()->getSound("show_tip") : nullptr;
    GUI::Server* server = GUI::Server::getSingleton();
    // Styles tip_style0 to tip_style3, chosen in Place by the low two bits of the quarter.
    for (int i = 0; i < 4; ++i) {
        std::ostringstream name;
        name << "tip_style" << i;
        m_styles[i] = server ? server->GetStyle(name.str()) : nullptr;
    }
    if (m_balloon) {
        // The balloon's layout as designed supplies three measures. Its x is the tail offset, its
        // y is the room kept above the text when the balloon hangs below the point, and its h is
        // the smallest balloon height.
        m_tailOffset = m_balloon->GetArea().x;
        m_balloonTop = m_balloon->GetArea().y;
        m_balloonMinHeight = m_balloon->GetArea().h;
    }
    m_textMargin = m_text ? m_text->GetArea().y : 0;
    m_toggleGap = m_dontShow ? m_dontShow->GetArea().y : 0;
}

void CTipManager::ReadTips(const std::string& iniFile) {
    aOptionsFile ini(iniFile);
    // atof gives 0 for a missing or unreadable value; a zero fade time means full alpha at once
    // and an immediate hide on close.
    m_fadeTime = f32(std::atof(ini.getValue("General", "FadeTime").c_str()));
    m_closeAnywhereTime = f32(std::atof(ini.getValue("General", "CloseAnywhereTime").c_str()));
    // Every section is a tip, "General" too.
    for (ini.first(); !ini.isEnd(); ini.nextSection()) {
        // operator[] creates the tip or reuses an existing one, so absent Quarter, TimesPerLevel
        // and LevelsCount keys keep their earlier values, while X and Y fall back to 0.
        Tip& tip = m_tips[ini.getSectionName()];
        if (ini.hasKey("Quarter"))
            tip.quarter = ini.getInt("Quarter");
        if (ini.hasKey("TimesPerLevel"))
            tip.timesPerLevel = u32(ini.getInt("TimesPerLevel"));
        if (ini.hasKey("LevelsCount"))
            tip.levelsCount = u32(ini.getInt("LevelsCount"));
        tip.x = ini.hasKey("X") ? ini.getInt("X") : 0;
        tip.y = ini.hasKey("Y") ? ini.getInt("Y") : 0;
    }
}

CTipManager::Tip* CTipManager::Find(const std::string& id) {
    auto found = m_tips.find(id);
    if (found == m_tips.end()) {
        log("CTipManager::FindTip - tip '%s' not defined", id.c_str());
        return nullptr;
    }
    return &found->second;
}

const CTipManager::Tip* CTipManager::FindTip(const std::string& id) const {
    auto found = m_tips.find(id);
    return found == m_tips.end() ? nullptr : &found->second;
}

bool CTipManager::ShowTip(const std::string& id, i32 x, i32 y, const std::wstring& text) {
    Tip* tip = Find(id);
    // Without its window no tip can appear, so none is spent either.
    if (!tip || !m_window || !m_balloon || !m_text)
        return false;
    // A tip with no levels or showings left costs nothing. Otherwise one showing is spent before
    // the enabled and profile checks, so a disabled tip still uses up its count: with
    // TimesPerLevel 2, two calls bring timesLeft to 0.
    if (tip->levelsLeft == 0 || tip->timesLeft == 0)
        return false;
    --tip->timesLeft;
    if (!tip->enabled || !g_currentProfile.showTips)
        return false;
    // Place reads m_current, so it must be set first.
    m_current = tip;
    Place(id, x, y, text);
    // The balloon starts transparent and m_time restarts at 0 so that Update fades it in.
    m_balloon->SetAlpha(0);
    m_window->SetVisible(true);
    m_window->MoveToFront();
    if (m_showSound)
        m_showSound->play();
    m_time = 0;
    return true;
}

void CTipManager::Place(const std::string& id, i32 x, i32 y, const std::wstring& text) {
    i32 quarter = m_current->quarter;
    if (quarter == AUTO_QUARTER)
        quarter = (x >= RIGHT_HALF_FROM ? QUARTER_LEFT : 0) | (y > LOWER_HALF_AFTER ? QUARTER_ABOVE : 0);

    // The text is laid out with an unbounded height, then shrunk to the measured height rounded to
    // the nearest pixel (57.6 gives 58).
    m_text->SetHeight(UNBOUNDED_TEXT_HEIGHT);
    CResManager* res = CResManager::getSingleton();
    // Explicit text wins; empty text is looked up as "tip.<id>" in the resources, and with no
    // resources it stays empty.
    m_text->SetText(!text.empty() || !res ? text : res->GetString("tip." + id));
    const f32 laidOut =
        m_text->IsA("StaticText") ? static_cast<GUI::StaticText*>(m_text)->GetTextHeight() : 0;
    const i32 textHeight = i32(laidOut + 0.5f);
    m_text->SetHeight(u16(std::clamp(textHeight, 0, 0xFFFF)));

    const i32 toggleHeight = m_dontShow ? m_dontShow->GetArea().h : 0;
    // For example, toggle 20, margin 8, gap 4, top 30 and text 58 give 20+16+4+30+58 = 128, unless
    // the minimum height is larger.
    const i32 height = std::max(i32(m_balloonMinHeight),
                                toggleHeight + 2 * m_textMargin + m_toggleGap + m_balloonTop + textHeight);
    m_balloon->SetHeight(u16(height));
    if (m_balloon->IsA("Window"))
        static_cast<GUI::Window*>(m_balloon)->SetNormalStyle(m_styles[quarter & 3]);

    // A point far off any screen (the tips file may hold any number) is held to what a widget's
    // position can take, so that the balloon's sums below stay in range.
    const i32 px = std::clamp(x == -1 ? m_current->x : x, i32(INT16_MIN), i32(INT16_MAX));
    const i32 py = std::clamp(y == -1 ? m_current->y : y, i32(INT16_MIN), i32(INT16_MAX));
    const i32 width = m_balloon->GetArea().w;
    // For example, px 600, tail 40 and width 300 give 600+40-300 = 340 for a left quarter and
    // 600-40 = 560 otherwise.
    const i32 left = quarter & QUARTER_LEFT ? px + m_tailOffset - width : px - m_tailOffset;
    const bool above = quarter & QUARTER_ABOVE;
    // Above the point, the balloon's bottom sits at py and the text starts at the margin; below
    // it, the text is pushed down by the balloon top.
    const i32 top = above ? py - height : py;
    const i32 textY = above ? m_textMargin : m_balloonTop + m_textMargin;
    m_text->SetY(i16(textY));
    SetYOf(m_close, textY + m_toggleGap + textHeight);
    SetYOf(m_dontShow, textY + m_toggleGap + textHeight);
    // The auto check is hidden on every show; OnToggle shows it when tips are switched off.
    if (GUI::Widget* check = FindIn(m_dontShow, "dont_show_auto_check"))
        check->SetVisible(false);
    m_balloon->SetPosition(i16(left), i16(top));
}

void CTipManager::SetTipEnabled(const std::string& id, bool enabled) {
    if (Tip* tip = Find(id))
        tip->enabled = enabled;
}

void CTipManager::HideTip() {
    if (!m_current)
        return;
    if (m_window)
        m_window->SetVisible(false);
    m_current = nullptr;
}

void CTipManager::ResetCounters(bool all) {
    for (auto& [id, tip] : m_tips) {
        // Each tip's showings are refilled; with all set, its levels are refilled too and it is
        // enabled again.
        tip.timesLeft = tip.timesPerLevel;
        if (all) {
            tip.levelsLeft = tip.levelsCount;
            tip.enabled = 1;
        }
    }
}

void CTipManager::EndLevel() {
    HideTip();
    for (auto& [id, tip] : m_tips) {
        // A level is used up only by a tip that was shown at least once in it, which is seen as
        // timesLeft being below timesPerLevel.
        if (tip.timesLeft != tip.timesPerLevel) {
            tip.timesLeft = tip.timesPerLevel;
            --tip.levelsLeft;
        }
    }
}

void CTipManager::Update(f32 dt) {
    if (!m_current)
        return;
    if (m_time < 0) {
        // During the fade-out, alpha is -m_time / fade time: with a fade of 0.5, m_time -0.25
        // gives 0.5. The tip hides once m_time reaches 0.
        m_time += dt;
        if (m_time < 0)
            m_balloon->SetAlpha(-m_time / m_fadeTime);
        else
            HideTip();
        return;
    }
    m_balloon->SetAlpha(m_time < m_fadeTime ? m_time / m_fadeTime : 1.0f);
    // Time stops growing once it passes the fade plus the close-anywhere time, the point from
    // which any click closes the tip.
    if (m_time < m_fadeTime + m_closeAnywhereTime)
        m_time += dt;
}

bool CTipManager::OnClick(const GUI::EventArgs& args) {
    if (!m_current)
        return true;
    const auto* widgetArgs = dynamic_cast<const GUI::WidgetEventArgs*>(&args);
    const bool onClose = widgetArgs && widgetArgs->widget == m_close;
    // The close button works as soon as m_time is positive; a click elsewhere works after the fade
    // plus the close-anywhere time (3.5 s for 0.5 and 3).
    if ((onClose && m_time > 0) || m_time >= m_fadeTime + m_closeAnywhereTime) {
        // The fade out starts from the alpha reached; without a fade time to run it closes at once.
        const f32 fadeOut = m_time < m_fadeTime ? -m_time : -m_fadeTime;
        if (fadeOut < 0)
            m_time = fadeOut;
        else
            HideTip();
    }
    return true;
}

bool CTipManager::OnToggle(const GUI::EventArgs&) {
    // The toggle acts only while the tip is shown with positive time, not during the fade-out.
    if (!(m_time > 0))
        return true;
    g_currentProfile.showTips = !g_currentProfile.showTips;
    if (GUI::Widget* check = FindIn(m_dontShow, "dont_show_auto_check"))
        check->SetVisible(!g_currentProfile.showTips);
    return true;
}

u8* CTipManager::SaveSelf(SaveLoadSystem& sys, u8* pos) {
    // Records carry no tip names: LoadSelf matches them to tips by map order and stops at
    // whichever of the count or the tips runs out first.
    pos = sys.writeU32(pos, u32(m_tips.size()));
    for (const auto& [id, tip] : m_tips) {
        pos = sys.writeU8(pos, tip.enabled);
        pos = sys.writeU32(pos, tip.timesLeft);
        pos = sys.writeU32(pos, tip.levelsLeft);
    }
    return pos;
}

const u8* CTipManager::LoadSelf(SaveLoadSystem& sys, const u8* pos) {
    u32 count = 0;
    pos = sys.readU32(pos, count);
    for (auto it = m_tips.begin(); it != m_tips.end() && count > 0; ++it, --count) {
        pos = sys.readU8(pos, it->second.enabled);
        pos = sys.readU32(pos, it->second.timesLeft);
        pos = sys.readU32(pos, it->second.levelsLeft);
    }
    return pos;
}
