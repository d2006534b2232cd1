/*
 * Common ground for story events: reading the keys every event shares, deciding whether the event
 * may start, and keeping its done flag. ReadFromIniFile reads each key in the mode GetKeyMode
 * gives it and turns item lists into questions. CanStart tests the conditions in a fixed order,
 * asking the manager's CStoryAnswers, which numbers each question the first time it is asked.
 * Changes of the done flag are reported to the manager under the event's index.
 */
#include "game/SpyGame/Events/CSpyEventBase.h"

#include "game/SaveLoadSystem.h"
#include "game/SpyGame/CRoomItemLookup.h"
#include "game/SpyGame/Events/CSpyEventsManager.h"
#include "game/SpyGame/Events/CStoryWorld.h"
#include "tk2v/file/aOptionsFile.h"
#include "tk2v/util/log.h"

const u8* CSpyEventBase::LoadSelf(SaveLoadSystem& sys, const u8* pos) {
    u8 done = m_done;
    pos = sys.readU8(pos, done);
    // SetDoneFlag is used rather than a plain assignment, so the manager hears of a changed flag.
    SetDoneFlag(done);
    return pos;
}

u8* CSpyEventBase::SaveSelf(SaveLoadSystem& sys, u8* pos) {
    return sys.writeU8(pos, m_done);
}

void CSpyEventBase::SetDoneFlag(u8 done) {
    // Setting the same value again reports nothing.
    if (done == m_done)
        return;
    m_done = done;
    if (m_manager)
        m_manager->DoneFlagChanged(m_index, done);
}

void CSpyEventBase::Init(CStoryWorld* investigation, CSpyEventsManager* manager) {
    m_investigation = investigation;
    m_manager = manager;
}

void CSpyEventBase::ReadFromIniFile(aOptionsFile& ini) {
    // Before Init has given an investigation, nothing is read and the earlier values stay.
    if (!m_investigation)
        return;
    ReadStringKey(ini, "EventName", Optional, "", m_eventName);
    ReadStringKey(ini, "Location", GetKeyMode(KeyLocation), "", m_location);
    ReadFlagKey(ini, "NotInCloseUp", GetKeyMode(KeyNotInCloseUp), 0, m_notInCloseUp);
    ReadListKey(ini, "AfterEvents", GetKeyMode(KeyAfterEvents), m_afterEvents);
    ReadListKey(ini, "BeforeEvents", GetKeyMode(KeyBeforeEvents), m_beforeEvents);
    ReadListKey(ini, "WinItemsList", GetKeyMode(KeyWinItemsList), m_winItemsList);
    ReadFlagKey(ini, "WaitCloseMessage", GetKeyMode(KeyWaitCloseMessage), 0, m_waitCloseMessage);
    ReadStringKey(ini, "ItemInInventory", GetKeyMode(KeyItemInInventory), "", m_itemInInventory);
    ReadListKey(ini, "VisibilityItems", GetKeyMode(KeyVisibilityItems), m_visibilityItems);
    ReadStringKey(ini, "Personage", GetKeyMode(KeyPersonage), "", m_personage);
    m_winItems = ParseEntries(m_winItemsList, CStoryAnswers::WinItem);
    m_visibility = ParseEntries(m_visibilityItems, CStoryAnswers::ItemVisible);
    SetQuestions();
    // The resolved event lists are emptied and the count reset, so the next CanStart looks the
    // names up again.
    m_afterFound.clear();
    m_beforeFound.clear();
    m_eventsWhenFound = 0;
}

