/*
 * Tests the blood-sample close-up. A probe subclass exposes two protected fields; the fixture
 * opens the room with swab, stain and hidden packet and puts the swab in the inventory strip. Each
 * test then drives clicks or the auto solve and checks the packet against the swab's place.
 */
#include "game/SpyGame/Rooms/Puzzles/cGettingBloodSample.h"
#include "CloseUpKit.h"

namespace {

// Re-exports two protected members so tests can read the shared-mouse flag and the item the room
// draws as its cursor.
struct SampleProbe : cGettingBloodSample {
    using cGettingBloodSample::m_bSharedMouseInside;
    using cGettingBloodSample::m_pCursorRoomForm;
};

// The swab TAMPON lies at (50, 50) to be picked up, the stain BLOOD at (200, 150) and the packet
// PAKET, hidden, at (300, 150); a cup of the hall is carried for contrast.
class BloodSample : public CloseUpTest<SampleProbe> {
protected:
    void SetUp() override {
        open("", objects({{"swab", 50, 50}, {"blood", 200, 150}, {"packet", 300, 150}}),
             "[TAMPON]\nObject = swab\nIsQuestItem = 1\n[BLOOD]\nObject = blood\n"
             "[PAKET]\nObject = packet\nVisible = 0\n",
             objects({{"cup", 10, 10}}), "[CUP]\nObject = cup\nIsQuestItem = 1\n");
        // The swab starts hidden in the room and held in the strip, which is where carrySwab and
        // the auto solve look for it.
        swab().SetInInventory(true);
        swab().SetVisible(false);
        inventory().AddItem(&swab());
    }
    CSpyItem& swab() { return item("TAMPON"); }
    // Taken out of the strip before it goes on the cursor, as a pick-up from the strip would do.
    void carrySwab() {
        inventory().RemoveItem("TAMPON");
        room->SetItemOnCursor(&swab(), nullptr);
    }
    // Sampled only when all three hold: the packet shows and the swab is neither in the room nor
    // in the strip.
    bool sampled() { return item("PAKET").IsVisible() && !swab().IsVisible() && !swab().IsInInventory(); }
};

TEST_F(BloodSample, TheSwabCarriedOntoTheStainGivesThePacket) {
    carrySwab();
    EXPECT_FALSE(room->m_bSharedMouseInside) << "the swab draws itself over the room";
    EXPECT_EQ(room->m_pCursorRoomForm, &swab());
    click(305, 155);
    EXPECT_FALSE(item("PAKET").IsVisible()) << "on another item only the room's own answer";
    EXPECT_EQ(room->GetItemOnCursor(), &swab());
    click(205, 155);
    EXPECT_TRUE(sampled());
    EXPECT_EQ(room->GetItemOnCursor(), nullptr);
    EXPECT_TRUE(room->m_bSharedMouseInside);
    EXPECT_FALSE(inventory().HasItem("TAMPON"));
}

TEST_F(BloodSample, AnotherItemCarriedIsTheRoomsBusinessOnly) {
    carry("CUP");
    EXPECT_TRUE(room->m_bSharedMouseInside);
    EXPECT_EQ(room->m_pCursorRoomForm, nullptr);
    click(205, 155);
    EXPECT_FALSE(item("PAKET").IsVisible());
}

TEST_F(BloodSample, TheSolveTakesTheSampleOnlyWithTheSwabInTheStrip) {
    EXPECT_TRUE(room->ProcessAutoActions());
    EXPECT_TRUE(sampled());
    EXPECT_FALSE(inventory().HasItem("TAMPON"));

    // Reset followed by Enter puts the swab back in the room, out of the strip, so the auto solve
    // below has nothing to use.
    room->Reset();
    room->Enter("Demo", nullptr);
    ASSERT_FALSE(swab().IsInInventory()) << "the swab lies in the room again";
    room->ProcessAutoActions();
    EXPECT_FALSE(item("PAKET").IsVisible());
}

TEST_F(BloodSample, TheRoomKeepsNoRecordOfItsOwn) {
    carrySwab();
    click(205, 155);
    expectSameBytesAfterReload();
    EXPECT_TRUE(item("PAKET").IsVisible());
}

} // namespace
