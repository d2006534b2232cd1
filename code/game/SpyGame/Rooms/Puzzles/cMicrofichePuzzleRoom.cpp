/*
 * Runs a microfiche puzzle in which a grid of films, read from the room's ini as rows by columns
 * of cells, is dragged into home places and onto a projector target, while edit boxes take a
 * search checked against answer strings. m_Moves owns the drag places and reports puts and takes
 * to OnFilmPut and OnFilmTaken, which recheck sorting, flash and lock full rows and columns, and
 * test the projected film's year. m_Pairs links each film to an inventory card, so a dragged film
 * travels as its card. AfterLoadInit must run first to build the cells, places and pairs, and
 * SetupFilms runs on entry as one personage to hand out cards and leave at most one film per row
 * on the table. A solved search and a projected winning film, in either order, lead to
 * OnFilmFound.
 */
#include "game/SpyGame/Rooms/Puzzles/cMicrofichePuzzleRoom.h"

#include "game/CResManager.h"
#include "game/SaveLoadSystem.h"
#include "game/SpyGame/CInventory.h"
#include "game/SpyGame/CPersonage.h"
#include "game/SpyGame/CPersonagesManager.h"
#include "game/SpyGame/CSpyItem.h"
#include "game/SpyGame/ItemRefs.h"
#include "game/SpyGame/Rooms/CRoomsManager.h"
#include "game/SpyGame/Rooms/Puzzles/LabRoomData.h"
#include "game/SpyGame/Rooms/Toolkit/MouseState.h"
#include "game/SpyGame/Rooms/Toolkit/PuzzleHelpers.h"
#include "game/SpyGame/Rooms/Toolkit/PuzzleStrings.h"
#include "game/SpyGame/SaveCounts.h"
#include "game/SpyGame/StringListField.h"
#include "game/SpyGame/WideTextField.h"
#include "tk2v/platform/Random.h"
#include "tk2v/util/log.h"
#include "tk2v/util/str.h"

#include <algorithm>
#include <cmath>

namespace {

const char* const Owner = "cMicrofichePuzzleRoom";
// Name of the projector drop rect in m_Moves and of the item drawn there; LoadIntoProjector writes
// it into the drag state to stand for a drop.
const std::string Target = "TARGET";
// Joined with a card name to fetch that card from another room when the personage lacks it.
const std::string CardRoom = "room_ChronicleOffice:";
// Tint for locked films; unlocking restores each film's original color.
constexpr u32 LockedColor = 0xFFC0C0C0;
// Cell names join one-digit row and column numbers; a larger table is data gone wrong.
constexpr i32 MaxLines = 9;
// More texts than a search screen could ever show.
constexpr i32 MaxTexts = 1000;
// More result lines than a results area could ever show.
constexpr i32 MaxResultLines = 500;

// A drop counts a little left of the cell and up to a cell's height above it.
aRect DropArea(const aRect& place) {
    // Example: a cell at x 100, y 50, sized 40 by 30 gives a drop area at x 92, y 20, sized 48 by
    // 60.
    return {i16(place.x - place.w / 5), i16(place.y - place.h), u16(place.w + place.w / 5), u16(place.h * 2)};
}

} // namespace

cMicrofichePuzzleRoom::cMicrofichePuzzleRoom() {
    m_Propertys.SolveButtonShown = true;
}

cMicrofichePuzzleRoom::~cMicrofichePuzzleRoom() = default;

std::string cMicrofichePuzzleRoom::CellName(i32 row, i32 col) const {
    // The row and column digits go straight after m_Prefix, so row 2, column 3 gives the prefix
    // followed by 23.
    return m_Prefix + DoubleToString(row) + DoubleToString(col);
}

CSpyItem* cMicrofichePuzzleRoom::Cell(i32 row, i32 col) const {
    // Row-major with 1-based row and column: with 4 columns, row 2, column 3 gives 1*4+2 = 6. An
    // index past the end yields null, as does a missing cell stored as null.
    const size_t index = size_t(row - 1) * size_t(m_Cols) + size_t(col - 1);
    return index < m_Cells.size() ? m_Cells[index] : nullptr;
}

const std::string* cMicrofichePuzzleRoom::YearOf(const CSpyItem* film) const {
    const auto it = m_YearNames.find(film);
    return it == m_YearNames.end() ? nullptr : &it->second;
}

CSpyItem* cMicrofichePuzzleRoom::FilmOfYear(const std::string& year) const {
    // Walks the cells in table order, so if two films share a year the first wins; no match yields
    // null.
    const auto film = std::find_if(m_Cells.begin(), m_Cells.end(), [&](const CSpyItem* cell) {
        const std::string* name = YearOf(cell);
        return name && *name == year;
    });
    return film == m_Cells.end() ? nullptr : *film;
}

