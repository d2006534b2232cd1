/*
 * A word-guessing machine room: AfterLoadInit reads its layout, games, options and lamps from the
 * room's ini, clones the coin and lamp items and builds the solution and message menus. Reset
 * starts a shuffle timer whose ticks show random games and whose finish may settle on a target
 * game. Coins and tokens dropped on the slot roll in and each buys one letter from the row;
 * letters can also be typed straight into the word lines, and enough found letters pay a coin back
 * out. The theme line is typed in solution mode; a right answer wins and slides out the ticket,
 * while running out of tokens ends in a lost game. SaveSelf and LoadSelf write and read the same
 * fields in the same order.
 */
#include "game/SpyGame/Rooms/Puzzles/cCapOJoePuzzleRoom.h"

#include "game/CResManager.h"
#include "game/SaveLoadSystem.h"
#include "game/SpyGame/CInventory.h"
#include "game/SpyGame/CPersonage.h"
#include "game/SpyGame/CPersonagesManager.h"
#include "game/SpyGame/CSpyItem.h"
#include "game/SpyGame/ItemRefs.h"
#include "game/SpyGame/Rooms/CRoomsManager.h"
#include "game/SpyGame/Rooms/Toolkit/PuzzleHelpers.h"
#include "game/SpyGame/Rooms/Toolkit/PuzzleStrings.h"
#include "game/SpyGame/SaveCounts.h"
#include "tk2v/gfx/aApplication.h"
#include "tk2v/input/aInputServer.h"
#include "tk2v/platform/Random.h"
#include "tk2v/sound/aSound.h"
#include "tk2v/util/log.h"
#include "tk2v/util/str.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <cwctype>

namespace {

// Used to speed up the menus' animation and to turn a random number into a lamp's angle.
constexpr f32 Pi = 3.1415927f;
// The board's word lines, laid out in two columns of three.
constexpr size_t WordLines = 6;
// The word lines plus the theme's line: the least number of group names ReadGroupNames accepts.
constexpr size_t GroupCount = WordLines + 1;
// The wordsy values needed: three word rows, the theme's row and the row of letters.
constexpr size_t RowCount = 5;
constexpr f32 BoardScale = 0.9f;
// Coins are named MONEY1 to MONEY29; Win also clears TOKEN1 to TOKEN29 from the inventory.
constexpr i32 LastCoin = 29;
// CheckOutOfTokens looks only for TOKEN1 to TOKEN5.
constexpr i32 TokenKinds = 5;
// Every coin clone back in the machine: the player has none left to drop.
constexpr size_t CoinsInMachine = 27;
// Coins handed from the pool to the inventory when a game is lost.
constexpr i32 CoinsForALostGame = 5;
// Only the green channel set; RenderItems puts the fading alpha on it.
constexpr u32 MarkGreen = 0x0000FF00;
// Smallest saved found mark, game, word and coin reference.
constexpr u32 SavedMarkSize = 12;
constexpr u32 SavedTestSize = 4 + 2;
constexpr u32 SavedWordSize = 2;

// atof yields 0 for text that is not a number, so a missing key reads as 0.
f32 Number(const std::string& text) {
    return f32(std::atof(text.c_str()));
}

// Each letter becomes '#' and spaces stay, so the word's length and gaps show: "NEW YORK" gives
// "### ####".
std::string Masked(const std::string& word) {
    std::string mask = word;
    for (char& ch : mask)
        if (ch != ' ')
            ch = '#';
    return mask;
}

// Clearing bit 0x20 maps an ASCII lower-case letter to its capital, so 'a' (0x61) matches 'A'
// (0x41) from either side.
bool SameLetter(char a, char b) {
    return a == b || a == char(b & ~0x20) || char(a & ~0x20) == b;
}

bool Holds(const std::string& letters, char letter) {
    return std::any_of(letters.begin(), letters.end(), [&](char ch) { return SameLetter(ch, letter); });
}

// A lamp's level runs from 0 to 2: it brightens up to 1 and fades again.
u32 LampColor(f32 level) {
    // The level folds into a 0 to 1 alpha: 0.5 and 1.5 both give 0.5, which rounds to 128; 2 gives
    // 0.
    const f32 a = level <= 1 ? level : 2 - level;
    // Clamped so a level outside 0 to 2 cannot wrap the byte.
    return SetColorAlpha(0x00FFFFFF, u8(std::clamp(std::lround(a * 255), 0l, 255l)));
}

// The counter's text fills its first integer conversion with the value; any other "%" stands as
// written, so a text the translators got wrong cannot read arguments that are not there.
std::wstring FormatCount(const std::wstring& format, u32 value) {
    std::wstring out;
    bool filled = false;
    // Once the value is in, every later character, '%' included, is copied as it stands.
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != L'%' || filled) {
            out += format[i];
            continue;
        }
        size_t end = i + 1;
        // wcschr also finds the string's terminating zero, so a zero character is checked for
        // separately.
        while (end < format.size() && std::wcschr(L"-+ #0", format[end]) && format[end] != 0)
            ++end;
        // At most seven width digits after the '%', which keeps the spec short enough for the
        // 64-byte buffer.
        while (end < format.size() && std::iswdigit(format[end]) && end - i < 8)
            ++end;
        // Example: "%3d left" with value 7 gives "  7 left"; "%s left" has no integer conversion,
        // so it is copied unchanged.
        if (end < format.size() && std::wcschr(L"diuoxX", format[end]) && format[end] != 0) {
            const std::string spec = str_toString(format.substr(i, end - i + 1));
            char text[64];
            std::snprintf(text, sizeof text, spec.c_str(), value);
            out += str_toWString(text);
            filled = true;
            // The loop's increment then steps past the conversion letter.
            i = end;
        } else {
            // A '%' that starts no integer conversion is kept as a plain character.
            out += format[i];
        }
    }
    return out;
}

} // namespace

// Coins order by the number at the end of their names, so MONEY2 comes before MONEY10; names with
// the same number fall back to their full names.
bool cCapOJoePuzzleRoom::CoinOrder::operator()(const CSpyItem* a, const CSpyItem* b) const {
    std::string nameA = a->GetName(), nameB = b->GetName();
    // CutTrailingNumber takes the number off the copies, which is why the names are copied first.
    const int numberA = CutTrailingNumber(nameA), numberB = CutTrailingNumber(nameB);
    if (numberA != numberB)
        return numberA < numberB;
    return a->GetFullName() < b->GetFullName();
}

// The board reads its letter font from the machine's own font ini.
cCapOJoePuzzleRoom::cCapOJoePuzzleRoom() : m_Board("fonts:Font_CapOJoe.ini", this) {
    m_Propertys.SolveButtonShown = 1;
    // Both side lamp rows share the same wave length.
    m_LightsLeft.waveLength = m_LightsRight.waveLength = 2.0f;
}

cCapOJoePuzzleRoom::~cCapOJoePuzzleRoom() = default;

// Null when the room has no item by that name.
CSpyItem* cCapOJoePuzzleRoom::Find(const std::string& name) {
    return m_Items.HasItem(name) ? m_Items.GetItem(name) : nullptr;
}

std::string cCapOJoePuzzleRoom::Text(const std::string& id) const {
    // The id is looked up in the room's string resources; without a resource manager the text is
    // empty.
    return m_pResManager ? str_toString(m_pResManager->GetString(id, m_Name)) : std::string();
}

CInventory* cCapOJoePuzzleRoom::Inventory() const {
    // No current personage means no inventory, which callers check for.
    CPersonage* personage = CurrentPersonage();
    return personage ? &personage->GetInventory() : nullptr;
}

void cCapOJoePuzzleRoom::Play(const char* sound) const {
    if (aSound* s = GetSound(sound))
        s->play();
}

bool cCapOJoePuzzleRoom::MousePressed() const {
    const aInputServer* input = aApplication::inputServer();
    // A button state of KEY_PRESSED, not merely held: the Solve button tells held from pressed
    // with isMouseButtonDown.
    return input && input->mouseButtons[0] == KEY_PRESSED;
}

