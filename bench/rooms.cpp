// Rooms and personages of an investigation of 30 rooms of 200 items each (50 hidden-object groups of
// three and 50 lone candidates per room) and 4 personages with a script for every room, each figure
// beside its baseline in the same run:
//  - ResetForNewGame (pools built from every room's items, then each personage resets and draws 8
//    groups per room and builds its task lists) beside copying the pools' ready-made candidate groups,
//    the least a new game must do to have fresh pools (target: within 3x); and BuildISpyPools alone,
//    the part of ResetForNewGame that the copy stands for, beside the same copy. The copy reads no item
//    and draws nothing, so each is also timed beside a baseline of the same work written plainly:
//      - the pools alone beside the copy plus a walk over every item that reads what building the
//        pools reads of it (its candidate flag, level, group name and name, and each group's members),
//        the 6,000 items lying apart in memory as a loaded room lays them;
//      - ResetForNewGame beside the copy, the same walk, and then, per personage and room in the same
//        order, 8 groups drawn from the copy with the same random numbers, level table and fallback
//        search, each moved out of its level's vector and erased from it, the draws copied into a task
//        list and shuffled over the same random numbers. What it leaves out: resetting each
//        personage's item and room texts from its script, its inventory and named values, and the
//        room lookup for named quest groups (none here), which a new game does as well;
//  - 1,000 CRoomsManager::GetItemByFullName lookups of "room:item" names beside the same 1,000
//    CSpyItemManager::GetItem calls on rooms found before timing (target: within 1.3x);
//  - LoadInvestigationScripts of the 124 scripts (one per room and one for the investigation, per
//    personage, all present): "_rooms.list" read, then per personage and script one look for the file
//    (a plain file, else in a pack) that also reads it and parses it into an aOptionsFile, and per
//    section its record: the room record's texts, numbers and find lists, or a new item record (four
//    texts, the use target split, two lists of change scripts split and parsed, one of state scripts)
//    stored in the personage's map by room and item, each key looked up once. Beside it
//    aOptionsFile::load of the same 124 files (each opened, read and parsed, no section read), the
//    least any reader of them does (target: within 1.5x).
#include "BenchCase.h"
#include "BenchFolder.h"
#include "BenchRatio.h"
#include "game/CResManager.h"
#include "game/SpyGame/CPersonage.h"
#include "game/SpyGame/CPersonagesManager.h"
#include "game/SpyGame/CSpyItem.h"
#include "game/SpyGame/CSpyItemManager.h"
#include "game/SpyGame/Rooms/CRoomBase.h"
#include "game/SpyGame/Rooms/CRoomsManager.h"
#include "tk2v/file/aOptionsFile.h"
#include "tk2v/gfx/aApplication.h"
#include "tk2v/gfx/aGraphServer.h"
#include "tk2v/platform/Random.h"

#include <benchmark/benchmark.h>

#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kRooms = 30, kGroups = 50, kLone = 50, kLookups = 1000;
const char* const kPersonages[] = {"Ann", "Bob", "Cid", "Dee"};

std::string roomName(int room) {
    return "room" + std::to_string(room);
}

void writeInvestigation(const bench::TempFolder& folder) {
    std::string list;
    for (int room = 0; room < kRooms; ++room) {
        const std::string name = roomName(room);
        list += name + "\n";
        std::string items;
        for (int group = 0; group < kGroups; ++group)
            for (int member = 0; member < 3; ++member) {
                const std::string g = std::to_string(group);
                items.append("[G").append(g).append("_").append(std::to_string(member));
                items.append("]\nIsISpyItem = 1\nDiffLevel = ").append(std::to_string((group + member) % 3));
                items.append("\nISpyGroup = G").append(g).append("\n");
            }
        for (int lone = 0; lone < kLone; ++lone) {
            items.append("[L").append(std::to_string(lone)).append("]\nIsISpyItem = 1\nDiffLevel = ");
            items.append(std::to_string(lone % 3)).append("\n");
        }
        folder.write(name + "/room.ini", "[Room]\nClass = RoomBase\n");
        folder.write(name + "/objects.ini", "");
        folder.write(name + "/items.ini", items);
        std::string script = "[ROOM]\nFirstEnter = FIRST\nEnterToRoom = AGAIN\nRoomTask = TASK\n"
                             "ISpyItemsCount = 8\nISpyDiffLevel = 5\n[L0]\nAbout = ABOUT\nUseTo = ";
        script.append(name).append(":G0_0\nChangeItemInfoAtUse = About:USED, @ALL:$ROOM:RoomTask:NEXT\n");
        script.append("[L1]\nUseTo = ONESELF\nBadUse = NO\n");
        for (const char* personage : kPersonages)
            folder.write(name + "/" + personage + ".ai", script);
    }
    for (const char* personage : kPersonages)
        folder.write(std::string(personage) + ".ai", "[CASE]\nAbout = CASE_ABOUT\n");
    folder.write("_rooms.list", list);
    folder.write("_investigation.ini",
                 "[Personages]\nPersonagesList = Ann, Bob, Cid, Dee\nStartPersonages = Ann\n");
}

