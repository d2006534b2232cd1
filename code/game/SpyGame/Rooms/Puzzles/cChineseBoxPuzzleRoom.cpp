/*
 * Runs a box puzzle whose lid holds up to five disks and four elements that must be put in place
 * and turned upright before the box opens. AfterLoadInit rebuilds every set from room.ini; after
 * that, FrameMove, HandleInput and HandleCursorItemInput share those sets. Disks turn by dragging
 * and elements by steps on each click. Each part that reaches angle zero gets a short zoom pulse.
 * Once every part is upright and locked, OpenBox fades the cover and lights and then shows the
 * open box. SaveSelf and LoadSelf must keep the same order of records.
 */
#include "game/SpyGame/Rooms/Puzzles/cChineseBoxPuzzleRoom.h"

#include "game/SaveLoadSystem.h"
#include "game/SpyGame/CInventory.h"
#include "game/SpyGame/CPersonage.h"
#include "game/SpyGame/CSpyItem.h"
#include "game/SpyGame/Rooms/CRoomsManager.h"
#include "game/SpyGame/Rooms/Puzzles/cRecordReader.h"
#include "game/SpyGame/Rooms/Toolkit/MouseState.h"
#include "game/SpyGame/Rooms/Toolkit/PuzzleHelpers.h"
#include "game/SpyGame/Rooms/Toolkit/PuzzleStrings.h"
#include "game/SpyGame/Rooms/Toolkit/RoomSounds.h"
#include "tk2v/platform/Random.h"
#include "tk2v/util/log.h"

#include <cstdlib>

namespace {

constexpr f32 Pi = 3.14159265f;
constexpr u32 Opaque = 0xFFFFFFFF;
constexpr u32 Transparent = 0x00FFFFFF;
constexpr int DiskCount = 5;
constexpr int ElementCount = 4;

f32 ReadFloat(const aOptionsFile& ini, const std::string& key) {
    return f32(std::atof(ini.getString(key).c_str()));
}

} // namespace

cChineseBoxPuzzleRoom::cChineseBoxPuzzleRoom() {
    m_Propertys.SolveButtonShown = 1;
}

cChineseBoxPuzzleRoom::~cChineseBoxPuzzleRoom() = default;

CSpyItem* cChineseBoxPuzzleRoom::FindItem(const std::string& name) {
    return m_Items.HasItem(name) ? GetItem(name) : nullptr;
}

void cChineseBoxPuzzleRoom::AfterLoadInit() {
    // Asked before the base call so the answer reflects the state on entry, not after the common
    // setup has run.
    const bool due = IsLoadInitDue();
    CRoomBase::AfterLoadInit();
    if (!due)
        return;
    // Loaded again after its resources were dropped, the room's items are new: nothing of the old
    // ones may stay in the sets.
    m_Disks = cChineseBoxDisk{};
    m_Elements = cChineseBoxDisk{};
    m_DiskPlaces = cPlaceByName{};
    m_ElementPlaces = cPlaceInSlot{m_Transform};
    m_PartNames.clear();
    m_Pop.Clear();
    m_Fade.Clear();
    m_PartCount = 0;
    if (!m_Ini.selectSection("Angles")) {
        log("Cann't find section \"Angles\" !");
    } else {
        // The step counts set how many clicks or snaps make a full turn for each set.
        m_Disks.SetStepCount(u32(m_Ini.getInt("disks")));
        m_Elements.SetStepCount(u32(m_Ini.getInt("elements")));
    }
    if (m_Ini.selectSection("Connections")) {
        for (int n = 1; n <= DiskCount; ++n)
            RegisterPart("DISK" + DoubleToString(n), true);
        for (int n = 1; n <= ElementCount; ++n)
            RegisterPart("ELEMENT" + DoubleToString(n), false);
    }
    // 0.4 and 1.4 are the pulse's defaults; Validate replaces the peak with zoom1 or zoom2 before
    // each pulse.
    m_Pop.SetParams(0.4f, 1.0f, 1.4f, 1.0f);
    // Without a time of its own the fade has only its end: the box shows open at once.
    const f32 fadeTime = m_Ini.selectSection("Timer") ? ReadFloat(m_Ini, "timeofhide") : 0.0f;
    m_Fade.SetParams(fadeTime, Opaque, Transparent);
    if (m_Ini.selectSection("AutoRotate")) {
        m_Zoom1 = ReadFloat(m_Ini, "zoom1");
        m_Zoom2 = ReadFloat(m_Ini, "zoom2");
    }
    for (const char* name : {"COVER", "LIGHTS"})
        if (CSpyItem* item = GetItem(name))
            m_Fade.AddItem(item);
    // Only disks get a rotation sound, so StopAmbient stops only that one.
    m_Disks.SetSound(GetSound("chinbox_rotating"));
}

