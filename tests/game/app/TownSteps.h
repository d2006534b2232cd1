#pragma once
// Steps the town's room groups share: the square's finds taken, the close-ups entered and left, and
// an item taken from the strip onto the cursor.
#include "CaseRuns.h"

#include <algorithm>
#include <memory>

namespace town {

using namespace play;

inline const char* const kHub = "room_Town";

// A quest item that the room picks up by itself, once it shows, taken into the strip.
inline void takePickedByItself(CasePlayer& p, const std::string& find) {
    p.waitForInvestigation(CInvestigation::ItemPick, 60);
    p.clickOn("PickItem", "Continue");
    p.add(find + " in the strip", 5,
          [find] { return investigation().GetState() == CInvestigation::Playing && holds(find); });
}

// A find that the room takes up by itself, or that a click took up, shown as its card and pinned to
// the Clues board, out of the strip.
inline void takeToTheBoard(CasePlayer& p, const std::string& find) {
    p.waitForInvestigation(CInvestigation::InvCard, 60);
    p.clickOn("InvCard", "Continue");
    p.add(find + " on the Clues board", 5, [find] {
        return investigation().GetState() == CInvestigation::Playing &&
               item("_InvestigationCards", "ICO_" + find)->IsVisible() && !holds(find);
    });
}

// A quest item of the room played picked up and taken into the strip.
inline void pickInRoom(CasePlayer& p, const std::string& room, const std::string& find) {
    p.clickItem(room, find);
    takePickedByItself(p, find);
}

// A find of the square picked up and taken into the strip.
inline void takeFind(CasePlayer& p, const std::string& item) {
    pickInRoom(p, kHub, item);
}

// Into a close-up from its place on the square, its first message closed.
inline void enterRoom(CasePlayer& p, const std::string& place, const std::string& room,
                      const std::string& firstEnter) {
    p.clickItem(kHub, place);
    p.add("in " + room, 10, [room] { return currentRoom() == room; });
    p.closeMessage(firstEnter, room);
}

// Back on the square, its entry message closed: a save taken there holds no message on its way. Back
// from the case's last place, with the note read, the square greets the player with the case coming
// together, and the comic scene follows that greeting's close.
inline void backToTheSquare(CasePlayer& p, Scenario::Reach reach = Scenario::Reach::Pointed) {
    p.clickOn("SpyGameInterface", "Back", 5, reach);
    p.add("back on the square", 10,
          [] { return currentRoom() == kHub && investigation().GetState() == CInvestigation::Playing; });
    auto greeting = std::make_shared<const char*>("TOWN_ENTER");
    p.add("the square's greeting", 10, [greeting] {
        *greeting = eventDone("TownGreetingClosed") ? "TOWN_ENTER_LAST" : "TOWN_ENTER";
        return messageShows(*greeting, kHub);
    });
    p.clickOn("Message", "Close");
    p.add("the square's greeting gone", 5, [greeting] { return !messageShows(*greeting, kHub, false); });
}

// The strip scrolled with the panel's arrows until it shows the item at rest, then the item taken
// from it onto the cursor; nothing at all when `wanted` says no as the steps come to it.
inline void takeFromStrip(CasePlayer& p, const std::string& find, std::shared_ptr<bool> wanted = nullptr) {
    auto skipped = [wanted] { return wanted && !*wanted; };
    p.add("show " + find + " in the strip", 20, [&p, find, skipped, pressed = false]() mutable {
        if (pressed) {
            p.buttonUp(0);
            pressed = false;
            return false;
        }
        if (skipped())
            return true;
        const CInventory& strip = personage().GetInventory();
        const auto& items = strip.GetItems();
        const auto at = std::find(items.begin(), items.end(), strip.FindItem(find));
        if (at == items.end())
            return false;
        const u32 index = u32(at - items.begin()), first = strip.GetFirstVisible();
        const bool shown = index >= first && index < first + strip.GetVisibleCells();
        if (shown)
            return strip.GetScrollOffset() == 0;
        const GUI::Widget* arrow =
            Scenario::find("SpyGameInterface", index < first ? "ArrowLeft" : "ArrowRight");
        if (!arrow)
            return false;
        p.setCursor(arrow->GetScreenX() + arrow->GetArea().w / 2,
                    arrow->GetScreenY() + arrow->GetArea().h / 2);
        p.buttonDown(0);
        pressed = true;
        return false;
    });
    p.add("point at the strip's " + find, 5, [&p, find, skipped] {
        if (skipped())
            return true;
        const std::optional<platform::Point> at = Scenario::inventoryPoint(find);
        if (at)
            p.setCursor(at->x, at->y);
        return at.has_value();
    });
    p.add("press on the strip's " + find, 1, [&p, skipped] { return skipped() || (p.buttonDown(0), true); });
    p.add("release on the strip's " + find, 1, [&p] { return p.buttonUp(0), true; });
}

// A find of the square taken, then into a close-up with it taken from the strip and held over the
// room point `over`.
inline void carryInto(CasePlayer& p, const std::string& find, const std::string& place,
                      const std::string& room, const std::string& firstEnter, platform::Point over) {
    takeFind(p, find);
    enterRoom(p, place, room, firstEnter);
    takeFromStrip(p, find);
    p.pointAtRoom(room, over.x, over.y);
}

// A place that opens only once its things are in hand, clicked without them: it stays shut and its
// words say what it waits for.
inline void refusedEntry(CasePlayer& p, const std::string& from, const std::string& place,
                         const std::string& refusal) {
    p.clickItem(from, place);
    p.closeMessage(refusal, from);
    p.check(place + " stays shut", [from] { EXPECT_EQ(currentRoom(), from); });
}

// Into a close-up, solved with the panel's Solve, its words on the win closed, what it leaves checked,
// and back on the square.
inline void solveIn(CasePlayer& p, const std::string& place, const std::string& room,
                    const std::string& firstEnter, const std::string& told, std::function<void()> solved) {
    enterRoom(p, place, room, firstEnter);
    p.solveRoom(room);
    p.closeMessage(told, "Town");
    p.check(room + " solved", std::move(solved));
    backToTheSquare(p);
}

} // namespace town
