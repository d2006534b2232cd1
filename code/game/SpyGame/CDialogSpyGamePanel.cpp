/*
 * Drives the in-game interface window, its member dialogs, the comic pages, the tips and the
 * completion effect. Update first clears the message's click flag, then lets the GUI server
 * dispatch input, so button handlers set m_state to a command for the game to read. Render draws
 * the GUI, and the window's EndRender handler then draws over it: button glows, both notepad task
 * lists, the inventory and the inventory block. The task lists draw through reused text widgets
 * that the frame takes one by one. SaveSelf and LoadSelf keep the counters, flags and the shown or
 * enabled state of the main buttons.
 */
#include "game/SpyGame/CDialogSpyGamePanel.h"

#include "game/CResManager.h"
#include "game/SaveLoadSystem.h"
#include "game/SpyGame/CFindItemsGroup.h"
#include "game/SpyGame/CInventory.h"
#include "tk2v/file/aLocaleServer.h"
#include "tk2v/gfx/aApplication.h"
#include "tk2v/gfx/aFont.h"
#include "tk2v/gfx/aImage.h"
#include "tk2v/gfx/aImageManager.h"
#include "tk2v/gui/ColorF.h"
#include "tk2v/gui/Server.h"
#include "tk2v/gui/StaticText.h"
#include "tk2v/gui/Widget.h"
#include "tk2v/input/aInputServer.h"
#include "tk2v/util/log.h"
#include "tk2v/util/str.h"

#include <cmath>

namespace {

// The rectangle is half-open in screen coordinates. With left 100 and width 50, x 100 to 149 is
// inside and 150 is not.
bool IsInside(const GUI::Widget* widget, i32 x, i32 y) {
    if (!widget)
        return false;
    const i32 left = widget->GetScreenX(), top = widget->GetScreenY();
    return x >= left && x < left + widget->GetArea().w && y >= top && y < top + widget->GetArea().h;
}

// Visible with every ancestor.
u8 ShownByte(const GUI::Widget* widget) {
    return widget && widget->IsVisible(false) ? 1 : 0;
}

u8 EnabledByte(const GUI::Widget* widget) {
    return widget && widget->IsEnabled(true) ? 1 : 0;
}

void SetShown(GUI::Widget* widget, bool shown) {
    if (widget)
        widget->SetVisible(shown);
}

void SetEnabled(GUI::Widget* widget, bool enabled) {
    if (widget)
        widget->SetEnabled(enabled);
}

// Shows the child of that exact name and hides the others; false when none has the name.
bool ShowOnlyChild(GUI::Widget* container, const std::string& name) {
    if (!container)
        return false;
    bool found = false;
    // Every child is visited, so several children with the name all show.
    for (GUI::Widget* child : container->GetChildren()) {
        const bool match = child->GetName() == name;
        child->SetVisible(match);
        found = found || match;
    }
    return found;
}

} // namespace

CDialogSpyGamePanel::CDialogSpyGamePanel() : SaveLoadEntity("<SpyGameInterface>") {}

CDialogSpyGamePanel::~CDialogSpyGamePanel() = default;

void CDialogSpyGamePanel::Init() {
    // The panel's own window is created before the member dialogs; the help dialog is created
    // last, apart from the list.
    Create();
    for (CDialogBase* dialog : std::initializer_list<CDialogBase*>{
             &m_message, &m_phoneCall, &m_itemIdent, &m_pickItem, &m_pickEvidence, &m_invCard, &m_hint,
             &m_eventForItem, &m_inGameMenu, &m_confirmSaveExit, &m_searchFinish, &m_locFinish,
             &m_solveConfirm})
        dialog->Create();
    m_completionEffect.Init();
    m_scenePlayer.Init();
    m_tipManager.Load("gamedata:tips.ini");
    m_helpPers.Create();
}

