/*
 * Runs a lab bench puzzle. Bottles are drawn into a random order on the bench. The player lifts
 * one into a big view, fills the pipette from it and drops it on the dish, which then shows that
 * bottle's colour and effect; the player ticks these in a colour checklist and an effect checklist
 * on a monitor. AfterLoadInit reads the settings and builds both checklist grids, Reset draws the
 * bottle order and the reactions, and HandleInput, HandleCursorItemInput and OnClickUseItem drive
 * the pipette, dish and checklist steps. SaveSelf and LoadSelf keep all of this state in one
 * record, field for field in the same order.
 */
#include "game/SpyGame/Rooms/Puzzles/cBasePoizonPuzzle2.h"

#include "game/CResManager.h"
#include "game/SpyGame/CSpyItem.h"
#include "game/SpyGame/Rooms/CRoomsManager.h"
#include "game/SpyGame/Rooms/Puzzles/cCrimeLabButtles.h"
#include "game/SpyGame/Rooms/Puzzles/cRecordReader.h"
#include "game/SpyGame/Rooms/Puzzles/cRecordWriter.h"
#include "game/SpyGame/Rooms/Toolkit/MouseState.h"
#include "game/SpyGame/Rooms/Toolkit/PuzzleHelpers.h"
#include "game/SpyGame/Rooms/Toolkit/PuzzleStrings.h"
#include "tk2v/gfx/aApplication.h"
#include "tk2v/gfx/aGraphServer.h"
#include "tk2v/input/aInputServer.h"
#include "tk2v/sound/aSound.h"
#include "tk2v/util/log.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace {

constexpr const char* BigFontFile = "fonts:system_ui_big.ini";
constexpr const char* BottleRoom = "zoom_CrimeLabButtles";
constexpr const char* ReactionSounds[] = {"lab_reaction_boil", "lab_reaction_fizz", "lab_reaction_smoke"};
// The floating reaction text grows from this scale to the next over its time, fading out.
constexpr f32 FloatFrom = 1.3f;
constexpr f32 FloatTo = 9.0f;
constexpr f32 FloatSeconds = 6.0f;
// A checklist cell takes clicks this far around its template's rectangle.
constexpr f32 CellMargin = 5.0f;
// No checklist screen holds more columns; a larger count in the data would only exhaust memory.
constexpr i32 MaxColumns = 1024;
// What "ErrorEffect" leaves out of the colour draw when its colour is none of the list's.
constexpr u16 NoExclusion = 0xFFFF;

// strtof gives 0 for a missing or non-numeric value, so an absent key reads as 0.
f32 ReadFloat(const aOptionsFile& ini, const std::string& key) {
    return std::strtof(ini.getString(key).c_str(), nullptr);
}

// The ini hands back a vector; the puzzle keeps its name lists as std::list, so they are copied
// over in order.
std::list<std::string> ReadList(const aOptionsFile& ini, const std::string& key) {
    std::vector<std::string> values;
    ini.getStringList(values, key);
    return {values.begin(), values.end()};
}

// The entry at a chosen column; null for a column outside the list.
const std::string* Nth(const std::list<std::string>& list, i32 index) {
    // The size_t cast is safe only because negatives are rejected first; for example, index 3 of a
    // three-entry list is past the end and gives null.
    if (index < 0 || size_t(index) >= list.size())
        return nullptr;
    return &*std::next(list.begin(), index);
}

void Disable(CSpyItem* item, bool disabled) {
    if (item)
        item->SetDisabled(disabled);
}

} // namespace

bool cBasePoizonPuzzle2::IsShown(const CSpyItem* item) {
    return item && item->IsVisible();
}

void cBasePoizonPuzzle2::Show(CSpyItem* item, bool shown) {
    if (item)
        item->SetVisible(shown);
}

bool cBasePoizonPuzzle2::LeftPressed() {
    return LeftButtonState() == KEY_PRESSED;
}

// Used as an ordering of item pointers by name; a null pointer sorts as an empty name, so it comes
// before any named item.
bool cBasePoizonPuzzle2::ByName::operator()(const CSpyItem* a, const CSpyItem* b) const {
    static const std::string none;
    return (a ? a->GetName() : none) < (b ? b->GetName() : none);
}

// The transform reads the room's origin and scale through pointers, so checklist cells converted
// later follow any change to them.
cBasePoizonPuzzle2::cBasePoizonPuzzle2() : bigFont(BigFontFile), roomTransform(&m_Origin, &m_Scale) {
    m_Propertys.SolveButtonShown = true;
}

cBasePoizonPuzzle2::~cBasePoizonPuzzle2() = default;

// Codes 1 to 3 are what Reaction::effect, ShowReaction's effect names and PlayReactionSound's
// loops are indexed by; any other name, or an empty one, gives 0, which means no effect.
u32 cBasePoizonPuzzle2::EffectCode(const std::string& name) {
    if (StrEqual(name, "FIZZ"))
        return 1;
    if (StrEqual(name, "BOIL"))
        return 2;
    if (StrEqual(name, "SMOKE"))
        return 3;
    return 0;
}

std::wstring cBasePoizonPuzzle2::RoomText(const std::string& id) const {
    // Text ids are looked up in this room's own section of the resources; without a resource
    // manager every text is empty.
    return m_pResManager ? m_pResManager->GetString(id, m_Name) : std::wstring();
}

// Unlike GetItem, this asks HasItem first and returns null for a name the room does not hold.
CSpyItem* cBasePoizonPuzzle2::FindItem(const std::string& name) {
    return m_Items.HasItem(name) ? m_Items.GetItem(name) : nullptr;
}

// A bottle's label is the item named "T" followed by the bottle's name, for example "TA" for a
// bottle "A".
CSpyItem* cBasePoizonPuzzle2::LabelOf(const CSpyItem& item) {
    return FindItem("T" + item.GetName());
}

void cBasePoizonPuzzle2::PlaySound(const std::string& name, bool loop) const {
    if (aSound* sound = GetSound(name))
        sound->play(loop, aSound::KEEP_VOLUME, aSound::KEEP_PAN);
}

// ---- Loading ----

