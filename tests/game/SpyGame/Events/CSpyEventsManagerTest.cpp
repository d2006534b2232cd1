/*
 * Tests the events manager, which reads event sections from ini files into event classes and
 * decides which event comes next. A fake world stands in for the investigation, with its rooms,
 * personages, items, messages and close-up history. The tests cover when each event can start, the
 * choice of the first startable event in file order, lookup by name, and saving and loading the
 * done flags with the current event. They also check that the manager's cached answer never hides
 * a change that a condition reads.
 */
#include "game/SpyGame/Events/CSpyEventsManager.h"
#include "game/SpyGame/Events/CSpyEventBase.h"
#include "game/SpyGame/Events/StoryFakes.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/game/SaveRecords.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Shared fixture. The manager is tied to the fake world before any file is loaded. Each load
// appends the file's events, and event(i) indexes them in load order across all files.
class EventsTest : public testing::Test {
protected:
    // Without an investigation the manager loads no events, so this wiring must come first.
    EventsTest() { manager.SetInvestigation(&world); }

    // Writes the ini and appends its events. The same file name is reused, so each call replaces
    // the text before loading.
    CSpyEventsManager& load(const std::string& ini) {
        dir.write("_events.ini", ini);
        manager.AddEvents(dir.file("_events.ini"));
        return manager;
    }
    CSpyEventBase& event(size_t index) { return *manager.GetEvent(index); }

    TempDir dir;
    LogCapture logs;
    FakeWorld world;
    CSpyEventsManager manager;
};

// One start case: the name that labels a failure, the ini section under test, a setup for the
// world and manager, and the CanStart result expected.
struct StartCase {
    const char* what;
    const char* section;
    std::function<void(FakeWorld&, CSpyEventsManager&)> setup;
    bool starts;
};

// The event under test follows two milestones, "A" and "B", that its lists can name.
TEST_F(EventsTest, CanStartTestsEachConditionItsClassUses) {
    using W = FakeWorld;
    using M = CSpyEventsManager;
    auto none = [](W&, M&) {};
    // Some event classes skip conditions that EventBase keeps: ChangePersonageInfo skips the
    // message, InvestigationWin skips the room, and MagicStarsChanger skips the close-up. Unknown
    // names in AfterEvents and BeforeEvents are skipped, and the entries may be split by commas or
    // by spaces.
    const StartCase cases[] = {
        {"no condition", "[EventBase]", none, true},
        {"message shown", "[EventBase]\nWaitCloseMessage = 1", [](W& w, M&) { w.messageShown = true; },
         false},
        {"message hidden", "[EventBase]\nWaitCloseMessage = 1", none, true},
        {"change of info ignores the message", "[ChangePersonageInfo]\nWaitCloseMessage = 1",
         [](W& w, M&) { w.messageShown = true; }, true},
        {"other personage", "[EventBase]\nPersonage = Bob", none, false},
        {"its personage", "[EventBase]\nPersonage = Bob", [](W& w, M&) { w.play("Bob"); }, true},
        {"no personage", "[EventBase]\nPersonage = Bob", [](W& w, M&) { w.hasPersonages = false; }, false},
        {"its room", "[EventBase]\nLocation = room_Hall", none, true},
        {"other room", "[EventBase]\nLocation = room_Study", none, false},
        {"no room", "[EventBase]\nLocation = room_Hall", [](W& w, M&) { w.hasRoom = false; }, false},
        {"win ignores the room", "[InvestigationWin]\nLocation = room_Study", none, true},
        {"close-up open", "[EventBase]\nNotInCloseUp = 1", [](W& w, M&) { w.historyEmpty = false; }, false},
        {"close-up open, flag 0", "[EventBase]\nNotInCloseUp = 0", [](W& w, M&) { w.historyEmpty = false; },
         true},
        {"stars ignore the close-up", "[MagicStarsChanger]\nItems = X\nNotInCloseUp = 1",
         [](W& w, M&) { w.historyEmpty = false; }, true},
        {"after an event not done", "[EventBase]\nAfterEvents = A, Nobody", none, false},
        {"after events done, unknown names skipped", "[EventBase]\nAfterEvents = A, Nobody",
         [](W&, M& m) { m.FindEvent("A")->SetDone(); }, true},
        {"before an event done", "[EventBase]\nBeforeEvents = Nobody B",
         [](W&, M& m) { m.FindEvent("B")->SetDone(); }, false},
        {"before events not done", "[EventBase]\nBeforeEvents = Nobody B", none, true},
        {"item not held", "[EventBase]\nItemInInventory = KEY", none, false},
        {"item held", "[EventBase]\nItemInInventory = KEY", [](W& w, M&) { w.hold({"KEY"}); }, true},
        {"item not won", "[EventBase]\nWinItemsList = room_Hall:HAT",
         [](W& w, M&) { w.rooms.add("room_Hall:HAT"); }, false},
        {"item visible", "[EventBase]\nVisibilityItems = room_Hall:HAT",
         [](W& w, M&) { w.rooms.add("room_Hall:HAT"); }, true},
        {"item visible, wanted hidden", "[EventBase]\nVisibilityItems = !room_Hall:HAT",
         [](W& w, M&) { w.rooms.add("room_Hall:HAT"); }, false},
        {"item hidden, wanted hidden", "[EventBase]\nVisibilityItems = !room_Hall:HAT",
         [](W& w, M&) { w.rooms.add("room_Hall:HAT").visible = false; }, true},
    };
    // Every case gets a fresh world and manager so no setup leaks. Milestones A and B are events 0
    // and 1, so the event under test is event 2.
    for (const StartCase& c : cases) {
        FakeWorld w;
        CSpyEventsManager m;
        m.SetInvestigation(&w);
        dir.write("_events.ini",
                  std::string("[EventBase]\nEventName = A\n[EventBase]\nEventName = B\n") + c.section + "\n");
        m.AddEvents(dir.file("_events.ini"));
        ASSERT_EQ(m.GetEventCount(), 3u) << c.what;
        c.setup(w, m);
        EXPECT_EQ(m.GetEvent(2)->CanStart(), c.starts) << c.what;
    }
}

