// A walk over every place of the puzzle cases that waits for a find, as the cases' data makes them:
// each find absent, held in the strip, carried onto the place from the strip by a click, and dragged
// there from the strip; over every place that shows locked, clicked with an empty hand; and town
// rooms solved, what they show and say then, saved and continued. A find carried is used only where
// its rule names the place clicked and the place takes it; anywhere else it is refused and stays in
// hand, and a drag let go is no click.
#include "CaseWalkKit.h"
#include "game/CResManager.h"
#include "game/SpyGame/CInventory.h"
#include "game/SpyGame/CPersonage.h"
#include "tk2v/file/aLocaleServer.h"
#include "tk2v/file/aOptionsFile.h"
#include "tk2v/gui/Server.h"
#include "tk2v/gui/Widget.h"
#include "tk2v/platform/Random.h"
#include "tk2v/util/str.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

using casewalk::Key;
using casewalk::Shard;

// An item as its room's items.ini defines it.
struct ItemData {
    std::string room, name, kind, useRoom, usedItem, group;
    bool quest = false;
    std::string invisibleItem, invisibleGroup, accessItem;
    // It waits for a find used on it, or for other items, before it opens.
    bool lock = false;
    bool isPlace() const { return kind == "Door" || kind == "ZoomRoom"; }
};

// What a place waits for of one find, as the data says: its lock waits for the find to be taken up
// (or, through `access`, to be used on that item), it leads where the find's rule uses it, or it
// takes the find applied.
struct Need {
    Key place;
    std::string find;
    bool lock = false, behind = false, takes = false;
    std::string access;
    std::string name() const { return place.first + ":" + place.second + " waits for " + find; }
};

// The "room:item" or plain item name of a dependence, as a key of the room it is written in.
Key keyOf(const std::string& room, const std::string& name) {
    const size_t colon = name.find(':');
    return colon == std::string::npos ? Key{room, name} : Key{name.substr(0, colon), name.substr(colon + 1)};
}

// The class each room's room.ini names.
std::map<std::string, std::string> roomClassesOf(const std::string& folder) {
    std::map<std::string, std::string> classes;
    for (const std::string& room : casewalk::roomsOf(folder)) {
        aOptionsFile ini;
        if (ini.loadIfExists(folder + room + "/room.ini") && ini.selectSection("Room") && ini.hasKey("Class"))
            classes[room] = ini.getString("Class");
    }
    return classes;
}

std::map<Key, ItemData> itemsOf(const std::string& folder) {
    std::map<Key, ItemData> items;
    casewalk::forEachItem(folder, [&items](const std::string& room, const std::string& name,
                                           const casewalk::ItemValue& value) {
        ItemData item;
        item.room = room;
        item.name = name;
        item.kind = value("Class");
        item.useRoom = value("UseRoom");
        item.usedItem = value("UsedItem");
        item.group = value("Group");
        item.quest = (aOptionsFile::toInt(value("IsQuestItem")) & 1) != 0;
        item.invisibleItem = value("DependenceFromInvisibleItem");
        item.invisibleGroup = value("DependenceFromInvisibleGroup");
        item.accessItem = value("DependenceFromAccessItem");
        // A lock on "NONE" waits for nothing: the room plays that item itself.
        item.lock = !item.usedItem.empty() && item.usedItem != "NONE";
        for (const char* key :
             {"DependenceFromAccessItem", "DependenceFromAccessGroup", "DependenceFromVisibleItem",
              "DependenceFromVisibleGroup", "DependenceFromInvisibleItem", "DependenceFromInvisibleGroup"})
            item.lock |= !value(key).empty();
        items[{room, item.name}] = item;
    });
    return items;
}

// The place's entry in `needs` for the find, made when missing.
Need& needOf(std::vector<Need>& needs, const Key& place, const std::string& find) {
    for (Need& need : needs)
        if (need.place == place && need.find == find)
            return need;
    Need need;
    need.place = place;
    need.find = find;
    needs.push_back(need);
    return needs.back();
}

// Every need of the case: from each item's lock and its needed item, and from each place with the
// finds whose rule (`useOf`) sends them into the room it leads to, or names it.
template <class UseOf>
std::vector<Need> needsOf(const std::map<Key, ItemData>& items, const std::map<std::string, Key>& finds,
                          UseOf useOf) {
    std::vector<Need> needs;
    const auto isFind = [&finds](const Key& key) {
        const auto at = finds.find(key.second);
        return at != finds.end() && at->second == key;
    };
    for (const auto& [key, item] : items) {
        if (!item.invisibleItem.empty() && isFind(keyOf(item.room, item.invisibleItem)))
            needOf(needs, key, keyOf(item.room, item.invisibleItem).second).lock = true;
        for (const auto& [other, member] : items)
            if (!item.invisibleGroup.empty() && other.first == item.room &&
                member.group == item.invisibleGroup && isFind(other))
                needOf(needs, key, member.name).lock = true;
        if (!item.accessItem.empty()) {
            const auto access = items.find(keyOf(item.room, item.accessItem));
            if (access != items.end() && finds.count(access->second.usedItem)) {
                Need& need = needOf(needs, key, access->second.usedItem);
                need.lock = true;
                need.access = item.accessItem;
            }
        }
        if (finds.count(item.usedItem))
            needOf(needs, key, item.usedItem).takes = true;
        if (!item.isPlace())
            continue;
        for (const auto& [find, home] : finds) {
            const Key use = useOf(find);
            if (home.first != item.useRoom && (use.first == item.useRoom || use == key))
                needOf(needs, key, find).behind = true;
        }
    }
    return needs;
}

