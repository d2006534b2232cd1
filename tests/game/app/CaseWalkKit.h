#pragma once
// What the walks over a demo case's rooms share: the case's data as its files say it, the case's game
// entered from its hub, and the pointer's clicks and drags as a player makes them.
#include "support/TempDir.h"
#include "support/game/DemoCases.h"
#include "support/game/DemoGame.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CInventory;
class CPersonage;

namespace casewalk {

using Key = std::pair<std::string, std::string>; // room, item

// The folder of the case's data in the demo data, with its closing slash.
std::string caseFolder(const demo::DemoCase& c);

// The rooms the case's "_rooms.list" names, in its order.
std::vector<std::string> roomsOf(const std::string& folder);

// A key's value of an item in its items.ini; empty where it has none.
using ItemValue = std::function<std::string(const char* key)>;
// Every item of every room's items.ini, each with its room and name.
void forEachItem(
    const std::string& folder,
    const std::function<void(const std::string& room, const std::string& name, const ItemValue&)>& each);

// A case walked whole, or every `shards`-th part of its walk from `shard` on, so that a long walk runs
// beside the others.
struct Shard {
    const char* name;
    int shard = 0, shards = 1;
};
std::string shardName(const testing::TestParamInfo<Shard>& info);

// The named demo case, over the device that the items' hit areas come from (their pictures).
class CaseTest : public testing::Test {
protected:
    void open(const std::string& name);

    aApplication m_app;
    std::unique_ptr<aGraphServer> m_graph;
    const demo::DemoCase* m_case = nullptr;
};

// One case's game in a home of its own, with what a walk does in it. `leadsTo` names the room each
// place (a door or close-up) leads to.
class CaseGame {
public:
    CaseGame(const demo::DemoCase& c, std::map<Key, std::string> leadsTo);
    virtual ~CaseGame() = default;

    CPersonage& personage();
    CInventory& inventory();
    CRoomBase* room() { return m_game->investigation().GetCurrentRoomPtr(); }
    std::string roomName() { return room() ? room()->GetName() : std::string(); }
    CSpyItem& item(const Key& key);
    std::optional<platform::Point> pointOf(const Key& key);
    // The middle of the find's cell in the strip; none while it is not shown there.
    std::optional<platform::Point> stripPointOf(const std::string& find);

    // The frames of a press and release at the point (back-buffer pixels), the pointer there a frame
    // before.
    void clickAt(platform::Point at);
    // Pressed at `from`, moved to `to` with the button held, let go there.
    void dragFromTo(platform::Point from, platform::Point to);
    void frames(int count);

    u32 state() { return m_game->investigation().GetState(); }
    void hideMessage();
    std::string shownText();

protected:
    // The case played from its start and its hub entered.
    void start();
    // Back out toward the hub, a bounded number of steps, unless the room is reached first.
    void towardHub(const std::string& target);
    // The places from the hub to the room, by the items that lead there.
    std::vector<Key> pathTo(const std::string& target) const;
    bool goThrough(const Key& place) { return m_game->goThrough(place.second, m_leadsTo.at(place)); }
    // The frame of a press or release; `acts` on the one that the game acts in.
    virtual void frameOfTheAct(bool acts);

    const demo::DemoCase& m_case;
    const std::map<Key, std::string> m_leadsTo;
    // How many moves a drag makes on its way.
    int m_dragSteps = 4;
    TempDir m_folder;
    std::unique_ptr<demo::DemoGame> m_game;
};

} // namespace casewalk