TEST_F(EventsTest, CanStartStopsAtTheFirstFailingConditionInOrder) {
    // The room is tested before the visible items: the missing item is not reached, so the event
    // is not disabled while the player is elsewhere.
    load("[EventBase]\nLocation = room_Study\nVisibilityItems = room_Hall:GHOST\n");
    // The room fails first, so the missing item is never looked up, and the event is neither
    // disabled nor logged.
    EXPECT_FALSE(event(0).CanStart());
    EXPECT_FALSE(event(0).IsDone());
    EXPECT_TRUE(logs.messages().empty());

    // Once the room matches, the missing item is checked. The event is marked done and logged, and
    // so is never chosen.
    world.room = "room_Study";
    EXPECT_FALSE(event(0).CanStart());
    EXPECT_TRUE(event(0).IsDone());
    EXPECT_EQ(
        logs.messages(),
        std::vector<std::string>{"CSpyEventBase::CheckVisibilityItems(). Item 'room_Hall:GHOST' not exist!"});
    EXPECT_EQ(manager.GetNextEvent(), nullptr);

    // No investigation: nothing starts.
    CSpyEventBase loose;
    // An event with no investigation never starts.
    EXPECT_FALSE(loose.CanStart());
}

struct WinCase {
    const char* list;
    bool holds;
};