// The room each place leads to.
std::map<Key, std::string> leadsOf(const std::map<Key, ItemData>& items) {
    std::map<Key, std::string> leads;
    for (const auto& [key, item] : items)
        if (item.isPlace())
            leads[key] = item.useRoom;
    return leads;
}

// One walk's game: the case from its start, in its hub.
class Walk : public casewalk::CaseGame {
public:
    Walk(const demo::DemoCase& c, const std::map<Key, ItemData>& items,
         const std::map<std::string, Key>& finds)
        : CaseGame(c, leadsOf(items)), m_finds(finds) {
        m_dragSteps = 8;
        platform::srand(1);
        start();
    }

    std::deque<CSpyItem*> strip() { return inventory().GetItems(); }
    bool inStrip(const Key& find) {
        const std::deque<CSpyItem*> items = strip();
        return std::find(items.begin(), items.end(), &item(find)) != items.end();
    }

    // The find into the strip, as taking it up leaves it.
    void give(const std::string& find) {
        if (!inventory().HasItem(find))
            inventory().AddItem(&item(m_finds.at(find)));
    }
    // The find given, and used on the item that a lock waits for, when it is one.
    void giveFor(const Need& need) {
        give(need.find);
        if (need.access.empty())
            return;
        // Its lock follows in the frame of its own room, played or not.
        CSpyItem& lock = item(keyOf(need.place.first, need.access));
        lock.ApplyItem(need.find);
        lock.FrameMove(0);
    }
    // Every find the place waits for but `except`, each as its need wants it.
    void giveAllBut(const std::vector<Need>& needs, const Key& place, const std::string& except) {
        for (const Need& other : needs)
            if (other.place == place && other.find != except && (other.lock || other.takes))
                giveFor(other);
    }

    // Into the room, from the hub through the places that lead there, each given what its lock waits
    // for; false when a place on the way waits for `withheld`.
    bool enter(const std::vector<Need>& needs, const std::string& target, const std::string& withheld = "") {
        towardHub(target);
        if (roomName() == target)
            return true;
        for (const Key& place : pathTo(target)) {
            if (std::any_of(needs.begin(), needs.end(),
                            [&](const Need& n) { return n.place == place && n.lock && n.find == withheld; }))
                return false;
            giveAllBut(needs, place, "");
            frames(2);
            if (!goThrough(place))
                return false;
        }
        return roomName() == target;
    }

    // Frames until the room is the current one, at most a bound.
    bool cameTo(const std::string& room) {
        for (int i = 0; i < 20 && roomName() != room; ++i)
            m_game->frame();
        return roomName() == room;
    }

    // Frames until the room is left, at most a bound.
    bool leaves(const std::string& room) {
        for (int i = 0; i < 20 && roomName() == room; ++i)
            m_game->frame();
        return roomName() != room;
    }

    // The panel's Solve and Yes to it, once each shows, and whatever the Solve handed over taken in,
    // also what it leaves to show a frame later (a find dropped that is taken as it shows); false when
    // a button does not show or play does not go on.
    bool solve() {
        if (!clickWidget("SpyGameInterface", "Solve") || !clickWidget("SolveConfirm", "Yes"))
            return false;
        takeHandOvers();
        frames(2);
        takeHandOvers();
        return state() == CInvestigation::Playing;
    }

    // The panel's Back, once it shows; false when it does not.
    bool back() {
        if (!clickWidget("BackBtnPanel", "Back"))
            return false;
        frames(3);
        return true;
    }

    // The game saved, and continued from that save in a game of its own, in the room it was saved in.
    bool reload() {
        const std::string room = roomName();
        if (!m_game->game().SaveGame())
            return false;
        m_game.reset();
        m_game = std::make_unique<demo::DemoGame>(RVH_DEMO_DATA, m_folder.path());
        return m_game->play() && m_game->game().GetStartMode() == CSpyMain::CONTINUED && cameTo(room);
    }

private:
    // Each dialog that hands a find over continued until play goes on, within a bound.
    void takeHandOvers() {
        static const std::map<u32, const char*> handOvers = {{CInvestigation::ItemPick, "PickItem"},
                                                             {CInvestigation::EvidencePick, "PickEvidence"},
                                                             {CInvestigation::InvCard, "InvCard"}};
        for (int i = 0; i < 200 && state() != CInvestigation::Playing; ++i) {
            const auto dialog = handOvers.find(state());
            if (dialog == handOvers.end() || !clickWidget(dialog->second, "Continue"))
                m_game->frame();
        }
    }

    // A click on the widget's middle once it shows, within a bound.
    bool clickWidget(const std::string& window, const std::string& name) {
        GUI::Widget* root = GUI::Server::getSingleton()->GetRoot()->FindChild(window, true);
        GUI::Widget* widget = root ? root->FindChild(name, true) : nullptr;
        for (int i = 0; i < 20 && widget && !widget->IsVisible(); ++i)
            m_game->frame();
        if (!widget || !widget->IsVisible())
            return false;
        clickAt(
            {widget->GetScreenX() + widget->GetArea().w / 2, widget->GetScreenY() + widget->GetArea().h / 2});
        return true;
    }

    // A frame; the one that acts draws by chance as every walk's does, so that a close-up entered in it
    // that lays out some finds by chance lays out the same ones whichever way it was entered.
    void frameOfTheAct(bool acts) override {
        if (acts)
            platform::srand(1);
        m_game->frame();
    }

    const std::map<std::string, Key>& m_finds;
};

