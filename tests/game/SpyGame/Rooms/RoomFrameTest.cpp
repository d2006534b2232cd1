#include "RoomFrameKit.h"
#include "game/SpyGame/Rooms/CEvidenceBox.h"
#include "game/SpyGame/Rooms/CInvCards.h"

#include <deque>

namespace {

using Sounds = std::vector<std::string>;

// A hidden-object cup, a quest note that Ann takes along, and two overlapping plates.
class RoomFrame : public RoomFrameTest {
protected:
    void SetUp() override {
        play(objects({{"cup", 10, 10}, {"note", 100, 10}, {"plate", 200, 10}, {"saucer", 210, 10}}),
             "[CUP]\nObject = cup\nIsISpyItem = 1\n[NOTE]\nObject = note\nIsQuestItem = 1\n"
             "[PLATE]\nObject = plate\nIsISpyItem = 1\n[SAUCER]\nObject = saucer\nIsISpyItem = 1\n",
             "[ROOM]\nMustClickItems = PLATE\n[CUP]\nUseTo = NONE\n[NOTE]\nUseTo = Study:DESK\nAbout = "
             "NOTE_ABOUT\n"
             "[PLATE]\nUseTo = NONE\n[SAUCER]\nUseTo = NONE\n");
    }
};

TEST_F(RoomFrame, APickedItemLeavesAtOnceFadesFromTwoAndIsFoundOnTheFirstFramePastThree) {
    CSpyItem& cup = item("CUP");
    const u32 alpha = cup.GetOrigColor() >> 24;
    EXPECT_EQ(clickAt(15, 15), 9u);
    EXPECT_FALSE(cup.IsVisible());
    EXPECT_EQ(played(), (Sounds{"object_click_good"}));
    // The timer the room keeps, frame by frame.
    f32 timer = 1.0f;
    int frames = 0;
    while (!cup.IsInInventory()) {
        ASSERT_LT(++frames, 100);
        frame(300, 200);
        timer += DT * 1.3f;
        if (timer > 3.0f)
            break;
        const u32 expected = timer < 2.0f ? alpha : u32(i32((3.0f - timer) * f32(alpha)));
        EXPECT_EQ(cup.GetColor() >> 24, expected) << "frame " << frames;
        EXPECT_FALSE(cup.IsInInventory());
    }
    EXPECT_TRUE(cup.IsInInventory());
    // About 1.54 seconds after the click.
    EXPECT_EQ(frames, 31);
    EXPECT_TRUE(hall->m_PickEffects.empty());
    EXPECT_TRUE(ann->GetInventory().GetItems().empty());
}

TEST_F(RoomFrame, TheTopItemTakesTheClickAndEmptyClicksSoundOnlyInsideTheRoom) {
    clickAt(215, 15);
    EXPECT_TRUE(item("PLATE").IsVisible());
    EXPECT_FALSE(item("SAUCER").IsVisible());
    EXPECT_EQ(played(), (Sounds{"object_click_good"}));
    frame(215, 15);
    // The saucer is gone from the scene: the plate below it takes the next click.
    clickAt(215, 15);
    EXPECT_FALSE(item("PLATE").IsVisible());
    quiet();
    frame(350, 250);
    clickAt(350, 250);
    EXPECT_EQ(played(), (Sounds{"object_click_bad"}));
    frame(500, 250);
    clickAt(500, 250);
    EXPECT_EQ(played(), Sounds{});
}

TEST_F(RoomFrame, NoItemIsReachedOverThePanelOverTheMessageOrWhilePaused) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        bool paused;
    } cases[] = {
        {"paused", [] {}, true},
        {"message",
         [&] {
             panel.GetMessage().ShowText("HELLO", "");
             for (int i = 0; i < 40; ++i)
                 panel.GetMessage().Update(DT);
         },
         false},
        // The room slides under the panel's bar, which starts at y 600.
        {"panel",
         [&] {
             hall->SetPosition({0, 595});
         },
         false},
    };
    for (const Case& c : cases) {
        c.arrange();
        const i32 y = c.paused || c.what == std::string("message") ? 15 : 610;
        input.setCursor(15, y);
        frame(15, y, true, c.paused);
        EXPECT_TRUE(item("CUP").IsVisible()) << c.what;
        EXPECT_EQ(played(), Sounds{}) << c.what;
        frame(15, y, false, c.paused);
    }
}

