/*
 * Tests the GUI event and naming pieces: PropertySet storing named text properties with change
 * flags, EventSet and Event delivering EventArgs to Subscriber objects, Connection handles that
 * undo a subscription, member and free-function binders, and NameTable mapping names to their
 * insertion index. Names throughout are matched without regard to case, and duplicates and unknown
 * names are logged rather than failing. Recorder is the shared test subscriber: it appends its
 * name to a trace, runs an optional action and returns a fixed result, so ordering and the handled
 * flag can be checked.
 */
#include "tk2v/gui/EventSet.h"
#include "tk2v/gui/NameTable.h"
#include "tk2v/gui/PropertySet.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace GUI;

namespace {

// Registers a duplicate name and a null record so the log and lookups can be checked.
struct Settings : PropertySet {
    Property a, b;
    Settings() {
        AddProperty("Alpha", &a);
        AddProperty("Beta", &b);
        // Differs from "Alpha" only in case, so it is a duplicate: logged, and b is never bound to
        // it.
        AddProperty("alpha", &b);
        // A null record is not registered at all, so Gamma stays unknown.
        AddProperty("Gamma", nullptr);
    }
};

// The second name repeats the first in another case and is only logged.
struct Events : EventSet {
    Events() {
        AddEvent("Click");
        AddEvent("CLICK");
    }
    using EventSet::LaunchEvent;
};

// Calls a function; records itself in a shared trace.
struct Recorder : Subscriber {
    // Points at a trace owned by the test, which must outlive every Fire that calls this
    // subscriber.
    std::vector<std::string>* trace;
    std::string name;
    bool result;
    std::function<void()> action;
    Recorder(std::vector<std::string>* t, std::string n, bool r = false)
        : trace(t), name(std::move(n)), result(r) {}
    // Records before running the action, so a subscriber that unsubscribes others still shows in
    // the trace.
    bool operator()(const EventArgs&) override {
        trace->push_back(name);
        if (action)
            action();
        return result;
    }
};

} // namespace

// Set marks a property changed whenever it is called, even with the text it already holds.
TEST(PropertySet, SetMarksChangedEvenWithTheSameTextAndNamesIgnoreCase) {
    LogCapture log;
    Settings s;
    EXPECT_TRUE(log.contains("PropertySet::AddProperty - property 'alpha' already exists"));
    s.Set("ALPHA", "1");
    EXPECT_EQ(s.a.value, "1");
    EXPECT_TRUE(s.a.changed);
    EXPECT_FALSE(s.b.changed) << "the first record of a name stays";
    s.ClearChanged();
    EXPECT_FALSE(s.a.changed);
    // Same text, different case of the name: still marked changed.
    s.Set("alpha", "1");
    EXPECT_TRUE(s.a.changed);
    EXPECT_EQ(s.Get("Alpha"), "1");

    s.Set("Delta", "x");
    EXPECT_TRUE(log.contains("PropertySet::Set - property 'Delta' not found"));
    EXPECT_EQ(s.Get("Delta"), "");
    EXPECT_TRUE(log.contains("PropertySet::Get - property 'Delta' not found"));
    EXPECT_EQ(s.Get("Gamma"), "") << "a null record is never registered";
}

// An unknown event name gives a Connection with no event but the subscriber kept; Disconnect on it
// does nothing.
TEST(EventSet, UnknownAndDuplicateNamesAreLoggedAndHarmless) {
    LogCapture log;
    Events events;
    EXPECT_TRUE(log.contains("EventSet::AddEvent - event CLICK already exists"));
    std::vector<std::string> trace;
    Recorder r(&trace, "r");
    const Connection c = events.SubscribeEvent("Missing", &r);
    EXPECT_TRUE(log.contains("EventSet::SubscribeEvent - event Missing not found"));
    EXPECT_EQ(c.event, nullptr);
    ASSERT_NE(c.subscriber, nullptr);
    // Recorder returns its default result, false.
    EXPECT_FALSE((*c.subscriber)(EventArgs()));
    c.Disconnect();
    EventArgs args;
    events.LaunchEvent("Missing", args);
    EXPECT_TRUE(log.contains("EventSet::LaunchEvent - event 'Missing' not found"));
    // Matches "Click" regardless of case, but nothing is subscribed to it.
    events.LaunchEvent("click", args);
    EXPECT_TRUE(trace.empty());
}

// An event added after others already have subscribers still receives subscriptions and fires next
// to them.
TEST(EventSet, AnEventAddedAfterOthersWereMadeFiresBesideThem) {
    struct Growing : Events {
        using EventSet::AddEvent;
    } events;
    std::vector<std::string> trace;
    Recorder click(&trace, "click"), drop(&trace, "drop");
    events.SubscribeEvent("Click", &click);
    events.AddEvent("Drop");
    events.SubscribeEvent("Drop", &drop);
    EventArgs args;
    events.LaunchEvent("Click", args);
    events.LaunchEvent("Drop", args);
    EXPECT_EQ(trace, (std::vector<std::string>{"click", "drop"}));
}

