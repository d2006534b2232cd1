/*
 * Runs one frame of a room in play and turns left clicks into item actions, using `m_State` as the
 * gate: input is handled only while it is `Playing`. `FrameMove` caches the item under the
 * pointer, then sends a click either to `ClickItem`, when the hand is empty, or to
 * `HandleCursorItemInput`, when an item is carried. A refused carried item is only recorded during
 * input; `AnswerRefusal` voices it afterwards. Picked items play a timed effect in `m_PickEffects`
 * before they arrive. `SolveRoom` drives `ProcessAutoActions`, which repeats picks, door uses and
 * inventory applications until a pass changes nothing.
 */
#include "game/GameConstants.h"
#include "game/SpyGame/CDialogSpyGamePanel.h"
#include "game/SpyGame/CInventory.h"
#include "game/SpyGame/CPersonage.h"
#include "game/SpyGame/CPersonagesManager.h"
#include "game/SpyGame/CRoomItemLookup.h"
#include "game/SpyGame/CSpyItem.h"
#include "game/SpyGame/CSpyItemDoor.h"
#include "game/SpyGame/CSpyItemZoomRoom.h"
#include "game/SpyGame/Rooms/CRoomBase.h"
#include "tk2v/gfx/aApplication.h"
#include "tk2v/gui/Widget.h"
#include "tk2v/input/aInputServer.h"
#include "tk2v/sound/aAmbientSoundSystem.h"
#include "tk2v/sound/aSound.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

// The frame of a room in play and the mouse input that turns clicks into item actions.

namespace {

// Pick effect timers start at 1.0 and grow by `dt * 1.3`, so an item reaches 2.0 (fading starts)
// after about 0.77 s and 3.0 (arrival) after about 1.54 s.
constexpr f32 PickTimerSpeed = 1.3f;
constexpr f32 PickFadeFrom = 2.0f;
constexpr f32 PickArrival = 3.0f;
// The hint is stopped once `m_HintTime` has gathered 4 seconds of unpaused frames.
constexpr f32 HintSeconds = 4.0f;

// Gives `KEY_UP` when there is no input server, so no click is ever seen without one.
aKeyState LeftButton() {
    const aInputServer* input = aApplication::inputServer();
    return input ? input->mouseButtons[0] : KEY_UP;
}

// Only the `KEY_PRESSED` state of the left button counts as a click.
bool Clicked() {
    return LeftButton() == KEY_PRESSED;
}

// Gives (0, 0) when there is no input server.
std::pair<i32, i32> MousePos() {
    i32 x = 0, y = 0;
    if (const aInputServer* input = aApplication::inputServer())
        input->getMousePos(x, y);
    return {x, y};
}

void Play(aSound* sound) {
    if (sound)
        sound->play(false, aSound::KEEP_VOLUME, aSound::KEEP_PAN);
}

// The room a door or close-up item leads to; empty for other items.
std::string TargetRoom(const CSpyItem& item) {
    // Door is tried before close-up; an item that is neither gives an empty name.
    if (auto door = dynamic_cast<const CSpyItemDoor*>(&item))
        return door->UseRoom();
    if (auto zoom = dynamic_cast<const CSpyItemZoomRoom*>(&item))
        return zoom->UseRoom();
    return {};
}

// Goes by the class name the item reports, not by its C++ type as `TargetRoom` does.
bool IsDoorOrZoom(const CSpyItem& item) {
    std::string kind = item.GetClassName();
    return kind == "Door" || kind == "ZoomRoom";
}

} // namespace

bool CRoomBase::MouseInActiveRect() const {
    auto [x, y] = MousePos();
    return m_ActiveRect.contains(x, y);
}

void CRoomBase::ShowBlockWidget(bool shown) {
    SetPanelWidgetVisible("BlockWidget", shown);
}

// A missing panel or widget makes this do nothing.
void CRoomBase::SetPanelWidgetVisible(const std::string& name, bool visible) {
    if (GUI::Widget* widget = m_pGamePanel ? m_pGamePanel->GetWidget(name) : nullptr)
        widget->SetVisible(visible);
}

