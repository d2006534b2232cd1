#include "CaseRuns.h"

#include "game/GameConstants.h"
#include "game/SpyGame/CTipManager.h"
#include "game/SpyGame/Events/CSpyEventBase.h"
#include "game/SpyGame/Events/EInvestigationWin.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <set>

using namespace play;

const std::vector<RoomGroupSteps>& labGroups() {
    static const std::vector<RoomGroupSteps> groups = {
        // ---- chemistry ----
        kLabChemistry,
        // ---- computers ----
        kLabComputers,
    };
    return groups;
}

const std::vector<RoomGroupSteps>& townGroups() {
    static const std::vector<RoomGroupSteps> groups = {
        // ---- mazes ----
        kTownMazes,
        // ---- words ----
        townWords,
        // ---- garden ----
        kTownGarden,
        // ---- close-ups ----
        kTownCloseUps,
    };
    return groups;
}

const PuzzleCase& labCase() {
    static const PuzzleCase lab = {.name = "Lab",
                                   .personage = "Rusca",
                                   .door = "LAB",
                                   .hub = "room_Lab",
                                   .find = "CASE_FILE",
                                   .findAt = {85, 570},
                                   .findReady = "LAB_FILE_READY",
                                   .firstEnter = "LAB_FIRST_ENTER",
                                   .briefing = "LAB_BRIEFING",
                                   .win = "LabSolved",
                                   .groups = labGroups(),
                                   .shelf = {"ID_CARD", "FINGERPRINTS", "INFORMATION"}};
    return lab;
}

const PuzzleCase& townCase() {
    static const PuzzleCase town = {.name = "Town",
                                    .personage = "Corwin",
                                    .door = "TOWN",
                                    .hub = "room_Town",
                                    .find = "TOWN_NOTE",
                                    .findAt = {60, 537},
                                    .findReady = nullptr,
                                    .firstEnter = "TOWN_FIRST_ENTER",
                                    .briefing = "TOWN_BRIEFING",
                                    .win = "TownSolved",
                                    .groups = townGroups(),
                                    .shelf = {"TOKEN1", "TOKEN2", "INV01", "INV02", "STAKANSKARAND", "PIECE1",
                                              "PIECE2", "PIECE3", "JADE", "LAMP01", "LAMP02"},
                                    .spentBySolves = {"TOKEN1", "TOKEN2", "JADE"},
                                    .findIsCard = true,
                                    .closingWords = "TOWN_CASE_CLOSED"};
    return town;
}