void cBasePoizonPuzzle2::AfterLoadInit() {
    // The base AfterLoadInit runs only inside this check, so the tables below are rebuilt exactly
    // when the base initialisation is due.
    if (!IsLoadInitDue())
        return;
    CRoomBase::AfterLoadInit();
    pipetteItem = GetItem("PIPETKA");
    tablePipetteItem = GetItem("TABLE_PIPETKA");
    pipetteFullItem = GetItem("PIPETKA_FULL");
    screenOrder.clear();
    orderList.clear();
    colors.clear();
    effects.clear();
    reactions.clear();
    sampleNames.clear();
    aboutTexts.clear();
    nameTexts.clear();
    // Every list is cleared above so that a missing "settings" section leaves the puzzle empty
    // rather than holding an earlier load's values.
    if (m_Ini.selectSection("settings")) {
        selectionDeltaY = ReadFloat(m_Ini, "Selection.deltaY");
        screenOrder = ReadList(m_Ini, "screenbuttleorder");
        orderList = ReadList(m_Ini, "CorrectOrder");
        colors = ReadList(m_Ini, "colors");
        effects = ReadList(m_Ini, "effects");
        // Every bottle starts with the first colour and effect; the first reset draws their own.
        const Reaction first{colors.empty() ? std::string() : colors.front(),
                             effects.empty() ? 0 : EffectCode(effects.front())};
        // sampleNames, aboutTexts and nameTexts are filled in the same loop, so index i of each
        // belongs to the i-th name of CorrectOrder; PlaceBottles relies on that.
        for (const std::string& name : orderList) {
            reactions[name] = first;
            sampleNames.push_back(name);
            aboutTexts.push_back(RoomText("MESSAGE_ABOUT_" + name));
            nameTexts.push_back(RoomText(name));
        }
    } else {
        log("Can not find section \"settings\"!");
    }
    colorImages.clear();
    // Every key of the section maps a colour name to the image item shown on the dish for it;
    // "NONE" is the one Reset shows first.
    if (m_Ini.selectSection("ColorImages") && m_Ini.firstKey())
        do
            colorImages[m_Ini.getKeyName()] = m_Ini.getKeyValue();
        while (m_Ini.nextKey());
    // This needs screenOrder, which is read above, because each table gets one row per entry of
    // screenOrder.
    LoadCellTables();
    errorReaction = {};
    if (m_Ini.selectSection("ErrorEffect")) {
        errorReaction.color = m_Ini.getString("color");
        errorReaction.effect = m_Ini.getString("effect");
    }
    monitorItem = GetItem("MONITOR");
    errorAnimator.from = FloatFrom;
    errorAnimator.to = FloatTo;
    // Both time and duration start at the full length, which is the state Render's scale and fade
    // are computed from.
    errorAnimator.duration = errorAnimator.time = FloatSeconds;
    reactionText.clear();
    bigFsItem = GetItem("BIG_FS");
    selectionItem = GetItem("SELECTION");
    // The rack room is a separate room; Reset passes the bottle order to it when it is a
    // cCrimeLabButtles.
    bottleRoom = m_pRoomsManager ? m_pRoomsManager->GetRoom(BottleRoom) : nullptr;
}

void cBasePoizonPuzzle2::LoadCellTables() {
    LoadCellTable("ColorCells", colorGrid, colorCellNames, colorMarks);
    LoadCellTable("EffectCells", effectGrid, effectCellNames, effectMarks);
}

// One row a bottle of the checklist order; each row's mark is a clone of the table's cell item.
void cBasePoizonPuzzle2::LoadCellTable(const std::string& section, CellGrid& grid,
                                       std::list<std::string>& names, std::vector<CellMark>& marks) {
    grid.clear();
    names.clear();
    marks.clear();
    if (!m_Ini.selectSection(section)) {
        log("%s. Cannot load section \"%s\"", m_Name.c_str(), section.c_str());
        return;
    }
    CSpyItem* cell = GetItem(m_Ini.getString("cell"));
    // This is set for each table in turn, so after LoadCellTables it holds the effect table's
    // cell, and CheckCheckerOnPC sizes hits in both grids by it.
    lastCellItem = cell;
    // A negative count gives no columns, and a huge one stops at MaxColumns.
    const i32 cols = std::clamp(m_Ini.getInt("cols"), 0, MaxColumns);
    const f32 dx = ReadFloat(m_Ini, "dx");
    const f32 dy = ReadFloat(m_Ini, "dy");
    if (!cell)
        return;
    // The template is reset before its position is read, so the grid starts from its initial place
    // and not from wherever play left it.
    cell->Reset();
    const size_t rows = screenOrder.size();
    const SpyPoint origin = cell->GetPos();
    const f32 w = cell->GetWidth(), h = cell->GetHeight();
    marks.resize(rows);
    for (size_t i = 0; i < rows; ++i) {
        std::string name = cell->GetName() + DoubleToString(double(i));
        names.push_back(name);
        // Each row's mark is a clone named after the cell plus its row number, set at the row's
        // first column; it stays hidden until a tick moves it to the clicked cell.
        CSpyItem* clone =
            m_Items.CloneItem(cell->GetName(), name, SpyPoint{origin.x, origin.y + f32(i) * (h + dy)});
        marks[i] = {clone, 0};
    }
    // Cells are stored in room coordinates and converted to screen only when hit-tested. For
    // example, with origin (100,200), a cell of 20 by 10 and dx 5, dy 2, row 1 column 2 lies at
    // (150,212).
    grid.assign(rows, {});
    for (size_t r = 0; r < rows; ++r)
        for (i32 c = 0; c < cols; ++c)
            grid[r].push_back({origin.x + f32(c) * (w + dx), origin.y + f32(r) * (h + dy)});
}

// ---- Reset ----

void cBasePoizonPuzzle2::Reset() {
    // A room whose resources are only queued has no items yet, so there is nothing to reset.
    if (m_State <= ResourcesQueued)
        return;
    CRoomBase::Reset();
    auto none = colorImages.find("NONE");
    colorImageItem = none == colorImages.end() ? nullptr : GetItem(none->second);
    SwapVisibleItem(submitItem, GetItem("SUBMIT_ON"));
    Show(submitItem, false);
    filledFrom = nullptr;
    pipetteInHand = 0;
    dishDrops.clear();
    fillCandidate = fillCandidatePosition = nullptr;
    dishTimer = 0;
    m_bSharedMouseInside = true;
    const u32 bottles = u32(orderList.size());
    // A new order is drawn only while reshuffle is set, and it is cleared below, so later resets
    // keep the same order and reactions; with no bottles, bottleOrder stays as it was.
    if (reshuffle && bottles > 0)
        MakeRandomSequence(bottles, bottles, bottleOrder);
    // This must come before DescribeBottles, which reads the orderList and labels set here.
    PlaceBottles();
    if (reshuffle) {
        reshuffle = 0;
        DrawReactions();
    }
    DescribeBottles();
    if (auto* rack = dynamic_cast<cCrimeLabButtles*>(bottleRoom))
        rack->SetOrder(bottleOrder);
    HideCheckMarks();
    blocked = testDone = 0;
    effectItem = nullptr;
    bigFont.color = 0xFFFFFFFF;
    // needsEnable makes the next Enter show the bench once IsReadyForSample holds.
    reservedFlag = checklistLocked = 0;
    dishReaction.effect = 0;
    needsEnable = 1;
    Show(selectionItem, false);
    errorAnimator.Stop();
    reactionText.clear();
    Disable(tablePipetteItem, true);
}