TEST_F(EventsTest, WinItemsListGrammar) {
    // The world holds a won item, an open item and an item with no room. Bob has a Hall task entry
    // and Ann has one made with the extra flag set. Ann also has four item records.
    world.rooms.add("room_Hall:WON").win = true;
    world.rooms.add("room_Hall:OPEN");
    world.rooms.add(":LOOSE");
    world.leaveTask("Bob", "room_Hall");
    world.leaveTask("Ann", "room_Hall", true);
    // The cases need an item not used on oneself to count when its first number is nonzero, and an
    // item used on oneself when its second number is.
    world.record("Ann", "room_Hall", "TOUCHED", 1, 0, false);
    world.record("Ann", "room_Hall", "UNTOUCHED", 0, 5, false);
    world.record("Ann", "room_Hall", "SELF_USED", 0, 1, true);
    world.record("Ann", "room_Hall", "SELF_UNUSED", 4, 0, true);
    // "!" negates an entry. A name after "@" that is a personage reads that personage's Hall
    // records, and any other name reads the room items. An empty list never reaches here, because
    // every case gives one.
    const WinCase cases[] = {
        {"room_Hall:WON", true},
        {"room_Hall:OPEN", false},
        {"!room_Hall:OPEN", true},
        {"!room_Hall:WON", false},
        // An item this game lacks passes, negated or not.
        {"room_Hall:GHOST", true},
        {"!room_Hall:GHOST", true},
        // Without a ':' the whole text is an item with no room.
        {"LOOSE", false},
        {"!LOOSE", true},
        {"@Ann:room_Hall:TASK", true},
        {"!@Ann:room_Hall:TASK", false},
        {"@Bob:room_Hall:TASK", false},
        {"!@Bob:room_Hall:TASK", true},
        {"@Bob:room_Hall:ISPY", true},
        {"@Ann:room_Hall:ISPY", false},
        // No record of the room, or no groups in it: done.
        {"@Ann:room_Study:TASK", true},
        {"@Ann:room_Study:ISPY", true},
        {"@Ann:room_Hall:TOUCHED", true},
        {"@Ann:room_Hall:UNTOUCHED", false},
        {"@Ann:room_Hall:SELF_USED", true},
        {"@Ann:room_Hall:SELF_UNUSED", false},
        {"@Ann:room_Hall:NO_RECORD", false},
        {"!@Ann:room_Hall:NO_RECORD", true},
        // A name that is no personage's falls to the items of the rooms.
        {"@Nobody:room_Hall:WON", true},
        {"@Nobody:room_Hall:OPEN", false},
        {"@Nobody:room_Hall:TASK", true},
        // Every entry must hold.
        {"room_Hall:WON, @Ann:room_Hall:TASK", true},
        {"room_Hall:WON room_Hall:OPEN", false},
    };
    // All cases go into one file, so event i is case i.
    std::string ini;
    for (const WinCase& c : cases)
        ini += std::string("[EventBase]\nWinItemsList = ") + c.list + "\n";
    load(ini);
    // CanStart is called on each event in turn, and each result is matched to its case's list.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(event(i).CanStart(), cases[i].holds) << cases[i].list;
}

// "blocked" needs room_Study, which the world is not in, so it is skipped and the events after it
// are asked.
TEST_F(EventsTest, NextEventIsTheFirstThatCanStartAndStaysCurrent) {
    load("[ShowMessage]\nEventName = first\nTextId = t1\n"
         "[ShowMessage]\nEventName = blocked\nTextId = t2\nLocation = room_Study\n"
         "[ShowMessage]\nEventName = second\nTextId = t3\n");
    CSpyEventBase* first = manager.GetNextEvent();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), "first");
    // The manager chooses again on each call, and an event not marked done stays the answer.
    EXPECT_EQ(manager.GetNextEvent(), first) << "not marked done, it is chosen again";
    first->SetDone();
    CSpyEventBase* second = manager.GetNextEvent();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetName(), "second");
    second->SetDone();
    EXPECT_EQ(manager.GetNextEvent(), nullptr);
    EXPECT_EQ(manager.GetCurrentEvent(), second);

    // FindEvent matches names exactly, case included. It returns the first event of a name even
    // after a later file adds another.
    EXPECT_EQ(manager.FindEvent("blocked"), &event(1));
    EXPECT_EQ(manager.FindEvent("Blocked"), nullptr);
    load("[EventBase]\nEventName = blocked\n");
    EXPECT_EQ(manager.FindEvent("blocked"), &event(1)) << "the first of its name, also over a later file";
    // ResetAll clears the current event and every done flag.
    manager.ResetAll();
    EXPECT_EQ(manager.GetCurrentEvent(), nullptr);
    EXPECT_FALSE(first->IsDone());
    EXPECT_FALSE(second->IsDone());
}