namespace {

// The places of the shared map: each shows only while its case is played.
const char* const kMapDoors[] = {"HALL", "STUDY", "LAB", "TOWN"};

bool isLastCase(const PuzzleCase& c) {
    return &c == &townCase();
}

// The town's rooms that the story marks as won: each one's task reads as done ("<task>_DONE"), and
// its place has stopped sparkling ("<name>StarsOut", the room's name without its prefix).
struct WonRoom {
    const char* room;
    const char* starsOut;
};
const WonRoom kTownWonRooms[] = {{"zoom_GardenMaze", "GardenMazeStarsOut"},
                                 {"zoom_VentMaze", "VentMazeStarsOut"},
                                 {"zoom_CapOJoe", "CapOJoeStarsOut"},
                                 {"zoom_AppointmentBook", "AppointmentBookStarsOut"},
                                 {"zoom_ZodiacBook", "ZodiacBookStarsOut"},
                                 {"zoom_Register", "RegisterStarsOut"},
                                 {"zoom_TornLetter", "TornLetterStarsOut"},
                                 {"zoom_CrabPuzzle", "CrabPuzzleStarsOut"},
                                 {"zoom_Warehouse", "WarehouseStarsOut"},
                                 {"zoom_SandCleaning", "SandCleaningStarsOut"},
                                 {"zoom_Box", "BoxStarsOut"},
                                 {"zoom_Figures", "FiguresStarsOut"},
                                 {"zoom_Fax", "FaxStarsOut"},
                                 {"zoom_Stain", "StainStarsOut"},
                                 {"zoom_Tiles", "TilesStarsOut"},
                                 {"zoom_Table", "TableStarsOut"},
                                 {"zoom_Lamps", "LampsStarsOut"},
                                 {"zoom_GardenRose", "GardenRoseStarsOut"},
                                 {"room_Garden", "GardenStarsOut"},
                                 {"zoom_NetPuzzle", "NetPuzzleStarsOut"},
                                 {"zoom_Exit", "ExitStarsOut"},
                                 {"room_Shower", "ShowerStarsOut"}};

// Each of the town's rooms still sparkling with its own task at the case's start, or each showing
// that it is won by the case's end.
void checkTheWonRoomsShowIt(bool won) {
    for (const WonRoom& room : kTownWonRooms) {
        const CPersonage::CRoomInfo* info = personage().FindRoomInfo(room.room);
        ASSERT_NE(info, nullptr) << room.room;
        EXPECT_EQ(info->m_RoomTask, info->m_ScriptRoomTask + (won ? "_DONE" : "")) << room.room;
        const CSpyEventBase* stars = investigation().GetEventsManager().FindEvent(room.starsOut);
        ASSERT_NE(stars, nullptr) << room.starsOut;
        EXPECT_EQ(stars->IsDone(), won) << room.starsOut;
    }
}

// The case won in its hub: a case that wraps itself up reads its comic scene and its closing words
// first.
void winTheCase(CasePlayer& player, const PuzzleCase& c) {
    if (c.closingWords) {
        player.readTheComic();
        player.closeMessage(c.closingWords, c.name);
    }
    player.waitForInvestigation(CInvestigation::Completion, 30);
    player.check("the case won in its hub", [&c] {
        EXPECT_EQ(currentRoom(), c.hub);
        EXPECT_TRUE(personage().IsRoomTaskListDone(c.hub));
        EXPECT_FALSE(holds(c.find)) << "a read file stays out of the strip";
        const auto* win = dynamic_cast<const SpyEvents::EInvestigationWin*>(
            investigation().GetEventsManager().FindEvent(c.win));
        ASSERT_NE(win, nullptr);
        EXPECT_TRUE(win->IsDone());
        // The last case's win shows the end of the story, the others a case complete.
        EXPECT_EQ(win->IsEndGame(), isLastCase(c));
        if (isLastCase(c))
            checkTheWonRoomsShowIt(true);
    });
}

// After the last case: "EndGame" saved, the credits, and the menu with the story over.
void endTheStory(CasePlayer& player) {
    player.waitForState(CGameFlow::CREDITS, 120);
    player.check("the story over", [] {
        EXPECT_EQ(Scenario::game().GetCurrentInvestigation(), END_GAME_NAME);
        EXPECT_EQ(savedInvestigation(saveFile()), END_GAME_NAME);
    });
    player.waitForState(CGameFlow::MAIN_MENU, 120);
    player.check("the menu after the story",
                 [] { EXPECT_EQ(Scenario::game().GetState(), CSpyMain::STORY_ENDED); });
}

// The square, back from a group: the mark of each place won has been taken up, and the hints point at
// the note while it waits and at the marks of the places still to work, and at nothing else; while
// the case goes on there is always one.
void checkTheSquaresHints(CasePlayer& player) {
    auto marks = [] {
        std::vector<const CSpyItem*> found;
        const CSpyItemManager& items = investigation().GetCurrentRoomPtr()->GetItemManager();
        for (size_t i = 0; i < items.GetItemCount(); ++i)
            if (items.GetItemAt(i)->GetName().ends_with("_MARK"))
                found.push_back(items.GetItemAt(i));
        return found;
    };
    // "HEDGE_MARK" is taken up once "HedgeMarked" has run.
    auto won = [](const CSpyItem* mark) {
        const std::string place = mark->GetName().substr(0, mark->GetName().size() - 5);
        std::string event;
        for (size_t i = 0; i < place.size(); ++i)
            event += i == 0 ? place[i] : char(std::tolower(place[i]));
        return eventDone(event + "Marked");
    };
    player.add("the square's marks of the places won taken up", 10, [marks, won] {
        const std::vector<const CSpyItem*> all = marks();
        return !all.empty() && std::all_of(all.begin(), all.end(),
                                           [won](const CSpyItem* m) { return m->IsInInventory() == won(m); });
    });
    player.check("the square's hints", [marks] {
        const CRoomBase& square = *investigation().GetCurrentRoomPtr();
        std::set<std::string> expected;
        for (const CSpyItem* mark : marks())
            if (!mark->IsInInventory())
                expected.insert(mark->GetName());
        if (item(townCase().hub, townCase().find)->IsVisible())
            expected.insert(townCase().find);
        const std::vector<std::string>& candidates = square.GetHintCandidates();
        EXPECT_EQ(std::set<std::string>(candidates.begin(), candidates.end()), expected);
        EXPECT_FALSE(expected.empty());
    });
}

} // namespace

