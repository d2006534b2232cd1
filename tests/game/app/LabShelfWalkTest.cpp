// The lab's shelf as the search terminal's first number leaves it: the Phones card that the terminal
// says is sent there stands on it as soon as the player is back in the lab, told of in the same
// moment, whatever greeting was up.
#include "CaseWalkKit.h"
#include "game/CResManager.h"
#include "game/SpyGame/CInventory.h"
#include "game/SpyGame/Rooms/CRoomBase.h"
#include "tk2v/file/aLocaleServer.h"
#include "tk2v/util/str.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using casewalk::Key;

const Key Card{"room_Lab", "PHONE_NUMBER"};

class LabGame : public casewalk::CaseGame {
public:
    explicit LabGame(const demo::DemoCase& c)
        : CaseGame(c, {{{"room_Lab", "SEARCH_PC"}, "zoom_CrimeSearcher"}}) {
        start();
    }
    // The cards the first look-ups start from, in the strip.
    void takeTheCards() {
        for (const char* card : {"ID_CARD", "INFORMATION"})
            inventory().AddItem(&item({"room_Lab", card}));
    }
    bool into(const std::string& room) { return goThrough(pathTo(room).front()); }
    void back() { m_game->investigation().GoBack(); }
};

class LabShelfWalk : public casewalk::CaseTest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(open("Lab")); }
};

TEST_F(LabShelfWalk, ThePhonesCardStandsOnTheShelfAsSoonAsThePlayerIsBackAfterTheFirstNumber) {
    LabGame lab(*m_case);
    lab.frames(3);
    lab.takeTheCards();
    ASSERT_TRUE(lab.into("zoom_CrimeSearcher"));
    lab.frames(3);
    ASSERT_TRUE(lab.room()->SolveRoom()) << "the name and the first number looked up";
    EXPECT_FALSE(lab.item(Card).IsVisible()) << "the card comes to the shelf, not to the terminal";
    lab.back();
    lab.frames(3);
    ASSERT_EQ(lab.roomName(), "room_Lab");
    EXPECT_TRUE(lab.item(Card).IsVisible());
    const std::wstring* told =
        CResManager::getSingleton()->getLocaleServer()->findString("LAB_PHONES_READY", "Lab");
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(lab.shownText(), str_toString(*told));
}

} // namespace
