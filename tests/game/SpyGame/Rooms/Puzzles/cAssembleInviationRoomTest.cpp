/*
 * Tests for the letter-assembly puzzle, in which pieces are taken from the inventory strip and
 * dropped on the table until each locks at its home. The Letter fixture registers the room's
 * sounds, fixes the random seed, and writes a hall and room where the first entry lays some pieces
 * in place and strews the rest. The drop and dragTo helpers take a piece's paired hall item onto
 * the cursor, as if lifted from the strip, before the test turns and sets it down. Subclasses
 * change only the number of pieces laid in place or the table's size before the shared SetUp runs.
 */
#include "game/SpyGame/Rooms/Puzzles/cAssembleInviationRoom.h"
#include "WordsRoomKit.h"
#include "game/SpyGame/CInventory.h"
#include "tk2v/platform/Random.h"

#include <cmath>

namespace {

using Names = std::vector<std::string>;

// A quarter turn in radians; a rotation divided by it must come out a whole number.
constexpr f32 HalfPi = 1.5707963705062866f;

// Three pieces of 20 x 20 at home on (100, 100), (160, 100) and (220, 100), named PIECE1, PIECE02
// and PIECE3 and paired with the hall's P1, P2 and P3; one of them lies in place from the start.
class Letter : public WordsRoomTest<cAssembleInviationRoom> {
protected:
    void SetUp() override {
        for (const char* sound : {"letter_assemble_grab", "letter_assemble_placeback", "letter_assemble_lock",
                                  "letter_assemble_rotate", "letter_assemble_completed"})
            addSound(sound);
        // A fixed seed makes any random layout drawn on first entry repeat from run to run, so the
        // position checks stay stable.
        platform::srand(7);
        writeHallAndRoom();
    }
    void writeHallAndRoom() {
        // The pieces go into the inventory before the first entry lays the table out.
        beforeEnter = [this] {
            for (const char* name : {"P1", "P2", "P3"})
                inventory().AddItem(&hallItem(name));
        };
        // The width and height passed last set the table's size; LetterOnASmallTable shrinks them
        // to 90 so the strewing has almost no room.
        open("[OPTIONS]\ncount = 3\nmPiecesToLock = " + toLock +
                 "\nprefix = PIECE\n"
                 "[ScreenInventaryPair]\nPIECE1 = P1\nPIECE02 = P2\nPIECE3 = P3\n",
             objects({{"p1", 100, 100}, {"p2", 160, 100}, {"p3", 220, 100}, {"done", 10, 250}}),
             "[PIECE1]\nObject = p1\n[PIECE02]\nObject = p2\n[PIECE3]\nObject = p3\n"
             "[ASSEMBLE_COMPLETE]\nObject = done\nVisible = 0\n",
             objects({{"i1", 10, 10}, {"i2", 40, 10}, {"i3", 70, 10}}),
             "[P1]\nObject = i1\nIsQuestItem = 1\n[P2]\nObject = i2\nIsQuestItem = 1\n"
             "[P3]\nObject = i3\nIsQuestItem = 1\n",
             "[ROOM]\n", width, height);
    }
    std::vector<CSpyItem*> pieces() { return {&item("PIECE1"), &item("PIECE02"), &item("PIECE3")}; }
    std::vector<CSpyItem*> loose() {
        std::vector<CSpyItem*> out;
        for (CSpyItem* piece : pieces())
            if (!piece->IsDisabled())
                out.push_back(piece);
        return out;
    }
    // Any name other than PIECE1 or PIECE02 falls through to P3.
    std::string pairOf(CSpyItem* piece) {
        const std::string& name = piece->GetName();
        return name == "PIECE1" ? "P1" : name == "PIECE02" ? "P2" : "P3";
    }
    // The piece taken from the strip and dropped with its corner at (x, y), upright or turned.
    void drop(CSpyItem* piece, f32 x, f32 y, int turns = 0) {
        inventory().RemoveItem(pairOf(piece));
        room->SetItemOnCursor(&hallItem(pairOf(piece)), nullptr);
        // Resetting the rotation makes the turns below count from upright.
        piece->SetRotation(0);
        for (int i = 0; i < turns; ++i) {
            // A press and release of the right button over the held piece turns it one quarter;
            // four turns bring it upright again, as the cases in APieceLocksUpright show.
            frame(i32(x) + 10, i32(y) + 10, {.down = {1}});
            frame(i32(x) + 10, i32(y) + 10, {.up = {1}});
        }
        // The +10 holds the 20 x 20 piece by its middle, so its corner lands on (x, y).
        frame(i32(x) + 10, i32(y) + 10);
        clickAt(i32(x) + 10, i32(y) + 10);
    }
    Names letterSounds() {
        Names names = started();
        // Only the puzzle's own sounds are kept, so other sounds started during a frame do not
        // upset the expected lists.
        std::erase_if(names, [](const std::string& n) { return !n.starts_with("letter"); });
        return names;
    }