TEST_F(RoomFrame, PausedFramesHoldPickEffectsAndTheHint) {
    clickAt(15, 15);
    hall->ShowHint();
    ASSERT_NE(hall->GetHintItem(), nullptr);
    for (int i = 0; i < 200; ++i)
        frame(300, 200, false, true);
    EXPECT_EQ(hall->m_PickEffects.front().second, 1.0f);
    EXPECT_NE(hall->GetHintItem(), nullptr);
    EXPECT_FALSE(item("CUP").IsInInventory());
    for (int i = 0; i < 81; ++i)
        frame(300, 200);
    EXPECT_TRUE(item("CUP").IsInInventory());
    EXPECT_EQ(hall->GetHintItem(), nullptr);
}

TEST_F(RoomFrame, AQuestItemPickedWhileAnotherWaitsWaitsItsTurn) {
    // The note shows its About text: the block covers the panel until it arrives.
    clickAt(105, 15);
    EXPECT_EQ(hall->GetState(), 7u);
    EXPECT_EQ(played(), (Sounds{"pick_quest_item"}));
    EXPECT_TRUE(panel.GetWidget("BlockWidget")->IsVisible(true));
    EXPECT_EQ(hall->shown, (std::vector<std::string>{}));
    u32 state = 7;
    for (int i = 0; i < 40 && state == 7; ++i)
        state = frame(300, 200);
    EXPECT_EQ(state, 8u);
    EXPECT_FALSE(panel.GetWidget("BlockWidget")->IsVisible(true));
    EXPECT_EQ(hall->GetRequestedItem(), &item("NOTE"));
    hall->PutPickedItemToInventory();
    EXPECT_EQ(ann->GetInventory().GetItems(), (std::deque<CSpyItem*>{&item("NOTE")}));
    EXPECT_EQ(hall->GetState(), 9u);
}

// Ann takes the key onto the cursor and opens the box with it; the key stays with her.
class CarriedItem : public RoomFrameTest {
protected:
    void SetUp() override {
        play(objects({{"key", 10, 10}, {"box", 100, 10}, {"vase", 200, 10}, {"exit", 300, 10}}),
             "[KEY]\nObject = key\nIsQuestItem = 3\nNotVanishOnApply = 1\n"
             "[BOX]\nObject = box\nUsedItem = KEY\n[VASE]\nObject = vase\n"
             "[EXIT]\nClass = Door\nObject = exit\nUseRoom = Study\n",
             "[ROOM]\n[KEY]\nUseTo = Hall:BOX\nSuccessApply = OPENED\n[VASE]\nBadUse = NOT_THAT\n"
             "[BOX]\nBadUse = LOCKED\n[EXIT]\nUseTo = ONESELF\n");
    }
};

TEST_F(CarriedItem, TheRightTargetTakesItTheWrongOneRefusesIt) {
    clickAt(15, 15);
    EXPECT_EQ(hall->GetItemOnCursor(), &item("KEY"));
    EXPECT_EQ(played(), (Sounds{"pick_item_on_cursor"}));
    EXPECT_TRUE(panel.GetWidget("BlockWidget")->IsVisible(true));
    // The carried item follows the mouse and is never its own target.
    frame(20, 20);
    EXPECT_EQ(item("KEY").GetPos(), (SpyPoint{20, 20}));
    EXPECT_EQ(hall->GetItemUnderCursor(), nullptr);
    // A click on no item is answered with the bad sound alone.
    clickAt(20, 20);
    EXPECT_EQ(hall->shown, std::vector<std::string>{});
    EXPECT_EQ(played(), (Sounds{"object_click_bad"}));

    frame(205, 15);
    clickAt(205, 15);
    EXPECT_EQ(hall->shown, (std::vector<std::string>{"NOT_THAT"}));
    EXPECT_EQ(played(), (Sounds{"object_click_bad"}));
    EXPECT_EQ(hall->GetItemOnCursor(), &item("KEY"));

    frame(105, 15);
    clickAt(105, 15);
    EXPECT_EQ(hall->shown, (std::vector<std::string>{"NOT_THAT", "OPENED"}));
    EXPECT_EQ(played(), Sounds{});
    EXPECT_EQ(hall->GetItemOnCursor(), nullptr);
    EXPECT_FALSE(panel.GetWidget("BlockWidget")->IsVisible(true));
    EXPECT_EQ(ann->GetInventory().GetItems(), (std::deque<CSpyItem*>{&item("KEY")}));
}