void cMicrofichePuzzleRoom::AfterLoadInit() {
    // Read before the base call, which settles whether the one-time setup is due; on later calls
    // only the base part runs.
    const bool due = IsLoadInitDue();
    CRoomBase::AfterLoadInit();
    if (!due)
        return;
    for (const char* name : {"EDITBOX1", "EDITBOX2"})
        if (CSpyItem* item = GetItem(name))
            m_Boxes.AddEditBox(item, true)->SetCaretColor(0xFF000000);
    m_Boxes.SetSound(GetSound("microfiche_type_symbol"));
    m_pResults = GetItem("RESULTS");
    m_pSubmit = GetItem("BTN_SUBMIT");
    // Reset before the options are read, so an ini without nExAnswers means no alternative answer
    // sets.
    m_AlternativeSets = 0;
    if (m_Ini.selectSection("Options"))
        ReadOptions();
    m_Boxes.SetOnEnter(MakeHandler(this, &cMicrofichePuzzleRoom::OnSubmit));
    // The bars must be fetched before ReadTable, which takes their positions as the base for every
    // row and column bar.
    m_pColFlash = GetItem("FLASH_VERT");
    m_pRowFlash = GetItem("FLASH_HORIZ");
    for (CSpyItem* bar : {m_pColFlash, m_pRowFlash})
        if (bar)
            bar->Reset();
    m_Moves.SetOnPut(MakeHandler(this, &cMicrofichePuzzleRoom::OnFilmPut));
    m_Moves.SetOnTake(MakeHandler(this, &cMicrofichePuzzleRoom::OnFilmTaken));
    // ReadTable fills m_Cells, which ReadKasesInfo and ReadProector then walk, so these sections
    // must be read in this order.
    if (m_Ini.selectSection("Table")) {
        ReadTable();
        m_FlashTimer.SetTime(ReadSeconds(m_Ini, "timer", Owner), 0);
    }
    m_FlashTimer.SetOnFinish(MakeHandler(this, &cMicrofichePuzzleRoom::OnFlashTimer));
    if (m_Ini.selectSection("KasesInfo"))
        ReadKasesInfo();
    if (m_Ini.selectSection("Proector"))
        ReadProector();
    m_pMonitorOff = GetItem("MONIK_OFF");
    m_pProjector = GetItem("PROECTOR");
    m_pTarget = GetItem(Target);
    m_pOpenFigure = GetItem("FIGURE_OPEN");
    m_pYearLabel = GetItem("YEAR_NAME");
    for (CSpyItem* item : {m_pProjector, m_pTarget})
        if (item)
            item->Reset();
    // The drop area is the whole projector item, so a film let go anywhere over it lands on the
    // target place.
    if (m_pTarget)
        m_Moves.AddRect(Target, m_Moves.LocalRect(m_pTarget), m_Moves.LocalRect(m_pProjector));
    // Every target is added: the places stay put from here on.
    m_CellTargets.clear();
    // m_CellTargets runs parallel to m_Cells, with null where a cell is missing, and is what
    // CheckSorted compares against.
    for (const CSpyItem* cell : m_Cells)
        m_CellTargets.push_back(cell ? m_Moves.GetTarget(cell->GetName()) : nullptr);
}

void cMicrofichePuzzleRoom::ReadOptions() {
    // Counts are clamped to MaxTexts; texts are fetched as ANSWER1..n and TRUE_ANSWER1..n from
    // this room's resources.
    const i32 wrong = ClampCount(m_Ini.getInt("answerscount"), MaxTexts, "answerscount", Owner);
    const i32 right = ClampCount(m_Ini.getInt("trueanswerscount"), MaxTexts, "trueanswerscount", Owner);
    if (m_Ini.hasKey("nExAnswers"))
        m_AlternativeSets = ClampCount(m_Ini.getInt("nExAnswers"), MaxTexts, "nExAnswers", Owner);
    m_WrongResults.clear();
    for (i32 i = 1; i <= wrong; ++i)
        m_WrongResults.push_back(m_pResManager->GetString("ANSWER" + DoubleToString(i), m_Name));
    m_TrueAnswers.clear();
    for (i32 i = 1; i <= right; ++i)
        m_TrueAnswers.push_back(
            str_toString(m_pResManager->GetString("TRUE_ANSWER" + DoubleToString(i), m_Name)));
}

void cMicrofichePuzzleRoom::ReadTable() {
    m_Prefix = m_Ini.getString("preffix");
    // Both sizes are clamped to MaxLines, so every cell name keeps one-digit row and column parts.
    m_Rows = i16(ClampCount(m_Ini.getInt("rows"), MaxLines, "rows", Owner));
    m_Cols = i16(ClampCount(m_Ini.getInt("cols"), MaxLines, "cols", Owner));
    m_Cells.clear();
    m_RowFlashes.clear();
    m_ColFlashes.clear();
    // A missing bar leaves its coordinate at 0; all row bars share this x and all column bars this
    // y.
    const f32 barX = m_pRowFlash ? m_pRowFlash->GetPos().x : 0;
    const f32 barY = m_pColFlash ? m_pColFlash->GetPos().y : 0;
    f32 firstY = 0;
    for (i32 r = 1; r <= m_Rows; ++r)
        for (i32 c = 1; c <= m_Cols; ++c) {
            const aRect area = ReadCell(r, c);
            if (r == 1 && c == 1)
                firstY = area.y;
            // Each row's bar stands as far from the row as the column bar stands from the first row.
            if (c == 1)
                m_RowFlashes.push_back({false, barX, f32(area.y) + (barY - firstY)});
            if (r == 1)
                m_ColFlashes.push_back({false, f32(area.x), barY});
        }
}