// The events a condition names are looked up once, not on every frame: a name that a later file brings
// must still count from then on.
TEST_F(EventsTest, ConditionsNamingEventsOfALaterFileWaitForThem) {
    // At first neither name is known, so both conditions pass. Once "later" is loaded, AfterEvents
    // waits for it and BeforeEvents holds only until it is done.
    load("[EventBase]\nEventName = waiting\nAfterEvents = later\n"
         "[EventBase]\nEventName = early\nBeforeEvents = later\n");
    EXPECT_TRUE(event(0).CanStart()) << "an unknown name passes";
    EXPECT_TRUE(event(1).CanStart());
    load("[EventBase]\nEventName = later\nLocation = room_Study\n");
    EXPECT_FALSE(event(0).CanStart());
    EXPECT_TRUE(event(1).CanStart());
    event(2).SetDone();
    EXPECT_TRUE(event(0).CanStart());
    EXPECT_FALSE(event(1).CanStart());
    EXPECT_EQ(manager.GetNextEvent(), &event(0));
}

// One step of play: the current room, the events marked done first, and the events expected to be
// taken in turn.
struct RoomStep {
    const char* room; // null: no current room
    std::vector<std::string> doneBefore;
    std::vector<std::string> taken; // the events chosen one after the other, each marked done
};

// Only the events of the current room and those naming none are asked; the choice must still be the
// first startable event in file order, across rooms, files, done flags and room changes.
TEST_F(EventsTest, NextEventsFollowFileOrderAcrossRoomsAndFiles) {
    // Events in two files across three rooms, with some that name no room and one that is an
    // InvestigationWin ignoring its room.
    load("[EventBase]\nEventName = study\nLocation = room_Study\n"
         "[EventBase]\nEventName = hallAfterAny\nLocation = room_Hall\nAfterEvents = any\n"
         "[ShowMessage]\nEventName = any\nTextId = t\n"
         "[InvestigationWin]\nEventName = winAnyRoom\nLocation = room_Study\nAfterEvents = study\n"
         "[EventBase]\nEventName = hall\nLocation = room_Hall\n"
         "[EventBase]\nEventName = cellar\nLocation = room_Cellar\nAfterEvents = laterHall\n");
    load("[EventBase]\nEventName = doneHall\nLocation = room_Hall\n"
         "[EventBase]\nEventName = laterHall\nLocation = room_Hall\n"
         "[EventBase]\nEventName = laterAny\nBeforeEvents = study\n");
    // In the Hall, "any" comes first because hallAfterAny waits for it, and laterAny runs while
    // study is not done. The cellar event then waits only on laterHall. With no room nothing
    // starts, because winAnyRoom waits for study. In the Study, study is taken and then
    // winAnyRoom.
    const RoomStep steps[] = {
        {"room_Hall", {"doneHall"}, {"any", "hallAfterAny", "hall", "laterHall", "laterAny"}},
        {"room_Cellar", {}, {"cellar"}},
        {nullptr, {}, {}},
        {"room_Study", {}, {"study", "winAnyRoom"}},
        {"room_Hall", {}, {}},
    };
    // Each step takes events until none can start, marking each done, just as play would.
    for (const RoomStep& step : steps) {
        world.hasRoom = step.room != nullptr;
        world.room = step.room ? step.room : "";
        for (const std::string& name : step.doneBefore)
            manager.FindEvent(name)->SetDone();
        std::vector<std::string> taken;
        while (CSpyEventBase* next = manager.GetNextEvent()) {
            taken.push_back(next->GetName());
            next->SetDone();
        }
        EXPECT_EQ(taken, step.taken) << (step.room ? step.room : "no room");
    }
    // The last event taken stays current after GetNextEvent returns null.
    EXPECT_EQ(manager.GetCurrentEvent()->GetName(), "winAnyRoom");
    manager.ResetAll();
    world.room = "room_Study";
    EXPECT_EQ(manager.GetNextEvent()->GetName(), "study") << "a reset event is asked again";
}