// "[!][@personage:]room:item", the personage only where it is allowed; without a ':' the remainder is
// an item with no room.
std::vector<CSpyEventBase::ItemEntry> CSpyEventBase::ParseEntries(const StringList& entries,
                                                                  CStoryAnswers::Kind kind) {
    std::vector<ItemEntry> parsed;
    parsed.reserve(entries.size());
    for (const std::string& text : entries) {
        ItemEntry entry;
        // For example, "!@anna:hall:key" gives negate, personage "anna", room "hall" and item
        // "key". A personage is taken only for win items; in visibility entries an '@' stays part
        // of the name.
        entry.negate = !text.empty() && text[0] == '!';
        CStoryAnswers::Question& question = entry.asked.question;
        question.kind = kind;
        std::string_view rest = std::string_view(text).substr(entry.negate ? 1 : 0);
        if (kind == CStoryAnswers::WinItem && !rest.empty() && rest[0] == '@') {
            const size_t colon = rest.find(':');
            question.personage =
                rest.substr(1, colon == std::string_view::npos ? std::string_view::npos : colon - 1);
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
        SplitFullItemName(rest, question.room, question.item);
        parsed.push_back(std::move(entry));
    }
    return parsed;
}

// Unnumbered, as the entries are: a number stands for the question it was given for.
void CSpyEventBase::SetQuestions() {
    m_messageShown = {{CStoryAnswers::MessageShown, "", "", ""}};
    m_historyEmpty = {{CStoryAnswers::HistoryEmpty, "", "", ""}};
    m_personageIs = {{CStoryAnswers::PersonageIs, m_personage, "", ""}};
    m_inInventory = {{CStoryAnswers::InInventory, "", "", m_itemInInventory}};
}

// Numbered the first time it is asked: of the many questions of a case's events, a walk asks only
// those up to each event's first failing condition.
CStoryAnswers::Answer CSpyEventBase::Ask(const Asked& asked) const {
    if (!m_manager)
        return CStoryAnswers::Ask(*m_investigation, asked.question);
    CStoryAnswers& answers = m_manager->GetAnswers();
    if (asked.number == CStoryAnswers::Unnumbered)
        asked.number = answers.Number(asked.question);
    return answers.Get(*m_investigation, asked.number);
}

const std::string* CSpyEventBase::FindKey(const aOptionsFile& ini, const char* key, KeyMode mode) const {
    const std::string* value = ini.findValue(key);
    // In both logged cases the value found, or null, is still returned.
    if (value && mode == NotUsed)
        log("Event system: warning, key '%s' in event '%s' not used.", key, GetClassName().c_str());
    else if (!value && mode == Required)
        log("Event system: not found required key '%s' in event '%s'!", key, GetClassName().c_str());
    return value;
}

void CSpyEventBase::ReadIntKey(aOptionsFile& ini, const char* key, KeyMode mode, i32 def, i32& out) {
    const std::string* value = FindKey(ini, key, mode);
    out = value ? aOptionsFile::toInt(*value) : def;
}

void CSpyEventBase::ReadFlagKey(aOptionsFile& ini, const char* key, KeyMode mode, u8 def, u8& out) {
    i32 value = 0;
    ReadIntKey(ini, key, mode, def, value);
    // Any nonzero value becomes 1: a value of 5 reads as set.
    out = value != 0;
}

void CSpyEventBase::ReadStringKey(aOptionsFile& ini, const char* key, KeyMode mode, const std::string& def,
                                  std::string& out) {
    const std::string* value = FindKey(ini, key, mode);
    out = value ? *value : def;
}

void CSpyEventBase::ReadListKey(aOptionsFile& ini, const char* key, KeyMode mode, StringList& out) {
    // The list is cleared first, so an absent key leaves it empty.
    out.clear();
    if (const std::string* value = FindKey(ini, key, mode))
        aOptionsFile::splitList(out, *value);
}

bool CSpyEventBase::CanStart() {
    if (!m_investigation)
        return false;
    // The checks return at the first one that fails. With WaitCloseMessage set, the event waits
    // while a message is shown.
    if (Uses(KeyWaitCloseMessage) && m_waitCloseMessage && Holds(m_messageShown))
        return false;
    if (Uses(KeyPersonage) && !m_personage.empty() && !Holds(m_personageIs))
        return false;
    if (!IsInItsRoom())
        return false;
    // NotInCloseUp requires the room history to be empty.
    if (Uses(KeyNotInCloseUp) && m_notInCloseUp && !Holds(m_historyEmpty))
        return false;
    // Named events are looked up only once the earlier checks have passed.
    FindNamedEvents();
    if (Uses(KeyAfterEvents) && !CheckEventsDone(m_afterFound, true))
        return false;
    if (Uses(KeyBeforeEvents) && !CheckEventsDone(m_beforeFound, false))
        return false;
    if (Uses(KeyItemInInventory) && !m_itemInInventory.empty() && !Holds(m_inInventory))
        return false;
    if (Uses(KeyWinItemsList) && !m_winItems.empty() && !CheckWinItemsList())
        return false;
    // Visibility comes last because it can mark the event done.
    if (Uses(KeyVisibilityItems) && !m_visibility.empty())
        return CheckVisibilityItems();
    return true;
}

bool CSpyEventBase::IsInItsRoom() const {
    // With Location unused or empty any room passes; otherwise the current room must be named
    // exactly so, and having no current room fails.
    if (GetRoomCondition().empty())
        return true;
    const std::string* room = m_investigation->GetCurrentRoomName();
    return room && *room == m_location;
}

const std::string& CSpyEventBase::GetRoomCondition() const {
    static const std::string none;
    return Uses(KeyLocation) ? m_location : none;
}

void CSpyEventBase::FindNamedEvents() const {
    // Names are looked up again only when the manager's event count has changed, so events added
    // later are picked up.
    if (!m_manager || m_manager->GetEventCount() == m_eventsWhenFound)
        return;
    m_eventsWhenFound = m_manager->GetEventCount();
    for (auto [names, found] :
         {std::pair{&m_afterEvents, &m_afterFound}, {&m_beforeEvents, &m_beforeFound}}) {
        found->clear();
        for (const std::string& name : *names)
            if (const CSpyEventBase* event = m_manager->FindEvent(name))
                found->push_back(event);
    }
}

// Every named event that exists must be done (or, for `done` false, not done); unknown names pass.
bool CSpyEventBase::CheckEventsDone(const EventList& events, bool done) {
    for (const CSpyEventBase* event : events)
        if (event->IsDone() != done)
            return false;
    return true;
}

bool CSpyEventBase::CheckWinItemsList() const {
    for (const ItemEntry& entry : m_winItems)
        if (!CheckWinItem(entry))
            return false;
    return true;
}

// A missing item holds whatever the negation: the entry names something this game lacks.
bool CSpyEventBase::CheckWinItem(const ItemEntry& entry) const {
    const CStoryAnswers::Answer answer = Ask(entry.asked);
    // For example, "!hall:key" answered No gives (false) != true, so the entry holds.
    return answer == CStoryAnswers::Missing || (answer == CStoryAnswers::Yes) != entry.negate;
}

bool CSpyEventBase::CheckVisibilityItems() {
    for (size_t i = 0; i < m_visibility.size(); ++i) {
        const ItemEntry& entry = m_visibility[i];
        const CStoryAnswers::Answer answer = Ask(entry.asked);
        if (answer == CStoryAnswers::Missing) {
            // The event can never start: it names an item this investigation does not have.
            SetDone();
            log("CSpyEventBase::CheckVisibilityItems(). Item '%s' not exist!",
                m_visibilityItems[i].c_str() + (entry.negate ? 1 : 0));
            return false;
        }
        // A Yes on a negated entry, or any other answer on a plain one, keeps the event from
        // starting.
        if ((answer == CStoryAnswers::Yes) == entry.negate)
            return false;
    }
    return true;
}
