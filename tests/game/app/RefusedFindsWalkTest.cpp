// A walk over the places of each demo case, and a spot of each room where no item lies, with a find
// from elsewhere in hand: the find carried there from the strip by a click, and dragged there from the
// strip. A place that leaves the find in hand says so in words; silence would leave the player guessing.
#include "game/SpyGame/CDialogMessage.h"
#include "game/SpyGame/CDialogSpyGamePanel.h"
#include "game/SpyGame/CInventory.h"
#include "game/SpyGame/CPersonage.h"
#include "game/SpyGame/CPersonagesManager.h"
#include "game/SpyGame/Rooms/CRoomsManager.h"
#include "support/TempDir.h"
#include "support/game/DemoCases.h"
#include "support/game/DemoGame.h"
#include "tk2v/file/aOptionsFile.h"
#include "tk2v/gui/Server.h"
#include "tk2v/gui/Widget.h"
#include "tk2v/util/str.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using Key = std::pair<std::string, std::string>; // room, item

// What the case's data says of its rooms: the places that lead from room to room, the finds (quest
// items) by name with where they lie, and the finds each room uses (an item there takes it).
struct CaseData {
    std::vector<std::string> rooms;
    std::map<Key, std::string> leadsTo;
    std::map<std::string, Key> finds;
    std::map<std::string, std::set<std::string>> usedIn;
};