// The click that closes the message box is the box's alone: the room under it must not refuse the
// carried key again, which put the same words straight back.
TEST_F(CarriedItem, TheClickThatClosesTheMessageIsNotTheRooms) {
    beforeRoom = [this] { panel.Update(DT); };
    clickAt(15, 15);
    quiet();
    hall->ShowMessage("HELLO");
    for (int i = 0; i < 20; ++i)
        frame(60, 200);
    ASSERT_TRUE(panel.GetMessage().IsVisible());
    clickAt(15, 15); // on the box
    frame(15, 15);
    EXPECT_FALSE(panel.GetMessage().IsVisible());
    EXPECT_EQ(hall->shown, (std::vector<std::string>{"HELLO"}));
    EXPECT_EQ(hall->GetItemOnCursor(), &item("KEY"));
    EXPECT_EQ(played(), Sounds{});
}

TEST_F(CarriedItem, EmptyCursorClicksRefuseLockedItemsAndOpenDoors) {
    item("VASE").SetDisabled(true);
    clickAt(205, 15);
    EXPECT_EQ(hall->shown, (std::vector<std::string>{"NOT_THAT"}));
    EXPECT_EQ(played(), Sounds{});
    frame(305, 15);
    EXPECT_EQ(clickAt(305, 15), 5u);
    EXPECT_EQ(ann->GetItemUseCount("Hall", "EXIT"), 1u);
    EXPECT_EQ(hall->GetRequestedRoom(), "Study");
    EXPECT_EQ(hall->GetState(), 4u);
}

TEST_F(CarriedItem, AutoActionsTryEachPairOnceAndKeepWhatIsRefused) {
    CInventory& inventory = ann->GetInventory();
    inventory.AddItem(&item("KEY"));
    item("BOX").SetDisabled(true);
    // Only the door changes anything.
    EXPECT_TRUE(hall->ProcessAutoActions());
    EXPECT_EQ(inventory.GetItems(), (std::deque<CSpyItem*>{&item("KEY")}));
    item("BOX").SetDisabled(false);
    EXPECT_TRUE(hall->ProcessAutoActions());
    EXPECT_EQ(inventory.GetItems(), (std::deque<CSpyItem*>{&item("KEY")}));
    EXPECT_FALSE(item("BOX").ApplyItem("KEY"));
    // A door used before is no change.
    EXPECT_FALSE(hall->ProcessAutoActions());
    // The door was click-used once in each call, and no room change was asked for.
    EXPECT_EQ(ann->GetItemUseCount("Hall", "EXIT"), 3u);
    EXPECT_EQ(hall->GetState(), 9u);
}

// Ann's finds and the places that wait for them: the beach opens once the twig is taken up, the shed
// leads to where the keys are used, the lamp table waits for both lamps, the computer is what the card
// is used on; the ring lies in the drain, dark until the torch is used on it; the vase and the exit
// wait for nothing she carries.
class HeldFinds : public RoomFrameTest {
protected:
    void SetUp() override {
        play(objects({{"twig", 10, 10},
                      {"beach", 50, 10},
                      {"shed", 100, 10},
                      {"keys", 150, 10},
                      {"lamp1", 200, 10},
                      {"lamp2", 230, 10},
                      {"lamps", 260, 10},
                      {"vase", 300, 10},
                      {"exit", 340, 10},
                      {"pc", 10, 60},
                      {"card", 50, 60},
                      {"drain", 100, 60},
                      {"ring", 100, 60},
                      {"torch", 150, 60}}),
             "[TWIG]\nObject = twig\nIsQuestItem = 1\n"
             "[BEACH]\nClass = ZoomRoom\nObject = beach\nUseRoom = Crab\nDependenceFromInvisibleItem = TWIG\n"
             "[SHED]\nClass = ZoomRoom\nObject = shed\nUseRoom = Shed\n"
             "[KEYS]\nObject = keys\nIsQuestItem = 1\n"
             "[LAMP1]\nObject = lamp1\nIsQuestItem = 1\nGroup = PAIR\n"
             "[LAMP2]\nObject = lamp2\nIsQuestItem = 1\nGroup = PAIR\n"
             "[LAMPS]\nClass = ZoomRoom\nObject = lamps\nUseRoom = Table\n"
             "DependenceFromInvisibleGroup = PAIR\n"
             "[VASE]\nObject = vase\n[EXIT]\nClass = Door\nObject = exit\nUseRoom = Study\n"
             "[PC]\nClass = ZoomRoom\nObject = pc\nUseRoom = Computer\n"
             "[CARD]\nObject = card\nIsQuestItem = 1\n"
             "[DRAIN]\nObject = drain\nUsedItem = TORCH\n"
             "[RING]\nObject = ring\nIsQuestItem = 1\nDependenceFromAccessItem = DRAIN\n"
             "[TORCH]\nObject = torch\nIsQuestItem = 1\nNotVanishOnApply = 1\n",
             "[ROOM]\n[TWIG]\nUseTo = Crab:CRAB\n[BEACH]\nUseTo = Hall:ONESELF\nBadUse = BEACH_LOCKED\n"
             "[SHED]\nUseTo = Hall:ONESELF\n[KEYS]\nUseTo = Shed:LOCK\n[LAMP1]\nUseTo = Hall:LAMP1\n"
             "[LAMP2]\nUseTo = Hall:LAMP2\n[LAMPS]\nUseTo = Hall:ONESELF\nBadUse = LAMPS_LOCKED\n"
             "[VASE]\nBadUse = NOT_THAT\n[EXIT]\nUseTo = Hall:ONESELF\nBadUse = NOT_OUT\n"
             "[PC]\nUseTo = Hall:ONESELF\n[CARD]\nUseTo = Hall:PC\n"
             "[DRAIN]\nAbout = DRAIN_ABOUT\nBadUse = DRAIN_DARK\n[RING]\nUseTo = NONE\nBadUse = DRAIN_DARK\n"
             "[TORCH]\nUseTo = Hall:DRAIN\nSuccessApply = LIT\n");
    }
    // Into the strip, as a pick leaves them.
    void hold(std::initializer_list<const char*> finds) {
        for (const char* find : finds)
            ann->GetInventory().AddItem(&item(find));
    }
    // Out of the strip onto the cursor, as a press on it takes it.
    void carry(const char* find) {
        ann->GetInventory().RemoveItem(find);
        hall->SetItemOnCursor(&item(find), nullptr);
    }
    std::deque<CSpyItem*> strip() { return ann->GetInventory().GetItems(); }
};