// Each known section name makes one event of its class, in file order. The lower-case
// "showmessage" matches no class, so it is logged and skipped.
TEST_F(EventsTest, EventsComeFromTheirSectionsInFileOrderAndAppend) {
    const char* keys[] = {"EventBase",    "ChangePersonages",    "NpcItemIdent",     "ShowMessage",
                          "EventForItem", "ChangePersonageInfo", "EventForComics",   "MagicStarsChanger",
                          "SearchFinish", "LocationFinish",      "InvestigationWin", "InvestigationClose"};
    std::string ini;
    for (const char* key : keys)
        ini += std::string("[") + key + "]\n";
    load(ini + "[showmessage]\n");
    ASSERT_EQ(manager.GetEventCount(), std::size(keys));
    for (size_t i = 0; i < std::size(keys); ++i)
        EXPECT_EQ(event(i).GetClassName(), keys[i]);
    // The manager's name and log lines carry the investigation's name, "Demo".
    EXPECT_EQ(manager.getName(), "SpyEventsManager : Demo");
    EXPECT_TRUE(logs.contains(
        "CSpyEventsManager::AddEvents(). Investigation 'Demo', not find class for event 'showmessage'"));

    load("[InvestigationClose]\n");
    EXPECT_EQ(manager.GetEventCount(), std::size(keys) + 1);

    // A manager with no investigation loads nothing and has an empty name.
    CSpyEventsManager orphan;
    dir.write("_events.ini", "[EventBase]\n");
    orphan.AddEvents(dir.file("_events.ini"));
    EXPECT_EQ(orphan.GetEventCount(), 0u);
    EXPECT_EQ(orphan.getName(), "");
}

struct KeyLinesCase {
    const char* section;
    std::vector<std::string> lines;
};

// A key the class ignores logs a warning, and each missing required key logs an error, in the
// order shown. Either way the event is still added.
TEST_F(EventsTest, KeysAClassDoesNotUseOrRequiresAreLogged) {
    const KeyLinesCase cases[] = {
        {"[ShowMessage]", {"Event system: not found required key 'TextId' in event 'ShowMessage'!"}},
        {"[InvestigationWin]\nLocation = room_Study\nPersonage = Bob",
         {"Event system: warning, key 'Location' in event 'InvestigationWin' not used.",
          "Event system: warning, key 'Personage' in event 'InvestigationWin' not used."}},
        {"[SearchFinish]", {"Event system: not found required key 'Location' in event 'SearchFinish'!"}},
        {"[NpcItemIdent]",
         {"Event system: not found required key 'ItemInInventory' in event 'NpcItemIdent'!",
          "Event system: not found required key 'NPC_Image' in event 'NpcItemIdent'!",
          "Event system: not found required key 'TextId' in event 'NpcItemIdent'!",
          "Event system: not found required key 'ShowItem' in event 'NpcItemIdent'!"}},
        {"[ChangePersonageInfo]\nWaitCloseMessage = 1\nItem = room_Hall:ROOM\nTypeInfo = RoomTask\nNewInfo = "
         "t",
         {"Event system: warning, key 'WaitCloseMessage' in event 'ChangePersonageInfo' not used."}},
        {"[MagicStarsChanger]\nLocation = room_Hall\nNotInCloseUp = 1\nWaitCloseMessage = 1",
         {"Event system: warning, key 'Location' in event 'MagicStarsChanger' not used.",
          "Event system: warning, key 'NotInCloseUp' in event 'MagicStarsChanger' not used.",
          "Event system: warning, key 'WaitCloseMessage' in event 'MagicStarsChanger' not used.",
          "Event system: not found required key 'Items' in event 'MagicStarsChanger'!"}},
        {"[InvestigationClose]\nNotInCloseUp = 1\nEventName = end",
         {"Event system: warning, key 'NotInCloseUp' in event 'InvestigationClose' not used."}},
        {"[EventForComics]",
         {"Event system: not found required key 'ComicsName' in event 'EventForComics'!"}},
    };
    // Each case starts a fresh manager and clears the log, so only that section's lines are
    // compared.
    for (const KeyLinesCase& c : cases) {
        logs.clear();
        CSpyEventsManager m;
        m.SetInvestigation(&world);
        dir.write("_events.ini", std::string(c.section) + "\n");
        m.AddEvents(dir.file("_events.ini"));
        EXPECT_EQ(logs.messages(), c.lines) << c.section;
        ASSERT_EQ(m.GetEventCount(), 1u) << c.section;
        // The event is kept, and a key it does not use is stored but never tested: in another room,
        // under a close-up and a message, each of these events can start.
        world.room = "room_Study";
        world.historyEmpty = false;
        world.messageShown = true;
        EXPECT_TRUE(m.GetEvent(0)->CanStart()) << c.section;
    }
}

