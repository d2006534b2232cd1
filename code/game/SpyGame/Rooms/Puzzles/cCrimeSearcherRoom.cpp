/*
 * Runs a police search terminal on top of cBaseVictimIdPuzzle: the find dialog opens in name or
 * phone mode, and a submit sends the typed text to CheckName or CheckPhone, which compare it with
 * the room's resource strings. A matching name prints a ten-line profile. Phone matches set three
 * flags: the second and third count only after the first and while HasPhoneNumber holds.
 * CheckBothNumbers ends the phone search once both later numbers are found, and TakeInformation
 * takes INFORMATION once the name and the first number are both done. The answer item and the four
 * flags follow the base record, and saving and loading handle them in the same order.
 */
#include "game/SpyGame/Rooms/Puzzles/cCrimeSearcherRoom.h"

#include "game/CResManager.h"
#include "game/SaveLoadSystem.h"
#include "game/SpyGame/CSpyItem.h"
#include "game/SpyGame/ItemRefs.h"
#include "game/SpyGame/Rooms/Puzzles/LabRoomData.h"
#include "game/SpyGame/Rooms/Toolkit/PuzzleStrings.h"
#include "tk2v/util/str.h"

namespace {

const std::string Information = "INFORMATION";
const std::string PhoneNumber = "PHONE_NUMBER";
// What a solve that finds nothing new waits for, before the other two numbers.
constexpr const char* NeedsThePhones = "SEARCHER_NEEDS_PHONES";

} // namespace

cCrimeSearcherRoom::cCrimeSearcherRoom() = default;
cCrimeSearcherRoom::~cCrimeSearcherRoom() = default;

void cCrimeSearcherRoom::AfterLoadInit() {
    // Whether this load still needs its one-time set-up is read before the base call, and the
    // room's menus are built only in that case.
    const bool due = IsLoadInitDue();
    cBaseVictimIdPuzzle::AfterLoadInit();
    if (!due)
        return;
    // Both result-window entries lead back to the main menu.
    for (const char* entry : {"PERSON_NOT_FOUND", "ESCAPE"})
        AddEntry(ResultWindow, entry, MakeHandler(this, &cCrimeSearcherRoom::OnBackToMainMenu));
    cMenu& message = Menu(MessageWindow);
    // The message window is emptied before it is filled, so a repeated set-up does not stack
    // duplicate entries.
    message.Clear();
    message.ClearPlainItems();
    message.SetBackground(GetItem("PROFILE_TITLE"));
    for (const char* plain : {"MESSAGE", "ANSWERDLG"})
        message.AddPlainItem(GetItem(plain));
    AddEntry(MessageWindow, "ESCAPE", MakeHandler(this, &cCrimeSearcherRoom::OnBackToMainMenu));
    // The text item that later receives the profile and the phone texts.
    m_pAnswer = GetItem("FIND_DLG");
    GrayEntry(MainMenu, "BTN_VICTIMID");
}

void cCrimeSearcherRoom::Reset() {
    // A room whose resources are only queued has nothing to reset yet.
    if (m_State <= ResourcesQueued)
        return;
    cBaseVictimIdPuzzle::Reset();
    for (Check check : {VictimId, LookName, LookPhone})
        SetChecked(check, false);
    m_FirstFound = m_SecondFound = m_ThirdFound = m_PhoneMode = false;
    ShowMainMenu();
}

void cCrimeSearcherRoom::Enter(const std::string& entryName, CSpyItem* entryItem) {
    cBaseVictimIdPuzzle::Enter(entryName, entryItem);
    // A new number in hand makes the phone look-up worth another try.
    if (InventoryHas(PhoneNumber) && !(m_SecondFound && m_ThirdFound) && IsChecked(LookPhone)) {
        // Unticking LookPhone lets the main menu offer the phone look-up again.
        SetChecked(LookPhone, false);
        ShowMainMenu();
    }
}

void cCrimeSearcherRoom::SetItemOnCursor(CSpyItem* item, CSpyItem* roomForm,
                                         std::optional<SpyPoint> grabOffset) {
    // INFORMATION and PHONE_NUMBER are carried as themselves, with no grab offset; every other
    // item keeps its given form and offset.
    if (item && (item->GetName() == Information || item->GetName() == PhoneNumber))
        cBaseVictimIdPuzzle::SetItemOnCursor(item, item, std::nullopt);
    else
        cBaseVictimIdPuzzle::SetItemOnCursor(item, roomForm, grabOffset);
}