// Each case checks that handled is the OR of both results, with both subscribers run even when the
// first returns true.
TEST(Event, FireCallsEverySubscriberOnceAndOrsHandled) {
    struct Case {
        bool first, second, handled;
    } cases[] = {{false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}};
    for (const Case& c : cases) {
        Event event("Click");
        std::vector<std::string> trace;
        Recorder a(&trace, "a", c.first), b(&trace, "b", c.second);
        event.Subscribe(&a);
        event.Subscribe(&b);
        // Subscribing a again does not add it twice.
        event.Subscribe(&a);
        EventArgs args;
        event.Fire(args);
        EXPECT_EQ(args.handled, c.handled);
        EXPECT_EQ(trace.size(), 2u) << "every subscriber once, with no early stop";
    }
}

// The test relies on Fire calling subscribers in ascending address order, so it picks the
// lower-addressed recorder as the one that ends both subscriptions.
TEST(Event, UnsubscribingDuringFireSkipsThoseNoLongerSubscribed) {
    Event event("Click");
    std::vector<std::string> trace;
    // The first subscriber called ends both subscriptions, as a click that closes a dialog does; the
    // other one's owner may already be gone.
    Recorder one(&trace, "one"), two(&trace, "two");
    event.Subscribe(&one);
    event.Subscribe(&two);
    Recorder* earlier = &one < &two ? &one : &two;
    Recorder* later = earlier == &one ? &two : &one;
    earlier->action = [&] {
        event.Unsubscribe(later);
        event.Unsubscribe(earlier);
    };
    EventArgs args;
    event.Fire(args);
    // The later recorder, unsubscribed before its turn, is never called.
    EXPECT_EQ(trace, std::vector<std::string>{earlier->name});
    EXPECT_EQ(event.GetSubscriberCount(), 0u);
}

// Copies of a Connection refer to the same subscription, and a Connection kept after its EventSet
// is destroyed can still be disconnected.
TEST(Event, ConnectionsOutliveTheirEventSafely) {
    std::vector<std::string> trace;
    Recorder r(&trace, "r");
    Connection c;
    {
        Events events;
        c = events.SubscribeEvent("Click", &r);
        EXPECT_NE(c.event, nullptr);
        EXPECT_EQ(c.subscriber, &r);
        EventArgs args;
        events.LaunchEvent("Click", args);
        EXPECT_EQ(trace.size(), 1u);
        // Disconnecting a copy removes the subscription, so the next launch calls nothing.
        Connection copy = c;
        copy.Disconnect();
        events.LaunchEvent("Click", args);
        EXPECT_EQ(trace.size(), 1u);
        // Subscribed again just before the events are destroyed.
        c = events.SubscribeEvent("Click", &r);
    }
    c.Disconnect(); // the event is gone: nothing happens
}

// The free binder returns true, so handled ends true whichever subscriber runs first.
TEST(Event, BindersCallMembersAndFunctions) {
    struct Dialog {
        int calls = 0;
        bool OnClick(const EventArgs& e) {
            ++calls;
            return !e.handled;
        }
    } dialog;
    _memberBinder<Dialog, bool, const EventArgs&> member(&dialog, &Dialog::OnClick);
    _freeBinder<bool, const EventArgs&> free([](const EventArgs&) { return true; });
    Event event("Click");
    event.Subscribe(&member);
    event.Subscribe(&free);
    EventArgs args;
    event.Fire(args);
    EXPECT_TRUE(args.handled);
    EXPECT_EQ(dialog.calls, 1);
    Subscriber& callable = member;
    // Called directly with handled already true, OnClick returns its negation.
    EXPECT_FALSE(callable(args));
}

// 300 names with 0 to 19 trailing x's force the table to grow; Find must return each insertion
// index for the name in upper case and Name must return the original spelling.
TEST(NameTable, FindsEveryNameInAnyCaseAfterGrowing) {
    NameTable table;
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i)
        names.push_back("Name" + std::to_string(i) + std::string(size_t(i % 20), 'x'));
    for (const std::string& n : names)
        EXPECT_TRUE(table.Add(n));
    // Name7 with seven x's, already added as "Name7xxxxxxx", differs only in case.
    EXPECT_FALSE(table.Add("NAME7XXXXXXX"));
    ASSERT_EQ(table.Size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        std::string upper = names[i];
        for (char& c : upper)
            c = char(std::toupper(u8(c)));
        EXPECT_EQ(table.Find(upper), i) << upper;
        EXPECT_EQ(table.Name(i), names[i]);
    }
    EXPECT_EQ(table.Find("Name"), NameTable::npos);
    EXPECT_EQ(table.Find(""), NameTable::npos);
    NameTable symbols;
    symbols.Add("key@");
    EXPECT_EQ(symbols.Find("KEY@"), 0u);
    // Case folding must act on letters only, since these two characters also differ by the case
    // bit.
    EXPECT_EQ(symbols.Find("KEY`"), NameTable::npos) << "'@' and '`' hash alike but are not letters";
}

