#include "game/SpyGame/Rooms/Puzzles/cTanPheisRoom.h"
#include "CloseUpKit.h"
#include "support/game/SaveRecords.h"

namespace {

struct TableProbe : cTanPheisRoom {
    using cTanPheisRoom::m_bSharedMouseInside;
    using cTanPheisRoom::m_GrabOffset;
    using cTanPheisRoom::m_pCursorRoomForm;
};

// A dark table (the room's 400 x 300 at the screen's corner) with the print (20 x 20 at (200, 150))
// hidden on it and the second print at (250, 150); the torch carried shows the beam (60 x 60) held
// at (-30, -30).
class Table : public CloseUpTest<TableProbe> {
protected:
    void SetUp() override {
        addSound("flashlight_turn");
        addPicture("beam", 60, 60, 0x80FFFFE0);
        open("[OPTIONS]\nVinMessage = " + message + "\nItemOnTable = " + tableItem +
                 "\nItemOnTable2 = PRINT2\nItemOnCursor.name = TORCH\nItemOnCursor.roomName = " + beam +
                 "\n"
                 "ItemOnCursor.dx = -30\nItemOnCursor.dy = -30\nHideItemOnCursorOnVin = " +
                 hideOnWin + "\n",
             image("beam", "beam", 0, 0) + objects({{"print", 200, 150}, {"print2", 250, 150}}),
             "[BEAM]\nObject = beam\nVisible = 0\n[PRINT]\nObject = print\nVisible = 0\n"
             "[PRINT2]\nObject = print2\nVisible = 0\n" +
                 print2,
             objects({{"torch", 10, 10}, {"cup", 40, 10}}),
             "[TORCH]\nObject = torch\nIsQuestItem = 1\n[CUP]\nObject = cup\nIsQuestItem = 1\n", annScript);
        inventory().AddItem(&hallItem("TORCH"));
        inventory().AddItem(&hallItem("CUP"));
    }
    // Carried in from the strip, as the panel does, but the inventory keeps it for the checks.
    void hold(const std::string& name, SpyPoint grab = {}) {
        room->SetItemOnCursor(&hallItem(name), nullptr, grab);
    }
    bool found() { return item("PRINT").IsVisible() && item("PRINT").GetColor() == 0xFFFFFFFF; }