void CRoomBase::SetPanelWidgetEnabled(const std::string& name, bool enabled) {
    if (GUI::Widget* widget = m_pGamePanel ? m_pGamePanel->GetWidget(name) : nullptr)
        widget->SetEnabled(enabled);
}

// While inactive nothing moves. Ambient sound, item animation and the carried item still move
// while paused; pick effects, the hint timer and input do not. The returned state lets the caller
// see requests such as `RoomRequested`.
u32 CRoomBase::FrameMove(f32 dt, bool paused) {
    if (!IsActive())
        return m_State;
    if (m_pAmbient)
        m_pAmbient->update(dt);
    // The personage changed since the last frame, so item states are reread for the new one.
    if (CurrentPersonage() != m_pPersonage)
        RefreshForPersonage();
    m_Items.FrameMoveItems(dt);
    MoveCursorItem(dt);
    if (paused)
        return m_State;
    // Effects step before auto-pick and input, so an effect added by `PickItem` this frame first
    // advances next frame.
    StepPickEffects(dt);
    if (m_pHintItem) {
        m_HintTime += dt;
        if (m_HintTime >= HintSeconds)
            StopHint();
    }
    // Auto-pick can move the state away from `Playing` (to `ItemRequested`), which is why the next
    // condition tests it again.
    if (m_State == Playing)
        AutoPickNextItem();
    if (m_State == Playing && !IsMouseOverPanel()) {
        // Cached for the frame; `ClickItem`, `HandleCursorItemInput`, `ApplyCursorItemToItem` and
        // `OnClickUseItem` all read it.
        m_pItemUnderCursor = GetItemUnderCursor();
        if (m_pCursorItem) {
            HandleCursorItemInput(dt);
            // Runs after input so that a refusal recorded this frame is answered only if the same
            // item is still carried.
            AnswerRefusal();
        } else {
            HandleInput(dt);
        }
    }
    return m_State;
}

// With a cursor room form and the pointer inside the active rectangle, the form follows the
// pointer plus the grab offset. It is made visible only for its `FrameMove` and hidden again,
// leaving `RenderCursorItem` to show it. Otherwise the carried item sits at the pointer without an
// offset.
void CRoomBase::MoveCursorItem(f32 dt) {
    auto [x, y] = MousePos();
    if (m_pCursorRoomForm && m_ActiveRect.contains(x, y)) {
        m_pCursorRoomForm->SetPos(f32(x) + m_GrabOffset.x, f32(y) + m_GrabOffset.y);
        m_pCursorRoomForm->SetVisible(true);
        m_pCursorRoomForm->FrameMove(dt);
        m_pCursorRoomForm->SetVisible(false);
    } else if (m_pCursorItem) {
        m_pCursorItem->SetPos(f32(x), f32(y));
        m_pCursorItem->FrameMoveObject(dt);
    }
}

// The message box area, a click the message took, or the panel itself all count, and any of them
// blocks room input for the frame.
bool CRoomBase::IsMouseOverPanel() const {
    if (!m_pGamePanel)
        return false;
    auto [x, y] = MousePos();
    const CDialogMessage& message = m_pGamePanel->GetMessage();
    return message.IsPointInside(i16(x), i16(y)) || message.TookTheClick() ||
           m_pGamePanel->IsPointOverPanel(x, y);
}