// The bottle drawn for position i stands there with the description of position i and its own label.
void cBasePoizonPuzzle2::PlaceBottles() {
    // orderList is rebuilt from the draw; for example, with sampleNames {A,B,C} and bottleOrder
    // {2,0,1} it becomes {C,A,B}, so C gets A's description and the position item A maps to bottle
    // C.
    orderList.clear();
    positionToBottle.clear();
    for (size_t i = 0; i < sampleNames.size() && i < bottleOrder.size(); ++i) {
        const u16 drawn = bottleOrder[i];
        // A drawn index past the names is skipped, so orderList can end up shorter than the draw.
        if (drawn >= sampleNames.size())
            continue;
        const std::string& name = sampleNames[drawn];
        orderList.push_back(name);
        CSpyItem* bottle = GetItem(name);
        if (!bottle)
            continue;
        if (i < aboutTexts.size())
            bottle->SetText(aboutTexts[i]);
        if (CSpyItem* position = GetItem(sampleNames[i]))
            positionToBottle[position] = bottle;
        if (CSpyItem* label = LabelOf(*bottle)) {
            const SpyPoint at = bottle->GetPos();
            label->SetPos(at.x, at.y);
            // The label keeps the drawn bottle's own name text, while the description follows the
            // position.
            if (drawn < nameTexts.size())
                label->SetText(nameTexts[drawn]);
        }
    }
}

// Both sequences are taken from their ends, one value for every row, whether the row's bottle has a
// reaction or not. The error colour is never drawn; without a colour or effect to draw, a bottle gets
// none.
void cBasePoizonPuzzle2::DrawReactions() {
    const u32 rows = u32(screenOrder.size());
    auto errorColor = std::find(colors.begin(), colors.end(), errorReaction.color);
    const bool colorExcluded = errorColor != colors.end();
    // For example, with colors {RED, BLUE, GREY} and the error colour GREY, index 2 is kept out of
    // the draw; when the error colour is in no list, nothing is excluded.
    const u16 excluded = colorExcluded ? u16(std::distance(colors.begin(), errorColor)) : NoExclusion;
    std::vector<u16> colorDraw, effectDraw;
    // The draw needs at least one colour that may be drawn: two colours when one of them is the
    // error colour.
    if (colors.size() > (colorExcluded ? 1u : 0u))
        MakeRandomSequence(rows, u32(colors.size()), colorDraw, {excluded});
    if (!effects.empty())
        MakeRandomSequence(rows, u32(effects.size()), effectDraw);
    for (const std::string& name : screenOrder) {
        Reaction drawn;
        if (!colorDraw.empty()) {
            if (const std::string* color = Nth(colors, colorDraw.back()))
                drawn.color = *color;
            colorDraw.pop_back();
        }
        if (!effectDraw.empty()) {
            if (const std::string* effect = Nth(effects, effectDraw.back()))
                drawn.effect = EffectCode(*effect);
            effectDraw.pop_back();
        }
        // Reactions are keyed by screenOrder's names; a name without an entry from AfterLoadInit
        // still uses up its draw but gets nothing.
        if (auto found = reactions.find(name); found != reactions.end())
            found->second = drawn;
    }
}

// Each bottle's text is a template: %j% takes the label of the j-th bottle of the rack, %j+2n% the
// name of the place that bottle stands at.
void cBasePoizonPuzzle2::DescribeBottles() {
    // Example: n = 3 and bottleOrder {2,0,1}. For j = 1, %1% becomes the label of orderList's
    // first bottle, and %7% becomes the room text "BTL_UID_" followed by 2, because index 0 stands
    // at the second place of bottleOrder.
    const u32 n = u32(orderList.size());
    // What %j% and %j+2n% stand for, the same in every description: the j-th bottle's label, and the
    // place the j-th name stands at. Either may be missing; its placeholder then stays.
    struct Fill {
        std::wstring placeholder;
        std::optional<std::wstring> value;
    };
    std::vector<Fill> fills;
    u32 j = 1;
    for (const std::string& other : orderList) {
        const CSpyItem* label = FindItem("T" + other);
        fills.push_back(
            {L"%" + std::to_wstring(j) + L"%", label ? std::optional(label->GetText()) : std::nullopt});
        auto at = std::find(bottleOrder.begin(), bottleOrder.end(), u16(j - 1));
        fills.push_back({L"%" + std::to_wstring(j + 2 * n) + L"%",
                         at == bottleOrder.end()
                             ? std::nullopt
                             : std::optional(RoomText(
                                   "BTL_UID_" + DoubleToString(double(at - bottleOrder.begin() + 1))))});
        ++j;
    }
    for (const std::string& name : orderList) {
        CSpyItem* bottle = GetItem(name);
        if (!bottle)
            continue;
        // SplitTemplate, ReplacePlaceholder and JoinTemplate share dropTemplate, so this split,
        // the replacements and the join must run in this order for each bottle in turn.
        SplitTemplate(bottle->GetText());
        for (const Fill& fill : fills)
            if (fill.value)
                ReplacePlaceholder(fill.placeholder, *fill.value);
        bottle->SetText(JoinTemplate());
    }
}

// ---- Message templates ----

// Literal and placeholder pieces alternate, a literal first; an unclosed "%" stays in the last literal,
// so that joining the pieces gives the text back.
void cBasePoizonPuzzle2::SplitTemplate(const std::wstring& text) {
    // Example: "a%1%b%" gives "a", "%1%", "b%". Text ending right after a placeholder gives no
    // empty literal after it, and empty text gives no pieces.
    dropTemplate.clear();
    size_t from = 0;
    while (from < text.size()) {
        const size_t open = text.find(L'%', from);
        const size_t close = open == std::wstring::npos ? open : text.find(L'%', open + 1);
        if (close == std::wstring::npos) {
            dropTemplate.push_back(text.substr(from));
            return;
        }
        dropTemplate.push_back(text.substr(from, open - from));
        dropTemplate.push_back(text.substr(open, close - open + 1));
        from = close + 1;
    }
}

