// The story side of an investigation, each figure beside its baseline in the same run:
//  - AddEvents of an "_events.ini" of 500 sections: the file parsed into an aOptionsFile, then per
//    section an event made by the class factory (a shared pointer in the manager's deque), each of its
//    base and own keys looked up once in the section (a log line where a required key is missing or
//    an unused one present: none here), the values stored, the lists split, the item entries split
//    into negation, personage, room and item, the event's questions set up, and the event indexed by
//    name and by room; the events freed with the manager.
//    Beside it, the same events made plainly (target: within 2x): the same file parsed into an
//    aOptionsFile, then per section one plain struct (all classes alike) in a vector reserved for
//    them, the section's entries walked once with the options file's cursor (each key and value
//    copied out, as its cursor hands them out), each value stored by its key after string
//    comparisons, the lists split and the item entries split as above, the classes' required keys
//    checked; the structs freed with the vector. The plain side makes no index, since a plain
//    program would look events up by walking them. The bench checks before timing that both sides
//    read the same class, name, location, personage and inventory item for every event. Also
//    beside the file alone (target: within 2x): the same file parsed into an aOptionsFile and every
//    value of every section read once through the cursor, the least any reader of it does.
//  - A frame of play in the demo game's room_Hall with 300 story events whose conditions never hold
//    beside the same frame with no events (target: within 1.3x). The game is the whole demo game
//    (game flow, game object, investigation, panel, rooms) fast-started and clicked from the map into
//    the hall; a frame is CSpyMain::FrameMove in its playing state (the panel, the inventory, the
//    story events asked for the next one, the room's frame, the tip triggers) and CSpyMain::Render
//    of the investigation, in one scene of the graph server that ends with one pixel read back, so
//    the drawing is timed finished (the software GL driver draws on the calling thread, so the
//    frame's CPU time holds it). The two sides differ only in the investigation's events: the
//    300 read from the file, or none. The update alone (FrameMove without the scene) is timed too,
//    so that the drawing cannot hide the cost of the events.
//  - The cost of one event asked: GetNextEvent alone on the hall's 300 events, in the hall, two ways.
//    A walk asks only the events of the current room and those naming none (250 of the 300: the other
//    50 wait for room_Study), each through its conditions up to the first that fails. With nothing
//    changed since the last call (BM_NextEventInHall), the manager asks the world again only the
//    questions the last walk asked, each once however many events asked it, and walks no event. With a
//    done flag of a room_Study event set and reset before each call (BM_NextEventInHallWalked), the
//    flags are as they were but the manager walks the 250 anew, as after any change of the world. The
//    counter "per_event_asked" is the call's time divided by the 250, in seconds. No baseline: the
//    figure is what the update beside no events pays per event.
//  - SaveGame of the demo game (with the hall's 300 events) while the desk close-up (zoom_Desk,
//    opened from the hall) is current: the stream built from every record of the game, its
//    checksum, its scrambling and its write with file_writeFull, beside file_writeFull of the same
//    bytes once, the least any save of them costs (target: within 1.2x, in wall time and in the
//    calling thread's CPU time). file_writeFull writes a file beside the target, syncs it to the
//    disk, renames it over the target and syncs the folder; both sides write into the same scratch
//    folder under the temp dir. The two run in turns in one benchmark, each call timed on its own,
//    and the figures are the medians over every save and every write of the run: the syncs' cost,
//    the kernel's processor time in them included, swings from one moment to the next with what
//    else the machine writes, and so did the ratio of two benchmarks timed apart. What our side adds
//    is the stream's making, about 68,000 instructions (callgrind) for the 5 KB, a third of them the
//    checksum and the scramble, the rest the walk over the game's records and their fields.
#include "../tests/game/SpyGame/Events/StoryFakes.h"
#include "../tests/support/game/DemoGame.h"
#include "BenchFolder.h"
#include "BenchFrame.h"
#include "BenchRatio.h"
#include "game/SpyGame/CDialogMessage.h"
#include "game/SpyGame/Events/CSpyEventBase.h"
#include "game/SpyGame/Events/CSpyEventsManager.h"
#include "tk2v/file/aOptionsFile.h"
#include "tk2v/file/file.h"
#include "tk2v/gfx/aApplication.h"
#include "tk2v/gfx/aGraphServer.h"
#include "tk2v/util/log.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kSections = 500, kHallEvents = 300;