aRect cMicrofichePuzzleRoom::ReadCell(i32 row, i32 col) {
    CSpyItem* cell = GetItem(CellName(row, col));
    // A missing cell keeps its place in the table and is never sorted.
    m_Cells.push_back(cell);
    if (cell)
        cell->Reset();
    if (cell) {
        const aRect place = m_Moves.LocalRect(cell);
        // Each film becomes draggable and gets a home place named after itself.
        m_Moves.AddItem(cell, false, true);
        m_Moves.AddRect(cell->GetName(), place, DropArea(place));
    }
    // The bars are laid out on the screen, beside the cells as they stand.
    return DropArea(GetItemRect(cell));
}

void cMicrofichePuzzleRoom::ReadKasesInfo() {
    for (CSpyItem* cell : m_Cells) {
        // Only cells with a key named after them are paired, and the key's value names the card
        // that stands for the film.
        if (!cell || !m_Ini.hasKey(cell->GetName()))
            continue;
        m_Pairs.GetScreenObjects()[cell->GetName()] = cell;
        m_Pairs.AddPair(cell->GetName(), m_Ini.getString(cell->GetName()));
    }
    if (m_Pairs.GetScreenToInventory().size() != m_Pairs.GetInventoryToScreen().size())
        log("cMicrofichePuzzleRoom. identical names in screen or inventary!");
}

void cMicrofichePuzzleRoom::ReadProector() {
    m_YearNames.clear();
    // Keys lineYearNames1, 2 and on are read until the first missing number. Key k lists year
    // names for row k, one per column, and entries past the table or on missing cells are dropped.
    for (i32 k = 1; m_Ini.hasKey("lineYearNames" + DoubleToString(k)); ++k) {
        std::vector<std::string> years;
        m_Ini.getStringList(years, "lineYearNames" + DoubleToString(k));
        for (size_t j = 0; j < years.size(); ++j)
            if (k <= m_Rows && i32(j) < m_Cols)
                if (CSpyItem* film = Cell(k, i32(j) + 1))
                    m_YearNames[film] = years[j];
    }
    m_WinningYear = m_Ini.getString("windata");
    m_pFinalReport = GetItem(m_Ini.getString("finalReport"));
}

void cMicrofichePuzzleRoom::Reset() {
    // A room still at or before the queued state is left alone.
    if (m_State <= ResourcesQueued)
        return;
    CRoomBase::Reset();
    m_Boxes.Reset();
    // m_SetupPending makes the next entry by the right personage run SetupFilms again.
    m_SearchSolved = m_NoSearchHintShown = m_FilmsSorted = m_SortedAnnounced = false;
    m_ProjectedRight = m_Found = false;
    m_pAnswerFilm = nullptr;
    m_Moves.Reset();
    EnableProjector(false);
    m_SetupPending = true;
    if (m_pSubmit)
        m_pSubmit->SetDisabled(true);
}

void cMicrofichePuzzleRoom::Enter(const std::string& entryName, CSpyItem* entryItem) {
    CRoomBase::Enter(entryName, entryItem);
    CPersonage* personage = CurrentPersonage();
    // Setup runs only for the personage the manager returns for this name. It runs once per reset,
    // unless SetupFilms fails and sets the flag again.
    if (m_SetupPending && personage && m_pPersonagesManager &&
        personage == m_pPersonagesManager->GetPersonage("Rusca")) {
        m_SetupPending = false;
        SetupFilms();
    }
}

u32 cMicrofichePuzzleRoom::FrameMove(f32 dt, bool paused) {
    // The edit boxes take typing only between the sorting being announced and the search being
    // solved.
    if (m_SortedAnnounced && !m_SearchSolved)
        m_Boxes.Update(dt);
    return CRoomBase::FrameMove(dt, paused);
}

void cMicrofichePuzzleRoom::RenderItems() {
    CRoomBase::RenderItems();
    m_Boxes.Render();
    m_Moves.Render(nullptr);
}

void cMicrofichePuzzleRoom::HandleInput(f32 dt) {
    // A drag step that changed what is held consumes the input, so the base never sees that click.
    if (HandleDrag(dt))
        return;
    if (LeftButtonState() == KEY_PRESSED) {
        const std::pair<i32, i32> mouse = MousePosition();
        // A click on a locked film only adds a message; the click still passes on to the base.
        const bool overLocked = std::any_of(m_LockedFilms.begin(), m_LockedFilms.end(), [&](CSpyItem* film) {
            return GetItemRect(film).contains(i16(mouse.first), i16(mouse.second));
        });
        if (overLocked)
            ShowMessage("MSG_NOCANUSE");
    }
    CRoomBase::HandleInput(dt);
}