// What a computer's screen shows after a click: its shown items, the words and whether anything is
// carried.
struct Screen {
    std::set<std::string> shown;
    std::string words;
    bool carried = false;
};

// The names, each after a blank, to follow a label in a failure's message.
std::string listed(const std::set<std::string>& names) {
    std::string list;
    for (const std::string& name : names)
        list += " " + name;
    return list;
}

// How a place answered a click: it opened its room, its find was taken up, it took the find applied,
// it said its words of what it waits for; and what the message box shows after it.
struct Answer {
    bool opened = false, takenUp = false, used = false;
    std::string words;
    // Where the find is then: on the cursor, in the strip.
    bool carried = false, inStrip = false;
};

// A case's data and the rules its personage starts with, each game played over them a walk of its own.
class CaseWalk : public casewalk::CaseTest {
protected:
    void load(const std::string& name) {
        ASSERT_NO_FATAL_FAILURE(open(name));
        m_items = itemsOf(casewalk::caseFolder(*m_case));
        for (const auto& [key, item] : m_items)
            if (item.quest)
                m_finds.emplace(item.name, key);
        Walk rules(*m_case, m_items, m_finds);
        m_needs = needsOf(m_items, m_finds,
                          [&rules](const std::string& find) { return rules.personage().GetItemUseTo(find); });
    }

    std::map<Key, ItemData> m_items;
    std::map<std::string, Key> m_finds;
    std::vector<Need> m_needs;
};

// The needs of one case, or of every `shards`-th of them from `shard` on.
class HeldFindsWalk : public CaseWalk, public testing::WithParamInterface<Shard> {
protected:
    void SetUp() override { load(GetParam().name); }

    enum class How { EmptyHanded, Carried, Dragged };
    static const char* nameOf(How how) {
        return how == How::EmptyHanded ? "held" : how == How::Carried ? "carried" : "dragged";
    }
    // Only an item that takes a find applied, and no place that opens with it.
    static bool onlyTakes(const Need& need) { return need.takes && !need.lock && !need.behind; }

    // The place clicked as `how` says, in a walk that stands in its room; how it answered.
    Answer click(Walk& walk, const Need& need, How how) {
        Answer answer;
        const ItemData& place = m_items.at(need.place);
        const u32 usesBefore = walk.personage().GetItemUseCount(need.place.first, need.place.second);
        const std::optional<platform::Point> at = walk.pointOf(need.place);
        const std::optional<platform::Point> cell = walk.stripPointOf(need.find);
        if (!at || (how != How::EmptyHanded && !cell)) {
            ADD_FAILURE() << (at ? "the find is not in the strip" : "no point of the place is reached");
            return answer;
        }
        // The story follows the finds given, a step a frame, before the player's click.
        walk.frames(5);
        walk.hideMessage();
        if (how == How::Carried) {
            walk.clickAt(*cell);
            EXPECT_EQ(walk.room()->GetItemOnCursor(), &walk.item(m_finds.at(need.find)))
                << "taken from the strip";
            walk.clickAt(*at);
        } else if (how == How::Dragged) {
            walk.dragFromTo(*cell, *at);
        } else {
            walk.clickAt(*at);
        }
        answer.takenUp = !place.isPlace() && !walk.item(need.place).IsVisible();
        answer.used = walk.personage().GetItemUseCount(need.place.first, need.place.second) > usesBefore;
        answer.words = walk.shownText();
        answer.opened = place.isPlace() && walk.cameTo(place.useRoom);
        CSpyItem& find = walk.item(m_finds.at(need.find));
        answer.carried = walk.room() && walk.room()->GetItemOnCursor() == &find;
        answer.inStrip = walk.inStrip(m_finds.at(need.find));
        return answer;
    }

    // Without the find: a place that waits for it to open, or an item that takes it, says its words
    // and does nothing; a place that only leads to where it is used opens.
    void expectAbsentAnswer(const Need& need) {
        Walk walk(*m_case, m_items, m_finds);
        walk.giveAllBut(m_needs, need.place, need.find);
        // A place on the way that waits for the find keeps the player out: nothing to click.
        if (!walk.enter(m_needs, need.place.first, need.find))
            return;
        const Answer answer = click(walk, need, How::EmptyHanded);
        if (need.lock || need.takes) {
            EXPECT_FALSE(answer.opened || answer.takenUp || answer.used) << "absent: it did without the find";
            EXPECT_NE(answer.words, "") << "absent: no words of what it waits for";
        } else {
            EXPECT_TRUE(answer.opened) << "absent: it does not lead on; says \"" << answer.words << "\"";
        }
    }

    // With the find held as `how` says. Held in the strip (an empty hand): the place opens, or is taken
    // up; an item that only takes the find applied asks for it to be carried. Carried: only an item
    // that the find's rule names, and that takes it, uses it; any other place refuses it and it stays
    // in hand. Dragged and let go: nothing happens, the find stays in hand (what a drag says, nothing,
    // is the refused finds' walk's to check, where the room's own words have settled).
    Answer expectHeldAnswer(Walk& walk, const Need& need, How how) {
        const bool named = walk.personage().GetItemUseTo(need.find) == need.place;
        const Answer answer = click(walk, need, how);
        const std::string says = std::string(nameOf(how)) + ": says \"" + answer.words + "\"";
        const CSpyItem& find = walk.item(m_finds.at(need.find));
        if (how == How::EmptyHanded && onlyTakes(need)) {
            EXPECT_FALSE(answer.used) << says;
            EXPECT_TRUE(answer.inStrip) << says;
        } else if (how == How::EmptyHanded) {
            if (m_items.at(need.place).isPlace())
                EXPECT_TRUE(answer.opened) << "not opened, " << says;
            else
                EXPECT_TRUE(answer.takenUp || answer.used) << "not taken, " << says;
        } else if (how == How::Carried && named && need.takes) {
            // A room that works the find as its own tool (the sand's brush) leaves it in hand.
            EXPECT_TRUE(answer.used || (answer.carried && answer.words.empty())) << "not used, " << says;
            if (answer.used) {
                EXPECT_FALSE(answer.carried) << says;
                EXPECT_EQ(answer.inStrip, find.IsNotVanishOnApply()) << says;
            }
        } else {
            EXPECT_FALSE(answer.opened || answer.takenUp || answer.used) << says;
            EXPECT_TRUE(answer.carried) << says;
        }
        return answer;
    }