void cBasePoizonPuzzle2::SetTemplateValue(const std::wstring& key, const std::wstring& value) {
    ReplacePlaceholder(L"%" + key + L"%", value);
}

// Every piece equal to the whole placeholder is replaced, so a placeholder used twice is filled
// twice; literal pieces never match because they contain no complete %...% pair.
void cBasePoizonPuzzle2::ReplacePlaceholder(const std::wstring& placeholder, const std::wstring& value) {
    for (std::wstring& piece : dropTemplate)
        if (piece == placeholder)
            piece = value;
}

void cBasePoizonPuzzle2::SetTemplateValue(u32 key, const std::wstring& value) {
    SetTemplateValue(std::to_wstring(key), value);
}

std::wstring cBasePoizonPuzzle2::JoinTemplate() const {
    std::wstring text;
    for (const std::wstring& piece : dropTemplate)
        text += piece;
    return text;
}

// ---- Bench items ----

bool cBasePoizonPuzzle2::IsBenchItem(const CSpyItem* item, bool orBigView) const {
    // With orBigView false, only the items named in orderList count, which OnClickUseItem uses to
    // tell the big view apart from a bottle.
    if (!item)
        return false;
    if (orBigView && item == bigFsItem)
        return true;
    return std::find(orderList.begin(), orderList.end(), item->GetName()) != orderList.end();
}

bool cBasePoizonPuzzle2::IsDishTarget(const CSpyItem* item) const {
    if (!item)
        return false;
    // Any item used as a colour image counts as the dish, so the drop lands on whichever of those
    // images is under the pointer.
    for (const auto& [color, image] : colorImages)
        if (image == item->GetName())
            return true;
    return false;
}

void cBasePoizonPuzzle2::ShowBenchItem(CSpyItem* item, bool shown) {
    if (!item)
        return;
    item->SetVisible(shown);
    CSpyItem* label = LabelOf(*item);
    if (!label)
        return;
    label->SetVisible(shown);
    // The label is moved only when shown, to follow an item that may have moved since it was last
    // placed.
    if (shown) {
        const SpyPoint at = item->GetPos();
        label->SetPos(at.x, at.y);
    }
}

void cBasePoizonPuzzle2::SetBenchShown(bool shown) {
    for (const std::string& name : orderList)
        ShowBenchItem(FindItem(name), shown);
    // The big view is only ever hidden here; showing the bench leaves it as it was.
    if (!shown)
        ShowBenchItem(bigFsItem, false);
    Show(tablePipetteItem, shown);
}

void cBasePoizonPuzzle2::HideCheckMarks() {
    for (std::vector<CellMark>* marks : {&colorMarks, &effectMarks})
        for (CellMark& mark : *marks) {
            Show(mark.markItem, false);
            // -1 marks an unticked row, which CompareChecklists counts as incomplete.
            mark.column = -1;
        }
}

void cBasePoizonPuzzle2::MoveSelection(size_t row) {
    // The selection follows the colour grid's rows only, and only its y is moved: it sits
    // selectionDeltaY above the row's first cell on screen.
    if (!selectionItem || row >= colorGrid.size() || colorGrid[row].empty())
        return;
    const SpyPoint cell = roomTransform.LocalToScreen(colorGrid[row][0].x, colorGrid[row][0].y);
    selectionItem->SetPos(selectionItem->GetPos().x, cell.y - selectionDeltaY);
    selectionItem->SetVisible(true);
}

// ---- Pipette and dish ----

void cBasePoizonPuzzle2::SetItemOnCursor(CSpyItem* item, CSpyItem* roomForm,
                                         std::optional<SpyPoint> grabOffset) {
    // Anything other than the two pipette forms is carried as the base carries it.
    if (!item || (item != pipetteItem && item != pipetteFullItem)) {
        CRoomBase::SetItemOnCursor(item, roomForm, grabOffset);
        return;
    }
    // The item's in-inventory state is set off and then on before it is carried, in this order.
    item->SetInInventory(false);
    item->SetInInventory(true);
    // The pipette's tip, its bottom edge, sits at the pointer.
    CRoomBase::SetItemOnCursor(item, item, SpyPoint{0, -f32(item->GetHeight())});
}

void cBasePoizonPuzzle2::TakePipette() {
    PlaySound("lab_dropper_take");
    Show(tablePipetteItem, false);
    // Without a table pipette the stand counts as (0,0). pickupX and pickupY keep where it was
    // taken and are saved with the room.
    const SpyPoint stand = tablePipetteItem ? tablePipetteItem->GetPos() : SpyPoint{};
    pickupX = stand.x;
    pickupY = stand.y;
    if (pipetteItem)
        pipetteItem->SetPos(stand.x, stand.y);
    SetItemOnCursor(pipetteItem, nullptr);
    cursorPipette = pipetteItem;
    pipetteInHand = 1;
    // The pipette is drawn in the room in place of the pointer until PutPipetteBack sets this
    // again.
    m_bSharedMouseInside = false;
}

void cBasePoizonPuzzle2::PutPipetteBack() {
    SetItemOnCursor(nullptr, nullptr);
    Show(tablePipetteItem, true);
    Show(pipetteItem, false);
    Show(pipetteFullItem, false);
    filledFrom = nullptr;
    pipetteInHand = 0;
    m_bSharedMouseInside = true;
}

void cBasePoizonPuzzle2::HandleCursorItemInput(f32 dt) {
    UpdatePuzzle(dt);
    // fillCandidate is the big view while a bottle is lifted, so all pipette use needs a bottle
    // lifted.
    const bool bigViewShown = IsShown(fillCandidate);
    if (LeftPressed() && bigViewShown) {
        CSpyItem* under = m_pItemUnderCursor;
        // A drop needs a pipette that has been filled; an empty one over the dish falls through to
        // the base.
        if (IsDishTarget(under) && pipetteInHand && filledFrom) {
            OnAddFromPipetkaToTarelka();
            PutPipetteBack();
            filledFrom = nullptr;
            return;
        }
        // Clicking the lifted bottle with the empty pipette swaps in the full form at the same
        // place and remembers which position it came from, for OnAddFromPipetkaToTarelka.
        if (under && under == fillCandidate && pipetteInHand && m_pCursorItem != pipetteFullItem &&
            pipetteFullItem) {
            PlaySound("lab_dropper_fill");
            cursorPipette = pipetteFullItem;
            SetItemOnCursor(pipetteFullItem, nullptr);
            if (pipetteItem) {
                const SpyPoint at = pipetteItem->GetPos();
                pipetteFullItem->SetPos(at.x, at.y);
            }
            filledFrom = fillCandidatePosition;
        }
        CRoomBase::HandleCursorItemInput(dt);
        return;
    }
    // Button 1, the right button, drops the pipette back on its stand without using it.
    if (MouseButtonState(1) == KEY_PRESSED && bigViewShown && pipetteInHand) {
        PutPipetteBack();
        return;
    }
    CRoomBase::HandleCursorItemInput(dt);
}