void cMicrofichePuzzleRoom::HandleCursorItemInput(f32 dt) {
    if (!HandleDrag(dt))
        CRoomBase::HandleCursorItemInput(dt);
}

bool cMicrofichePuzzleRoom::OnClickUseItem() {
    // A click on a box selects it, and a click on the submit button runs the same check as
    // pressing enter.
    m_Boxes.SelectByItem(m_pItemUnderCursor);
    if (m_pItemUnderCursor && m_pItemUnderCursor == m_pSubmit)
        OnSubmit({});
    return CRoomBase::OnClickUseItem();
}

void cMicrofichePuzzleRoom::SetItemOnCursor(CSpyItem* item, CSpyItem* roomForm,
                                            std::optional<SpyPoint> grabOffset) {
    if (!item) {
        m_Moves.ClearLastMove();
        CRoomBase::SetItemOnCursor(nullptr, roomForm, grabOffset);
        return;
    }
    // A film travels as its card, drawn as the film over the room.
    if (CSpyItem* card = m_Pairs.GetInventoryObject(item->GetName())) {
        // Picking up a film marks it as in the inventory and puts its card on the cursor with the
        // film as room form; picking up a card does the same from the other side.
        item->SetInInventory(true);
        CRoomBase::SetItemOnCursor(card, item, grabOffset);
    } else if (CSpyItem* film = m_Pairs.GetScreenObject(item->GetName())) {
        film->SetInInventory(true);
        CRoomBase::SetItemOnCursor(item, film, grabOffset);
    } else {
        CRoomBase::SetItemOnCursor(item, roomForm, grabOffset);
    }
}

bool cMicrofichePuzzleRoom::HandleDrag(f32 dt) {
    // The flash timer is ticked here, so it runs on both input paths.
    m_FlashTimer.Update(dt);
    // Once the film is found, every drag is swallowed, which freezes the table.
    if (m_Found)
        return true;
    CSpyItem* held = nullptr;
    // An item on the cursor that is no paired card is left to the base.
    if (m_pCursorItem) {
        held = m_Pairs.GetScreenObject(m_pCursorItem->GetName());
        if (!held)
            return false;
    }
    // ProcessMouse returns what should be held after this step; getting the same item back means
    // nothing changed.
    CSpyItem* next = m_Moves.ProcessMouse(dt, held, m_pItemUnderCursor);
    if (next == held)
        return false;
    if (next && !m_Pairs.GetInventoryObject(next->GetName())) {
        // A film travels only as its card; one without a card (the table was never set up, as for
        // another personage) could be dropped nowhere, so it stays on the table.
        next->SetInInventory(false);
        next = nullptr;
    }
    SetItemOnCursor(next, nullptr);
    return true;
}

void cMicrofichePuzzleRoom::MarkFilm(CSpyItem* film, bool lock) {
    if (!film)
        return;
    // Once OnTrueSearch has set the answer film, it can never be locked, so it stays draggable.
    if (film == m_pAnswerFilm)
        lock = false;
    film->SetDisabled(lock);
    film->SetColor(lock ? LockedColor : film->GetOrigColor());
    // Locking also disables the film in m_Moves; m_LockedFilms holds each locked film once and is
    // what HandleInput tests clicks against.
    m_Moves.SetItemEnabled(film, !lock);
    const auto at = std::find(m_LockedFilms.begin(), m_LockedFilms.end(), film);
    if (lock && at == m_LockedFilms.end())
        m_LockedFilms.push_back(film);
    else if (!lock && at != m_LockedFilms.end())
        m_LockedFilms.erase(at);
}

void cMicrofichePuzzleRoom::EnableProjector(bool on) {
    m_Moves.SetRectEnabled(Target, on);
    for (CSpyItem* item : {m_pTarget, m_pProjector})
        if (item)
            item->SetDisabled(!on);
}

bool cMicrofichePuzzleRoom::CheckSorted() {
    std::vector<i32> colCounters(size_t(m_Cols), 0), rowCounters(size_t(m_Rows), 0);
    // m_CellsHome gets one flag per cell in table order, true when that film sits in its own
    // place.
    m_Moves.AreItemsInPlaces(m_Cells, m_CellTargets, m_CellsHome);
    bool sorted = true;
    size_t i = 0;
    // Rows outer, columns inner, matching m_Cells: with 3 columns, index 4 is row 2, column 2.
    // Flags past the end count as not home.
    for (i32& rowCounter : rowCounters)
        for (i32& colCounter : colCounters) {
            const bool home = i < m_CellsHome.size() && m_CellsHome[i];
            rowCounter += home;
            colCounter += home;
            sorted = sorted && home;
            ++i;
        }
    // A column is full at m_Rows home films and a row at m_Cols.
    ShowLineFlash(m_ColFlashes, colCounters, m_Rows, false);
    ShowLineFlash(m_RowFlashes, rowCounters, m_Cols, true);
    return sorted;
}

