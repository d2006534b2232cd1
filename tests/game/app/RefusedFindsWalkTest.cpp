// A walk over the places of each demo case, and a spot of each room where no item lies, with a find
// from elsewhere in hand: the find carried there from the strip by a click, and dragged there from the
// strip. A place (an item the room's data writes) clicked that leaves the find in hand says so in words
// (the place's own words of a wrong use), except where a room's own rules keep such a find to
// themselves; a click where no item lies is answered with the bad sound alone, and a drag let go is no
// click: nothing answers it.
#include "CaseWalkKit.h"
#include "game/SpyGame/CDialogMessage.h"
#include "game/SpyGame/CDialogSpyGamePanel.h"
#include "game/SpyGame/CInventory.h"
#include "game/SpyGame/CPersonage.h"
#include "game/SpyGame/Rooms/Puzzles/cDilaryLightsPuzzle.h"
#include "tk2v/file/aOptionsFile.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using casewalk::Key;
using casewalk::Shard;

// What the case's data says of its rooms: the places that lead from room to room, the finds (quest
// items) by name with where they lie, and the finds each room uses (an item there takes it).
struct CaseData {
    std::vector<std::string> rooms;
    // The items the rooms' items.ini write: the places; an object drawn without one is scenery.
    std::set<Key> places;
    std::map<Key, std::string> leadsTo;
    std::map<std::string, Key> finds;
    std::map<std::string, std::set<std::string>> usedIn;
};

CaseData caseDataOf(const std::string& folder) {
    CaseData data;
    data.rooms = casewalk::roomsOf(folder);
    casewalk::forEachItem(
        folder, [&data](const std::string& room, const std::string& name, const casewalk::ItemValue& value) {
            data.places.insert({room, name});
            const std::string kind = value("Class");
            if ((kind == "Door" || kind == "ZoomRoom") && !value("UseRoom").empty())
                data.leadsTo[{room, name}] = value("UseRoom");
            if (aOptionsFile::toInt(value("IsQuestItem")) & 1)
                data.finds.emplace(name, Key{room, name});
            const std::string used = value("UsedItem");
            if (!used.empty())
                data.usedIn[room].insert(used.substr(used.find(':') + 1));
        });
    return data;
}

// One case's game, every find of it in the strip, so that what waits for a find taken up lets the
// walk through.
class Walk : public casewalk::CaseGame {
public:
    Walk(const demo::DemoCase& c, const CaseData& data) : CaseGame(c, data.leadsTo), m_data(data) {
        start();
        for (const auto& [name, home] : data.finds)
            if (!inventory().HasItem(name))
                inventory().AddItem(&item(home));
        // The story answers what was handed over an event a frame, and a press in such a frame is
        // not the room's: every one of them is over before the walk goes anywhere.
        settle(30);
    }

    // A find that does not lie in the room, one that the room does not use where there is one: where
    // it uses them all, the places that do not take the one brought are walked all the same.
    std::optional<std::string> strangerTo(const std::string& room) {
        std::optional<std::string> found;
        for (const auto& [name, home] : m_data.finds) {
            const auto used = m_data.usedIn.find(room);
            const bool usedHere = personage().GetItemUseTo(name).first == room ||
                                  (used != m_data.usedIn.end() && used->second.count(name));
            if (home.first != room && (!found || !usedHere))
                found = name;
            if (found == name && !usedHere)
                break;
        }
        return found;
    }

    // Into the room from the hub through the places that lead there; false when it is not reached.
    bool enter(const std::string& target) {
        towardHub(target);
        for (const Key& place : pathTo(target)) {
            settle();
            if (roomName() != target && !goThrough(place))
                return false;
        }
        return roomName() == target;
    }

    // The find alone in the strip, out of the pointer's way; the others stay taken up.
    void holdOnly(const std::string& find) {
        CSpyItem& held = item(m_data.finds.at(find));
        if (room()->GetItemOnCursor())
            room()->SetItemOnCursor(nullptr, nullptr);
        inventory().Clear();
        inventory().AddItem(&held);
        frames(2);
    }
    // A point of the room that a press reaches and where no item lies; none when the items cover it.
    std::optional<platform::Point> bareSpot() {
        const aRect& area = room()->GetActiveRect();
        CDialogSpyGamePanel& panel = m_game->game().GetPanel();
        const CSpyItemManager& items = room()->GetItemManager();
        for (i32 y = area.y + 8; y < area.y + area.h; y += 16)
            for (i32 x = area.x + 8; x < area.x + area.w; x += 16) {
                bool covered =
                    panel.IsPointOverPanel(x, y) || panel.GetMessage().IsPointInside(i16(x), i16(y));
                for (size_t n = 0; n < items.GetItemCount() && !covered; ++n)
                    covered = items.GetItemAt(n)->IsVisible() && items.GetItemAt(n)->HitTest(i16(x), i16(y));
                if (!covered)
                    return platform::Point{x, y};
            }
        return std::nullopt;
    }