// Example: at timer 2.5 with an original alpha of 255, `left` is 0.5, so alpha comes to about 127;
// from 3.0 on it is 0. The RGB of the current colour is kept.
void CRoomBase::StepPickEffects(f32 dt) {
    for (auto it = m_PickEffects.begin(); it != m_PickEffects.end();) {
        auto& [item, timer] = *it;
        timer += dt * PickTimerSpeed;
        if (timer >= PickFadeFrom) {
            // An item kept waiting past its arrival stays faded out.
            const f32 left = std::max(PickArrival - timer, 0.0f);
            u32 alpha = u32(TruncToInt(left * f32(item->GetOrigColor() >> 24)));
            item->SetColor(alpha << 24 | (item->GetColor() & 0xFFFFFF));
        }
        // One item waits to be taken over at a time: a second quest item keeps its place until the
        // first has been handed over, so neither is lost.
        bool waits = item->IsQuestItem() && m_State == ItemRequested;
        // An item past arrival and not held back is handed to `ArrivePickedItem`; `erase` returns
        // the next iterator, so the loop goes on from there.
        if (timer <= PickArrival || waits) {
            ++it;
            continue;
        }
        ArrivePickedItem(item);
        it = m_PickEffects.erase(it);
    }
}

// Nothing is found unless the room is `Playing` and the pointer is inside the active rectangle.
// Items are scanned from last to first, and the first hit in that order wins. The carried item and
// hidden items are skipped. `i-- > 0` also copes with an empty list.
CSpyItem* CRoomBase::GetItemUnderCursor() {
    if (m_State != Playing || !MouseInActiveRect())
        return nullptr;
    auto [x, y] = MousePos();
    for (size_t i = m_Items.GetItemCount(); i-- > 0;) {
        CSpyItem* item = m_Items.GetItemAt(i);
        if (item == m_pCursorItem || !item->IsVisible())
            continue;
        if (item->HitTest(i16(x), i16(y)))
            return item;
    }
    return nullptr;
}

// A click on empty space inside the active rectangle plays the bad-click sound; outside it,
// nothing happens.
void CRoomBase::HandleInput(f32) {
    CSpyItem* item = m_pItemUnderCursor;
    if (!item) {
        if (Clicked() && MouseInActiveRect())
            Play(m_Sounds[SoundOnBadClick]);
        return;
    }
    if (Clicked())
        ClickItem(*item);
}

// Order of tries: a locked item shows its bad-use words. When the personage may pick, a bit-2
// quest item goes onto the cursor, otherwise `PickItem` is tried. Without a use on self, a
// non-quest item shows its about text. With one, `OnClickUseItem` is tried. Every path that
// reaches the end plays the bad sound, unless the message-appear sound is still playing.
void CRoomBase::ClickItem(CSpyItem& item) {
    CPersonage* personage = m_pPersonage;
    if (personage)
        personage->SetFocusedItem(item.GetName());
    if (item.IsLocked()) {
        ShowMessage(FocusedBadUse());
        return;
    }
    // `PickItem` fails when the state is not `Playing` or the item is neither a quest nor an ISpy
    // item; control then falls through to the use checks.
    if (personage && personage->CanPickFocusedItem()) {
        if (item.IsQuestItemBit2() && TakeItemOnCursor(&item))
            return;
        if (PickItem(&item, true))
            return;
    }
    if (!personage || !personage->IsFocusedItemUsedOnSelf()) {
        if (personage && !item.IsQuestItem())
            ShowMessage(personage->GetFocusedItemAbout());
    } else if (OnClickUseItem()) {
        return;
    }
    aSound* bad = item.GetSound(CSpyItem::BadClickUseSound);
    if (!bad)
        bad = m_Sounds[SoundOnBadClick];
    aSound* message = m_Sounds[SoundMessageAppear];
    if (bad && !(message && message->isPlaying()))
        Play(bad);
}

// Focus follows hovering even without a click. A click applies the carried item only when the
// personage's use-to key for it equals this room and item; any other click is recorded as a
// refusal.
void CRoomBase::HandleCursorItemInput(f32) {
    CSpyItem* item = m_pItemUnderCursor;
    if (!item) {
        if (Clicked() && MouseInActiveRect())
            RefuseCarriedItem({});
        return;
    }
    if (m_pPersonage)
        m_pPersonage->SetFocusedItem(item->GetName());
    if (!Clicked())
        return;
    if (m_pPersonage &&
        m_pPersonage->GetItemUseTo(m_pCursorItem->GetName()) ==
            CPersonage::ItemKey(m_Name, item->GetName()) &&
        ApplyCursorItemToItem())
        return;
    RefuseCarriedItem(FocusedBadUse());
}