// Gives the manager `count` milestones named e0, e1 and so on.
void fill(TempDir& dir, CSpyEventsManager& m, size_t count) {
    // Each milestone is a plain EventBase with only a name, so it can always start.
    std::string ini;
    for (size_t i = 0; i < count; ++i)
        ini += "[EventBase]\nEventName = e" + std::to_string(i) + "\n";
    dir.write("_events.ini", ini);
    m.AddEvents(dir.file("_events.ini"));
}

// Builds a record as the manager saves one: the count, one byte per done flag, then the current
// index.
std::string record(std::initializer_list<u8> flags, u32 index, u32 count) {
    std::string bytes;
    SaveRecords::putU32(bytes, count);
    for (u8 flag : flags)
        bytes += char(flag);
    SaveRecords::putU32(bytes, index);
    return bytes;
}

// Gives the done flags as a string, "0" or "1" per event in index order, for easy comparison.
std::string doneFlags(const CSpyEventsManager& m) {
    std::string flags;
    for (size_t i = 0; i < m.GetEventCount(); ++i)
        flags += m.GetEvent(i)->IsDone() ? '1' : '0';
    return flags;
}

TEST_F(EventsTest, SavedDoneFlagsAndCurrentEventComeBack) {
    fill(dir, manager, 3);
    event(1).SetDone();
    // Event 1 is done, so event 0 is the first startable event and becomes current.
    ASSERT_EQ(manager.GetNextEvent(), &event(0));
    SaveRecords records;
    const std::string saved = records.save(manager);
    EXPECT_EQ(saved, record({0, 1, 0}, 0, 3));

    CSpyEventsManager again;
    again.SetInvestigation(&world);
    fill(dir, again, 3);
    ASSERT_TRUE(records.load(again, saved));
    EXPECT_EQ(doneFlags(again), "010");
    EXPECT_EQ(again.GetCurrentEvent(), again.GetEvent(0));
    EXPECT_TRUE(logs.messages().empty());

    // Flags loaded, and flags changed since, are what the next save holds.
    EXPECT_EQ(records.save(again), saved);
    // The save reads the flags as they are now, not as they were loaded.
    again.GetEvent(2)->SetDone();
    again.GetEvent(1)->Reset();
    EXPECT_EQ(records.save(again), record({0, 0, 1}, 0, 3));
    again.ResetAll();
    // With no current event the index is saved as NoEvent.
    EXPECT_EQ(records.save(again), record({0, 0, 0}, CSpyEventsManager::NoEvent, 3));
}

struct LoadCase {
    const char* what;
    std::string record;
    const char* flags;
    int current;
    std::vector<std::string> lines;
};