// A case's mix: messages, item events, milestones and location ends, each with the conditions
// such sections carry.
std::string manySections() {
    std::string text;
    for (int i = 0; i < kSections; ++i) {
        const std::string n = std::to_string(i);
        const std::string conditions = "EventName = ev" + n + "\nLocation = room_" + std::to_string(i % 20) +
                                       "\nNotInCloseUp = 1\nAfterEvents = ev" + std::to_string(i / 2) +
                                       "\nWinItemsList = @Ann:room_Hall:TASK, room_Hall:ITEM" + n + "\n";
        switch (i % 4) {
        case 0:
            text += "[ShowMessage]\n" + conditions + "TextId = msg" + n + "\n";
            break;
        case 1:
            text += "[EventForItem]\n" + conditions + "HideItem = room_Hall:A" + n +
                    "\nShowItem = room_Hall:B" + n + "\n";
            break;
        case 2:
            text += "[EventBase]\n" + conditions;
            break;
        default:
            text += "[LocationFinish]\n" + conditions + "TextId = done" + n + "\nHideOnMap = 1\n";
            break;
        }
    }
    return text;
}

// Events of the demo's hall that never start, each failing on another condition as a case's waiting
// events do: another room, an event that has not happened, an item not found, another personage, an
// item not held, a visible item that should be hidden. The events they wait for are others of the
// same file, none of which ever happens.
std::string unstartableHallEvents() {
    std::string text;
    for (int i = 0; i < kHallEvents; ++i) {
        const std::string n = std::to_string(i);
        const std::string next = std::to_string((i + 1) % kHallEvents);
        const std::string after = std::to_string((i + 7) % kHallEvents);
        text += (i % 2 ? "[ShowMessage]\nTextId = HALL_MSG" + n + "\n" : std::string("[EventBase]\n"));
        text += "EventName = hall" + n + "\n";
        switch (i % 6) {
        case 0:
            text += "Location = room_Study\nAfterEvents = hall" + next + "\n";
            break;
        case 1:
            text +=
                "Location = room_Hall\nNotInCloseUp = 1\nAfterEvents = hall" + next + ", hall" + after + "\n";
            break;
        case 2:
            text += "Location = room_Hall\nWinItemsList = room_Hall:HAT, @Ashby:room_Hall:TASK\n";
            break;
        case 3:
            text += "Personage = Nobody\nLocation = room_Hall\n";
            break;
        case 4:
            text += "Location = room_Hall\nItemInInventory = KEY\n";
            break;
        default:
            text +=
                "Location = room_Hall\nBeforeEvents = hall" + after + "\nVisibilityItems = !room_Hall:HAT\n";
            break;
        }
    }
    return text;
}

// --- AddEvents ---

const std::string& eventsFile() {
    static const bench::TempFolder folder("bench_story_events");
    static const std::string path = [] {
        folder.write("_events.ini", manySections());
        return folder.path + "_events.ini";
    }();
    return path;
}

void BM_AddEvents(benchmark::State& state) {
    FakeWorld world;
    for (auto _ : state) {
        CSpyEventsManager manager;
        manager.SetInvestigation(&world);
        manager.AddEvents(eventsFile());
        benchmark::DoNotOptimize(manager.GetEventCount());
    }
}

// --- The same events made plainly ---

// An entry of WinItemsList or VisibilityItems: "[!][@personage:]room:item".
struct PlainEntry {
    bool negate = false;
    std::string personage, room, item;
};

// One struct for every class: the values of the base keys and of the classes' own keys.
struct PlainEvent {
    std::string className, name, location, itemInInventory, personage, textId, npcImage, hideItem, showItem;
    bool notInCloseUp = false, waitCloseMessage = false, disableOnMap = true, hideOnMap = false;
    std::vector<std::string> after, before, winItems, visibility;
    std::vector<PlainEntry> winEntries, visibilityEntries;
    bool hasLocation = false, hasTextId = false;
};

std::vector<PlainEntry> plainEntries(const std::vector<std::string>& texts, bool personageAllowed) {
    std::vector<PlainEntry> entries;
    entries.reserve(texts.size());
    for (std::string_view text : texts) {
        PlainEntry& entry = entries.emplace_back();
        entry.negate = text.starts_with('!');
        text.remove_prefix(entry.negate ? 1 : 0);
        if (personageAllowed && text.starts_with('@')) {
            const size_t colon = text.find(':');
            entry.personage = text.substr(1, colon == text.npos ? text.npos : colon - 1);
            text = colon == text.npos ? std::string_view() : text.substr(colon + 1);
        }
        const size_t colon = text.find(':');
        entry.room = colon == text.npos ? std::string_view() : text.substr(0, colon);
        entry.item = colon == text.npos ? text : text.substr(colon + 1);
    }
    return entries;
}