const cCapOJoePuzzleRoom::WordTest* cCapOJoePuzzleRoom::CurrentTest() const {
    // -1 or an index past the games list, as after a load with fewer games, means no game is on.
    if (m_CurrentTest < 0 || size_t(m_CurrentTest) >= m_Tests.size())
        return nullptr;
    return &m_Tests[size_t(m_CurrentTest)];
}

// --- Reading room.ini -----------------------------------------------------------------------------

void cCapOJoePuzzleRoom::AfterLoadInit() {
    // Read before the base's init runs, so the decision rests on the state the room came in with.
    const bool due = IsLoadInitDue();
    CRoomBase::AfterLoadInit();
    if (!due)
        return;
    m_GroupNames.clear();
    m_Tests.clear();
    // Group names come first: each game reads one key per group name, and without names no game is
    // read.
    ReadGroupNames();
    if (!m_GroupNames.empty())
        ReadTests();
    m_pTicket = GetItem("TICKET");
    m_pTicketHole = GetItem("TICKET_HOLE");
    m_pSolve = GetItem("SOLVE");
    m_pSolvePushed = GetItem("SOLVE_PUSHED");
    m_pSolveDisabled = GetItem("SOLVE_DISABLED");
    m_pMoneyHole = GetItem("MONEY_HOLE");
    m_pMoneyHoleLeft = GetItem("MONEY_HOLE_LEFT");
    m_pMoneyHoleRight = GetItem("MONEY_HOLE_RIGHT");
    m_pRollingCoin = nullptr;
    // Options before the lamp clones: CloneLampItems makes one item per lamp ReadLamps places.
    ReadOptions();
    m_SlotLampsLeft.clear();
    m_SlotLampsRight.clear();
    m_LightsSlot.lights.clear();
    // Three slot lamps, each lighting one item on each side of the slot.
    for (int i = 1; i <= 3; ++i) {
        m_LightsSlot.lights.push_back({});
        m_SlotLampsLeft.push_back(GetItem("ENTER_TOKEN_SL" + DoubleToString(i)));
        m_SlotLampsRight.push_back(GetItem("ENTER_TOKEN_SR" + DoubleToString(i)));
    }
    CloneCoins();
    m_pDisabledScreen = GetItem("DISABLED_SCREEN");
    // The shuffle timer's ticks show games and its end settles on one; Reset starts it.
    m_Timer.SetOnTick(MakeHandler(this, &cCapOJoePuzzleRoom::OnShuffleTick));
    m_Timer.SetOnFinish(MakeHandler(this, &cCapOJoePuzzleRoom::OnShuffleFinished));
    CloneLampItems();
    m_pCountInfo = GetItem("COUNT_INFO");
    m_pTextBuyALetter = GetItem("TEXT_BUY_A_LETTER");
    m_pTextWords = GetItem("TEXT_WORDS");
    m_pTextCommonTheme = GetItem("TEXT_COMMON_THEME");
    m_pTextTokenBonus = GetItem("TEXT_TOKEN_BONUS");
    m_pText5FreeLetters = GetItem("TEXT_5_FREE_LETTERS");
    m_pTextOutOfTokens = GetItem("TEXT_OUT_OF_TOKENS");
    // The board plays this sound as letters are typed into it.
    m_Board.SetTypingSound(GetSound("cupojoe_type_letter"));
    BuildMenus();
}

void cCapOJoePuzzleRoom::ReadGroupNames() {
    if (!m_Ini.selectSection("GroupNames"))
        return;
    std::vector<std::string> names;
    m_Ini.getStringList(names, "Names");
    m_Alphabet = Text(m_Ini.getString("chars"));
    // How many row letters StartTest uncovers for free.
    m_OpenAtStart = u16(m_Ini.getInt("OpenAtStartChars"));
    const f32 x = Number(m_Ini.getString("wordsx"));
    const f32 dx = Number(m_Ini.getString("wordsdx"));
    std::vector<i32> rows;
    m_Ini.getIntList(rows, "wordsy");
    // The layout has six word lines in two columns, the theme's line and the row of letters.
    if (names.size() < GroupCount || rows.size() < RowCount) {
        log("cCapOJoePuzzleRoom : GroupNames needs %u names and %u wordsy values, the machine stays empty",
            u32(GroupCount), u32(RowCount));
        return;
    }
    m_GroupNames = names;
    for (size_t i = 0; i < WordLines; ++i)
        m_Board.AddLine(names[i], "", i < 3 ? x : x + dx, f32(rows[i % 3]), false);
    // The seventh name is the theme's line, whose text CheckSolved compares with the game's last
    // word.
    m_SolutionLine = names[WordLines];
    // Kept so ToggleSolutionMode and Reset can move the theme's line back from the solution menu.
    m_ThemeBoardPos = {x, f32(rows[3])};
    m_Board.AddLine(m_SolutionLine, "", x, f32(rows[3]), false);
    // The row of letters for sale, the only line added with the last argument true.
    m_Board.AddLine(CharsLine, "", x, f32(rows[4]), true);
    m_Board.SetScale(BoardScale);
}

void cCapOJoePuzzleRoom::ReadTests() {
    auto upper = [&](const std::string& id) {
        std::string text = Text(id);
        StrToUpper(text);
        return text;
    };
    // Games are read from Test1, Test2 and on, stopping at the first section that is missing.
    for (i32 n = 1; m_Ini.selectSection("Test" + DoubleToString(n)); ++n) {
        WordTest test;
        for (const std::string& group : m_GroupNames) {
            WordEntry entry;
            // Each group's key holds a text id; the word is its text in capitals, and the typed
            // and picked letters are matched against that.
            entry.word = upper(m_Ini.getString(group));
            entry.display = Masked(entry.word);
            test.words.push_back(entry);
        }
        if (m_Ini.hasKey("autoshowwords"))
            test.autoShow = upper(m_Ini.getString("autoshowwords"));
        if (m_Ini.hasKey("disabledStartGenWords"))
            test.noStartLetters = upper(m_Ini.getString("disabledStartGenWords"));
        m_Tests.push_back(test);
    }
}

void cCapOJoePuzzleRoom::ReadOptions() {
    // -1 means the shuffle ends on whichever game it showed last.
    m_TargetTest = -1;
    if (!m_Ini.selectSection("Options"))
        return ReadLamps();
    auto number = [&](const char* key) { return Number(m_Ini.getString(key)); };
    m_ThemePos = {number("entertheme.x"), number("entertheme.y")};
    m_MoneyHoleSpeed = number("MoneyHole.moveSpeed");
    m_TicketHoleSpeed = number("TicketHole.moveSpeed");
    // The timer's tick time and tick count set how long the shuffle runs.
    m_Timer.SetTime(number("SimpleTimer.time"), u16(m_Ini.getInt("SimpleTimer.count")));
    if (m_Ini.hasKey("nTargetTest"))
        m_TargetTest = m_Ini.getInt("nTargetTest");
    m_LettersPerCoin = u16(m_Ini.getInt("nSmblsToVinACoin"));
    m_FoundMarkTime = number("FindedSmblTime");
    m_LampRadius = number("Lights.r");
    ReadLamps();
}

void cCapOJoePuzzleRoom::ReadLamps() {
    m_LightsLeft.lights.clear();
    m_LightsRight.lights.clear();
    if (!m_Ini.selectSection("Options"))
        return;
    auto number = [&](const char* key) { return Number(m_Ini.getString(key)); };
    const f32 y0 = number("Lights.y0"), yN = number("Lights.yN"), dy = number("Lights.dy");
    const f32 x1 = number("Lights.x1"), x2 = number("Lights.x2");
    // A step that is zero or negative would never get from y0 to yN, so no lamps are made.
    if (dy <= 0 && y0 < yN) {
        log("cCapOJoePuzzleRoom : Lights.dy %g never reaches Lights.yN, the machine has no lamps", dy);
        return;
    }
    // One lamp per side at each step: y0 = 100, yN = 160, dy = 20 gives lamps at 100, 120 and 140.
    for (f32 y = y0; y < yN; y += dy) {
        m_LightsLeft.lights.push_back({x1, y, m_LightsLeft.base});
        m_LightsRight.lights.push_back({x2, y, m_LightsRight.base});
    }
}

