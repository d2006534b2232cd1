// A case's rooms loaded as the game loads an investigation, for the benchmarks that play rooms: the
// shared rooms, the rooms of each folder, the resources they asked for, then each manager's pass after
// loading and its new-game state.
#pragma once

#include "game/CResManager.h"
#include "game/SpyGame/Rooms/CRoomsManager.h"
#include "tk2v/platform/Random.h"

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

class CPersonagesManager;

namespace bench {

// One rooms manager and the case it loads.
struct CaseRooms {
    CRoomsManager& rooms;
    std::string folder, investigation;
};

// The personages go to the shared rooms, which join the first manager. The seed, when given, seeds the
// random numbers the rooms' new-game state draws from. What runs before the resources runs between the
// rooms' Init and the resource loop, so the pictures of what it makes load there too.
inline void loadCase(CResManager& res, std::initializer_list<CaseRooms> cases,
                     CPersonagesManager* personages = nullptr, std::optional<u32> seed = {},
                     const std::function<void()>& beforeResources = {}) {
    cases.begin()->rooms.LoadSharedRoomsList(personages, nullptr);
    for (const CaseRooms& c : cases)
        c.rooms.Init(c.folder, c.investigation);
    if (beforeResources)
        beforeResources();
    res.BeginLoading();
    while (!res.isDone())
        res.LoadStep();
    for (const CaseRooms& c : cases)
        c.rooms.AfterLoadInitRooms(c.folder);
    if (seed)
        platform::srand(*seed);
    for (const CaseRooms& c : cases)
        c.rooms.ResetRooms(c.folder);
}

} // namespace bench
