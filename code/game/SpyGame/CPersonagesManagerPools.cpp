#include "game/SpyGame/CPersonagesManager.h"

#include "game/SpyGame/CSpyItem.h"
#include "game/SpyGame/CSpyItemManager.h"
#include "game/SpyGame/Rooms/CRoomBase.h"
#include "game/SpyGame/Rooms/CRoomsManager.h"

#include <array>
#include <vector>

namespace {

// A level is the mean of byte levels, so one slot per byte value holds every level a room can have.
constexpr size_t LevelSlots = 256;

// How many of a group's items are candidates and, when any is, their mean level rounded half up.
struct GroupShape {
    u32 candidates = 0;
    u32 level = 0;
};

GroupShape ShapeOf(const CSpyItemManager::ItemList& members) {
    GroupShape shape;
    u32 sum = 0;
    for (const CSpyItem* item : members)
        if (item->IsISpyItem()) {
            ++shape.candidates;
            sum += item->DiffLevel();
        }
    if (shape.candidates)
        shape.level = u32(double(sum) / double(shape.candidates) + 0.5);
    return shape;
}

bool IsLoneCandidate(const CSpyItem& item) {
    return item.IsISpyItem() && item.GetISpyGroup().empty();
}

// One group per hidden-object group of the room, at the rounded mean level of its candidates, then
// one group per candidate that belongs to none, at its own level. The groups are counted per level
// first, so that each level's vector, like each group, allocates once and every group is built where
// it stays.
void FillPool(CSpyItemManager& items, CPersonagesManager::LevelPools& pool) {
    std::vector<GroupShape> shapes;
    shapes.reserve(items.GetISpyGroups().size());
    std::array<u32, LevelSlots> counts{};
    for (const auto& [name, members] : items.GetISpyGroups()) {
        shapes.push_back(ShapeOf(members));
        counts[shapes.back().level] += shapes.back().candidates ? 1 : 0;
    }
    for (items.FirstItem(); !items.IsCursorAtEnd(); items.NextItem())
        if (IsLoneCandidate(*items.GetCursorItem()))
            ++counts[items.GetCursorItem()->DiffLevel()];
    std::array<std::vector<CFindItemsGroup>*, LevelSlots> levels{};
    for (size_t level = 0; level < LevelSlots; ++level)
        if (counts[level]) {
            levels[level] = &pool[u32(level)];
            levels[level]->reserve(counts[level]);
        }
    auto shape = shapes.begin();
    for (const auto& [name, members] : items.GetISpyGroups()) {
        const GroupShape& made = *shape++;
        if (!made.candidates)
            continue;
        CFindItemsGroup& group = levels[made.level]->emplace_back();
        group.SetGroupName(members.front()->GetISpyGroup());
        group.ReserveItems(made.candidates);
        for (const CSpyItem* item : members)
            if (item->IsISpyItem())
                group.AddItem(item->GetName(), CFindItem::TypePick);
    }
    for (items.FirstItem(); !items.IsCursorAtEnd(); items.NextItem()) {
        const CSpyItem* item = items.GetCursorItem();
        if (IsLoneCandidate(*item))
            levels[item->DiffLevel()]->emplace_back(item->GetName(), CFindItem::TypePick);
    }
}

} // namespace

void CPersonagesManager::BuildISpyPools(bool fullRebuild) {
    CRoomsManager* rooms = m_pRoomsManager;
    if (fullRebuild || !rooms) {
        m_Pools.clear();
    } else {
        for (auto it = m_Pools.begin(); it != m_Pools.end();) {
            bool registered = rooms->HasRoom(it->first);
            bool drop =
                registered ? rooms->GetRoom(it->first)->IsEveryFullReset() : !rooms->IsSharedRoom(it->first);
            it = drop ? m_Pools.erase(it) : std::next(it);
        }
    }
    if (!rooms)
        return;
    for (const auto& [name, room] : rooms->GetRooms()) {
        LevelPools& pool = m_Pools[name];
        if (!fullRebuild && rooms->IsSharedRoom(name) && !pool.empty())
            continue;
        pool.clear();
        FillPool(room->GetItemManager(), pool);
    }
}