struct World {
    aApplication app;
    std::unique_ptr<aGraphServer> graph;
    std::unique_ptr<CResManager> res;
    bench::TempFolder folder{"bench_rooms"};
    CRoomsManager rooms;
    CPersonagesManager personages;
    std::vector<std::string> fullNames;
    std::vector<std::pair<CSpyItemManager*, std::string>> found;

    World() {
        graph = std::make_unique<aGraphServer>(1024, 768, false, true);
        if (graph->getFatalError())
            return;
        res = std::make_unique<CResManager>(false);
        writeInvestigation(folder);
        bench::loadCase(*res, {{rooms, folder.path, "Demo"}}, &personages);
        personages.CreatePersonages(aOptionsFile(folder.path + "_investigation.ini"), nullptr, &rooms);
        personages.LoadInvestigationScripts(folder.path, "Demo");
        for (int i = 0; i < kLookups; ++i) {
            const std::string room = roomName(i * 7 % kRooms);
            std::string item = "L";
            item.append(std::to_string(i * 13 % kLone));
            fullNames.push_back(room + ":" + item);
            found.emplace_back(&rooms.GetRoom(room)->GetItemManager(), item);
        }
    }

    bool ready() const { return res && rooms.GetRooms().size() == size_t(kRooms); }
};

World& world() {
    static World w;
    return w;
}

void BM_ResetForNewGame(benchmark::State& state) {
    if (!world().ready())
        return state.SkipWithError("no rooms");
    for (auto _ : state) {
        world().personages.ResetForNewGame(false);
        benchmark::DoNotOptimize(world().personages.GetCurrentPersonage());
    }
}

// The first part of ResetForNewGame alone, so that its figure splits into the pools and the personages'
// draws and task lists.
void BM_BuildISpyPools(benchmark::State& state) {
    if (!world().ready())
        return state.SkipWithError("no rooms");
    for (auto _ : state) {
        world().personages.BuildISpyPools(true);
        benchmark::DoNotOptimize(world().personages.GetPools().size());
    }
}

// What building the pools reads of every item of every room, summed so that none of it is skipped.
size_t readCandidates(const CRoomsManager& rooms) {
    size_t sum = 0;
    for (const auto& [name, room] : rooms.GetRooms()) {
        CSpyItemManager& items = room->GetItemManager();
        for (const auto& [group, members] : items.GetISpyGroups())
            for (const CSpyItem* item : members)
                sum += size_t(item->IsISpyItem()) + item->DiffLevel() + item->GetName().size();
        for (items.FirstItem(); !items.IsCursorAtEnd(); items.NextItem()) {
            const CSpyItem* item = items.GetCursorItem();
            sum += size_t(item->IsISpyItem()) + item->DiffLevel() + item->GetISpyGroup().size() +
                   item->GetName().size();
        }
    }
    return sum;
}

// The pools' copy, and with readItems also the items' reading.
void copyPools(benchmark::State& state, bool readItems) {
    if (!world().ready())
        return state.SkipWithError("no rooms");
    world().personages.BuildISpyPools(true);
    const auto pools = world().personages.GetPools();
    for (auto _ : state) {
        auto copy = pools;
        benchmark::DoNotOptimize(copy.size());
        if (readItems)
            benchmark::DoNotOptimize(readCandidates(world().rooms));
    }
}

void BM_CopyCandidateGroups(benchmark::State& state) {
    copyPools(state, false);
}

void BM_CopyAndReadCandidates(benchmark::State& state) {
    copyPools(state, true);
}

// The draw of the personages' lists, written plainly: the level from the table, else the nearest filled
// one below it, else above it.
constexpr u32 kLevelTable[] = {0, 1, 1, 2, 2, 2};
constexpr u32 kDraws = 8, kDiffBound = 5, kLevels = 3;

std::vector<CFindItemsGroup>* filledLevel(CPersonagesManager::LevelPools& pool, u32 level) {
    auto filled = [&](u32 at) {
        auto it = pool.find(at);
        return it != pool.end() && !it->second.empty() ? &it->second : nullptr;
    };
    for (u32 at = level + 1; at-- > 0;)
        if (auto* groups = filled(at))
            return groups;
    for (u32 at = level + 1; at < kLevels; ++at)
        if (auto* groups = filled(at))
            return groups;
    return nullptr;
}