// The carried item's own bad-apply sound wins; otherwise the room's bad-click sound is used.
aSound* CRoomBase::BadApplySound() const {
    aSound* bad = m_pCursorItem ? m_pCursorItem->GetSound(CSpyItem::BadApplySound) : nullptr;
    return bad ? bad : m_Sounds[SoundOnBadClick];
}

std::string CRoomBase::FocusedBadUse() const {
    return m_pPersonage ? m_pPersonage->GetFocusedItemBadUse() : std::string();
}

// Only records the words and the item; `AnswerRefusal` shows and sounds them later in the same
// frame.
void CRoomBase::RefuseCarriedItem(std::string words) {
    m_RefusalWords = std::move(words);
    m_pRefusedFind = m_pCursorItem;
}

// A room that takes the carried item with a click after the base refused it (a hole of the crab's, a
// slot of the box) would otherwise answer its own success with refusal words and the bad sound.
void CRoomBase::AnswerRefusal() {
    // Cleared first, so a refusal is answered at most once. If the carried item changed since it
    // was recorded, the refusal is dropped without words or sound.
    CSpyItem* refused = std::exchange(m_pRefusedFind, nullptr);
    if (!refused || refused != m_pCursorItem)
        return;
    ShowMessage(m_RefusalWords);
    Play(BadApplySound());
}

// Returns false and changes nothing when nothing is carried, the carried item is not a quest item,
// or there is no personage. `HasItem` keeps the inventory from getting a second entry.
bool CRoomBase::PutCarriedFindBack() {
    CSpyItem* carried = m_pCursorItem;
    CPersonage* personage = CurrentPersonage();
    if (!carried || !carried->IsQuestItem() || !personage)
        return false;
    SetItemOnCursor(nullptr, nullptr);
    if (!personage->GetInventory().HasItem(carried->GetName()))
        personage->GetInventory().AddItem(carried);
    return true;
}

// On success: the personage records the use and its text is shown, and items are refreshed. A
// non-vanishing item goes back to the inventory and the hand is emptied. A door or close-up that
// this unlocks and that auto-activates is then clicked through `OnClickUseItem`.
bool CRoomBase::ApplyCursorItemToItem() {
    CSpyItem* target = m_pItemUnderCursor;
    CSpyItem* carried = m_pCursorItem;
    if (!target || !carried || !target->ApplyItem(carried->GetName()))
        return false;
    if (m_pPersonage) {
        m_pPersonage->OnUseInventoryItemToFocusedItem(carried->GetName());
        ShowMessage(m_pPersonage->GetItemSuccessApplyText(carried->GetName()));
    }
    RefreshForPersonage();
    if (carried->IsNotVanishOnApply() && m_pPersonage)
        m_pPersonage->GetInventory().AddItem(carried);
    // Sets the inside-rectangle mouse-mode flag that `ChooseMouseMode` reads.
    if (m_pCursorRoomForm)
        m_bSharedMouseInside = true;
    SetItemOnCursor(nullptr, nullptr);
    if (IsDoorOrZoom(*target) && target->CanUnlock() && target->IsAutoActivateOnUnlock() && m_pPersonage &&
        m_pPersonage->IsItemUsedOnSelf(m_Name, target->GetName())) {
        target->Unlock();
        // Pointed at the unlocked target so that `OnClickUseItem` acts on it.
        m_pItemUnderCursor = target;
        m_pPersonage->SetFocusedItem(target->GetName());
        OnClickUseItem();
    }
    return true;
}