// A carried find is used only on what its rule names, and only when that takes it: a place that waits for
// the find to open, or leads to where it is used, or that its rule names but that takes nothing, refuses
// it with the place's words (none for some) and the bad sound, and the find stays carried.
TEST_F(HeldFinds, APlaceThatWaitsForTheCarriedFindRefusesItAsAnyPlace) {
    hold({"TWIG", "KEYS", "LAMP1", "LAMP2", "CARD"});
    frame(300, 200);
    const struct {
        const char* find;
        i32 x, y;
        const char* words;
        const char* why;
    } rows[] = {{"TWIG", 55, 15, "BEACH_LOCKED", "its lock waited for the find to be taken up"},
                {"KEYS", 105, 15, "", "it leads to where the find is used"},
                {"LAMP1", 265, 15, "LAMPS_LOCKED", "its lock waited for the find's group"},
                {"CARD", 15, 65, "", "the find's rule names it, but it takes nothing"},
                {"KEYS", 345, 15, "NOT_OUT", "a door that waits for nothing"},
                {"KEYS", 305, 15, "NOT_THAT", "an item that waits for nothing"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        hall->shown.clear();
        carry(row.find);
        frame(row.x, row.y);
        EXPECT_EQ(clickAt(row.x, row.y), u32(CRoomBase::Playing));
        EXPECT_EQ(hall->shown, *row.words ? std::vector<std::string>{row.words} : std::vector<std::string>{});
        EXPECT_EQ(played(), (Sounds{"object_click_bad"}));
        EXPECT_EQ(hall->GetItemOnCursor(), &item(row.find));
        EXPECT_EQ(strip().size(), 4u);
        hall->SetItemOnCursor(nullptr, nullptr);
        hold({row.find});
    }
}

// The ring lies over the dark drain that the torch lights: the torch carried onto the ring is the ring's
// to answer, not the drain's under it.
TEST_F(HeldFinds, TheTorchOnTheRingOverTheDarkDrainIsRefusedByTheRing) {
    clickAt(105, 65);
    EXPECT_EQ(hall->shown, std::vector<std::string>{"DRAIN_DARK"});
    hold({"TORCH"});
    carry("TORCH");
    frame(105, 65);
    quiet();
    clickAt(105, 65);
    EXPECT_EQ(hall->shown, (std::vector<std::string>{"DRAIN_DARK", "DRAIN_DARK"}));
    EXPECT_EQ(played(), (Sounds{"object_click_bad"}));
    EXPECT_EQ(hall->GetItemOnCursor(), &item("TORCH"));
    frame(300, 200);
    EXPECT_TRUE(item("RING").IsLocked()) << "the drain took nothing";
    EXPECT_TRUE(item("RING").IsVisible());
}

// A find dragged from the strip and let go over a place is no click there: it stays carried, and nothing
// is said or heard. A press and release inside the room is a click.
TEST_F(HeldFinds, ADragFromTheStripLetGoOverAPlaceIsNoClick) {
    hold({"KEYS"});
    const Input press{.down = {0}}, held{}, release{.up = {0}};
    frame(600, 400, press);
    carry("KEYS");
    frame(300, 200, held);
    frame(305, 15, held);
    EXPECT_EQ(frame(305, 15, release), u32(CRoomBase::Playing));
    EXPECT_EQ(hall->GetItemOnCursor(), &item("KEYS"));
    EXPECT_EQ(hall->shown, std::vector<std::string>{});
    EXPECT_EQ(played(), Sounds{});

    clickAt(305, 15);
    EXPECT_EQ(hall->shown, std::vector<std::string>{"NOT_THAT"});
    EXPECT_EQ(played(), Sounds{"object_click_bad"});
    frame(105, 15);
    EXPECT_EQ(hall->GetItemOnCursor(), &item("KEYS")) << "a click's release is no drop";

    hall->SetItemOnCursor(nullptr, nullptr);
    hold({"KEYS"});
    frame(600, 400, press);
    carry("KEYS");
    frame(105, 15, held);
    EXPECT_EQ(frame(105, 15, release), u32(CRoomBase::Playing));
    EXPECT_EQ(hall->GetItemOnCursor(), &item("KEYS"));
    EXPECT_EQ(strip(), std::deque<CSpyItem*>{});
}

// A find that nothing takes stays carried and is answered with the place's words and the bad sound; a
// place without words (the twig lying there) and the floor where no item lies, with the bad sound alone.
TEST_F(HeldFinds, ARefusedFindIsAnsweredWithThePlacesWordsAndTheBadSound) {
    const struct {
        i32 x, y;
        const char* words;
    } rows[] = {{305, 15, "NOT_THAT"}, {15, 15, ""}, {300, 200, ""}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string("at ") + std::to_string(row.x) + "," + std::to_string(row.y));
        hall->shown.clear();
        hold({"KEYS"});
        carry("KEYS");
        frame(row.x, row.y);
        clickAt(row.x, row.y);
        EXPECT_EQ(hall->shown, *row.words ? std::vector<std::string>{row.words} : std::vector<std::string>{});
        EXPECT_EQ(played(), Sounds{"object_click_bad"});
        EXPECT_EQ(hall->GetItemOnCursor(), &item("KEYS"));
        hall->SetItemOnCursor(nullptr, nullptr);
    }
}