void cCapOJoePuzzleRoom::CloneCoins() {
    m_CoinItems.clear();
    m_CoinPool.clear();
    m_pMoneyItem = GetItem("MONEY1");
    if (!m_pMoneyItem)
        return;
    // MONEY1 is never paid out; it stays hidden and is the picture drawn for a rolling token.
    m_pMoneyItem->SetVisible(false);
    // The clones MONEY2 to MONEY29 are the coins the machine pays out and takes back.
    for (i32 i = 2; i <= LastCoin; ++i)
        if (CSpyItem* coin = m_Items.CloneItem("MONEY1", "MONEY" + DoubleToString(i)))
            m_CoinItems.push_back(coin);
}

void cCapOJoePuzzleRoom::CloneLampItems() {
    m_LampItems.clear();
    CSpyItem* first = GetItem("LIGHT");
    if (!first)
        return;
    const size_t lamps = m_LightsLeft.lights.size() + m_LightsRight.lights.size();
    m_LampItems.push_back(first);
    // LIGHT plus LIGHT1, LIGHT2 and on until there is one item per lamp; a failed clone leaves
    // fewer items than lamps, which UpdateLamps and Reset allow for.
    for (i32 n = 1; m_LampItems.size() < lamps; ++n) {
        CSpyItem* lamp = m_Items.CloneItem("LIGHT", "LIGHT" + DoubleToString(n));
        if (!lamp)
            break;
        m_LampItems.push_back(lamp);
    }
}

void cCapOJoePuzzleRoom::BuildMenus() {
    // The solution menu's Cancel and Enter Solution buttons, each with its pressed look, over its
    // background and decorations.
    m_SolutionMenu.Clear();
    m_SolutionMenu.AddItem(GetItem("BTN_CANCEL"), MakeHandler(this, &cCapOJoePuzzleRoom::OnCancel),
                           GetItem("BTN_CANCEL_PRESSED"));
    m_SolutionMenu.AddItem(GetItem("BTN_ENTER_SOLUTION"),
                           MakeHandler(this, &cCapOJoePuzzleRoom::OnEnterSolution),
                           GetItem("BTN_ENTER_SOLUTION_PRESSED"));
    m_SolutionMenu.SetBackground(GetItem("INPUT_MESSAGE"));
    m_SolutionMenu.ClearPlainItems();
    for (const char* name : {"INPUT_STAR1", "INPUT_STAR2", "INPUT_CAPTION", "INPUT_CAPTION1"})
        if (CSpyItem* item = GetItem(name))
            m_SolutionMenu.AddPlainItem(item);
    // The message menu gets its text per message through ShowMessageBox.
    m_MessageMenu.SetBackground(GetItem("MESSAGE_MENU"));
}

// --- Games ----------------------------------------------------------------------------------------

bool cCapOJoePuzzleRoom::StartTest(i32 index) {
    // The byte written before %d is passed through to the log as it stands.
    if (index < 0 || size_t(index) >= m_Tests.size()) {
        log("cCapOJoePuzzleRoom : Cann't start test \xB9 %d", index);
        return false;
    }
    Play("cupojoe_shuffling_letters");
    m_CurrentTest = i16(index);
    WordTest& test = m_Tests[size_t(index)];
    // Every word goes back to its mask, so a game shown again by the shuffle starts covered.
    for (size_t w = 0; w < test.words.size() && w < m_GroupNames.size(); ++w) {
        test.words[w].display = Masked(test.words[w].word);
        m_Board.SetLineText(m_GroupNames[w], test.words[w].display);
    }
    m_Board.SetLineText(CharsLine, m_Alphabet);
    // All lines start dimmed; buying a letter lights the row, and opening solution mode lights the
    // theme's line.
    m_Board.SetLineDimmed(CharsLine, true);
    for (const std::string& group : m_GroupNames)
        m_Board.SetLineDimmed(group, true);
    OpenStartLetters(test);
    m_FoundMarks.clear();
    m_FoundSinceBonus = 0;
    m_LettersToPick = 0;
    m_bSolutionMode = false;
    UpdateCounter();
    return true;
}

// A letter of the row, still for sale, that the start may give and that still hides in a word.
bool cCapOJoePuzzleRoom::StartLetterLeft(const WordTest& test) {
    // Any letter still for sale, allowed at start and still hidden somewhere means a start letter
    // can still be given; OpenStartLetters stops on false so its random draw cannot go on forever.
    m_Board.SelectLine(CharsLine);
    for (i32 i = 0; i < m_Board.GetCellCount(); ++i) {
        const char letter = m_Board.GetCellChar(i);
        if (!m_Board.IsCellOpen(i) || Holds(test.noStartLetters, letter))
            continue;
        for (const WordEntry& entry : test.words)
            for (size_t p = 0; p < entry.word.size() && p < entry.display.size(); ++p)
                if (entry.display[p] != entry.word[p] && SameLetter(entry.word[p], letter))
                    return true;
    }
    return false;
}

// Uncovers the row's letter at `index` in the words; true when that used it up.
bool cCapOJoePuzzleRoom::OpenStartLetter(i32 index) {
    m_Board.SelectLine(CharsLine);
    // FindChar may answer -1 for a letter not in the row, which fails here.
    if (index < 0 || !m_Board.IsCellOpen(index))
        return false;
    // OpenLetter answers true when nothing was uncovered; then the letter stays for sale.
    if (OpenLetter(m_Board.GetCellChar(index), false))
        return false;
    // OpenLetter selects the word lines it writes to, so the row is selected again before closing
    // its cell.
    m_Board.SelectLine(CharsLine);
    m_Board.SetCellOpen(index, false);
    return true;
}

void cCapOJoePuzzleRoom::OpenStartLetters(const WordTest& test) {
    u32 remaining = m_OpenAtStart;
    m_Board.SelectLine(CharsLine);
    const i32 n = m_Board.GetCellCount();
    // A game with autoshowwords opens those letters in order, up to the free count, and never
    // falls back to a random draw even when fewer of them open.
    if (!test.autoShow.empty()) {
        for (size_t i = 0; i < test.autoShow.size() && remaining > 0; ++i) {
            m_Board.SelectLine(CharsLine);
            const char letter = test.autoShow[i];
            if (!Holds(test.noStartLetters, letter) && OpenStartLetter(m_Board.FindChar(letter)))
                --remaining;
        }
        return;
    }
    // Drawn at random, never the same cell twice in a row, until enough letters show or none is left
    // that could.
    i32 previous = -1;
    while (remaining > 0 && n > 0 && StartLetterLeft(test)) {
        // Example: with 26 cells and four free letters, cells are drawn until four of them uncover
        // something; a cell already sold or holding a barred letter uses up a draw but no free
        // letter.
        i32 index = platform::rand() % n;
        while (n > 1 && index == previous)
            index = platform::rand() % n;
        previous = index;
        m_Board.SelectLine(CharsLine);
        if (!Holds(test.noStartLetters, m_Board.GetCellChar(index)) && OpenStartLetter(index))
            --remaining;
    }
}

void cCapOJoePuzzleRoom::AddMark(const std::string& line, i32 cell) {
    m_Board.SelectLine(line);
    const SpyPoint at = m_Board.GetCellPos(cell);
    // The mark starts at age 0 and fades out over m_FoundMarkTime.
    m_FoundMarks.push_back({at.x, at.y, 0});
}