void checkTheCaseFollowed(CasePlayer& player, const PuzzleCase& c) {
    player.add(std::string(c.name) + " on its map", 120, [&c] {
        return Scenario::flowState() == CGameFlow::GAME && Scenario::game().GetState() == CSpyMain::PLAYING &&
               Scenario::game().GetCurrentInvestigation() == c.name &&
               investigation().GetState() == CInvestigation::OnMap;
    });
    player.check(std::string(c.name) + " followed", [&c] {
        EXPECT_EQ(Scenario::game().GetStartMode(), CSpyMain::FOLLOWING);
        EXPECT_EQ(savedInvestigation(saveFile()), c.name) << "saved before its entry";
    });
}

void enterTheHub(CasePlayer& player, const PuzzleCase& c, CaseStart start) {
    player.check(std::string(c.name) + "'s map", [&c] {
        EXPECT_EQ(Scenario::game().GetCurrentInvestigation(), c.name);
        EXPECT_EQ(investigation().GetState(), CInvestigation::OnMap);
        EXPECT_EQ(personage().GetName(), c.personage);
        for (const char* door : kMapDoors)
            EXPECT_EQ(item("_GlobalMap", door)->IsVisible(), door == std::string(c.door)) << door;
        EXPECT_FALSE(item("_GlobalMap", c.door)->IsLocked());
    });
    player.clickItem("_GlobalMap", c.door);
    if (start == CaseStart::AtItsStart) {
        // A case started afresh shows the notepad's tip in the first room with things to find.
        player.waitForInvestigation(CInvestigation::Tip, 10);
        player.check("the notepad's tip", [&c] {
            EXPECT_EQ(currentRoom(), c.hub);
            EXPECT_TRUE(Scenario::game().GetPanel().GetTipManager().IsTipShown());
        });
        player.clickOn("ToolTip", "close");
    }
    player.waitForInvestigation(CInvestigation::Playing, 10);
    player.check("in the hub", [&c, start] {
        EXPECT_EQ(currentRoom(), c.hub);
        // The notepad's tip has one level: the story's first case, or a case started afresh.
        const CTipManager::Tip* tip = Scenario::game().GetPanel().GetTipManager().FindTip("room_task");
        ASSERT_NE(tip, nullptr);
        const bool fresh = start == CaseStart::AtItsStart;
        EXPECT_EQ(tip->timesLeft, fresh ? 0u : 1u);
        EXPECT_EQ(tip->levelsLeft, fresh ? 1u : 0u);
        // A find that waits for the groups is not there to be taken before them.
        EXPECT_EQ(item(c.hub, c.find)->IsVisible(), c.findReady == nullptr);
    });
    player.closeMessage(c.firstEnter, c.hub);
    player.closeMessage(c.briefing, c.name);
    if (isLastCase(c))
        player.check("no room won yet", [] { checkTheWonRoomsShowIt(false); });
}

