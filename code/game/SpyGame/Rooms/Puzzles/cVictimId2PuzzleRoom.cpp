/*
 * Runs the second victim identification computer: the player enters an accepted name, then checks
 * missing persons, and that solves the puzzle and shows the report. Accepted names are resource
 * string ids from the editbox section, turned into text under the room's name. The required item
 * is named in the Inventory section; when none is named, the keys item of the zoom_NetPuzzle room
 * must be in the inventory instead. Button and dialog handlers move between the base class's main,
 * report, find, message and result windows. Solve sets every check, shows the report and takes the
 * item, and ProcessAutoActions calls Solve once the item is held.
 */
#include "game/SpyGame/Rooms/Puzzles/cVictimId2PuzzleRoom.h"

#include "game/CResManager.h"
#include "game/SpyGame/CInventory.h"
#include "game/SpyGame/CPersonage.h"
#include "game/SpyGame/CSpyItem.h"
#include "game/SpyGame/Rooms/CRoomsManager.h"
#include "game/SpyGame/Rooms/Toolkit/PuzzleStrings.h"
#include "tk2v/file/aLocaleServer.h"
#include "tk2v/util/str.h"

#include <vector>

cVictimId2PuzzleRoom::cVictimId2PuzzleRoom() = default;
cVictimId2PuzzleRoom::~cVictimId2PuzzleRoom() = default;

void cVictimId2PuzzleRoom::AfterLoadInit() {
    // Taken before the base call; the room's own sections and menu changes are applied only when
    // load init was due.
    const bool due = IsLoadInitDue();
    cBaseVictimIdPuzzle::AfterLoadInit();
    if (!due)
        return;
    ReadOwnSections();
    GrayEntry(MainMenu, "BTN_LOOKNAME");
    GrayEntry(MainMenu, "BTN_LOOKPHONE");
    GrayEntry(ReportMenu, "BTN_CHECK_ID_DATA_BASE");
    // The result window is rebuilt with two entries, and both close through OnPersonNotFoundClose.
    Menu(ResultWindow).Clear();
    for (const char* entry : {"PERSON_NOT_FOUND", "ESCAPE"})
        AddEntry(ResultWindow, entry, MakeHandler(this, &cVictimId2PuzzleRoom::OnPersonNotFoundClose));
}

void cVictimId2PuzzleRoom::ReadOwnSections() {
    if (m_Ini.selectSection("editbox")) {
        std::vector<std::string> ids;
        m_Ini.getStringList(ids, "name");
        // The names are replaced only when the editbox section exists; otherwise the earlier list
        // stays.
        m_AcceptedNames.clear();
        for (const std::string& id : ids)
            m_AcceptedNames.push_back(m_pResManager->GetString(id, m_Name));
    }
    if (m_Ini.selectSection("Inventory"))
        m_RequiredItem = m_Ini.getString("item");
    if (m_Ini.selectSection("WinInfo")) {
        m_pReport = GetItem(m_Ini.getString("Report"));
        Menu(MessageWindow).SetBackground(GetItem(m_Ini.getString("TestBack")));
        Menu(MessageWindow).AddPlainItem(GetItem("PROFILE_TITLE"));
        // Only the window's own way out goes on from the profile.
        Menu(MessageWindow).RemoveItem(m_pSubmit);
    }
}

void cVictimId2PuzzleRoom::Reset() {
    cBaseVictimIdPuzzle::Reset();
    ShowMainMenu();
}

bool cVictimId2PuzzleRoom::HasRequiredItem() const {
    // A named item is looked up in the inventory; the fallback to the net room's keys applies only
    // when no name is set.
    if (!m_RequiredItem.empty())
        return InventoryHas(m_RequiredItem);
    // The look-ups log a missing room or keys: a case whose data lacks them cannot be finished here.
    CRoomBase* net = m_pRoomsManager ? m_pRoomsManager->GetRoom("zoom_NetPuzzle") : nullptr;
    const CSpyItem* keys = net ? net->GetItem("PELUNA_KEYS") : nullptr;
    return keys && keys->IsInInventory();
}

