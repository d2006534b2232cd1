/*
 * Runs the first victim identification computer, solved when both the fingerprint database check
 * and the missing persons form are done. The fingerprint search takes the card from the cursor
 * onto its window. It then runs a timed progress bar whose periodic handlers flicker random result
 * images and step through the fingerprint images, until the finish handler shows the no-match
 * result. The missing persons form is checked through m_Features, read from the CellsManager
 * section. ShowReportMenu turns the two checks into the solved state and shows the report, and
 * ProcessAutoActions forces this once the card is held or searched.
 */
#include "game/SpyGame/Rooms/Puzzles/cVictimIdPuzzleRoom.h"

#include "game/SaveLoadSystem.h"
#include "game/SpyGame/CSpyItem.h"
#include "game/SpyGame/ItemRefs.h"
#include "game/SpyGame/Rooms/Puzzles/LabRoomData.h"
#include "game/SpyGame/Rooms/Toolkit/MouseState.h"
#include "game/SpyGame/Rooms/Toolkit/PuzzleStrings.h"
#include "tk2v/platform/Random.h"

#include <algorithm>

namespace {

// The owner name given to ReadSeconds with each timer key.
const char* const Owner = "cVictimIdPuzzleRoom";
constexpr u32 BarColor = 0xFF00FF00;

} // namespace

cVictimIdPuzzleRoom::cVictimIdPuzzleRoom() = default;
cVictimIdPuzzleRoom::~cVictimIdPuzzleRoom() = default;

void cVictimIdPuzzleRoom::AfterLoadInit() {
    const bool due = IsLoadInitDue();
    cBaseVictimIdPuzzle::AfterLoadInit();
    if (!due)
        return;
    m_Features.Init(m_Ini, "CellsManager", *this);
    // Index 0 is the base FINGERPRINTS image, followed by FINGERPRINTS1 to FINGERPRINTS4;
    // OnFingerprintStep walks this list in order.
    m_Fingerprints = {GetItem("FINGERPRINTS")};
    for (int i = 1; i <= 4; ++i)
        m_Fingerprints.push_back(GetItem("FINGERPRINTS" + DoubleToString(i)));
    m_Results.clear();
    // Twelve result images, FINGERPRINTSR1 to FINGERPRINTSR12, for OnResultFlicker to pick from.
    for (int i = 1; i <= 12; ++i)
        m_Results.push_back(GetItem("FINGERPRINTSR" + DoubleToString(i)));
    if (m_Ini.selectSection("ProgressInfo"))
        ReadProgressInfo();
    m_pFindLabel = GetItem("FINGERPRINTS_FIND");
    m_pEnterFingerprints = GetItem("BTN_ENTER_FINGERPRINTS");
    GrayEntry(MainMenu, "BTN_LOOKNAME");
    GrayEntry(MainMenu, "BTN_LOOKPHONE");
    // A rectangle item with the progress picture's original place and size becomes the bar's item.
    if (CSpyItem* progress = GetItem("FINGERPRINTS_PROGRESS")) {
        progress->Reset();
        CSpyItem* bar = m_Items.CreateItem("_rect_item" + DoubleToString(1), m_Name, progress->GetOrigPos(),
                                           progress->GetWidth(), progress->GetHeight(), false);
        bar->Reset();
        m_Bar.SetItem(bar, 0);
    }
    Menu(ResultWindow).Clear();
    for (const char* entry : {"ERR_NOT_ENOUGHT_INFO", "ESCAPE"})
        AddEntry(ResultWindow, entry, MakeHandler(this, &cVictimIdPuzzleRoom::OnResultClose));
}

void cVictimIdPuzzleRoom::ReadProgressInfo() {
    // The main timer sets the bar's total time and ends in OnSearchFinished; while it runs,
    // righttimer flickers the results and lefttimer steps the fingerprints.
    m_Bar.SetOnFinish(MakeHandler(this, &cVictimIdPuzzleRoom::OnSearchFinished));
    m_Bar.SetTime(ReadSeconds(m_Ini, "maintimer", Owner));
    m_Bar.AddPeriodic(ReadSeconds(m_Ini, "righttimer", Owner),
                      MakeHandler(this, &cVictimIdPuzzleRoom::OnResultFlicker));
    m_Bar.AddPeriodic(ReadSeconds(m_Ini, "lefttimer", Owner),
                      MakeHandler(this, &cVictimIdPuzzleRoom::OnFingerprintStep));
}

