/*
 * Turns the investigation's scripted events into game actions and runs the modal dialog states
 * they open. ProcessEvents takes the next event, marks it done and dispatches on its class name to
 * a Run handler. Each handler reads the event again through Current. It either applies the event
 * at once, or shows a panel dialog and calls Await, which saves the running state in m_savedState.
 * UpdateDialogState polls the open dialog, tip or completion effect each frame. AnswerDialog,
 * CloseDialog, EndComics and EndCompletion restore the saved state, and OnDialogClosed applies
 * what the event left until the player answered.
 */
#include "game/CResManager.h"
#include "game/SpyGame/CDialogSpyGamePanel.h"
#include "game/SpyGame/CInvestigation.h"
#include "game/SpyGame/CPersonage.h"
#include "game/SpyGame/CPersonagesManager.h"
#include "game/SpyGame/CSpyItem.h"
#include "game/SpyGame/Events/EChangePersonageInfo.h"
#include "game/SpyGame/Events/EChangePersonages.h"
#include "game/SpyGame/Events/EEventForComics.h"
#include "game/SpyGame/Events/EEventForItem.h"
#include "game/SpyGame/Events/EInvestigationClose.h"
#include "game/SpyGame/Events/EInvestigationWin.h"
#include "game/SpyGame/Events/ELocationFinish.h"
#include "game/SpyGame/Events/EMagicStarsChanger.h"
#include "game/SpyGame/Events/ENpcItemIdent.h"
#include "game/SpyGame/Events/ESearchFinish.h"
#include "game/SpyGame/Events/EShowMessage.h"
#include "game/SpyGame/Rooms/CEvidenceBox.h"
#include "game/SpyGame/Rooms/CGlobalMap.h"
#include "game/SpyGame/Rooms/CInvCards.h"
#include "game/SpyGame/Rooms/CRoomBase.h"
#include "game/SpyGame/Rooms/CRoomsManager.h"
#include "tk2v/gfx/aImage.h"
#include "tk2v/gfx/aImageManager.h"
#include "tk2v/sound/aSound.h"
#include "tk2v/sound/aSoundManager.h"
#include "tk2v/util/log.h"

#include <algorithm>
#include <list>

using namespace SpyEvents;

namespace {

// Null when the event being run is of another class, so every handler that calls this returns
// without effect when the cast fails.
template <class Event> Event* Current(const CSpyEventsManager& events) {
    return dynamic_cast<Event*>(events.GetCurrentEvent());
}

// Null without a resource manager, for an empty name, or for a name the manager does not hold, so
// a script field left blank just gives a dialog no image.
aImage* Image(CResManager* res, const std::string& name) {
    aImageManager* images = res ? res->getImageManager() : nullptr;
    return images && !name.empty() && images->hasImage(name) ? images->getImage(name) : nullptr;
}

// Same rule as Image, for sounds; callers test the result before calling play or stop.
aSound* Sound(CResManager* res, const std::string& name) {
    aSoundManager* sounds = res ? res->getSoundManager() : nullptr;
    return sounds && !name.empty() && sounds->hasSound(name) ? sounds->getSound(name) : nullptr;
}

} // namespace

// Returns true when the event's class is in the table, whether or not a dialog opened, and false
// for an empty queue or an unlisted class. EndCompletion relies on false to send the player back
// into the current room.
bool CInvestigation::ProcessEvents() {
    CSpyEventBase* event = m_events.GetNextEvent();
    if (!event)
        return false;
    // The event is marked done before dispatch, so a handler that returns early still uses it up.
    event->SetDone();
    const std::string kind = event->GetClassName();
    struct Branch {
        const char* name;
        void (CInvestigation::*run)();
    };
    // Built once; entries without a handler are resolved inline below because they only need the
    // event's text id.
    static const Branch branches[] = {
        {EChangePersonages::GetClassStaticName(), &CInvestigation::RunChangePersonages},
        {ENpcItemIdent::GetClassStaticName(), &CInvestigation::RunNpcItemIdent},
        {EChangePersonageInfo::GetClassStaticName(), &CInvestigation::RunChangePersonageInfo},
        {EShowMessage::GetClassStaticName(), nullptr},
        {EEventForItem::GetClassStaticName(), &CInvestigation::RunEventForItem},
        {EEventForComics::GetClassStaticName(), &CInvestigation::RunEventForComics},
        {EMagicStarsChanger::GetClassStaticName(), &CInvestigation::RunMagicStarsChanger},
        {ESearchFinish::GetClassStaticName(), nullptr},
        {ELocationFinish::GetClassStaticName(), &CInvestigation::RunLocationFinish},
        {EInvestigationWin::GetClassStaticName(), &CInvestigation::RunInvestigationWin},
        {EInvestigationClose::GetClassStaticName(), &CInvestigation::RunInvestigationClose},
    };
    for (const Branch& branch : branches) {
        if (kind != branch.name)
            continue;
        if (branch.run) {
            (this->*branch.run)();
        } else if (auto* message = Current<EShowMessage>(m_events)) {
            ShowMessage(message->GetTextId());
        } else if (auto* search = Current<ESearchFinish>(m_events); search && m_pPanel) {
            RunFinishDialog(m_pPanel->GetSearchFinish(), search->GetTextId(), SearchFinish);
        }
        return true;
    }
    // A plain milestone: done, and the room plays on in this frame.
    return false;
}