// Before each load, event 2 is done and event 0 is current. A flag or current event the record
// leaves alone therefore shows what was kept.
TEST_F(EventsTest, LoadKeepsTheCommonPrefixAndStopsAtCountsTheRecordCannotHold) {
    const std::string difference = "CSpyEventsManager::LoadSelf(). Saved events difference!";
    // A count and three flags with no index after them. The flags still load, but there is no
    // current event.
    std::string shortRecord;
    SaveRecords::putU32(shortRecord, 3);
    shortRecord += std::string("\1\1\1", 3);
    // A count that differs from the loaded events logs a difference, but loading goes on over the
    // shorter of the two. An index out of range gives no current event. A count larger than the
    // bytes left stops loading, so the flags stay "001".
    const LoadCase cases[] = {
        {"fewer saved: the rest keep their flags", record({1, 1}, 1, 2), "111", 1, {difference}},
        {"more saved: the surplus is skipped", record({0, 1, 0, 1, 1}, 2, 5), "010", 2, {difference}},
        {"no current event", record({1, 0, 1}, CSpyEventsManager::NoEvent, 3), "101", -1, {}},
        {"current index out of range", record({1, 0, 1}, 3, 3), "101", -1, {}},
        {"record cut before the index", shortRecord, "111", -1, {}},
        {"count beyond the record",
         record({0, 0, 0}, 0, 0xFFFFFFFF),
         "001",
         -1,
         {difference, "CSpyEventsManager::LoadSelf(). Count 4294967295 does not fit the 7 bytes left in the "
                      "record"}},
    };
    for (const LoadCase& c : cases) {
        CSpyEventsManager m;
        m.SetInvestigation(&world);
        fill(dir, m, 3);
        m.GetEvent(2)->SetDone();
        ASSERT_EQ(m.GetNextEvent(), m.GetEvent(0));
        logs.clear();
        SaveRecords records;
        ASSERT_TRUE(records.load(m, c.record)) << c.what;
        EXPECT_EQ(doneFlags(m), c.flags) << c.what;
        EXPECT_EQ(m.GetCurrentEvent(), c.current < 0 ? nullptr : m.GetEvent(size_t(c.current))) << c.what;
        EXPECT_EQ(logs.messages(), c.lines) << c.what;
    }
}

// One change case: a setup that blocks event E, a change that frees it, and the event then
// expected, which is E unless the case names another.
struct ChangeCase {
    const char* what;
    const char* conditions; // of event "E", which follows milestone "A" of another room
    std::function<void(FakeWorld&, CSpyEventsManager&)> setup, change;
    const char* starts = "E";
};