void cCapOJoePuzzleRoom::Uncover(size_t word, size_t position) {
    // The caller guarantees a current game and indexes inside it.
    WordEntry& entry = m_Tests[size_t(m_CurrentTest)].words[word];
    entry.display[position] = entry.word[position];
    // A word without a board line is uncovered in the game's data only.
    if (word >= m_GroupNames.size())
        return;
    m_Board.SelectLine(m_GroupNames[word]);
    m_Board.SetCellChar(i32(position), entry.word[position], true);
    AddMark(m_GroupNames[word], i32(position));
}

bool cCapOJoePuzzleRoom::OpenLetter(char letter, bool all) {
    if (!CurrentTest())
        return true;
    bool nothingFound = true;
    std::vector<WordEntry>& words = m_Tests[size_t(m_CurrentTest)].words;
    for (size_t w = 0; w < words.size(); ++w)
        for (size_t p = 0; p < words[w].word.size() && p < words[w].display.size(); ++p) {
            const char ch = words[w].word[p];
            // Skips letters already shown and, unless all is set, letters that differ; the word is
            // in capitals, so a lower-case letter is matched through its capital.
            if (words[w].display[p] == ch || !(all || ch == letter || ch == char(letter & ~0x20)))
                continue;
            // Every hidden copy of the letter in every word is uncovered, not only the first.
            Uncover(w, p);
            nothingFound = false;
        }
    // True when nothing was uncovered, and also when no game is on.
    return nothingFound;
}

bool cCapOJoePuzzleRoom::PickLetter(i32 index, bool& nothingFound, bool showMessage, bool markAlways) {
    nothingFound = true;
    m_Board.SelectLine(CharsLine);
    // False means the click hit no cell or a sold one; nothingFound then stays true and nothing is
    // spent.
    if (index < 0 || !m_Board.IsCellOpen(index))
        return false;
    nothingFound = OpenLetter(m_Board.GetCellChar(index), false);
    if (showMessage && nothingFound)
        ShowMessage("MSG_NotFindSymbols");
    // With markAlways the letter is sold even when it hid nowhere; otherwise it is sold only when
    // it uncovered something.
    if (!nothingFound || markAlways) {
        m_Board.SelectLine(CharsLine);
        m_Board.SetCellOpen(index, false);
    }
    return true;
}

bool cCapOJoePuzzleRoom::CheckSolved() {
    const WordTest* test = CurrentTest();
    if (!test || test->words.empty())
        return false;
    // The theme's line must read exactly the last word of the game, in capitals.
    if (m_Board.GetLineText(m_SolutionLine) == test->words.back().word) {
        Win();
        return true;
    }
    // Example: with nSmblsToVinACoin at 5, the fifth found letter pays a coin and the count starts
    // again at 0.
    if (m_FoundSinceBonus >= m_LettersPerCoin) {
        m_FoundSinceBonus = 0;
        GiveBonusCoin();
    }
    return false;
}

void cCapOJoePuzzleRoom::Win() {
    if (m_bWon)
        return;
    Play("cupojoe_won");
    m_Board.ClearSelection();
    m_Timer.Stop();
    // The letter is ignored when all is set, so every hidden cell of every word opens.
    OpenLetter(0, true);
    m_bWon = true;
    m_LightsLeft.Start();
    m_LightsRight.Start();
    if (m_pTicket) {
        m_pTicket->SetVisible(true);
        m_bTicketMoving = true;
    }
    for (CSpyItem* item : {Find("MAINWINDOW_CAPTION"), m_pTextBuyALetter, m_pTextWords, m_pTextCommonTheme})
        if (item)
            item->SetSmoothFlash(true);
    // Coins and tokens are taken from the inventory once the machine is won.
    if (CInventory* inventory = Inventory())
        for (i32 i = 1; i <= LastCoin; ++i) {
            inventory->RemoveItem("MONEY" + DoubleToString(i));
            inventory->RemoveItem("TOKEN" + DoubleToString(i));
        }
}

void cCapOJoePuzzleRoom::ShowMessageBox(CSpyItem* text) {
    // Hidden first, so the new text takes the place of whatever the last message showed.
    m_MessageMenu.SetVisible(false);
    m_MessageMenu.ClearPlainItems();
    if (text)
        m_MessageMenu.AddPlainItem(text);
    m_MessageMenu.SetVisible(true);
}

void cCapOJoePuzzleRoom::GiveBonusCoin() {
    if (m_CoinPool.empty()) {
        ShowMessage("MSG_NoManey");
        return;
    }
    // The pool's first coin in its own order is paid out.
    CSpyItem* coin = *m_CoinPool.begin();
    m_CoinPool.erase(m_CoinPool.begin());
    m_pRollingCoin = coin;
    // Going out and from the left makes UpdateRollingCoin move it leftwards from the right front
    // until it is past the left one.
    m_bGoingIn = false;
    m_bFromLeft = true;
    StartRolling(*coin, m_pMoneyHoleRight);
    ShowMessageBox(m_pTextTokenBonus);
    Play("cupojoe_token_bonus");
}

// The coin's picture on the slot's line at one of its ends, drawn under the slot's front.
void cCapOJoePuzzleRoom::StartRolling(CSpyItem& drawn, CSpyItem* end) {
    if (m_pMoneyHole && end) {
        const SpyPoint hole = m_pMoneyHole->GetPos();
        // Centred on the slot's height: a slot at y 300 and 40 high with a coin 20 high puts the
        // coin at y 310.
        drawn.SetPos(end->GetPos().x,
                     hole.y + f32(m_pMoneyHole->GetHeight() / 2) - f32(drawn.GetHeight() / 2));
    }
    drawn.SetInInventory(false);
    // The coin goes on top first and the slot's fronts after it, so the fronts are drawn over it.
    m_Items.MoveItemToTop(drawn.GetName());
    for (CSpyItem* front : {m_pMoneyHoleLeft, m_pMoneyHoleRight})
        if (front)
            m_Items.MoveItemToTop(front->GetName());
    drawn.SetVisible(true);
}

void cCapOJoePuzzleRoom::CheckOutOfTokens() {
    CInventory* inventory = Inventory();
    // Any token from TOKEN1 to TOKEN5 in hand means the player can still buy letters.
    for (i32 i = 1; i <= TokenKinds; ++i)
        if (inventory && inventory->HasItem("TOKEN" + DoubleToString(i)))
            return;
    // The game also goes on while letters are still to be picked, a bonus is due, the pool holds
    // CoinsInMachine coins or fewer, solution mode is open or the shuffle runs.
    if (m_LettersToPick >= 2 || m_FoundSinceBonus > m_LettersPerCoin || m_CoinPool.size() <= CoinsInMachine ||
        m_bSolutionMode || m_Timer.IsRunning())
        return;
    m_bOutOfTokens = true;
    ShowMessageBox(m_pTextOutOfTokens);
    Play("cupojoe_out_of_tockens");
    // Cancel is swapped for the concede button, and the forced solution mode means either answer
    // ends the game through OnCancel.
    m_SolutionMenu.SetEntry(nullptr, GetItem("BTN_CONCEDE_GAME"), GetItem("BTN_CONCEDE_GAME_PRESSED"));
    ToggleSolutionMode();
}

void cCapOJoePuzzleRoom::SetLabels() {
    auto glow = [](CSpyItem* item, bool on) {
        if (item)
            item->SetSmoothFlash(on);
    };
    glow(m_pTextWords, !m_bSolutionMode);
    glow(m_pTextCommonTheme, m_bSolutionMode);
    // Buy a letter glows only while bought letters are waiting to be picked.
    glow(m_pTextBuyALetter, m_LettersToPick != 0);
}