// Names are compared through their first and last bytes as words up to 16 bytes, through their
// letters beyond: every size has names that share those words or a prefix with another.
TEST(NameTable, NamesOfEverySizeAreFoundOnlyAsThemselves) {
    // The empty string and a name with an embedded NUL are valid names too.
    const std::vector<std::string> added = {"",
                                            "a",
                                            "ab",
                                            "abc",
                                            "abcd",
                                            "abcdabc",
                                            "abcdefgh",
                                            "abcdefghabcdefgh",
                                            "abcdefghXabcdefgh",
                                            "abcdefghijklmnopqrstuvwxyz",
                                            std::string("a\0c", 3)};
    NameTable table;
    for (const std::string& name : added)
        ASSERT_TRUE(table.Add(name)) << name;
    for (size_t i = 0; i < added.size(); ++i) {
        std::string upper = added[i];
        for (char& c : upper)
            c = char(std::toupper(u8(c)));
        EXPECT_EQ(table.Find(added[i]), i) << added[i];
        EXPECT_EQ(table.Find(upper), i) << upper;
    }
    // Each string differs from an added name in one byte only: its first, last or one in the
    // middle.
    for (const char* other : {"b", "ac", "abd", "abcdabd", "bbcdabc", "abcdefgi", "abcdefghabcdefgi",
                              "abcdefgh abcdefgh", "abcdefghXabcdefgi", "abcdefghijklmnopqrstuvwxyy"})
        EXPECT_EQ(table.Find(other), NameTable::npos) << other;
    EXPECT_EQ(table.Find(std::string("a\0d", 3)), NameTable::npos);
}

// Tables that add the same names in the same order share them: each must still find only its own.
TEST(NameTable, TablesSharingTheirFirstNamesFindOnlyTheirOwn) {
    // Tables 0 and 3 add the same names in the same order; the others part after Alpha, at Alpha,
    // or start differently.
    const std::vector<std::vector<std::string>> lists = {{"Alpha", "Beta", "Gamma"},
                                                         {"Alpha", "Beta", "Delta", "Gamma"},
                                                         {"Alpha", "Gamma"},
                                                         {"Alpha", "Beta", "Gamma"},
                                                         {"Beta"}};
    std::vector<NameTable> tables(lists.size());
    for (size_t t = 0; t < lists.size(); ++t)
        for (const std::string& name : lists[t])
            ASSERT_TRUE(tables[t].Add(name));
    for (size_t t = 0; t < lists.size(); ++t) {
        ASSERT_EQ(tables[t].Size(), lists[t].size());
        for (const char* name : {"Alpha", "Beta", "Gamma", "Delta"}) {
            const auto at = std::find(lists[t].begin(), lists[t].end(), name);
            const size_t number = at == lists[t].end() ? NameTable::npos : size_t(at - lists[t].begin());
            EXPECT_EQ(tables[t].Find(name), number) << "table " << t << ", " << name;
            if (number != NameTable::npos) {
                EXPECT_EQ(tables[t].Name(number), name);
            }
        }
    }
    EXPECT_FALSE(tables[0].Add("GAMMA")) << "a name shared with other tables is still there";
    // Delta is index 2 in both tables 1 and 2 even though the names before it differ.
    EXPECT_TRUE(tables[2].Add("Delta"));
    EXPECT_EQ(tables[1].Find("Delta"), 2u);
    EXPECT_EQ(tables[2].Find("Delta"), 2u);
    EXPECT_EQ(tables[0].Find("Delta"), NameTable::npos);
}

// Tables made on several threads at once over the same names, in orders that part at each name.
TEST(NameTable, TablesMadeOnManyThreadsAtOnceFindTheirNames) {
    // Each thread builds 200 tables whose 12 names gain a suffix from the position given by
    // parting onward, so tables part from each other at every name; wrong counts failed adds and
    // finds across all threads.
    constexpr int kThreads = 4, kTables = 200, kNames = 12;
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &wrong] {
            for (int i = 0; i < kTables; ++i) {
                NameTable table;
                const int parting = (i + t) % kNames;
                std::vector<std::string> names;
                for (int n = 0; n < kNames; ++n) {
                    std::string name = "Name" + std::to_string(n);
                    if (n >= parting)
                        name += char('a' + i % 3);
                    names.push_back(name);
                }
                for (const std::string& name : names)
                    wrong += !table.Add(name);
                for (size_t n = 0; n < names.size(); ++n)
                    wrong += table.Find(names[n]) != n;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, 0);
}
