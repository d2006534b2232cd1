/*
 * Runs a table of numbered holes inside a register-book room. BuildTable gathers the lamps, from a
 * saved list or the inventory, together with the holes and an N by N grid of pictures, all by
 * name. RegisterTable hands the lamps and the hole rectangles to a new cMoveItemsManager and maps
 * each picture back to its lamp and hole. ProcessTableInput passes clicks on pictures and holes to
 * the manager, whose put handler OnLampPut shows the right picture, handles a swap, and locks
 * lamps that stand in their own holes. The table is built on Enter or on load, and it is saved
 * only once built.
 */
#include "game/SpyGame/Rooms/Puzzles/cDilaryLightsPuzzle.h"

#include "game/SaveLoadSystem.h"
#include "game/SpyGame/CInventory.h"
#include "game/SpyGame/CPersonage.h"
#include "game/SpyGame/CSpyItem.h"
#include "game/SpyGame/ItemRefs.h"
#include "game/SpyGame/Rooms/CRoomsManager.h"
#include "game/SpyGame/Rooms/Toolkit/MouseState.h"
#include "game/SpyGame/Rooms/Toolkit/PuzzleHelpers.h"
#include "game/SpyGame/Rooms/Toolkit/PuzzleStrings.h"
#include "game/SpyGame/Rooms/Toolkit/RoomSounds.h"
#include "tk2v/util/log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// A picture grows to this much of its size and back as it locks.
constexpr f32 PulsePeak = 1.4f;

// The union of both rectangles.
aRect Union(const aRect& a, const aRect& b) {
    // Example: {10,10,20,20} and {25,5,10,10} give left 10, top 5, right 35, bottom 30, so
    // {10,5,25,25}.
    const i32 left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    const i32 right = std::max(a.x + a.w, b.x + b.w), bottom = std::max(a.y + a.h, b.y + b.h);
    return {i16(left), i16(top), u16(right - left), u16(bottom - top)};
}

} // namespace

// A manager exists from construction on, so m_pMoves is never null before the first table;
// RegisterTable replaces it.
cDilaryLightsPuzzle::cDilaryLightsPuzzle() : m_pMoves(std::make_unique<cMoveItemsManager>(m_Transform)) {
    m_Propertys.SolveButtonShown = 1;
}

cDilaryLightsPuzzle::~cDilaryLightsPuzzle() = default;

std::string cDilaryLightsPuzzle::LampName(i32 lamp) const {
    char number[16];
    // The number is padded to at least two digits: lamp 3 gives "03", and lamp 12 gives "12".
    std::snprintf(number, sizeof number, "%2.2d", lamp);
    return m_OutsideLamp + number;
}

std::string cDilaryLightsPuzzle::HoleName(i32 hole) const {
    return m_HolePrefix + DoubleToString(hole);
}

std::string cDilaryLightsPuzzle::PictureName(i32 lamp, i32 hole) const {
    return DoubleToString(lamp) + m_InsideLamp + DoubleToString(hole);
}

void cDilaryLightsPuzzle::AfterLoadInit() {
    const bool due = IsLoadInitDue();
    cReservationsRegisterRoom::AfterLoadInit();
    if (due) {
        // Zeroed first, so a room without a Table section builds an empty table.
        m_LampCount = 0;
        if (CheckRoomSection(m_Ini, "Table", m_Name)) {
            m_LampCount = m_Ini.getInt("count");
            m_OutsideLamp = m_Ini.getString("outsideLamp");
            m_HolePrefix = m_Ini.getString("hole");
            m_InsideLamp = m_Ini.getString("insideLamp");
        }
    }
    // The pulses are set up on every call, not only when the one-time set-up is due.
    for (cAnimateItems* pulse : {&m_FirstPulse, &m_SecondPulse})
        pulse->SetParams(PulseTime, 1.0f, PulsePeak, 1.0f);
}