void cCapOJoePuzzleRoom::ToggleSolutionMode() {
    Play("cupojoe_solve");
    const bool opening = !m_bSolutionMode;
    m_Board.SetLineDimmed(m_SolutionLine, !opening);
    m_bSolutionMode = opening;
    for (const std::string& group : m_GroupNames)
        if (group != m_SolutionLine)
            m_Board.SetLineDimmed(group, true);
    SetLabels();
    m_SolutionMenu.SetVisible(opening);
    // The theme's line moves into the solution menu while it is open and back to its board place
    // when it closes.
    m_Board.SetLinePos(m_SolutionLine, opening ? m_ThemePos : m_ThemeBoardPos);
    if (opening) {
        // The line's text is kept so a cancelled attempt can be undone.
        m_SavedSolution = m_Board.GetLineText(m_SolutionLine);
    } else if (!m_bWon && m_Board.SelectLine(m_SolutionLine)) {
        // The letters typed in go; what the line showed comes back, its cells as they were.
        for (i32 i = 0; i < m_Board.GetCellCount() && size_t(i) < m_SavedSolution.size(); ++i)
            m_Board.SetCellChar(i, m_SavedSolution[size_t(i)], m_Board.GetCellState(i) & cLetterBoard::Shown);
    }
}

// A wrong answer shows its message; when the player is out of tokens it also ends the game as
// lost.
bool cCapOJoePuzzleRoom::OnEnterSolution(const GUI::EventArgs&) {
    m_SolutionMenu.SetVisible(false);
    Play("cupojoe_close_msg");
    // A right answer wins inside CheckSolved; a wrong one can still pay a due bonus coin.
    CheckSolved();
    if (m_bSolutionMode)
        ToggleSolutionMode();
    if (!m_bWon) {
        ShowMessage("MSG_WRONGANSWER");
        if (m_bOutOfTokens)
            OnCancel({});
    }
    UpdateCounter();
    return true;
}

bool cCapOJoePuzzleRoom::OnCancel(const GUI::EventArgs&) {
    if (!m_bOutOfTokens) {
        m_SolutionMenu.SetVisible(false);
        Play("cupojoe_close_msg");
        if (m_bSolutionMode)
            ToggleSolutionMode();
        return true;
    }
    // The game is lost: the machine starts over where it stands and gives the player coins to go on.
    const SpyPoint origin = m_Origin, scale = m_Scale;
    const aRect active = m_ActiveRect;
    const std::string entryName = m_EntryName;
    CSpyItem* entryItem = m_pEntryItem;
    // Reset clears m_bOutOfTokens, returns every coin to the pool and starts the shuffle again.
    Reset();
    SetScale(scale, false);
    SetPosition(origin, active);
    Enter(entryName, entryItem);
    CInventory* inventory = Inventory();
    // Up to five coins, fewer if the pool runs short or there is no inventory.
    for (i32 i = 0; i < CoinsForALostGame && !m_CoinPool.empty() && inventory; ++i) {
        inventory->AddItem(*m_CoinPool.begin());
        m_CoinPool.erase(m_CoinPool.begin());
    }
    ShowMessage("MSG_LOST");
    Play("cupojoe_lost");
    return true;
}

bool cCapOJoePuzzleRoom::OnShuffleTick(const GUI::EventArgs&) {
    const i32 count = i32(m_Tests.size());
    // One game can only be shown once; with none there is nothing to show.
    if (count == 1 && m_CurrentTest != 0)
        StartTest(0);
    if (count < 2)
        return true;
    i32 index = platform::rand() % count;
    // With two or more games a different one always exists, so this loop ends.
    while (index == m_CurrentTest)
        index = platform::rand() % count;
    StartTest(index);
    return true;
}

bool cCapOJoePuzzleRoom::OnShuffleFinished(const GUI::EventArgs&) {
    // An invalid target leaves the last random game on.
    if (m_TargetTest >= 0 && size_t(m_TargetTest) < m_Tests.size())
        StartTest(m_TargetTest);
    ShowMessageBox(m_pText5FreeLetters);
    Play("cupojoe_5_free_letters");
    return true;
}

void cCapOJoePuzzleRoom::OnCoinAccepted() {
    Play("cupojoe_token_putting");
    m_Board.SetLineDimmed(CharsLine, false);
    // Each coin or token taken in pays for one letter of the row.
    ++m_LettersToPick;
    SetLabels();
}

void cCapOJoePuzzleRoom::UpdateCounter() {
    if (!m_pCountInfo || !m_pResManager)
        return;
    // The counter shows 0 once the bonus is reached: with 5 letters per coin, 5 found shows 0.
    const u32 value = m_FoundSinceBonus >= m_LettersPerCoin ? 0 : m_FoundSinceBonus;
    m_pCountInfo->SetText(FormatCount(m_pResManager->GetString("COUNTINFO", m_Name), value));
}

// --- Frame ----------------------------------------------------------------------------------------

u32 cCapOJoePuzzleRoom::FrameMove(f32 dt, bool paused) {
    // Whether a message was up as the frame began; the input handlers check this, so a press that
    // shuts the message below is not also used by them.
    m_bPausedCopy = m_MessageMenu.IsVisible();
    UpdateGame(dt);
    return CRoomBase::FrameMove(dt, paused);
}

void cCapOJoePuzzleRoom::UpdateGame(f32 dt) {
    // The ticket and a rolling coin move even while a message is up.
    if (m_bWon && m_bTicketMoving)
        UpdateTicket(dt);
    if (m_pRollingCoin)
        UpdateRollingCoin(dt);
    // The menus run their animation at Pi times the frame time.
    if (m_SolutionMenu.IsVisible())
        m_SolutionMenu.FrameMove(dt * Pi);
    if (m_MessageMenu.IsVisible()) {
        if (CSpyItem* background = m_MessageMenu.GetBackground())
            background->FrameMove(dt * Pi);
        // Any press closes a message unless the player carries something.
        if (MousePressed() && !m_pCursorItem) {
            m_MessageMenu.SetVisible(false);
            Play("cupojoe_close_msg");
        }
        // While a message is up, lamps, timer and found marks stand still.
        return;
    }
    // A rolling coin also holds everything else until it is done.
    if (m_pRollingCoin)
        return;
    m_LightsLeft.Update(2 * dt);
    m_LightsRight.Update(dt);
    m_LightsSlot.Update(dt);
    m_Timer.Update(dt);
    for (FoundMark& mark : m_FoundMarks)
        mark.age += dt;
    // A mark lives as long as FindedSmblTime says, then goes.
    std::erase_if(m_FoundMarks, [&](const FoundMark& mark) { return mark.age > m_FoundMarkTime; });
    UpdateLamps();
}

void cCapOJoePuzzleRoom::UpdateLamps() {
    const size_t left = m_LightsLeft.lights.size();
    // Lamp items follow the left lamps first, then the right ones; an item past both lists keeps
    // its colour.
    for (size_t i = 0; i < m_LampItems.size(); ++i) {
        const std::vector<cAnimatedLights::Light>& lights =
            i < left ? m_LightsLeft.lights : m_LightsRight.lights;
        const size_t index = i < left ? i : i - left;
        if (index < lights.size())
            m_LampItems[i]->SetColor(LampColor(lights[index].level));
    }
    // Each slot lamp lights the matching item on both sides of the slot.
    for (size_t i = 0; i < m_LightsSlot.lights.size(); ++i)
        for (const std::vector<CSpyItem*>* side : {&m_SlotLampsLeft, &m_SlotLampsRight})
            if (i < side->size() && (*side)[i])
                (*side)[i]->SetColor(LampColor(m_LightsSlot.lights[i].level));
}

void cCapOJoePuzzleRoom::UpdateTicket(f32 dt) {
    // A ticket clicked on its way out has left the tray: its slide ends there, and no words ask the
    // player to take it.
    if (!m_pTicket || !m_pTicket->IsVisible() || m_pTicket->IsInInventory()) {
        m_bTicketMoving = false;
        return;
    }
    const SpyPoint orig = m_pTicket->GetOrigPos();
    // Its home is its original place turned into screen coordinates, the same space as GetPos.
    const f32 home = m_Transform.LocalToScreen(orig.x, orig.y).y;
    const SpyPoint at = m_pTicket->GetPos();
    // It rises while it stands no further than its width above home: home at y 500 and 60 wide, it
    // moves while y is 440 or more.
    if (home - at.y <= f32(m_pTicket->GetWidth())) {
        m_pTicket->SetPos(at.x, at.y - m_TicketHoleSpeed * dt);
        return;
    }
    m_bTicketMoving = false;
    ShowMessage("MSG_HaveACap");
}