void cBasePoizonPuzzle2::OnAddFromPipetkaToTarelka() {
    // No more drops are taken once every bottle has been dropped.
    if (dishDrops.size() >= orderList.size())
        return;
    auto found = positionToBottle.find(filledFrom);
    CSpyItem* bottle = found == positionToBottle.end() ? nullptr : found->second;
    if (!bottle)
        return;
    dishDrops.push_back(bottle);
    auto expected = orderList.begin();
    // The drops so far must match the start of orderList. For example, with orderList {C,A,B}, the
    // drops C then A are taken, but B as the second drop shows "WrongUseButtle" and is removed
    // again.
    for (const CSpyItem* drop : dishDrops) {
        if (expected == orderList.end() || !drop || drop->GetName() != *expected) {
            ShowMessage("WrongUseButtle");
            dishDrops.pop_back();
            return;
        }
        ++expected;
    }
    // A good drop puts the lifted bottle down, so the next bottle has to be lifted again.
    if (bigFsItem) {
        ShowBenchItem(bigFsItem, false);
        fillCandidate = fillCandidatePosition = nullptr;
    }
    filledFrom = bottle;
    const size_t row = size_t(std::distance(
        screenOrder.begin(), std::find(screenOrder.begin(), screenOrder.end(), bottle->GetName())));
    // find gives screenOrder's size when the name is missing, which this check then skips.
    if (row < colorGrid.size())
        MoveSelection(row);
    auto reaction = reactions.find(bottle->GetName());
    if (reaction == reactions.end()) {
        log("OnAddFromPipetkaToTarelka can not find color %s", bottle->GetName().c_str());
        return;
    }
    ShowReaction(reaction->second, true);
    Disable(tablePipetteItem, true);
}

void cBasePoizonPuzzle2::ShowReaction(const Reaction& reaction, bool animate) {
    // The previous effect item is hidden first, so only one effect shows at a time.
    Show(effectItem, false);
    PlayReactionSound(reaction.effect);
    const char* const effectNames[] = {nullptr, "FIZZ", "BOIL", "SMOKE"};
    // The code indexes the same names EffectCode reads; codes past 3 show no effect item.
    const char* effectName = reaction.effect < 4 ? effectNames[reaction.effect] : nullptr;
    effectItem = effectName ? GetItem(effectName) : nullptr;
    CSpyItem* boilSmoke = FindItem("BOIL_SMOKE");
    // The extra smoke shows only for code 2, the boil.
    Show(boilSmoke, reaction.effect == 2);
    if (animate)
        errorAnimator.Start();
    if (effectItem) {
        effectItem->StartAnim(-1);
        effectItem->SetVisible(true);
        if (boilSmoke)
            boilSmoke->StartAnim(-1);
        reactionText = RoomText(effectItem->GetName());
    } else {
        reactionText = RoomText("NONE");
    }
    dishReaction = reaction;
    // UpdatePuzzle counts this down by dt, so it falls to zero a second after the reaction.
    dishTimer = 1.0f;
    Show(colorImageItem, false);
    auto image = colorImages.find(reaction.color);
    colorImageItem = image == colorImages.end() ? nullptr : FindItem(image->second);
    if (colorImageItem) {
        colorImageItem->SetVisible(true);
        // Example: a colour image whose text is "Red" and an effect text "Fizz" give the floating
        // text "Red Fizz".
        reactionText = RoomText(colorImageItem->GetName()) + L" " + reactionText;
    } else {
        log("OnAddFromPipetkaToTarelka can not find image %s", reaction.color.c_str());
    }
}

void cBasePoizonPuzzle2::OnErrorReaction() {
    // Once blocked is set, CheckTestResults always returns false until Reset clears it.
    blocked = 1;
    PlaySound("lab_reaction_wrong");
    ShowReaction({errorReaction.color, EffectCode(errorReaction.effect)}, true);
}

void cBasePoizonPuzzle2::PlayReactionSound(u32 effect) {
    // All reaction loops are stopped first, so at most one of them plays.
    for (const char* name : ReactionSounds)
        if (aSound* sound = GetSound(name))
            sound->stop();
    // loopSound is cleared even for no effect, so StopAmbient, which passes 0, also leaves nothing
    // to replay on load.
    loopSound.clear();
    const char* const looped[] = {nullptr, "lab_reaction_fizz", "lab_reaction_boil", "lab_reaction_smoke"};
    if (effect == 0 || effect > 3)
        return;
    loopSound = looped[effect];
    PlaySound(loopSound, true);
}

void cBasePoizonPuzzle2::UpdatePuzzle(f32 dt) {
    // Both input paths call this, so the timer runs down whether or not an item is carried.
    if (dishTimer > 0)
        dishTimer -= dt;
}

// ---- Checklist ----