// Fails unless the item accepts `ClickUse`. A door or close-up stores its target room and sets the
// matching request state; `AutoPickNextItem` then does nothing, because the state is no longer
// `Playing`.
bool CRoomBase::OnClickUseItem() {
    CSpyItem* item = m_pItemUnderCursor;
    if (!item || !item->ClickUse())
        return false;
    std::string kind = item->GetClassName();
    if (kind == "Door" || kind == "ZoomRoom") {
        m_Target = TargetRoom(*item);
        m_State = kind == "Door" ? RoomRequested : ZoomRoomRequested;
    }
    if (m_pPersonage) {
        ShowMessage(m_pPersonage->GetFocusedItemClickUseText());
        m_pPersonage->OnClickAtFocusedItem(m_Name, item->GetName());
    }
    RefreshForPersonage();
    AutoPickNextItem();
    return true;
}

// A quest item that is not ISpy, picked without animation, only becomes the requested item and
// sets `ItemRequested`, with no effect and no hiding. Every other pick hides the item and starts
// an effect at timer 1.0. A quest item among these is also requested, and when it has about text
// but no click-use text, the block widget shows and the state becomes `PickShowing`.
bool CRoomBase::PickItem(CSpyItem* item, bool animate) {
    if (m_State != Playing || !item || !(item->IsQuestItem() || item->IsISpyItem()))
        return false;
    std::string clickUse, about;
    if (m_pPersonage) {
        m_pPersonage->SetFocusedItem(item->GetName());
        clickUse = m_pPersonage->GetFocusedItemClickUseText();
        about = m_pPersonage->GetFocusedItemAbout();
    }
    if (item->IsQuestItem() && !item->IsISpyItem() && !animate) {
        m_pRequestedItem = item;
        if (m_pPersonage)
            m_pPersonage->OnPickFocusedItem();
        m_State = ItemRequested;
    } else {
        item->SetVisible(false);
        if (item == m_pHintItem)
            StopHint();
        m_PickEffects.emplace_back(item, 1.0f);
        if (item->IsQuestItem()) {
            m_pRequestedItem = item;
            item->SetMagicStars(false);
            if (clickUse.empty() && !about.empty()) {
                ShowBlockWidget(true);
                m_State = PickShowing;
            }
        }
    }
    PlayPickSound(*item, clickUse);
    m_bSharedMouseInside = m_bSharedMouseOutside = true;
    CollectHintItems();
    return true;
}

// Priority: the item's own pick sound, then the good-click sound for non-quest items, then the
// clue or card sound chosen by click-use text when loaded, else the quest pick sound.
void CRoomBase::PlayPickSound(const CSpyItem& item, const std::string& clickUse) {
    if (aSound* own = item.GetSound(CSpyItem::PickSound)) {
        Play(own);
        return;
    }
    if (!item.IsQuestItem()) {
        Play(m_Sounds[SoundClickGood]);
        return;
    }
    aSound* sound = m_Sounds[SoundPickQuestItem];
    if (clickUse == "EVIDENCE" && m_Sounds[SoundFoundClue])
        sound = m_Sounds[SoundFoundClue];
    else if (clickUse == "INVCARD" && m_Sounds[SoundFoundInvCard])
        sound = m_Sounds[SoundFoundInvCard];
    Play(sound);
}

// Moves a bit-2 quest item straight onto the cursor with no pick effect, and stops the hint if it
// pointed at that item.
bool CRoomBase::TakeItemOnCursor(CSpyItem* item) {
    if (m_State != Playing || !item || !item->IsQuestItemBit2())
        return false;
    if (m_pPersonage) {
        m_pPersonage->SetFocusedItem(item->GetName());
        m_pPersonage->OnPickFocusedItem();
    }
    aSound* own = item->GetSound(CSpyItem::PickSound);
    Play(own ? own : m_Sounds[SoundPickItemOnCursor]);
    item->SetMagicStars(false);
    SetItemOnCursor(item, nullptr);
    if (item == m_pHintItem)
        StopHint();
    return true;
}