void cVictimIdPuzzleRoom::Reset() {
    // Returns before any state is touched while m_State is at or below ResourcesQueued.
    if (m_State <= ResourcesQueued)
        return;
    // The shown fingerprint goes back to the first image and no result is picked.
    m_pFingerprint = m_Fingerprints.empty() ? nullptr : m_Fingerprints.front();
    m_pResult = nullptr;
    cBaseVictimIdPuzzle::Reset();
    m_Features.ResetSelections();
    // The form stays disabled until ShowTestWindow opens it.
    m_Features.SetAllEnabled(false);
    m_Bar.SetElapsed(0);
    m_Bar.SetCounter(0);
    m_Bar.SetRunning(false);
    m_Bar.SetVisible(false);
    m_Bar.SetColor(BarColor);
    ShowMainMenu();
}

u32 cVictimIdPuzzleRoom::FrameMove(f32 dt, bool paused) {
    m_Bar.Update(dt);
    return cBaseVictimIdPuzzle::FrameMove(dt, paused);
}

void cVictimIdPuzzleRoom::Render() {
    cBaseVictimIdPuzzle::Render();
    m_Bar.Render();
}

void cVictimIdPuzzleRoom::HandleCursorItemInput(f32 dt) {
    cBaseVictimIdPuzzle::HandleCursorItemInput(dt);
    // Acts only when the report itself is carried while the report menu is shown.
    if (!m_pReport || m_pCursorItem != m_pReport || !Menu(ReportMenu).IsVisible())
        return;
    // The report goes back on the screen it was printed on.
    m_pReport->SetInInventory(false);
    m_pReport->SetVisible(true);
    m_pReport->SetPos(300.0f, 2.0f);
    SetItemOnCursor(nullptr, nullptr);
}

void cVictimIdPuzzleRoom::UpdatePuzzle(f32) {
    m_Features.Update();
    // Finds the frame in which the card was just placed: hidden before, shown after, with the
    // database check not yet done, which starts the search at once.
    const bool wasHidden = !IsShown(m_pFingerprint);
    PlaceFingerprintCard();
    if (wasHidden && IsShown(m_pFingerprint) && !IsChecked(IdDataBase))
        OnFingerprintsSubmit();
}

void cVictimIdPuzzleRoom::PlaceFingerprintCard() {
    // Needs the card on the cursor, the fingerprint window open with its enter button shown, an
    // item other than Escape under the pointer, and the left button just pressed.
    if (!WaitsForFingerprintCard() || !m_pItemUnderCursor || m_pItemUnderCursor == m_pEscape ||
        LeftButtonState() != KEY_PRESSED)
        return;
    SetItemOnCursor(nullptr, nullptr);
    Show(m_pEnterFingerprints, false);
    Show(m_pFingerprint, true);
    Show(m_pFindLabel, true);
}

bool cVictimIdPuzzleRoom::WaitsForFingerprintCard() const {
    return m_pCursorItem && m_pCursorItem->GetName() == "FINGERPRINTS" &&
           Menu(FingerprintWindow).IsVisible() && IsShown(m_pEnterFingerprints);
}

void cVictimIdPuzzleRoom::ShowReportMenu() {
    // With both checks done, the result is applied before the base class shows the menu.
    if (IsChecked(IdDataBase) && IsChecked(MissingPersons))
        ShowSearchResult();
    cBaseVictimIdPuzzle::ShowReportMenu();
}

void cVictimIdPuzzleRoom::ShowSearchResult() {
    // Needs both checks and an unsolved puzzle; the report is shown, with the success sound, only
    // if it is not already in the inventory.
    if (!IsChecked(IdDataBase) || !IsChecked(MissingPersons) || m_Solved) {
        Play("pc_result_failed");
        return;
    }
    SetChecked(VictimId);
    SetChecked(EnterName);
    m_Solved = true;
    if (m_pReport && !m_pReport->IsInInventory()) {
        m_pReport->SetVisible(true);
        Play("pc_result_complete");
    }
}

void cVictimIdPuzzleRoom::OnEnterNameButton() {
    Play("pc_result_complete");
    // Name entry here only marks EnterName; the real checks are the fingerprints and the form.
    ShowMessage("MSG_EditboxDisabled");
    SetChecked(EnterName);
    ShowReportMenu();
}