bool cBasePoizonPuzzle2::CheckCheckerOnPC(i32 x, i32 y, const CellGrid& grid, std::vector<CellMark>& marks) {
    // Ticks are not taken while the monitor item is shown.
    if (IsShown(monitorItem))
        return false;
    if (screenOrder.empty()) {
        log("CheckCheckerOnPC. empty test order!!!");
        return false;
    }
    // A hit takes the cell's size plus CellMargin on every side: for a cell 20 wide the hit spans
    // 30, from 5 left of the cell's screen position.
    const f32 w = f32(lastCellItem ? lastCellItem->GetWidth() : 0) + 2 * CellMargin;
    const f32 h = f32(lastCellItem ? lastCellItem->GetHeight() : 0) + 2 * CellMargin;
    auto sample = screenOrder.begin();
    // Row r is tied to the r-th name of screenOrder, the same pairing AreChecklistsFilled and
    // CompareChecklists use.
    for (size_t r = 0; r < grid.size() && r < marks.size() && sample != screenOrder.end(); ++r, ++sample)
        for (size_t c = 0; c < grid[r].size(); ++c) {
            const SpyPoint at = roomTransform.LocalToScreen(grid[r][c].x, grid[r][c].y);
            if (!PointInRectF(at.x - CellMargin, at.y - CellMargin, w, h, f32(x), f32(y)))
                continue;
            const bool tested = std::any_of(dishDrops.begin(), dishDrops.end(), [&](const CSpyItem* drop) {
                return drop && drop->GetName() == *sample;
            });
            // Any click inside a cell counts as handled and returns true, so HandleInput tries the
            // effect grid only when no colour cell was hit.
            if (!tested) {
                OnNotTested();
                return true;
            }
            // Only the bottle dropped last may be ticked; rows before it are settled.
            const CSpyItem* last = dishDrops.back();
            if (!last || last->GetName() != *sample)
                return true;
            if (CSpyItem* mark = marks[r].markItem) {
                mark->SetVisible(true);
                mark->SetPos(at.x, at.y);
            }
            marks[r].column = i32(c);
            PlaySound("lab_pc_checkbox_set");
            return true;
        }
    return false;
}

// Only rows whose sample has been dropped need a tick; rows not yet tested pass.
bool cBasePoizonPuzzle2::AreChecklistsFilled(const std::vector<CellMark>& marks) const {
    size_t r = 0;
    for (const std::string& sample : screenOrder) {
        if (r >= marks.size())
            break;
        const bool tested = std::any_of(dishDrops.begin(), dishDrops.end(), [&](const CSpyItem* drop) {
            return drop && drop->GetName() == sample;
        });
        if (tested && !IsShown(marks[r].markItem))
            return false;
        ++r;
    }
    return true;
}

// A row without its sample's result, or ticked at a column past the list, counts as wrong: there is
// nothing true to hold it against.
void cBasePoizonPuzzle2::CompareChecklists(bool& isIncomplete, bool& hasError) const {
    isIncomplete = hasError = false;
    auto compare = [&](const std::vector<CellMark>& marks, const std::list<std::string>& names,
                       auto matches) {
        auto sample = screenOrder.begin();
        for (size_t r = 0; r < marks.size() && sample != screenOrder.end(); ++r, ++sample) {
            const CellMark& mark = marks[r];
            // An unticked row only counts as incomplete; it does not make hasError true.
            if (!IsShown(mark.markItem) || mark.column == -1) {
                isIncomplete = true;
                continue;
            }
            auto result = reactions.find(*sample);
            const std::string* chosen = Nth(names, mark.column);
            if (result == reactions.end() || !chosen || !matches(*chosen, result->second))
                hasError = true;
        }
    };
    compare(colorMarks, colors, [](const std::string& color, const Reaction& r) { return color == r.color; });
    // Effects are compared by code, so two effect names with the same code, or two unknown names,
    // count as equal.
    compare(effectMarks, effects,
            [](const std::string& effect, const Reaction& r) { return EffectCode(effect) == r.effect; });
}

bool cBasePoizonPuzzle2::CheckTestResults() {
    // After an error reaction, no press on a bottle gets past FrameMove until Reset.
    if (blocked)
        return false;
    if (!AreChecklistsFilled(colorMarks) || !AreChecklistsFilled(effectMarks)) {
        OnChecklistIncomplete();
        return false;
    }
    bool isIncomplete = false, hasError = false;
    CompareChecklists(isIncomplete, hasError);
    // isIncomplete plays no part here: AreChecklistsFilled has already passed, and only hasError
    // decides.
    if (!hasError)
        return true;
    ShowMessage("NOTCORRECTREACTION");
    errorAnimator.Start();
    return false;
}

void cBasePoizonPuzzle2::EvaluateChecklists() {
    bool isIncomplete = false, hasError = false;
    CompareChecklists(isIncomplete, hasError);
    OnCheckResults(hasError, isIncomplete);
}

void cBasePoizonPuzzle2::OnCheckResults(bool hasError, bool isIncomplete) {
    incomplete = isIncomplete;
    // Nothing is decided until every bottle has been dropped and every row is ticked; incomplete
    // is still stored and saved.
    if (dishDrops.size() < orderList.size() || isIncomplete)
        return;
    if (hasError)
        OnResultsWrong();
    else
        OnResultsCorrect();
}

void cBasePoizonPuzzle2::FinishTest() {
    // testDone stops HandleInput from taking further ticks and lets StillNeededText fall back to
    // the base.
    HideCheckMarks();
    testDone = 1;
}

// ---- Play ----

void cBasePoizonPuzzle2::Enter(const std::string& entryName, CSpyItem* entryItem) {
    CRoomBase::Enter(entryName, entryItem);
    // The rack may have moved another vial to the lifted vial's place while the bench was left: the
    // big view shows what the place holds now, not a copy of what it held.
    if (fillCandidatePosition && fillCandidate == bigFsItem && IsShown(bigFsItem))
        LiftBottle(*fillCandidatePosition);
    // The bench stays hidden and this check is repeated on each entry until IsReadyForSample holds
    // once.
    if (needsEnable) {
        const bool ready = IsReadyForSample();
        needsEnable = !ready;
        SetBenchShown(ready);
    }
    // The dish's reaction loop starts again on entry, since StopAmbient stops it on the way out.
    PlayReactionSound(dishReaction.effect);
}

bool cBasePoizonPuzzle2::PutBottleBack() {
    // This only succeeds while the big view is up showing a lifted bottle; the bottle is shown
    // back in its place.
    if (fillCandidate != bigFsItem || !IsShown(bigFsItem))
        return false;
    ShowBenchItem(bigFsItem, false);
    ShowBenchItem(fillCandidatePosition, true);
    return true;
}

void cBasePoizonPuzzle2::StopAmbient() {
    CRoomBase::StopAmbient();
    PlayReactionSound(0);
}

// A press on a bottle first has the ticks so far checked; when they do not pass, the press goes no
// further this frame. A press meant for the panel or a dialog over the room is none of the bench's.
u32 cBasePoizonPuzzle2::FrameMove(f32 dt, bool paused) {
    errorAnimator.Update(dt);
    // Every condition must hold for the checklists to be checked here; on a fail the base
    // FrameMove is skipped for this frame.
    if (IsActive() && !paused && LeftPressed() && !m_pCursorItem && !IsMouseOverPanel() &&
        IsBenchItem(GetItemUnderCursor(), true) && !CheckTestResults()) {
        Disable(tablePipetteItem, true);
        return Playing;
    }
    return CRoomBase::FrameMove(dt, paused);
}