// There is only one saved state, so a second Await before the first dialog closes overwrites it,
// and every later restore returns to whichever state was saved last.
void CInvestigation::Await(u32 dialogState) {
    m_savedState = m_state;
    m_state = dialogState;
}

void CInvestigation::RunChangePersonages() {
    auto* event = Current<EChangePersonages>(m_events);
    if (!event)
        return;
    // With no call text or no panel, the change applies at once. Copying m_state into m_savedState
    // first makes the restore at the end of OnEventChangePersonages keep the current state.
    if (event->GetTextId().empty() || !m_pPanel) {
        m_savedState = m_state;
        OnEventChangePersonages();
        return;
    }
    // The personage change itself waits until AnswerDialog sees the player answer the phone call.
    ShowBackdrop(true);
    CDialogPhoneCall& dialog = m_pPanel->GetPhoneCall();
    dialog.SetText(event->GetTextId(), m_name);
    dialog.SetLeftImage(Image(m_pRes, event->GetLeftPersImage()));
    dialog.SetRightImage(Image(m_pRes, event->GetRightPersImage()));
    dialog.Show();
    // OnEventChangePersonages stops this ringtone by looking up the same sound name.
    if (aSound* ringtone = Sound(m_pRes, event->GetRingtone()))
        ringtone->play();
    Await(PhoneCall);
}

void CInvestigation::RunNpcItemIdent() {
    auto* event = Current<ENpcItemIdent>(m_events);
    if (!event || !m_pPanel)
        return;
    ShowBackdrop(true);
    CDialogItemIdent& dialog = m_pPanel->GetItemIdent();
    dialog.SetText(event->GetTextId(), m_name);
    dialog.SetImage(Image(m_pRes, event->GetNpcImage()));
    // The item leaves the current personage's inventory as soon as the dialog opens, not when it
    // closes.
    if (event->IsDelItem())
        if (CPersonage* personage = CurrentPersonage())
            personage->GetInventory().RemoveItem(event->GetItem());
    // Held while the dialog is open; OnDialogClosed clears it for the ItemIdent state.
    m_pIdentifiedItem = m_pRooms ? m_pRooms->GetItemByFullName(event->GetShowItem()) : nullptr;
    dialog.Show();
    PlayDialogSound();
    Await(ItemIdent);
}

void CInvestigation::RunChangePersonageInfo() {
    auto* event = Current<EChangePersonageInfo>(m_events);
    if (!event || !m_pPersonages)
        return;
    // An empty target means the personage being played.
    CPersonage* personage = event->GetTargetPersonage().empty()
                                ? CurrentPersonage()
                                : m_pPersonages->GetPersonage(event->GetTargetPersonage());
    std::string room, item;
    SplitFullItemName(event->GetItem(), room, item);
    if (!personage)
        return;
    // An item part equal to "ROOM" addresses the room's own texts instead of an item's.
    if (item == "ROOM")
        personage->SetRoomText(room, event->GetTypeInfo(), event->GetNewInfo());
    else
        personage->SetItemText({room, item}, event->GetTypeInfo(), event->GetNewInfo());
    // Only the room now on screen is refreshed, so it shows the new text at once.
    if (m_pCurrentRoom && m_pCurrentRoom->GetName() == room)
        m_pCurrentRoom->RefreshForPersonage();
}

void CInvestigation::RunEventForItem() {
    auto* event = Current<EEventForItem>(m_events);
    if (!event)
        return;
    // Without an NPC image there is no dialog, so the hide and show changes apply now. Otherwise
    // OnDialogClosed applies them after the player closes the dialog.
    if (event->GetNpcImage().empty() || !m_pPanel) {
        ApplyEventItemVisibility();
        return;
    }
    ShowBackdrop(true);
    CDialogEventForItem& dialog = m_pPanel->GetEventForItem();
    dialog.SetText(event->GetTextId(), m_name);
    dialog.SetImage(Image(m_pRes, event->GetNpcImage()));
    dialog.Show();
    PlayDialogSound();
    Await(EventForItem);
}