void cMicrofichePuzzleRoom::ShowLineFlash(std::vector<LinePosition>& positions,
                                          const std::vector<i32>& counters, i32 full, bool rows) {
    CSpyItem* bar = rows ? m_pRowFlash : m_pColFlash;
    const size_t lines = std::min(positions.size(), counters.size());
    for (size_t i = 1; i <= lines; ++i) {
        LinePosition& line = positions[i - 1];
        // A line that falls below full loses its shown mark, so it flashes again once refilled.
        if (counters[i - 1] < full) {
            line.shown = false;
            continue;
        }
        // Only a newly full line flashes: the bar moves to it, the timer restarts and every film
        // across it is locked.
        if (!line.shown) {
            if (bar) {
                const SpyPoint at = m_Transform.LocalToScreen(line.x, line.y);
                bar->SetPos(at.x, at.y);
                bar->SetVisible(true);
            }
            m_FlashTimer.Start();
            const i32 across = rows ? m_Cols : m_Rows;
            for (i32 k = 1; k <= across; ++k)
                MarkFilm(rows ? Cell(i32(i), k) : Cell(k, i32(i)), true);
        }
        line.shown = true;
    }
}

bool cMicrofichePuzzleRoom::OnFlashTimer(const GUI::EventArgs&) {
    // The timer's end hides both bars; the lines keep their shown marks.
    for (CSpyItem* bar : {m_pRowFlash, m_pColFlash})
        if (bar)
            bar->SetVisible(false);
    return true;
}

bool cMicrofichePuzzleRoom::OnFilmPut(const GUI::EventArgs&) {
    // Every put rechecks sorting, which also flashes and locks newly full lines.
    m_FilmsSorted = CheckSorted();
    if (!m_SortedAnnounced && m_FilmsSorted) {
        m_SortedAnnounced = true;
        if (m_pSubmit)
            m_pSubmit->SetDisabled(false);
        if (m_pMonitorOff)
            m_pMonitorOff->SetVisible(false);
        ShowMessage("MSG_FILMSSORTED");
    }
    // Cleared on every put; only a film in the projector can set it again below.
    m_ProjectedRight = false;
    std::string target;
    // The drag state names the projector after a drop there or after LoadIntoProjector; otherwise
    // the rect of the last moved film decides.
    if (m_Moves.GetDragState().rectName == Target)
        target = Target;
    else if (!m_Moves.GetLastMoved()) {
        PlayRoomSound(*this, "microfiche_put");
        return false;
    } else {
        target = m_Moves.GetRectOfItem(m_Moves.GetLastMoved());
    }
    if (target != Target) {
        PlayRoomSound(*this, "microfiche_put");
        return true;
    }
    PlayRoomSound(*this, "microfiche_charging");
    if (m_pOpenFigure)
        m_pOpenFigure->SetVisible(true);
    // The year comes from whatever film sits in the projector, not from the film just moved.
    const std::string* year = YearOf(m_Moves.GetItemInRect(Target));
    if (m_pYearLabel)
        m_pYearLabel->SetText(str_toWString(year ? *year : std::string()));
    // A film without a year name is never the one sought, even when the data names no year.
    m_ProjectedRight = year && *year == m_WinningYear;
    // While setup is pending, a projected film only updates the label and the flag, with no hint
    // and no win check.
    if (m_SetupPending)
        return true;
    // The win needs both the solved search and the right film; OnTrueSearch covers the other
    // order.
    if (m_SearchSolved && m_ProjectedRight)
        OnFilmFound();
    if (!m_SearchSolved && !m_NoSearchHintShown) {
        ShowMessage("MSG_NOFILMSEARCH");
        m_NoSearchHintShown = true;
    }
    return true;
}

bool cMicrofichePuzzleRoom::OnFilmTaken(const GUI::EventArgs&) {
    // The projector state is cleared only if the take left it empty.
    if (!m_Moves.GetItemInRect(Target)) {
        if (m_pYearLabel)
            m_pYearLabel->SetText(L"");
        m_ProjectedRight = false;
        if (m_pOpenFigure)
            m_pOpenFigure->SetVisible(false);
    }
    PlayRoomSound(*this, "microfiche_get");
    // Rechecked so a line that lost a film can flash again once refilled.
    CheckSorted();
    return true;
}

bool cMicrofichePuzzleRoom::OnSubmit(const GUI::EventArgs&) {
    u8 almost = 0;
    m_SearchSolved = CheckAnswer(almost);
    if (!m_SearchSolved) {
        ShowFailedSearch(almost != 0);
        return true;
    }
    if (m_pSubmit)
        m_pSubmit->SetDisabled(true);
    OnTrueSearch();
    return true;
}

