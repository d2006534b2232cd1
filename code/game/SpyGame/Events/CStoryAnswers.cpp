/*
 * Answers the story conditions' questions from a CStoryWorld and caches the answers for the length
 * of one walk. Number interns each distinct question, keyed by its kind and three strings, into an
 * entry that points at the map's own key. Between BeginWalk and EndWalk, Get asks each entry at
 * most once, tagging it with the walk counter and listing it in m_asked. Unchanged later asks
 * again only those questions to decide whether the last walk's result still holds.
 */
#include "game/SpyGame/Events/CStoryAnswers.h"

#include "game/SpyGame/CInventory.h"
#include "game/SpyGame/CPersonage.h"
#include "game/SpyGame/CPersonagesManager.h"
#include "game/SpyGame/CRoomItemLookup.h"
#include "game/SpyGame/CSpyItem.h"
#include "game/SpyGame/Events/CStoryWorld.h"

#include <functional>
#include <tuple>

namespace {

CStoryAnswers::Answer Of(bool holds) {
    return holds ? CStoryAnswers::Yes : CStoryAnswers::No;
}

// Null without personages or a current one.
CPersonage* CurrentPersonage(const CStoryWorld& world) {
    const CPersonagesManager* personages = world.GetPersonagesManager();
    return personages ? personages->GetCurrentPersonage() : nullptr;
}

// "TASK" and "ISPY" ask for the room's lists; any other item for the personage's record of it.
bool PersonageRecordHolds(const CPersonage& personage, const std::string& room, const std::string& item) {
    // An item with no info record fails. An item used on the personage needs a use count, and any
    // other item needs a touch count.
    if (item == "TASK")
        return personage.IsRoomTaskListDone(room);
    if (item == "ISPY")
        return personage.IsRoomISpyListDone(room);
    if (!personage.FindItemInfo({room, item}))
        return false;
    if (personage.IsItemUsedOnSelf(room, item))
        return personage.GetItemUseCount(room, item) > 0;
    return personage.GetItemTouchCount(room, item) > 0;
}

} // namespace

bool CStoryAnswers::Question::operator==(const Question& other) const {
    return std::tie(kind, personage, room, item) ==
           std::tie(other.kind, other.personage, other.room, other.item);
}

size_t CStoryAnswers::Hash::operator()(const Question& question) const {
    const std::hash<std::string> hash;
    // Seeded with the kind, then each string is folded in with multiplier 31, so the same text in
    // different fields gives different hashes.
    size_t h = question.kind;
    for (const std::string* part : {&question.personage, &question.room, &question.item})
        h = h * 31 + hash(*part);
    return h;
}

u32 CStoryAnswers::Number(const Question& question) {
    if (const auto found = m_numbers.find(question); found != m_numbers.end())
        return found->second;
    // Map nodes stay put when the table rehashes, so the stored key pointer remains valid. The new
    // number is the entry count; for example, the third distinct question gets 2.
    const auto added = m_numbers.emplace(question, u32(m_entries.size())).first;
    m_entries.push_back({&added->first});
    return added->second;
}

CStoryAnswers::Answer CStoryAnswers::Ask(const CStoryWorld& world, const Question& question) {
    switch (question.kind) {
    case MessageShown:
        return Of(world.IsMessageShown());
    case HistoryEmpty:
        return Of(world.IsHistoryEmpty());
    case PersonageIs: {
        const CPersonage* personage = CurrentPersonage(world);
        return Of(personage && personage->GetName() == question.personage);
    }
    case InInventory: {
        CPersonage* personage = CurrentPersonage(world);
        return Of(personage && personage->GetInventory().HasItem(question.item));
    }
    case WinItem:
        return AskWinItem(world, question);
    case ItemVisible: {
        const CSpyItem* item = world.GetRooms().FindItem(question.room, question.item);
        return item ? Of(item->IsVisible()) : Missing;
    }
    }
    // Reached only for a kind value outside the enum.
    return No;
}

// A personage the personages know is asked for its records; otherwise, a name that is no personage's
// included, the item of the rooms for its win.
CStoryAnswers::Answer CStoryAnswers::AskWinItem(const CStoryWorld& world, const Question& question) {
    const CPersonagesManager* personages = world.GetPersonagesManager();
    // The record branch is taken only for a non-empty name that the personage manager resolves.
    if (const CPersonage* named = personages && !question.personage.empty()
                                      ? personages->GetPersonage(question.personage)
                                      : nullptr)
        return Of(PersonageRecordHolds(*named, question.room, question.item));
    const CSpyItem* item = world.GetRooms().FindItem(question.room, question.item);
    return item ? Of(item->IsWin()) : Missing;
}

CStoryAnswers::Answer CStoryAnswers::Get(const CStoryWorld& world, u32 number) {
    Entry& entry = m_entries[number];
    // This path is answered fresh and not cached. A call for another world during a walk sets
    // m_askedElsewhere, so Unchanged will refuse to reuse that walk.
    if (!m_walking || &world != m_world) {
        m_askedElsewhere = m_askedElsewhere || m_walking;
        return Ask(world, *entry.question);
    }
    // New entries hold walk 0 while m_walk is at least 1 inside a walk, so every entry is asked
    // the first time it is reached.
    if (entry.walk != m_walk) {
        entry.answer = Ask(world, *entry.question);
        entry.walk = m_walk;
        m_asked.push_back(number);
    }
    return entry.answer;
}

void CStoryAnswers::BeginWalk(const CStoryWorld& world) {
    m_world = &world;
    // Incrementing the counter makes every entry's stored answer stale at once, without a pass
    // over the entries.
    ++m_walk;
    m_walking = true;
    m_askedElsewhere = false;
    m_asked.clear();
}

bool CStoryAnswers::Unchanged(const CStoryWorld& world) const {
    // A walk still open, a question asked of another world, or a different world means the cached
    // result cannot stand.
    if (m_walking || m_askedElsewhere || &world != m_world)
        return false;
    for (const u32 number : m_asked)
        if (Ask(world, *m_entries[number].question) != m_entries[number].answer)
            return false;
    return true;
}