void CInvestigation::RunEventForComics() {
    auto* event = Current<EEventForComics>(m_events);
    if (!event)
        return;
    LeaveCurrentRoom();
    std::string group, track;
    // The music name splits into a group and a track for the scene player.
    SplitFullItemName(event->GetComicsMusic(), group, track);
    if (m_pPanel)
        m_pPanel->GetScenePlayer().PlayScene(m_dataFolder + "Comics/", event->GetComicsName(), true, track,
                                             group);
    // UpdateComics polls the scene player; EndComics then enters the room, restores the state and
    // runs the next event.
    Await(Comics);
}

void CInvestigation::RunMagicStarsChanger() {
    auto* event = Current<EMagicStarsChanger>(m_events);
    if (!event || !m_pRooms)
        return;
    // Names with no matching item are skipped.
    for (const std::string& name : event->GetItems())
        if (CSpyItem* item = m_pRooms->GetItemByFullName(name))
            item->SetMagicStars(event->GetShowStars());
}

// An empty id clears the text. Otherwise the text is set only when the dialog is a search-finish
// or location-finish dialog; any other dialog keeps its text.
void CInvestigation::RunFinishDialog(CInGameDialog& dialog, const std::string& textId, u32 state) {
    if (textId.empty())
        dialog.ClearText();
    else if (auto* search = dynamic_cast<CDialogSearchFinish*>(&dialog))
        search->SetText(textId, m_name);
    else if (auto* location = dynamic_cast<CDialogLocFinish*>(&dialog))
        location->SetText(textId, m_name);
    dialog.Show();
    ShowBackdrop(true);
    PlayDialogSound();
    Await(state);
}

void CInvestigation::RunLocationFinish() {
    auto* event = Current<ELocationFinish>(m_events);
    if (!event || !m_pPanel)
        return;
    // Both flags may be set, and each then makes its own call on the current location: false for
    // disable, true for hide.
    if (auto* map = dynamic_cast<CGlobalMap*>(m_pMap)) {
        if (event->IsDisableOnMap())
            map->DisableLocationForCurrPersonage(m_currentLocation, false);
        if (event->IsHideOnMap())
            map->DisableLocationForCurrPersonage(m_currentLocation, true);
    }
    // Closing this dialog always opens the map, in OnDialogClosed.
    RunFinishDialog(m_pPanel->GetLocFinish(), event->GetTextId(), LocationFinish);
}

void CInvestigation::RunInvestigationWin() {
    auto* event = Current<EInvestigationWin>(m_events);
    if (!event)
        return;
    if (event->IsGoToMap())
        OpenMap();
    else
        LeaveCurrentRoom();
    ShowBackdrop(true);
    // EndCompletion runs once UpdateDialogState sees the effect stop playing.
    if (m_pPanel)
        m_pPanel->GetCompletionEffect().Start(event->IsEndGame());
    Await(Completion);
}

void CInvestigation::RunInvestigationClose() {
    // The count is only logged; closing goes on regardless. There is no Await here, so
    // m_savedState is untouched and Finished stands.
    if (auto* box = dynamic_cast<CEvidenceBox*>(m_pEvidenceBox))
        if (const u32 closed = box->CountClosedItems(); closed > 0)
            log("Warning, remain not opened '%u' items in evidence box!", closed);
    Stop();
    m_state = Finished;
}

void CInvestigation::ShowMessage(const std::string& textId) {
    if (!textId.empty() && m_pPanel)
        m_pPanel->ShowMessage(textId, m_name, true);
}

void CInvestigation::ApplyEventItemVisibility() {
    auto* event = Current<EEventForItem>(m_events);
    if (!event || !m_pRooms)
        return;
    // Hide runs before show, so when both fields name the same item it ends visible.
    if (CSpyItem* item =
            event->GetHideItem().empty() ? nullptr : m_pRooms->GetItemByFullName(event->GetHideItem()))
        item->SetVisible(false);
    if (CSpyItem* item =
            event->GetShowItem().empty() ? nullptr : m_pRooms->GetItemByFullName(event->GetShowItem()))
        item->SetVisible(true);
}