// Ann must look at the plate and take the prize, which lies in a box that her key opens: the box
// opens a frame after the key turns, when its lock follows the key.
class HintList : public RoomFrameTest {
protected:
    void SetUp() override {
        play(objects({{"plate", 10, 10}, {"box", 100, 10}, {"prize", 100, 40}, {"key", 200, 10}}),
             "[PLATE]\nObject = plate\n[BOX]\nClass = Container\nObject = box\nUsedItem = KEY\n"
             "AutoActivateOnUnlock = 1\nContainerShow = PRIZE\n[PRIZE]\nObject = prize\nVisible = 0\n"
             "IsQuestItem = 1\n[KEY]\nObject = key\nIsQuestItem = 3\n",
             "[ROOM]\nMustClickItems = PLATE\nQuestItemsToFind = PRIZE\n[PLATE]\nAbout = PLATE_ABOUT\n"
             "[KEY]\nUseTo = Hall:BOX\n[PRIZE]\nUseTo = NONE\n");
    }
};

// The list the hint picks from is made anew at a pick, at a refresh for the personage and when a saved
// room is loaded, not from frame to frame: the plate looked at, and the prize shown a frame after the
// box took the key, wait for the next refresh.
TEST_F(HintList, TheHintListIsMadeAnewAtAPickOrARefreshNotEveryFrame) {
    EXPECT_EQ(hall->GetHintCandidates(), std::vector<std::string>{"PLATE"});
    clickAt(15, 15);
    frame(300, 200);
    EXPECT_EQ(hall->shown, std::vector<std::string>{"PLATE_ABOUT"});
    EXPECT_EQ(hall->GetHintCandidates(), std::vector<std::string>{"PLATE"}) << "until the next refresh";

    clickAt(205, 15);
    ASSERT_EQ(hall->GetItemOnCursor(), &item("KEY"));
    frame(105, 15);
    clickAt(105, 15);
    EXPECT_EQ(hall->GetHintCandidates(), std::vector<std::string>{}) << "made anew by the use's refresh";
    for (int i = 0; i < 3; ++i)
        frame(300, 200);
    ASSERT_TRUE(item("PRIZE").IsVisible());
    EXPECT_FALSE(hall->CanShowHint()) << "the prize showed after the use's refresh";
    hall->RefreshForPersonage();
    EXPECT_EQ(hall->GetHintCandidates(), std::vector<std::string>{"PRIZE"});
}