void cDilaryLightsPuzzle::Reset() {
    if (m_State <= ResourcesQueued)
        return;
    cReservationsRegisterRoom::Reset();
    m_bSolved = false;
    m_pMoves->Reset();
    m_FirstPulse.Reset();
    m_SecondPulse.Reset();
    m_pLastLifted = nullptr;
}

void cDilaryLightsPuzzle::Enter(const std::string& entryName, CSpyItem* entryItem) {
    // Enter calls CRoomBase::Enter directly, then tries to build the table from the inventory.
    CRoomBase::Enter(entryName, entryItem);
    BuildTable(nullptr);
}

bool cDilaryLightsPuzzle::BuildTable(const std::vector<CSpyItem*>* saved) {
    // A built table is kept; later entries return true at once.
    if (!m_bTableNeedsBuilding)
        return true;
    CPersonage* personage = CurrentPersonage();
    std::vector<CSpyItem*> lamps, holes, pictures;
    std::string missing;
    // Only the first missing name is kept, for the log line.
    auto lookUp = [&](const std::string& name) {
        CSpyItem* item = FindRoomItem(name);
        if (!item && missing.empty())
            missing = name;
        return item;
    };
    for (i32 i = 1; i <= m_LampCount; ++i) {
        // The saved list is read by index i-1, so it must hold m_LampCount entries; LoadSelf
        // checks this before calling.
        CSpyItem* lamp = saved       ? (*saved)[size_t(i - 1)]
                         : personage ? personage->GetInventory().FindItem(LampName(i))
                                     : nullptr;
        if (!lamp && missing.empty())
            missing = LampName(i);
        lamps.push_back(lamp);
        holes.push_back(lookUp(HoleName(i)));
        for (i32 j = 1; j <= m_LampCount; ++j)
            pictures.push_back(lookUp(PictureName(i, j)));
    }
    // Nothing is stored on failure, so the flag stays set and the next Enter tries again.
    if (!missing.empty()) {
        log("cDilaryLightsPuzzle::BuildTable(). Cann't find item '%s' for room <%s>", missing.c_str(),
            m_Name.c_str());
        return false;
    }
    m_Lamps = std::move(lamps);
    m_Holes = std::move(holes);
    m_Pictures = std::move(pictures);
    RegisterTable();
    m_bTableNeedsBuilding = false;
    return true;
}

void cDilaryLightsPuzzle::RegisterTable() {
    // A new manager each time, so no lamp is registered twice.
    m_pMoves = std::make_unique<cMoveItemsManager>(m_Transform);
    m_pMoves->SetOnPut(MakeHandler(this, &cDilaryLightsPuzzle::OnLampPut));
    m_Spots.clear();
    for (i32 i = 1; i <= m_LampCount; ++i) {
        CSpyItem* hole = m_Holes[size_t(i - 1)];
        m_pMoves->AddItem(m_Lamps[size_t(i - 1)], true, true);
        // A hole's drop rectangle covers the hole and its own lamp's picture. It is named after
        // the hole, which is how OnLampPut finds the hole again.
        const aRect rect = Union(m_pMoves->LocalRect(hole), m_pMoves->LocalRect(Picture(i, i)));
        m_pMoves->AddRect(hole->GetName(), rect, rect);
        for (i32 j = 1; j <= m_LampCount; ++j)
            m_Spots[Picture(i, j)] = {i, j};
    }
}

CSpyItem* cDilaryLightsPuzzle::FindRoomItem(const std::string& name) const {
    return m_Items.HasItem(name) ? m_Items.GetItem(name) : nullptr;
}

CSpyItem* cDilaryLightsPuzzle::Picture(i32 lamp, i32 hole) const {
    // Row-major: with 3 lamps, Picture(2,3) is index 1*3+2 = 5. Numbers below 1 or past the grid
    // give null.
    const size_t index = size_t(lamp - 1) * size_t(m_LampCount) + size_t(hole - 1);
    return lamp >= 1 && hole >= 1 && index < m_Pictures.size() ? m_Pictures[index] : nullptr;
}

