#include "game/SpyGame/CSpyMain.h"
#include "game/GameFlowKit.h"
#include "game/SaveLoadSystem.h"
#include "game/SpyGame/CDialogSpyGamePanel.h"
#include "game/SpyGame/CPersonage.h"
#include "game/SpyGame/CSpyItem.h"
#include "game/SpyGame/CTipManager.h"
#include "game/SpyGame/Rooms/CRoomBase.h"
#include "support/game/CaseStartSave.h"
#include "support/game/ItemPoint.h"
#include "tk2v/file/aOptionsFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

// The game flow over a copy of the demo data's investigations that a test may change; no story
// events, so that only what a test does happens.
class SpyMainTest : public GameFlowTest {
protected:
    void SetUp() override {
        GameFlowTest::SetUp();
        const std::string copy = dir.path() + "investigations/";
        std::filesystem::remove_all(copy);
        std::filesystem::copy(RVH_DEMO_DATA "GameData/Investigations", copy,
                              std::filesystem::copy_options::recursive);
        std::filesystem::remove(copy + "Demo/_events.ini");
        std::filesystem::create_directories(dir.path() + "saves/");
        investigations = copy;
    }

    // At the menu with the player "Tester", who has turned the tips off.
    void toMenu() {
        start(options(false), true);
        ASSERT_EQ(GameFlowTest::toMenu(), CGameFlow::MAIN_MENU);
        g_currentProfile.showTips = false;
    }
    CSpyMain& game() { return flow->GetGame(); }
    // How many log lines since the last clear end with the text.
    int loggedWith(const std::string& end) const {
        int count = 0;
        for (const std::string& line : capture.messages())
            count += line.ends_with(end);
        return count;
    }
    CInvestigation& investigation() { return game().GetInvestigation(); }
    std::string saveFile() const { return dir.path() + "saves/RVH_Tester.save"; }

    // Frames until the game reaches the state; the state it stands in then.
    u32 framesUntil(u32 state, int limit = 3000) {
        for (int i = 0; i < limit && game().GetState() != state; ++i)
            frame();
        return game().GetState();
    }
    // From the menu into the investigation, which starts on the map.
    void play() {
        click(menuWidget("Play"));
        ASSERT_EQ(framesUntil(CSpyMain::PLAYING), CSpyMain::PLAYING);
        ASSERT_EQ(investigation().GetState(), CInvestigation::OnMap);
    }
    GUI::Widget* panelWidget(const std::string& name) const {
        return gui->GetRoot()->FindChild("SpyGameInterface", true)->FindChild(name, true);
    }
    // A click where a press reaches the item.
    void clickItem(CRoomBase& room, const std::string& name) {
        CSpyItem* item = room.GetItem(name);
        ASSERT_NE(item, nullptr) << name;
        const std::optional<platform::Point> at = itemPoint(room, *item, game().GetPanel());
        ASSERT_TRUE(at) << "no point of " << name << " is reached";
        input.setCursor(at->x, at->y);
        frame();
        input.buttonDown(0);
        frame();
        input.buttonUp(0);
        frame();
    }
    // Frames until the investigation stands in a room of that name.
    void waitForRoom(const std::string& name) {
        for (int i = 0; i < 200; ++i) {
            CRoomBase* room = investigation().GetCurrentRoomPtr();
            if (room && room->GetName() == name && investigation().GetState() == CInvestigation::Playing)
                return;
            frame();
        }
        CRoomBase* room = investigation().GetCurrentRoomPtr();
        FAIL() << "not in " << name << " but in " << (room ? room->GetName() : "none") << ", state "
               << investigation().GetState();
    }
    CRoomBase& room(const std::string& name) { return *game().GetRoomsManager().GetRoom(name); }