CSpyItem* cCapOJoePuzzleRoom::RollingDrawn() const {
    if (!m_pRollingCoin)
        return nullptr;
    // A token rolls as MONEY1's picture; a coin rolls as itself.
    return m_pRollingCoin->GetName().starts_with("TOKEN") ? m_pMoneyItem : m_pRollingCoin;
}

void cCapOJoePuzzleRoom::UpdateRollingCoin(f32 dt) {
    CSpyItem* drawn = RollingDrawn();
    // Without a picture, slot or left front there is nothing to roll, and the roll ends.
    if (!drawn || !m_pMoneyHole || !m_pMoneyHoleLeft) {
        m_pRollingCoin = nullptr;
        return;
    }
    const SpyPoint at = drawn->GetPos();
    const f32 width = f32(drawn->GetWidth());
    const f32 hole = m_pMoneyHole->GetPos().x;
    // From the left the coin is in once past the slot's x by half its width; from the right once
    // before it by width / 2.5.
    if (m_bGoingIn && (m_bFromLeft ? at.x > hole + width / 2 : at.x < hole - width / 2.5f)) {
        // A token stays in the machine; a coin goes back among those it pays out.
        if (!m_pRollingCoin->GetName().starts_with("T"))
            m_CoinPool.insert(m_pRollingCoin);
        drawn->SetVisible(false);
        m_pRollingCoin->SetVisible(false);
        m_pRollingCoin = nullptr;
        OnCoinAccepted();
        return;
    }
    // A paid-out coin stops a width to the left of the left front and is left lying there to be
    // taken.
    if (!m_bGoingIn && at.x <= m_pMoneyHoleLeft->GetPos().x - width) {
        m_pRollingCoin = nullptr;
        return;
    }
    // Going in from the left moves right; going out, as GiveBonusCoin sets it, moves left.
    const f32 dx = m_MoneyHoleSpeed * dt * (m_bGoingIn ? 1.0f : -1.0f) * (m_bFromLeft ? 1.0f : -1.0f);
    drawn->SetPos(at.x + dx, at.y);
    // The angle changes by the distance over the radius, width / 2, so it rolls without sliding:
    // dx 10 on a coin 40 wide turns it 0.5 rad.
    if (width > 0)
        drawn->SetRotation(drawn->GetRotation() - 2 * dx / width);
}

// --- Input ----------------------------------------------------------------------------------------

// A carried thing counts only as the button goes down with it over the slot, while the machine
// sells letters: a coin or a token goes in, anything else is answered as a carried thing is in any
// room. Elsewhere, at other times, or let go from a drag, it stays in hand without a word.
void cCapOJoePuzzleRoom::HandleCursorItemInput(f32 dt) {
    // Nothing carried is taken while something rolls or a message is or was up this frame.
    if (m_pRollingCoin || m_MessageMenu.IsVisible() || m_bPausedCopy)
        return;
    if (m_bWon || m_Timer.IsRunning() || !MousePressed() || !m_pMoneyHole || !m_pMoneyHole->IsVisible() ||
        !m_pCursorItem || !OverTheSlot(*m_pCursorItem))
        return;
    const std::string& name = m_pCursorItem->GetName();
    if (name.starts_with("MONEY") || name.starts_with("TOKEN"))
        RollIn(*m_pCursorItem);
    else
        CRoomBase::HandleCursorItemInput(dt);
}

bool cCapOJoePuzzleRoom::OverTheSlot(const CSpyItem& carried) const {
    if (!m_pMoneyHoleLeft || !m_pMoneyHoleRight)
        return false;
    const SpyPoint at = carried.GetPos(), hole = m_pMoneyHole->GetPos();
    // The carried thing's top-left must lie between one item width left of the left front and the
    // right front's end, and between one item height above the slot and its bottom.
    const f32 w = f32(carried.GetWidth()), h = f32(carried.GetHeight());
    const f32 left = m_pMoneyHoleLeft->GetPos().x;
    const f32 right = m_pMoneyHoleRight->GetPos().x + f32(m_pMoneyHoleRight->GetWidth());
    return at.y >= hole.y - h && at.y <= hole.y + f32(m_pMoneyHole->GetHeight()) && at.x >= left - w &&
           at.x <= right;
}

void cCapOJoePuzzleRoom::RollIn(CSpyItem& carried) {
    m_bGoingIn = true;
    m_pRollingCoin = &carried;
    const SpyPoint at = carried.GetPos(), hole = m_pMoneyHole->GetPos();
    const f32 centre = at.x + f32(carried.GetWidth()) / 2,
              slotCentre = hole.x + f32(m_pMoneyHole->GetWidth()) / 2;
    // From the left when the pointer is over the left front or the thing's middle is left of the
    // slot's middle.
    m_bFromLeft = m_pItemUnderCursor == m_pMoneyHoleLeft || centre < slotCentre;
    // The thing leaves the cursor before it starts rolling.
    SetItemOnCursor(nullptr, nullptr);
    if (CSpyItem* drawn = RollingDrawn())
        StartRolling(*drawn, m_bFromLeft ? m_pMoneyHoleLeft : m_pMoneyHoleRight);
}

void cCapOJoePuzzleRoom::HandleInput(f32 dt) {
    if (m_pRollingCoin || m_MessageMenu.IsVisible() || m_bPausedCopy)
        return;
    cLetterBoard::Typed typed;
    m_Board.HandleInput(dt, typed);
    // A letter typed into the board is judged only while the solution menu is closed; the theme's
    // line takes typing there.
    if (typed.letter && !m_SolutionMenu.IsVisible())
        JudgeTypedLetter(typed);
    HandleSolveButton();
    if (MousePressed() && !m_SolutionMenu.IsVisible())
        PickFromRow();
    m_SolutionMenu.Update(m_pItemUnderCursor);
    m_MessageMenu.Update(m_pItemUnderCursor);
    // The prize and the coins paid out are taken like any item.
    CSpyItem* under = m_pItemUnderCursor;
    // Only the ticket and the paid-out coins go to the room's own input, and only on a press.
    const bool loose = under && (under == m_pTicket || IsCoin(under));
    if (loose && MousePressed())
        CRoomBase::HandleInput(dt);
}

bool cCapOJoePuzzleRoom::IsCoin(const CSpyItem* item) const {
    return std::find(m_CoinItems.begin(), m_CoinItems.end(), item) != m_CoinItems.end();
}

void cCapOJoePuzzleRoom::JudgeTypedLetter(const cLetterBoard::Typed& typed) {
    const WordTest* test = CurrentTest();
    auto group = std::find(m_GroupNames.begin(), m_GroupNames.end(), typed.line);
    if (!test || group == m_GroupNames.end())
        return;
    const size_t word = size_t(group - m_GroupNames.begin());
    const size_t cell = size_t(typed.cell);
    // A letter for a line with no word, a cell past the word or a wrong letter is ignored without
    // a sound.
    if (word >= test->words.size() || cell >= test->words[word].word.size() ||
        !SameLetter(test->words[word].word[cell], typed.letter))
        return;
    Uncover(word, cell);
    // One found letter for the bonus, however many copies of it open.
    ++m_FoundSinceBonus;
    Play("cupojoe_true_char");
    m_Board.SelectLine(CharsLine);
    bool nothingFound = true;
    if (i32 index = m_Board.FindChar(typed.letter); index >= 0)
        PickLetter(index, nothingFound, false, true);
    CheckSolved();
    UpdateCounter();
}

