/*
 * Lets the player wipe the blood stain with the swab: while the swab is carried, a left press on
 * the stain takes the sample, and the packet appears. TakeSample takes the swab out of play,
 * either from the cursor or from the current personage's inventory, then shows the packet. The
 * solve button runs the same step, as long as the swab is still in the inventory. SetItemOnCursor
 * shows the carried swab as itself.
 */
#include "game/SpyGame/Rooms/Puzzles/cGettingBloodSample.h"

#include "game/SpyGame/CInventory.h"
#include "game/SpyGame/CPersonage.h"
#include "game/SpyGame/CSpyItem.h"
#include "game/SpyGame/Rooms/Toolkit/MouseState.h"

namespace {

const char* const Swab = "TAMPON";
const char* const Stain = "BLOOD";
const char* const Packet = "PAKET";

} // namespace

cGettingBloodSample::cGettingBloodSample() {
    m_Propertys.SolveButtonShown = 1;
}

cGettingBloodSample::~cGettingBloodSample() = default;

CSpyItem* cGettingBloodSample::FindItem(const std::string& name) {
    // HasItem is checked first, so an item the room lacks gives null instead of a GetItem lookup.
    return m_Items.HasItem(name) ? GetItem(name) : nullptr;
}

void cGettingBloodSample::SetItemOnCursor(CSpyItem* item, CSpyItem* roomForm,
                                          std::optional<SpyPoint> grabOffset) {
    // The swab draws itself over the room, so the system pointer hides there while it is carried.
    const bool swab = item && item->GetName() == Swab;
    m_bSharedMouseInside = !swab;
    CRoomBase::SetItemOnCursor(item, swab ? item : roomForm, grabOffset);
}

void cGettingBloodSample::HandleCursorItemInput(f32 dt) {
    // The base handling runs first; the sample is taken only on a press with the swab held over
    // the stain.
    CRoomBase::HandleCursorItemInput(dt);
    if (LeftButtonState() == KEY_PRESSED && m_pItemUnderCursor && m_pCursorItem &&
        m_pCursorItem->GetName() == Swab && m_pItemUnderCursor->GetName() == Stain)
        TakeSample();
}

void cGettingBloodSample::TakeSample() {
    if (CSpyItem* swab = FindItem(Swab)) {
        swab->SetInInventory(false);
        // A carried swab is cleared from the cursor, and otherwise it is removed from the
        // personage's inventory.
        if (swab == m_pCursorItem)
            SetItemOnCursor(nullptr, nullptr, SpyPoint{});
        else if (CPersonage* personage = CurrentPersonage())
            personage->GetInventory().RemoveItem(Swab);
        swab->SetVisible(false);
    }
    if (CSpyItem* packet = FindItem(Packet))
        packet->SetVisible(true);
}

bool cGettingBloodSample::ProcessAutoActions() {
    const CSpyItem* swab = FindItem(Swab);
    // The solve step takes the sample only while the swab is still in the inventory.
    const bool taken = swab && swab->IsInInventory();
    if (taken)
        TakeSample();
    const bool changed = CRoomBase::ProcessAutoActions();
    // Reports a change if either the base acted or the sample was taken.
    return changed || taken;
}