bool cMicrofichePuzzleRoom::CheckAnswer(u8& almost) const {
    std::list<std::string> texts;
    for (const cEditBox& box : m_Boxes.GetBoxes())
        texts.push_back(box.GetText());
    // The main answers are tried first, and the same almost flag is handed to every attempt.
    if (MatchAnswer(texts, m_TrueAnswers, nullptr, &almost))
        return true;
    // Set k is the pair TRUE_ANSWER1_k and TRUE_ANSWER2_k, with empty strings dropped.
    for (i32 k = 1; k <= m_AlternativeSets; ++k) {
        std::list<std::string> words;
        for (const char* stem : {"TRUE_ANSWER1_", "TRUE_ANSWER2_"}) {
            std::string word = str_toString(m_pResManager->GetString(stem + DoubleToString(k), m_Name));
            if (!word.empty())
                words.push_back(std::move(word));
        }
        // A set whose texts are all missing would take any search at all.
        if (!words.empty() && MatchAnswer(texts, words, nullptr, &almost))
            return true;
    }
    return false;
}

void cMicrofichePuzzleRoom::ShowFailedSearch(bool almost) {
    // Height 100 with line height 18 gives 100/18 + 0.555 = 6.11, so 6 lines, and the loop then
    // writes 7 results. A missing item or a zero line height leaves 0 and still writes one result.
    const f32 lineHeight = TextLineHeight(m_pResults);
    i32 lines = 0;
    if (m_pResults && lineHeight > 0)
        lines = i32(std::min(f32(m_pResults->GetHeight()) / lineHeight + 0.555f, f32(MaxResultLines)));
    std::wstring text;
    const size_t count = m_WrongResults.size();
    // previous starts at count, which no draw can match, so the first draw is never redrawn; with
    // a single text that text repeats.
    size_t previous = count;
    // One result more than the area holds, no two neighbours alike.
    for (i32 line = 0; count > 0 && line <= lines; ++line) {
        size_t drawn = size_t(platform::rand()) % count;
        while (count > 1 && drawn == previous)
            drawn = size_t(platform::rand()) % count;
        text += m_WrongResults[drawn] + L"\n";
        previous = drawn;
    }
    if (m_pResults)
        m_pResults->SetText(text);
    ShowMessage(almost ? "MSG_ANSWERALMOSTTRUE" : "MSG_FAILDSEARCH");
}

void cMicrofichePuzzleRoom::OnTrueSearch() {
    if (m_pResults)
        m_pResults->SetText(m_pResManager->GetString("TRUE_ANSWER", m_Name));
    ShowMessage(m_FilmsSorted ? "MSG_TRUESEARCHFILMSSORTED" : "MSG_NOFILMSSORTED");
    // The answer film is recorded before it is unlocked, so MarkFilm keeps it unlocked from now
    // on.
    m_pAnswerFilm = FilmOfYear(m_WinningYear);
    MarkFilm(m_pAnswerFilm, false);
    // The projector opens only if sorting was already announced.
    if (m_SortedAnnounced)
        EnableProjector(true);
    // If the right film already sits in the projector, the puzzle ends at once.
    if (m_ProjectedRight)
        OnFilmFound();
}

void cMicrofichePuzzleRoom::OnFilmFound() {
    if (m_Found)
        return;
    ShowMessage("MSG_FINDFILM");
    if (m_pFinalReport)
        m_pFinalReport->SetVisible(true);
    m_Found = true;
    // Every paired card is removed by name from the current personage's inventory.
    if (CPersonage* personage = CurrentPersonage())
        for (const auto& [card, film] : m_Pairs.GetInventoryToScreen())
            personage->GetInventory().RemoveItem(card);
}

bool cMicrofichePuzzleRoom::HandOutCards() {
    // The current personage is dereferenced; Enter checks that it exists before SetupFilms.
    CInventory& inventory = CurrentPersonage()->GetInventory();
    for (const auto& [card, film] : m_Pairs.GetInventoryToScreen()) {
        CSpyItem* item = inventory.FindItem(card);
        // A card missing from the inventory is fetched from the office room and added. A card
        // found nowhere stops with false, and the cards already handed out stay.
        if (!item && m_pRoomsManager && (item = m_pRoomsManager->GetItemByFullName(CardRoom + card)))
            inventory.AddItem(item);
        if (!item)
            return false;
        m_Pairs.GetInventoryObjects()[card] = item;
    }
    return true;
}

void cMicrofichePuzzleRoom::SetupFilms() {
    if (!HandOutCards()) {
        // Tried again at the next entry; until then the films the cards bring stay away.
        m_SetupPending = true;
        const CInventory& inventory = CurrentPersonage()->GetInventory();
        for (const auto& [card, film] : m_Pairs.GetInventoryToScreen())
            if (CSpyItem* item = m_Pairs.GetScreenObject(card); item && inventory.HasItem(card))
                item->SetVisible(false);
        return;
    }
    m_LockedFilms.clear();
    const CSpyItem* winFilm = FilmOfYear(m_WinningYear);
    i32 answerRow = 0;
    if (winFilm) {
        std::string name = winFilm->GetName();
        // Cell names end in the row and column digits, so a trailing 23 gives row 2.
        answerRow = CutTrailingNumber(name) / 10;
    }
    // The answer row takes its film first, in row 1's turn.
    std::vector<i32> order;
    // Row 1 and the answer row swap turns: with 3 rows and the answer in row 3 the order is 3, 2,
    // 1; an answer in row 1, or none, leaves 1, 2, 3.
    for (i32 r = 1; r <= m_Rows; ++r)
        order.push_back(r == 1 && answerRow > 1 && answerRow <= m_Rows ? answerRow
                        : r == answerRow && r > 1                      ? 1
                                                                       : r);
    // Indexed by column from 1; slot 0 stands for no column.
    std::vector<bool> drawn(size_t(m_Cols) + 1, false);
    std::vector<CSpyItem*> kept;
    for (i32 row : order)
        if (CSpyItem* film = KeepOneFilm(row, drawn, winFilm))
            kept.push_back(film);
    if (!kept.empty())
        LoadIntoProjector(kept[size_t(platform::rand()) % kept.size()]);
}