void cChineseBoxPuzzleRoom::RegisterPart(const std::string& name, bool disk) {
    // A box has up to five disks and four elements: a lid with fewer is no fault of its data.
    CSpyItem* part = FindItem(name);
    if (!part)
        return;
    part->Reset();
    ++m_PartCount;
    // m_PartCount counts disks and elements together, so if all five disks exist, the first
    // element's place is "rect_group6".
    const std::string place = (disk ? "rgroup" : "rect_group") + DoubleToString(m_PartCount);
    CSpyItem* home =
        m_Items.CreateItem(place, m_Name, part->GetPos(), part->GetWidth(), part->GetHeight(), false);
    m_Fade.AddItem(part);
    (disk ? m_Disks : m_Elements).AddItem(part);
    const std::string piece = m_Ini.getString(name);
    m_PartNames.push_back(piece);
    if (disk)
        m_DiskPlaces.RegisterTarget(piece, part);
    else
        m_ElementPlaces.RegisterPiece(piece, part, {home, part});
}

void cChineseBoxPuzzleRoom::Reset() {
    // Before its resources are in, the room has no items for Reset to act on.
    if (m_State <= ResourcesQueued)
        return;
    CRoomBase::Reset();
    m_bBoxOpen = false;
    m_Disks.SetEnabled(true);
    m_Elements.SetEnabled(true);
    m_Pop.Reset();
    m_Fade.Reset();
}

u32 cChineseBoxPuzzleRoom::FrameMove(f32 dt, bool paused) {
    m_Pop.Update(dt);
    // The returned item is checked only when the button was released this frame, so a disk is
    // judged once the drag ends.
    CSpyItem* released = m_Disks.ProcessMouse(GetItemUnderCursor());
    const aKeyState button = LeftButtonState();
    if (button == KEY_RELEASED)
        ValidateDisk(released);
    // A part held or just grabbed is still moving.
    if (button != KEY_PRESSED && button != KEY_HELD)
        TestOpening();
    // Sampled before Update so the open box appears on the frame the fade ends, and only on that
    // frame.
    const bool fading = m_Fade.IsActive();
    m_Fade.Update(dt);
    if (fading && !m_Fade.IsActive())
        if (CSpyItem* open = FindItem("BOXISOPEN"))
            open->SetVisible(true);
    return CRoomBase::FrameMove(dt, paused);
}

void cChineseBoxPuzzleRoom::ValidateDisk(CSpyItem* item) {
    // A disk counts only if the set can still grab it and it stands at zero; it is then disabled
    // so it cannot be turned away again.
    if (!m_Disks.CanGrab(item) || !IsItemAngleZero(item))
        return;
    Validate(item, m_Zoom2);
    SetItemEnabled(item, false);
}

void cChineseBoxPuzzleRoom::Validate(CSpyItem* part, f32 peak) {
    m_Pop.SetParams(0.4f, 1.0f, peak, 1.0f);
    // Finishing the previous pulse first keeps an earlier part from staying scaled mid-pulse when
    // a new part is validated.
    m_Pop.Clear();
    m_Pop.Finish();
    m_Pop.AddItem(part);
    m_Pop.Start();
    PlayRoomSound(*this, "chinbox_itemvalidated");
}

void cChineseBoxPuzzleRoom::HandleInput(f32 dt) {
    CRoomBase::HandleInput(dt);
    CSpyItem* under = m_pItemUnderCursor;
    // Only a fresh click on an element that is not yet upright turns it; upright elements ignore
    // clicks.
    if (LeftButtonState() != KEY_PRESSED || !m_Elements.HasItem(under) || IsItemAngleZero(under))
        return;
    m_Elements.RotateStep(under);
    PlayRoomSound(*this, "chinbox_clickitem");
    // Validation happens only on the click that lands the element on zero.
    if (IsItemAngleZero(under))
        Validate(under, m_Zoom1);
}

CSpyItem* cChineseBoxPuzzleRoom::ElementPlaceUnderCursor() const {
    const auto [x, y] = MousePosition();
    // A loaded record may name an element the room no longer has.
    for (CSpyItem* element : m_Elements.GetItems())
        if (element && !element->IsVisible() && m_ElementPlaces.IsInSlotArea(element, x, y))
            return element;
    return m_pItemUnderCursor;
}

void cChineseBoxPuzzleRoom::HandleCursorItemInput(f32 dt) {
    CRoomBase::HandleCursorItemInput(dt);
    CSpyItem* carried = m_pCursorItem;
    if (LeftButtonState() != KEY_PRESSED || !carried)
        return;
    // Disk places are tried first; element places are tried only when the carried item is no disk
    // piece.
    const bool disk = m_DiskPlaces.Put(carried, true) != nullptr;
    if (!disk && !m_ElementPlaces.Put(carried, ElementPlaceUnderCursor()))
        return;
    // The cursor is emptied only after a successful placement; a failed drop keeps the item in
    // hand.
    SetItemOnCursor(nullptr, nullptr, SpyPoint{0, 0});
    PlayRoomSound(*this, "chinbox_putitem");
    CSpyItem* under = GetItemUnderCursor();
    if (disk)
        ValidateDisk(under);
    else if (m_Elements.HasItem(under) && IsItemAngleZero(under))
        Validate(under, m_Zoom1);
}

