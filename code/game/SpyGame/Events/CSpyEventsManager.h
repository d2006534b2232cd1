#pragma once
#include "game/SaveLoadEntity.h"
#include "game/SpyGame/Events/CStoryAnswers.h"

#include <boost/shared_ptr.hpp>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

class CSpyEventBase;
class CStoryWorld;

// The story events of an investigation, in file order: made from "_events.ini" through the class
// factory, chosen one at a time for the runner, reset for a new start and saved as their done flags.
class CSpyEventsManager : public SaveLoadEntity {
public:
    // The current-event index that stands for none.
    static constexpr u32 NoEvent = 0xFFFFFFFF;

    CSpyEventsManager() = default;
    ~CSpyEventsManager() override = default;
    // Moved, never copied: the answers of the conditions refer to their own questions.
    CSpyEventsManager(CSpyEventsManager&&) = default;
    CSpyEventsManager& operator=(CSpyEventsManager&&) = default;

    const u8* LoadSelf(SaveLoadSystem& sys, const u8* pos) override;
    u8* SaveSelf(SaveLoadSystem& sys, u8* pos) override;

    void SetInvestigation(CStoryWorld* investigation) { m_investigation = investigation; }
    // Appends the events of the file's sections; nothing without an investigation.
    void AddEvents(const std::string& fileName);
    // The first event not done whose conditions hold, which becomes current; null (the current event
    // kept) when none does. The answer of the last call stands while nothing it read has changed.
    CSpyEventBase* GetNextEvent();
    CSpyEventBase* FindEvent(const std::string& name) const;
    void ResetAll();
    // A new event of the class with that key; null for an unknown key.
    static boost::shared_ptr<CSpyEventBase> CreateEvent(const std::string& classKey);

    CSpyEventBase* GetCurrentEvent() const { return m_current; }
    size_t GetEventCount() const { return m_events.size(); }
    CSpyEventBase* GetEvent(size_t index) const { return m_events[index].get(); }

    // What the conditions of the events ask of the investigation.
    CStoryAnswers& GetAnswers() { return m_answers; }
    // The event at that index was marked done or not done.
    void DoneFlagChanged(u32 index, u8 done);

private:
    // What a walk over the events read besides the answers to its questions, and what it found.
    struct Walk {
        const CStoryWorld* investigation = nullptr;
        bool hadRoom = false;
        std::string room;
        size_t events = 0;
        u64 doneChanges = 0;
        CSpyEventBase* found = nullptr;
    };

    u32 IndexOfCurrent() const;
    bool LastWalkHolds(const std::string* room) const;
    CSpyEventBase* WalkEvents(const std::string* room);
    // The first event of the two index lists, merged in file order, that is not done and can start.
    CSpyEventBase* FirstStartable(const std::vector<u32>& a, const std::vector<u32>& b) const;

    CStoryWorld* m_investigation = nullptr;
    std::deque<boost::shared_ptr<CSpyEventBase>> m_events;
    // The events' done flags in their order, kept as they change: the events' records in a save,
    // written without a visit to each event.
    std::vector<u8> m_doneFlags;
    // The first event of each name: the conditions of every waiting event name other events, and
    // they are asked on every frame of play.
    std::unordered_map<std::string, CSpyEventBase*> m_byName;
    // Event indexes, ascending, by the room their condition names, and those that name no room: an
    // event of another room cannot start, and the events are asked on every frame of play.
    std::unordered_map<std::string, std::vector<u32>> m_byRoom;
    std::vector<u32> m_anyRoom;
    CSpyEventBase* m_current = nullptr;
    CStoryAnswers m_answers;
    u64 m_doneChanges = 0;
    Walk m_lastWalk;
};