void CDialogSpyGamePanel::Create() {
    if (!CreateRoot("SpyGameInterface"))
        return;
    // Create resets the counters and flags to their starting values after the widgets are found
    // and bound.
    FindWidgets();
    BindCommands();
    m_pulsePhase = 0;
    m_hintCount = 1;
    m_hintsAllowed = 1;
    m_pInventory = nullptr;
    m_glowEvidences = 0;
    m_glowClues = 0;
    m_taskLines.clear();
    CDialogBase::Create();
    SetShown(m_blockWidget, false);
}

void CDialogSpyGamePanel::FindWidgets() {
    m_gamePanel = FindControl("GamePanel");
    m_blockWidget = FindControl("BlockWidget");
    m_backBtnPanel = FindControl("BackBtnPanel");
    // The back and solve buttons are searched only below their own panels.
    m_back = m_backBtnPanel ? m_backBtnPanel->FindChild("Back", true) : nullptr;
    m_evidences = FindControl("Evidences");
    m_clues = FindControl("Clues");
    m_map = FindControl("Map");
    m_solveBtnPanel = FindControl("SolveBtnPanel");
    m_solve = m_solveBtnPanel ? m_solveBtnPanel->FindChild("Solve", true) : nullptr;
    m_fotos = FindControl("PersonagesFotos");
    m_titles = FindControl("PersonagesTitles");
    m_notepads = FindControl("PersonagesNotepads");
    m_arrowLeft = FindControl("ArrowLeft");
    m_arrowRight = FindControl("ArrowRight");
    m_hints = FindControl("Hints");
    m_hintsCount = m_hints ? m_hints->FindChild("HintsCount", true) : nullptr;
    m_blockInventory = FindControl("BlockInventory");
    m_levelNumber = FindControl("LevelNumber");
}

void CDialogSpyGamePanel::BindCommands() {
    // EndRender on the root lets the panel draw its overlays after the window's widgets.
    SubscribeBinder(m_rootWindow, "EndRender", this, &CDialogSpyGamePanel::OnPanelEndRender);
    if (m_back) {
        // The back button is asked to report its rendering, so OnBackEndRender can draw its glow
        // right after the button.
        m_back->SetNotifyRender(true);
        SubscribeBinder(m_back, "EndRender", this, &CDialogSpyGamePanel::OnBackEndRender);
    }
    Subscribe(m_back, "Click", CMD_BACK);
    Subscribe(m_solve, "Click", CMD_SOLVE);
    Subscribe(m_map, "Click", CMD_MAP);
    Subscribe(m_clues, "Click", CMD_CLUES);
    Subscribe(m_evidences, "Click", CMD_EVIDENCES);
    // The menu button is only bound, never kept.
    Subscribe(FindControl("Menu"), "Click", CMD_MENU);
    Subscribe(m_arrowLeft, "Click", CMD_ARROW_LEFT);
    Subscribe(m_arrowRight, "Click", CMD_ARROW_RIGHT);
    // The hints button goes through a handler because a click also spends a hint.
    SubscribeBinder(m_hints, "Click", this, &CDialogSpyGamePanel::OnHintsClick);
}

void CDialogSpyGamePanel::Update(f32 dt) {
    // The flag is cleared before the GUI server dispatches this frame's input, so it only reports
    // a click taken in this frame.
    m_message.ForgetTheClick();
    if (GUI::Server::exists())
        GUI::Server::getSingleton()->Update(dt);
    // The phase rises 0.7 per second and returns to 0 after about 2.86 s; any excess over the
    // period is dropped rather than carried over.
    m_pulsePhase += dt * PULSE_SPEED;
    if (m_pulsePhase >= PULSE_PERIOD)
        m_pulsePhase = 0;
    UpdateSelf();
    m_message.Update(dt);
    m_hint.Update(dt);
    m_completionEffect.Update(dt);
    m_phoneCall.Update(dt);
    m_scenePlayer.Update(dt);
    m_tipManager.Update(dt);
}

void CDialogSpyGamePanel::UpdateSelf() {
    // Polls the mouse only while the hints button exists and is disabled. A press inside it
    // reports CMD_HINTS_REFUSED instead of using a hint.
    if (!m_hints || m_hints->IsEnabled(true))
        return;
    const aInputServer* input = aApplication::inputServer();
    if (!input || input->mouseButtons[0] != KEY_PRESSED)
        return;
    i32 x = 0, y = 0;
    input->getMousePos(x, y);
    if (IsInside(m_hints, x, y))
        m_state = CMD_HINTS_REFUSED;
}

