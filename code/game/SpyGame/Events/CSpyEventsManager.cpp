/*
 * Builds an investigation's events from an options file by matching each section name against a
 * table of class factories, then indexes them by position, room and name. GetNextEvent reuses the
 * last walk's result when LastWalkHolds finds that nothing it read has changed. Otherwise
 * WalkEvents records the walk's inputs, opens an answers walk, and merges the any-room and
 * current-room lists in file order to find the first startable event. Events report done-flag
 * changes through DoneFlagChanged, which bumps the counter that invalidates the cached walk and
 * keeps the flag copy that SaveSelf writes and LoadSelf reads back in the same order.
 */
#include "game/SpyGame/Events/CSpyEventsManager.h"

#include "game/SaveLoadSystem.h"
#include "game/SpyGame/Events/CStoryWorld.h"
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
#include "game/SpyGame/SaveCounts.h"
#include "tk2v/file/aOptionsFile.h"
#include "tk2v/util/log.h"

#include <boost/make_shared.hpp>

namespace {

// One instantiation per event class, so the table can hold a plain function pointer for each.
template <class Event> boost::shared_ptr<CSpyEventBase> make() {
    return boost::make_shared<Event>();
}

struct Factory {
    const char* key;
    boost::shared_ptr<CSpyEventBase> (*create)();
};

// CreateEvent scans this table in order, so if a key were duplicated its first entry would win;
// the keys are compared with the section names of the file.
const Factory factories[] = {
    {CSpyEventBase::GetClassStaticName(), make<CSpyEventBase>},
    {SpyEvents::EChangePersonages::GetClassStaticName(), make<SpyEvents::EChangePersonages>},
    {SpyEvents::ENpcItemIdent::GetClassStaticName(), make<SpyEvents::ENpcItemIdent>},
    {SpyEvents::EShowMessage::GetClassStaticName(), make<SpyEvents::EShowMessage>},
    {SpyEvents::EEventForItem::GetClassStaticName(), make<SpyEvents::EEventForItem>},
    {SpyEvents::EChangePersonageInfo::GetClassStaticName(), make<SpyEvents::EChangePersonageInfo>},
    {SpyEvents::EEventForComics::GetClassStaticName(), make<SpyEvents::EEventForComics>},
    {SpyEvents::EMagicStarsChanger::GetClassStaticName(), make<SpyEvents::EMagicStarsChanger>},
    {SpyEvents::ESearchFinish::GetClassStaticName(), make<SpyEvents::ESearchFinish>},
    {SpyEvents::ELocationFinish::GetClassStaticName(), make<SpyEvents::ELocationFinish>},
    {SpyEvents::EInvestigationWin::GetClassStaticName(), make<SpyEvents::EInvestigationWin>},
    {SpyEvents::EInvestigationClose::GetClassStaticName(), make<SpyEvents::EInvestigationClose>},
};

} // namespace

boost::shared_ptr<CSpyEventBase> CSpyEventsManager::CreateEvent(const std::string& classKey) {
    for (const Factory& factory : factories)
        if (classKey == factory.key)
            return factory.create();
    return nullptr;
}

void CSpyEventsManager::AddEvents(const std::string& fileName) {
    if (!m_investigation)
        return;
    const std::string investigation = m_investigation->GetInvestigationName();
    setName("SpyEventsManager : " + investigation);
    aOptionsFile ini(fileName);
    for (ini.first(); !ini.isEnd(); ini.nextSection()) {
        const std::string section = ini.getSectionName();
        boost::shared_ptr<CSpyEventBase> event = CreateEvent(section);
        if (!event) {
            log("CSpyEventsManager::AddEvents(). Investigation '%s', not find class for event '%s'",
                investigation.c_str(), section.c_str());
            continue;
        }
        event->Init(m_investigation, this);
        // Before the push_back below, m_events.size() is the position this event will take, so its
        // index, its room-list entry and its m_doneFlags slot agree. For example, the third
        // accepted section gets index 2 even if an unknown section was skipped before it.
        event->SetIndex(u32(m_events.size()));
        event->ReadFromIniFile(ini);
        const std::string& room = event->GetRoomCondition();
        (room.empty() ? m_anyRoom : m_byRoom[room]).push_back(u32(m_events.size()));
        m_events.push_back(event);
        m_doneFlags.push_back(u8(event->IsDone()));
        // emplace leaves an existing entry in place, so FindEvent never returns a later event that
        // shares a name with an earlier one.
        m_byName.emplace(event->GetName(), event.get());
        if (event->GetClassName() != section)
            log("Warning, class '%s' return difference names in methods GetClassStaticName() and "
                "GetClassName().",
                section.c_str());
    }
}

CSpyEventBase* CSpyEventsManager::GetNextEvent() {
    // The room is null without an investigation or a current room; only the any-room events can
    // then start.
    const std::string* room = m_investigation ? m_investigation->GetCurrentRoomName() : nullptr;
    CSpyEventBase* next = LastWalkHolds(room) ? m_lastWalk.found : WalkEvents(room);
    // A null result leaves the previous current event in place.
    if (next)
        m_current = next;
    return next;
}