// A solve with nothing to do while the list waits for a click on the plate in sight says that click is
// the player's, not that nothing is left; once the plate is looked at, it no longer says so.
TEST_F(HintList, ASolveThatLeavesAClickInSightSaysSo) {
    for (int solves = 0; hall->SolveRoom() && solves < 5; ++solves)
        for (int i = 0; i < 3; ++i)
            frame(300, 200);
    EXPECT_EQ(hall->shown, std::vector<std::string>{"SOLVE_CLICK_LEFT"});
    clickAt(15, 15);
    frame(300, 200);
    hall->shown.clear();
    hall->SolveRoom();
    EXPECT_EQ(std::count(hall->shown.begin(), hall->shown.end(), "SOLVE_CLICK_LEFT"), 0);
}

// A letter that becomes a card, a memo that goes nowhere, and evidence that the box shows.
// Ann's box opens with the key and shows the prize; the vase waits for nothing she has words about, and
// the medal in sight waits for her own click, whatever its words.
class SolveAnswer : public RoomFrameTest {
protected:
    void SetUp() override {
        play(objects({{"vase", 10, 10},
                      {"medal", 50, 10},
                      {"box", 100, 10},
                      {"prize", 100, 40},
                      {"key", 200, 10}}),
             "[VASE]\nObject = vase\n[MEDAL]\nObject = medal\nIsWinItem = CLICKUSE\n"
             "[BOX]\nClass = Container\nObject = box\nUsedItem = KEY\nAutoActivateOnUnlock = 1\n"
             "ContainerShow = PRIZE\n[PRIZE]\nObject = prize\nVisible = 0\nIsWinItem = EXAMINE\n"
             "[KEY]\nObject = key\nIsQuestItem = 1\nVisible = 0\n",
             "[ROOM]\n[KEY]\nUseTo = Hall:BOX\n[VASE]\nBadUse = NOT_THAT\n[MEDAL]\nBadUse = MEDAL_WAITS\n"
             "[PRIZE]\nBadUse = NEEDS_KEY\n");
    }
};

// A solve that can do nothing says so, without a sound: the words of the first item still to be won,
// out of sight or locked, that has any; once nothing is waited for, the words every room shares that
// nothing is left for it.
TEST_F(SolveAnswer, ASolveThatChangesNothingSaysWhatTheRoomStillWaitsFor) {
    EXPECT_FALSE(hall->SolveRoom());
    EXPECT_EQ(hall->shown, (std::vector<std::string>{"NEEDS_KEY"}));
    EXPECT_EQ(played(), Sounds{});

    ann->GetInventory().AddItem(&item("KEY"));
    EXPECT_TRUE(hall->SolveRoom());
    frame(300, 200);
    EXPECT_TRUE(item("PRIZE").IsWin());
    EXPECT_EQ(hall->shown, (std::vector<std::string>{"NEEDS_KEY"})) << "a solve that works says nothing";
    EXPECT_EQ(played(), Sounds{});

    EXPECT_FALSE(hall->SolveRoom());
    EXPECT_EQ(hall->shown, (std::vector<std::string>{"NEEDS_KEY", "SOLVE_NOTHING_LEFT"}))
        << "the prize is won";
    EXPECT_EQ(played(), Sounds{});
}

// A solve that can do nothing changes nothing: a find carried stays in hand, and the strip shows what it
// showed, scrolled as it was.
TEST_F(SolveAnswer, ASolveThatChangesNothingLeavesTheCarriedFindInHand) {
    CInventory& strip = ann->GetInventory();
    for (const char* name : {"VASE", "MEDAL", "BOX", "PRIZE", "VASE", "MEDAL"})
        strip.AddItem(&item(name));
    hall->SetItemOnCursor(&item("KEY"), nullptr);
    item("BOX").SetDisabled(true);
    const std::deque<CSpyItem*> before = strip.GetItems();
    const u32 firstVisible = strip.GetFirstVisible();
    ASSERT_LT(firstVisible + strip.GetVisibleCells(), before.size() + 1) << "adding one more would scroll";
    EXPECT_FALSE(hall->SolveRoom());
    EXPECT_EQ(hall->GetItemOnCursor(), &item("KEY"));
    EXPECT_EQ(strip.GetItems(), before);
    EXPECT_EQ(strip.GetFirstVisible(), firstVisible);
}