void closeTheHubsGreeting(CasePlayer& player, const PuzzleCase& c, const char* greeting) {
    // The greeting changes before the find comes to the shelf: no one sees the find without its
    // word. Back before the change, the greeting gives way to the case's word once the find comes.
    auto seen = std::make_shared<std::pair<const char*, const char*>>(greeting, c.hub);
    player.add("the hub's greeting", 10, [&c, greeting, seen] {
        const bool told = c.findReady && personage().GetRoomInfo(c.hub).m_EnterToRoom == c.findReady;
        EXPECT_TRUE(told || !item(c.hub, c.find)->IsVisible());
        if (!told)
            *seen = {greeting, c.hub};
        else
            *seen = {c.findReady, messageShows(c.findReady, c.name, false) ? c.name : c.hub};
        return messageShows(seen->first, seen->second);
    });
    player.clickOn("Message", "Close");
    player.add("the hub's greeting gone", 5,
               [seen] { return !messageShows(seen->first, seen->second, false); });
}

namespace {

// With every group done, the hub's find waits there, and the greeting that brought the player back
// said so.
void checkThatTheFindWaits(CasePlayer& player, const PuzzleCase& c) {
    if (c.findReady)
        player.check("the find waits, and was told of", [&c] {
            EXPECT_TRUE(item(c.hub, c.find)->IsVisible());
            EXPECT_EQ(personage().GetRoomInfo(c.hub).m_EnterToRoom, c.findReady);
        });
}

} // namespace

void playTheCase(CasePlayer& player, const PuzzleCase& c, CaseStart start) {
    enterTheHub(player, c, start);
    for (const RoomGroupSteps& group : c.groups) {
        if (isLastCase(c))
            checkTheSquaresHints(player);
        group.play(player);
    }
    if (isLastCase(c))
        checkTheSquaresHints(player);
    checkThatTheFindWaits(player, c);
    finishTheCase(player, c);
}

void takeTheHubsFind(CasePlayer& player, const PuzzleCase& c) {
    player.holdAt(c.hub, c.findAt.x, c.findAt.y, 3);
    player.waitForInvestigation(c.findIsCard ? CInvestigation::InvCard : CInvestigation::ItemPick, 60);
    player.clickOn(c.findIsCard ? "InvCard" : "PickItem", "Continue");
    if (c.findIsCard)
        player.add("the find on the Clues board", 5,
                   [&c] { return item("_InvestigationCards", std::string("ICO_") + c.find)->IsVisible(); });
}

void closeTheCase(CasePlayer& player, const PuzzleCase& c) {
    winTheCase(player, c);
    if (isLastCase(c))
        endTheStory(player);
}

void finishTheCase(CasePlayer& player, const PuzzleCase& c) {
    takeTheHubsFind(player, c);
    closeTheCase(player, c);
}

void takeFromTheShelf(CasePlayer& player, const PuzzleCase& c, const char* find) {
    player.clickItem(c.hub, find);
    player.waitForInvestigation(CInvestigation::ItemPick, 30);
    player.clickOn("PickItem", "Continue");
    player.add(std::string(find) + " in the strip", 10,
               [find] { return investigation().GetState() == CInvestigation::Playing && holds(find); });
}

void takeTheShelf(CasePlayer& player, const PuzzleCase& c) {
    for (const char* find : c.shelf)
        takeFromTheShelf(player, c, find);
}

void solveTheCase(CasePlayer& player, const PuzzleCase& c, Shelf shelf) {
    if (shelf == Shelf::Taken)
        takeTheShelf(player, c);
    for (const RoomGroupSteps& group : c.groups)
        group.solve(player, shelf);
    if (shelf == Shelf::Left) {
        const std::vector<const char*>& spent = c.spentBySolves;
        player.check("the shelf's things with no use left gone", [&c, &spent] {
            for (const char* find : spent)
                EXPECT_FALSE(item(c.hub, find)->IsVisible()) << find;
        });
        for (const char* find : c.shelf)
            if (std::find(spent.begin(), spent.end(), std::string(find)) == spent.end())
                takeFromTheShelf(player, c, find);
        for (const RoomGroupSteps& group : c.groups)
            if (group.solveRest)
                group.solveRest(player);
    }
    player.waitForInvestigation(CInvestigation::Playing, 30);
    player.check("back in the hub", [&c] { EXPECT_EQ(currentRoom(), c.hub); });
    checkThatTheFindWaits(player, c);
}