bool cCrimeSearcherRoom::HasPhoneNumber() const {
    // True while the number is in the inventory or on the cursor, and also once the search is
    // finished, so it stays true after CheckBothNumbers has taken the item away.
    return InventoryHas(PhoneNumber) || (m_pCursorItem && m_pCursorItem->GetName() == PhoneNumber) ||
           (IsChecked(LookPhone) && m_SecondFound && m_ThirdFound);
}

bool cCrimeSearcherRoom::OnBackToMainMenu(const GUI::EventArgs&) {
    ShowMainMenu();
    return true;
}

void cCrimeSearcherRoom::OpenFindDialog(const char* caption, bool phone) {
    HideAllMenus();
    Menu(FindDialog).SetBackground(GetItem(caption));
    // Cleared so that a previous profile or phone text does not show in the new dialog.
    if (m_pAnswer)
        m_pAnswer->SetText(L"");
    m_EditBox.SetActive(true);
    m_EditBox.SetText("");
    Menu(FindDialog).SetVisible(true);
    // Remembered for OnFindSubmit, which picks the check from it.
    m_PhoneMode = phone;
}

void cCrimeSearcherRoom::OnLookNameButton() {
    OpenFindDialog("CAPT_ENTER_NAME", false);
}

void cCrimeSearcherRoom::OnLookPhoneButton() {
    OpenFindDialog("CAPT_ENTER_PHONE", true);
}

void cCrimeSearcherRoom::OnFindEscape() {
    ShowMainMenu();
}

void cCrimeSearcherRoom::OnFindSubmit() {
    if (m_PhoneMode)
        CheckPhone();
    else
        CheckName();
    // The sound plays after every submit, whether anything matched or not.
    Play("pc_result_complete");
}

bool cCrimeSearcherRoom::Typed(const std::string& id, bool ignoreCase) const {
    const std::wstring expected = m_pResManager ? m_pResManager->GetString(id, m_Name) : std::wstring();
    const std::wstring typed = str_toWString(m_EditBox.GetText());
    return !expected.empty() && (ignoreCase ? StrEqualW(typed, expected) : typed == expected);
}

void cCrimeSearcherRoom::ShowNotFound() {
    HideAllMenus();
    Menu(ResultWindow).SetVisible(true);
}

void cCrimeSearcherRoom::CheckPhone() {
    bool found = false;
    // Example: a second number typed before the first has ever been found sets nothing, skips the
    // block below, and shows the not-found window.
    if (Typed("TRUE_PHONE1", false)) {
        OnFirstNumberFound();
        found = true;
    }
    if (m_FirstFound && HasPhoneNumber()) {
        if (Typed("TRUE_PHONE2", false)) {
            OnSecondNumberFound();
            return;
        }
        if (Typed("TRUE_PHONE3", false)) {
            OnThirdNumberFound();
            return;
        }
    }
    // A match on the second or third number returned above, so only text that matched none of the
    // three gets here.
    if (!found)
        ShowNotFound();
}

void cCrimeSearcherRoom::CheckName() {
    // Any of the three names matches, with the case of A-Z ignored.
    if (!Typed("TRUE_NAME1", true) && !Typed("TRUE_NAME2", true) && !Typed("TRUE_NAME3", true)) {
        ShowNotFound();
        return;
    }
    ShowMessage("MSG_ABOUTNAME");
    PrintProfile();
}

void cCrimeSearcherRoom::PrintProfile() {
    std::wstring profile;
    if (m_pResManager)
        for (int n = 1; n <= 10; ++n)
            profile += str_toWString(DoubleToString(n)) +
                       m_pResManager->GetString("NameRes" + DoubleToString(n), m_Name) + L"\n";
    if (m_pAnswer)
        m_pAnswer->SetText(profile);
    SetChecked(LookName);
    // INFORMATION goes only if the first number has also been found.
    TakeInformation();
}