void cVictimId2PuzzleRoom::SetItemOnCursor(CSpyItem* item, CSpyItem* roomForm,
                                           std::optional<SpyPoint> grabOffset) {
    // The report and the required item are carried by their centre; the given form and grab offset
    // are dropped for them.
    if (item && (item == m_pReport || item->GetName() == m_RequiredItem))
        CarryByCentre(item);
    else
        CRoomBase::SetItemOnCursor(item, roomForm, grabOffset);
}

void cVictimId2PuzzleRoom::ShowReportMenu() {
    // After a name is entered and before solving, opening the report marks missing persons and
    // goes straight to the search result, which solves.
    if (IsChecked(EnterName) && !m_Solved) {
        SetChecked(MissingPersons);
        ShowSearchResult();
        return;
    }
    cBaseVictimIdPuzzle::ShowReportMenu();
}

void cVictimId2PuzzleRoom::OnEnterNameButton() {
    // Without the required item the button does nothing, not even a sound.
    if (!HasRequiredItem())
        return;
    Menu(ReportMenu).SetVisible(false);
    ShowFindDialog(true);
}

void cVictimId2PuzzleRoom::OnCheckMissingPersonsButton() {
    if (!HasRequiredItem())
        return;
    SetChecked(MissingPersons);
    // With a name already entered, this call reaches ShowSearchResult through the override above
    // and solves the puzzle.
    ShowReportMenu();
    Play("pc_result_complete");
}

void cVictimId2PuzzleRoom::OnFindSubmit() {
    // The typed text is widened into a one-element list for MatchAnswerW.
    const std::list<std::wstring> typed{str_toWString(m_EditBox.GetText())};
    if (MatchAnswerW(typed, m_AcceptedNames)) {
        SetChecked(EnterName);
        ShowFindDialog(false);
        Menu(MessageWindow).SetVisible(true);
        Play("pc_result_complete");
        return;
    }
    Play("pc_result_failed");
    const aLocaleServer* locale = m_pResManager ? m_pResManager->getLocaleServer() : nullptr;
    // If the wrong-name message has text for this room, it is shown and the find dialog stays
    // open; otherwise the not-found window replaces the dialog.
    if (locale && locale->findString("MSG_ENTERWRONGNAME", m_Name)) {
        ShowMessage("MSG_ENTERWRONGNAME");
        return;
    }
    ShowFindDialog(false);
    Menu(ResultWindow).SetVisible(true);
}

void cVictimId2PuzzleRoom::OnFindEscape() {
    CloseFindDialog();
}

// Both entries of the result window lead back to the find dialog for another try.
bool cVictimId2PuzzleRoom::OnPersonNotFoundClose(const GUI::EventArgs&) {
    Menu(ResultWindow).SetVisible(false);
    Menu(ReportMenu).SetVisible(false);
    ShowFindDialog(true);
    return true;
}

void cVictimId2PuzzleRoom::OnMessageSubmit() {
    Menu(MessageWindow).SetVisible(false);
    ShowReportMenu();
}

void cVictimId2PuzzleRoom::OnMessageEscape() {
    OnMessageSubmit();
}

void cVictimId2PuzzleRoom::ShowSearchResult() {
    // Fails without an entered name or once solved, so the puzzle solves at most once through this
    // path.
    if (!IsChecked(EnterName) || m_Solved) {
        Play("pc_result_failed");
        return;
    }
    SetChecked(VictimId);
    Solve();
    ShowReportMenu();
    Play("pc_result_complete");
}

void cVictimId2PuzzleRoom::Solve() {
    m_Solved = true;
    for (Check check : {VictimId, EnterName, MissingPersons})
        SetChecked(check);
    if (m_pReport) {
        m_pReport->SetVisible(true);
        m_Items.MoveItemToTop(m_pReport->GetName());
    }
    TakeAway(m_RequiredItem);
}

void cVictimId2PuzzleRoom::OnEditboxDisabled() {
    NoteEditboxDisabled();
}

bool cVictimId2PuzzleRoom::ProcessAutoActions() {
    // Solve path: runs only when the required item is held and the puzzle is not yet solved; the
    // windows close and the main menu returns.
    if (!HasRequiredItem() || m_Solved)
        return false;
    Solve();
    Menu(MessageWindow).SetVisible(false);
    ShowFindDialog(false);
    ShowMainMenu();
    return true;
}