    // The buttons shown in the computer once the buttons `before` are clicked with an empty hand.
    std::vector<std::string> buttonsOf(const std::string& room, const std::vector<std::string>& before) {
        Walk walk(*m_case, m_items, m_finds);
        std::vector<std::string> buttons;
        if (!walk.enter(m_needs, room) || !clickButtons(walk, before))
            return buttons;
        CSpyItemManager& items = walk.room()->GetItemManager();
        for (size_t n = 0; n < items.GetItemCount(); ++n) {
            const CSpyItem* item = items.GetItemAt(n);
            if (item->IsVisible() && item->GetName().rfind("BTN_", 0) == 0)
                buttons.push_back(item->GetName());
        }
        return buttons;
    }
    // What the computer shows once the buttons `before` are clicked with an empty hand.
    std::set<std::string> shownIn(const std::string& room, const std::vector<std::string>& before) {
        Walk walk(*m_case, m_items, m_finds);
        if (!walk.enter(m_needs, room) || !clickButtons(walk, before))
            return {};
        walk.frames(3);
        return shownItems(walk);
    }
    static std::set<std::string> shownItems(Walk& walk) {
        std::set<std::string> shown;
        CSpyItemManager& items = walk.room()->GetItemManager();
        for (size_t n = 0; n < items.GetItemCount(); ++n)
            if (items.GetItemAt(n)->IsVisible())
                shown.insert(items.GetItemAt(n)->GetName());
        return shown;
    }
    bool clickButtons(Walk& walk, const std::vector<std::string>& buttons) {
        for (const std::string& button : buttons) {
            const std::optional<platform::Point> at = walk.pointOf({walk.roomName(), button});
            if (!at)
                return false;
            walk.clickAt(*at);
            walk.frames(2);
        }
        return true;
    }
    // In a game of its own with the find in the strip: the buttons `before` clicked, then `button`
    // with the find held as `how` says; the screen a few frames later.
    Screen pressButton(const std::string& room, const std::vector<std::string>& before,
                       const std::string& button, const std::string& find, How how) {
        Walk walk(*m_case, m_items, m_finds);
        walk.give(find);
        Screen screen;
        if (!walk.enter(m_needs, room) || !clickButtons(walk, before)) {
            ADD_FAILURE() << "the screen is not reached";
            return screen;
        }
        const std::optional<platform::Point> at = walk.pointOf({room, button});
        const std::optional<platform::Point> cell = walk.stripPointOf(find);
        if (!at || !cell) {
            ADD_FAILURE() << (at ? "the find is not in the strip" : "the button is not reached");
            return screen;
        }
        if (how == How::Carried)
            walk.clickAt(*cell);
        walk.hideMessage();
        if (how == How::Dragged)
            walk.dragFromTo(*cell, *at);
        else
            walk.clickAt(*at);
        walk.frames(3);
        screen.shown = shownItems(walk);
        screen.words = walk.shownText();
        screen.carried = walk.room()->GetItemOnCursor() != nullptr;
        return screen;
    }

    // Each place of the shard clicked with a find carried that it does not wait for, all it waits for
    // in the strip: it does not open, the find stays in hand, and the place says so in its words. A
    // place `shutFirst` is clicked shut with an empty hand before its finds are given, and once open
    // refuses in other words than those: they told what it waited for, which it has now.
    void expectRefusesAnotherFindCarried(const std::vector<Key>& places, bool shutFirst = false) {
        for (size_t i = size_t(GetParam().shard); i < places.size(); i += size_t(GetParam().shards)) {
            const Key& place = places[i];
            const auto other = std::find_if(m_finds.begin(), m_finds.end(), [&](const auto& find) {
                return std::none_of(m_needs.begin(), m_needs.end(),
                                    [&](const Need& n) { return n.place == place && n.find == find.first; });
            });
            ASSERT_NE(other, m_finds.end());
            SCOPED_TRACE(place.first + ":" + place.second + " with " + other->first + " carried");
            Walk walk(*m_case, m_items, m_finds);
            if (!shutFirst)
                walk.giveAllBut(m_needs, place, "");
            walk.give(other->first);
            ASSERT_TRUE(walk.enter(m_needs, place.first)) << "the room is not reached";
            std::optional<platform::Point> at = walk.pointOf(place);
            std::string shutWords;
            if (shutFirst && at) {
                walk.hideMessage();
                walk.clickAt(*at);
                shutWords = walk.shownText();
                ASSERT_NE(shutWords, "") << "silent while shut";
                walk.giveAllBut(m_needs, place, "");
                walk.frames(3);
                ASSERT_FALSE(walk.item(place).IsLocked()) << "still shut with all it waits for";
                at = walk.pointOf(place);
            }
            const std::optional<platform::Point> cell = walk.stripPointOf(other->first);
            if (!cell || !at)
                continue; // laid out on entry, or the place is not shown
            walk.clickAt(*cell);
            walk.hideMessage();
            walk.clickAt(*at);
            walk.frames(3);
            EXPECT_EQ(walk.roomName(), place.first) << "it opened";
            EXPECT_EQ(walk.room()->GetItemOnCursor(), &walk.item(other->second));
            EXPECT_NE(walk.shownText(), "") << "refused without a word";
            if (shutFirst) {
                EXPECT_NE(walk.shownText(), shutWords) << "open, it still says what it waited for";
            }
        }
    }
};