void cBasePoizonPuzzle2::HandleInput(f32 dt) {
    UpdatePuzzle(dt);
    CRoomBase::HandleInput(dt);
    // Ticks are taken only on a fresh left press with no bottle lifted into the big view.
    if (checklistLocked || !LeftPressed() || testDone || IsShown(fillCandidate))
        return;
    auto [x, y] = MousePosition();
    if (!CheckCheckerOnPC(x, y, colorGrid, colorMarks))
        CheckCheckerOnPC(x, y, effectGrid, effectMarks);
}

bool cBasePoizonPuzzle2::OnClickUseItem() {
    if (checklistLocked)
        return false;
    // The item under the pointer is read before the base acts, since the base click may change it.
    CSpyItem* clicked = m_pItemUnderCursor;
    const bool taken = CRoomBase::OnClickUseItem();
    CSpyItem* acted = nullptr;
    const bool bigViewShown = IsShown(fillCandidate);
    // The first branch covers clicks away from the bench: the table pipette can be taken only
    // while the big view is up, and any other click disables it.
    if (!IsBenchItem(clicked, true)) {
        if (clicked && clicked == tablePipetteItem && IsShown(bigFsItem))
            TakePipette();
        else
            Disable(tablePipetteItem, true);
    } else if (clicked == bigFsItem && !IsBenchItem(clicked)) {
        if (PutBottleBack())
            acted = fillCandidatePosition;
    } else {
        // Lifting another bottle first shows the one now in the big view back in its place.
        if (bigViewShown)
            ShowBenchItem(fillCandidatePosition, true);
        const bool pairEmpty = !fillCandidate && !fillCandidatePosition;
        // A new bottle is lifted only when the big view is up, nothing has been lifted yet, or the
        // last lifted place is showing.
        if (bigViewShown || pairEmpty || IsShown(fillCandidatePosition))
            acted = LiftBottle(*clicked);
    }
    if (!acted)
        acted = GetItemUnderCursor();
    if (IsBenchItem(acted, true) && !m_pCursorItem) {
        PlaySound("lab_bottle_move");
        // The stand's pipette is enabled only while a bottle is lifted into the big view.
        Disable(tablePipetteItem, !IsShown(fillCandidate));
    }
    return taken;
}

// The big view shows the bottle's text and label in its place.
CSpyItem* cBasePoizonPuzzle2::LiftBottle(CSpyItem& bottle) {
    // The position and big view are set even without a big view item, so PutBottleBack and the
    // pipette checks still see a lifted bottle.
    fillCandidatePosition = &bottle;
    fillCandidate = bigFsItem;
    if (!bigFsItem)
        return nullptr;
    bigFsItem->SetText(bottle.GetText());
    CSpyItem* viewLabel = LabelOf(*bigFsItem);
    CSpyItem* bottleLabel = LabelOf(bottle);
    if (viewLabel && bottleLabel)
        viewLabel->SetText(bottleLabel->GetText());
    ShowBenchItem(bigFsItem, true);
    ShowBenchItem(&bottle, false);
    return bigFsItem;
}

// The solve: every bottle counts as dropped in order, which finishes the test.
bool cBasePoizonPuzzle2::ProcessAutoActions() {
    bool changed = false;
    // Drops are collected in orderList's order, so they pass the order check; OnCheckResults then
    // finds the result correct only when every bottle name was found.
    if (!testDone && IsReadyForSample() && !m_pCursorItem) {
        const bool ready = IsReadyForSample();
        SetBenchShown(ready);
        if (ready) {
            dishDrops.clear();
            for (const std::string& name : orderList)
                if (CSpyItem* bottle = FindItem(name))
                    dishDrops.push_back(bottle);
            OnCheckResults(false, false);
            SetBenchShown(false);
            changed = true;
        }
    }
    // The base actions run even when this solve ran, and a change from either is reported.
    return CRoomBase::ProcessAutoActions() || changed;
}

std::string cBasePoizonPuzzle2::StillNeededText() const {
    // While the test is not done, the solve asks for the carried pipette to be put down first.
    if (!testDone && m_pCursorItem)
        return "SOLVE_PUT_PIPETTE_DOWN";
    return CRoomBase::StillNeededText();
}

// ---- Drawing ----

// The reaction's text floats up from the dish, growing and fading while the animator runs, clipped to
// the room as the room's own drawing is.
void cBasePoizonPuzzle2::Render() {
    CRoomBase::Render();
    const f32 from = errorAnimator.from, to = errorAnimator.to;
    aGraphServer* gfx = aApplication::graphServer();
    if (!errorAnimator.IsRunning() || !dishItem || from == to || !gfx)
        return;
    // The viewport is narrowed to the room's active rectangle for the text and restored
    // afterwards.
    const aRect kept = gfx->getViewport();
    aRect clip;
    gfx->setViewport(kept.intersect(clip, m_ActiveRect));
    // Example: with from 1.3, to 9 and time at half the duration, the scale is 5.15 and the alpha
    // is 255 * 3.85 / 7.7, which is 127.
    const f32 value = from + std::fabs(to - from) * errorAnimator.time / errorAnimator.duration;
    const u32 alpha = u32(std::clamp(TruncToInt(255.0f * (to - value) / (to - from)), 0, 255));
    // The font's requested scale is put back after printing, so other text in this font keeps its
    // size.
    const f32 requested = bigFont.getRequestedScale();
    bigFont.setScale(value);
    bigFont.color = alpha << 24 | 0xFFFFFF;
    const SpyPoint at = dishItem->GetPos();
    bigFont.printW(at.x + f32(dishItem->GetWidth()) / 2, at.y + f32(dishItem->GetHeight()) / 2, reactionText,
                   aFont::PRINT_CENTER | aFont::PRINT_VCENTER);
    bigFont.setScale(requested);
    gfx->setViewport(kept);
}

// ---- Record ----