i32 cDilaryLightsPuzzle::IndexOf(const std::vector<CSpyItem*>& items, const CSpyItem* item) {
    const auto found = item ? std::find(items.begin(), items.end(), item) : items.end();
    // Numbers start at 1, so 0 can mean a null item or one that is not in the list.
    return found == items.end() ? 0 : i32(found - items.begin()) + 1;
}

CSpyItem* cDilaryLightsPuzzle::GetPictureFor(const CSpyItem* lamp, const CSpyItem* hole) const {
    const i32 i = IndexOf(m_Lamps, lamp), j = IndexOf(m_Holes, hole);
    return i && j ? Picture(i, j) : nullptr;
}

CSpyItem* cDilaryLightsPuzzle::GetLampOfPicture(const CSpyItem* item) const {
    // A locked picture yields no lamp, so it can no longer be lifted.
    if (!item || item->IsLocked())
        return nullptr;
    const auto spot = m_Spots.find(item);
    return spot == m_Spots.end() ? nullptr : m_Lamps[size_t(spot->second.lamp - 1)];
}

CSpyItem* cDilaryLightsPuzzle::GetHoleOfPicture(const CSpyItem* item) const {
    if (!item || item->IsLocked())
        return nullptr;
    const auto spot = m_Spots.find(item);
    return spot == m_Spots.end() ? nullptr : m_Holes[size_t(spot->second.hole - 1)];
}

CSpyItem* cDilaryLightsPuzzle::FindShownPictureInHole(const CSpyItem* hole) const {
    const i32 j = IndexOf(m_Holes, hole);
    // A hole that is not in the list gives j = 0, which ends the loop at once.
    for (i32 i = 1; j && i <= m_LampCount; ++i)
        if (CSpyItem* picture = Picture(i, j); picture->IsVisible())
            return picture;
    return nullptr;
}

void cDilaryLightsPuzzle::HandleInput(f32 dt) {
    // The room sees the frame only when the table passes on it.
    if (!ProcessTableInput(dt))
        cReservationsRegisterRoom::HandleInput(dt);
}

void cDilaryLightsPuzzle::HandleCursorItemInput(f32 dt) {
    // The manager learns what is carried, for the preview, only when it is handed the frame.
    if (!m_bSolved && LeftButtonState() != KEY_PRESSED)
        m_pMoves->ProcessMouse(dt, m_pCursorItem, nullptr);
    if (!ProcessTableInput(dt))
        CRoomBase::HandleCursorItemInput(dt);
}

bool cDilaryLightsPuzzle::ProcessTableInput(f32 dt) {
    const aKeyState button = LeftButtonState();
    // The table acts only on frames where the button is pressed or released over some item, and
    // only until the table is solved.
    if (m_bSolved || !m_pItemUnderCursor || (button != KEY_PRESSED && button != KEY_RELEASED))
        return false;
    CSpyItem* under = m_pItemUnderCursor;
    CSpyItem* held = m_pCursorItem;
    CSpyItem* lamp = GetLampOfPicture(under);
    // The item under the cursor is not an unlocked picture. If it is a hole whose shown picture is
    // unlocked, the click is swallowed; a hole with a locked picture falls through to the manager.
    if (!lamp) {
        // An occupied hole takes clicks only on its picture.
        const CSpyItem* shown = FindShownPictureInHole(under);
        if (shown && GetLampOfPicture(shown))
            return true;
    }
    // The manager returns what the cursor should hold next; an unchanged item means there is
    // nothing more to do.
    CSpyItem* next = m_pMoves->ProcessMouse(dt, held, lamp);
    if (next == held)
        return true;
    // A pick-up that displaced nothing is a lift: the lamp is shown on the cursor and its picture
    // is hidden.
    if (next && lamp && !m_pMoves->GetDragState().displaced) {
        // Lifted out of its hole: the lamp travels, its picture goes.
        lamp->SetVisible(true);
        under->SetVisible(false);
        m_pLastLifted = under;
    }
    SetItemOnCursor(next, nullptr, SpyPoint{0, 0});
    return true;
}