CSpyItem* cMicrofichePuzzleRoom::KeepOneFilm(i32 row, std::vector<bool>& drawn, const CSpyItem* winFilm) {
    // Every row keeps a column of its own, never the one holding the film sought.
    std::vector<i32> allowed;
    for (i32 c = 1; c <= m_Cols; ++c)
        if (!drawn[size_t(c)] && Cell(row, c) && Cell(row, c) != winFilm)
            allowed.push_back(c);
    // With no allowed column, keep is 0 and every film of the row is hidden.
    const i32 keep = allowed.empty() ? 0 : allowed[size_t(platform::rand()) % allowed.size()];
    drawn[size_t(keep)] = keep != 0;
    CInventory& inventory = CurrentPersonage()->GetInventory();
    for (i32 c = 1; c <= m_Cols; ++c) {
        CSpyItem* film = Cell(row, c);
        if (!film)
            continue;
        // The kept film stays on the table locked, and its card leaves the inventory and is
        // hidden.
        if (c == keep) {
            MarkFilm(film, true);
            if (CSpyItem* card = m_Pairs.GetInventoryObject(film->GetName())) {
                inventory.RemoveItem(card->GetName());
                card->SetInInventory(false);
                card->SetVisible(false);
            }
            continue;
        }
        // Every other film is unlocked, hidden and moved to the origin, while its card stays in
        // the inventory.
        MarkFilm(film, false);
        film->SetVisible(false);
        film->SetPos(0.0f, 0.0f);
    }
    return keep ? Cell(row, keep) : nullptr;
}

void cMicrofichePuzzleRoom::LoadIntoProjector(CSpyItem* film) {
    MarkFilm(film, false);
    if (m_pTarget) {
        const SpyPoint at = m_pTarget->GetPos();
        film->SetPos(at.x, at.y);
    }
    // Reporting the drop as onto the target makes OnFilmPut treat this film like one the player
    // placed.
    m_Moves.GetDragState().rectName = Target;
    OnFilmPut({});
}

bool cMicrofichePuzzleRoom::ProcessAutoActions() {
    if (m_Found)
        return false;
    EnableProjector(true);
    if (m_pSubmit)
        m_pSubmit->SetDisabled(false);
    if (m_pMonitorOff)
        m_pMonitorOff->SetVisible(false);
    ShowMessage("MSG_FILMSSORTED");
    std::list<CSpyItem*> films;
    m_Moves.GetItems(films);
    // Each draggable film goes back to its original place, shown and locked; an answer film
    // already set is exempt from locking.
    for (CSpyItem* film : films) {
        const SpyPoint home = film->GetOrigPos();
        const SpyPoint at = m_Transform.LocalToScreen(home.x, home.y);
        film->SetInInventory(false);
        film->SetPos(at.x, at.y);
        film->SetVisible(true);
        MarkFilm(film, true);
    }
    if (m_pYearLabel)
        m_pYearLabel->SetText(str_toWString(m_WinningYear));
    // A known winning film is placed on the shown target before OnFilmFound ends the puzzle.
    if (CSpyItem* film = FilmOfYear(m_WinningYear); film && m_pTarget) {
        m_pTarget->SetDisabled(false);
        m_pTarget->SetColor(m_pTarget->GetOrigColor());
        m_pTarget->SetVisible(true);
        const SpyPoint at = m_pTarget->GetPos();
        film->SetPos(at.x, at.y);
        if (m_pOpenFigure)
            m_pOpenFigure->SetVisible(true);
    }
    OnFilmFound();
    return true;
}