void CDialogSpyGamePanel::Render() {
    if (GUI::Server::exists())
        GUI::Server::getSingleton()->Render();
    m_completionEffect.Render();
}

void CDialogSpyGamePanel::HideAll() {
    for (CDialogBase* dialog : std::initializer_list<CDialogBase*>{
             &m_message, &m_phoneCall, &m_itemIdent, &m_pickItem, &m_pickEvidence, &m_invCard, &m_hint,
             &m_eventForItem, &m_inGameMenu, &m_confirmSaveExit, &m_searchFinish, &m_locFinish,
             &m_solveConfirm, &m_helpPers})
        dialog->Hide();
    m_completionEffect.Stop();
    m_scenePlayer.Close();
    m_tipManager.HideTip();
}

void CDialogSpyGamePanel::SetPersonage(const std::string& name) {
    // A missing photo or title is only logged.
    if (!ShowOnlyChild(m_fotos, name))
        log("CDialogSpyGamePanel::SetPersonage(). Foto for personage '%s' not exist", name.c_str());
    if (!ShowOnlyChild(m_titles, name))
        log("CDialogSpyGamePanel::SetPersonage(). Title for personage '%s' not exist", name.c_str());
    if (ShowOnlyChild(m_notepads, name))
        m_personageName = name;
    else
        log("CDialogSpyGamePanel::SetPersonage(). Notepad for personage '%s' not exist", name.c_str());
}

void CDialogSpyGamePanel::ShowInvestigationTasks(const std::string& headerKey,
                                                 std::vector<CFindItemsGroup>* tasks,
                                                 const std::string& section) {
    ShowTasks(m_investigationTasks, headerKey, tasks, section);
}

void CDialogSpyGamePanel::ShowRoomTasks(const std::string& headerKey, std::vector<CFindItemsGroup>* tasks,
                                        const std::string& section) {
    ShowTasks(m_roomTasks, headerKey, tasks, section);
}

void CDialogSpyGamePanel::ShowTasks(TaskList& list, const std::string& headerKey,
                                    std::vector<CFindItemsGroup>* groups, const std::string& section) {
    // The groups and section are stored even when the notepad has no text widget; DrawTaskList
    // then skips the list because its text is null.
    list.groups = groups;
    list.section = section;
    // The notepad is chosen by the kept personage name, so SetPersonage must come first.
    GUI::Widget* notepad = m_notepads ? m_notepads->FindChild(m_personageName) : nullptr;
    GUI::Widget* found = notepad ? notepad->FindChild(list.widgetName) : nullptr;
    // A notepad without its text widget has no list.
    list.text = found && found->IsA("StaticText") ? static_cast<GUI::StaticText*>(found) : nullptr;
    if (!list.text)
        return;
    // The list starts where the text widget shows on the screen.
    SpyPoint start{f32(list.text->GetScreenX()), f32(list.text->GetScreenY())};
    // An empty key clears the header, and the list starts at the widget's top. Otherwise the
    // header's height pushes the start down: a widget at (40, 300) with a 24-high header gives
    // (40, 324).
    if (headerKey.empty()) {
        list.text->SetText(L"");
    } else {
        CResManager* res = CResManager::getSingleton();
        list.text->SetText(res ? res->GetString(headerKey, section) : std::wstring());
        start.y += list.text->GetTextHeight();
    }
    // Each personage keeps its own start point.
    list.positions[m_personageName] = start;
}

void CDialogSpyGamePanel::ClearTasks() {
    // Without a personage, nothing is cleared, including the glow flags.
    if (m_personageName.empty())
        return;
    // Null groups stop both lists from drawing.
    ShowInvestigationTasks("", nullptr, "");
    ShowRoomTasks("", nullptr, "");
    m_glowEvidences = 0;
    m_glowClues = 0;
}