    std::string message = "MSG_FOUND", tableItem = "PRINT", hideOnWin = "1", beam = "BEAM";
    std::string print2, annScript = "[ROOM]\n";
};

// The pointer is hidden over the room while anything is carried, so the room draws what is carried:
// the beam for the torch, any other item as itself where it was taken.
TEST_F(Table, TheTorchShowsTheBeamAndAnyCarriedItemIsDrawnAsItself) {
    const struct {
        const char* carried;
        CSpyItem* form;
        SpyPoint grab;
    } cases[] = {{"TORCH", &item("BEAM"), {-30, -30}}, {"CUP", &hallItem("CUP"), {-4, -6}}};
    for (const auto& c : cases) {
        hold(c.carried, {-4, -6});
        EXPECT_EQ(room->m_pCursorRoomForm, c.form) << c.carried;
        EXPECT_EQ(room->m_GrabOffset, c.grab) << c.carried;
        EXPECT_FALSE(room->m_bSharedMouseInside) << c.carried;
        room->SetItemOnCursor(nullptr, nullptr);
        EXPECT_TRUE(room->m_bSharedMouseInside);
    }
}

class TableWithoutBeam : public Table {
protected:
    void SetUp() override {
        beam = "";
        Table::SetUp();
    }
};

TEST_F(TableWithoutBeam, TheTorchIsDrawnAsItselfAtTheTablesOffset) {
    hold("TORCH", {-4, -6});
    EXPECT_EQ(room->m_pCursorRoomForm, &hallItem("TORCH"));
    EXPECT_EQ(room->m_GrabOffset, (SpyPoint{-30, -30}));
    EXPECT_FALSE(room->m_bSharedMouseInside);
}

TEST_F(Table, TheLightClicksAsItCrossesTheEdgeOfTheRoom) {
    hold("TORCH");
    const struct {
        i32 x, y;
        bool inside;
        Names heard;
    } steps[] = {{100, 100, true, {"flashlight_turn"}},
                 {120, 100, true, {}},
                 {450, 100, false, {"flashlight_turn"}},
                 {500, 350, false, {}},
                 {300, 250, true, {"flashlight_turn"}}};
    for (const auto& s : steps) {
        quiet();
        frame(s.x, s.y);
        EXPECT_EQ(room->IsLightInside(), s.inside) << s.x;
        EXPECT_EQ(started(), s.heard) << s.x;
    }
    hold("CUP");
    frame(450, 100);
    EXPECT_EQ(started(), Names{}) << "only the torch is a light";
}

// A saved game holds the torch and whether its light was inside, not the beam: carried again on
// loading, the beam shows and the light does not click again.
TEST_F(Table, TheTorchCarriedAgainAfterLoadingShowsTheBeamWithTheLightAsItWas) {
    hold("TORCH");
    frame(100, 100);
    ASSERT_TRUE(room->IsLightInside());
    room->m_pCursorRoomForm = nullptr;
    room->RestoreCarriedItem();
    EXPECT_EQ(room->m_pCursorRoomForm, &item("BEAM"));
    EXPECT_EQ(room->m_GrabOffset, (SpyPoint{-30, -30}));
    EXPECT_TRUE(room->IsLightInside());
    quiet();
    frame(100, 100);
    EXPECT_EQ(started(), Names{});
}

TEST_F(Table, ThePrintLightsUpUnderTheBeamAndTheTorchIsTakenAway) {
    hold("CUP");
    frame(210, 160);
    EXPECT_FALSE(found()) << "only the torch finds it";
    hold("TORCH");
    frame(100, 100);
    EXPECT_EQ(item("PRINT").GetColor(), 0u) << "unseen between the tests";
    EXPECT_FALSE(item("PRINT").IsVisible());
    EXPECT_EQ(shown(), Names{});
    frame(210, 160);
    EXPECT_TRUE(found());
    EXPECT_TRUE(item("PRINT2").IsVisible());
    EXPECT_EQ(shown(), Names{"MSG_FOUND"});
    EXPECT_EQ(room->GetItemOnCursor(), nullptr);
    EXPECT_TRUE(room->m_bSharedMouseInside);
    EXPECT_FALSE(inventory().HasItem("TORCH"));
    EXPECT_TRUE(inventory().HasItem("CUP"));
    room->ProcessAutoActions();
    EXPECT_EQ(shown(), Names{}) << "found already: the solve shows nothing again";
}

class TableKeepingTheTorch : public Table {
protected:
    void SetUp() override {
        hideOnWin = "0";
        message = "";
        Table::SetUp();
    }
};

TEST_F(TableKeepingTheTorch, TheTorchStaysInHandAndNoMessageShows) {
    hold("TORCH");
    frame(210, 160);
    EXPECT_TRUE(found());
    EXPECT_EQ(shown(), Names{});
    EXPECT_EQ(room->GetItemOnCursor(), &hallItem("TORCH"));
    EXPECT_TRUE(inventory().HasItem("TORCH"));
    frame(100, 100);
    EXPECT_TRUE(found()) << "lit for good";
}

// The desk's Solve is the room's own: it finds nothing in the dark, the torch at hand or not; only
// the light finds the print.
TEST_F(Table, TheSolveLeavesThePrintToTheLight) {
    EXPECT_FALSE(room->SolveRoom());
    EXPECT_FALSE(found());
    EXPECT_FALSE(item("PRINT2").IsVisible());
    EXPECT_TRUE(inventory().HasItem("TORCH"));
    shown();
    hold("TORCH");
    EXPECT_FALSE(room->SolveRoom());
    EXPECT_FALSE(found());
    EXPECT_TRUE(inventory().HasItem("TORCH"));
}

// The lifted copy is the find, taken up as soon as it shows; the print found keeps the stars the light
// gave it.
class TableWithTheLiftToTake : public Table {
protected:
    void SetUp() override {
        print2 = "IsQuestItem = 1\nAutoPickItem = 1\n";
        annScript = "[ROOM]\nQuestItemsToFind = PRINT2\n[PRINT2]\nUseTo = NONE\n";
        Table::SetUp();
    }
};

TEST_F(TableWithTheLiftToTake, ThePrintKeepsItsStarsOnceItsLiftIsTaken) {
    hold("TORCH");
    frame(210, 160);
    ASSERT_TRUE(found());
    EXPECT_TRUE(room->SolveRoom());
    EXPECT_TRUE(item("PRINT2").IsInInventory());
    frame(100, 100);
    EXPECT_TRUE(item("PRINT").HasMagicStars());
}

TEST_F(Table, TheRecordIsTheLightsByte) {
    hold("TORCH");
    frame(100, 100);
    SaveRecords records;
    const std::string record = records.save(*room);
    EXPECT_EQ(record.back(), '\x01');
    expectSameBytesAfterReload();
    EXPECT_TRUE(room->IsLightInside());
}

class TableWithoutPrint : public Table {
protected:
    void SetUp() override {
        tableItem = "";
        Table::SetUp();
    }
};

TEST_F(TableWithoutPrint, TheLightAndTheSolveFindNothing) {
    hold("TORCH");
    frame(210, 160);
    room->ProcessAutoActions();
    EXPECT_FALSE(item("PRINT2").IsVisible());
    EXPECT_EQ(shown(), Names{});
}

} // namespace