    // Spliced into mPiecesToLock: with "1", one of the three pieces is locked on entry and two
    // stay loose.
    std::string toLock = "1";
    u32 width = 400, height = 300;
};

TEST_F(Letter, TheFirstEntryLaysOnePieceInPlaceAndStrewsTheOthers) {
    ASSERT_EQ(loose().size(), 2u);
    for (CSpyItem* piece : pieces()) {
        if (piece->IsDisabled()) {
            EXPECT_TRUE(piece->IsVisible());
            EXPECT_FALSE(inventory().HasItem(pairOf(piece)));
            continue;
        }
        EXPECT_FALSE(piece->IsVisible());
        EXPECT_TRUE(inventory().HasItem(pairOf(piece)));
        const f32 quarters = piece->GetRotation() / HalfPi;
        EXPECT_NEAR(quarters, std::round(quarters), 1e-4);
        const SpyPoint at = piece->GetPos();
        // The strewn pieces keep 50 pixels clear of every edge of the 400 x 300 table.
        EXPECT_TRUE(at.x >= 50 && at.x < 350 && at.y >= 50 && at.y < 250) << at.x << ", " << at.y;
    }
    // Coming back does not strew them again.
    const SpyPoint before = loose()[0]->GetPos();
    room->Leave();
    room->Enter("Demo", nullptr);
    // The loose piece keeps the position it had before leaving, so the layout happens only once.
    EXPECT_EQ(loose()[0]->GetPos().x, before.x);
    EXPECT_EQ(loose()[0]->GetPos().y, before.y);
}

TEST_F(Letter, APieceLocksUprightWithinFifteenPixelsOfItsHome) {
    CSpyItem* piece = loose()[0];
    const SpyPoint home = piece->GetOrigPos();
    struct Case {
        f32 dx;
        int turns;
        bool locks;
    } cases[] = {{15, 0, false}, {0, 3, false}, {-14, 4, true}};
    for (const Case& c : cases) {
        drop(piece, home.x + c.dx, home.y, c.turns);
        EXPECT_EQ(piece->IsDisabled(), c.locks) << c.dx << " " << c.turns;
        EXPECT_TRUE(piece->IsVisible());
        EXPECT_EQ(room->GetItemOnCursor(), nullptr);
    }
    EXPECT_EQ(piece->GetPos().x, home.x);
    // A piece locked before the letter is complete is tinted grey; once all lock, each turns
    // white, as checked after completion.
    EXPECT_EQ(piece->GetColor(), 0xFFC0C0C0u);
    const Names sounds = letterSounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "letter_assemble_rotate"), sounds.end());
    EXPECT_EQ(sounds.back(), "letter_assemble_lock");
    EXPECT_FALSE(item("ASSEMBLE_COMPLETE").IsVisible());
}

TEST_F(Letter, APieceDroppedOffTheTableIsPutBackOnItAndCanBeTakenAgain) {
    CSpyItem* piece = loose()[0];
    // Held by its middle, the piece lies 5 pixels past the table's right edge.
    drop(piece, 385, 5);
    // The piece spans 385 to 405 on a 400-wide table, so it is pushed back to 400 less its width
    // of 20.
    EXPECT_EQ(piece->GetPos().x, 380) << "the table's right edge less the piece";
    EXPECT_EQ(piece->GetPos().y, 5);
    EXPECT_EQ(letterSounds(), Names{"letter_assemble_placeback"});
    frame(390, 15);
    clickAt(390, 15);
    EXPECT_EQ(room->GetItemOnCursor(), &hallItem(pairOf(piece)));
    EXPECT_EQ(letterSounds(), Names{"letter_assemble_grab"});
}

