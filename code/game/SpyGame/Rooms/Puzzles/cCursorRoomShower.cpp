/*
 * Plays a looping sound while a chosen room item is visible, and shows configured room items in
 * place of some carried inventory items. AfterLoadInit reads the watched item, the sound and the
 * form map from the room's ini once. FrameMove restarts the sound whenever it has stopped,
 * SetItemOnCursor swaps in a form, and StopAmbient silences the loop along with the room's ambient
 * sounds.
 */
#include "game/SpyGame/Rooms/Puzzles/cCursorRoomShower.h"

#include "game/SpyGame/CSpyItem.h"
#include "tk2v/sound/aSound.h"

cCursorRoomShower::cCursorRoomShower() {
    m_Propertys.SolveButtonShown = 1;
}

cCursorRoomShower::~cCursorRoomShower() = default;

void cCursorRoomShower::AfterLoadInit() {
    const bool due = IsLoadInitDue();
    CRoomBase::AfterLoadInit();
    if (!due)
        return;
    // Without an Options section both pointers stay null and FrameMove never plays anything.
    if (m_Ini.selectSection("Options")) {
        m_pWatched = GetItem(m_Ini.getString("Item"));
        m_pLoopSound = GetSound(m_Ini.getString("Sound"));
    }
    if (m_Ini.selectSection("CursorShower"))
        for (m_Ini.firstKey(); !m_Ini.isKeysEnd(); m_Ini.nextKey())
            m_CursorForms[m_Ini.getKeyName()] = m_Ini.getKeyValue();
}

u32 cCursorRoomShower::FrameMove(f32 dt, bool paused) {
    // Started again once it has ended, for as long as the item shows; it stops as the player leaves.
    if (m_pWatched && m_pLoopSound && m_pWatched->IsVisible() && !m_pLoopSound->isPlaying())
        m_pLoopSound->play(true, aSound::KEEP_VOLUME, aSound::KEEP_PAN);
    return CRoomBase::FrameMove(dt, paused);
}

void cCursorRoomShower::SetItemOnCursor(CSpyItem* item, CSpyItem* roomForm,
                                        std::optional<SpyPoint> grabOffset) {
    // A null item, or one with no entry in the map, takes the ordinary path unchanged.
    const auto form = item ? m_CursorForms.find(item->GetName()) : m_CursorForms.end();
    if (form == m_CursorForms.end()) {
        m_bSharedMouseInside = true;
        CRoomBase::SetItemOnCursor(item, roomForm, grabOffset);
        return;
    }
    // A form the room lacks: the item stands in for itself, still drawn by the room.
    CSpyItem* shown = m_Items.HasItem(form->second) ? GetItem(form->second) : item;
    m_bSharedMouseInside = false;
    // The offset is minus half the size, so the form is held by its middle: a 40 by 20 item gets
    // (-20, -10).
    const SpyPoint centre{-0.5f * f32(shown->GetWidth()), -0.5f * f32(shown->GetHeight())};
    CRoomBase::SetItemOnCursor(item, shown, centre);
}

void cCursorRoomShower::StopAmbient() {
    CRoomBase::StopAmbient();
    if (m_pLoopSound)
        m_pLoopSound->stop();
}
