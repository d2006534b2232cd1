/*
 * Reads a demo case's folder and drives one of its games from a test. The room list and each
 * room's items.ini are walked for every item, and test shards are named from their parameters.
 * CaseGame wraps a DemoGame: it finds items on screen or in the inventory strip, feeds mouse
 * clicks and drags to the input server one frame at a time, and finds the shortest chain of item
 * clicks from the hub to a room.
 */
#include "CaseWalkKit.h"

#include "game/SpyGame/CDialogMessage.h"
#include "game/SpyGame/CDialogSpyGamePanel.h"
#include "game/SpyGame/CInventory.h"
#include "game/SpyGame/CPersonage.h"
#include "game/SpyGame/CPersonagesManager.h"
#include "game/SpyGame/Rooms/CRoomsManager.h"
#include "tk2v/file/aOptionsFile.h"
#include "tk2v/gui/Server.h"
#include "tk2v/gui/Widget.h"
#include "tk2v/util/str.h"

#include <algorithm>
#include <deque>
#include <fstream>
#include <set>

namespace casewalk {

std::string caseFolder(const demo::DemoCase& c) {
    return std::string(RVH_DEMO_DATA) + "GameData/Investigations/" + c.name + "/";
}

// Read as plain text, so that a line's trailing blanks do not make a room of their own.
std::vector<std::string> roomsOf(const std::string& folder) {
    // A missing or unreadable list yields no rooms, since the first getline already fails.
    std::vector<std::string> rooms;
    std::ifstream list(folder + "_rooms.list");
    for (std::string line; std::getline(list, line);) {
        // Only the end of a line is trimmed, of carriage returns and spaces, so a line of blanks
        // alone is dropped.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (!line.empty())
            rooms.push_back(line);
    }
    return rooms;
}

void forEachItem(
    const std::string& folder,
    const std::function<void(const std::string& room, const std::string& name, const ItemValue&)>& each) {
    for (const std::string& room : roomsOf(folder)) {
        aOptionsFile ini;
        // A room with no items.ini has no items and is passed over.
        if (!ini.loadIfExists(folder + room + "/items.ini"))
            continue;
        // Each section is one item; a key the section lacks reads as an empty string.
        for (ini.first(); !ini.isEnd(); ini.nextSection())
            each(room, ini.getSectionName(),
                 [&ini](const char* key) { return ini.hasKey(key) ? ini.getString(key) : ""; });
    }
}

std::string shardName(const testing::TestParamInfo<Shard>& info) {
    // A case split into three shards gives names like "Lab0" to "Lab2"; a single shard keeps the
    // bare case name.
    return std::string(info.param.name) + (info.param.shards > 1 ? std::to_string(info.param.shard) : "");
}

void CaseTest::open(const std::string& name) {
    // Items take their hit areas from their pictures, which need the device.
    m_graph = std::make_unique<aGraphServer>(1024, 768, false, true);
    ASSERT_FALSE(m_graph->getFatalError());
    // If two cases share the name, the last one listed is kept.
    for (const demo::DemoCase& c : demo::cases())
        if (c.name == name)
            m_case = &c;
    ASSERT_NE(m_case, nullptr);
}

CaseGame::CaseGame(const demo::DemoCase& c, std::map<Key, std::string> leadsTo)
    : m_case(c), m_leadsTo(std::move(leadsTo)),
      m_game(std::make_unique<demo::DemoGame>(RVH_DEMO_DATA, m_folder.path(), std::nullopt, c.name)) {}

CPersonage& CaseGame::personage() {
    return *m_game->game().GetPersonagesManager().GetCurrentPersonage();
}

CInventory& CaseGame::inventory() {
    return personage().GetInventory();
}

CSpyItem& CaseGame::item(const Key& key) {
    return *m_game->game().GetRoomsManager().GetItem(key.first, key.second);
}

std::optional<platform::Point> CaseGame::pointOf(const Key& key) {
    // No point while there is no current room.
    return room() ? itemPoint(*room(), item(key), m_game->game().GetPanel()) : std::nullopt;
}

std::optional<platform::Point> CaseGame::stripPointOf(const std::string& find) {
    CInventory& strip = inventory();
    const CSpyItem* held = strip.FindItem(find);
    const auto& items = strip.GetItems();
    const u32 index = u32(std::find(items.begin(), items.end(), held) - items.begin());
    // The strip scrolls: only the GetVisibleCells cells from GetFirstVisible on are shown, and an
    // item outside them has no point to click.
    if (!held || index < strip.GetFirstVisible() ||
        index >= strip.GetFirstVisible() + strip.GetVisibleCells())
        return std::nullopt;
    const i32 width = std::min<i32>(held->GetWidth(), CInventory::ClipWidth);
    // The point is the middle of the item's width, clipped to ClipWidth, at the strip's vertical
    // middle; an item at x 100 and 40 wide gives x 120.
    const platform::Point at{i32(held->GetPos().x) + width / 2, strip.GetArea().y + strip.GetArea().h / 2};
    return strip.IsPointInArea(i16(at.x), i16(at.y)) ? std::optional(at) : std::nullopt;
}

void CaseGame::clickAt(platform::Point at) {
    aInputServer& input = *aApplication::inputServer();
    input.setMousePos(at.x, at.y);
    frames(1);
    // One frame lets the cursor move settle, then press, release and up each get a frame of their
    // own.
    for (aKeyState button : {KEY_PRESSED, KEY_RELEASED, KEY_UP}) {
        input.mouseButtons[0] = button;
        frameOfTheAct(button == KEY_PRESSED);
    }
}

void CaseGame::dragFromTo(platform::Point from, platform::Point to) {
    aInputServer& input = *aApplication::inputServer();
    input.setMousePos(from.x, from.y);
    frames(1);
    input.mouseButtons[0] = KEY_PRESSED;
    frames(1);
    input.mouseButtons[0] = KEY_HELD;
    // Integer steps: with 4 steps from x 0 to 100 the cursor visits 25, 50, 75 and 100, so the
    // last step lands exactly on the target.
    for (int step = 1; step <= m_dragSteps; ++step) {
        input.setMousePos(from.x + (to.x - from.x) * step / m_dragSteps,
                          from.y + (to.y - from.y) * step / m_dragSteps);
        frames(1);
    }
    input.mouseButtons[0] = KEY_RELEASED;
    frameOfTheAct(true);
    input.mouseButtons[0] = KEY_UP;
    frames(1);
}

void CaseGame::frames(int count) {
    for (int i = 0; i < count; ++i)
        m_game->frame();
}

// The flag is ignored here; each act gets exactly one frame.
void CaseGame::frameOfTheAct(bool) {
    frames(1);
}

void CaseGame::hideMessage() {
    CDialogMessage& message = m_game->game().GetPanel().GetMessage();
    message.Hide();
    // A box hidden on its way in counts as up until it would have come all the way.
    message.Update(1.0f / CDialogMessage::SLIDE_SPEED);
}

std::string CaseGame::shownText() {
    GUI::Widget* window = GUI::Server::getSingleton()->GetRoot()->FindChild("Message", true);
    const GUI::Widget* text = window ? window->FindChild("text", true) : nullptr;
    // Empty when there is no message window, it has no text child, or the message is hidden.
    return text && m_game->game().GetPanel().GetMessage().IsVisible() ? str_toString(text->GetText()) : "";
}

void CaseGame::start() {
    EXPECT_TRUE(m_game->play());
    EXPECT_TRUE(m_game->goThrough(m_case.door, m_case.hub));
}

void CaseGame::towardHub(const std::string& target) {
    // At most five tries: from the map the case's door is taken again, otherwise the game steps
    // back. Each try waits three frames.
    for (int i = 0; i < 5 && roomName() != m_case.hub && roomName() != target; ++i) {
        if (m_game->investigation().GetState() == CInvestigation::OnMap)
            m_game->goThrough(m_case.door, m_case.hub);
        else
            m_game->investigation().GoBack();
        frames(3);
    }
}

std::vector<Key> CaseGame::pathTo(const std::string& target) const {
    // Breadth-first search from the hub over m_leadsTo, where an item clicked in a room leads to
    // another room. A room's first discovery records the item that reached it, which gives a path
    // with the fewest clicks.
    std::map<std::string, Key> cameFrom;
    std::deque<std::string> open{m_case.hub};
    std::set<std::string> seen{m_case.hub};
    while (!open.empty()) {
        const std::string at = open.front();
        open.pop_front();
        for (const auto& [place, to] : m_leadsTo)
            if (place.first == at && seen.insert(to).second) {
                cameFrom[to] = place;
                open.push_back(to);
            }
    }
    std::vector<Key> path;
    // Walking back from the target yields an empty path when the target is the hub or cannot be
    // reached.
    for (std::string at = target; cameFrom.count(at); at = cameFrom.at(at).first)
        path.insert(path.begin(), cameFrom.at(at));
    return path;
}

} // namespace casewalk