u8* cBasePoizonPuzzle2::SaveSelf(SaveLoadSystem& sys, u8* pos) {
    // Every field written here must be read back in the same order by LoadSelf; a change to one
    // must be matched in the other.
    cRecordWriter out(sys, CRoomBase::SaveSelf(sys, pos));
    out.ref(dishItem).refs(dishDrops);
    out.ref(cursorPipette).ref(pipetteFullItem).ref(pipetteItem).ref(tablePipetteItem).ref(filledFrom);
    out.put(pickupX).put(pickupY).put(pipetteInHand);
    out.put(u32(positionToBottle.size()));
    // The map is written as count-prefixed pairs of item references, read back by LoadBottleMap.
    for (const auto& [position, bottle] : positionToBottle)
        out.ref(position).ref(bottle);
    out.strings(orderList).values(bottleOrder);
    out.ref(colorImageItem).ref(fillCandidatePosition).ref(fillCandidate);
    out.put(dishReaction.color).put(dishReaction.effect).put(dishTimer);
    out.ref(monitorItem).ref(lastCellItem).ref(bigFsItem);
    out.strings(colorCellNames).strings(effectCellNames).strings(screenOrder);
    out.strings(sampleNames).texts(aboutTexts).texts(nameTexts);
    out.strings(colors).strings(effects);
    // Each grid is written as a row count and then, for each row, a cell count and its points,
    // which LoadGrid expects.
    for (const CellGrid* grid : {&colorGrid, &effectGrid}) {
        out.put(u32(grid->size()));
        for (const std::vector<SpyPoint>& row : *grid) {
            out.put(u32(row.size()));
            for (const SpyPoint& cell : row)
                out.put(cell.x).put(cell.y);
        }
    }
    // No count comes before the marks, so LoadSelf reads as many as the mark vectors hold already.
    for (const std::vector<CellMark>* marks : {&colorMarks, &effectMarks})
        for (const CellMark& mark : *marks)
            out.ref(mark.markItem).put(mark.column);
    out.put(blocked).put(testDone).put(incomplete);
    out.ref(selectionItem).put(selectionDeltaY);
    out.put(reactionText).ref(effectItem);
    // The animator writes its own part inside this record.
    out.part([&](SaveLoadSystem& s, u8* p) { return errorAnimator.SaveSelf(s, p); });
    out.put(reservedFlag).put(checklistLocked).put(needsEnable);
    out.put(errorReaction.color).put(errorReaction.effect).texts(dropTemplate);
    out.ref(submitItem).put(reshuffle);
    out.put(u32(reactions.size()));
    for (const auto& [name, reaction] : reactions)
        out.put(name).put(reaction.color).put(reaction.effect);
    return out.put(loopSound).pos();
}

const u8* cBasePoizonPuzzle2::LoadSelf(SaveLoadSystem& sys, const u8* pos) {
    pos = CRoomBase::LoadSelf(sys, pos);
    // Only a room of the rooms manager is ever loaded; its references resolve there.
    if (!m_pRoomsManager)
        return pos;
    CRoomItemLookup& rooms = *m_pRoomsManager;
    // References read from the record are resolved by the rooms manager, which can find items in
    // any room.
    cRecordReader in("cBasePoizonPuzzle2::LoadSelf()", &rooms, sys, pos);
    in.ref(dishItem).refs(dishDrops);
    in.ref(cursorPipette).ref(pipetteFullItem).ref(pipetteItem).ref(tablePipetteItem).ref(filledFrom);
    in.get(pickupX).get(pickupY).get(pipetteInHand);
    LoadBottleMap(in);
    in.strings(orderList).values(bottleOrder);
    in.ref(colorImageItem).ref(fillCandidatePosition).ref(fillCandidate);
    in.get(dishReaction.color).get(dishReaction.effect).get(dishTimer);
    in.ref(monitorItem).ref(lastCellItem).ref(bigFsItem);
    in.strings(colorCellNames).strings(effectCellNames).strings(screenOrder);
    in.strings(sampleNames).texts(aboutTexts).texts(nameTexts);
    in.strings(colors).strings(effects);
    LoadGrid(in, colorGrid);
    LoadGrid(in, effectGrid);
    // The number of marks read comes from colorMarks and effectMarks as AfterLoadInit sized them,
    // not from the record.
    for (std::vector<CellMark>* marks : {&colorMarks, &effectMarks})
        for (CellMark& mark : *marks)
            in.ref(mark.markItem).get(mark.column);
    in.get(blocked).get(testDone).get(incomplete);
    in.ref(selectionItem).get(selectionDeltaY);
    in.get(reactionText).ref(effectItem);
    in.part([&](SaveLoadSystem& s, const u8* p) { return errorAnimator.LoadSelf(rooms, s, p); });
    in.get(reservedFlag).get(checklistLocked).get(needsEnable);
    in.get(errorReaction.color).get(errorReaction.effect);
    // texts() is called on an emptied list here, so the template is not added to what play left in
    // it.
    dropTemplate.clear();
    in.texts(dropTemplate);
    in.ref(submitItem).get(reshuffle);
    LoadReactions(in);
    in.get(loopSound);
    // The reaction heard when the game was saved goes on.
    if (!loopSound.empty())
        PlaySound(loopSound, true);
    return in.pos();
}

void cBasePoizonPuzzle2::LoadBottleMap(cRecordReader& in) {
    positionToBottle.clear();
    u32 count = 0;
    // When in.count refuses the count, no pairs are read and the map stays empty.
    if (!in.count(count, 2, "bottle map"))
        return;
    for (u32 i = 0; i < count; ++i) {
        CSpyItem* position = nullptr;
        CSpyItem* bottle = nullptr;
        in.ref(position).ref(bottle);
        // A pair is read in full even when one side does not resolve; such a pair is then left out
        // of the map.
        if (position && bottle)
            positionToBottle[position] = bottle;
    }
}

void cBasePoizonPuzzle2::LoadGrid(cRecordReader& in, CellGrid& grid) {
    u32 rows = 0;
    if (!in.count(rows, 4, "cell rows"))
        return;
    // Rows are sized before reading, so a refused cell count leaves that row and the rows after it
    // empty.
    grid.assign(rows, {});
    for (std::vector<SpyPoint>& row : grid) {
        u32 cells = 0;
        if (!in.count(cells, 8, "cells"))
            return;
        row.assign(cells, {});
        for (SpyPoint& cell : row)
            in.get(cell.x).get(cell.y);
    }
}

void cBasePoizonPuzzle2::LoadReactions(cRecordReader& in) {
    reactions.clear();
    u32 count = 0;
    if (!in.count(count, 6, "reactions"))
        return;
    for (u32 i = 0; i < count; ++i) {
        std::string name;
        Reaction reaction;
        in.get(name).get(reaction.color).get(reaction.effect);
        // When a name appears twice, the later entry replaces the earlier one.
        reactions[name] = reaction;
    }
}