void cCapOJoePuzzleRoom::HandleSolveButton() {
    auto show = [](CSpyItem* item, bool on) {
        if (item)
            item->SetVisible(on);
    };
    // The button shows disabled after a win, during the shuffle and while the solution menu is
    // open.
    if (m_bWon || m_Timer.IsRunning() || m_SolutionMenu.IsVisible()) {
        show(m_pSolveDisabled, true);
        show(m_pSolve, false);
        show(m_pSolvePushed, false);
        return;
    }
    show(m_pSolveDisabled, false);
    const aInputServer* input = aApplication::inputServer();
    i32 mx = 0, my = 0;
    if (input)
        input->getMousePos(mx, my);
    const bool over = (m_pSolve && m_pSolve->HitTest(i16(mx), i16(my))) ||
                      (m_pSolvePushed && m_pSolvePushed->HitTest(i16(mx), i16(my)));
    // Held over the button shows it pushed; only the press itself toggles solution mode.
    const bool pushed = over && input && input->isMouseButtonDown(0);
    show(m_pSolvePushed, pushed);
    show(m_pSolve, !pushed);
    if (pushed && MousePressed())
        ToggleSolutionMode();
}

void cCapOJoePuzzleRoom::PickFromRow() {
    if (m_LettersToPick != 0) {
        const aInputServer* input = aApplication::inputServer();
        i32 mx = 0, my = 0;
        if (input)
            input->getMousePos(mx, my);
        m_Board.SelectLine(CharsLine);
        bool nothingFound = true;
        // A miss or a sold cell makes PickLetter answer false and costs nothing; a letter that
        // uncovers nothing is still sold and shows its message.
        if (PickLetter(m_Board.HitTest(f32(mx), f32(my)), nothingFound, true, true)) {
            if (!nothingFound) {
                ++m_FoundSinceBonus;
                CheckSolved();
            }
            // After a win there is nothing to run out of.
            if (!m_bWon)
                CheckOutOfTokens();
            --m_LettersToPick;
            UpdateCounter();
        }
    }
    // With no letters left to pick the row is dimmed again.
    if (m_LettersToPick == 0) {
        m_Board.SetLineDimmed(CharsLine, true);
        SetLabels();
    }
}

// --- Solve, leave, draw -----------------------------------------------------------------------------

bool cCapOJoePuzzleRoom::ProcessAutoActions() {
    // A beaten machine has nothing left for a solve: its ticket waits in the tray for the player.
    if (m_bWon)
        return false;
    // During the shuffle the target game is put on first, so the win opens its words.
    if (m_Timer.IsRunning() && m_TargetTest >= 0 && size_t(m_TargetTest) < m_Tests.size())
        StartTest(m_TargetTest);
    // The solution menu is closed so its typed letters do not stay.
    if (m_bSolutionMode)
        ToggleSolutionMode();
    Win();
    return true;
}

void cCapOJoePuzzleRoom::Leave() {
    // After the room's own leave, which hands a ticket carried or on its way into the strip.
    CRoomBase::Leave();
    // The ticket does not leave the room in the inventory.
    if (CInventory* inventory = Inventory(); inventory && inventory->HasItem("TICKET"))
        inventory->RemoveItem("TICKET");
}

void cCapOJoePuzzleRoom::RenderItems() {
    CRoomBase::RenderItems();
    const f32 size = m_Board.CellSize();
    for (const FoundMark& mark : m_FoundMarks) {
        // With a zero or negative life the marks are not drawn at all.
        if (m_FoundMarkTime <= 0)
            break;
        const SpyPoint at = m_Transform.LocalToScreen(mark.x, mark.y);
        // Alpha falls as a mark ages: a mark 0.25 s old with a 1 s life has alpha 0.75, drawn as
        // 191.
        const f32 alpha = std::clamp(1 - mark.age / m_FoundMarkTime, 0.0f, 1.0f);
        m_Gdi.color = SetColorAlpha(MarkGreen, u8(std::lround(alpha * 255)));
        m_Gdi.drawRect(at.x, at.y, cLetterBoard::CellWidth * size, cLetterBoard::CellHeight * size, true);
    }
    m_Board.Render();
    // The theme's line is drawn again over the solution menu so it shows while the menu is open.
    if (m_SolutionMenu.IsVisible()) {
        m_SolutionMenu.Render();
        m_Board.RenderLine(m_SolutionLine);
    }
    if (m_MessageMenu.IsVisible())
        m_MessageMenu.Render();
    if (m_pDisabledScreen) {
        const bool visible = m_pDisabledScreen->IsVisible();
        // The disabled screen is drawn whatever its flag says, and the flag is put back
        // afterwards.
        m_pDisabledScreen->SetVisible(true);
        m_pDisabledScreen->Render();
        m_pDisabledScreen->SetVisible(visible);
    }
    // The ticket and then its hole are drawn last, so the hole covers the ticket as it slides out.
    if (m_pTicket && m_pTicket->IsVisible())
        m_pTicket->Render();
    if (m_pTicketHole && m_pTicketHole->IsVisible())
        m_pTicketHole->Render();
}

// --- Reset and record -----------------------------------------------------------------------------

void cCapOJoePuzzleRoom::Reset() {
    // Nothing is reset before the room is past ResourcesQueued.
    if (m_State <= ResourcesQueued)
        return;
    // Cleared before the base reset runs.
    m_bOutOfTokens = false;
    CRoomBase::Reset();
    m_pRollingCoin = nullptr;
    m_Board.ClearSelection();
    // Every reset starts the shuffle again.
    m_Timer.Start();
    m_LettersToPick = m_FoundSinceBonus = 0;
    m_bWon = m_bSolutionMode = m_bTicketMoving = false;
    // Every coin goes back to the pool hidden, wherever it was.
    for (CSpyItem* coin : m_CoinItems) {
        m_CoinPool.insert(coin);
        coin->SetVisible(false);
    }
    m_LightsLeft.Reset();
    m_LightsRight.Reset();
    m_LightsSlot.Reset();
    const size_t left = m_LightsLeft.lights.size();
    for (size_t i = 0; i < m_LampItems.size(); ++i) {
        const std::vector<cAnimatedLights::Light>& lights =
            i < left ? m_LightsLeft.lights : m_LightsRight.lights;
        const size_t index = i < left ? i : i - left;
        if (index < lights.size())
            SetItemCenter(m_LampItems[i], m_Transform.LocalToScreen(lights[index].x, lights[index].y));
        // Each lamp gets a random angle scaled by 2 Pi / 32767.
        m_LampItems[i]->SetRotation(f32(platform::rand()) * 2 * Pi / 32767);
    }
    m_LightsSlot.Start();
    UpdateCounter();
    SetLabels();
    m_SolutionMenu.Reset();
    m_MessageMenu.Reset();
    m_Board.SetLinePos(m_SolutionLine, m_ThemeBoardPos);
    m_SavedSolution.clear();
    // The concede button, if put in for an out-of-tokens game, gives way to Cancel again.
    m_SolutionMenu.SetEntry(nullptr, Find("BTN_CANCEL"), Find("BTN_CANCEL_PRESSED"));
}