// Each need of the case as its data makes it, with its find absent, held in the strip, carried onto
// the place from the strip by a click and dragged there from the strip, each in a game of its own.
TEST_P(HeldFindsWalk, EveryPlaceThatWaitsForAFindTakesItHeldAndOnlyItsRulesPlaceTakesItCarried) {
    ASSERT_FALSE(m_needs.empty());
    for (size_t i = size_t(GetParam().shard); i < m_needs.size(); i += size_t(GetParam().shards)) {
        const Need& need = m_needs[i];
        SCOPED_TRACE(need.name());
        expectAbsentAnswer(need);
        for (How how : {How::EmptyHanded, How::Carried, How::Dragged}) {
            Walk walk(*m_case, m_items, m_finds);
            walk.giveAllBut(m_needs, need.place, need.find);
            walk.giveFor(need);
            ASSERT_TRUE(walk.enter(m_needs, need.place.first)) << "the room is not reached";
            expectHeldAnswer(walk, need, how);
        }
    }
}

// What a Solve left in its room: the room's won items, the strip with what is in hand, and whether the
// room's lines are struck.
struct AfterSolve {
    std::set<std::string> won, held;
    bool linesStruck = false;
    bool operator==(const AfterSolve&) const = default;
};

std::ostream& operator<<(std::ostream& out, const AfterSolve& after) {
    return out << "won:" << listed(after.won) << "; held:" << listed(after.held)
               << (after.linesStruck ? "; lines struck" : "");
}

// Each room where the case's data uses a find, with the find: room, find.
std::vector<Key> usesOf(const std::vector<Need>& needs, const std::map<Key, ItemData>& items) {
    std::vector<Key> uses;
    for (const Need& need : needs) {
        const Key use{need.takes ? need.place.first : items.at(need.place).useRoom, need.find};
        if ((need.takes || need.behind) && std::find(uses.begin(), uses.end(), use) == uses.end())
            uses.push_back(use);
    }
    return uses;
}

// A find carried out of the room where it is used, by the panel's Back, is in the strip of the room
// the player comes to, and the room left holds nothing on its pointer: else a room that closes
// would keep it out of reach for good.
TEST_P(HeldFindsWalk, AFindCarriedOutOfItsRoomIsBackInTheStrip) {
    const std::vector<Key> uses = usesOf(m_needs, m_items);
    int carriedOut = 0;
    for (size_t i = size_t(GetParam().shard); i < uses.size(); i += size_t(GetParam().shards)) {
        const auto& [room, find] = uses[i];
        SCOPED_TRACE(room + " with " + find);
        Walk walk(*m_case, m_items, m_finds);
        walk.give(find);
        ASSERT_TRUE(walk.enter(m_needs, room)) << "the room is not reached";
        const std::optional<platform::Point> cell = walk.stripPointOf(find);
        if (!cell)
            continue; // laid out on entry: nothing to carry
        walk.clickAt(*cell);
        CRoomBase* left = walk.room();
        ASSERT_EQ(left->GetItemOnCursor(), &walk.item(m_finds.at(find)));
        if (!walk.back())
            continue;
        ++carriedOut;
        EXPECT_EQ(left->GetItemOnCursor(), nullptr) << "still on the left room's pointer";
        EXPECT_TRUE(walk.inStrip(m_finds.at(find))) << "not in the strip in " << walk.roomName();
    }
    EXPECT_GT(carriedOut, 0) << "no find was carried out of a room";
}

// A place whose lock waits for finds, with all of them in the strip, refuses another find carried onto
// it, in its words: what the player holds is used only where its rule names; and no longer in the
// words it said shut.
TEST_P(HeldFindsWalk, AnOpenPlaceRefusesAnotherFindCarried) {
    std::vector<Key> places;
    for (const Need& need : m_needs)
        if (need.lock && m_items.at(need.place).isPlace() &&
            std::find(places.begin(), places.end(), need.place) == places.end())
            places.push_back(need.place);
    expectRefusesAnotherFindCarried(places, true);
}

// Every door of the case refuses a click with a find carried, in its words, and leaves it carried.
TEST_P(HeldFindsWalk, EveryDoorRefusesAClickWithAFindCarried) {
    std::vector<Key> doors;
    for (const auto& [key, item] : m_items)
        if (item.kind == "Door")
            doors.push_back(key);
    ASSERT_FALSE(doors.empty());
    expectRefusesAnotherFindCarried(doors);
}