// Reached either at once from RunChangePersonages or from AnswerDialog after the phone call. Both
// paths need m_savedState to hold the state to return to.
void CInvestigation::OnEventChangePersonages() {
    auto* event = Current<EChangePersonages>(m_events);
    if (!event || !m_pPersonages)
        return;
    LeaveCurrentRoom();
    // Departures are handled before arrivals.
    for (const std::string& name : event->GetQuitPersonages())
        m_pPersonages->RemoveActivePersonage(name);
    for (const std::string& name : event->GetNewPersonages())
        m_pPersonages->AddActivePersonage(name);
    auto find = [this](const std::string& name) {
        CPersonage* personage = m_pPersonages->GetPersonage(name);
        if (!personage)
            log("CInvestigation::OnEventChangePersonages(). Personage '%s' not exist!", name.c_str());
        return personage;
    };
    // A transfer needs both personages and the item in the sender's inventory; each miss is logged
    // and the next transfer goes on.
    for (const SpyEvents::StringTriple& send : event->GetSendItems()) {
        CPersonage* from = find(send.from);
        CPersonage* to = find(send.to);
        if (!from || !to)
            continue;
        if (CSpyItem* item = from->GetInventory().RemoveItem(send.item))
            to->GetInventory().AddItem(item);
        else
            log("CInvestigation::FrameMove(). Change personage event, item '%s' not exist!",
                send.item.c_str());
    }
    for (const std::string& entry : event->GetSendFinishedTasks()) {
        // Each entry reads as "personage:task", so "Anna:Find key" completes task "Find key" for
        // Anna. Without a ':' the personage name is empty.
        const CPersonage::ItemKey task = ParseRoomItemPair(entry);
        CPersonage* personage = find(task.first);
        if (personage && !personage->CompleteInvestigationTask(task.second))
            log("CInvestigation::OnEventChangePersonages(). Personage '%s', task '%s' not exist!",
                task.first.c_str(), task.second.c_str());
    }
    if (aSound* ringtone = Sound(m_pRes, event->GetRingtone()))
        ringtone->stop();
    // Without a new personage the one played goes on.
    if (!event->GetNewPersonages().empty())
        SelectPersonage(event->GetNewPersonages().front());
    // With the map it returns before entering the room, hiding the backdrop or restoring
    // m_savedState.
    if (event->IsGoToMap() && m_pMap) {
        OpenMap();
        return;
    }
    EnterRoom(m_pCurrentRoom);
    ShowBackdrop(false);
    m_state = m_savedState;
}

bool CInvestigation::ShowInvCard(const std::string& name) {
    auto* cards = dynamic_cast<CInvCards*>(m_pInvCards);
    boost::shared_ptr<aImage> card = cards ? cards->LoadCardImage(name) : nullptr;
    if (!card || !m_pPanel) {
        log("CInvestigation:ShowInvCard(). Not find investigation card '%s'.", name.c_str());
        return false;
    }
    // m_cardImage owns the image, so the raw pointer given to SetCard stays valid until
    // OnDialogClosed resets it.
    m_cardImage = card;
    ShowBackdrop(true);
    m_pPanel->GetInvCard().SetCard(card.get());
    m_pPanel->GetInvCard().Show();
    Await(InvCard);
    return true;
}

void CInvestigation::SelectPersonage(const std::string& name) {
    // Without a manager this is an empty temporary, kept alive by the const reference. The name is
    // then not found, so the method logs and returns before m_pPersonages is dereferenced.
    const auto& active = m_pPersonages ? m_pPersonages->GetActivePersonages() : std::list<std::string>();
    if (std::find(active.begin(), active.end(), name) == active.end()) {
        log("CInvestigation:SelectPersonage: not find '%s' in active personages list!", name.c_str());
        return;
    }
    m_pPersonages->SelectPersonage(name);
    CPersonage* personage = m_pPersonages->GetPersonage(name);
    if (!m_pPanel || !personage)
        return;
    m_pPanel->SetPersonage(name);
    m_pPanel->SetInventory(&personage->GetInventory());
    m_pPanel->GetMessage().SetIcon(name);
    CPersonage::CInvestigationInfo& info = personage->GetInvestigationInfo();
    m_pPanel->ShowInvestigationTasks(info.m_InvTask, &info.m_TaskGroups, m_name);
}

// Without a panel no scene can play, so the saved state returns at once.
void CInvestigation::UpdateComics(f32 dt) {
    if (!m_pPanel) {
        m_state = m_savedState;
        return;
    }
    m_pPanel->Update(dt);
    if (!m_pPanel->GetScenePlayer().IsActive())
        EndComics();
}

void CInvestigation::EndComics() {
    EnterRoom(m_pCurrentRoom);
    m_state = m_savedState;
    ProcessEvents();
}

// When ProcessEvents handles no further event, the player goes back into the current room.
void CInvestigation::EndCompletion() {
    ShowBackdrop(false);
    m_state = m_savedState;
    if (!ProcessEvents())
        EnterRoom(m_pCurrentRoom);
}