SpyPoint CDialogSpyGamePanel::TaskList::PositionOf(const std::string& personage) const {
    auto it = positions.find(personage);
    return it == positions.end() ? SpyPoint{} : it->second;
}

void CDialogSpyGamePanel::SetHintCount(u32 count) {
    m_hintCount = count;
    UpdateHintsButton();
    if (m_hintsCount)
        m_hintsCount->SetText(std::to_wstring(count));
}

void CDialogSpyGamePanel::SetHintsAllowed(bool allowed) {
    m_hintsAllowed = allowed ? 1 : 0;
    UpdateHintsButton();
}

void CDialogSpyGamePanel::UpdateHintsButton() {
    // The button is enabled only when at least one hint is left and hints are allowed.
    SetEnabled(m_hints, m_hintCount > 0 && m_hintsAllowed);
}

void CDialogSpyGamePanel::SetLevelNumber(u32 number) {
    if (!m_levelNumber)
        return;
    CResManager* res = CResManager::getSingleton();
    const std::wstring word = res ? res->GetString("investigation") : std::wstring();
    // The label reads the localized word, a space, and the number, for example "<word> 3".
    m_levelNumber->SetText(word + L" " + std::to_wstring(number));
}

void CDialogSpyGamePanel::ShowMessage(const std::string& key, const std::string& section, bool timed) {
    if (timed)
        m_message.ShowTimed(key, section, TIMED_MESSAGE_SECONDS);
    else
        m_message.ShowText(key, section);
}

bool CDialogSpyGamePanel::ShowTip(const std::string& id, i32 x, i32 y, const std::wstring& text) {
    if (!m_tipManager.ShowTip(id, x, y, text))
        return false;
    SetShown(m_blockWidget, true);
    return true;
}

bool CDialogSpyGamePanel::IsPointOverPanel(i32 x, i32 y) const {
    // The back panel only counts while it is visible with its ancestors.
    return IsInside(m_gamePanel, x, y) ||
           (m_backBtnPanel && m_backBtnPanel->IsVisible(false) && IsInside(m_backBtnPanel, x, y));
}

bool CDialogSpyGamePanel::OnHintsClick(const GUI::EventArgs&) {
    // The count stops at 0; spending the last hint disables the button through SetHintCount.
    SetHintCount(m_hintCount > 0 ? m_hintCount - 1 : 0);
    m_state = CMD_HINT_USED;
    return true;
}

bool CDialogSpyGamePanel::OnPanelEndRender(const GUI::EventArgs&) {
    m_state = CMD_DRAWN;
    // Glows are skipped while the block widget shows.
    if (!m_blockWidget || !m_blockWidget->IsVisible(true)) {
        if (m_glowEvidences)
            DrawGlow(m_evidences);
        if (m_glowClues)
            DrawGlow(m_clues);
    }
    // Resetting the counter lets NextTaskLine hand out the same widgets again in this frame.
    m_taskLinesDrawn = 0;
    for (const TaskList* list : {&m_investigationTasks, &m_roomTasks})
        DrawTaskList(*list);
    if (m_pInventory)
        m_pInventory->Render();
    // The block is made visible only for this one render, so it draws over the inventory but stays
    // hidden otherwise.
    if (!m_inventoryUnlocked && m_blockInventory) {
        m_blockInventory->SetVisible(true);
        m_blockInventory->Render();
        m_blockInventory->SetVisible(false);
    }
    return false;
}

bool CDialogSpyGamePanel::OnBackEndRender(const GUI::EventArgs&) {
    if (!m_blockWidget || !m_blockWidget->IsVisible(true))
        DrawGlow(m_back);
    return false;
}

void CDialogSpyGamePanel::DrawTaskList(const TaskList& list) {
    if (!list.groups || !list.text)
        return;
    const GUI::StaticText& source = *list.text;
    aFont* font = source.GetFont(true);
    f32 bulletWidth = 0;
    // The bullet is measured at the source's font size, so the text can start right after it.
    if (font) {
        font->setScale(source.GetFontSize(true));
        bulletWidth = font->getTextSizeW(TASK_BULLET).width;
    }
    // Negative line spacing gives no gap.
    const f32 gap = TASK_GAP * std::max(source.GetLineSpacing(), 0.0f);
    SpyPoint at = list.PositionOf(m_personageName);
    for (const CFindItemsGroup& group : *list.groups)
        at.y += DrawTaskLine(source, group, list.section, at, bulletWidth) + gap;
}