// Every door, close-up and place with a lock, in its room reached with only what the way there waits
// for: each that shows locked answers a click with words, which tell the player what opens it.
TEST_P(HeldFindsWalk, EveryLockedPlaceAnswersAClickWithWords) {
    std::map<std::string, std::vector<std::string>> placesIn;
    for (const auto& [key, item] : m_items)
        if (item.isPlace() || item.lock)
            placesIn[key.first].push_back(key.second);
    int shard = 0, clicked = 0;
    for (const auto& [room, places] : placesIn) {
        if (shard++ % GetParam().shards != GetParam().shard)
            continue;
        SCOPED_TRACE(room);
        Walk walk(*m_case, m_items, m_finds);
        ASSERT_TRUE(walk.enter(m_needs, room)) << "the room is not reached";
        for (const std::string& name : places) {
            const Key place{room, name};
            const std::optional<platform::Point> at = walk.pointOf(place);
            if (!walk.item(place).IsLocked() || !at)
                continue;
            walk.hideMessage();
            walk.clickAt(*at);
            EXPECT_NE(walk.shownText(), "") << name << " is silent";
            ++clicked;
        }
    }
    if (GetParam().shard == 0) {
        EXPECT_GT(clicked, 0) << "no locked place was clicked";
    }
}

// A room's Solve with a find its data uses there carried does what it does with the find in the
// strip: for every room that shows Solve and every find used in it. A Solve that changes nothing
// leaves the find in hand, where the held one stays in the strip.
TEST_P(HeldFindsWalk, ASolveWithAFindCarriedDoesWhatItDoesWithTheFindHeld) {
    const std::vector<Key> uses = usesOf(m_needs, m_items);
    ASSERT_FALSE(uses.empty());
    for (size_t i = size_t(GetParam().shard); i < uses.size(); i += size_t(GetParam().shards)) {
        const auto& [room, find] = uses[i];
        SCOPED_TRACE(room + " with " + find);
        std::optional<AfterSolve> held;
        for (const bool carry : {false, true}) {
            Walk walk(*m_case, m_items, m_finds);
            for (const Need& need : m_needs)
                if (need.takes ? need.place.first == room : m_items.at(need.place).useRoom == room)
                    walk.giveFor(need);
            ASSERT_TRUE(walk.enter(m_needs, room)) << "the room is not reached";
            if (!walk.room()->GetPropertys().SolveButtonShown)
                break;
            if (carry) {
                // A room that lays the find out on entry leaves nothing of it to carry.
                const std::optional<platform::Point> cell = walk.stripPointOf(find);
                if (!cell)
                    break;
                walk.clickAt(*cell);
                ASSERT_EQ(walk.room()->GetItemOnCursor(), &walk.item(m_finds.at(find)));
            }
            ASSERT_TRUE(walk.solve())
                << (carry ? "carried" : "held") << ": in " << walk.roomName() << ", state " << walk.state();
            AfterSolve after;
            CSpyItemManager& items = walk.room()->GetItemManager();
            for (size_t n = 0; n < items.GetItemCount(); ++n)
                if (items.GetItemAt(n)->IsWin())
                    after.won.insert(items.GetItemAt(n)->GetName());
            for (const CSpyItem* inStrip : walk.strip())
                after.held.insert(inStrip->GetName());
            if (const CSpyItem* inHand = walk.room()->GetItemOnCursor())
                after.held.insert(inHand->GetName());
            after.linesStruck = walk.personage().IsRoomTaskListDone(room);
            if (!carry)
                held = after;
            else
                EXPECT_EQ(after, *held) << "carried, then held";
        }
    }
}

// A place without a lock, clicked with a find carried that nothing of it waits for, refuses it in its
// words, the find still carried.
TEST_P(HeldFindsWalk, APlaceWithoutALockRefusesAnyFindCarried) {
    std::vector<Key> places;
    for (const auto& [key, item] : m_items)
        if (item.isPlace() && item.invisibleItem.empty() && item.invisibleGroup.empty() &&
            item.accessItem.empty())
            places.push_back(key);
    expectRefusesAnotherFindCarried(places);
}

// The words of a wrong use of an item of the room that are its own, by item: not empty and not the
// words any place may say.
std::map<std::string, std::string> ownRefusals(Walk& walk, const std::string& room) {
    // The words any place may say, and those that tell what a place takes rather than what it waits
    // for (the dish a drop of the pipette, a computer's button what lies in the strip), and an item's
    // own description: true before and after.
    static const std::set<std::string> shared = {"CARRIED_NOT_TAKEN", "NOTHING_COMES_OF_IT",
                                                 "COMPUTER_READS_THE_STRIP", "DISH_PIPETTE_EMPTY"};
    std::map<std::string, std::string> words;
    const CSpyItemManager& items = walk.room()->GetItemManager();
    for (size_t n = 0; n < items.GetItemCount(); ++n) {
        const std::string name = items.GetItemAt(n)->GetName();
        const CPersonage::CItemInfo* info = walk.personage().FindItemInfo({room, name});
        if (info && !info->m_BadUse.empty() && !shared.count(info->m_BadUse) &&
            info->m_BadUse != info->m_About)
            words[name] = info->m_BadUse;
    }
    return words;
}

// A room's Solve, with what the room uses held: an item in sight once the story has followed the
// Solve, that answered a wrong use in words of its own before it, answers in other words now. Those
// told what it waited for, which it has now (the words of a place that opens with a find taken up
// are the open place's walk's).
TEST_P(HeldFindsWalk, ASolvedRoomLeavesNoItemSayingWhatItWaitedFor) {
    const std::vector<std::string> rooms = casewalk::roomsOf(casewalk::caseFolder(*m_case));
    for (size_t i = size_t(GetParam().shard); i < rooms.size(); i += size_t(GetParam().shards)) {
        const std::string& room = rooms[i];
        SCOPED_TRACE(room);
        Walk walk(*m_case, m_items, m_finds);
        for (const Need& need : m_needs)
            if (need.takes ? need.place.first == room : m_items.at(need.place).useRoom == room)
                walk.giveFor(need);
        ASSERT_TRUE(walk.enter(m_needs, room)) << "the room is not reached";
        if (!walk.room()->GetPropertys().SolveButtonShown)
            continue;
        const std::map<std::string, std::string> before = ownRefusals(walk, room);
        walk.hideMessage();
        ASSERT_TRUE(walk.solve());
        // The story follows a step a frame, its words put out of the way as they come.
        for (int n = 0; n < 20; ++n) {
            walk.hideMessage();
            walk.frames(5);
        }
        const std::map<std::string, std::string> after = ownRefusals(walk, room);
        for (const auto& [name, words] : before) {
            const auto still = after.find(name);
            EXPECT_FALSE(walk.item({room, name}).IsVisible() && still != after.end() &&
                         still->second == words)
                << name << " still says " << words;
        }
    }
}