void cCrimeSearcherRoom::OnFirstNumberFound() {
    ShowMessage("MSG_ABOUTPHONE");
    HideAllMenus();
    Menu(MessageWindow).SetVisible(true);
    // A repeat find shows the message again but does not redo the ticks, the PHONE1 item or the
    // take-away.
    if (m_FirstFound)
        return;
    m_FirstFound = true;
    // Ticks both look-ups. Enter unticks LookPhone again while PHONE_NUMBER is in the inventory.
    SetChecked(LookName);
    SetChecked(LookPhone);
    Show(GetItem("PHONE1"), true);
    TakeInformation();
}

void cCrimeSearcherRoom::OnSecondNumberFound() {
    // The same check CheckPhone makes, repeated because ProcessAutoActions calls this directly.
    if (!HasPhoneNumber())
        return;
    if (m_pAnswer)
        m_pAnswer->SetText(m_pResManager->GetString("MSG_PHONE2INFO", m_Name));
    ShowMessage("MSG_ABOUTPHONE2");
    if (m_SecondFound)
        return;
    m_SecondFound = true;
    CheckBothNumbers();
}

void cCrimeSearcherRoom::OnThirdNumberFound() {
    if (!HasPhoneNumber())
        return;
    if (m_pAnswer)
        m_pAnswer->SetText(m_pResManager->GetString("MSG_PHONE3INFO", m_Name));
    // The wording depends on whether the MOVIE_DETECTOR item is shown.
    ShowMessage(IsShown(GetItem("MOVIE_DETECTOR")) ? "MSG_ABOUTPHONE4" : "MSG_ABOUTPHONE3");
    if (m_ThirdFound)
        return;
    m_ThirdFound = true;
    CheckBothNumbers();
}

void cCrimeSearcherRoom::CheckBothNumbers() {
    if (!m_SecondFound || !m_ThirdFound)
        return;
    Show(GetItem("TWO_NUMBERS"), true);
    // The number is taken and LookPhone is ticked, so HasPhoneNumber stays true through its third
    // case.
    TakeAway(PhoneNumber);
    SetChecked(LookPhone);
}

void cCrimeSearcherRoom::TakeInformation() {
    if (IsChecked(LookName) && m_FirstFound)
        TakeAway(Information);
}

// A Solve makes the look-ups that the Phones card decides: without it the first number, with it the
// two numbers it names. One that would find nothing new changes nothing.
bool cCrimeSearcherRoom::ProcessAutoActions() {
    // Example: with the number held and only the second found, this re-shows the second's text,
    // finds the third, completes both, and returns true.
    if (HasPhoneNumber()) {
        if (m_SecondFound && m_ThirdFound)
            return false;
        OnSecondNumberFound();
        OnThirdNumberFound();
    } else {
        if (m_FirstFound)
            return false;
        OnFirstNumberFound();
    }
    // Returning true reports that the solve changed something.
    ShowMainMenu();
    return true;
}

std::string cCrimeSearcherRoom::StillNeededText() const {
    // The phones hint wins while either later number is missing; after that the base class
    // decides.
    if (!m_SecondFound || !m_ThirdFound)
        return NeedsThePhones;
    return cBaseVictimIdPuzzle::StillNeededText();
}

u8* cCrimeSearcherRoom::SaveSelf(SaveLoadSystem& sys, u8* pos) {
    // The order written here is the order LoadSelf reads.
    pos = cBaseVictimIdPuzzle::SaveSelf(sys, pos);
    pos = SaveItemRef(sys, pos, m_pAnswer);
    for (bool flag : {m_FirstFound, m_SecondFound, m_ThirdFound, m_PhoneMode})
        pos = sys.writeBool(pos, flag);
    return pos;
}

const u8* cCrimeSearcherRoom::LoadSelf(SaveLoadSystem& sys, const u8* pos) {
    pos = cBaseVictimIdPuzzle::LoadSelf(sys, pos);
    // The answer item is resolved through the rooms manager's lookup.
    pos = LoadItemRef(RecordLookup(m_pRoomsManager), sys, pos, m_pAnswer);
    for (bool* flag : {&m_FirstFound, &m_SecondFound, &m_ThirdFound, &m_PhoneMode})
        pos = sys.readBool(pos, *flag);
    return pos;
}