// The walk's result depends on nothing but the room, the events and their done flags, and the answers
// to the questions it asked: with all of them as they were, a new walk would find the same event.
bool CSpyEventsManager::LastWalkHolds(const std::string* room) const {
    const Walk& last = m_lastWalk;
    return m_investigation && last.investigation == m_investigation && last.events == m_events.size() &&
           last.doneChanges == m_doneChanges && (room ? last.hadRoom && last.room == *room : !last.hadRoom) &&
           m_answers.Unchanged(*m_investigation);
}

CSpyEventBase* CSpyEventsManager::WalkEvents(const std::string* room) {
    // Static so that inRoom can point at an empty list when there is no room or the room names no
    // event.
    static const std::vector<u32> none;
    const std::vector<u32>* inRoom = &none;
    if (room)
        if (const auto found = m_byRoom.find(*room); found != m_byRoom.end())
            inRoom = &found->second;
    Walk& walk = m_lastWalk;
    // The inputs are stored before the walk so that LastWalkHolds can compare them with the next
    // call's.
    walk.investigation = m_investigation;
    walk.hadRoom = room != nullptr;
    walk.room = room ? *room : std::string();
    walk.events = m_events.size();
    walk.doneChanges = m_doneChanges;
    if (m_investigation)
        m_answers.BeginWalk(*m_investigation);
    walk.found = FirstStartable(m_anyRoom, *inRoom);
    // Closing the walk lets Unchanged compare the answers it recorded on the next call.
    m_answers.EndWalk();
    return walk.found;
}

CSpyEventBase* CSpyEventsManager::FirstStartable(const std::vector<u32>& a, const std::vector<u32>& b) const {
    auto i = a.begin(), j = b.begin();
    while (i != a.end() || j != b.end()) {
        // Worked example: with a = {0, 4} and b = {2, 5}, the loop visits 0, 2, 4, 5. An index is
        // in only one list, so the two never tie.
        const bool fromA = j == b.end() || (i != a.end() && *i < *j);
        CSpyEventBase& event = *m_events[*(fromA ? i++ : j++)];
        // The done check comes first, so a done event's conditions are never asked.
        if (!event.IsDone() && event.CanStart())
            return &event;
    }
    return nullptr;
}

CSpyEventBase* CSpyEventsManager::FindEvent(const std::string& name) const {
    const auto found = m_byName.find(name);
    return found == m_byName.end() ? nullptr : found->second;
}

void CSpyEventsManager::ResetAll() {
    for (const auto& event : m_events)
        event->Reset();
    m_current = nullptr;
}

void CSpyEventsManager::DoneFlagChanged(u32 index, u8 done) {
    // The counter moves even for an out-of-range index, which at worst forces a fresh walk.
    ++m_doneChanges;
    if (index < m_doneFlags.size())
        m_doneFlags[index] = done;
}

u32 CSpyEventsManager::IndexOfCurrent() const {
    return m_current ? m_current->GetIndex() : NoEvent;
}

// Each event's record is its done flag, which no event class saves more than: written here from the
// manager's copy of the flags.
u8* CSpyEventsManager::SaveSelf(SaveLoadSystem& sys, u8* pos) {
    // Layout: event count, one byte per event, then the current event's index.
    pos = sys.writeU32(pos, u32(m_events.size()));
    pos = sys.write(pos, m_doneFlags.data(), m_doneFlags.size());
    return sys.writeU32(pos, IndexOfCurrent());
}

const u8* CSpyEventsManager::LoadSelf(SaveLoadSystem& sys, const u8* pos) {
    u32 count = 0;
    pos = sys.readU32(pos, count);
    // A different count is only logged; the shared prefix of records is still applied.
    if (count != m_events.size())
        log("CSpyEventsManager::LoadSelf(). Saved events difference!");
    // Each event's record is its done flag; a count the record cannot hold is damage, and reading on
    // would take billions of steps through bytes that belong to no event.
    if (!countFits(sys, pos, count, 1, "CSpyEventsManager::LoadSelf()")) {
        m_current = nullptr;
        return pos;
    }
    // Records beyond the events held are read into this throwaway event so that pos moves past
    // them; events beyond the saved count keep their flags.
    CSpyEventBase surplus;
    for (u32 i = 0; i < count; ++i)
        pos = (i < m_events.size() ? *m_events[i] : surplus).LoadSelf(sys, pos);
    // A record cut before the index has no current event rather than one read from the next record.
    u32 index = NoEvent;
    if (sys.bytesLeftInRecord(pos) >= 4)
        pos = sys.readU32(pos, index);
    // Any index out of range, NoEvent included, leaves no current event.
    m_current = index < m_events.size() ? m_events[index].get() : nullptr;
    return pos;
}