GUI::StaticText& CDialogSpyGamePanel::NextTaskLine(const GUI::StaticText& source) {
    // A widget is added only when the frame has used every existing one. The vector grows to the
    // most lines any frame has drawn and never shrinks.
    if (m_taskLinesDrawn == m_taskLines.size()) {
        m_taskLines.push_back(std::make_unique<GUI::StaticText>("ItemTasks"));
        m_taskLines.back()->Initialize();
        m_taskLines.back()->SetHeight(TASK_LINE_HEIGHT);
    }
    GUI::StaticText& line = *m_taskLines[m_taskLinesDrawn++];
    // Each setter lays the text out again only when it changes something, but for the font's.
    if (line.GetFont(true) != source.GetFont(true))
        line.SetFont(source.GetFont(true));
    line.SetFontSize(source.GetFontSize(true));
    const GUI::ColorF& color = source.GetTextColor();
    line.SetTextColor(GUI::PackColor(color.r, color.g, color.b, color.a));
    line.SetWordWrap(source.GetWordWrap());
    line.SetLineSpacing(source.GetLineSpacing());
    return line;
}

f32 CDialogSpyGamePanel::DrawTaskLine(const GUI::StaticText& source, const CFindItemsGroup& group,
                                      const std::string& section, const SpyPoint& at, f32 bulletWidth) {
    // The key is the group name, an underscore and the remaining count, with 0 shown as 1: group
    // "keys" with 3 left gives "keys_3", and when done it gives "keys_1". Without a group name,
    // the first item's name is used.
    const u16 remaining = group.GetRemaining();
    std::string key;
    if (!group.GetGroupName().empty())
        key = group.GetGroupName() + "_" + std::to_string(remaining == 0 ? 1 : remaining);
    else if (!group.GetItems().empty())
        key = group.GetItems().front().GetItemName();
    const aLocaleServer* locale = aLocaleServer::getInstance();
    const std::wstring* found = locale ? locale->findString(key, section) : nullptr;
    // A missing string shows as "@" followed by the key.
    const std::wstring missing = found ? std::wstring() : L"@" + str_utf8ToWString(key);
    const std::wstring& text = found ? *found : missing;
    GUI::StaticText& line = NextTaskLine(source);
    // Setting only on change avoids laying the text out again.
    if (line.GetText() != text)
        line.SetText(text);

    aFont* font = line.GetFont(true);
    const f32 scale = line.GetFontSize(true);
    if (font) {
        const GUI::ColorF& color = line.GetTextColor();
        font->setScale(scale);
        // Only the bullet's color takes the source's alpha, so the bullet fades with the notepad.
        font->color = GUI::PackColor(color.r, color.g, color.b, color.a * source.GetAlpha(false));
        font->printW(at.x, at.y, TASK_BULLET);
    }
    const i32 width = std::max(i32(source.GetArea().w) - i32(bulletWidth), 0);
    // The text starts right of the bullet and is as wide as the source minus the bullet, never
    // below 0.
    line.SetArea(i16(at.x + bulletWidth), i16(at.y), u16(width), TASK_LINE_HEIGHT);
    const f32 height = line.GetTextHeight();
    line.Render();
    // Strikes are drawn only for finished groups.
    if (remaining != 0 || !font)
        return height;
    // The strike lines step by the line height; a font without height gets none.
    const i32 lineHeight = i32(std::lround(font->getHeight() * scale + line.GetLineSpacing()));
    if (lineHeight <= 0 || !CResManager::exists())
        return height;
    // The laid-out height has no spacing below its last line.
    const i32 lines = i32(height + line.GetLineSpacing()) / lineHeight;
    aGDI& gdi = CResManager::getSingleton()->getGDI();
    // Each strike is opaque black, 1 pixel high, and as wide as the source from the bullet's x.
    gdi.color = 0xFF000000;
    for (i32 i = 0; i < lines; ++i)
        gdi.drawRect(at.x, at.y + f32(i * lineHeight + lineHeight / 2 + STRIKE_DROP), source.GetArea().w, 1,
                     true);
    return height;
}