void cChineseBoxPuzzleRoom::SetItemOnCursor(CSpyItem* item, CSpyItem* roomForm,
                                            std::optional<SpyPoint> grabOffset) {
    bool element = false;
    CSpyItem* part = PartCarriedAs(item, element);
    if (!part) {
        CRoomBase::SetItemOnCursor(item, roomForm, grabOffset);
        return;
    }
    // Turns the random value into an angle from -2π (value 0) to 2π (value 32767), which the set
    // then snaps to one of its steps.
    const f32 angle = f32(platform::rand()) * 4 * Pi / 32767 - 2 * Pi;
    (element ? m_Elements : m_Disks).SnapAngle(part, angle);
    CarryPart(item, part);
}

CSpyItem* cChineseBoxPuzzleRoom::PartCarriedAs(const CSpyItem* item, bool& element) const {
    // The flag is true only for names known as element pieces; PartOf also finds disks.
    element = item && m_ElementPlaces.Find(item->GetName());
    return item ? PartOf(item->GetName()) : nullptr;
}

void cChineseBoxPuzzleRoom::CarryPart(CSpyItem* item, CSpyItem* part) {
    // The offset lifts the part by half its height, so the cursor holds it at its centre.
    CRoomBase::SetItemOnCursor(item, part, SpyPoint{0, -0.5f * f32(part->GetHeight())});
}

// A part taken up turns to a chance angle; one carried when the game was saved keeps its own.
void cChineseBoxPuzzleRoom::CarryLoadedItem(CSpyItem* item) {
    bool element = false;
    if (CSpyItem* part = PartCarriedAs(item, element))
        CarryPart(item, part);
    else
        CRoomBase::CarryLoadedItem(item);
}

void cChineseBoxPuzzleRoom::TestOpening() {
    if (m_Disks.IsEnabled() && m_Elements.IsEnabled() && m_Disks.AreItemsUpright() &&
        m_Elements.AreItemsUpright() && cChineseBoxDisk::AreItemsLocked(m_ElementPlaces.GetItems()))
        OpenBox();
}

void cChineseBoxPuzzleRoom::OpenBox() {
    if (m_bBoxOpen)
        return;
    m_Disks.SetEnabled(false);
    m_Elements.SetEnabled(false);
    m_Fade.Start();
    PlayRoomSound(*this, "chinbox_open");
    m_bBoxOpen = true;
}

bool cChineseBoxPuzzleRoom::ProcessAutoActions() {
    // Returns false once the box is open, so the auto-solve acts only once.
    if (m_bBoxOpen)
        return false;
    if (CPersonage* personage = CurrentPersonage())
        for (const std::string& name : m_PartNames)
            personage->GetInventory().RemoveItem(name);
    OpenBox();
    return true;
}

CSpyItem* cChineseBoxPuzzleRoom::PartOf(const std::string& name) const {
    // An empty name never matches a piece.
    if (name.empty())
        return nullptr;
    CSpyItem* element = m_ElementPlaces.Find(name);
    return element ? element : m_DiskPlaces.Find(name);
}

void cChineseBoxPuzzleRoom::StopAmbient() {
    CRoomBase::StopAmbient();
    m_Disks.StopSound();
}

u8* cChineseBoxPuzzleRoom::SaveSelf(SaveLoadSystem& sys, u8* pos) {
    pos = CRoomBase::SaveSelf(sys, pos);
    pos = m_Disks.SaveSelf(sys, pos);
    pos = m_Elements.SaveSelf(sys, pos);
    pos = m_Pop.SaveSelf(sys, pos);
    pos = m_Fade.SaveSelf(sys, pos);
    return sys.writeBool(pos, m_bBoxOpen);
}

const u8* cChineseBoxPuzzleRoom::LoadSelf(SaveLoadSystem& sys, const u8* pos) {
    pos = CRoomBase::LoadSelf(sys, pos);
    // Without the rooms manager, the item records cannot be resolved, and only the base record is
    // read.
    if (!m_pRoomsManager)
        return pos;
    CRoomItemLookup& rooms = *m_pRoomsManager;
    cRecordReader in("cChineseBoxPuzzleRoom::LoadSelf()", &rooms, sys, pos);
    // Must follow SaveSelf's order of disks, elements, pop, and fade, then the open flag.
    for (cChineseBoxDisk* set : {&m_Disks, &m_Elements})
        in.part([&](SaveLoadSystem& s, const u8* p) { return set->LoadSelf(rooms, s, p); });
    in.part([&](SaveLoadSystem& s, const u8* p) { return m_Pop.LoadSelf(rooms, s, p); });
    in.part([&](SaveLoadSystem& s, const u8* p) { return m_Fade.LoadSelf(rooms, s, p); });
    // Read as a byte and compared with zero, so any nonzero value loads as open.
    u8 open = m_bBoxOpen;
    in.get(open);
    m_bBoxOpen = open != 0;
    return in.pos();
}