void cDilaryLightsPuzzle::SetItemOnCursor(CSpyItem* item, CSpyItem* roomForm,
                                          std::optional<SpyPoint> grabOffset) {
    // Emptying the cursor also clears the manager's memory of the last move.
    if (!item)
        m_pMoves->ClearLastMove();
    CRoomBase::SetItemOnCursor(item, roomForm, grabOffset);
}

bool cDilaryLightsPuzzle::OnLampPut(const GUI::EventArgs&) {
    const cMoveItemsManager::DragState& drag = m_pMoves->GetDragState();
    CSpyItem* lamp = drag.lastItem;
    CSpyItem* hole = nullptr;
    // The hole is matched by the name of the rectangle the lamp was dropped on.
    for (CSpyItem* candidate : m_Holes)
        if (candidate->GetName() == drag.rectName)
            hole = candidate;
    // A drop outside every hole sends the lamp back to the inventory.
    if (!hole) {
        ReturnToInventory(lamp);
        return true;
    }
    if (CSpyItem* picture = GetPictureFor(lamp, hole))
        picture->SetVisible(true);
    lamp->SetVisible(false);
    // Example: lamp 1 lifted from hole 2 is dropped on hole 3, which holds lamp 2. Picture 1 in 3
    // shows, lamp 2's picture in hole 2 shows, and lamp 2's picture in hole 3 is hidden.
    if (m_pLastLifted && drag.displaced) {
        // The lamp that lay here moves into the hole the carried one came from. Its picture here is
        // hidden by name: a scan of the hole could meet the carried lamp's new picture first.
        if (CSpyItem* moved = GetPictureFor(drag.displaced, GetHoleOfPicture(m_pLastLifted)))
            moved->SetVisible(true);
        if (CSpyItem* old = GetPictureFor(drag.displaced, hole))
            old->SetVisible(false);
    }
    PlayRoomSound(*this, "bulb_setup");
    // Old pulses are finished and emptied first. LockRightLamps puts the first new lock in the
    // first pulse and any further ones in the second.
    for (cAnimateItems* pulse : {&m_FirstPulse, &m_SecondPulse}) {
        pulse->Finish();
        pulse->Clear();
    }
    m_bSolved = LockRightLamps();
    return true;
}

bool cDilaryLightsPuzzle::LockRightLamps() {
    bool complete = true;
    for (i32 i = 1; i <= m_LampCount; ++i) {
        CSpyItem* picture = Picture(i, i);
        // A visible, unlocked picture on the diagonal is disabled and its hole's rectangle turned
        // off, so that hole takes no more drops.
        if (!picture->IsLocked() && picture->IsVisible()) {
            picture->SetDisabled(true);
            m_pMoves->SetRectEnabled(m_Holes[size_t(i - 1)]->GetName(), false);
            cAnimateItems& pulse = m_FirstPulse.GetCount() == 0 ? m_FirstPulse : m_SecondPulse;
            pulse.AddItem(picture);
            pulse.Start();
            m_pMoves->ClearLastMove();
        }
        // The table is complete only when every diagonal picture reports itself locked after this
        // pass.
        if (!picture->IsLocked())
            complete = false;
    }
    return complete;
}

void cDilaryLightsPuzzle::ReturnToInventory(CSpyItem* lamp) {
    if (CPersonage* personage = CurrentPersonage(); lamp && personage) {
        lamp->SetVisible(false);
        personage->GetInventory().AddItem(lamp);
    }
}

void cDilaryLightsPuzzle::RenderItems() {
    CRoomBase::RenderItems();
    if (!m_pCursorItem)
        return;
    // While a lamp is carried over a hole, the picture it would make there is drawn as a preview.
    const std::string name = m_pMoves->GetRectUnderItem();
    for (CSpyItem* hole : m_Holes)
        if (!name.empty() && hole->GetName() == name)
            m_pMoves->RenderItem(GetPictureFor(m_pCursorItem, hole));
}