void CDialogSpyGamePanel::DrawGlow(const GUI::Widget* button) const {
    // Only image buttons name a picture.
    if (!button || !button->IsA("ImageButton") || button->IsHovered() || !CResManager::exists())
        return;
    aImageManager* images = CResManager::getSingleton()->getImageManager();
    const std::string name = button->Get("image");
    if (name.empty() || !images->hasImage(name))
        return;
    aImage* image = images->getImage(name);
    // The band is the image's bottom fifth: a 100-high image gives rows 80 to 99.
    const u16 band = image->getHeight() / 5;
    // A picture under five pixels high has no glow band.
    if (band == 0)
        return;
    // The level rises over phase 0 to 1 and falls over 1 to 2. Phase 1.4 gives 0.6, which is alpha
    // 153 on white.
    const f32 level = m_pulsePhase < 1.0f ? m_pulsePhase : PULSE_PERIOD - m_pulsePhase;
    const u32 color = u32(level * 255.0f) << 24 | 0xFFFFFF;
    image->draw(f32(button->GetScreenX()), f32(button->GetScreenY()), 0, i16(image->getHeight() * 4 / 5),
                image->getWidth(), band, color);
}

u8* CDialogSpyGamePanel::SaveSelf(SaveLoadSystem& sys, u8* pos) {
    // The order is the phase, the hint count, four flags, then nine bytes; LoadSelf reads them the
    // same way.
    pos = sys.writeF32(pos, m_pulsePhase);
    pos = sys.writeU32(pos, m_hintCount);
    for (u8 flag : {m_hintsAllowed, m_inventoryUnlocked, m_glowEvidences, m_glowClues})
        pos = sys.writeU8(pos, flag);
    // This byte is inverted: 1 means the block widget was hidden.
    const u8 blockHidden = ShownByte(m_blockWidget) ? 0 : 1;
    for (u8 byte :
         {ShownByte(m_rootWindow), blockHidden, ShownByte(m_back), ShownByte(m_solve), EnabledByte(m_map),
          EnabledByte(m_clues), EnabledByte(m_evidences), ShownByte(m_arrowLeft), ShownByte(m_arrowRight)})
        pos = sys.writeU8(pos, byte);
    return pos;
}

const u8* CDialogSpyGamePanel::LoadSelf(SaveLoadSystem& sys, const u8* pos) {
    // After loading, the task lists stay empty until they are shown again.
    ClearTasks();
    // The inner read takes the phase first, then the count.
    pos = sys.readU32(sys.readF32(pos, m_pulsePhase), m_hintCount);
    // A phase out of its period would never wrap.
    if (!(m_pulsePhase >= 0 && m_pulsePhase < PULSE_PERIOD))
        m_pulsePhase = 0;
    for (u8* flag : {&m_hintsAllowed, &m_inventoryUnlocked, &m_glowEvidences, &m_glowClues})
        pos = sys.readU8(pos, *flag);
    // The counter shows what the game was saved with, not the count an investigation starts with.
    SetHintCount(m_hintCount);
    u8 bytes[9] = {};
    for (u8& byte : bytes)
        pos = sys.readU8(pos, byte);
    // The first byte says whether the panel itself was shown.
    if (bytes[0])
        Show();
    else
        Hide();
    SetShown(m_blockWidget, bytes[1] == 0);
    SetShown(m_backBtnPanel, bytes[2] != 0);
    SetShown(m_solveBtnPanel, bytes[3] != 0);
    SetEnabled(m_map, bytes[4] != 0);
    SetEnabled(m_clues, bytes[5] != 0);
    SetEnabled(m_evidences, bytes[6] != 0);
    SetShown(m_arrowLeft, bytes[7] != 0);
    SetShown(m_arrowRight, bytes[8] != 0);
    return pos;
}