// The computers' buttons answer an empty hand: each button of the main menu, and of the screen that
// its first button opens, clicked with a find carried onto it (or a drag let go there) leaves the
// screen as it stood and the find in hand; a click is refused in the button's words, and a drag says
// nothing. For every find used in the computer and one that is not.
TEST_P(HeldFindsWalk, AComputerButtonLeavesAFindCarriedInHand) {
    static const std::set<std::string> computers = {"VictimIdPuzzleRoom", "VictimId2PuzzleRoom",
                                                    "CrimeSearcherRoom"};
    const std::vector<Key> uses = usesOf(m_needs, m_items);
    int pressed = 0;
    for (const auto& [room, kind] : roomClassesOf(casewalk::caseFolder(*m_case))) {
        if (!computers.count(kind))
            continue;
        std::vector<std::string> finds;
        for (const auto& [find, home] : m_finds)
            if (std::count(uses.begin(), uses.end(), Key{room, find}) || finds.empty())
                finds.push_back(find);
        for (const std::vector<std::string>& before : {std::vector<std::string>{}, {"BTN_VICTIMID"}}) {
            const std::set<std::string> idle = shownIn(room, before);
            for (const std::string& button : buttonsOf(room, before)) {
                for (const std::string& find : finds) {
                    for (How how : {How::Carried, How::Dragged}) {
                        SCOPED_TRACE(room + ": " + button + " " + nameOf(how) + " with " + find);
                        const Screen screen = pressButton(room, before, button, find, how);
                        EXPECT_EQ(screen.shown, idle);
                        EXPECT_TRUE(screen.carried);
                        EXPECT_EQ(screen.words.empty(), how == How::Dragged) << screen.words;
                    }
                    ++pressed;
                }
            }
        }
    }
    if (m_case->name == std::string("Lab") && GetParam().shard == 0) {
        EXPECT_GT(pressed, 0) << "no computer's button was pressed";
    }
}

INSTANTIATE_TEST_SUITE_P(PuzzleCases, HeldFindsWalk,
                         testing::Values(Shard{"Lab"}, Shard{"Town", 0, 6}, Shard{"Town", 1, 6},
                                         Shard{"Town", 2, 6}, Shard{"Town", 3, 6}, Shard{"Town", 4, 6},
                                         Shard{"Town", 5, 6}),
                         casewalk::shardName);

class LabWalk : public CaseWalk {
protected:
    void SetUp() override { load("Lab"); }
};

// The bench's report, once the test shows it, is read by the story whatever the click brings: a find
// carried onto it shows its words, and stays in hand.
TEST_F(LabWalk, AFindCarriedOntoTheBenchsReportReadsIt) {
    const Key report{"zoom_CrimeLabMain", "REPORT"};
    Walk walk(*m_case, m_items, m_finds);
    for (const Need& need : m_needs)
        if (need.takes ? need.place.first == report.first : m_items.at(need.place).useRoom == report.first)
            walk.giveFor(need);
    walk.give("ID_CARD");
    ASSERT_TRUE(walk.enter(m_needs, report.first));
    walk.hideMessage();
    ASSERT_TRUE(walk.solve());
    // The result screen's continue shows the report.
    for (int n = 0; n < 20 && !walk.item(report).IsVisible(); ++n) {
        walk.hideMessage();
        walk.frames(5);
        if (walk.item({report.first, "CONTINUE_ON"}).IsVisible())
            if (const std::optional<platform::Point> on = walk.pointOf({report.first, "CONTINUE_ON"}))
                walk.clickAt(*on);
    }
    walk.hideMessage();
    ASSERT_TRUE(walk.item(report).IsVisible());
    const std::optional<platform::Point> cell = walk.stripPointOf("ID_CARD"), at = walk.pointOf(report);
    ASSERT_TRUE(cell && at);
    walk.clickAt(*cell);
    walk.hideMessage();
    walk.clickAt(*at);
    const std::wstring* words =
        CResManager::getSingleton()->getLocaleServer()->findString("REPORT_ABOUT", "zoom_CrimeLabMain");
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(walk.shownText(), str_toString(*words));
    EXPECT_EQ(walk.room()->GetItemOnCursor(), &walk.item(m_finds.at("ID_CARD")));
}

class TownWalk : public CaseWalk {
protected:
    void SetUp() override { load("Town"); }
};