u32 cDilaryLightsPuzzle::FrameMove(f32 dt, bool paused) {
    // The pulses advance before the room's own frame.
    m_FirstPulse.Update(dt);
    m_SecondPulse.Update(dt);
    return cReservationsRegisterRoom::FrameMove(dt, paused);
}

bool cDilaryLightsPuzzle::ProcessAutoActions() {
    // Once solved, a further auto action is left to the base room.
    if (m_bSolved)
        return CRoomBase::ProcessAutoActions();
    CPersonage* personage = CurrentPersonage();
    for (i32 i = 1; i <= m_LampCount; ++i) {
        // Every lamp leaves the inventory and its own picture is shown. Before the table is built,
        // the pictures are found by name instead of from the grid.
        if (personage)
            personage->GetInventory().RemoveItem(LampName(i));
        // Without a table the pictures are found by their names.
        if (CSpyItem* picture = m_bTableNeedsBuilding ? FindRoomItem(PictureName(i, i)) : Picture(i, i))
            picture->SetVisible(true);
    }
    m_bSolved = true;
    return true;
}

u8* cDilaryLightsPuzzle::SaveSelf(SaveLoadSystem& sys, u8* pos) {
    pos = cReservationsRegisterRoom::SaveSelf(sys, pos);
    // The flag comes first; an unbuilt table writes nothing more.
    pos = sys.writeBool(pos, m_bTableNeedsBuilding);
    if (m_bTableNeedsBuilding)
        return pos;
    pos = SaveItemRefVector(sys, pos, m_Lamps);
    pos = m_pMoves->SaveSelf(sys, pos);
    pos = m_FirstPulse.SaveSelf(sys, pos);
    pos = m_SecondPulse.SaveSelf(sys, pos);
    pos = sys.writeBool(pos, m_bSolved);
    return SaveItemRef(sys, pos, m_pLastLifted);
}

const u8* cDilaryLightsPuzzle::LoadSelf(SaveLoadSystem& sys, const u8* pos) {
    pos = cReservationsRegisterRoom::LoadSelf(sys, pos);
    // Without a rooms manager, none of the room's own record is read.
    if (!m_pRoomsManager)
        return pos;
    CRoomItemLookup& rooms = *m_pRoomsManager;
    bool needsBuilding = true;
    pos = sys.readBool(pos, needsBuilding);
    // The flag stays set until BuildTable succeeds and clears it, so any early return below leaves
    // the table to be built on the next Enter.
    m_bTableNeedsBuilding = true;
    if (needsBuilding)
        return pos;
    u32 count = 0;
    // pos is not moved, so LoadItemRefVector starts reading at the same count.
    sys.readU32(pos, count);
    std::vector<CSpyItem*> lamps;
    if (count != u32(m_LampCount)) {
        log("cDilaryLightsPuzzle::LoadSelf(). %u lamps saved for a table of %d; the table is built anew",
            count, m_LampCount);
        // The rest of the record is skipped, and the table is built anew on the next Enter.
        return pos + sys.bytesLeftInRecord(pos);
    }
    pos = LoadItemRefVector(rooms, sys, pos, lamps);
    // A list too long for the record has been reported by its reader.
    if (lamps.size() != count)
        return pos + sys.bytesLeftInRecord(pos);
    if (std::find(lamps.begin(), lamps.end(), nullptr) != lamps.end()) {
        log("cDilaryLightsPuzzle::LoadSelf(). A saved lamp is missing; the table is built anew");
        return pos + sys.bytesLeftInRecord(pos);
    }
    if (!BuildTable(&lamps))
        return pos + sys.bytesLeftInRecord(pos);
    // The manager and pulse state are read only after BuildTable, because RegisterTable replaces
    // the manager.
    pos = m_pMoves->LoadSelf(rooms, sys, pos);
    pos = m_FirstPulse.LoadSelf(rooms, sys, pos);
    pos = m_SecondPulse.LoadSelf(rooms, sys, pos);
    pos = sys.readBool(pos, m_bSolved);
    return LoadItemRef(rooms, sys, pos, m_pLastLifted);
}