    // Frames with every word shown put out of the way at once, the story's included: words may lie
    // over the place that leads on, and the story waits for them to close before it says more.
    void settle(int count = 5) {
        for (int i = 0; i < count; ++i) {
            hideMessage();
            frames(2);
        }
        hideMessage();
    }

private:
    const CaseData& m_data;
};

// Where a room's own rules keep a find brought to it to themselves: the lamp table takes every click on
// its items and leaves a find that is none of its own in hand there; the rose's leaf ignores whatever has
// no place on it; the word machine answers only a click over its coin slot (its ends, and the lamps'
// panel around it, hold a find over the slot), as any room answers it there.
bool keptQuiet(const CRoomBase& room, const std::string& place) {
    if (room.GetClassName() == cDilaryLightsPuzzle::GetClassStaticName())
        return true;
    if (room.GetName() == "zoom_GardenRose")
        return place == "LEAF";
    static const std::set<std::string> slot{"MONEY_HOLE", "MONEY_HOLE_LEFT", "MONEY_HOLE_RIGHT",
                                            "ENTER_TOKEN"};
    return room.GetName() == "zoom_CapOJoe" && !slot.count(place);
}

// The rooms of one case, or every `shards`-th of them from `shard` on.
class RefusedFindsWalk : public casewalk::CaseTest, public testing::WithParamInterface<Shard> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(open(GetParam().name));
        m_data = caseDataOf(casewalk::caseFolder(*m_case));
    }

    // Each place of the room shown when the walk comes in, and a spot of it where no item lies, the
    // find brought there as `drag` says: a place clicked that leaves the find in hand, in the room, says
    // so, unless the room keeps it quiet; the spot and a drag say nothing. The number of places that
    // said so.
    int walkRoom(Walk& walk, const std::string& room, const std::string& find, bool drag) {
        std::vector<std::string> places{""};
        const CSpyItemManager& items = walk.room()->GetItemManager();
        for (size_t n = 0; n < items.GetItemCount(); ++n)
            if (items.GetItemAt(n)->IsVisible() && items.GetItemAt(n)->GetName() != find &&
                m_data.places.count({room, items.GetItemAt(n)->GetName()}))
                places.push_back(items.GetItemAt(n)->GetName());
        int refusals = 0;
        for (const std::string& name : places) {
            if (!walk.enter(room))
                break;
            walk.holdOnly(find);
            const std::optional<platform::Point> cell = walk.stripPointOf(find),
                                                 at = name.empty() ? walk.bareSpot()
                                                                   : walk.pointOf({room, name});
            if (!cell || !at)
                continue;
            SCOPED_TRACE(room + ":" + (name.empty() ? "bare spot" : name) +
                         (drag ? " dragged onto" : " clicked with") + " " + find);
            if (!drag)
                walk.clickAt(*cell);
            walk.hideMessage();
            if (drag)
                walk.dragFromTo(*cell, *at);
            else
                walk.clickAt(*at);
            if (walk.roomName() != room ||
                walk.room()->GetItemOnCursor() != &walk.item(m_data.finds.at(find)))
                continue;
            if (drag) {
                EXPECT_EQ(walk.shownText(), "") << "a drag let go is no click";
                continue;
            }
            if (name.empty() || keptQuiet(*walk.room(), name)) {
                EXPECT_EQ(walk.shownText(), "") << "no words where no item lies, or the room keeps it";
                continue;
            }
            ++refusals;
            EXPECT_NE(walk.shownText(), "") << "the find stays in hand without a word";
        }
        return refusals;
    }

    CaseData m_data;
};

TEST_P(RefusedFindsWalk, APlaceThatLeavesTheFindInHandSaysSo) {
    int refusals = 0;
    for (size_t i = size_t(GetParam().shard); i < m_data.rooms.size(); i += size_t(GetParam().shards)) {
        const std::string& room = m_data.rooms[i];
        for (const bool drag : {false, true}) {
            Walk walk(*m_case, m_data);
            const std::optional<std::string> find = walk.strangerTo(room);
            if (!find || !walk.enter(room))
                continue;
            // What a room does of itself on entry (a machine's shuffle and its words) is over first.
            walk.settle(100);
            refusals += walkRoom(walk, room, *find, drag);
        }
    }
    EXPECT_GT(refusals, 0) << "no place left a find in hand";
}

INSTANTIATE_TEST_SUITE_P(DemoCases, RefusedFindsWalk,
                         testing::Values(Shard{"Demo"}, Shard{"Lab"}, Shard{"Town", 0, 4},
                                         Shard{"Town", 1, 4}, Shard{"Town", 2, 4}, Shard{"Town", 3, 4}),
                         casewalk::shardName);

} // namespace