// A piece dragged from the strip and let go stays in hand: a press sets it down; the release of a press
// that took a piece from the table sets nothing down either.
TEST_F(Letter, APieceDraggedFromTheStripIsSetDownOnlyByAPress) {
    const auto dragTo = [&](CSpyItem* piece, f32 x, f32 y) {
        // A drag ends on a release, and a release does not set the piece down; only the click
        // below does.
        dropAt(i32(x) + 10, i32(y) + 10, [&] {
            inventory().RemoveItem(pairOf(piece));
            room->SetItemOnCursor(&hallItem(pairOf(piece)), nullptr);
            piece->SetRotation(0);
        });
    };
    CSpyItem* first = loose()[0];
    dragTo(first, 300, 200);
    EXPECT_EQ(room->GetItemOnCursor(), &hallItem(pairOf(first)));
    EXPECT_EQ(letterSounds(), Names{});
    clickAt(310, 210);
    EXPECT_EQ(room->GetItemOnCursor(), nullptr);
    EXPECT_EQ(first->GetPos(), (SpyPoint{300, 200}));
    EXPECT_EQ(letterSounds(), Names{"letter_assemble_placeback"});
    // The press picks the piece back up and its release leaves it on the cursor.
    frame(310, 210);
    clickAt(310, 210);
    frame(310, 210);
    EXPECT_EQ(room->GetItemOnCursor(), &hallItem(pairOf(first))) << "still held after the release";
    room->SetItemOnCursor(nullptr, nullptr);
    inventory().AddItem(&hallItem(pairOf(first)));

    for (CSpyItem* piece : loose()) {
        // Dropped by drag at its exact home, a piece still stays in hand until the click that
        // follows locks it.
        dragTo(piece, piece->GetOrigPos().x, piece->GetOrigPos().y);
        EXPECT_FALSE(piece->IsDisabled()) << piece->GetName();
        clickAt(i32(piece->GetOrigPos().x) + 10, i32(piece->GetOrigPos().y) + 10);
        frame(i32(piece->GetOrigPos().x) + 10, i32(piece->GetOrigPos().y) + 10);
        EXPECT_TRUE(piece->IsDisabled()) << piece->GetName();
        EXPECT_EQ(room->GetItemOnCursor(), nullptr);
    }
    EXPECT_TRUE(item("ASSEMBLE_COMPLETE").IsVisible());
    EXPECT_EQ(letterSounds().back(), "letter_assemble_completed");
}

TEST_F(Letter, TheLastPieceLockedCompletesTheLetter) {
    for (CSpyItem* piece : loose())
        drop(piece, piece->GetOrigPos().x, piece->GetOrigPos().y);
    EXPECT_TRUE(item("ASSEMBLE_COMPLETE").IsVisible());
    for (CSpyItem* piece : pieces()) {
        EXPECT_EQ(piece->GetColor(), 0xFFFFFFFFu);
        EXPECT_EQ(piece->GetRotation(), 0);
    }
    const Names sounds = letterSounds();
    EXPECT_EQ(sounds.back(), "letter_assemble_completed");
    // Further auto actions must not play the completion again.
    room->ProcessAutoActions();
    EXPECT_EQ(letterSounds(), Names{}) << "completed once";
}

TEST_F(Letter, TheRecordKeepsTheTableBeforeAndAfterItsLayout) {
    expectSameBytesAfterReload();
    drop(loose()[0], 300, 200);
    expectSameBytesAfterReload();
    // After Reset the table is back to before its layout, and that state must also survive a save
    // and reload byte for byte.
    room->Reset();
    const std::string stream = save();
    reload(stream);
    EXPECT_EQ(save(), stream);
}

class LetterAllInPlace : public Letter {
protected:
    void SetUp() override {
        toLock = "3";
        Letter::SetUp();
    }
};

TEST_F(LetterAllInPlace, OnlyTheSolveCompletesALetterLaidWhole) {
    EXPECT_TRUE(loose().empty());
    EXPECT_FALSE(item("ASSEMBLE_COMPLETE").IsVisible());
    // With all three pieces already locked, only the auto action completes the letter, and it
    // takes the returned P2 out of the strip.
    inventory().AddItem(&hallItem("P2"));
    room->ProcessAutoActions();
    EXPECT_TRUE(item("ASSEMBLE_COMPLETE").IsVisible());
    EXPECT_FALSE(inventory().HasItem("P2"));
}

class LetterOnASmallTable : public Letter {
protected:
    void SetUp() override {
        width = height = 90;
        Letter::SetUp();
    }
};

TEST_F(LetterOnASmallTable, LoosePiecesLieAtTheOnePlaceLeft) {
    for (CSpyItem* piece : loose()) {
        // On a 90 x 90 table the 50-pixel margins leave a single spot, (50, 50), where every loose
        // piece lands.
        EXPECT_EQ(piece->GetPos().x, 50);
        EXPECT_EQ(piece->GetPos().y, 50);
    }
}

} // namespace