// The order written here is the order LoadSelf reads; a field added to one must go in the same
// place in the other.
u8* cCapOJoePuzzleRoom::SaveSelf(SaveLoadSystem& sys, u8* pos) {
    pos = CRoomBase::SaveSelf(sys, pos);
    pos = m_Board.Save(sys, pos);
    pos = sys.writeString(pos, m_Alphabet);
    // No game, -1, is written as 0xFFFF and read back as -1.
    pos = sys.writeU16(pos, u16(m_CurrentTest));
    pos = sys.writeString(pos, m_SolutionLine);
    pos = sys.writeU16(pos, m_FoundSinceBonus);
    pos = sys.writeI32(pos, m_TargetTest);
    pos = sys.writeU16(pos, m_LettersToPick);
    pos = sys.writeU16(pos, m_OpenAtStart);
    pos = sys.writeU16(pos, m_LettersPerCoin);
    pos = sys.writeBool(pos, m_bSolutionMode);
    pos = sys.writeString(pos, m_SavedSolution);
    pos = sys.writeBool(pos, m_bWon);
    pos = m_Timer.SaveSelf(sys, pos);
    for (CSpyItem* item : {m_pMoneyHole, m_pMoneyHoleLeft, m_pMoneyHoleRight, m_pRollingCoin})
        pos = SaveItemRef(sys, pos, item);
    pos = sys.writeBool(pos, m_bFromLeft);
    pos = sys.writeF32(pos, m_MoneyHoleSpeed);
    pos = sys.writeBool(pos, m_bGoingIn);
    // The pool is written as a list of references in its own order.
    pos = SaveItemRefVector(sys, pos, std::vector<CSpyItem*>(m_CoinPool.begin(), m_CoinPool.end()));
    pos = SaveItemRefVector(sys, pos, m_CoinItems);
    pos = SaveItemRef(sys, pos, m_pTicket);
    pos = SaveItemRef(sys, pos, m_pTicketHole);
    pos = sys.writeF32(pos, m_TicketHoleSpeed);
    pos = sys.writeBool(pos, m_bTicketMoving);
    // A count, then each mark's x, y and age.
    pos = sys.writeU32(pos, u32(m_FoundMarks.size()));
    for (const FoundMark& mark : m_FoundMarks)
        pos = sys.writeF32(sys.writeF32(sys.writeF32(pos, mark.x), mark.y), mark.age);
    pos = sys.writeF32(pos, m_FoundMarkTime);
    pos = m_LightsLeft.SaveSelf(sys, pos);
    pos = m_LightsRight.SaveSelf(sys, pos);
    pos = m_LightsSlot.SaveSelf(sys, pos);
    pos = m_SolutionMenu.SaveSelf(sys, pos);
    for (f32 value : {m_ThemePos.x, m_ThemePos.y, m_ThemeBoardPos.x, m_ThemeBoardPos.y})
        pos = sys.writeF32(pos, value);
    pos = m_MessageMenu.SaveSelf(sys, pos);
    pos = sys.writeF32(pos, m_LampRadius);
    pos = sys.writeU32(pos, m_Gdi.color);
    pos = SaveItemRef(sys, pos, m_pMoneyItem);
    pos = SaveItemRef(sys, pos, m_pCountInfo);
    pos = sys.writeBool(pos, m_bOutOfTokens);
    pos = sys.writeBool(pos, m_bPausedCopy);
    // The games go last, each as its word count, the words and their masks, then autoShow and the
    // barred start letters.
    pos = sys.writeU32(pos, u32(m_Tests.size()));
    for (const WordTest& test : m_Tests) {
        pos = sys.writeU32(pos, u32(test.words.size()));
        for (const WordEntry& entry : test.words)
            pos = sys.writeString(sys.writeString(pos, entry.word), entry.display);
        pos = sys.writeString(sys.writeString(pos, test.autoShow), test.noStartLetters);
    }
    return pos;
}

const u8* cCapOJoePuzzleRoom::LoadSelf(SaveLoadSystem& sys, const u8* pos) {
    pos = CRoomBase::LoadSelf(sys, pos);
    // Without a rooms manager the references cannot be looked up, and only the base's part is
    // read.
    if (!m_pRoomsManager)
        return pos;
    CRoomItemLookup& rooms = *m_pRoomsManager;
    pos = m_Board.Load(rooms, sys, pos);
    pos = sys.readString(pos, m_Alphabet);
    u16 current = 0;
    pos = sys.readU16(pos, current);
    m_CurrentTest = i16(current);
    pos = sys.readString(pos, m_SolutionLine);
    pos = sys.readU16(pos, m_FoundSinceBonus);
    pos = sys.readI32(pos, m_TargetTest);
    pos = sys.readU16(pos, m_LettersToPick);
    pos = sys.readU16(pos, m_OpenAtStart);
    pos = sys.readU16(pos, m_LettersPerCoin);
    pos = sys.readBool(pos, m_bSolutionMode);
    pos = sys.readString(pos, m_SavedSolution);
    pos = sys.readBool(pos, m_bWon);
    pos = m_Timer.LoadSelf(rooms, sys, pos);
    for (CSpyItem** item : {&m_pMoneyHole, &m_pMoneyHoleLeft, &m_pMoneyHoleRight, &m_pRollingCoin})
        pos = LoadItemRef(rooms, sys, pos, *item);
    pos = sys.readBool(pos, m_bFromLeft);
    pos = sys.readF32(pos, m_MoneyHoleSpeed);
    pos = sys.readBool(pos, m_bGoingIn);
    std::vector<CSpyItem*> pool;
    pos = LoadItemRefVector(rooms, sys, pos, pool);
    m_CoinPool.clear();
    // References that no longer resolve are dropped from the pool and from the coins.
    for (CSpyItem* coin : pool)
        if (coin)
            m_CoinPool.insert(coin);
    pos = LoadItemRefVector(rooms, sys, pos, m_CoinItems);
    std::erase(m_CoinItems, nullptr);
    pos = LoadItemRef(rooms, sys, pos, m_pTicket);
    pos = LoadItemRef(rooms, sys, pos, m_pTicketHole);
    pos = sys.readF32(pos, m_TicketHoleSpeed);
    pos = sys.readBool(pos, m_bTicketMoving);
    u32 count = 0;
    pos = sys.readU32(pos, count);
    m_FoundMarks.clear();
    // A count too large for the bytes left in the record skips the rest of the record instead of
    // reading past it.
    if (!countFits(sys, pos, count, SavedMarkSize, "cCapOJoePuzzleRoom::LoadSelf() found marks"))
        return pos + sys.bytesLeftInRecord(pos);
    m_FoundMarks.resize(count);
    for (FoundMark& mark : m_FoundMarks)
        pos = sys.readF32(sys.readF32(sys.readF32(pos, mark.x), mark.y), mark.age);
    pos = sys.readF32(pos, m_FoundMarkTime);
    pos = m_LightsLeft.LoadSelf(rooms, sys, pos);
    pos = m_LightsRight.LoadSelf(rooms, sys, pos);
    pos = m_LightsSlot.LoadSelf(rooms, sys, pos);
    pos = m_SolutionMenu.LoadSelf(rooms, sys, pos);
    for (f32* value : {&m_ThemePos.x, &m_ThemePos.y, &m_ThemeBoardPos.x, &m_ThemeBoardPos.y})
        pos = sys.readF32(pos, *value);
    pos = m_MessageMenu.LoadSelf(rooms, sys, pos);
    pos = sys.readF32(pos, m_LampRadius);
    pos = sys.readU32(pos, m_Gdi.color);
    pos = LoadItemRef(rooms, sys, pos, m_pMoneyItem);
    pos = LoadItemRef(rooms, sys, pos, m_pCountInfo);
    pos = sys.readBool(pos, m_bOutOfTokens);
    pos = sys.readBool(pos, m_bPausedCopy);
    return LoadTests(sys, pos);
}

const u8* cCapOJoePuzzleRoom::LoadTests(SaveLoadSystem& sys, const u8* pos) {
    m_Tests.clear();
    u32 count = 0;
    pos = sys.readU32(pos, count);
    if (!countFits(sys, pos, count, SavedTestSize, "cCapOJoePuzzleRoom::LoadSelf() games"))
        return pos + sys.bytesLeftInRecord(pos);
    // Each game is at least SavedTestSize bytes, which bounds the count before the list is sized.
    m_Tests.resize(count);
    for (WordTest& test : m_Tests) {
        u32 words = 0;
        pos = sys.readU32(pos, words);
        if (!countFits(sys, pos, words, SavedWordSize, "cCapOJoePuzzleRoom::LoadSelf() words"))
            return pos + sys.bytesLeftInRecord(pos);
        test.words.resize(words);
        for (WordEntry& entry : test.words)
            pos = sys.readString(sys.readString(pos, entry.word), entry.display);
        pos = sys.readString(sys.readString(pos, test.autoShow), test.noStartLetters);
    }
    return pos;
}