// Tries only the first item, in list order, that can auto-pick and that the personage may pick.
// Focus is left on the last item checked.
bool CRoomBase::AutoPickNextItem() {
    if (m_State != Playing)
        return false;
    for (size_t i = 0; i < m_Items.GetItemCount(); ++i) {
        CSpyItem* item = m_Items.GetItemAt(i);
        if (!item->CanAutoPick() || !m_pPersonage)
            continue;
        m_pPersonage->SetFocusedItem(item->GetName());
        if (m_pPersonage->CanPickFocusedItem())
            return PickItem(item, false);
    }
    return false;
}

// Passes over the items repeat until a pass sets no `again`; a door use or an inventory
// application ends the pass early and starts a new one. Picks go straight to the inventory and let
// the pass continue. `clickUsed` allows each door one use per call and `applied` each pair one
// try, so the loop ends. Returns whether anything changed.
bool CRoomBase::ProcessAutoActions() {
    if (m_State != Playing)
        return false;
    CPersonage* personage = CurrentPersonage();
    bool changed = false;
    std::set<std::string> clickUsed;
    // An item that takes an inventory item back each time could qualify for ever: each pair is tried
    // once per call.
    std::set<std::pair<std::string, std::string>> applied;
    for (bool again = true; again;) {
        again = false;
        for (size_t i = 0; i < m_Items.GetItemCount() && !again; ++i) {
            CSpyItem* item = m_Items.GetItemAt(i);
            // Stepped with zero time so that each item's state is current before it is checked.
            item->FrameMove(0);
            if (personage)
                personage->SetFocusedItem(item->GetName());
            if (!item->IsVisible() || item->IsInInventory() || !personage)
                continue;
            if (personage->CanPickFocusedItem() && PickItem(item, false)) {
                personage->OnPickFocusedItem();
                PutPickedItemToInventory();
                changed = true;
                continue;
            }
            if (IsDoorOrZoom(*item) && personage->IsFocusedItemUsedOnSelf() &&
                clickUsed.insert(item->GetName()).second) {
                // A door used before changes nothing by being used once more.
                changed |= personage->GetItemUseCount(m_Name, item->GetName()) == 0;
                item->ClickUse();
                personage->OnClickAtFocusedItem(m_Name, item->GetName());
                again = true;
                continue;
            }
            // A false result leaves `again` false, and the pass goes on to the next item.
            again = ApplyInventoryItem(*personage, *item, applied);
            changed |= again;
        }
    }
    RefreshForPersonage();
    return changed;
}

// A confirmed solve that could do nothing says so: in the personage's words of what the room still
// waits for, or, with nothing waited for, in the words every room shares that nothing is left for it.
bool CRoomBase::SolveRoom() {
    // Nothing changed, so the player is told why.
    if (SolveWithCarriedFindHeld())
        return true;
    const std::string needed = StillNeededText();
    ShowMessage(needed.empty() ? SOLVE_NOTHING_LEFT_TEXT : needed);
    return false;
}

// A find on the pointer is out of the strip, where a room's solve takes what it uses: a solve that lays
// the find in its place would leave it in hand as well. It lies in the strip, and the hand is empty,
// while the room solves. A solve that changes something leaves it where the solve left it (in the strip,
// or used); one that changes nothing leaves it in hand as it was, the strip scrolled as it was.
bool CRoomBase::SolveWithCarriedFindHeld() {
    CSpyItem* carried = m_pCursorItem;
    CPersonage* personage = CurrentPersonage();
    if (!carried || !carried->IsQuestItem() || !personage)
        return ProcessAutoActions();
    CInventory& strip = personage->GetInventory();
    // A copy kept so that the strip's order and scroll can be put back if nothing changes.
    const CInventory before = strip;
    const bool added = !strip.HasItem(carried->GetName());
    if (added)
        strip.AddItem(carried);
    // Cleared directly, so the auto actions see an empty hand. If they put a new item on the
    // cursor, that item is kept and the old one is not restored.
    m_pCursorItem = nullptr;
    const bool changed = ProcessAutoActions();
    if (m_pCursorItem)
        return changed;
    m_pCursorItem = carried;
    // A change, or a find that cannot be taken back out of the strip, empties the hand. Otherwise,
    // when the strip holds the same items as before, the saved copy and its layout are restored.
    if (changed || (added && !strip.RemoveItem(carried->GetName()))) {
        SetItemOnCursor(nullptr, nullptr);
    } else if (strip.GetItems() == before.GetItems()) {
        strip = before;
        strip.UpdateLayout();
    }
    return changed;
}

