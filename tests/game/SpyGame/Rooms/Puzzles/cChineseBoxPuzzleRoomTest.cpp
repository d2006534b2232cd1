/*
 * Tests of the Chinese box puzzle room, driven frame by frame through the CloseUpTest fixture.
 * They cover disks dragged round to a step, elements clicked a step at a time, parts carried in
 * from the inventory, the box opening and its lid fading, the Solve, and saved records loaded
 * back. Box::SetUp adds sounds and a picture, seeds the C random draw, opens the room from the ini
 * and items strings, puts three quest items in the inventory and runs one frame. FineBox, BareBox
 * and BoxWithoutLid assign those strings before calling Box::SetUp, so the assignment must come
 * first.
 */
#include "game/SpyGame/Rooms/Puzzles/cChineseBoxPuzzleRoom.h"
#include "CloseUpKit.h"
#include "support/game/SaveRecords.h"

#include <algorithm>
#include <cmath>

namespace {

// A quarter turn, π/2 radians: one step when a kind has four steps per turn, as the ini below
// sets.
constexpr f32 Quarter = 1.5707964f;

// Lifts the room's protected grab offset and cursor form into public view, so tests can read them
// and clear them.
struct BoxProbe : cChineseBoxPuzzleRoom {
    using cChineseBoxPuzzleRoom::m_GrabOffset;
    using cChineseBoxPuzzleRoom::m_pCursorRoomForm;
};

// A lid of quarter-turn steps: DISK1 (40 x 40 at (50, 50)) is there, DISK2 (at (150, 50)) comes from
// JADE; ELEMENT1 (at (50, 150)) is there and set in for good (locked), ELEMENT2 (at (150, 150)) comes
// from PIN into its place. The lid fades in 0.5 s; pops peak at 1.2 (elements) and 1.6 (disks).
class Box : public CloseUpTest<BoxProbe> {
protected:
    void SetUp() override {
        addSounds({"chinbox_rotating", "chinbox_putitem", "chinbox_clickitem", "chinbox_itemvalidated",
                   "chinbox_open"});
        addPicture("disk", 40, 40, 0xFF808080);
        // Seeded before the room opens, so the step a carried part is drawn at repeats from run to
        // run.
        platform::srand(3);
        open(ini,
             image("disk1", "disk", 50, 50) + image("disk2", "disk", 150, 50) +
                 objects({{"element1", 50, 150},
                          {"element2", 150, 150},
                          {"cover", 300, 20},
                          {"lights", 300, 60},
                          {"open", 300, 100}}),
             items, objects({{"jade", 10, 10}, {"pin", 40, 10}, {"cup", 70, 10}}),
             "[JADE]\nObject = jade\nIsQuestItem = 1\n[PIN]\nObject = pin\nIsQuestItem = 1\n"
             "[CUP]\nObject = cup\nIsQuestItem = 1\n");
        // Each item is both flagged as in the inventory and added to the strip; the Solve tests
        // later check that it was taken from that strip.
        for (const char* name : {"JADE", "PIN", "CUP"}) {
            hallItem(name).SetInInventory(true);
            inventory().AddItem(&hallItem(name));
        }
        // Items unlock on their first frame.
        frame(300, 250);
        // Stops the sounds of the first frame, so the first heard() of a test sees only its own.
        quiet();
    }
    // The box's sounds started since the last look, all stopped so that the next start shows.
    Names heard() {
        Names names = soundsOf("chinbox");
        quiet();
        return names;
    }
    // The button pressed right of the disk's centre, held round it by `turn` radians in two moves and
    // released there.
    void drag(const char* disk, f32 turn) {
        // Worked: DISK1 at (50, 50) is 40 pixels wide, so its centre is (70, 70) and the press
        // lands 15 pixels right of it at (85, 70); a turn of -Quarter ends at (70, 55), straight
        // above the centre.
        const SpyPoint c = item(disk).GetPos();
        const auto at = [&](f32 a) {
            return std::pair{i32(std::lround(c.x + 20 + 15 * std::cos(a))),
                             i32(std::lround(c.y + 20 + 15 * std::sin(a)))};
        };
        frame(at(0).first, at(0).second, {.down = {0}});
        frame(at(turn / 2).first, at(turn / 2).second);
        frame(at(turn).first, at(turn).second);
        frame(at(turn).first, at(turn).second, {.up = {0}});
    }
    f32 angle(const char* name) { return item(name).GetRotation(); }
    // cos above 0.999 holds within about 0.045 rad of a whole turn, so 0, 2π and -2π all count as
    // upright.
    bool upright(const char* name) { return std::cos(angle(name)) > 0.999f; }
    // Each click turns one step, so four clicks go once round at four steps; the loop stops as
    // soon as the element is upright.
    void clickUntilUpright(const char* name, i32 x, i32 y) {
        for (int i = 0; i < 4 && !upright(name); ++i)
            click(x, y);
    }
    // Everything but ELEMENT2's piece done.
    void allButPin() {
        // JADE comes in at a random step; the click sets DISK2 in, since a disk goes in anywhere
        // on the box, and the drag turns it back by its own drawn angle to upright.
        carry("JADE");
        click(170, 70);
        drag("DISK2", -angle("DISK2"));
        // A drag of 0 presses and releases DISK1 where it stands.
        drag("DISK1", 0);
        quiet();
    }