// A solve takes what is carried as what is held: the key on the cursor opens the box.
TEST_F(SolveAnswer, ASolveWithTheKeyCarriedUsesIt) {
    hall->SetItemOnCursor(&item("KEY"), nullptr);
    EXPECT_TRUE(hall->SolveRoom());
    frame(300, 200);
    EXPECT_TRUE(item("PRIZE").IsWin());
    EXPECT_EQ(hall->GetItemOnCursor(), nullptr);
    EXPECT_TRUE(ann->GetInventory().GetItems().empty()) << "the key was used up";
    EXPECT_EQ(hall->shown, std::vector<std::string>{});
}

class HandOver : public RoomFrameTest {
protected:
    void SetUp() override {
        writeRoom("Evidence_box", "Class = EvidenceBox\n", objects({{"glove", 10, 10}, {"memo", 40, 10}}),
                  "[GLOVE]\nObject = glove\n[MEMO]\nObject = memo\n");
        writeRoom("_InvestigationCards", "Class = InvCards\n", objects({{"ico", 10, 10}, {"opened", 40, 10}}),
                  "[ICO_LETTER]\nObject = ico\nGroup = Letter\n[Letter_OPENED]\nObject = opened\n");
        play(objects({{"letter", 10, 10}, {"memo", 100, 10}, {"glove", 200, 10}}),
             "[LETTER]\nObject = letter\nIsQuestItem = 1\n[MEMO]\nObject = memo\nIsQuestItem = 1\n"
             "[GLOVE]\nObject = glove\nIsQuestItem = 1\n",
             "[ROOM]\n[LETTER]\nUseTo = Study:DESK\nClickUse = INVCARD\n[MEMO]\nUseTo = NONE\n"
             "[GLOVE]\nUseTo = Study:DESK\nClickUse = EVIDENCE\n",
             "Evidence_box\n_InvestigationCards\n");
        for (const char* name : {"GLOVE", "MEMO"})
            rooms.GetItem("Evidence_box", name)->SetVisible(false);
        rooms.GetItem("_InvestigationCards", "ICO_LETTER")->SetVisible(false);
    }
    // The click, the pick effect up to the item's arrival, and the hand-over.
    Sounds take(i32 x) {
        clickAt(x, 15);
        Sounds sounds = played();
        for (int i = 0; i < 40 && hall->GetState() != 8; ++i)
            frame(300, 200);
        EXPECT_EQ(hall->GetState(), 8u);
        hall->PutPickedItemToInventory();
        return sounds;
    }
};

TEST_F(HandOver, CardsEvidenceAndNoneGoWhereTheRulesSay) {
    auto& box = static_cast<CEvidenceBox&>(*rooms.GetRoom("Evidence_box"));
    auto& cards = static_cast<CInvCards&>(*rooms.GetRoom("_InvestigationCards"));
    EXPECT_EQ(take(15), (Sounds{"found_inv_card"}));
    CSpyItem& thumbnail = *rooms.GetItem("_InvestigationCards", "ICO_LETTER");
    EXPECT_EQ(thumbnail.GetCurrentUserData(), "Demo");
    EXPECT_TRUE(thumbnail.IsVisible());
    EXPECT_TRUE(cards.IsCardOpened());
    EXPECT_TRUE(panel.GetGlowClues());
    EXPECT_TRUE(ann->GetInventory().GetItems().empty());

    EXPECT_EQ(take(105), (Sounds{"pick_quest_item"}));
    EXPECT_TRUE(item("MEMO").IsInInventory());
    EXPECT_TRUE(ann->GetInventory().GetItems().empty());
    // The box holds a memo of the same name: it shows.
    EXPECT_TRUE(rooms.GetItem("Evidence_box", "MEMO")->IsVisible());

    EXPECT_EQ(take(205), (Sounds{"found_clue"}));
    EXPECT_TRUE(rooms.GetItem("Evidence_box", "GLOVE")->IsVisible());
    EXPECT_TRUE(box.HasNewEvidence());
    EXPECT_TRUE(panel.GetGlowEvidences());
    EXPECT_EQ(ann->GetInventory().GetItems(), (std::deque<CSpyItem*>{&item("GLOVE")}));
    EXPECT_EQ(box.CountClosedItems(), 0u);
}