void cVictimIdPuzzleRoom::OnEditboxDisabled() {
    NoteEditboxDisabled();
}

void cVictimIdPuzzleRoom::OnFindEscape() {
    CloseFindDialog();
}

void cVictimIdPuzzleRoom::OnFindSubmit() {
    SetChecked(EnterName);
    ShowFindDialog(false);
    ShowResultWindow(NotEnoughInfo, "ERR_NOT_ENOUGHT_INFO");
}

void cVictimIdPuzzleRoom::ShowResultWindow(SearchState state, const char* entry) {
    m_SearchState = state;
    Menu(ResultWindow).SetEntry(nullptr, GetItem(entry), nullptr);
    Menu(ResultWindow).SetVisible(true);
}

void cVictimIdPuzzleRoom::OnCheckMissingPersonsButton() {
    Menu(ReportMenu).SetVisible(false);
    ShowTestWindow();
}

void cVictimIdPuzzleRoom::ShowTestWindow() {
    Menu(MessageWindow).SetVisible(true);
    m_Features.SetAllEnabled(true);
}

void cVictimIdPuzzleRoom::OnMessageSubmit() {
    // The form must be solved; otherwise the window stays open and a message explains.
    if (!m_Features.IsSolved()) {
        ShowMessage("MSG_WRONGPHYSTABLE");
        Play("pc_result_failed");
        return;
    }
    SetChecked(MissingPersons);
    ShowMessage("MSG_NOMISSINGPERSONMTD");
    Menu(MessageWindow).SetVisible(false);
    m_Features.SetAllEnabled(false);
    Menu(ReportMenu).SetVisible(false);
    // NoMissingPersonsMatch is not one of the states OnResultClose hides, so this window stays
    // shown when it is closed.
    ShowResultWindow(NoMissingPersonsMatch, "ERR_NO_MISSING_PERSONS_MATCH");
    Play("pc_result_complete");
}

void cVictimIdPuzzleRoom::OnMessageEscape() {
    ShowReportMenu();
}

void cVictimIdPuzzleRoom::OnCheckIdDataBaseButton() {
    Menu(ReportMenu).SetVisible(false);
    Menu(FingerprintWindow).SetVisible(true);
    m_Bar.SetVisible(true);
    // After a search, reopening shows the last fingerprint, label and result as they were left;
    // otherwise the enter button waits for the card, with a hint if it is not held.
    if (IsChecked(IdDataBase)) {
        for (CSpyItem* item : {m_pFingerprint, m_pFindLabel, m_pResult})
            Show(item, true);
        return;
    }
    Show(m_pEnterFingerprints, true);
    if (!InventoryHas("FINGERPRINTS"))
        ShowMessage("MSG_NOFINGERPRINTS");
}

void cVictimIdPuzzleRoom::OnFingerprintsSubmit() {
    // Ignored while the bar runs; a failure sound plays if no card has been placed.
    if (m_Bar.IsRunning())
        return;
    if (!IsShown(m_pFingerprint)) {
        Play("pc_result_failed");
        return;
    }
    Show(m_pEnterFingerprints, false);
    Show(m_pFingerprint, false);
    // The search restarts the image sequence from the first fingerprint.
    m_pFingerprint = m_Fingerprints.empty() ? nullptr : m_Fingerprints.front();
    Show(m_pFingerprint, true);
    SetChecked(IdDataBase);
    m_Bar.SetVisible(true);
    m_Bar.Start();
    Play("pc_searching_process");
    Play("pc_result_complete");
}

void cVictimIdPuzzleRoom::OnFingerprintsEscape() {
    if (m_Bar.IsRunning())
        return;
    HideFingerprintWindow();
    ShowReportMenu();
}

bool cVictimIdPuzzleRoom::OnFingerprintStep(const GUI::EventArgs&) {
    // With one image or none there is nothing to step through.
    if (m_Fingerprints.size() <= 1)
        return true;
    const auto at = std::find(m_Fingerprints.begin(), m_Fingerprints.end(), m_pFingerprint);
    // The last image stays.
    if (at == m_Fingerprints.end() || at + 1 == m_Fingerprints.end())
        return true;
    Show(m_pFingerprint, false);
    m_pFingerprint = *(at + 1);
    Show(m_pFingerprint, true);
    return true;
}