// The value stored by its key, with one comparison of the key's length and text per candidate.
void storePlainly(PlainEvent& event, std::string_view key, std::string&& value) {
    using namespace std::string_view_literals;
    auto flag = [&] { return aOptionsFile::toInt(value) != 0; };
    if (key == "EventName"sv)
        event.name = std::move(value);
    else if (key == "Location"sv)
        event.hasLocation = (event.location = std::move(value), true);
    else if (key == "NotInCloseUp"sv)
        event.notInCloseUp = flag();
    else if (key == "AfterEvents"sv)
        aOptionsFile::splitList(event.after, value);
    else if (key == "BeforeEvents"sv)
        aOptionsFile::splitList(event.before, value);
    else if (key == "WinItemsList"sv)
        aOptionsFile::splitList(event.winItems, value);
    else if (key == "WaitCloseMessage"sv)
        event.waitCloseMessage = flag();
    else if (key == "ItemInInventory"sv)
        event.itemInInventory = std::move(value);
    else if (key == "VisibilityItems"sv)
        aOptionsFile::splitList(event.visibility, value);
    else if (key == "Personage"sv)
        event.personage = std::move(value);
    else if (key == "TextId"sv)
        event.hasTextId = (event.textId = std::move(value), true);
    else if (key == "NPC_Image"sv)
        event.npcImage = std::move(value);
    else if (key == "HideItem"sv)
        event.hideItem = std::move(value);
    else if (key == "ShowItem"sv)
        event.showItem = std::move(value);
    else if (key == "DisableOnMap"sv)
        event.disableOnMap = flag();
    else if (key == "HideOnMap"sv)
        event.hideOnMap = flag();
}

std::vector<PlainEvent> readPlainly(const std::string& fileName) {
    aOptionsFile ini(fileName);
    size_t sections = 0;
    for (ini.first(); !ini.isEnd(); ini.nextSection())
        ++sections;
    std::vector<PlainEvent> events;
    events.reserve(sections);
    for (ini.first(); !ini.isEnd(); ini.nextSection()) {
        PlainEvent& event = events.emplace_back();
        event.className = ini.getSectionName();
        for (ini.firstKey(); !ini.isKeysEnd(); ini.nextKey())
            storePlainly(event, ini.getKeyName(), ini.getKeyValue());
        event.winEntries = plainEntries(event.winItems, true);
        event.visibilityEntries = plainEntries(event.visibility, false);
        if ((event.className == "ShowMessage" && !event.hasTextId) ||
            (event.className == "LocationFinish" && !event.hasLocation))
            log("Event system: not found required key in event '%s'!", event.className.c_str());
    }
    return events;
}

// The plain events against the manager's, in the values both can be asked for.
bool sameEvents(const std::vector<PlainEvent>& plain, const CSpyEventsManager& manager) {
    if (plain.size() != manager.GetEventCount())
        return false;
    for (size_t i = 0; i < plain.size(); ++i) {
        const CSpyEventBase& event = *manager.GetEvent(i);
        if (event.GetClassName() != plain[i].className || event.GetName() != plain[i].name ||
            event.GetLocation() != plain[i].location || event.GetPersonage() != plain[i].personage ||
            event.GetItemInInventory() != plain[i].itemInInventory)
            return false;
    }
    return true;
}

void BM_SameEventsPlainly(benchmark::State& state) {
    FakeWorld world;
    CSpyEventsManager manager;
    manager.SetInvestigation(&world);
    manager.AddEvents(eventsFile());
    if (!sameEvents(readPlainly(eventsFile()), manager))
        return state.SkipWithError("the plain events differ from the manager's");
    for (auto _ : state)
        benchmark::DoNotOptimize(readPlainly(eventsFile()).size());
}

void BM_OptionsFileAlone(benchmark::State& state) {
    for (auto _ : state) {
        aOptionsFile ini(eventsFile());
        size_t bytes = 0;
        for (ini.first(); !ini.isEnd(); ini.nextSection())
            for (ini.firstKey(); !ini.isKeysEnd(); ini.nextKey())
                bytes += ini.getKeyValue().size();
        benchmark::DoNotOptimize(bytes);
    }
}

// --- The demo game ---