TEST_F(HandOver, ASecondQuestItemWaitsWhileTheFirstIsRequested) {
    clickAt(105, 15);
    frame(300, 200);
    clickAt(205, 15);
    for (int i = 0; i < 60; ++i)
        frame(300, 200);
    EXPECT_EQ(hall->GetState(), 8u);
    EXPECT_EQ(hall->GetRequestedItem(), &item("MEMO"));
    EXPECT_EQ(hall->m_PickEffects.size(), 1u);
    EXPECT_EQ(item("GLOVE").GetColor() >> 24, 0u) << "faded out while it waits";
    hall->PutPickedItemToInventory();
    frame(300, 200);
    EXPECT_EQ(hall->GetRequestedItem(), &item("GLOVE"));
    hall->PutPickedItemToInventory();
    EXPECT_EQ(ann->GetInventory().GetItems(), (std::deque<CSpyItem*>{&item("GLOVE")}));
    EXPECT_TRUE(item("MEMO").IsInInventory());
    // Nothing requested: the hand-over only returns to play.
    hall->PutPickedItemToInventory();
    EXPECT_EQ(hall->GetState(), 9u);
}

// Rooms that carry the built-in names but not their classes take nothing.
class HandOverToPlainRooms : public HandOver {
protected:
    void SetUp() override {
        writeRoom("Evidence_box", "Class = RoomBase\n", objects({{"glove", 10, 10}}),
                  "[GLOVE]\nObject = glove\n");
        writeRoom("_InvestigationCards", "Class = RoomBase\n", objects({{"ico", 10, 10}}),
                  "[ICO_LETTER]\nObject = ico\n");
        play(objects({{"letter", 10, 10}, {"glove", 200, 10}}),
             "[LETTER]\nObject = letter\nIsQuestItem = 1\n[GLOVE]\nObject = glove\nIsQuestItem = 1\n",
             "[ROOM]\n[LETTER]\nUseTo = Study:DESK\nClickUse = INVCARD\n"
             "[GLOVE]\nUseTo = Study:DESK\nClickUse = EVIDENCE\n",
             "Evidence_box\n_InvestigationCards\n");
        rooms.GetItem("Evidence_box", "GLOVE")->SetVisible(false);
    }
};

TEST_F(HandOverToPlainRooms, ItemsGoIntoTheInventory) {
    ASSERT_NE(hall->GetEvidenceBox(), nullptr);
    take(15);
    take(205);
    EXPECT_EQ(ann->GetInventory().GetItems(), (std::deque<CSpyItem*>{&item("LETTER"), &item("GLOVE")}));
    EXPECT_FALSE(rooms.GetItem("Evidence_box", "GLOVE")->IsVisible());
}

TEST_F(RoomFrame, TheMouseModeChangesOnceAtEachCrossing) {
    hall->m_bSharedMouseInside = false;
    struct Step {
        i32 x, y;
        bool nonExclusive;
    } steps[] = {{100, 100, false}, {120, 100, false}, {500, 100, true},  {520, 100, true},
                 {100, 100, false}, {-5, 100, true},   {2000, 100, true}, {100, 100, false}};
    input.buttonDown(1);
    for (const Step& step : steps) {
        input.setCursor(step.x, step.y);
        inputServer->update();
        hall->Render();
        EXPECT_EQ(inputServer->nonExclusive, step.nonExclusive) << step.x;
        // The pointer is put back and no button forgets it is down.
        EXPECT_EQ(input.cursor().x, step.x);
        EXPECT_TRUE(inputServer->isMouseButtonDown(1)) << step.x;
    }
}

// A room left is still drawn behind the one played (a close-up's hub); choosing the mode for its own
// rectangle as well, it would flip the mode back and warp the pointer in every frame.
TEST_F(RoomFrame, ARoomLeftAndStillDrawnLeavesTheMouseModeAlone) {
    hall->m_bSharedMouseInside = false;
    hall->Leave();
    ASSERT_EQ(hall->GetState(), u32(CRoomBase::Idle));
    for (const i32 x : {100, 120, 500, 100}) {
        input.setCursor(x, 100);
        inputServer->update();
        hall->Render();
        EXPECT_TRUE(inputServer->nonExclusive) << x;
    }
}

} // namespace