bool cVictimIdPuzzleRoom::OnResultFlicker(const GUI::EventArgs&) {
    Show(m_pResult, false);
    if (m_Results.empty())
        return true;
    // Picks rand() modulo the list size. The angle is rand × 0.2 / 32767 − 0.1, so rand 0 gives
    // −0.1 and 32767 gives +0.1.
    m_pResult = m_Results[size_t(platform::rand()) % m_Results.size()];
    const f32 angle = f32(platform::rand() * 0.2 / 32767.0 - 0.1);
    if (m_pResult) {
        m_pResult->SetRotation(angle);
        m_pResult->SetVisible(true);
    }
    return true;
}

bool cVictimIdPuzzleRoom::OnSearchFinished(const GUI::EventArgs&) {
    // Records NoMatchInDataBase, so that closing the result window hides it.
    m_SearchState = NoMatchInDataBase;
    Menu(ResultWindow).SetEntry(nullptr, GetItem("ERR_NO_MATCH_IN_DB"), nullptr);
    ShowMessage("MSG_NOMATCHFOUNDINDB");
    HideFingerprintWindow();
    Menu(ReportMenu).SetVisible(false);
    Menu(ResultWindow).SetVisible(true);
    // A second hint appears if the form has not been filled yet.
    if (!IsChecked(MissingPersons))
        ShowMessage("MSG_NOFILLPHYSTABLE");
    return true;
}

bool cVictimIdPuzzleRoom::OnResultClose(const GUI::EventArgs&) {
    // Only these two states hide the window; with NoSearch or NoMissingPersonsMatch it stays shown
    // while the report menu opens.
    if (m_SearchState == NotEnoughInfo || m_SearchState == NoMatchInDataBase)
        Menu(ResultWindow).SetVisible(false);
    ShowReportMenu();
    return true;
}

void cVictimIdPuzzleRoom::HideFingerprintWindow() {
    for (CSpyItem* item : {m_pFingerprint, m_pFindLabel, m_pResult, m_pEnterFingerprints})
        Show(item, false);
    m_Bar.SetVisible(false);
    Menu(FingerprintWindow).SetVisible(false);
}

void cVictimIdPuzzleRoom::HideAllMenus() {
    cBaseVictimIdPuzzle::HideAllMenus();
    Menu(MessageWindow).SetVisible(false);
    m_Features.SetAllEnabled(false);
    HideFingerprintWindow();
}

bool cVictimIdPuzzleRoom::ProcessAutoActions() {
    // Refused once solved, while the bar runs, or when the card is neither held nor already
    // searched.
    if (m_Solved || m_Bar.IsRunning() || (!InventoryHas("FINGERPRINTS") && !IsChecked(IdDataBase)))
        return false;
    for (Check check : {EnterName, IdDataBase, MissingPersons})
        SetChecked(check);
    // With all three checks set, ShowSearchResult sets m_Solved and shows the report.
    ShowSearchResult();
    ShowFindDialog(false);
    Menu(ResultWindow).SetVisible(false);
    HideFingerprintWindow();
    Menu(MessageWindow).SetVisible(false);
    m_Features.SetAllEnabled(false);
    ShowMainMenu();
    return true;
}

u8* cVictimIdPuzzleRoom::SaveSelf(SaveLoadSystem& sys, u8* pos) {
    pos = cBaseVictimIdPuzzle::SaveSelf(sys, pos);
    pos = m_Features.SaveSelf(sys, pos);
    // Four references in a fixed order, then the bar; LoadSelf reads them back in the same order.
    for (const CSpyItem* item : {m_pFingerprint, m_pResult, m_pFindLabel, m_pEnterFingerprints})
        pos = SaveItemRef(sys, pos, item);
    return m_Bar.SaveSelf(sys, pos);
}

const u8* cVictimIdPuzzleRoom::LoadSelf(SaveLoadSystem& sys, const u8* pos) {
    CRoomItemLookup& rooms = RecordLookup(m_pRoomsManager);
    pos = cBaseVictimIdPuzzle::LoadSelf(sys, pos);
    pos = m_Features.LoadSelf(rooms, sys, pos);
    for (CSpyItem** item : {&m_pFingerprint, &m_pResult, &m_pFindLabel, &m_pEnterFingerprints})
        pos = LoadItemRef(rooms, sys, pos, *item);
    // The search state is not saved; after loading, closing the result window behaves as if no
    // search had run.
    m_SearchState = NoSearch;
    return m_Bar.LoadSelf(rooms, sys, pos);
}