void drawPlainly(CPersonagesManager::LevelPools& pool, std::vector<CFindItemsGroup>& drawn,
                 std::vector<CFindItemsGroup>& task) {
    drawn.clear();
    for (u32 i = 0; i < kDraws; ++i) {
        auto* groups = filledLevel(pool, kLevelTable[u32(platform::rand()) % kDiffBound]);
        if (!groups)
            break;
        auto pick = groups->begin() + std::ptrdiff_t(size_t(platform::rand()) % groups->size());
        drawn.push_back(std::move(*pick));
        groups->erase(pick);
    }
    task.assign(drawn.begin(), drawn.end());
    for (size_t i = 1; i < task.size(); ++i)
        std::swap(task[i], task[size_t(platform::rand()) % (i + 1)]);
}

void BM_SameWorkPlainly(benchmark::State& state) {
    if (!world().ready())
        return state.SkipWithError("no rooms");
    world().personages.BuildISpyPools(true);
    const auto pools = world().personages.GetPools();
    // Kept from one new game to the next, as the personages keep their room records.
    std::vector<std::vector<CFindItemsGroup>> drawn(std::size(kPersonages) * pools.size()),
        tasks(drawn.size());
    for (auto _ : state) {
        auto copy = pools;
        benchmark::DoNotOptimize(readCandidates(world().rooms));
        size_t list = 0;
        for (size_t personage = 0; personage < std::size(kPersonages); ++personage)
            for (auto& [room, pool] : copy) {
                drawPlainly(pool, drawn[list], tasks[list]);
                ++list;
            }
        benchmark::DoNotOptimize(tasks.back().size());
    }
}

void BM_GetItemByFullName(benchmark::State& state) {
    if (!world().ready())
        return state.SkipWithError("no rooms");
    for (auto _ : state)
        for (const std::string& name : world().fullNames)
            benchmark::DoNotOptimize(world().rooms.GetItemByFullName(name));
}

void BM_GetItemOnFoundRoom(benchmark::State& state) {
    if (!world().ready())
        return state.SkipWithError("no rooms");
    for (auto _ : state)
        for (const auto& [items, name] : world().found)
            benchmark::DoNotOptimize(items->GetItem(name));
}

void BM_LoadInvestigationScripts(benchmark::State& state) {
    if (!world().ready())
        return state.SkipWithError("no rooms");
    for (auto _ : state)
        world().personages.LoadInvestigationScripts(world().folder.path, "Demo");
}

void BM_LoadScriptFiles(benchmark::State& state) {
    if (!world().ready())
        return state.SkipWithError("no rooms");
    std::vector<std::string> paths;
    for (const char* personage : kPersonages) {
        for (int room = 0; room < kRooms; ++room)
            paths.push_back(world().folder.path + roomName(room) + "/" + personage + ".ai");
        paths.push_back(world().folder.path + personage + ".ai");
    }
    for (auto _ : state)
        for (const std::string& path : paths) {
            aOptionsFile file;
            file.load(path);
            benchmark::DoNotOptimize(file.getSectionName());
        }
}

// The machine may be shared: repetitions in random order, compared by their medians.
BENCHMARK(BM_ResetForNewGame)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_BuildISpyPools)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_CopyCandidateGroups)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_CopyAndReadCandidates)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_SameWorkPlainly)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_GetItemByFullName)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_GetItemOnFoundRoom)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_LoadInvestigationScripts)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_LoadScriptFiles)->Unit(benchmark::kMicrosecond)->Repetitions(5);

} // namespace

int main(int argc, char** argv) {
    auto figures = bench::run(argc, argv);
    bench::printRatio(figures, "ResetForNewGame", "BM_ResetForNewGame", "BM_CopyCandidateGroups", 3);
    bench::printRatio(figures, "ResetForNewGame, beside the same work written plainly", "BM_ResetForNewGame",
                      "BM_SameWorkPlainly", 3);
    bench::printRatio(figures, "ResetForNewGame, its pools alone", "BM_BuildISpyPools",
                      "BM_CopyCandidateGroups", 3);
    bench::printRatio(figures, "ResetForNewGame, its pools alone, beside the copy and the items' reading",
                      "BM_BuildISpyPools", "BM_CopyAndReadCandidates", 3);
    bench::printRatio(figures, "GetItemByFullName", "BM_GetItemByFullName", "BM_GetItemOnFoundRoom", 1.3);
    bench::printRatio(figures, "LoadInvestigationScripts", "BM_LoadInvestigationScripts",
                      "BM_LoadScriptFiles", 1.5);
    return 0;
}