    // The record names of the saved game, in stream order.
    std::vector<std::string> savedRecordNames() const {
        std::string stream = readFile(saveFile());
        SaveLoadSystem::scramble(reinterpret_cast<u8*>(stream.data()), u32(stream.size()));
        std::vector<std::string> names;
        for (size_t at = 8; at + 4 < stream.size();) {
            const size_t nul = stream.find('\0', at);
            u32 size = 0;
            std::memcpy(&size, stream.data() + nul + 1, 4);
            names.push_back(stream.substr(at, nul - at));
            at = nul + 5 + size;
        }
        return names;
    }
    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The data of the named record of the saved game.
    std::string savedRecord(const std::string& name) const {
        std::string stream = readFile(saveFile());
        SaveLoadSystem::scramble(reinterpret_cast<u8*>(stream.data()), u32(stream.size()));
        for (size_t at = 8; at + 4 < stream.size();) {
            const size_t nul = stream.find('\0', at);
            u32 size = 0;
            std::memcpy(&size, stream.data() + nul + 1, 4);
            if (stream.compare(at, nul - at, name) == 0)
                return stream.substr(nul + 5, size);
            at = nul + 5 + size;
        }
        return "<none>";
    }
    // A saved game holding only the game object's record.
    void writeSave(const std::string& investigationName, const std::string& recordName = "<SpyMain>") {
        ASSERT_TRUE(demo::writeCaseStartSave(saveFile(), investigationName, recordName));
    }
};