struct Demo {
    aApplication app;
    std::unique_ptr<aGraphServer> graph;
    bench::TempFolder folder{"bench_story_game"};
    std::unique_ptr<demo::DemoGame> game;
    std::string eventsPath, bytesPath;
    bool ready = false;

    Demo() {
        graph = std::make_unique<aGraphServer>(1024, 768, false, true);
        if (graph->getFatalError())
            return;
        game = std::make_unique<demo::DemoGame>(RVH_DEMO_DATA, folder.path, unstartableHallEvents());
        eventsPath = folder.path + "Investigations/Demo/_events.ini";
        bytesPath = folder.path + "saves/bytes.save";
        if (!game->play())
            return;
        // A start without a start room is on the map; the hall is a door of it.
        if (game->investigation().GetState() == CInvestigation::OnMap)
            game->goThrough("HALL", "room_Hall");
        ready = in("room_Hall") && game->investigation().GetEventsManager().GetEventCount() == kHallEvents;
    }

    bool in(const std::string& room) {
        const CRoomBase* current = game->investigation().GetCurrentRoomPtr();
        return current && current->GetName() == room &&
               game->investigation().GetState() == CInvestigation::Playing;
    }
    // The benchmarks run in random order, so each puts the game where it needs it: the hall, back
    // out of the close-up as its back button does, or the desk close-up, opened from the hall.
    bool toHall() {
        if (!ready)
            return false;
        if (in("zoom_Desk"))
            game->investigation().GoBack();
        // The player has read the hall's message: both sides draw the same panel all along.
        game->game().GetPanel().GetMessage().Hide();
        return in("room_Hall");
    }
    bool toDesk() {
        if (!ready)
            return false;
        if (in("room_Hall"))
            game->goThrough("DESK", "zoom_Desk");
        return in("zoom_Desk") && game->investigation().IsCloseUp();
    }

    // The investigation's events: the hall's 300 from the file, or none.
    void useEvents(bool many) {
        CSpyEventsManager& events = game->investigation().GetEventsManager();
        const std::string name = events.getName();
        events = CSpyEventsManager();
        events.SetInvestigation(&game->investigation());
        events.setName(name);
        if (many)
            events.AddEvents(eventsPath);
    }
};

Demo& demoGame() {
    static Demo d;
    return d;
}

void hallFrame(benchmark::State& state, bool many, bool draw) {
    Demo& d = demoGame();
    if (!d.toHall())
        return state.SkipWithError("the demo game is not in the hall");
    d.useEvents(many);
    CSpyMain& game = d.game->game();
    for (auto _ : state) {
        if (draw)
            bench::finishedFrame(*d.graph, [&game] {
                game.FrameMove(demo::DemoGame::FrameTime);
                game.Render();
            });
        else
            game.FrameMove(demo::DemoGame::FrameTime);
    }
    if (game.GetState() != CSpyMain::PLAYING || !d.in("room_Hall"))
        state.SkipWithError("the frames left the hall's play");
}

void nextEventInHall(benchmark::State& state, bool walked) {
    Demo& d = demoGame();
    if (!d.toHall())
        return state.SkipWithError("the demo game is not in the hall");
    d.useEvents(true);
    CSpyEventsManager& events = d.game->investigation().GetEventsManager();
    CSpyEventBase* study = events.FindEvent("hall0");
    if (!study || study->GetLocation() != "room_Study")
        return state.SkipWithError("the first event does not wait for room_Study");
    for (auto _ : state) {
        if (walked) {
            study->SetDone();
            study->Reset();
        }
        if (events.GetNextEvent())
            return state.SkipWithError("an event of the hall could start");
    }
    // Every sixth event waits for another room.
    constexpr int asked = kHallEvents - kHallEvents / 6;
    state.counters["per_event_asked"] = benchmark::Counter(
        double(state.iterations()) * asked, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_NextEventInHall(benchmark::State& state) {
    nextEventInHall(state, false);
}
void BM_NextEventInHallWalked(benchmark::State& state) {
    nextEventInHall(state, true);
}

void BM_HallFrame300Events(benchmark::State& state) {
    hallFrame(state, true, true);
}
void BM_HallFrameNoEvents(benchmark::State& state) {
    hallFrame(state, false, true);
}
void BM_HallUpdate300Events(benchmark::State& state) {
    hallFrame(state, true, false);
}
void BM_HallUpdateNoEvents(benchmark::State& state) {
    hallFrame(state, false, false);
}

// The save holds the hall's 300 events, as a case's save holds its story's.
bool atDeskWithEvents(Demo& d) {
    if (!d.toDesk())
        return false;
    d.useEvents(true);
    return true;
}

// Wall and thread CPU time, in microseconds, of every call of one side in the run.
struct Timed {
    std::vector<double> wall, cpu;

    template <class Call> bool add(Call call) {
        const auto wallStart = std::chrono::steady_clock::now();
        const double cpuStart = threadCpu();
        const bool ok = call();
        cpu.push_back(threadCpu() - cpuStart);
        wall.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - wallStart).count());
        return ok;
    }
    // The clock of the benchmarks' own CPU figures.
    static double threadCpu() {
        timespec now;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
    }
};

