// The town's garden as a player takes it: the finds picked up under the trees, the crab caught in its
// last open hole and shaken off its crystal, the bugs weighing the rose's leaf down to the stain, the
// ropes taken off the keys, the keys in the shed's console until the hook falls, and the tattoo
// brushed clear of sand; and, anew, each close-up solved with the panel's Solve.
#include "CaseRuns.h"
#include "TownSteps.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

using namespace play;

namespace {

const char* const kSquare = "room_Town";
const char* const kGarden = "room_Garden";
const char* const kBeach = "zoom_CrabPuzzle";
const char* const kRose = "zoom_GardenRose";
const char* const kNets = "zoom_NetPuzzle";
const char* const kShed = "zoom_Warehouse";
const char* const kSand = "zoom_SandCleaning";

// The garden's finds: the four things that block the crab's holes, and the tools that open the beach
// and the sandpit, the twig and the brush.
const char* const kBlockers[] = {"APPLE", "CORK", "PACKET_OF_CIGARETTES", "LIGHTER"};
const char* const kTools[] = {"TWIG", "BRUSH"};
// The blockers' holes on the beach, in the order of kBlockers, and the crab's last hole.
const char* const kHoles[] = {"APPLE_DYR", "PROBKA_DYR", "SIGARETY_DYR", "ZIPPO_DYR"};
const char* const kShown[] = {"APPLE", "PROBKA", "SIGARETY", "ZIPPO"};
// The rose's leaves, the bugs on the leaf and its petals.
const char* const kBlown[] = {"LEAF", "LEAF2", "BUG1", "BUG2", "PETAL1", "PETAL2"};
// A hole's mouth, where the crab comes out, and the lower half of its picture, which its runs upwards
// leave clear.
platform::Point holePoint(int hole) {
    return {88 + 120 * hole, 270};
}

// A find of the room played picked up into the strip; a find the personage has words about shows
// them first, in the pick dialog.
enum class Words { None, Shown };
void takeFind(CasePlayer& p, const char* room, const std::string& find, Words words = Words::None) {
    p.clickItem(room, find);
    if (words == Words::Shown) {
        p.waitForInvestigation(CInvestigation::ItemPick, 60);
        p.clickOn("PickItem", "Continue");
    }
    p.add(find + " in the strip", 10,
          [find] { return investigation().GetState() == CInvestigation::Playing && holds(find); });
}

void clickRoom(CasePlayer& p, const char* room, i32 x, i32 y) {
    p.holdAt(room, x, y, 1);
}

void enterRoom(CasePlayer& p, const char* from, const char* place, const char* room) {
    p.clickItem(from, place);
    p.add(std::string("in ") + room, 10,
          [room] { return currentRoom() == room && investigation().GetState() == CInvestigation::Playing; });
}

// Back out of a close-up into the garden, which greets the player again.
void backToTheGarden(CasePlayer& p) {
    p.clickOn("SpyGameInterface", "Back");
    p.add("back in the garden", 10,
          [] { return currentRoom() == kGarden && investigation().GetState() == CInvestigation::Playing; });
    p.closeMessage("GARDEN_ENTER", kGarden);
}

// Out through the garden's gate.
void backToTheSquare(CasePlayer& p) {
    p.clickItem(kGarden, "SQUARE");
    p.add("back on the square", 10,
          [] { return currentRoom() == kSquare && investigation().GetState() == CInvestigation::Playing; });
    p.closeMessage("TOWN_ENTER", kSquare);
}

void takeTheBlockers(CasePlayer& p) {
    for (const char* find : kBlockers)
        takeFind(p, kGarden, find);
}
void takeTheTools(CasePlayer& p) {
    for (const char* find : kTools)
        takeFind(p, kGarden, find);
}

// Through the square's gate, and the garden's greeting closed.
void throughTheGate(CasePlayer& p, const char* greeting) {
    enterRoom(p, kSquare, "GARDEN", kGarden);
    p.closeMessage(greeting, kGarden);
}

// Through the square's gate, the garden's greeting closed, and its six finds taken.
void enterTheGarden(CasePlayer& p) {
    throughTheGate(p, "GARDEN_FIRST_ENTER");
    takeTheBlockers(p);
    takeTheTools(p);
}

// The crab's beach, first entered with the four blockers in the strip: the nudge that they are all
// found. The close-ups greet the player only on later visits.
void enterTheBeach(CasePlayer& p) {
    enterRoom(p, kGarden, "BEACH", kBeach);
    p.closeMessage("MARWENN_ALLITEMSFIND", kBeach);
}

// A blocker put in its hole once the crab is clear of the spot clicked.
void blockHole(CasePlayer& p, int hole) {
    p.takeFromStrip(kBlockers[hole]);
    const platform::Point at = holePoint(hole);
    p.clickAt(
        std::string("block ") + kHoles[hole],
        [at, hole]() -> std::optional<platform::Point> {
            // The holes stand 120 pixels apart: a crab nearer than half that runs from this one.
            const CSpyItem* crab = item(kBeach, "CRAB");
            if (crab->IsVisible() && std::abs(crab->GetPos().x - item(kBeach, kHoles[hole])->GetPos().x) < 60)
                return std::nullopt;
            return Scenario::roomPoint(kBeach, at.x, at.y);
        },
        20);
    p.add(std::string(kShown[hole]) + " in its hole", 5,
          [hole] { return item(kBeach, kShown[hole])->IsVisible(); });
}

void playTheBeach(CasePlayer& p) {
    enterTheBeach(p);
    for (int hole = 0; hole < 4; ++hole)
        blockHole(p, hole);
    // The twig in the last hole catches the crab; carried off the hole, the crab lets its crystal go,
    // and a click lets the crab go home.
    p.takeFromStrip("TWIG");
    clickRoom(p, kBeach, holePoint(4).x, holePoint(4).y);
    p.check("the crab caught", [] {
        EXPECT_EQ(investigation().GetCurrentRoomPtr()->GetItemOnCursor(), item(kBeach, "PALKA1"));
    });
    p.pointAtRoom(kBeach, 320, 400);
    // The crystal shaken off is taken as soon as it shows, before the message is read.
    town::takeToTheBoard(p, "CRISTAL");
    p.closeMessage("MARWENN_CRISTAL_DOWN", kBeach);
    clickRoom(p, kBeach, 320, 400);
    p.check("the crab let go", [] {
        EXPECT_EQ(investigation().GetCurrentRoomPtr()->GetItemOnCursor(), nullptr);
        EXPECT_FALSE(holds("TWIG"));
    });
    p.check("the crystal won", [] { EXPECT_TRUE(item(kBeach, "CRISTAL")->IsWin()); });
    backToTheGarden(p);
}

// The rose's bugs picked up and put on the leaf: the last one lets the wind blow the leaves and then
// the petals away.
void putTheBugsOnTheLeaf(CasePlayer& p) {
    for (const char* bug : {"BUG1", "BUG2"})
        takeFind(p, kRose, bug);
    for (const char* bug : {"BUG1", "BUG2"}) {
        p.takeFromStrip(bug);
        p.clickItem(kRose, "LEAF");
    }
}

void playTheRose(CasePlayer& p) {
    enterRoom(p, kGarden, "ROSEBUSH", kRose);
    putTheBugsOnTheLeaf(p);
    p.closeMessage("MSG_BLOOD", kRose);
    p.check("the stain bare", [] {
        EXPECT_TRUE(item(kRose, "BLOOD")->IsVisible());
        EXPECT_FALSE(holds("BUG1") || holds("BUG2"));
        // The bugs go with the leaf they sit on, not left hanging where it was.
        const CRoomBase& rose = *investigation().GetCurrentRoomPtr();
        for (const char* bug : {"BUG1", "BUG2"})
            EXPECT_GT(item(kRose, bug)->GetPos().y, rose.GetPosition().y + rose.GetHeight()) << bug;
    });
    backToTheGarden(p);
}

void playTheNets(CasePlayer& p) {
    enterRoom(p, kGarden, "NETS", kNets);
    // Each rope comes off once no other lies on it: the one drawn last, on top, first.
    for (const char* rope : {"ROPE4", "ROPE3", "ROPE2", "ROPE1"}) {
        p.clickItem(kNets, rope);
        p.add(std::string(rope) + " gone", 10, [rope] { return !item(kNets, rope)->IsVisible(); });
    }
    takeFind(p, kNets, "PELUNA_KEYS", Words::Shown);
    p.closeMessage("NET_UNDONE", "Town");
    p.add("the net greets as undone", 5,
          [] { return personage().FindRoomInfo(kNets)->m_EnterToRoom == "NET_ENTER_DONE"; });
    backToTheGarden(p);
}

// The hook down and its find out, then looked at: only then is the shed's task done.
void lookAtTheHooksFind(CasePlayer& p) {
    p.add("the hook down on the crate and the last find out", 30,
          [] { return item(kShed, "LASTWIN_ITEM")->IsVisible(); });
    p.check("the find not yet looked at", [] {
        EXPECT_NE(personage().FindRoomInfo(kShed)->m_RoomTask, "WAREHOUSE_TASK_DONE");
        EXPECT_FALSE(eventDone("WarehouseStarsOut"));
        const CRoomBase& shed = *investigation().GetCurrentRoomPtr();
        EXPECT_GE(item(kShed, "KRUK")->GetPos().y + f32(item(kShed, "KRUK")->GetHeight()),
                  shed.GetPosition().y + 296.0f)
            << "the hook rests on the crate's lid";
    });
    p.clickItem(kShed, "LASTWIN_ITEM");
    town::takeToTheBoard(p, "LASTWIN_ITEM");
    p.add("the shed's task done", 10, [] { return eventDone("WarehouseTaskDone"); });
}

void playTheShed(CasePlayer& p) {
    enterRoom(p, kGarden, "SHED", kShed);
    p.check("the lock's words no longer send the player to the net", [] {
        const CPersonage::CItemInfo* lock = personage().FindItemInfo({kShed, "PULT_LOCK"});
        ASSERT_NE(lock, nullptr);
        EXPECT_EQ(lock->m_BadUse, "PULT_LOCK_KEYS_HELD");
    });
    p.takeFromStrip("PELUNA_KEYS");
    p.clickItem(kShed, "PULT_LOCK");
    p.add("the console shows", 10, [] { return item(kShed, "PULT")->IsVisible(); });
    p.closeMessage("WAREHOUSE_HOOK_DOWN", "Town");
    lookAtTheHooksFind(p);
    p.check("the last find examined, the lid it lay under split", [] {
        EXPECT_TRUE(item(kShed, "LASTWIN_ITEM")->IsWin());
        EXPECT_FALSE(holds("PELUNA_KEYS"));
        EXPECT_TRUE(item(kShed, "SPLIT")->IsVisible());
    });
    backToTheGarden(p);
}

void playTheSand(CasePlayer& p) {
    enterRoom(p, kGarden, "SANDPIT", kSand);
    p.takeFromStrip("BRUSH");
    // Each stroke thins the sand it sweeps, a drag as a click does: a sweep across the sand left of
    // the patches, then a click on it.
    auto sandAlpha = [] { return item(kSand, "SAND")->GetColor() >> 24; };
    auto before = std::make_shared<u32>(0);
    p.dragThrough(kSand, {{130, 200}, {240, 200}});
    p.check("a sweep thins the sand", [sandAlpha, before] {
        *before = sandAlpha();
        EXPECT_LT(*before, 255u);
        EXPECT_GT(*before, 0u);
    });
    p.holdAt(kSand, 200, 300, 1);
    p.check("a click thins it further", [sandAlpha, before] { EXPECT_LT(sandAlpha(), *before); });
    // The brush held down on the first patch, over the tattoo's cross-bar, until the patch is gone and
    // the tattoo under it shows.
    p.pressAt(kSand, 310, 219);
    p.add("the first patch brushed away", 20, [] { return messageShows("TATU_FOUND", "Town", false); });
    p.release();
    p.closeMessage("TATU_FOUND", "Town");
    p.check("the tattoo found, no sand left over it", [] {
        EXPECT_TRUE(item(kSand, "TATU")->IsWin());
        for (const char* sand : {"SAND", "PATCH1", "PATCH2"})
            EXPECT_FALSE(item(kSand, sand)->IsVisible()) << sand;
    });
    backToTheGarden(p);
}

void playTownGarden(CasePlayer& p) {
    enterTheGarden(p);
    playTheBeach(p);
    playTheRose(p);
    playTheNets(p);
    playTheShed(p);
    playTheSand(p);
    backToTheSquare(p);
    p.add("the garden done", 10, [] { return eventDone("TownGardenDone"); });
}

// The beach solved with its five things held: the crystal is taken as soon as it shows.
void solveTheBeach(CasePlayer& p) {
    enterTheBeach(p);
    p.solveRoom(kBeach);
    town::takeToTheBoard(p, "CRISTAL");
    p.closeMessage("MARWENN_CRISTAL_DOWN", kBeach);
    p.check("the blockers used and the twig taken", [] {
        for (const char* find : {"APPLE", "CORK", "PACKET_OF_CIGARETTES", "LIGHTER", "TWIG"})
            EXPECT_FALSE(holds(find)) << find;
    });
    backToTheGarden(p);
}

// Into a close-up of the garden, one Solve, what the player waits for there, and back.
void solveAndBack(CasePlayer& p, const char* place, const char* room, std::function<void()> wait = {}) {
    enterRoom(p, kGarden, place, room);
    p.solveRoom(room);
    if (wait)
        wait();
    backToTheGarden(p);
}

// A Solve unlocks the console as the keys do and lets the hook down; what it uncovers is looked at by
// hand, as after the keys.
void solveTheShed(CasePlayer& p) {
    solveAndBack(p, "SHED", kShed, [&p] {
        p.closeMessage("WAREHOUSE_HOOK_DOWN", "Town");
        lookAtTheHooksFind(p);
    });
}

// The sand swept away: the story tells of the tattoo under it.
void solveTheSand(CasePlayer& p) {
    solveAndBack(p, "SANDPIT", kSand, [&p] { p.closeMessage("TATU_FOUND", "Town"); });
}

// The rose's stain is bared once everything blown off it has fallen away.
void solveTheRose(CasePlayer& p) {
    solveAndBack(p, "ROSEBUSH", kRose, [&p] { p.closeMessage("MSG_BLOOD", kRose); });
}

// Solved as quickly as the close-ups are reached. Without its finds the garden keeps the beach and
// the sandpit shut until their tools are in hand; with only those, the beach says what its holes
// wait for, and the shed, reached before the keys, what its console waits for.
void solveTownGarden(CasePlayer& p, Shelf shelf) {
    if (shelf == Shelf::Taken) {
        enterTheGarden(p);
        solveTheBeach(p);
    } else {
        throughTheGate(p, "GARDEN_FIRST_ENTER");
        town::refusedEntry(p, kGarden, "BEACH", "BEACH_LOCKED");
        town::refusedEntry(p, kGarden, "SANDPIT", "SANDPIT_LOCKED");
        takeTheTools(p);
        solveAndBack(p, "BEACH", kBeach);
        solveAndBack(p, "SHED", kShed);
    }
    solveTheRose(p);
    solveAndBack(p, "NETS", kNets, [&p] { p.closeMessage("NET_UNDONE", "Town"); });
    if (shelf == Shelf::Taken)
        solveTheShed(p);
    solveTheSand(p);
    backToTheSquare(p);
}

void solveTownGardenWithItsFinds(CasePlayer& p) {
    throughTheGate(p, "GARDEN_ENTER");
    takeTheBlockers(p);
    solveTheBeach(p);
    solveTheShed(p);
    backToTheSquare(p);
}

} // namespace