// Null without a panel, and for states with no dialog of their own, such as Tip and Completion,
// which UpdateDialogState handles before calling this.
CDialogBase* CInvestigation::DialogOf(u32 state) const {
    if (!m_pPanel)
        return nullptr;
    CDialogSpyGamePanel& panel = *m_pPanel;
    switch (state) {
    case PhoneCall:
        return &panel.GetPhoneCall();
    case ItemPick:
        return &panel.GetPickItem();
    case EvidencePick:
        return &panel.GetPickEvidence();
    case InvCard:
        return &panel.GetInvCard();
    case ItemIdent:
        return &panel.GetItemIdent();
    case EventForItem:
        return &panel.GetEventForItem();
    case PersonagesHelp:
        return &panel.GetHelpPers();
    case SearchFinish:
        return &panel.GetSearchFinish();
    case LocationFinish:
        return &panel.GetLocFinish();
    case SolveConfirm:
        return &panel.GetSolveConfirm();
    default:
        return nullptr;
    }
}

void CInvestigation::CloseDialog(CDialogBase& dialog) {
    dialog.Hide();
    ShowBackdrop(false);
    m_state = m_savedState;
}

// Runs each frame in a dialog state; the panel and the room keep animating behind the dialog.
void CInvestigation::UpdateDialogState(f32 dt) {
    if (m_pPanel)
        m_pPanel->Update(dt);
    if (m_pCurrentRoom)
        m_pCurrentRoom->FrameMove(dt, true);
    if (m_state == ItemPick && m_pPickedItem)
        m_pPickedItem->FrameMoveObject(dt);
    if (m_state == Tip) {
        if (!m_pPanel || !m_pPanel->GetTipManager().IsTipShown()) {
            ShowBackdrop(false);
            m_state = m_savedState;
        }
        return;
    }
    if (m_state == Completion) {
        if (!m_pPanel || !m_pPanel->GetCompletionEffect().IsPlaying())
            EndCompletion();
        return;
    }
    CDialogBase* dialog = DialogOf(m_state);
    if (!dialog) {
        // Without the panel no dialog can answer: the state it came from goes on.
        m_state = m_savedState;
        return;
    }
    const i32 word = dialog->GetState();
    // A dialog counts as answered on CMD_YES. The two pick dialogs also count as answered once
    // they have hidden themselves, and the solve confirmation also on CMD_NO. Any other state word
    // keeps waiting.
    const bool pick = m_state == ItemPick || m_state == EvidencePick;
    const bool closes = word == CInGameDialog::CMD_YES || (pick && word == CDialogBase::STATE_HIDDEN) ||
                        (m_state == SolveConfirm && word == CInGameDialog::CMD_NO);
    if (closes)
        AnswerDialog(*dialog, word);
}

void CInvestigation::AnswerDialog(CDialogBase& dialog, i32 word) {
    // Read before CloseDialog restores m_savedState, so OnDialogClosed still learns which dialog
    // closed.
    const u32 state = m_state;
    // The phone call skips CloseDialog because OnEventChangePersonages restores the state itself.
    if (state == PhoneCall) {
        dialog.Hide();
        OnEventChangePersonages();
        ShowBackdrop(false);
        return;
    }
    // The room is solved only on yes, and before the dialog closes.
    if (state == SolveConfirm && word == CInGameDialog::CMD_YES && m_pCurrentRoom)
        m_pCurrentRoom->SolveRoom();
    CloseDialog(dialog);
    OnDialogClosed(state);
}

void CInvestigation::OnDialogClosed(u32 state) {
    switch (state) {
    case ItemPick:
    case EvidencePick:
    case InvCard:
        // For all three states the picked pointer and the card image are released, even when no
        // item was moved.
        if (m_pPickedItem && m_pCurrentRoom)
            m_pCurrentRoom->PutPickedItemToInventory();
        m_pPickedItem = nullptr;
        m_cardImage.reset();
        break;
    case ItemIdent:
        // Closing the identification makes the event's open item visible, when one is named and
        // exists.
        if (auto* event = Current<ENpcItemIdent>(m_events);
            event && m_pRooms && !event->GetOpenItem().empty())
            if (CSpyItem* item = m_pRooms->GetItemByFullName(event->GetOpenItem()))
                item->SetVisible(true);
        m_pIdentifiedItem = nullptr;
        break;
    case EventForItem:
        ApplyEventItemVisibility();
        break;
    case SearchFinish:
        if (auto* event = Current<ESearchFinish>(m_events); event && event->IsGoToMap())
            OpenMap();
        break;
    case LocationFinish:
        OpenMap();
        break;
    default:
        break;
    }
}