// The shed's Solve unlocks the console as the keys do: the landing's words are the keys' own, the hook
// comes down and splits the crate's lid over the ticket, which is left to take; the split stays after
// the game is saved and continued.
TEST_F(TownWalk, TheShedsSolveLetsTheHookDownAsTheKeysDo) {
    const Key split{"zoom_Warehouse", "SPLIT"}, ticket{"zoom_Warehouse", "LASTWIN_ITEM"};
    Walk walk(*m_case, m_items, m_finds);
    walk.give("PELUNA_KEYS");
    ASSERT_TRUE(walk.enter(m_needs, split.first));
    walk.hideMessage();
    ASSERT_TRUE(walk.solve());
    walk.frames(3);
    const std::wstring* words =
        CResManager::getSingleton()->getLocaleServer()->findString("WAREHOUSE_HOOK_DOWN", "Town");
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(walk.shownText(), str_toString(*words));
    walk.hideMessage();
    for (int i = 0; i < 300 && !walk.item(ticket).IsVisible(); ++i)
        walk.frames(1);
    walk.frames(3);
    EXPECT_TRUE(walk.item(ticket).IsVisible()) << "uncovered";
    EXPECT_FALSE(walk.item(ticket).IsWin()) << "left to take";
    EXPECT_TRUE(walk.item(split).IsVisible()) << "split";
    ASSERT_TRUE(walk.reload());
    walk.frames(3);
    EXPECT_TRUE(walk.item(split).IsVisible()) << "continued";
}

// What a room's Solve leaves to see of the find it took: the picture the room's words speak of.
struct SolvedPicture {
    const char* room;
    std::vector<const char*> held;
    const char* shown;
};

void PrintTo(const SolvedPicture& picture, std::ostream* out) {
    *out << picture.room << ":" << picture.shown;
}

class SolvedPictureWalk : public CaseWalk, public testing::WithParamInterface<SolvedPicture> {
protected:
    void SetUp() override { load("Town"); }
};

// The picture shows once the Solve is done, and again once the game is saved and continued.
TEST_P(SolvedPictureWalk, ShowsAfterTheSolveAndAfterContinuing) {
    const Key shown{GetParam().room, GetParam().shown};
    Walk walk(*m_case, m_items, m_finds);
    for (const char* find : GetParam().held)
        walk.give(find);
    ASSERT_TRUE(walk.enter(m_needs, shown.first));
    ASSERT_FALSE(walk.item(shown).IsVisible()) << "before the solve";
    ASSERT_TRUE(walk.solve());
    walk.frames(3);
    EXPECT_TRUE(walk.item(shown).IsVisible()) << "solved";
    ASSERT_TRUE(walk.reload());
    walk.frames(3);
    EXPECT_TRUE(walk.item(shown).IsVisible()) << "continued";
}

INSTANTIATE_TEST_SUITE_P(
    TownRooms, SolvedPictureWalk,
    testing::Values(SolvedPicture{"room_Shower", {}, "DRAIN_OPEN"},
                    SolvedPicture{"zoom_CrabPuzzle",
                                  {"APPLE", "CORK", "PACKET_OF_CIGARETTES", "LIGHTER", "TWIG"},
                                  "TWIG_IN_HOLE"}),
    [](const testing::TestParamInfo<SolvedPicture>& info) { return std::string(info.param.room); });

// A room whose win by a Solve would otherwise change only the notepad, the finds its Solve takes held,
// and the words that say what the Solve did: the case's, or the room's own.
struct SolvedWords {
    const char *caseName, *room;
    std::vector<const char*> held;
    const char* words;
    bool roomsWords = false;
};

void PrintTo(const SolvedWords& solved, std::ostream* out) {
    *out << solved.room << ":" << solved.words;
}

class SolvedWordsWalk : public CaseWalk, public testing::WithParamInterface<SolvedWords> {
protected:
    void SetUp() override { load(GetParam().caseName); }
};

// With the greeting closed, the Solve's win is told in the room's words, once what the room shows of
// it has played out.
TEST_P(SolvedWordsWalk, TellTheWinOfTheSolve) {
    Walk walk(*m_case, m_items, m_finds);
    for (const char* find : GetParam().held)
        walk.give(find);
    ASSERT_TRUE(walk.enter(m_needs, GetParam().room));
    walk.hideMessage();
    ASSERT_TRUE(walk.solve());
    for (int i = 0; i < 600 && walk.shownText().empty(); ++i)
        walk.frames(1);
    const char* section = GetParam().roomsWords ? GetParam().room : GetParam().caseName;
    const std::wstring* words =
        CResManager::getSingleton()->getLocaleServer()->findString(GetParam().words, section);
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(walk.shownText(), str_toString(*words));
}

INSTANTIATE_TEST_SUITE_P(
    PuzzleRooms, SolvedWordsWalk,
    testing::Values(SolvedWords{"Town", "zoom_NetPuzzle", {}, "NET_UNDONE"},
                    SolvedWords{"Town", "zoom_Tiles", {}, "TILES_OPEN"},
                    SolvedWords{"Town", "room_Shower", {}, "SHOWER_RING_TAKEN"},
                    SolvedWords{"Town", "zoom_CapOJoe", {}, "MSG_HaveACap", true},
                    SolvedWords{"Town", "zoom_ZodiacBook", {}, "ZODIAC_OPEN"},
                    SolvedWords{"Town", "zoom_Register", {}, "REGISTER_GUEST"},
                    SolvedWords{"Town", "zoom_TornLetter", {}, "LETTER_WHOLE"},
                    SolvedWords{"Town", "zoom_Box", {}, "BOX_OPEN"},
                    SolvedWords{"Town", "zoom_Stain", {}, "STAIN_SAMPLED"},
                    SolvedWords{"Lab", "zoom_VictimId2", {"ID_CARD"}, "PROFILE_PRINTED"}),
    [](const testing::TestParamInfo<SolvedWords>& info) { return std::string(info.param.room); });

} // namespace
