/*
 * Runs the flashlight table room. On the first load init it reads from the OPTIONS section the
 * flashlight's name, its optional room form and grab offset, the two table items and the win
 * message. SetItemOnCursor draws the room form in place of the flashlight. FrameMove tracks
 * whether that form is over the active rect and plays the switch sound on each change.
 * HandleCursorItemInput hit-tests the table item under the pointer every frame until it is found;
 * RevealTableItem then lights it, shows the second item and the message, and, when so set, takes
 * the flashlight away. Only the inside flag is saved after the base record.
 */
#include "game/SpyGame/Rooms/Puzzles/cTanPheisRoom.h"

#include "game/SaveLoadSystem.h"
#include "game/SpyGame/CInventory.h"
#include "game/SpyGame/CPersonage.h"
#include "game/SpyGame/CSpyItem.h"
#include "game/SpyGame/Rooms/Toolkit/MouseState.h"
#include "tk2v/sound/aSound.h"

#include <cstdlib>

namespace {

constexpr u32 Lit = 0xFFFFFFFF;
constexpr u32 Unseen = 0;

} // namespace

cTanPheisRoom::cTanPheisRoom() {
    m_Propertys.SolveButtonShown = 1;
}

cTanPheisRoom::~cTanPheisRoom() = default;

void cTanPheisRoom::AfterLoadInit() {
    // Taken before the base call, so the OPTIONS section is read only when load init was due as
    // this call began; the light flag at the end is cleared on every call.
    const bool due = IsLoadInitDue();
    CRoomBase::AfterLoadInit();
    if (due && m_Ini.selectSection("OPTIONS")) {
        m_WinMessage = m_Ini.getString("VinMessage");
        m_pTableItem = GetItem(m_Ini.getString("ItemOnTable"));
        m_pTableItem2 = GetItem(m_Ini.getString("ItemOnTable2"));
        m_CursorItemName = m_Ini.getString("ItemOnCursor.name");
        m_CursorRoomName = m_Ini.getString("ItemOnCursor.roomName");
        // atof gives 0 for a missing or non-numeric value, so an unset offset grabs the flashlight
        // at (0, 0).
        m_CursorDx = f32(std::atof(m_Ini.getString("ItemOnCursor.dx").c_str()));
        m_CursorDy = f32(std::atof(m_Ini.getString("ItemOnCursor.dy").c_str()));
        // Any nonzero value means the flashlight is taken away once the table item is found.
        m_bHideOnWin = m_Ini.getInt("HideItemOnCursorOnVin") != 0;
    }
    m_bLightInside = false;
}

bool cTanPheisRoom::IsFlashlight(const CSpyItem* item) const {
    return item && item->GetName() == m_CursorItemName;
}

void cTanPheisRoom::SetItemOnCursor(CSpyItem* item, CSpyItem* roomForm, std::optional<SpyPoint> grabOffset) {
    // With nothing carried, the shared flag goes back on and the base call clears the cursor with
    // the given form and offset.
    if (!item) {
        m_bSharedMouseInside = true;
        CRoomBase::SetItemOnCursor(item, roomForm, grabOffset);
        return;
    }
    // The room draws whatever is carried over it, in place of the hidden pointer: without a form
    // of its own, the item's own picture.
    m_bSharedMouseInside = false;
    if (!IsFlashlight(item)) {
        CRoomBase::SetItemOnCursor(item, item, grabOffset);
        return;
    }
    // The flashlight always grabs at the offset from room.ini; the grabOffset argument is not used
    // for it.
    const SpyPoint grab{m_CursorDx, m_CursorDy};
    // With no room form named, the flashlight is drawn as its own picture, like any other item.
    if (m_CursorRoomName.empty()) {
        CRoomBase::SetItemOnCursor(item, item, grab);
        return;
    }
    // Clearing the flag after picking up the form lets the next FrameMove compare afresh, so the
    // switch sounds at once if the pointer is already inside.
    CRoomBase::SetItemOnCursor(item, GetItem(m_CursorRoomName), grab);
    m_bLightInside = false;
}

// The light stays where it was saved, inside the room or not: no click of its switch on loading.
void cTanPheisRoom::CarryLoadedItem(CSpyItem* item) {
    // Kept across the base call so that whatever it resets, FrameMove finds no change and plays no
    // sound.
    const bool inside = m_bLightInside;
    CRoomBase::CarryLoadedItem(item);
    m_bLightInside = inside;
}

u32 cTanPheisRoom::FrameMove(f32 dt, bool paused) {
    if (IsFlashlight(m_pCursorItem)) {
        // Inside needs a room form in use as well as the pointer in the active rect; a flashlight
        // carried as its own picture therefore never clicks.
        const bool inside = m_pCursorRoomForm && MouseInActiveRect();
        if (inside != m_bLightInside) {
            m_bLightInside = inside;
            if (aSound* turn = GetSound("flashlight_turn"))
                turn->play(false, aSound::KEEP_VOLUME, aSound::KEEP_PAN);
        }
    }
    return CRoomBase::FrameMove(dt, paused);
}

bool cTanPheisRoom::IsTableItemLit() const {
    // An item that is shown but has the Unseen colour counts as not lit; that is the state the
    // search below leaves it in.
    return m_pTableItem && m_pTableItem->GetColor() != Unseen && m_pTableItem->IsVisible();
}

void cTanPheisRoom::HandleCursorItemInput(f32 dt) {
    CRoomBase::HandleCursorItemInput(dt);
    // Returns at once when the flashlight is not carried, when there is no table item, or once the
    // item is lit, so the probe runs only until the find.
    if (!IsFlashlight(m_pCursorItem) || !m_pTableItem || IsTableItemLit())
        return;
    // The hit test looks at the item in full colour; until found it stays unseen.
    m_pTableItem->SetColor(Lit);
    const auto [x, y] = MousePosition();
    if (m_pTableItem->HitTest(i16(x), i16(y)))
        RevealTableItem();
    else
        m_pTableItem->SetColor(Unseen);
}

void cTanPheisRoom::RevealTableItem() {
    m_pTableItem->SetColor(Lit);
    m_pTableItem->SetSmoothFlash(true);
    m_pTableItem->SetMagicStars(true);
    m_pTableItem->SetVisible(true);
    if (m_pTableItem2)
        m_pTableItem2->SetVisible(true);
    if (!m_WinMessage.empty())
        ShowMessage(m_WinMessage);
    if (!m_bHideOnWin)
        return;
    // The flashlight is dropped from the cursor first, then removed by name from the current
    // personage's inventory; with no personage only the cursor is cleared.
    SetItemOnCursor(nullptr, nullptr, SpyPoint{0, 0});
    if (CPersonage* personage = CurrentPersonage())
        personage->GetInventory().RemoveItem(m_CursorItemName);
}

u8* cTanPheisRoom::SaveSelf(SaveLoadSystem& sys, u8* pos) {
    // One bool after the base record; LoadSelf reads it back from the same place.
    return sys.writeBool(CRoomBase::SaveSelf(sys, pos), m_bLightInside);
}

const u8* cTanPheisRoom::LoadSelf(SaveLoadSystem& sys, const u8* pos) {
    return sys.readBool(CRoomBase::LoadSelf(sys, pos), m_bLightInside);
}