std::vector<std::string> roomsOf(const std::string& folder) {
    std::vector<std::string> rooms;
    std::ifstream list(folder + "_rooms.list");
    for (std::string line; std::getline(list, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (!line.empty())
            rooms.push_back(line);
    }
    return rooms;
}

CaseData caseDataOf(const std::string& folder) {
    CaseData data;
    data.rooms = roomsOf(folder);
    for (const std::string& room : data.rooms) {
        aOptionsFile ini;
        if (!ini.loadIfExists(folder + room + "/items.ini"))
            continue;
        for (ini.first(); !ini.isEnd(); ini.nextSection()) {
            const auto value = [&ini](const char* key) { return ini.hasKey(key) ? ini.getString(key) : ""; };
            const std::string name = ini.getSectionName(), kind = value("Class");
            if ((kind == "Door" || kind == "ZoomRoom") && !value("UseRoom").empty())
                data.leadsTo[{room, name}] = value("UseRoom");
            if (aOptionsFile::toInt(value("IsQuestItem")) & 1)
                data.finds.emplace(name, Key{room, name});
            const std::string used = value("UsedItem");
            if (!used.empty())
                data.usedIn[room].insert(used.substr(used.find(':') + 1));
        }
    }
    return data;
}

// One case's game, every find of it in the strip, so that what waits for a find taken up lets the
// walk through.
class Walk {
public:
    Walk(const demo::DemoCase& c, const CaseData& data)
        : m_case(c), m_data(data),
          m_game(std::make_unique<demo::DemoGame>(RVH_DEMO_DATA, m_folder.path(), std::nullopt, c.name)) {
        EXPECT_TRUE(m_game->play());
        EXPECT_TRUE(m_game->goThrough(c.door, c.hub));
        for (const auto& [name, home] : data.finds)
            if (!strip().HasItem(name))
                strip().AddItem(&item(home));
        settle();
    }

    CPersonage& personage() { return *m_game->game().GetPersonagesManager().GetCurrentPersonage(); }
    CInventory& strip() { return personage().GetInventory(); }
    CRoomBase* room() { return m_game->investigation().GetCurrentRoomPtr(); }
    std::string roomName() { return room() ? room()->GetName() : std::string(); }
    CSpyItem& item(const Key& key) {
        return *m_game->game().GetRoomsManager().GetItem(key.first, key.second);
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
        for (int i = 0; i < 5 && roomName() != m_case.hub && roomName() != target; ++i) {
            if (m_game->investigation().GetState() == CInvestigation::OnMap)
                m_game->goThrough(m_case.door, m_case.hub);
            else
                m_game->investigation().GoBack();
            frames(3);
        }
        for (const Key& place : pathTo(target)) {
            settle();
            if (roomName() != target && !m_game->goThrough(place.second, m_data.leadsTo.at(place)))
                return false;
        }
        return roomName() == target;
    }

    // The find alone in the strip, out of the pointer's way; the others stay taken up.
    void holdOnly(const std::string& find) {
        CSpyItem& held = item(m_data.finds.at(find));
        if (room()->GetItemOnCursor())
            room()->SetItemOnCursor(nullptr, nullptr);
        strip().Clear();
        strip().AddItem(&held);
        frames(2);
    }
    // The middle of the find's cell in the strip; none while it is not shown there.
    std::optional<platform::Point> stripPointOf(const std::string& find) {
        const CSpyItem* held = strip().FindItem(find);
        const auto& items = strip().GetItems();
        const u32 index = u32(std::find(items.begin(), items.end(), held) - items.begin());
        if (!held || index < strip().GetFirstVisible() ||
            index >= strip().GetFirstVisible() + strip().GetVisibleCells())
            return std::nullopt;
        const i32 width = std::min<i32>(held->GetWidth(), CInventory::ClipWidth);
        const platform::Point at{i32(held->GetPos().x) + width / 2,
                                 strip().GetArea().y + strip().GetArea().h / 2};
        return strip().IsPointInArea(i16(at.x), i16(at.y)) ? std::optional(at) : std::nullopt;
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
    std::optional<platform::Point> pointOf(const CSpyItem& item) {
        return itemPoint(*room(), item, m_game->game().GetPanel());
    }

    // A press and release at the point, the pointer there a frame before.
    void clickAt(platform::Point at) {
        aInputServer& input = *aApplication::inputServer();
        input.setMousePos(at.x, at.y);
        frames(1);
        for (aKeyState button : {KEY_PRESSED, KEY_RELEASED, KEY_UP}) {
            input.mouseButtons[0] = button;
            frames(1);
        }
    }
    // Pressed at `from`, moved to `to` with the button held, let go there.
    void dragFromTo(platform::Point from, platform::Point to) {
        aInputServer& input = *aApplication::inputServer();
        input.setMousePos(from.x, from.y);
        frames(1);
        input.mouseButtons[0] = KEY_PRESSED;
        frames(1);
        input.mouseButtons[0] = KEY_HELD;
        for (int step = 1; step <= 4; ++step) {
            input.setMousePos(from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4);
            frames(1);
        }
        for (aKeyState button : {KEY_RELEASED, KEY_UP}) {
            input.mouseButtons[0] = button;
            frames(1);
        }
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            m_game->frame();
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
    u32 state() { return m_game->investigation().GetState(); }
    void hideMessage() { m_game->game().GetPanel().GetMessage().Hide(); }
    std::string shownText() {
        GUI::Widget* window = GUI::Server::getSingleton()->GetRoot()->FindChild("Message", true);
        const GUI::Widget* text = window ? window->FindChild("text", true) : nullptr;
        return text && m_game->game().GetPanel().GetMessage().IsVisible() ? str_toString(text->GetText())
                                                                          : "";
    }

private:
    // The places from the hub to the room, by the items that lead there.
    std::vector<Key> pathTo(const std::string& target) const {
        std::map<std::string, Key> cameFrom;
        std::deque<std::string> open{m_case.hub};
        std::set<std::string> seen{m_case.hub};
        while (!open.empty()) {
            const std::string at = open.front();
            open.pop_front();
            for (const auto& [place, to] : m_data.leadsTo)
                if (place.first == at && seen.insert(to).second) {
                    cameFrom[to] = place;
                    open.push_back(to);
                }
        }
        std::vector<Key> path;
        for (std::string at = target; cameFrom.count(at); at = cameFrom.at(at).first)
            path.insert(path.begin(), cameFrom.at(at));
        return path;
    }

    const demo::DemoCase& m_case;
    const CaseData& m_data;
    TempDir m_folder;
    std::unique_ptr<demo::DemoGame> m_game;
};

// The rooms of one case, or every `shards`-th of them from `shard` on, so that a long walk runs beside
// the others.
struct Shard {
    const char* name;
    int shard = 0, shards = 1;
};

class RefusedFindsWalk : public testing::TestWithParam<Shard> {
protected:
    void SetUp() override {
        // Items take their hit areas from their pictures, which need the device.
        m_graph = std::make_unique<aGraphServer>(1024, 768, false, true);
        ASSERT_FALSE(m_graph->getFatalError());
        for (const demo::DemoCase& c : demo::cases())
            if (c.name == GetParam().name)
                m_case = &c;
        ASSERT_NE(m_case, nullptr);
        m_data = caseDataOf(std::string(RVH_DEMO_DATA) + "GameData/Investigations/" + m_case->name + "/");
    }

    // Each place of the room shown when the walk comes in, and a spot of it where no item lies, the
    // find brought there as `drag` says: one that leaves the find in hand, in the room, says so. The
    // number of places that did.
    int walkRoom(Walk& walk, const std::string& room, const std::string& find, bool drag) {
        std::vector<std::string> places{""};
        const CSpyItemManager& items = walk.room()->GetItemManager();
        for (size_t n = 0; n < items.GetItemCount(); ++n)
            if (items.GetItemAt(n)->IsVisible() && items.GetItemAt(n)->GetName() != find)
                places.push_back(items.GetItemAt(n)->GetName());
        int refusals = 0;
        for (const std::string& name : places) {
            if (!walk.enter(room))
                break;
            walk.holdOnly(find);
            const std::optional<platform::Point> cell = walk.stripPointOf(find),
                                                 at = name.empty() ? walk.bareSpot()
                                                                   : walk.pointOf(walk.item({room, name}));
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
            ++refusals;
            EXPECT_NE(walk.shownText(), "") << "the find stays in hand without a word";
        }
        return refusals;
    }

    aApplication m_app;
    std::unique_ptr<aGraphServer> m_graph;
    const demo::DemoCase* m_case = nullptr;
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
                         [](const testing::TestParamInfo<Shard>& info) {
                             return std::string(info.param.name) +
                                    (info.param.shards > 1 ? std::to_string(info.param.shard) : "");
                         });

} // namespace