    // Four steps per turn for both kinds; each Connections key names the inventory item its part
    // takes, empty where the part is already in the lid.
    std::string ini = "[Angles]\ndisks = 4\nelements = 4\n"
                      "[Connections]\nDISK1 =\nDISK2 = JADE\nELEMENT1 =\nELEMENT2 = PIN\n"
                      "[Timer]\ntimeofhide = 0.5\n[AutoRotate]\nzoom1 = 1.2\nzoom2 = 1.6\n";
    // DISK2 and ELEMENT2 stay hidden until their items are set in; COVER fades with the lid and
    // BOXISOPEN shows once the box is open.
    std::string items =
        "[DISK1]\nObject = disk1\n[DISK2]\nObject = disk2\nVisible = 0\n"
        "[ELEMENT1]\nObject = element1\nUsedItem = NEVER\n[ELEMENT2]\nObject = element2\nVisible = 0\n"
        "[COVER]\nObject = cover\n[LIGHTS]\nObject = lights\n[BOXISOPEN]\nObject = open\nVisible = 0\n";
};

TEST_F(Box, ADiskDraggedUprightPopsAndIsFixed) {
    EXPECT_TRUE(room->GetPropertys().SolveButtonShown);
    for (const char* name : {"rgroup1", "rgroup2", "rect_group3", "rect_group4"})
        EXPECT_TRUE(room->GetItemManager().HasItem(name)) << name << ": one count over both kinds";
    // Part names follow the order DISK1, DISK2, ELEMENT1, ELEMENT2, each its Connections value,
    // empty for parts already in place.
    EXPECT_EQ(room->GetPartNames(), (Names{"", "JADE", "", "PIN"}));

    // One step off, then dragged a quarter back, so it ends upright and validates.
    item("DISK1").SetRotation(Quarter);
    drag("DISK1", -Quarter);
    EXPECT_FALSE(room->GetDisks().GetSound()->isPlaying()) << "the turning sound stops with the release";
    EXPECT_EQ(heard(), (Names{"chinbox_rotating", "chinbox_itemvalidated"}));
    EXPECT_EQ(angle("DISK1"), 0);
    EXPECT_TRUE(item("DISK1").IsDisabled());
    // The pop lasts 0.4 s: at 0.2 s the disk is at its 1.6 peak, and at 0.4 s it is back to 1.0 at
    // its own place.
    frame(300, 250, {.dt = 0.2f});
    EXPECT_FLOAT_EQ(item("DISK1").GetScale().x, 1.6f) << "the disks' peak at half the pop";
    frame(300, 250, {.dt = 0.2f});
    EXPECT_FLOAT_EQ(item("DISK1").GetScale().x, 1.0f);
    EXPECT_EQ(item("DISK1").GetPos(), (SpyPoint{50, 50}));

    // A disabled disk takes no drag.
    drag("DISK1", Quarter);
    EXPECT_EQ(angle("DISK1"), 0) << "fixed for good";
    EXPECT_FALSE(room->IsBoxOpen()) << "DISK2 is still missing";
}

TEST_F(Box, ADiskReleasedAskewSnapsToTheNearestStepAndStaysMovable) {
    // Quarter is about 1.571, so 1.0 rad is nearer to it than to 0 and snaps up, without the
    // validation sound.
    drag("DISK1", 1.0f);
    EXPECT_FLOAT_EQ(angle("DISK1"), Quarter) << "1 rad is past 0.44 of a quarter";
    EXPECT_FALSE(item("DISK1").IsDisabled());
    EXPECT_EQ(heard(), Names{"chinbox_rotating"});
    // From Quarter, 0.6 more gives about 2.17 rad; the midpoint to the next step, 3·π/4, is about
    // 2.36, so it falls back to Quarter.
    drag("DISK1", 0.6f);
    EXPECT_FLOAT_EQ(angle("DISK1"), Quarter) << "2.16 rad rounds down";
}

TEST_F(Box, PartsComeFromTheInventoryAtARandomStep) {
    // Seeded again, so the carried part's step can be compared with a second draw from the same
    // seed.
    platform::srand(11);
    carry("JADE");
    const f32 first = angle("DISK2");
    EXPECT_EQ(room->m_pCursorRoomForm, &item("DISK2"));
    // The offset (0, -20) holds the part 20 pixels above the pointer, so the drop at (300, 250)
    // below lands it at (300, 230).
    EXPECT_EQ(room->m_GrabOffset, (SpyPoint{0, -20}));
    // The remainder by Quarter is 0 only when the drawn angle is a whole number of steps.
    EXPECT_FLOAT_EQ(std::remainder(first, Quarter), 0) << first;
    platform::srand(11);
    room->SetItemOnCursor(&hallItem("JADE"), nullptr);
    EXPECT_EQ(angle("DISK2"), first) << "the C library's draw, seeded";

    click(300, 250);
    EXPECT_TRUE(item("DISK2").IsVisible()) << "a disk goes in anywhere on the box";
    EXPECT_FALSE(hallItem("JADE").IsVisible());
    EXPECT_EQ(room->GetItemOnCursor(), nullptr);
    // The validation sound comes only when the drawn step is 0, the disk then already upright.
    const Names put =
        first == 0 ? Names{"chinbox_putitem", "chinbox_itemvalidated"} : Names{"chinbox_putitem"};
    EXPECT_EQ(heard(), put) << "it pops when it came in upright";
    frame(300, 250, {.dt = 0.5f});
    EXPECT_EQ(item("DISK2").GetPos(), (SpyPoint{300, 230})) << "where the pointer held it";

    carry("CUP");
    click(170, 170);
    EXPECT_EQ(room->GetItemOnCursor(), &hallItem("CUP")) << "naming no part, it is not taken";
    EXPECT_EQ(heard(), Names{});

    carry("PIN");
    // (300, 250) is off ELEMENT2's place; (165, 165) below is on it.
    click(300, 250);
    EXPECT_FALSE(item("ELEMENT2").IsVisible()) << "an element goes only into its place";
    click(165, 165);
    EXPECT_TRUE(item("ELEMENT2").IsVisible());
    EXPECT_TRUE(item("ELEMENT2").IsLocked()) << "set in for good";
    EXPECT_EQ(item("ELEMENT2").GetPos(), (SpyPoint{150, 150}));
}

// A part goes in where the button goes down: let go over its place at the end of a drag, from the room
// or from the strip, it stays in hand.
TEST_F(Box, APartGoesInOnlyWhereTheButtonGoesDown) {
    carry("PIN");
    frame(300, 250, {.down = {0}});
    frame(165, 165);
    frame(165, 165, {.up = {0}});
    EXPECT_FALSE(item("ELEMENT2").IsVisible());
    EXPECT_EQ(room->GetItemOnCursor(), &hallItem("PIN"));
    // Emptying the hand and putting PIN back on the strip restore the state before the drag; the
    // frame and quiet clear what is left over.
    room->SetItemOnCursor(nullptr, nullptr);
    inventory().AddItem(&hallItem("PIN"));
    frame(300, 250);
    quiet();

    // Dragged from the strip and let go over the place, PIN is not taken either.
    dropAt(165, 165, [&] { carry("PIN"); });
    EXPECT_FALSE(item("ELEMENT2").IsVisible());
    EXPECT_EQ(room->GetItemOnCursor(), &hallItem("PIN"));
    clickAt(165, 165);
    EXPECT_TRUE(item("ELEMENT2").IsVisible());
    EXPECT_EQ(room->GetItemOnCursor(), nullptr);
    frame(300, 250);
    dropAt(300, 250, [&] { carry("JADE"); });
    EXPECT_FALSE(item("DISK2").IsVisible());
    clickAt(300, 250);
    EXPECT_TRUE(item("DISK2").IsVisible()) << "the jade disk goes in anywhere on the box";
    EXPECT_EQ(room->GetItemOnCursor(), nullptr);
}

// A saved game holds what was carried but not its form: carried again on loading, the part keeps the
// step it came in at, whatever the next draw would be.
TEST_F(Box, APartCarriedAgainAfterLoadingKeepsItsStep) {
    // Each pass below clears the cursor form, reseeds with a different value and restores the
    // carried part; the angle must match this first draw every time.
    carry("JADE");
    const f32 held = angle("DISK2");
    for (unsigned seed : {1u, 2u, 5u, 11u}) {
        platform::srand(seed);
        room->m_pCursorRoomForm = nullptr;
        room->RestoreCarriedItem();
        EXPECT_EQ(angle("DISK2"), held) << seed;
        EXPECT_EQ(room->m_pCursorRoomForm, &item("DISK2"));
        EXPECT_EQ(room->m_GrabOffset, (SpyPoint{0, -20}));
    }
}

TEST_F(Box, ElementsTurnAStepPerClickAndPopWhenUpright) {
    // Two steps off: one click turns it forward to three steps, and a second to four, a whole
    // turn, which counts as upright.
    item("ELEMENT1").SetRotation(2 * Quarter);
    click(55, 155);
    EXPECT_FLOAT_EQ(angle("ELEMENT1"), 3 * Quarter);
    EXPECT_EQ(heard(), Names{"chinbox_clickitem"});
    clickAt(55, 155);
    EXPECT_TRUE(upright("ELEMENT1"));
    EXPECT_EQ(heard(), (Names{"chinbox_clickitem", "chinbox_itemvalidated"}));
    frame(300, 250, {.dt = 0.2f});
    EXPECT_FLOAT_EQ(item("ELEMENT1").GetScale().x, 1.2f) << "the elements' peak";
    click(55, 155);
    EXPECT_EQ(heard(), Names{}) << "an upright element does not turn";
}

// Once the box opens its elements turn no more: a click on one left askew by a Solve sounds the click
// and turns nothing.
TEST_F(Box, AnElementOfTheOpenedBoxOnlyClicks) {
    item("ELEMENT1").SetRotation(Quarter);
    // The Solve opens the box with ELEMENT1 still a step off; heard() then drops the sounds of
    // opening.
    ASSERT_TRUE(room->ProcessAutoActions());
    heard();
    click(55, 155);
    EXPECT_FLOAT_EQ(angle("ELEMENT1"), Quarter);
    EXPECT_EQ(heard(), Names{"chinbox_clickitem"});
}

TEST_F(Box, TheBoxOpensOnceTheButtonIsUpAndTheLidFadesAway) {
    // One step short; the press at (55, 155) below turns ELEMENT1 upright, but the opening test
    // waits for the release.
    item("ELEMENT1").SetRotation(3 * Quarter);
    allButPin();
    carry("PIN");
    click(165, 165);
    clickUntilUpright("ELEMENT2", 165, 165);
    ASSERT_FALSE(room->IsBoxOpen());
    frame(55, 155, {.down = {0}});
    ASSERT_TRUE(upright("ELEMENT1"));
    quiet();
    frame(55, 155);
    EXPECT_FALSE(room->IsBoxOpen()) << "held: no test";
    // With a dt of 0 the fade does not advance on the release frame, so its time counts only in
    // the loop below.
    frame(55, 155, {.up = {0}, .dt = 0});
    EXPECT_TRUE(room->IsBoxOpen());
    EXPECT_EQ(heard(), Names{"chinbox_open"});
    EXPECT_FALSE(room->GetDisks().IsEnabled());
    EXPECT_FALSE(room->GetElements().IsEnabled());
    // Opaque to transparent over 0.5 s: still running on the frame that reaches it, then shown open.
    const u32 alpha[] = {0x7F, 0x00, 0x00};
    for (int f = 0; f < 3; ++f) {
        frame(300, 250, {.dt = 0.25f});
        EXPECT_EQ(item("COVER").GetColor() >> 24, alpha[f]) << "frame " << f;
        EXPECT_EQ(item("BOXISOPEN").IsVisible(), f == 2) << "frame " << f;
    }
    // The disks fade out with the cover.
    EXPECT_EQ(item("DISK1").GetColor() >> 24, 0u);
}

class FineBox : public Box {
protected:
    void SetUp() override {
        // 180 steps for both kinds and ELEMENT1 alone, so the upright test rests on that one
        // element.
        ini = "[Angles]\ndisks = 180\nelements = 180\n[Connections]\nELEMENT1 =\n";
        items = "[ELEMENT1]\nObject = element1\nUsedItem = NEVER\n";
        Box::SetUp();
    }
};

TEST_F(FineBox, UprightAtOneHundredAndEightyStepsAllowsOneStepOff) {
    // One step is 2π/180: 2 degrees, about 0.035 rad.
    const f32 step = 6.2831855f / 180;
    const struct {
        f32 steps;
        bool open;
    } cases[] = {{0, true}, {1, true}, {-1, true}, {179, true}, {2, false}, {-2, false}, {90, false}};
    for (const auto& c : cases) {
        // Reset shuts the box again between cases, as the shut case after an open one shows; one
        // frame then runs the test.
        room->Reset();
        item("ELEMENT1").SetRotation(c.steps * step);
        frame(300, 250);
        EXPECT_EQ(room->IsBoxOpen(), c.open) << c.steps << " steps";
    }
}

TEST_F(Box, TheSolveTakesThePiecesAndOpensTheBox) {
    // The Solve takes JADE and PIN from the strip, leaves CUP and opens the box; a second call
    // returns false.
    EXPECT_TRUE(room->ProcessAutoActions());
    EXPECT_FALSE(inventory().HasItem("JADE"));
    EXPECT_FALSE(inventory().HasItem("PIN"));
    EXPECT_TRUE(inventory().HasItem("CUP"));
    EXPECT_TRUE(room->IsBoxOpen());
    for (const char* part : {"DISK2", "ELEMENT2"})
        EXPECT_FALSE(item(part).IsVisible()) << part << ": taken from the strip, not set into the lid";
    EXPECT_FALSE(room->ProcessAutoActions());
    for (int f = 0; f < 3; ++f)
        frame(300, 250, {.dt = 0.25f});
    EXPECT_TRUE(item("BOXISOPEN").IsVisible());
}

// A piece the player has not got does not hold the solve back.
TEST_F(Box, TheSolveWithoutAPieceStillOpensTheBox) {
    // With JADE gone beforehand, the Solve still opens the box and still takes PIN.
    inventory().RemoveItem("JADE");
    EXPECT_TRUE(room->ProcessAutoActions());
    EXPECT_TRUE(room->IsBoxOpen());
    EXPECT_FALSE(inventory().HasItem("PIN"));
}

TEST_F(Box, AGameSavedMidPopAndMidFadeReloadsToTheSameBytes) {
    item("DISK1").SetRotation(Quarter);
    // Validated just now; 0.1 s into the 0.4 s pop, the record must reload to the same bytes.
    drag("DISK1", -Quarter);
    frame(300, 250, {.dt = 0.1f});
    expectSameBytesAfterReload();
    EXPECT_TRUE(item("DISK1").IsDisabled());
    EXPECT_FALSE(room->GetDisks().CanGrab(&item("DISK1")));

    // Then the Solve, and a second save 0.1 s into the lid's 0.5 s fade.
    room->ProcessAutoActions();
    frame(300, 250, {.dt = 0.1f});
    expectSameBytesAfterReload();
    EXPECT_TRUE(room->IsBoxOpen());
    for (int f = 0; f < 3; ++f)
        frame(300, 250, {.dt = 0.25f});
    EXPECT_TRUE(item("BOXISOPEN").IsVisible());
}

TEST_F(Box, ARecordNamingAnElementTheRoomLacksLeavesItsPartInHand) {
    SaveRecords records;
    std::string record = records.save(*room);
    // The elements' list: ELEMENT1 then ELEMENT2, the second renamed.
    const std::string list = std::string("zoom_Puzzle:ELEMENT1") + '\0' + "zoom_Puzzle:ELEMENT2";
    const size_t at = record.find(list);
    ASSERT_NE(at, std::string::npos);
    record[at + list.size() - 1] = 'X';
    ASSERT_TRUE(records.load(*room, record));
    const std::list<CSpyItem*>& elements = room->GetElements().GetItems();
    // The unknown name loads as a null entry in the elements list.
    ASSERT_NE(std::find(elements.begin(), elements.end(), nullptr), elements.end());
    carry("PIN");
    click(165, 165);
    EXPECT_FALSE(item("ELEMENT2").IsVisible());
    EXPECT_EQ(room->GetItemOnCursor(), &hallItem("PIN"));
}

TEST_F(Box, LoadedAgainItTurnsOnlyTheNewItems) {
    // The resources load a second time into the same room, with the loader stepped to the end,
    // then AfterLoadInit, Reset and Enter as on a first entry.
    const std::string folder = data() + Name + "/";
    room->LoadResources(folder, Name, aOptionsFile(folder + "room.ini"),
                        std::string("language:Investigations/Demo/") + Name + "/");
    res->BeginLoading();
    while (!res->isDone())
        res->LoadStep();
    room->AfterLoadInit();
    room->Reset();
    room->Enter("Demo", nullptr);
    // Each disk appears once: the second load adds no second DISK1 or DISK2.
    EXPECT_EQ(room->GetDisks().GetItems(), (std::list<CSpyItem*>{&item("DISK1"), &item("DISK2")}));
    EXPECT_EQ(room->GetPartNames(), (Names{"", "JADE", "", "PIN"}));
    frame(300, 250);
    item("DISK1").SetRotation(Quarter);
    drag("DISK1", -Quarter);
    EXPECT_TRUE(item("DISK1").IsDisabled());
}

// One disk, a quarter turn off, and no sections but "Connections".
class BareBox : public Box {
protected:
    void SetUp() override {
        // Without Angles and AutoRotate sections the room falls back to 180 steps for both kinds
        // and to its own pop peak.
        ini = "[Connections]\n";
        items = "[DISK1]\nObject = disk1\n[BOXISOPEN]\nObject = open\nVisible = 0\n";
        // Runs before the room enters, so DISK1 starts a quarter turn off.
        beforeEnter = [this] { item("DISK1").SetRotation(Quarter); };
        Box::SetUp();
    }
    LogCapture capture;
};

TEST_F(BareBox, KeepsItsStepsPopsAtItsOwnPeakAndOpensWithoutAFade) {
    EXPECT_TRUE(capture.contains("Cann't find section \"Angles\" !"));
    EXPECT_EQ(room->GetDisks().GetStepCount(), 180u);
    EXPECT_EQ(room->GetElements().GetStepCount(), 180u);
    // The drag brings the only part upright, and the box opens at once.
    drag("DISK1", -Quarter);
    EXPECT_TRUE(room->IsBoxOpen());
    EXPECT_TRUE(item("BOXISOPEN").IsVisible()) << "no fade time: the lid is gone at once";
    frame(300, 250, {.dt = 0.2f});
    // Without AutoRotate the pop stands at 1.4 at 0.2 s.
    EXPECT_FLOAT_EQ(item("DISK1").GetScale().x, 1.4f);
}

// Of the lid only DISK1 is there, upright.
class BoxWithoutLid : public Box {
protected:
    void SetUp() override {
        // Only DISK1: no COVER, no LIGHTS and no BOXISOPEN.
        items = "[DISK1]\nObject = disk1\n";
        Box::SetUp();
    }
};

TEST_F(BoxWithoutLid, SkipsWhatIsMissing) {
    EXPECT_EQ(room->GetPartNames(), Names{""});
    EXPECT_TRUE(room->IsBoxOpen()) << "all there is stands upright";
    for (int f = 0; f < 3; ++f)
        frame(300, 250, {.dt = 0.25f});
    // BOXISOPEN never was an item here, so the end of the fade has nothing to show.
    EXPECT_FALSE(room->GetItemManager().HasItem("BOXISOPEN"));
}

} // namespace