u8* cMicrofichePuzzleRoom::SaveSelf(SaveLoadSystem& sys, u8* pos) {
    // Fields are written in a fixed order that LoadSelf reads back exactly, so any change must be
    // made on both sides.
    pos = CRoomBase::SaveSelf(sys, pos);
    pos = m_Boxes.SaveSelf(sys, pos);
    pos = SaveItemRef(sys, pos, m_pResults);
    pos = SaveItemRef(sys, pos, m_pSubmit);
    pos = sys.writeU32(pos, u32(m_WrongResults.size()));
    for (const std::wstring& text : m_WrongResults)
        pos = SaveWideText(sys, pos, text);
    pos = SaveStringList(sys, pos, m_TrueAnswers);
    pos = sys.writeBool(pos, m_SearchSolved);
    pos = sys.writeBool(pos, m_NoSearchHintShown);
    pos = sys.writeU32(pos, u32(m_AlternativeSets));
    pos = sys.writeString(pos, m_Prefix);
    pos = sys.writeU16(pos, u16(m_Rows));
    pos = sys.writeU16(pos, u16(m_Cols));
    pos = SaveItemRefList(sys, pos, m_LockedFilms);
    for (bool flag : {m_FilmsSorted, m_SortedAnnounced, m_SetupPending})
        pos = sys.writeBool(pos, flag);
    pos = SaveItemRef(sys, pos, m_pRowFlash);
    pos = SaveItemRef(sys, pos, m_pColFlash);
    for (const std::vector<LinePosition>* lines : {&m_RowFlashes, &m_ColFlashes}) {
        // Each bar list is a count, then shown, x and y for each line.
        pos = sys.writeU32(pos, u32(lines->size()));
        for (const LinePosition& line : *lines)
            pos = sys.writeF32(sys.writeF32(sys.writeBool(pos, line.shown), line.x), line.y);
    }
    pos = m_FlashTimer.SaveSelf(sys, pos);
    pos = m_Pairs.SaveSelf(sys, pos);
    pos = m_Moves.SaveSelf(sys, pos);
    for (const CSpyItem* item : {m_pTarget, m_pOpenFigure, m_pProjector, m_pYearLabel, m_pAnswerFilm})
        pos = SaveItemRef(sys, pos, item);
    pos = sys.writeString(pos, m_WinningYear);
    pos = sys.writeBool(sys.writeBool(pos, m_ProjectedRight), m_Found);
    return SaveItemRef(sys, pos, m_pFinalReport);
}

const u8* cMicrofichePuzzleRoom::LoadSelf(SaveLoadSystem& sys, const u8* pos) {
    CRoomItemLookup& rooms = RecordLookup(m_pRoomsManager);
    pos = CRoomBase::LoadSelf(sys, pos);
    pos = m_Boxes.LoadSelf(rooms, sys, pos);
    pos = LoadItemRef(rooms, sys, pos, m_pResults);
    pos = LoadItemRef(rooms, sys, pos, m_pSubmit);
    u32 count = 0;
    pos = sys.readU32(pos, count);
    m_WrongResults.clear();
    // Each wide text needs at least 2 bytes; a count the record cannot hold skips the rest of the
    // record and leaves the list empty.
    if (!countFits(sys, pos, count, 2, "cMicrofichePuzzleRoom::LoadSelf()"))
        pos += sys.bytesLeftInRecord(pos);
    else
        for (m_WrongResults.resize(count); std::wstring & text : m_WrongResults)
            pos = LoadWideText(sys, pos, text);
    pos = LoadStringList(sys, pos, m_TrueAnswers);
    pos = sys.readBool(pos, m_SearchSolved);
    pos = sys.readBool(pos, m_NoSearchHintShown);
    // Written as u32 and read back as an i32 of the same width.
    pos = sys.readI32(pos, m_AlternativeSets);
    pos = sys.readString(pos, m_Prefix);
    u16 rows = 0, cols = 0;
    pos = sys.readU16(sys.readU16(pos, rows), cols);
    // A damaged record's table size would size the line counters from a negative or huge count.
    m_Rows = i16(ClampCount(i16(rows), MaxLines, "rows", Owner));
    m_Cols = i16(ClampCount(i16(cols), MaxLines, "cols", Owner));
    pos = LoadItemRefList(rooms, sys, pos, m_LockedFilms);
    for (bool* flag : {&m_FilmsSorted, &m_SortedAnnounced, &m_SetupPending})
        pos = sys.readBool(pos, *flag);
    pos = LoadItemRef(rooms, sys, pos, m_pRowFlash);
    pos = LoadItemRef(rooms, sys, pos, m_pColFlash);
    for (std::vector<LinePosition>* lines : {&m_RowFlashes, &m_ColFlashes}) {
        pos = sys.readU32(pos, count);
        lines->clear();
        // Each line takes 9 bytes: a bool and two 4-byte floats.
        if (!countFits(sys, pos, count, 9, "cMicrofichePuzzleRoom::LoadSelf()")) {
            pos += sys.bytesLeftInRecord(pos);
            continue;
        }
        for (lines->resize(count); LinePosition & line : *lines)
            pos = sys.readF32(sys.readF32(sys.readBool(pos, line.shown), line.x), line.y);
    }
    pos = m_FlashTimer.LoadSelf(rooms, sys, pos);
    pos = m_Pairs.LoadSelf(rooms, sys, pos);
    pos = m_Moves.LoadSelf(rooms, sys, pos);
    for (CSpyItem** item : {&m_pTarget, &m_pOpenFigure, &m_pProjector, &m_pYearLabel, &m_pAnswerFilm})
        pos = LoadItemRef(rooms, sys, pos, *item);
    pos = sys.readString(pos, m_WinningYear);
    pos = sys.readBool(sys.readBool(pos, m_ProjectedRight), m_Found);
    return LoadItemRef(rooms, sys, pos, m_pFinalReport);
}