// The two sides' calls of the whole run, over all repetitions, and which of them goes first next.
struct SaveSides {
    Timed save, write;
    bool saveFirst = true;
};

SaveSides& saveSides() {
    static SaveSides sides;
    return sides;
}

// Each iteration saves the game and writes the save's bytes with file_writeFull, each timed on its
// own: a sync's cost swings with what else the machine writes, and so the two sides meet the same
// disk within milliseconds of each other. They take turns going first over the whole run, since the
// second sync of a pair may find the disk's journal in another state than the first.
void BM_SaveGameBesideItsBytes(benchmark::State& state) {
    Demo& d = demoGame();
    if (!atDeskWithEvents(d) || !d.game->game().SaveGame())
        return state.SkipWithError("the demo game is not at the desk close-up");
    u32 size = 0;
    const std::unique_ptr<void, decltype(&std::free)> bytes(
        file_readFullAndMalloc(d.game->game().GetSaveFileName(), &size), &std::free);
    SaveSides& sides = saveSides();
    auto save = [&] { return sides.save.add([&] { return d.game->game().SaveGame(); }); };
    auto write = [&] {
        return sides.write.add([&] { return file_writeFull(d.bytesPath, bytes.get(), size); });
    };
    for (auto _ : state) {
        if (!(sides.saveFirst ? save() && write() : write() && save()))
            return state.SkipWithError("the save or the write failed");
        sides.saveFirst = !sides.saveFirst;
    }
    state.counters["bytes"] = double(size);
}

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The medians of every save and every write of the run: a few syncs that wait long for a busy disk
// move them little.
void printSaveRatio(const char* what, std::vector<double> Timed::*times) {
    const SaveSides& sides = saveSides();
    const double ours = median(sides.save.*times), base = median(sides.write.*times);
    if (ours > 0 && base > 0)
        std::printf("%s: %.2f us beside %.2f us, ratio %.2f (goal <= 1.2), medians of %zu saves and writes\n",
                    what, ours, base, ours / base, (sides.save.*times).size());
}

// The machine may be shared: repetitions in random order, compared by their medians.
BENCHMARK(BM_AddEvents)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_SameEventsPlainly)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_OptionsFileAlone)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_HallFrame300Events)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_HallFrameNoEvents)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_HallUpdate300Events)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_HallUpdateNoEvents)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_NextEventInHall)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_NextEventInHallWalked)->Unit(benchmark::kMicrosecond)->Repetitions(5);
// The repetitions spread the saves and writes over the run; the figures are medians over every call.
BENCHMARK(BM_SaveGameBesideItsBytes)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MinTime(0.05)
    ->Repetitions(40);

} // namespace

int main(int argc, char** argv) {
    // The software GL driver draws on the calling thread, so that a frame's CPU time holds its drawing
    // and other work on a shared machine does not fall into the figures.
    setenv("LP_NUM_THREADS", "0", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto figures = bench::run(argc, argv);
    // CPU time where the work is the process's own, wall time where it waits for the disk.
    bench::printRatio(figures, "AddEvents", "BM_AddEvents", "BM_SameEventsPlainly", 2);
    bench::printRatio(figures, "AddEvents, beside the file alone", "BM_AddEvents", "BM_OptionsFileAlone", 2);
    bench::printRatio(figures, "Hall frame", "BM_HallFrame300Events", "BM_HallFrameNoEvents", 1.3);
    bench::printRatio(figures, "Hall update", "BM_HallUpdate300Events", "BM_HallUpdateNoEvents", 1.3);
    printSaveRatio("SaveGame", &Timed::wall);
    // The process's own part of the same save, which the disk's waits do not blur.
    printSaveRatio("SaveGame, CPU", &Timed::cpu);
    return 0;
}