// The next event is asked on every frame of play, and an answer stands while nothing it read has
// changed: every change that a condition reads must count on the very next call.
TEST_F(EventsTest, EveryChangeAConditionReadsCountsOnTheNextCall) {
    using W = FakeWorld;
    using M = CSpyEventsManager;
    // Milestone A lies in room_Attic, which the world is never in, so A itself never starts and
    // only E's conditions decide.
    auto none = [](W&, M&) {};
    auto doneA = [](W&, M& m) { m.FindEvent("A")->SetDone(); };
    auto hat = [](W& w, M&) { w.rooms.add("room_Hall:HAT"); };
    // Each case changes exactly one thing a condition reads. The last one adds a file whose event
    // has no conditions, while E still waits for room_Study.
    const ChangeCase cases[] = {
        {"message closed", "WaitCloseMessage = 1", [](W& w, M&) { w.messageShown = true; },
         [](W& w, M&) { w.messageShown = false; }},
        {"personage switched", "Personage = Bob", none, [](W& w, M&) { w.play("Bob"); }},
        {"personages made", "Personage = Ann", [](W& w, M&) { w.hasPersonages = false; },
         [](W& w, M&) { w.hasPersonages = true; }},
        {"room entered", "Location = room_Study", none, [](W& w, M&) { w.room = "room_Study"; }},
        {"room shown", "Location = room_Hall", [](W& w, M&) { w.hasRoom = false; },
         [](W& w, M&) { w.hasRoom = true; }},
        {"close-up closed", "NotInCloseUp = 1", [](W& w, M&) { w.historyEmpty = false; },
         [](W& w, M&) { w.historyEmpty = true; }},
        {"event done", "AfterEvents = A", none, doneA},
        {"event reset", "BeforeEvents = A", doneA, [](W&, M& m) { m.FindEvent("A")->Reset(); }},
        {"events reset", "BeforeEvents = A", doneA, [](W&, M& m) { m.ResetAll(); }},
        {"flags loaded", "BeforeEvents = A", doneA,
         [](W&, M& m) {
             ASSERT_TRUE(SaveRecords().load(m, record({0, 0}, CSpyEventsManager::NoEvent, 2)));
         }},
        {"item taken", "ItemInInventory = KEY", none, [](W& w, M&) { w.hold({"KEY"}); }},
        {"item won", "WinItemsList = room_Hall:HAT", hat,
         [](W& w, M&) { w.rooms.items["room_Hall:HAT"]->win = true; }},
        {"item gone from the rooms", "WinItemsList = room_Hall:HAT", hat,
         [](W& w, M&) { w.rooms.items.erase("room_Hall:HAT"); }},
        {"task done", "WinItemsList = @Bob:room_Hall:TASK", [](W& w, M&) { w.leaveTask("Bob", "room_Hall"); },
         [](W& w, M&) { w.personage("Bob").GetRoomInfo("room_Hall").m_TaskList.front().SetRemaining(0); }},
        {"item touched", "WinItemsList = @Ann:room_Hall:DOOR",
         [](W& w, M&) { w.record("Ann", "room_Hall", "DOOR", 0, 0, false); },
         [](W& w, M&) { w.record("Ann", "room_Hall", "DOOR", 1, 0, false); }},
        {"item used on oneself", "WinItemsList = @Ann:room_Hall:PILL",
         [](W& w, M&) { w.record("Ann", "room_Hall", "PILL", 3, 0, true); },
         [](W& w, M&) { w.record("Ann", "room_Hall", "PILL", 3, 1, true); }},
        {"item hidden", "VisibilityItems = !room_Hall:HAT", hat,
         [](W& w, M&) { w.rooms.items["room_Hall:HAT"]->visible = false; }},
        {"item shown", "VisibilityItems = room_Hall:HAT",
         [](W& w, M&) { w.rooms.add("room_Hall:HAT").visible = false; },
         [](W& w, M&) { w.rooms.items["room_Hall:HAT"]->visible = true; }},
        {"events added", "Location = room_Study", none,
         [this](W&, M& m) { m.AddEvents(dir.file("later.ini")); }, "later"},
    };
    dir.write("later.ini", "[EventBase]\nEventName = later\n");
    // Two calls before the change must both give null, so the cached answer is tried. The call
    // after the change must see it at once.
    for (const ChangeCase& c : cases) {
        FakeWorld w;
        CSpyEventsManager m;
        m.SetInvestigation(&w);
        dir.write(
            "_events.ini",
            std::string("[EventBase]\nEventName = A\nLocation = room_Attic\n[EventBase]\nEventName = E\n") +
                c.conditions + "\n");
        m.AddEvents(dir.file("_events.ini"));
        ASSERT_EQ(m.GetEventCount(), 2u) << c.what;
        c.setup(w, m);
        // The first call after setup finds no startable event.
        EXPECT_EQ(m.GetNextEvent(), nullptr) << c.what;
        EXPECT_EQ(m.GetNextEvent(), nullptr) << c.what << ": nothing changed";
        c.change(w, m);
        CSpyEventBase* next = m.GetNextEvent();
        EXPECT_EQ(next ? next->GetName() : "none", c.starts) << c.what;
        EXPECT_EQ(m.GetNextEvent(), next) << c.what << ": not marked done, it stays the answer";
    }

    // An event found lasts no longer than none: an earlier one that can start now comes first. The
    // two ask one question, each with its own negation.
    world.rooms.add("room_Hall:HAT");
    // Only "late" can start at first. When the hat is won, the earlier "early" must replace it
    // even though "late" was found and not marked done.
    load("[EventBase]\nEventName = early\nWinItemsList = room_Hall:HAT\n"
         "[EventBase]\nEventName = late\nWinItemsList = !room_Hall:HAT\n");
    ASSERT_EQ(manager.GetNextEvent(), &event(1));
    world.rooms.items["room_Hall:HAT"]->win = true;
    EXPECT_EQ(manager.GetNextEvent(), &event(0));
}

} // namespace