// No saved game is a first play and logs nothing. A saved game that cannot be read, whatever is wrong
// with it, is set aside with its bytes and the case starts anew; one that names a finished story is no
// failure and stays.
TEST_F(SpyMainTest, ContinueResumesOnlyAListedInvestigationAndSetsAnUnreadableSaveAside) {
    struct Case {
        const char* what;
        std::function<void()> lay; // the saved game as the test leaves it; none when empty
        u32 mode;
        std::vector<std::string> lines;
        bool keptAside;
    };
    const std::string loadFailed = "SaveLoadSystem: file \"" + saveFile() + "\" load failed!";
    const std::string unreadable =
        "CSpyMain::ContinuePlay(). Unreadable saved game kept as " + saveFile() + ".damaged-1";
    const auto cutTo = [this](size_t size) {
        return [this, size] {
            writeSave("Demo");
            dir.write("saves/RVH_Tester.save", readFile(saveFile()).substr(0, size));
        };
    };
    const Case cases[] = {
        {"no saved game", {}, CSpyMain::NEW_GAME, {}, false},
        {"every investigation finished", [this] { writeSave("EndGame"); }, CSpyMain::NEW_GAME, {}, false},
        {"an investigation not in the list",
         [this] { writeSave("Gone"); },
         CSpyMain::NEW_GAME,
         {"CSpyMain::ContinuePlay(). Investigation 'Gone' not found!", unreadable},
         true},
        {"a listed investigation", [this] { writeSave("Demo"); }, CSpyMain::CONTINUED, {}, false},
        {"a save without the game object's record",
         [this] { writeSave("Demo", "<Other>"); },
         CSpyMain::NEW_GAME,
         {unreadable},
         true},
        {"truncated", cutTo(20), CSpyMain::NEW_GAME, {loadFailed, unreadable}, true},
        {"empty", cutTo(0), CSpyMain::NEW_GAME, {loadFailed, unreadable}, true},
        {"random bytes",
         [this] { dir.write("saves/RVH_Tester.save", "\x13\x99\x05\xfe random bytes \x01\x02"); },
         CSpyMain::NEW_GAME,
         {loadFailed, unreadable},
         true},
        {"a folder in its place",
         [this] { std::filesystem::create_directories(saveFile() + "/inner"); },
         CSpyMain::NEW_GAME,
         {"file_readFullAndMalloc. Error open file: " + saveFile(), loadFailed, unreadable},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        std::filesystem::remove_all(dir.path() + "saves");
        SetUp();
        if (c.lay)
            c.lay();
        const bool folder = std::filesystem::is_directory(saveFile());
        const std::string bytes = folder ? "" : readFile(saveFile());
        toMenu();
        capture.clear();
        click(menuWidget("Play"));
        EXPECT_EQ(game().GetState(), CSpyMain::CHOSEN);
        EXPECT_EQ(game().GetStartMode(), c.mode);
        EXPECT_EQ(game().GetCurrentInvestigation(), "Demo");
        EXPECT_EQ(capture.messages(), c.lines);
        const std::string kept = saveFile() + ".damaged-1";
        EXPECT_EQ(std::filesystem::exists(kept), c.keptAside);
        EXPECT_EQ(std::filesystem::exists(saveFile()), c.lay && !c.keptAside);
        if (c.keptAside) {
            EXPECT_EQ(std::filesystem::is_directory(kept), folder);
            if (!folder) {
                EXPECT_EQ(readFile(kept), bytes);
            }
        }
    }
}

// Told once, over the case that starts anew; the next saves go to the save's own name and leave the
// damaged one where it was kept, and a second damaged save is kept beside the first.
TEST_F(SpyMainTest, AnUnreadableSaveIsToldOnceTheCaseStartsAnewAndIsNeverOverwritten) {
    dir.write("saves/RVH_Tester.save", "damaged");
    toMenu();
    play();
    frame();
    const std::string kept = saveFile() + ".damaged-1";
    ASSERT_NE(flow->GetNotice().Current(), nullptr);
    EXPECT_EQ(*flow->GetNotice().Current(), (Notice{NOTICE_SAVE_DAMAGED, kept}));
    EXPECT_TRUE(flow->GetNotice().IsVisible());
    const std::wstring text = widget("Notice")->FindChild("text", true)->GetText();
    // Nothing outside the saved game keeps which case the player was at.
    EXPECT_EQ(text.rfind(L"The saved game could not be read, so the game starts anew from the first case", 0),
              0u)
        << std::string(text.begin(), text.end());
    // The map under it shows the case as it starts: the hall is not done.
    EXPECT_FALSE(room("_GlobalMap").GetItem("HALL")->IsLocked());
    // Nothing moves behind it until it is acknowledged.
    click(panelWidget("Menu"));
    EXPECT_EQ(game().GetState(), CSpyMain::PLAYING);
    click(widget("Notice")->FindChild("Ok", true));
    EXPECT_FALSE(flow->GetNotice().IsVisible());
    EXPECT_EQ(flow->GetNotice().Current(), nullptr);

    ASSERT_TRUE(game().SaveGame());
    EXPECT_EQ(readFile(kept), "damaged");
    dir.write("saves/RVH_Tester.save", "damaged again");
    game().ResetMapAndCardsRooms();
    game().ContinuePlay();
    EXPECT_EQ(readFile(kept), "damaged");
    EXPECT_EQ(readFile(saveFile() + ".damaged-2"), "damaged again");
}

TEST_F(SpyMainTest, TheInvestigationListIsReadExactly) {
    dir.write("investigations/_investigations.list", "Demo\nSecond\ndemo\n");
    toMenu();
    struct Case {
        const char* name;
        bool listed;
        i32 index;
    };
    for (const Case& c : {Case{"Demo", true, 0}, Case{"Second", true, 1}, Case{"demo", true, 2},
                          Case{"Dem", false, -1}, Case{"Demo ", false, -1}, Case{"", false, -1}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(game().HasInvestigation(c.name), c.listed);
    }
    EXPECT_EQ(game().GetInvestigationIndex(), -1) << "nothing chosen yet";
    EXPECT_TRUE(game().SeekInvestigation(0));
    EXPECT_TRUE(game().SeekInvestigation(2));
    EXPECT_FALSE(game().SeekInvestigation(3));
}

TEST_F(SpyMainTest, AFinishedInvestigationGivesWayToTheNextOrEndsTheStoryWithASave) {
    dir.write("investigations/_investigations.list", "Demo\nSecond\n");
    toMenu();
    play();
    struct Case {
        const char* current;
        bool next;
        const char* chosen;
        u32 state;
    };
    const Case cases[] = {
        {"Demo", true, "Second", CSpyMain::CHOSEN},
        {"Nowhere", true, "Demo", CSpyMain::CHOSEN},
        {"Second", false, "EndGame", CSpyMain::STORY_ENDED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        // The game object's record names the current investigation; a save carries it over.
        writeSave(c.current);
        SaveLoadSystem sys;
        ASSERT_TRUE(sys.Load(saveFile(), CSpyMain::SaveHeader));
        ASSERT_TRUE(sys.LoadEntity(game()));
        sys.Finish();
        EXPECT_EQ(game().StartNextInvestigation(), c.next);
        EXPECT_EQ(game().GetCurrentInvestigation(), c.chosen);
        EXPECT_EQ(game().GetState(), c.state);
        if (c.next) {
            EXPECT_EQ(game().GetStartMode(), CSpyMain::FOLLOWING);
        }
    }
    EXPECT_FALSE(game().GetPanel().IsVisible());
    // The story's end is saved: a later continue starts the first investigation anew.
    SaveLoadSystem sys;
    ASSERT_TRUE(sys.Load(saveFile(), CSpyMain::SaveHeader));
    CSpyMain reader;
    ASSERT_TRUE(sys.LoadEntity(reader));
    EXPECT_EQ(reader.GetCurrentInvestigation(), "EndGame");
}

// The next investigation is loaded in place of the finished one and saved before it is entered, so that
// a continue resumes at its start.
TEST_F(SpyMainTest, TheFollowingInvestigationIsSavedBeforeItsEntry) {
    std::filesystem::copy(dir.path() + "investigations/Demo", dir.path() + "investigations/Second",
                          std::filesystem::copy_options::recursive);
    dir.write("investigations/_investigations.list", "Demo\nSecond\n");
    toMenu();
    play();
    ASSERT_TRUE(game().StartNextInvestigation());
    EXPECT_EQ(framesUntil(CSpyMain::PLAYING), CSpyMain::PLAYING);
    EXPECT_EQ(investigation().GetName(), "Second");
    EXPECT_EQ(investigation().GetState(), CInvestigation::OnMap);
    EXPECT_EQ(savedRecord("<SpyMain>"), std::string("Second", 7));
    const std::string record = savedRecord("Investigation : Second");
    ASSERT_GE(record.size(), 4u);
    EXPECT_EQ(u8(record[0]), CInvestigation::Started) << "saved before the entry";
    EXPECT_EQ(savedRecord("Investigation : Demo"), "<none>");
}

// A case whose start already ends it is still started into play: the step after its start is a step
// of play, and the save made as it followed the case before holds it as its start left it. Play then
// finds it finished, saves it so and moves on to the case after it.
TEST_F(SpyMainTest, ACaseThatEndsAsItStartsIsPlayedOneStepBeforeTheNextFollows) {
    for (const char* copy : {"Second", "Third"})
        std::filesystem::copy(dir.path() + "investigations/Demo", dir.path() + "investigations/" + copy,
                              std::filesystem::copy_options::recursive);
    dir.write("investigations/Second/_events.ini", "[InvestigationClose]\nEventName = Closed\n");
    dir.write("investigations/_investigations.list", "Demo\nSecond\nThird\n");
    toMenu();
    play();
    ASSERT_TRUE(game().StartNextInvestigation());
    ASSERT_EQ(framesUntil(CSpyMain::LOADED), CSpyMain::LOADED);

    EXPECT_EQ(frame(), CGameFlow::GAME);
    EXPECT_EQ(game().GetState(), CSpyMain::PLAYING);
    EXPECT_EQ(investigation().GetState(), CInvestigation::Finished);
    EXPECT_EQ(savedRecord("<SpyMain>"), std::string("Second", 7));
    EXPECT_EQ(u8(savedRecord("Investigation : Second")[0]), CInvestigation::Started)
        << "as its start left it";

    frame();
    EXPECT_EQ(game().GetState(), CSpyMain::CHOSEN);
    EXPECT_EQ(game().GetCurrentInvestigation(), "Third");
    EXPECT_EQ(game().GetStartMode(), CSpyMain::FOLLOWING);
    EXPECT_EQ(savedRecord("<SpyMain>"), std::string("Second", 7));
    EXPECT_EQ(u8(savedRecord("Investigation : Second")[0]), CInvestigation::Finished);
}

TEST_F(SpyMainTest, TheInGameMenuLeadsToResumeOptionsHelpAndTheSaveQuestion) {
    toMenu();
    play();
    struct Case {
        const char* button;
        u32 state;
    };
    const Case cases[] = {
        {"options", CSpyMain::OPTIONS},
        {"exit", CSpyMain::CONFIRM_SAVE_EXIT},
        {"help", CSpyMain::HELP},
        {"resume", CSpyMain::PLAYING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        if (game().GetState() == CSpyMain::PLAYING) {
            click(panelWidget("Menu"));
            ASSERT_EQ(game().GetState(), CSpyMain::IN_GAME_MENU);
            EXPECT_EQ(investigation().GetState(), CInvestigation::Menu);
        }
        click(widget("InGameMenu")->FindChild(c.button, true));
        ASSERT_EQ(game().GetState(), c.state);
        frame();
        switch (c.state) {
        case CSpyMain::OPTIONS:
            EXPECT_TRUE(flow->GetMenuScreen().GetOptions().IsVisible());
            click(widget("OptionsMenu")->FindChild("btn_cancel", true));
            EXPECT_FALSE(flow->GetMenuScreen().GetOptions().IsVisible());
            break;
        case CSpyMain::CONFIRM_SAVE_EXIT:
            click(widget("ConfirmSaveExit")->FindChild("btn_no", true));
            EXPECT_FALSE(std::filesystem::exists(saveFile()));
            break;
        case CSpyMain::HELP:
            input.buttonDown(0);
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(frame(), CGameFlow::GAME);
            EXPECT_EQ(game().GetState(), CSpyMain::HELP) << "held";
            input.buttonUp(0);
            frame();
            break;
        default:
            EXPECT_FALSE(widget("InGameMenu")->IsVisible());
            EXPECT_EQ(investigation().GetState(), CInvestigation::OnMap) << "back where the menu was opened";
            continue;
        }
        EXPECT_EQ(game().GetState(), CSpyMain::IN_GAME_MENU) << "back in the menu";
        EXPECT_TRUE(widget("InGameMenu")->IsVisible());
    }
}

// Save and exit in the desk's close-up, continue: the investigation is still loaded, so there is no
// loading screen, and the continued game is the saved one.
TEST_F(SpyMainTest, SaveAndExitThenContinueSkipsTheLoadingAndResumesTheSavedRooms) {
    toMenu();
    play();
    clickItem(room("_GlobalMap"), "HALL");
    waitForRoom("room_Hall");
    clickItem(room("room_Hall"), "DESK");
    waitForRoom("zoom_Desk");
    // A message still sliding in would slide in afresh when loaded.
    click(widget("Message")->FindChild("Close", true));
    click(panelWidget("Menu"));
    click(widget("InGameMenu")->FindChild("exit", true));
    click(widget("ConfirmSaveExit")->FindChild("btn_yes", true));
    EXPECT_EQ(flow->GetState(), CGameFlow::MAIN_MENU);
    EXPECT_FALSE(game().GetPanel().IsVisible());

    // The records in the order the game writes them: the game object, the investigation's children
    // (the rooms in byte order of their names), then the investigation.
    std::vector<std::string> expected = {"<SpyMain>",          "<TipEvents>",        "<tip_manager>",
                                         "<SpyGameInterface>", "<DialogMessage>",    "Inventory : Ashby",
                                         "<Personage:Ashby",   "<PersonagesManager>"};
    for (const char* room :
         {"Evidence_box", "_GlobalMap", "_InvestigationCards", "room_Hall", "room_Study", "zoom_Desk"}) {
        expected.push_back(std::string("SpyObjManager : ") + room);
        expected.push_back(std::string("SpyItemManager : ") + room);
        expected.push_back(game().GetRoomsManager().GetRoom(room)->GetClassName() + " : " + room);
    }
    for (const char* last : {"RoomsManager : Demo", "SpyEventsManager : Demo", "Investigation : Demo"})
        expected.push_back(last);
    EXPECT_EQ(savedRecordNames(), expected);

    const std::string firstSave = readFile(saveFile());
    bool resaved = false;
    game().SetAfterContinueLoad([&] { resaved = game().SaveGame(); });
    click(menuWidget("Play"));
    EXPECT_EQ(game().GetStartMode(), CSpyMain::CONTINUED);
    EXPECT_EQ(frame(), CGameFlow::GAME);
    EXPECT_EQ(game().GetState(), CSpyMain::LOADED) << "no loading for the loaded investigation";
    EXPECT_FALSE(flow->GetLoader().GetWindow()->IsVisible());
    frame();
    EXPECT_EQ(game().GetState(), CSpyMain::PLAYING);
    EXPECT_TRUE(resaved);
    EXPECT_EQ(readFile(saveFile()), firstSave) << "the continued game saves as it was saved";
    EXPECT_EQ(investigation().GetCurrentRoomPtr()->GetName(), "zoom_Desk");
    ASSERT_EQ(investigation().GetHistory().size(), 1u) << "the map is not a way back";
    EXPECT_EQ(investigation().GetHistory()[0]->GetName(), "room_Hall");
    EXPECT_EQ(investigation().GetState(), CInvestigation::Playing) << "the menu it was saved in is closed";
}

// A folder where the saved game should go: the question is answered, the player is told where the
// game should have gone and stays in it, at the in-game menu; once the way is clear it saves and leaves.
TEST_F(SpyMainTest, ASaveAndExitThatCannotBeWrittenStaysInTheGameAndSaysWhereItShouldHaveGone) {
    toMenu();
    play();
    std::filesystem::create_directory(saveFile());
    const auto saveAndExit = [this] {
        click(panelWidget("Menu"));
        click(widget("InGameMenu")->FindChild("exit", true));
        click(widget("ConfirmSaveExit")->FindChild("btn_yes", true));
    };
    saveAndExit();
    EXPECT_EQ(flow->GetState(), CGameFlow::GAME);
    EXPECT_EQ(game().GetState(), CSpyMain::IN_GAME_MENU);
    EXPECT_EQ(investigation().GetState(), CInvestigation::Menu);
    ASSERT_NE(flow->GetNotice().Current(), nullptr);
    EXPECT_EQ(*flow->GetNotice().Current(),
              (Notice{NOTICE_GAME_NOT_SAVED, saveFile(), "NOTICE_WHY_FOLDER_IN_PLACE"}));
    EXPECT_TRUE(flow->GetNotice().IsVisible());
    EXPECT_FALSE(widget("ConfirmSaveExit")->IsVisible());
    click(widget("Notice")->FindChild("Ok", true));
    EXPECT_FALSE(flow->GetNotice().IsVisible());
    EXPECT_TRUE(widget("InGameMenu")->IsVisible());
    click(widget("InGameMenu")->FindChild("resume", true));
    EXPECT_EQ(investigation().GetState(), CInvestigation::OnMap);

    std::filesystem::remove(saveFile());
    saveAndExit();
    EXPECT_EQ(flow->GetState(), CGameFlow::MAIN_MENU);
    EXPECT_EQ(flow->GetNotice().Current(), nullptr);
    EXPECT_EQ(savedRecord("<SpyMain>"), std::string("Demo", 5));
}

// The window closed in play saves what save-and-exit saves: the investigation in its menu, on its way
// back to where it was played, also from under a tip. At the main menu there is nothing to save. A
// story dialog is answered first, as its Continue answers it, so that what it brings is saved too.
TEST_F(SpyMainTest, ClosingTheWindowInPlaySavesAsSaveAndExitDoesAfterTheStoryStepUnderWay) {
    // The investigation's record as the close saves it: its menu's state over the one play returns to.
    const auto savedOnClose = [this](u32 returnsTo) {
        EXPECT_TRUE(flow->SaveOnClose());
        const std::string record = savedRecord("Investigation : Demo");
        const std::string head{char(CInvestigation::Menu), 0, 0, 0, char(returnsTo), 0, 0, 0};
        EXPECT_EQ(record.substr(0, 8), head);
        return record;
    };
    toMenu();
    EXPECT_TRUE(flow->SaveOnClose());
    EXPECT_FALSE(std::filesystem::exists(saveFile()));
    play();
    savedOnClose(CInvestigation::OnMap);

    // A tip only points at the play under it: the menu takes its place, and play resumes without it.
    investigation().CloseMenu();
    g_currentProfile.showTips = true;
    clickItem(room("_GlobalMap"), "HALL");
    for (int i = 0; i < 200 && investigation().GetState() != CInvestigation::Tip; ++i)
        frame();
    ASSERT_EQ(investigation().GetState(), CInvestigation::Tip);
    savedOnClose(CInvestigation::Playing);

    investigation().CloseMenu();
    g_currentProfile.showTips = false;
    click(widget("ToolTip")->FindChild("close", true));
    waitForRoom("room_Hall");
    clickItem(room("room_Hall"), "DESK");
    waitForRoom("zoom_Desk");
    clickItem(room("zoom_Desk"), "KEY");
    for (int i = 0; i < 1000 && investigation().GetState() != CInvestigation::ItemPick; ++i)
        frame();
    ASSERT_EQ(investigation().GetState(), CInvestigation::ItemPick);
    savedOnClose(CInvestigation::Playing);
    EXPECT_FALSE(widget("PickItem")->IsVisible());
    EXPECT_TRUE(game().GetPersonagesManager().GetCurrentPersonage()->GetInventory().HasItem("KEY"));
    EXPECT_EQ(investigation().GetCurrentRoomPtr()->GetName(), "zoom_Desk");
}

// A close whose save fails leaves the player where the close found them once the notice is answered:
// in play, or in the menu they had open.
TEST_F(SpyMainTest, AFailedSaveOnCloseLeavesThePlayerWhereTheCloseFoundThem) {
    toMenu();
    play();
    std::filesystem::create_directory(saveFile());
    const auto closeAndAnswer = [this] {
        EXPECT_FALSE(flow->SaveOnClose(NOTICE_CLOSE_NOT_SAVED));
        frame();
        ASSERT_TRUE(flow->GetNotice().IsVisible());
        click(widget("Notice")->FindChild("Ok", true));
        for (int i = 0; i < 5; ++i)
            frame();
        EXPECT_FALSE(flow->GetNotice().IsVisible());
    };
    closeAndAnswer();
    EXPECT_EQ(game().GetState(), CSpyMain::PLAYING);
    EXPECT_EQ(investigation().GetState(), CInvestigation::OnMap);
    EXPECT_FALSE(widget("InGameMenu")->IsVisible());

    click(panelWidget("Menu"));
    ASSERT_EQ(framesUntil(CSpyMain::IN_GAME_MENU), CSpyMain::IN_GAME_MENU);
    closeAndAnswer();
    EXPECT_EQ(game().GetState(), CSpyMain::IN_GAME_MENU);
    EXPECT_EQ(investigation().GetState(), CInvestigation::Menu);
    EXPECT_TRUE(widget("InGameMenu")->IsVisible());
}

// The case ends with its banner, then the next case loads. A close during the banner lets it end and
// the case close, and saves the case as finished; during the next case's loading that save stands.
// Play then goes on from the finished case to the next, as it would have.
TEST_F(SpyMainTest, AWindowClosedAsTheCaseEndsKeepsItFinished) {
    dir.write("investigations/Demo/_events.ini",
              "[InvestigationWin]\nEventName = Won\nIsGoToMap = 1\n"
              "[InvestigationClose]\nEventName = Closed\nAfterEvents = Won\n");
    toMenu();
    click(menuWidget("Play"));
    for (int i = 0; i < 3000 && investigation().GetState() != CInvestigation::Completion; ++i)
        frame();
    ASSERT_EQ(investigation().GetState(), CInvestigation::Completion);

    EXPECT_TRUE(flow->SaveOnClose());
    EXPECT_EQ(savedRecord("<SpyMain>"), std::string("Demo", 5));
    EXPECT_EQ(u8(savedRecord("Investigation : Demo")[0]), CInvestigation::Finished);
    EXPECT_EQ(game().GetState(), CSpyMain::CHOSEN);
    EXPECT_EQ(game().GetCurrentInvestigation(), "Lab");
    const std::string finished = readFile(saveFile());
    EXPECT_EQ(framesUntil(CSpyMain::LOADING_STEPS), CSpyMain::LOADING_STEPS);
    EXPECT_TRUE(flow->SaveOnClose());
    EXPECT_TRUE(readFile(saveFile()) == finished);

    // The next start: Play finds the case finished and moves on to the next, as following it.
    flow.reset();
    gui.reset();
    res.reset();
    ini.reset();
    toMenu();
    capture.clear();
    click(menuWidget("Play"));
    EXPECT_EQ(framesUntil(CSpyMain::LOADED), CSpyMain::LOADED);
    frame();
    EXPECT_EQ(game().GetState(), CSpyMain::PLAYING) << "the continued case is played for a step";
    EXPECT_EQ(investigation().GetState(), CInvestigation::Finished);
    frame();
    EXPECT_EQ(game().GetState(), CSpyMain::CHOSEN);
    EXPECT_EQ(game().GetCurrentInvestigation(), "Lab");
    EXPECT_TRUE(readFile(saveFile()) == finished) << "saved finished again, as it stood";
    EXPECT_EQ(framesUntil(CSpyMain::PLAYING), CSpyMain::PLAYING);
    EXPECT_EQ(investigation().GetName(), "Lab");
    EXPECT_EQ(loggedWith("Load investigation: Demo"), 1);
    EXPECT_EQ(loggedWith("Load investigation: Lab"), 1);
    EXPECT_EQ(game().GetStartMode(), CSpyMain::FOLLOWING);
    EXPECT_EQ(savedRecord("<SpyMain>"), std::string("Lab", 4));
}

// Entering a room passes its inventory setting to the strip: the hall unlocks it, the evidence box
// locks it.
TEST_F(SpyMainTest, EachRoomLocksOrUnlocksTheStripOnEntry) {
    toMenu();
    play();
    const CDialogSpyGamePanel& panel = game().GetPanel();
    EXPECT_FALSE(panel.IsInventoryUnlocked()) << "on the map";
    clickItem(room("_GlobalMap"), "HALL");
    waitForRoom("room_Hall");
    EXPECT_TRUE(panel.IsInventoryUnlocked()) << "in the hall";
    click(panelWidget("Evidences"));
    for (int i = 0; i < 200 && investigation().GetState() != CInvestigation::EvidenceBox; ++i)
        frame();
    ASSERT_EQ(investigation().GetState(), CInvestigation::EvidenceBox);
    EXPECT_FALSE(panel.IsInventoryUnlocked()) << "in the evidence box";
    click(panelWidget("Back"));
    waitForRoom("room_Hall");
    EXPECT_TRUE(panel.IsInventoryUnlocked()) << "back in the hall";
}

// Every tip of the demo, given a showing, opens its balloon whole on the screen, and a tip about a
// part of the panel points into that part; the others point into the room area.
TEST_F(SpyMainTest, EachDemoTipShowsWholeOnTheScreenAtWhatItExplains) {
    toMenu();
    play();
    clickItem(room("_GlobalMap"), "HALL");
    waitForRoom("room_Hall");
    g_currentProfile.showTips = true;
    const std::regex counts("(TimesPerLevel|LevelsCount) = [0-9]+");
    dir.write("tips.ini", std::regex_replace(readFile(RVH_DEMO_DATA "GameData/tips.ini"), counts, "$1 = 1"));
    CTipManager& tips = game().GetPanel().GetTipManager();
    tips.Load(dir.file("tips.ini"));
    const std::map<std::string, std::string> explained = {{"start_inv", "Map"},
                                                          {"evidences_help", "Evidences"},
                                                          {"clues_help", "Clues"},
                                                          {"not_clues", "Clues"},
                                                          {"inventory", "InventoryArea"},
                                                          {"inventory2", "InventoryArea"},
                                                          {"inventory3", "InventoryArea"},
                                                          {"room_task", "text2"},
                                                          {"inv_task", "text"},
                                                          {"use_hints", "Hints"},
                                                          {"click_disabled_hints", "Hints"},
                                                          {"click_hints_on_map", "Hints"}};
    const GUI::Widget* balloon = widget("ToolTip")->FindChild("balloon", true);
    int shown = 0;
    for (aOptionsFile ini(dir.file("tips.ini")); !ini.isEnd(); ini.nextSection(), ++shown) {
        const std::string id = ini.getSectionName();
        SCOPED_TRACE(id);
        tips.ResetCounters(true);
        ASSERT_TRUE(tips.ShowTip(id));
        const i32 left = balloon->GetScreenX(), top = balloon->GetScreenY();
        EXPECT_TRUE(left >= 0 && top >= 0 && left + balloon->GetArea().w <= SCREEN_WIDTH &&
                    top + balloon->GetArea().h <= SCREEN_HEIGHT)
            << left << ", " << top;
        tips.HideTip();
        const i32 x = tips.FindTip(id)->x, y = tips.FindTip(id)->y;
        if (auto part = explained.find(id); part != explained.end()) {
            const GUI::Widget* target = panelWidget(part->second);
            EXPECT_TRUE(x >= target->GetScreenX() && x < target->GetScreenX() + target->GetArea().w &&
                        y >= target->GetScreenY() && y < target->GetScreenY() + target->GetArea().h)
                << part->second;
        } else if (id != "General") {
            EXPECT_GE(x, SCREEN_WIDTH - CInvestigation::RoomAreaWidth);
        }
    }
    EXPECT_EQ(shown, 15);
}

// The personages of the investigation cannot be made: it closes itself and the game goes back to the
// menu, with the loading screen gone and the saved game left as it was.
TEST_F(SpyMainTest, AnInvestigationThatCannotBeMadeGoesBackToTheMenu) {
    dir.write("investigations/Demo/_investigation.ini", "[Main]\n[Personages]\nPersonagesList = Nobody\n");
    writeSave("Demo");
    const std::string saved = readFile(saveFile());
    toMenu();
    click(menuWidget("Play"));
    EXPECT_EQ(framesUntil(CSpyMain::BACK_TO_MENU), CSpyMain::BACK_TO_MENU);
    frame();
    EXPECT_EQ(flow->GetState(), CGameFlow::MAIN_MENU);
    EXPECT_FALSE(flow->GetLoader().GetWindow()->IsVisible());
    EXPECT_EQ(investigation().GetState(), CInvestigation::Wired);
    EXPECT_EQ(readFile(saveFile()), saved);
}

} // namespace