void playTownRoseMidFall(CasePlayer& p) {
    enterTheGarden(p);
    enterRoom(p, kGarden, "ROSEBUSH", kRose);
    // Its greeting would stay up through the fall.
    p.closeMessage("ROSE_ENTER", kRose);
    putTheBugsOnTheLeaf(p);
    p.add("the petals falling, no message up", 10, [] { return theRoseStillFalls(); });
}

bool theRoseStillFalls() {
    if (currentRoom() != kRose || item(kRose, "ROSE")->IsVisible() ||
        Scenario::game().GetPanel().GetMessage().IsVisible())
        return false;
    // The fall ends once everything blown is below the picture's bottom edge.
    const CRoomBase& rose = *investigation().GetCurrentRoomPtr();
    const f32 bottom = rose.GetPosition().y + f32(rose.GetHeight()) * rose.GetScale().y;
    return std::any_of(std::begin(kBlown), std::end(kBlown),
                       [bottom](const char* name) { return item(kRose, name)->GetPos().y <= bottom; });
}

// The pit's greeting closed first: a message sliding in when the game is saved slides in anew when
// it is continued.
void carryTheBrush(CasePlayer& p) {
    enterTheGarden(p);
    enterRoom(p, kGarden, "SANDPIT", kSand);
    p.closeMessage("SAND_ENTER", kSand);
    p.takeFromStrip("BRUSH");
    p.pointAtRoom(kSand, 100, 100);
}

const RoomGroupSteps kTownGarden = {"garden", playTownGarden, solveTownGarden, solveTownGardenWithItsFinds};