// Returns the first unfinished win item's bad-use words, taking only items that are hidden or
// locked. Failing that, it returns the click-left text when a visible click is still open, else an
// empty string.
std::string CRoomBase::StillNeededText() const {
    const CPersonage* personage = CurrentPersonage();
    if (!personage)
        return {};
    for (size_t i = 0; i < m_Items.GetItemCount(); ++i) {
        const CSpyItem* item = m_Items.GetItemAt(i);
        // One in sight and free waits for the player's own click, not for a thing still missing.
        if (!item->IsWinItem() || item->IsWin() || (item->IsVisible() && !item->IsLocked()))
            continue;
        const CPersonage::CItemInfo* info = personage->FindItemInfo({m_Name, item->GetName()});
        if (info && !info->m_BadUse.empty())
            return info->m_BadUse;
    }
    return HasClickLeftInSight(*personage) ? SOLVE_CLICK_LEFT_TEXT : std::string();
}

// The room's task still asks for a click on an item the player can see and click: a solve leaves that
// click to the player, and "nothing is left" would be untrue.
bool CRoomBase::HasClickLeftInSight(const CPersonage& personage) const {
    // A room the personage has no info for has no click left.
    const CPersonage::CRoomInfo* room = personage.FindRoomInfo(m_Name);
    if (!room)
        return false;
    for (const CFindItemsGroup& line : room->m_TaskList)
        for (const CFindItem& entry : line.GetItems()) {
            const CSpyItem* item = m_Items.FindItem(entry.GetItemName());
            if (entry.GetType() == CFindItem::TypeClick && !entry.IsComplete() && item && item->IsVisible() &&
                !item->IsLocked())
                return true;
        }
    return false;
}

// Returns true only when the item took the inventory item. It needs a used-item name, this room
// and item as the personage's use-to key, the item in the inventory, and a pair not yet tried this
// call.
bool CRoomBase::ApplyInventoryItem(CPersonage& personage, CSpyItem& item,
                                   std::set<std::pair<std::string, std::string>>& applied) {
    const std::string used = item.GetUsedItem();
    if (used.empty())
        return false;
    std::string room, name;
    // Only the item part of the full name is used for the inventory checks; the full name goes to
    // `ApplyItem`.
    SplitFullItemName(used, room, name);
    CInventory& inventory = personage.GetInventory();
    if (personage.GetItemUseTo(name) != CPersonage::ItemKey(m_Name, item.GetName()) ||
        !inventory.HasItem(name) || !applied.emplace(name, item.GetName()).second)
        return false;
    // The inventory item leaves only when the item takes it.
    if (!item.ApplyItem(used))
        return false;
    CSpyItem* carried = inventory.RemoveItem(name);
    personage.OnUseInventoryItemToFocusedItem(name);
    if (carried && carried->IsNotVanishOnApply())
        inventory.AddItem(carried);
    return true;
}

// Shows the cursor room form the same way `MoveCursorItem` moves it: visible only for this call,
// and only inside the active rectangle. Otherwise the carried item's icon is drawn.
void CRoomBase::RenderCursorItem() {
    if (!IsActive() || !m_pCursorItem)
        return;
    if (m_pCursorRoomForm && MouseInActiveRect()) {
        m_pCursorRoomForm->SetVisible(true);
        m_pCursorRoomForm->Render();
        m_pCursorRoomForm->SetVisible(false);
    } else {
        m_pCursorItem->RenderIcon();
    }
}
