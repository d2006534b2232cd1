#include "CaseRuns.h"
#include "GameHome.h"
#include "RunnerProcess.h"
#include "Scenario.h"
#include "game/CGameFlow.h"
#include "game/CResManager.h"
#include "game/GameConstants.h"
#include "game/ProfilesManager.h"
#include "game/SaveLoadSystem.h"
#include "game/SpyGame/CDialogMessage.h"
#include "game/SpyGame/CDialogSpyGamePanel.h"
#include "game/SpyGame/Events/CSpyEventBase.h"
#include "game/SpyGame/Events/EInvestigationWin.h"
#include "game/cMain.h"
#include "support/ScriptedInput.h"
#include "support/StderrCapture.h"
#include "support/game/CaseStartSave.h"
#include "tk2v/file/aFileServer.h"
#include "tk2v/file/aLocaleServer.h"
#include "tk2v/gfx/aApplication.h"
#include "tk2v/gfx/aGraphServer.h"
#include "tk2v/gui/Server.h"
#include "tk2v/gui/Widget.h"
#include "tk2v/input/aInputServer.h"
#include "tk2v/platform/GraphicsDevice.h"
#include "tk2v/platform/Window.h"
#include "tk2v/sound/aMusicManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sys/wait.h>

namespace {

constexpr u8 DIK_T = 0x14, DIK_LSHIFT = 0x2A;

int runGame() {
    char name[] = "rvh";
    char* argv[] = {name, nullptr};
    return rvhMain(1, argv);
}

// The tester's profile and a saved game naming the case, which Play continues at the case's start:
// the save's path, or nothing when it cannot be written.
std::string writeTheCaseStart(const std::string& caseName) {
    GameHome::writeFile(GameHome::profilesFile(), testerProfilesFile());
    const std::string save = GameHome::savesFolder() + "RVH_Tester.save";
    std::filesystem::create_directories(GameHome::savesFolder());
    return demo::writeCaseStartSave(save, caseName) ? save : std::string();
}

// From the menu, Play: the saved case opens on its map.
void playToTheCasesMap(CasePlayer& player) {
    player.waitForState(CGameFlow::MAIN_MENU, 60);
    player.clickOn("MainMenu", "Play");
    player.waitForInvestigation(CInvestigation::OnMap, 120);
}

// The base volume of the music playing now (its stream's volume once any fade is over).
f32 musicVolume() {
    aMusicManager* music = CResManager::getSingleton()->getMusicManager();
    std::string group;
    const std::string name = music->getCurrent(group);
    return music->getStreamVolume(music->findTrack(name, group));
}

// The last run's log lines that look like failures are one of `allowed`.
void expectOnlyTheseErrorLines(const std::vector<std::string>& allowed) {
    const std::regex failure("[Ee]rror|not found|Cannot|failed|already|Not Initialized|kept as|set aside");
    for (const std::string& line : GameHome::lastRunLog()) {
        if (std::regex_search(line, failure)) {
            EXPECT_NE(std::find(allowed.begin(), allowed.end(), line), allowed.end()) << line;
        }
    }
}

// The demo as shipped, splash screens included, for the player "Tester" in a window: the splash cut
// short, the menu, Play as far as the map, save and exit, Exit.
TEST(EndToEnd, FromTheSplashScreensThroughTheMenuToExit) {
    GameHome home(GameHome::readFile(std::string(RVH_DEMO_DATA) + "Game.ini"));
    GameHome::writeFile(GameHome::profilesFile(), testerProfilesFile());
    Scenario player;
    player.skipSplash();
    player.waitForState(CGameFlow::MAIN_MENU, 30);
    player.playThenSaveAndExit();

    EXPECT_EQ(runGame(), 0);
    EXPECT_EQ(player.failure(), "");

    expectOnlyTheseErrorLines({});

    ProfilesManager profiles;
    profiles.setFolders(GameHome::userDataFolder(), GameHome::userDataFolder());
    profiles.Load();
    ASSERT_EQ(profiles.getProfiles().size(), 1u);
    EXPECT_EQ(profiles.getProfiles()[0].name, "Tester");
    EXPECT_FALSE(g_currentProfile.fullScreen);
}

// Non-empty lines, as the script reader counts them.
int countLines(const std::string& text) {
    std::istringstream in(text);
    int count = 0;
    for (std::string line; std::getline(in, line);)
        count += !line.empty();
    return count;
}

// A menu script cut off: the windows it never reached are missing, the dialogs that look for them stay
// inert, and the flow still comes to the menu, where the test closes the window.
TEST(EndToEnd, ACutOffMenuScriptStillComesToTheMenu) {
    struct Case {
        std::string what;
        std::function<size_t(const std::string&)> cut;
        std::string builtWindow, missingWindow;
        bool cutInsideAnInclude;
    };
    const std::string optionsInclude = "#include \"gui:Opt";
    const Case cases[] = {
        {"in the middle of a section", [](const std::string& s) { return s.size() / 2; }, "", "MainMenu",
         false},
        {"inside the options' include line",
         [&](const std::string& s) { return s.find(optionsInclude) + optionsInclude.size(); }, "MainMenu",
         "OptionsMenu", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameHome home(gameIni(false), true);
        const std::string index = home.path() + "GameData/Language/English/GUI/index.agui";
        const std::string script = GameHome::readFile(index);
        const std::string kept = script.substr(0, c.cut(script));
        GameHome::writeFile(index, kept);
        GameHome::writeFile(GameHome::profilesFile(), testerProfilesFile());

        Scenario player;
        player.waitForState(CGameFlow::MAIN_MENU, 30);
        player.add("what was built", 1, [&c] {
            const GUI::Widget* root = GUI::Server::getSingleton()->GetRoot();
            return (c.builtWindow.empty() || root->FindChild(c.builtWindow, true)) &&
                   !root->FindChild(c.missingWindow, true);
        });
        player.add("close the window", 1, [] {
            aApplication::getInstance()->getWindow()->dispatch({platform::WM_CLOSE, 0, 0});
            return true;
        });
        EXPECT_EQ(runGame(), 0);
        EXPECT_EQ(player.failure(), "");
        const std::vector<std::string> log = GameHome::lastRunLog();
        const auto logged = [&log](const std::string& line) {
            return std::find(log.begin(), log.end(), line) != log.end();
        };
        EXPECT_TRUE(logged("CDialogBase::Create(). Cannot find window: " + c.missingWindow));
        const std::string scriptError =
            "Error in script \"gui:index.agui\", line " + std::to_string(countLines(kept));
        EXPECT_EQ(logged(scriptError), c.cutInsideAnInclude) << scriptError;
        EXPECT_EQ(GameHome::readFile(GameHome::profilesFile()), testerProfilesFile());
    }
}

// The first start: no profiles file, full screen. The player is asked for a name, types one with
// spaces around it, turns full screen off in the options, tries the music slider and thinks better of
// it, watches the credits to their end, looks at the help, plays, and leaves. The next start in the
// same home goes to the menu at once, in the window.
TEST(EndToEnd, AFirstStartCreatesThePlayerAndTheNextStartGoesStraightToTheMenuInTheWindow) {
    GameHome home(GameHome::readFile(std::string(RVH_DEMO_DATA) + "Game.ini"));
    Scenario player;
    player.skipSplash();
    player.waitForState(CGameFlow::PROFILES, 30);
    player.type("  ");
    player.add("shift down", 1, [&player] { return player.keyDown(DIK_LSHIFT), true; });
    player.type(std::vector<u8>{DIK_T});
    player.add("shift up", 1, [&player] { return player.keyUp(DIK_LSHIFT), true; });
    player.type("ester \n");
    player.waitForState(CGameFlow::MAIN_MENU, 2);
    player.add("the player's name", 1, [] {
        GUI::Widget* name = Scenario::find("MainMenu", "UserName");
        return name && name->GetText() == L"Tester";
    });

    player.clickOn("MainMenu", "Options");
    player.waitForState(CGameFlow::OPTIONS, 2);
    player.clickOn("OptionsMenu", "fullscreen");
    player.clickOn("OptionsMenu", "btn_apply");
    player.waitForState(CGameFlow::MAIN_MENU, 2);
    player.add("windowed", 1, [] { return !aApplication::getInstance()->getGraphServer()->isFullscreen(); });

    player.clickOn("MainMenu", "Options");
    player.waitForState(CGameFlow::OPTIONS, 2);
    player.add("the music at the new player's volume", 2, [] { return musicVolume() == 0.5f; });
    player.dragBy("OptionsMenu", "music_vol_auto_thumb", -60);
    player.add("the music follows the slider", 1, [] { return musicVolume() < 0.4f; });
    player.clickOn("OptionsMenu", "btn_cancel");
    player.waitForState(CGameFlow::MAIN_MENU, 2);
    player.add("the music back at its volume", 1, [] { return musicVolume() == 0.5f; });

    // No input while the credits roll: they end by themselves, after the time their lines take.
    Scenario::Clock::time_point creditsStart, creditsEnd;
    player.clickOn("MainMenu", "Credits");
    player.add("credits rolling", 2, [&creditsStart] {
        creditsStart = Scenario::Clock::now();
        return Scenario::flowState() == CGameFlow::CREDITS;
    });
    player.add("credits over", 120, [&creditsEnd] {
        creditsEnd = Scenario::Clock::now();
        return Scenario::flowState() == CGameFlow::MAIN_MENU;
    });

    player.clickOn("MainMenu", "Help");
    player.waitForState(CGameFlow::HELP, 2);
    player.clickHere();
    player.waitForState(CGameFlow::MAIN_MENU, 2);

    player.playThenSaveAndExit();

    EXPECT_EQ(runGame(), 0);
    EXPECT_EQ(player.failure(), "");
    // The credits' lines climb 690 pixels at 34 a second, slow enough to be read; a frame's step is
    // at most 0.04 s.
    EXPECT_GE(std::chrono::duration<double>(creditsEnd - creditsStart).count(), 20.2);

    // A first start: the save system says that it found no profiles file; nothing else looks like a
    // failure.
    const std::string profilesFile = "userappdata:Quarrybell Works/RVH/RVH_profiles.dat";
    expectOnlyTheseErrorLines({"file_readFullAndMalloc. Error open file: " + profilesFile,
                               "SaveLoadSystem: file \"" + profilesFile + "\" load failed!"});

    g_currentProfile = DEFAULT_PROFILE;
    ProfilesManager profiles;
    profiles.setFolders(GameHome::userDataFolder(), GameHome::userDataFolder());
    profiles.Load();
    ASSERT_EQ(profiles.getProfiles().size(), 1u);
    EXPECT_EQ(profiles.getProfiles()[0].name, "Tester");
    EXPECT_EQ(profiles.getProfiles()[0].musicVolume, 0.5f);
    EXPECT_FALSE(profiles.getProfiles()[0].fullScreen);
    EXPECT_EQ(g_currentProfile.name, "Tester");

    Scenario again;
    again.skipSplash();
    again.waitForState(CGameFlow::MAIN_MENU, 30);
    again.add("windowed", 1, [] { return !aApplication::getInstance()->getGraphServer()->isFullscreen(); });
    again.clickOn("MainMenu", "Exit");
    EXPECT_EQ(runGame(), 0);
    EXPECT_EQ(again.failure(), "");
    expectOnlyTheseErrorLines({});
}

// A file where a folder of the game's should be (the data folder itself, or a folder on the way to the
// saves folder): the game names the folder, what it cannot keep there and why, and plays on. Each
// write that fails says so and why where the player is: the players stay at the menu until Exit is
// chosen again; the game stays where the player was through a close of the window, which is told, until
// the window is closed again over that notice, when the save that fails is logged. A folder where the log
// should be is named too, and a save that fails then at SIGTERM is told on stderr.
TEST(EndToEnd, FoldersThatTakeNoFilesAreNamedAndPlayGoesOnWithEachFailedWriteTold) {
    struct Case {
        const char* what;
        std::string blocked; // below the data home: a file in the folder's way, or a folder in the log's
    };
    const Case cases[] = {{"the data folder", "Quarrybell Works/RVH"},
                          {"the saves folder", "Saved Games"},
                          {"the log", "Quarrybell Works/RVH/tk2v.log"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameHome home(gameIni(false));
        const bool dataBlocked = c.blocked == "Quarrybell Works/RVH",
                   logBlocked = c.blocked.ends_with(".log");
        if (!dataBlocked)
            GameHome::writeFile(GameHome::profilesFile(), testerProfilesFile());
        std::filesystem::remove_all(GameHome::dataHome() + c.blocked);
        if (logBlocked)
            std::filesystem::create_directories(GameHome::dataHome() + c.blocked);
        else
            GameHome::writeFile(GameHome::dataHome() + c.blocked, "in the way");

        Scenario player;
        if (dataBlocked) {
            player.waitForState(CGameFlow::PROFILES, 30);
            player.acknowledgeNotice(NOTICE_DATA_FOLDER, GameHome::userDataFolder(), "NOTICE_WHY_IS_A_FILE");
            player.add("shift down", 1, [&player] { return player.keyDown(DIK_LSHIFT), true; });
            player.type(std::vector<u8>{DIK_T});
            player.add("shift up", 1, [&player] { return player.keyUp(DIK_LSHIFT), true; });
            player.type("ester\n");
            player.acknowledgeNotice(NOTICE_PLAYERS_NOT_STORED, GameHome::profilesFile(),
                                     "NOTICE_WHY_FILE_IN_PATH");
            player.waitForState(CGameFlow::MAIN_MENU, 2);
            player.clickOn("MainMenu", "Play");
            player.waitForInvestigation(CInvestigation::OnMap, 60);
            player.saveAndExit();
            player.clickOn("MainMenu", "Exit");
            player.acknowledgeNotice(NOTICE_PLAYERS_NOT_STORED_AT_EXIT, GameHome::profilesFile(),
                                     "NOTICE_WHY_FILE_IN_PATH");
            player.waitForState(CGameFlow::MAIN_MENU, 2);
            player.clickOn("MainMenu", "Exit");
        } else if (logBlocked) {
            player.waitForState(CGameFlow::MAIN_MENU, 30);
            player.acknowledgeNotice(NOTICE_LOG, GameHome::userDataFolder() + "tk2v.log",
                                     "NOTICE_WHY_FOLDER_IN_PLACE");
            player.clickOn("MainMenu", "Play");
            player.waitForInvestigation(CInvestigation::OnMap, 60);
            player.call("SIGTERM over a folder where the save should go", [] {
                std::filesystem::create_directories(GameHome::savesFolder() + "RVH_Tester.save");
                std::raise(SIGTERM);
            });
        } else {
            player.waitForState(CGameFlow::MAIN_MENU, 30);
            player.acknowledgeNotice(NOTICE_SAVES_FOLDER, GameHome::savesFolder(), "NOTICE_WHY_FILE_IN_PATH");
            player.clickOn("MainMenu", "Play");
            player.waitForInvestigation(CInvestigation::OnMap, 60);
            player.clickOn("SpyGameInterface", "Menu");
            player.clickOn("InGameMenu", "exit");
            player.clickOn("ConfirmSaveExit", "btn_yes");
            const std::string save = GameHome::savesFolder() + "RVH_Tester.save";
            const auto inTheGamesMenu = [] {
                return Scenario::flowState() == CGameFlow::GAME &&
                       Scenario::game().GetState() == CSpyMain::IN_GAME_MENU;
            };
            const auto close = [] {
                aApplication::getInstance()->getWindow()->dispatch({platform::WM_CLOSE, 0, 0});
            };
            player.acknowledgeNotice(NOTICE_GAME_NOT_SAVED, save, "NOTICE_WHY_FILE_IN_PATH");
            player.add("still in the game's menu", 2, inTheGamesMenu);
            // The close button as a failed save-and-exit: the player is told and stays, and the next
            // close quits without saving. A window system may send the one close twice at once.
            player.call("close the window", [close] {
                close();
                close();
            });
            player.acknowledgeNotice(NOTICE_CLOSE_NOT_SAVED, save, "NOTICE_WHY_FILE_IN_PATH");
            player.add("still in the game's menu after the close", 2, inTheGamesMenu);
            // Once the notice is answered a close is a new one, which saves and tells again; the player
            // stays in play. Only a close over the notice quits without saving.
            player.clickOn("InGameMenu", "resume");
            const auto inPlay = [] {
                return Scenario::game().GetState() == CSpyMain::PLAYING &&
                       Scenario::game().GetInvestigation().GetState() == CInvestigation::OnMap;
            };
            player.add("back in play", 2, inPlay);
            player.call("close the window in play", close);
            player.acknowledgeNotice(NOTICE_CLOSE_NOT_SAVED, save, "NOTICE_WHY_FILE_IN_PATH");
            player.add("still in play after the close", 2, inPlay);
            player.call("close the window once more", close);
            player.add("told once more", 5, [] { return Scenario::flow()->GetNotice().IsVisible(); });
            player.add("the notice drawn", 1, [] { return true; });
            player.call("close the window over the notice", close);
        }
        StderrCapture stderrText;
        EXPECT_EQ(runGame(), 0);
        const std::string toldOnStderr = stderrText.stop();
        EXPECT_EQ(player.failure(), "");
        if (logBlocked) {
            // No one to ask and no log: the failed save is told where the session keeps the output.
            EXPECT_NE(toldOnStderr.find("Closed without saving: the game could not be saved to \"" +
                                        GameHome::savesFolder() + "RVH_Tester.save\": Is a directory\n"),
                      std::string::npos)
                << toldOnStderr;
        }
        if (dataBlocked) {
            EXPECT_TRUE(std::filesystem::exists(GameHome::savesFolder() + "RVH_Tester.save"));
        } else if (!logBlocked) {
            const std::string save = "userprof:Saved Games/Quarrybell Works/RVH/RVH_Tester.save";
            const std::string saveFailed = "SaveLoadSystem: file \"" + save + "\" save failed!";
            const std::vector<std::string> log = GameHome::lastRunLog();
            EXPECT_EQ(std::count(log.begin(), log.end(), saveFailed), 5)
                << "at save and exit, and at each close";
            EXPECT_EQ(std::count(log.begin(), log.end(),
                                 "cMain::wndProc(). Closed without saving: the game could not be saved"),
                      1);
            EXPECT_EQ(std::count(log.begin(), log.end(), "tk2v Engine stopped"), 1);
        }
        std::filesystem::remove_all(GameHome::dataHome() + c.blocked);
    }
}

} // namespace

namespace {

using namespace play;

// The case's list on the notepad: each line's title and what is left of it.
std::vector<std::pair<std::string, u16>> caseTasks() {
    std::vector<std::pair<std::string, u16>> out;
    for (const CFindItemsGroup& group : personage().GetInvestigationInfo().m_TaskGroups)
        out.emplace_back(group.GetTitle(), group.GetRemaining());
    return out;
}

// The demo case, step by step as a player takes it.
class DemoPlayer : public CasePlayer {
public:
    // Play with no case under way: a new game, on the map.
    void startTheCase() {
        clickOn("MainMenu", "Play");
        waitForInvestigation(CInvestigation::OnMap, 120);
        check("a new game on the map", [] {
            EXPECT_EQ(game().GetStartMode(), CSpyMain::NEW_GAME);
            EXPECT_FALSE(item("_GlobalMap", "HALL")->IsLocked());
            EXPECT_FALSE(personage().IsRoomTaskListDone("room_Hall"));
        });
    }

    // The hall's tip and first message, then the clue that waits for that message, then the
    // hidden objects.
    void searchTheHall() {
        enterTheHall();
        for (const char* found : {"CUP1", "CUP2", "CUP3", "HAT"}) {
            clickItem("room_Hall", found);
            add(std::string("picked ") + found, 5,
                [found] { return !item("room_Hall", found)->IsVisible(); });
        }
        add("the hall's list done", 60, [] { return personage().IsRoomTaskListDone("room_Hall"); });
        check("the hall stays open while the desk is not searched", [] {
            EXPECT_FALSE(eventDone("HallDone"));
            EXPECT_EQ(investigation().GetState(), CInvestigation::Playing);
        });
    }

    void enterTheHall() {
        clickItem("_GlobalMap", "HALL");
        waitForInvestigation(CInvestigation::Tip, 10);
        check("the notepad's tip", [] {
            EXPECT_EQ(currentRoom(), "room_Hall");
            EXPECT_TRUE(game().GetPanel().GetTipManager().IsTipShown());
            EXPECT_EQ(game().GetPanel().GetTipManager().FindTip("room_task")->timesLeft, 0u);
        });
        clickOn("ToolTip", "close");
        waitForInvestigation(CInvestigation::Playing, 5);
        add("the hall's first message", 10, [] { return messageShows("HALL_FIRST_ENTER", "room_Hall"); });
        check("the clue waits for it", [] { EXPECT_FALSE(eventDone("HallClue")); });
        closeMessage("HALL_FIRST_ENTER", "room_Hall");
        closeMessage("HALL_CLUE", "Demo");
        check("the clue shown", [] { EXPECT_TRUE(eventDone("HallClue")); });
    }

    // The desk close-up and its key, and the entry message closed, both with Return.
    void takeTheKey() {
        clickItem("room_Hall", "DESK");
        add("the desk close-up", 10,
            [] { return currentRoom() == "zoom_Desk" && messageShows("DESK_ENTER", "zoom_Desk"); });
        check("the key's line open while the key lies in the desk", [] {
            EXPECT_EQ(caseTasks(),
                      (std::vector<std::pair<std::string, u16>>{{"KEY", 1}, {"SAFE", 1}, {"SEAL", 1}}));
        });
        clickItem("zoom_Desk", "KEY");
        waitForInvestigation(CInvestigation::ItemPick, 60);
        // Return presses the find's Continue as the mouse would.
        add("Return on the find's dialog", 1, [this] { return tapKey(DIK_RETURN), true; });
        add("the key in the strip", 5,
            [] { return investigation().GetState() == CInvestigation::Playing && holds("KEY"); });
        check("the key struck on the case's list", [] {
            EXPECT_EQ(caseTasks(),
                      (std::vector<std::pair<std::string, u16>>{{"KEY", 0}, {"SAFE", 1}, {"SEAL", 1}}));
        });
        // And the message's Close, its only button, once the find's dialog is gone.
        add("Return on the desk's message", 1, [this] { return tapKey(DIK_RETURN), true; });
        add("the desk's message gone", 5, [] { return !messageShows("DESK_ENTER", "zoom_Desk", false); });
    }

    // The in-game menu: the help, held down and then let go; the options, cancelled; resume.
    void lookThroughTheMenu() {
        clickOn("SpyGameInterface", "Menu");
        waitForGame(CSpyMain::IN_GAME_MENU, 5);
        clickOn("InGameMenu", "help");
        waitForGame(CSpyMain::HELP, 5);
        add("press on the help", 1, [this] { return buttonDown(0), true; });
        add("held on the help", 30, [frames = 0]() mutable {
            EXPECT_EQ(game().GetState(), CSpyMain::HELP);
            return ++frames == 5;
        });
        add("let go of the help", 1, [this] { return buttonUp(0), true; });
        add("the help closed on the release", 30, [frames = 0]() mutable {
            EXPECT_LE(++frames, 3);
            return game().GetState() == CSpyMain::IN_GAME_MENU;
        });
        clickOn("InGameMenu", "options");
        waitForGame(CSpyMain::OPTIONS, 5);
        clickOn("OptionsMenu", "btn_cancel");
        waitForGame(CSpyMain::IN_GAME_MENU, 5);
        clickOn("InGameMenu", "resume");
        waitForInvestigation(CInvestigation::Playing, 5);
    }

    // Play after a save and exit: the close-up as it was left, the save written again at once.
    void continueTheCase(bool loadsAgain, std::vector<std::string>& resaves) {
        add("save again once loaded", 1, [&resaves] {
            game().SetAfterContinueLoad([&resaves] {
                game().SaveGame();
                resaves.push_back(GameHome::readFile(saveFile()));
            });
            return true;
        });
        clickOn("MainMenu", "Play");
        add("continued", 120, [loadsAgain, loaded = false]() mutable {
            const u32 state = game().GetState();
            loaded = loaded || state == CSpyMain::LOADING_INVESTIGATION || state == CSpyMain::LOADING_STEPS;
            if (state != CSpyMain::PLAYING)
                return false;
            EXPECT_EQ(loaded, loadsAgain);
            return true;
        });
        check("where the player left", [] {
            EXPECT_EQ(game().GetStartMode(), CSpyMain::CONTINUED);
            EXPECT_EQ(investigation().GetState(), CInvestigation::Playing);
            EXPECT_EQ(currentRoom(), "zoom_Desk");
            ASSERT_EQ(investigation().GetHistory().size(), 1u);
            EXPECT_EQ(investigation().GetHistory()[0]->GetName(), "room_Hall");
            EXPECT_TRUE(holds("KEY"));
            EXPECT_TRUE(personage().IsRoomTaskListDone("room_Hall"));
        });
    }

    // Back to the hall, which is done now: its dialog, then the map without it.
    void finishTheHall() {
        clickOn("SpyGameInterface", "Back");
        waitForInvestigation(CInvestigation::LocationFinish, 10);
        check("in the hall", [] { EXPECT_EQ(currentRoom(), "room_Hall"); });
        clickOn("LocFinish", "Ok");
        waitForInvestigation(CInvestigation::OnMap, 5);
        check("the hall closed on the map", [] {
            EXPECT_TRUE(item("_GlobalMap", "HALL")->IsDisabled());
            EXPECT_FALSE(item("_GlobalMap", "STUDY")->IsLocked());
        });
    }

    // The study's comic scene, its safe opened with the key, the evidence and the card taken.
    void searchTheStudy() {
        openTheSafe();
        clickOn("PickEvidence", "Continue");
        takeTheCard();
    }

    // The study's comic scene, entered from the map or the hall's door, and its safe opened with the
    // key: the print found shows its dialog.
    void openTheSafe(const std::string& from = "_GlobalMap", const std::string& way = "STUDY") {
        clickItem(from, way);
        readTheComic();
        waitForInvestigation(CInvestigation::Playing, 10);
        check("in the study", [] { EXPECT_EQ(currentRoom(), "room_Study"); });
        clickInventoryItem("KEY");
        add("the key in hand", 5, [] {
            const CSpyItem* held = investigation().GetCurrentRoomPtr()->GetItemOnCursor();
            return held && held->GetName() == "KEY";
        });
        clickItem("room_Study", "SAFE");
        add("what the open safe holds in sight", 10,
            [] { return item("room_Study", "LETTER")->IsVisible(); });
        clickItem("room_Study", "FINGERPRINT", 10);
        waitForInvestigation(CInvestigation::EvidencePick, 60);
    }

    // The print in the box, then the card the safe holds, and the way on told.
    void takeTheCard() {
        add("the print in the box", 5, [] { return item("Evidence_box", "FINGERPRINT")->IsVisible(); });
        // The hint list is made anew by the print's pick: it holds the card the safe still holds.
        check("a hint for the card", [] { EXPECT_TRUE(investigation().CanGiveHint()); });
        clickItem("room_Study", "LETTER", 10);
        waitForInvestigation(CInvestigation::InvCard, 60);
        clickOn("InvCard", "Continue");
        waitForInvestigation(CInvestigation::Playing, 5);
        check("the study's list done, the case not yet", [] {
            EXPECT_TRUE(personage().IsRoomTaskListDone("room_Study"));
            EXPECT_FALSE(eventDone("CaseSolved"));
        });
        // The study's list is done: once the safe's message is closed, a message tells where the case
        // goes on, and the case's list, the study's task and its greeting keep saying so.
        clickOn("Message", "Close");
        add("the way to the evidence box told", 10, [] { return messageShows("EVIDENCE_HINT", "Demo"); });
        check("the way to the evidence box stays", [] {
            EXPECT_EQ(caseTasks(),
                      (std::vector<std::pair<std::string, u16>>{{"KEY", 0}, {"SAFE", 0}, {"SEAL", 1}}));
            const CPersonage::CRoomInfo& study = personage().GetRoomInfo("room_Study");
            EXPECT_EQ(study.m_RoomTask, "STUDY_TASK_DONE");
            EXPECT_EQ(study.m_EnterToRoom, "STUDY_ENTER_DONE");
            EXPECT_TRUE(item("Evidence_box", "SEAL")->IsVisible());
            EXPECT_EQ(personage().GetRoomInfo("Evidence_box").m_RoomTask, "BOX_COMPARE");
        });
    }

    // The print and the seal compared in the evidence box, where a hint points at the seal: the case's
    // question answered and its last line struck; the case is solved, but not in the box.
    void lookAtTheEvidence() {
        clickOn("SpyGameInterface", "Evidences");
        waitForInvestigation(CInvestigation::EvidenceBox, 5);
        check("a hint to give in the box", [] { EXPECT_TRUE(investigation().CanGiveHint()); });
        clickItem("Evidence_box", "FINGERPRINT");
        add("the print's card read", 10, [] { return messageShows("FINGERPRINT_IN_BOX", "Evidence_box"); });
        clickItem("Evidence_box", "SEAL");
        add("the seal compared", 10, [] { return messageShows("SEAL_MATCH", "Evidence_box"); });
        check("the case's last line struck", [] {
            EXPECT_EQ(caseTasks(),
                      (std::vector<std::pair<std::string, u16>>{{"KEY", 0}, {"SAFE", 0}, {"SEAL", 0}}));
            EXPECT_TRUE(personage().IsRoomTaskListDone("Evidence_box"));
        });
        add("nothing runs in the box", 30, [frames = 0]() mutable {
            CSpyEventBase* solved = investigation().GetEventsManager().FindEvent("CaseSolved");
            EXPECT_TRUE(solved->CanStart());
            EXPECT_FALSE(solved->IsDone());
            EXPECT_EQ(investigation().GetState(), CInvestigation::EvidenceBox);
            return ++frames == 10;
        });
    }

    // Back out of the box the case ends with its effect on the map, where no room's message still
    // sends the player to the box, and the lab follows on the map.
    void closeTheCase() {
        leaveTheBox();
        checkTheCaseFollowed(*this, labCase());
        enterTheHub(*this, labCase(), CaseStart::Following);
    }

    // Back out of the box: the case's end shows on the map.
    void leaveTheBox() {
        clickOn("SpyGameInterface", "Back");
        waitForInvestigation(CInvestigation::Completion, 10);
        check("the end on the map", [] {
            EXPECT_EQ(currentRoom(), "_GlobalMap");
            // The box's words went with the box: hidden on their way in, they do not show.
            const GUI::Widget* message = GUI::Server::getSingleton()->GetRoot()->FindChild("Message", true);
            EXPECT_FALSE(message && message->IsVisible());
            const auto* win = dynamic_cast<const SpyEvents::EInvestigationWin*>(
                investigation().GetEventsManager().FindEvent("CaseSolved"));
            ASSERT_NE(win, nullptr);
            EXPECT_FALSE(win->IsEndGame()) << "the story goes on";
        });
    }
};

// The demo case from a new game to its close, with a save and exit at the desk continued twice: in
// the same run, without loading, and in the next run, from the file. Each continue saves again at
// once, and both of those saves are the first one byte for byte. The next run plays on to the end
// of the case, where the lab follows, and leaves the lab's hub by saving.
TEST(EndToEnd, TheDemoCasePlaysFromANewGameThroughASavedGameToTheLabThatFollows) {
    GameHome home(gameIni(false));
    GameHome::writeFile(GameHome::profilesFile(), testerProfilesFile());
    std::string firstSave;
    std::vector<std::string> resaves;

    DemoPlayer first;
    first.waitForState(CGameFlow::MAIN_MENU, 60);
    first.startTheCase();
    first.searchTheHall();
    first.takeTheKey();
    first.lookThroughTheMenu();
    first.saveAndExit();
    first.add("copy the save aside", 1,
              [&firstSave] { return firstSave = GameHome::readFile(saveFile()), true; });
    first.continueTheCase(false, resaves);
    first.closeLeavingTheSaveAsItIs();
    EXPECT_EQ(runGame(), 0);
    EXPECT_EQ(first.failure(), "");
    expectOnlyTheseErrorLines({});

    // A process of its own, which shares nothing with this one but the files.
    RunnerProcess fresh(home.path(), GameHome::dataHome(), {"continue-and-save-again"});
    const int status = fresh.finish();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    resaves.push_back(GameHome::readFile(GameHome::savesFolder() + "RVH_Tester.save"));

    DemoPlayer next;
    next.waitForState(CGameFlow::MAIN_MENU, 60);
    next.continueTheCase(true, resaves);
    next.finishTheHall();
    next.searchTheStudy();
    next.lookAtTheEvidence();
    next.closeTheCase();
    next.saveAndExit();
    next.clickOn("MainMenu", "Exit");
    EXPECT_EQ(runGame(), 0);
    EXPECT_EQ(next.failure(), "");
    expectOnlyTheseErrorLines({});

    EXPECT_FALSE(firstSave.empty());
    ASSERT_EQ(resaves.size(), 3u);
    EXPECT_TRUE(resaves[0] == firstSave) << "continued in the same run";
    EXPECT_TRUE(resaves[1] == firstSave) << "continued in a process of its own";
    EXPECT_TRUE(resaves[2] == firstSave) << "continued in the next run";
}

// The case ends once the notepad's own list and the study's are done: the hall's hidden objects
// are the hall's, and a player who goes from the desk's key straight to the study is not held back
// by them. The desk, its key taken, no longer speaks of the one thing on it.
TEST(EndToEnd, TheDemoCaseEndsOnTheNotepadsStepsWithoutTheHallsHiddenObjects) {
    GameHome home(gameIni(false));
    GameHome::writeFile(GameHome::profilesFile(), testerProfilesFile());
    DemoPlayer player;
    player.waitForState(CGameFlow::MAIN_MENU, 60);
    player.startTheCase();
    player.enterTheHall();
    player.takeTheKey();
    player.clickOn("SpyGameInterface", "Back");
    player.waitForInvestigation(CInvestigation::Playing, 10);
    player.add("back in the hall", 10, [] { return currentRoom() == "room_Hall"; });
    player.clickItem("room_Hall", "DESK");
    player.add("the desk greets as searched", 10, [] {
        return currentRoom() == "zoom_Desk" && messageShows("DESK_ENTER_SEARCHED", "zoom_Desk");
    });
    player.clickOn("SpyGameInterface", "Back");
    player.add("in the hall again", 10, [] { return currentRoom() == "room_Hall"; });
    player.openTheSafe("room_Hall", "STUDY_DOOR");
    player.clickOn("PickEvidence", "Continue");
    player.takeTheCard();
    player.lookAtTheEvidence();
    player.leaveTheBox();
    player.check("the hall's list never done", [] {
        EXPECT_FALSE(personage().IsRoomTaskListDone("room_Hall"));
        EXPECT_FALSE(eventDone("HallDone"));
    });
    player.closeLeavingTheSaveAsItIs();
    EXPECT_EQ(runGame(), 0);
    EXPECT_EQ(player.failure(), "");
    expectOnlyTheseErrorLines({});
}

// The window closed, or the session ended, as the demo case ends loses nothing of it. The close over
// the dialog of the print found keeps the print; SIGTERM over the case's end on the map keeps the case
// finished; the close while the lab that follows loads keeps it so. Each next start continues from
// there, until the lab follows the finished case as it would have without the closes.
TEST(EndToEnd, ClosesAsTheDemoCaseEndsKeepTheCaseToTheLabThatFollows) {
    GameHome home(gameIni(false));
    GameHome::writeFile(GameHome::profilesFile(), testerProfilesFile());
    const auto close = [] { aApplication::getInstance()->getWindow()->dispatch({platform::WM_CLOSE, 0, 0}); };
    // A run played to its end, which leaves the saved game naming the case it was saved in.
    const auto runToItsEnd = [](const Scenario& player, const std::string& saved,
                                const std::vector<std::string>& errorLines = {}) {
        EXPECT_EQ(runGame(), 0);
        EXPECT_EQ(player.failure(), "");
        expectOnlyTheseErrorLines(errorLines);
        EXPECT_EQ(play::savedInvestigation(GameHome::savesFolder() + "RVH_Tester.save"), saved);
    };

    DemoPlayer first;
    first.waitForState(CGameFlow::MAIN_MENU, 60);
    first.startTheCase();
    first.searchTheHall();
    first.takeTheKey();
    first.finishTheHall();
    first.openTheSafe();
    first.call("close over the print's dialog", close);
    runToItsEnd(first, "Demo");

    DemoPlayer second;
    second.waitForState(CGameFlow::MAIN_MENU, 60);
    second.clickOn("MainMenu", "Play");
    second.waitForInvestigation(CInvestigation::Playing, 120);
    second.check("in the study with the print taken", [] {
        EXPECT_EQ(Scenario::game().GetStartMode(), CSpyMain::CONTINUED);
        EXPECT_EQ(currentRoom(), "room_Study");
        EXPECT_TRUE(item("Evidence_box", "FINGERPRINT")->IsVisible());
    });
    second.takeTheCard();
    second.lookAtTheEvidence();
    second.leaveTheBox();
    second.call("SIGTERM over the case's end", [] { std::raise(SIGTERM); });
    runToItsEnd(second, "Demo");

    Scenario third;
    third.waitForState(CGameFlow::MAIN_MENU, 60);
    third.clickOn("MainMenu", "Play");
    third.add("the lab loading", 120, [] {
        return Scenario::game().GetState() == CSpyMain::LOADING_STEPS &&
               Scenario::game().GetCurrentInvestigation() == "Lab";
    });
    third.call("close while the lab loads", close);
    // The finished case continued is played for a step before the lab follows: the case, between its
    // end and the next, draws its error text in the system font, which the demo does not have.
    const std::vector<std::string> betweenCases = {"Server::GetFont - font 'sys_s' not found!"};
    runToItsEnd(third, "Demo", betweenCases);

    CasePlayer fourth;
    fourth.waitForState(CGameFlow::MAIN_MENU, 60);
    fourth.clickOn("MainMenu", "Play");
    checkTheCaseFollowed(fourth, labCase());
    enterTheHub(fourth, labCase(), CaseStart::Following);
    fourth.closeLeavingTheSaveAsItIs();
    runToItsEnd(fourth, "Lab", betweenCases);
}

// A puzzle case started at its start, as a saved game that names it alone makes it: Play continues
// into the case's map. From the lab's start the lab and then the town are played; from the town's,
// the town alone. Either way the town's win ends the story: "EndGame" saved, the credits, the menu;
// Play then starts the demo case anew.
TEST(EndToEnd, APuzzleCasePlaysFromItsStartToTheEndOfTheStory) {
    struct Run {
        const PuzzleCase& first;
        std::vector<const PuzzleCase*> following;
    };
    for (const Run& run : {Run{labCase(), {&townCase()}}, Run{townCase(), {}}}) {
        SCOPED_TRACE(run.first.name);
        GameHome home(gameIni(false));
        ASSERT_NE(writeTheCaseStart(run.first.name), "");

        CasePlayer player;
        playToTheCasesMap(player);
        player.check("continued into the case's start",
                     [] { EXPECT_EQ(Scenario::game().GetStartMode(), CSpyMain::CONTINUED); });
        playTheCase(player, run.first, CaseStart::AtItsStart);
        for (const PuzzleCase* next : run.following) {
            checkTheCaseFollowed(player, *next);
            playTheCase(player, *next, CaseStart::Following);
        }
        player.clickOn("MainMenu", "Play");
        player.waitForInvestigation(CInvestigation::OnMap, 120);
        player.check("the demo case anew", [] {
            EXPECT_EQ(Scenario::game().GetStartMode(), CSpyMain::NEW_GAME);
            EXPECT_EQ(Scenario::game().GetCurrentInvestigation(), "Demo");
        });
        player.saveAndExit();
        player.clickOn("MainMenu", "Exit");
        EXPECT_EQ(runGame(), 0);
        EXPECT_EQ(player.failure(), "");
        expectOnlyTheseErrorLines({});
    }
}

// The town the other way round: its note read first and the back door solved last. The note is told
// of by the door; back in the square the greeting says the case comes together, and its close starts
// the comic scene: the player need not leave the square again for the case to end.
TEST(EndToEnd, TheTownSolvedWithTheBackDoorLastWrapsUpAsThePlayerIsBackInTheSquare) {
    const PuzzleCase& town = townCase();
    GameHome home(gameIni(false));
    ASSERT_NE(writeTheCaseStart(town.name), "");

    CasePlayer player;
    playToTheCasesMap(player);
    enterTheHub(player, town, CaseStart::AtItsStart);
    takeTheHubsFind(player, town);
    takeTheShelf(player, town);
    for (const RoomGroupSteps& group : town.groups)
        group.solve(player, Shelf::Taken);
    closeTheCase(player, town);
    player.clickOn("MainMenu", "Exit");
    EXPECT_EQ(runGame(), 0);
    EXPECT_EQ(player.failure(), "");
}

// From a saved game naming the case, Play into its hub, where the steps are played; then saved on the
// way out. A process of its own continues that save and saves it again at once: the same bytes.
void playFromTheCaseStartAndResaveInAFreshProcess(const PuzzleCase& c,
                                                  std::function<void(CasePlayer&)> steps) {
    GameHome home(gameIni(false));
    const std::string save = writeTheCaseStart(c.name);
    ASSERT_NE(save, "");

    CasePlayer player;
    playToTheCasesMap(player);
    enterTheHub(player, c, CaseStart::AtItsStart);
    steps(player);
    player.saveAndExit();
    player.clickOn("MainMenu", "Exit");
    EXPECT_EQ(runGame(), 0);
    EXPECT_EQ(player.failure(), "");
    expectOnlyTheseErrorLines({});
    const std::string saved = GameHome::readFile(save);
    EXPECT_EQ(savedInvestigation(save), c.name);

    RunnerProcess fresh(home.path(), GameHome::dataHome(), {"continue-and-save-again"});
    const int status = fresh.finish();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(GameHome::readFile(save) == saved);
}

// Every room of a puzzle case solved with the panel's Solve, from the case's start, then saved on the
// way out and saved again by a fresh process.
TEST(EndToEnd, APuzzleCaseWithEveryRoomSolvedContinuesInAFreshProcessToTheSameSave) {
    for (const PuzzleCase* c : {&labCase(), &townCase()}) {
        SCOPED_TRACE(c->name);
        playFromTheCaseStartAndResaveInAFreshProcess(*c, [c](CasePlayer& player) {
            // A right click and a drag over the hub's bare floor take nothing and leave the play as it
            // was.
            player.rightClickAt(c->hub, 420, 650);
            player.dragThrough(c->hub, {{400, 640}, {430, 620}, {470, 645}});
            player.check("nothing taken", [] {
                EXPECT_EQ(investigation().GetState(), CInvestigation::Playing);
                EXPECT_EQ(investigation().GetCurrentRoomPtr()->GetItemOnCursor(), nullptr);
            });
            solveTheCase(player, *c, Shelf::Taken);
        });
    }
}

// A room of the demo that shows Solve, and what a Solve there that wins it leaves done by the time
// the player leaves it (with at most the one click its room leaves to him): its win items, or what its
// group's milestone waits for; the things its clue is made of, which must then show, with nothing of
// the room drawn over them, or be in hand; and the words it answers a Solve with when it can do
// nothing, when it can come to that. A room that a Solve moves only a step on says what that step
// leaves.
struct SolveRow {
    const char* room;
    const char* leaves;
    std::function<bool()> done;
    std::vector<const char*> clues = {};
    const char* needs = nullptr;
    std::function<bool()> partway = nullptr;
};

std::function<bool()> won(const char* room, const char* find) {
    return [room, find] { return item(room, find)->IsWin(); };
}
std::function<bool()> shown(const char* room, std::vector<const char*> finds) {
    return [room, finds] {
        return std::all_of(finds.begin(), finds.end(),
                           [room](const char* f) { return item(room, f)->IsVisible(); });
    };
}
std::function<bool()> tasksDone(const char* room) {
    return [room] { return personage().IsRoomTaskListDone(room); };
}
std::function<bool()> eventFired(const char* event) {
    return [event] { return eventDone(event); };
}

const std::vector<SolveRow>& solveRows() {
    static const std::vector<SolveRow> rows = {
        // ---- Lab ----
        {"zoom_CrimeLabButtles", "the vials in order", won("zoom_CrimeLabButtles", "SORTED")},
        {"zoom_CrimeLabMain", "the chemistry milestone, after the result's button",
         eventFired("LabChemistryDone")},
        {"zoom_Microfiche", "the clipping", won("zoom_Microfiche", "CLIPPING"), {"CLIPPING"}},
        {"zoom_VictimId2",
         "the profile report",
         won("zoom_VictimId2", "PROFILE_REPORT"),
         {"PROFILE_REPORT"},
         "PROFILE_NEEDS"},
        {"zoom_VictimId",
         "the identity report",
         won("zoom_VictimId", "ID_REPORT"),
         {"ID_REPORT"},
         "VICTIM_NEEDS"},
        // Its first Solve, without the Phones card, finds her number and moves its task on.
        {"zoom_CrimeSearcher",
         "both numbers",
         won("zoom_CrimeSearcher", "TWO_NUMBERS"),
         {"TWO_NUMBERS"},
         "SEARCHER_NEEDS_PHONES",
         [] {
             const CPersonage::CRoomInfo* info = personage().FindRoomInfo("zoom_CrimeSearcher");
             return shown("zoom_CrimeSearcher", {"PHONE1"})() && info &&
                    info->m_RoomTask == "SEARCHER_TASK_CALLS" &&
                    messageShows("MSG_ABOUTPHONE", "zoom_CrimeSearcher", false);
         }},
        // ---- Town ----
        {"zoom_GardenMaze", "the suspect's card", won("zoom_GardenMaze", "WO_TEZ_SUSPECT")},
        {"zoom_VentMaze", "the mazes milestone", eventFired("TownMazesDone")},
        {"zoom_CapOJoe", "the ticket, once picked up", won("zoom_CapOJoe", "TICKET"), {"TICKET"}},
        {"zoom_ZodiacBook", "the open book", won("zoom_ZodiacBook", "OPEN"), {"OPEN"}},
        {"zoom_AppointmentBook",
         "the hidden text",
         won("zoom_AppointmentBook", "HIDDEN_TEXT"),
         {"HIDDEN_TEXT"},
         "DIARY_NEEDS"},
        {"zoom_Register", "the register's task", tasksDone("zoom_Register")},
        // The letter's glow frames the pieces, which lie over its middle.
        {"zoom_TornLetter", "the letter assembled", won("zoom_TornLetter", "ASSEMBLE_COMPLETE")},
        {"zoom_CrabPuzzle", "the crystal held", won("zoom_CrabPuzzle", "CRISTAL"), {"CRISTAL"}, "CRAB_NEEDS"},
        {"zoom_GardenRose", "the stain bared", shown("zoom_GardenRose", {"BLOOD"}), {"BLOOD"}},
        {"zoom_NetPuzzle", "the keys found", tasksDone("zoom_NetPuzzle")},
        // A Solve unlocks the console and lets the hook down; what it uncovers is looked at by hand.
        {"zoom_Warehouse",
         "the hook's find",
         won("zoom_Warehouse", "LASTWIN_ITEM"),
         {"LASTWIN_ITEM"},
         "WAREHOUSE_NEEDS",
         [] { return item("zoom_Warehouse", "PULT")->IsVisible(); }},
        {"zoom_SandCleaning",
         "the tattoo found, the sand and every patch off it",
         [] {
             return won("zoom_SandCleaning", "TATU")() && !item("zoom_SandCleaning", "SAND")->IsVisible() &&
                    !item("zoom_SandCleaning", "PATCH1")->IsVisible() &&
                    !item("zoom_SandCleaning", "PATCH2")->IsVisible();
         },
         {"TATU"}},
        {"zoom_Box", "the box open", won("zoom_Box", "BOXISOPEN"), {"BOXISOPEN"}},
        {"zoom_Figures", "the coin", won("zoom_Figures", "COIN"), {"COIN"}},
        {"zoom_Stain", "the sample", won("zoom_Stain", "PAKET"), {"PAKET"}},
        {"zoom_Exit", "the note behind the door", shown("zoom_Exit", {"NOTE"}), {"NOTE"}},
        // Each lamp in its own hole, in sight over a wrong one that the steps set there by hand first.
        {"zoom_Lamps",
         "both lamps in their own holes",
         shown("zoom_Lamps", {"1_IN_1", "2_IN_2"}),
         {"1_IN_1", "2_IN_2"}},
        {"room_Shower", "the shower's task", tasksDone("room_Shower")},
        {"zoom_Tiles", "the card", won("zoom_Tiles", "CARD"), {"CARD"}},
        {"zoom_Table", "the print", won("zoom_Table", "PRINT2"), {"PRINT", "PRINT2"}, "TABLE_NEEDS"},
    };
    return rows;
}

const SolveRow* solveRowOf(const std::string& room) {
    for (const SolveRow& row : solveRows())
        if (row.room == room)
            return &row;
    return nullptr;
}

// What the player can tell of a room before a Solve: the strip, and the room's won things and task.
struct BeforeSolve {
    std::vector<std::string> strip;
    std::set<std::string> won;
    std::string task;

    static BeforeSolve of(const std::string& room) {
        BeforeSolve seen;
        for (const CSpyItem* held : personage().GetInventory().GetItems())
            seen.strip.push_back(held->GetName());
        CSpyItemManager& items = Scenario::game().GetRoomsManager().GetRoom(room)->GetItemManager();
        for (size_t i = 0; i < items.GetItemCount(); ++i)
            if (items.GetItemAt(i)->IsWin())
                seen.won.insert(items.GetItemAt(i)->GetName());
        const CPersonage::CRoomInfo* info = personage().FindRoomInfo(room);
        seen.task = info ? info->m_RoomTask : std::string();
        return seen;
    }
};

// Whether a thing of the room shows to the player: in the strip, or drawn with nothing of the room that
// shows drawn over its middle.
bool inSight(const std::string& room, const std::string& name) {
    const CSpyItem* clue = item(room, name);
    if (clue->IsInInventory())
        return true;
    if (!clue->IsVisible())
        return false;
    CSpyItemManager& items = Scenario::game().GetRoomsManager().GetRoom(room)->GetItemManager();
    const SpyPoint at = clue->GetPos();
    const f32 x = at.x + f32(clue->GetWidth()) / 2, y = at.y + f32(clue->GetHeight()) / 2;
    bool above = false;
    for (size_t i = 0; i < items.GetItemCount(); ++i) {
        const CSpyItem* other = items.GetItemAt(i);
        if (other == clue) {
            above = true;
            continue;
        }
        const SpyPoint o = other->GetPos();
        if (above && other->IsVisible() && (other->GetColor() >> 24) != 0 && x >= o.x &&
            x < o.x + f32(other->GetWidth()) && y >= o.y && y < o.y + f32(other->GetHeight()))
            return false;
    }
    return true;
}

// The row's clues out of sight, each after a blank.
std::string cluesOutOfSight(const std::string& room, const SolveRow& row) {
    std::string hidden;
    for (const char* clue : row.clues)
        if (!inSight(room, clue))
            hidden += std::string(" ") + clue;
    return hidden;
}

// Whether the room stands as a Solve that wins it leaves it: won, its lines struck and its clue in
// sight.
bool leftAsSolved(const std::string& room) {
    const SolveRow* row = solveRowOf(room);
    return row && row->done() && personage().IsRoomTaskListDone(room) && cluesOutOfSight(room, *row).empty();
}

// How the room answered its Solve, "" when as it must: won, its lines struck and its clue in sight;
// or unchanged, with its words of what it waits for on the screen; or, for a room a Solve moves a
// step on, that step. A "Done" line over a clue out of sight is neither.
std::string solveAnswerFault(const std::string& room, const BeforeSolve& before) {
    const SolveRow* row = solveRowOf(room);
    if (!row)
        return "no row";
    const BeforeSolve now = BeforeSolve::of(room);
    const std::string hidden = cluesOutOfSight(room, *row);
    const bool linesStruck = personage().IsRoomTaskListDone(room);
    if (leftAsSolved(room))
        return "";
    const bool unchanged = now.strip == before.strip && now.won == before.won && now.task == before.task;
    if (row->needs && unchanged && messageShows(row->needs, room, false))
        return "";
    if (row->partway && row->partway())
        return "";
    return std::string("not ") + row->leaves + (linesStruck ? "" : ", lines open") +
           (hidden.empty() ? "" : ", out of sight:" + hidden) +
           (unchanged ? ", unchanged without the words " + std::string(row->needs ? row->needs : "(none)")
                      : ", changed");
}

// What the message box showed when a Solve was pressed.
struct MessageSeen {
    bool visible = false;
    std::wstring text;
    f32 timer = 0;

    static MessageSeen now() {
        const CDialogMessage& message = Scenario::game().GetPanel().GetMessage();
        const GUI::Widget* text = Scenario::find("Message", "text");
        return {message.IsVisible(), text ? text->GetText() : std::wstring(), message.GetTimer()};
    }
};

// How a room that had nothing left for a Solve answered one, "" when as it must: unchanged, with the
// words every room has for it, shown by this Solve (words left on the screen from before count only
// when it showed them again, which starts their time anew).
std::string nothingLeftAnswerFault(const std::string& room, const BeforeSolve& before,
                                   const MessageSeen& seen) {
    const BeforeSolve now = BeforeSolve::of(room);
    if (now.strip != before.strip || now.won != before.won || now.task != before.task)
        return "changed";
    if (!messageShows(SOLVE_NOTHING_LEFT_TEXT, room, false))
        return "without the words that nothing is left";
    const MessageSeen answer = MessageSeen::now();
    if (seen.visible && seen.text == answer.text && answer.timer <= seen.timer)
        return "the words were left from before";
    return "";
}

// The places that lead into each room that shows Solve from its case's hub, in the order they are
// clicked, each as its room and item.
const std::map<std::string, std::vector<std::string>>& waysIn() {
    static const std::map<std::string, std::vector<std::string>> ways = {
        {"zoom_CrimeLabButtles", {"room_Lab:RACK"}},
        {"zoom_CrimeLabMain", {"room_Lab:BENCH"}},
        {"zoom_Microfiche", {"room_Lab:ARCHIVE", "room_ChronicleOffice:READER"}},
        {"zoom_VictimId2", {"room_Lab:PROFILE_PC"}},
        {"zoom_VictimId", {"room_Lab:VICTIM_PC"}},
        {"zoom_CrimeSearcher", {"room_Lab:SEARCH_PC"}},
        {"zoom_GardenMaze", {"room_Town:HEDGE"}},
        {"zoom_VentMaze", {"room_Town:VENT"}},
        {"zoom_CapOJoe", {"room_Town:MACHINE"}},
        {"zoom_ZodiacBook", {"room_Town:ZODIAC"}},
        {"zoom_AppointmentBook", {"room_Town:DIARY"}},
        {"zoom_Register", {"room_Town:REGISTER"}},
        {"zoom_TornLetter", {"room_Town:LETTERTABLE"}},
        {"zoom_CrabPuzzle", {"room_Town:GARDEN", "room_Garden:BEACH"}},
        {"zoom_GardenRose", {"room_Town:GARDEN", "room_Garden:ROSEBUSH"}},
        {"zoom_NetPuzzle", {"room_Town:GARDEN", "room_Garden:NETS"}},
        {"zoom_Warehouse", {"room_Town:GARDEN", "room_Garden:SHED"}},
        {"zoom_SandCleaning", {"room_Town:GARDEN", "room_Garden:SANDPIT"}},
        {"zoom_Box", {"room_Town:BOX"}},
        {"zoom_Figures", {"room_Town:FIGURES"}},
        {"zoom_Stain", {"room_Town:STAIN"}},
        {"zoom_Exit", {"room_Town:EXIT"}},
        {"zoom_Lamps", {"room_Town:LAMPS"}},
        {"room_Shower", {"room_Town:SHOWER"}},
        {"zoom_Tiles", {"room_Town:TILES"}},
        {"zoom_Table", {"room_Town:TABLE"}},
    };
    return ways;
}

// The item that leads out of a room that is no close-up; a close-up is left with Back.
const char* wayOut(const std::string& room) {
    static const std::map<std::string, const char*> out = {
        {"room_ChronicleOffice", "LAB_DOOR"}, {"room_Garden", "SQUARE"}, {"room_Shower", "DOOR"}};
    const auto found = out.find(room);
    return found == out.end() ? nullptr : found->second;
}

std::string roomOf(const std::string& fullName) {
    return fullName.substr(0, fullName.find(':'));
}

// Every room of the case that shows Solve, once the case's Solves have all been made, entered again from
// its hub and Solve pressed there twice running, the message box closed before each; each time the room
// has nothing left for it. The greetings on the way are closed, whatever they say.
void pressSolveTwiceInEachRoomAgain(CasePlayer& player, const PuzzleCase& c) {
    for (const SolveRow& row : solveRows()) {
        const auto way = waysIn().find(row.room);
        if (way == waysIn().end() || roomOf(way->second.front()) != c.hub)
            continue;
        std::vector<std::string> rooms;
        for (const std::string& place : way->second)
            rooms.push_back(roomOf(place));
        rooms.push_back(row.room);
        for (size_t i = 0; i < way->second.size(); ++i) {
            const std::string& place = way->second[i];
            player.clickItem(rooms[i], place.substr(place.find(':') + 1));
            const std::string next = rooms[i + 1];
            player.add("in " + next, 10, [next] {
                return currentRoom() == next && investigation().GetState() == CInvestigation::Playing;
            });
            player.closeAnyMessage();
        }
        for (int press = 0; press < 2; ++press) {
            player.closeAnyMessage();
            player.solveRoom(row.room);
        }
        for (size_t i = rooms.size() - 1; i > 0; --i) {
            if (const char* out = wayOut(rooms[i]))
                player.clickItem(rooms[i], out);
            else
                player.clickOn("SpyGameInterface", "Back");
            const std::string back = rooms[i - 1];
            player.add("back in " + back, 10, [back] {
                return currentRoom() == back && investigation().GetState() == CInvestigation::Playing;
            });
            player.closeAnyMessage();
        }
    }
}

// Each room of a puzzle case that shows Solve, from the case's start, entered and solved with one press
// of Solve: with the shelf taken first, or left until every room has had its Solve and taken then,
// when the rooms left waiting are solved again. Each Solve is answered before the player leaves the
// room: won, or unchanged with the room's words of what it waits for. Then each is entered again and
// its Solve pressed twice, and answers that nothing is left. At the end each row's room has what its
// Solve leaves, every room of the case that shows Solve has a row and was solved, and the case can be
// finished. One loaded game per case and shelf, each a test of its own, so that they run side by side.
class OneSolveInEachRoom : public testing::TestWithParam<std::tuple<std::string, Shelf>> {};

TEST_P(OneSolveInEachRoom, ThatShowsItLeavesTheCaseFinishable) {
    const PuzzleCase* c = std::get<0>(GetParam()) == labCase().name ? &labCase() : &townCase();
    const Shelf shelf = std::get<1>(GetParam());
    GameHome home(gameIni(false));
    ASSERT_NE(writeTheCaseStart(c->name), "");

    CasePlayer player;
    // The rooms whose Solve was pressed, and those where it was pressed with nothing left for it; the one
    // solved in the room played now, until the player leaves it; and the Solve still to be answered
    // there, with what the player saw before it.
    std::set<std::string> solved, pressedWithNothingLeft;
    std::string solvedHere, unanswered, fault;
    bool nothingLeft = false;
    BeforeSolve before;
    MessageSeen seen;
    player.onStepDone([&](const std::string& step) {
        if (!unanswered.empty()) {
            if (currentRoom() != unanswered) {
                ADD_FAILURE() << "the Solve in " << unanswered << " left unanswered: " << fault;
                unanswered.clear();
            } else if ((fault = nothingLeft ? nothingLeftAnswerFault(unanswered, before, seen)
                                            : solveAnswerFault(unanswered, before))
                           .empty()) {
                unanswered.clear();
            }
        }
        if (currentRoom() != solvedHere)
            solvedHere.clear();
        const std::string pressed = "release on Solve in ";
        if (step.rfind(pressed, 0) != 0)
            return;
        const std::string room = step.substr(pressed.size());
        // Pressed again in one visit, or in a room that stands solved.
        nothingLeft = solvedHere == room || leftAsSolved(room);
        solvedHere = unanswered = room;
        before = BeforeSolve::of(room);
        seen = MessageSeen::now();
        solved.insert(room);
        if (nothingLeft)
            pressedWithNothingLeft.insert(room);
    });
    playToTheCasesMap(player);
    enterTheHub(player, *c, CaseStart::AtItsStart);
    solveTheCase(player, *c, shelf);
    pressSolveTwiceInEachRoomAgain(player, *c);
    player.check("what each Solve left", [&solved, &pressedWithNothingLeft, &unanswered] {
        EXPECT_EQ(unanswered, "") << "a Solve unanswered";
        std::set<std::string> showingSolve;
        for (const auto& [name, room] : Scenario::game().GetRoomsManager().GetRooms())
            if (room->GetPropertys().SolveButtonShown)
                showingSolve.insert(name);
        for (const SolveRow& row : solveRows()) {
            if (!showingSolve.erase(row.room))
                continue;
            EXPECT_TRUE(solved.count(row.room)) << row.room << " never solved";
            EXPECT_TRUE(pressedWithNothingLeft.count(row.room)) << row.room << " never pressed once solved";
            EXPECT_TRUE(row.done()) << row.room << ": " << row.leaves;
        }
        for (const std::string& room : showingSolve)
            ADD_FAILURE() << room << " shows Solve and has no row";
    });
    finishTheCase(player, *c);
    // The lab is followed by the town; the town ends the story, back in the menu.
    if (c == &labCase()) {
        checkTheCaseFollowed(player, townCase());
        player.saveAndExit();
    }
    player.clickOn("MainMenu", "Exit");
    EXPECT_EQ(runGame(), 0);
    EXPECT_EQ(player.failure(), "");
    expectOnlyTheseErrorLines({});
}

INSTANTIATE_TEST_SUITE_P(PuzzleCases, OneSolveInEachRoom,
                         testing::Combine(testing::Values("Lab", "Town"),
                                          testing::Values(Shelf::Taken, Shelf::Left)),
                         [](const testing::TestParamInfo<std::tuple<std::string, Shelf>>& info) {
                             return std::get<0>(info.param) +
                                    (std::get<1>(info.param) == Shelf::Taken ? "ShelfTaken" : "ShelfLeft");
                         });

// The town's word puzzles left midway and saved in the word machine: a fresh process continues there
// and saves the same bytes again.
TEST(EndToEnd, TheTownsWordPuzzlesSavedMidwayContinueInAFreshProcessToTheSameSave) {
    playFromTheCaseStartAndResaveInAFreshProcess(townCase(), playTownWordsMidway);
}

// The fax saved while it prints: a fresh process continues there and saves the same bytes again, so
// loading neither repeats a tick that was done nor loses one.
TEST(EndToEnd, TheFaxSavedMidPrintingContinuesInAFreshProcessToTheSameSave) {
    playFromTheCaseStartAndResaveInAFreshProcess(townCase(), playTownFaxMidPrinting);
}

// The rose's leaves and petals saved on their way down: a fresh process continues the fall from
// there and saves the same bytes again.
TEST(EndToEnd, TheRoseSavedMidFallContinuesInAFreshProcessToTheSameSave) {
    bool seenAtTheSave = false;
    playFromTheCaseStartAndResaveInAFreshProcess(townCase(), [&seenAtTheSave](CasePlayer& player) {
        playTownRoseMidFall(player);
        // The game is saved in the frame after the confirmation's Yes goes up, and the room stands
        // still while the confirmation shows: what is seen then is what is saved.
        player.onStepDone([&seenAtTheSave](const std::string& step) {
            if (step != "release on btn_yes")
                return;
            seenAtTheSave = true;
            EXPECT_TRUE(theRoseStillFalls());
        });
    });
    EXPECT_TRUE(seenAtTheSave);
}

} // namespace

// ---- Lab: chemistry ----
namespace {

// The rack and the bench solved from the lab's start, and the game saved on the bench's result
// screen. A process of its own continues that save and saves it again at once: the same bytes.
TEST(EndToEnd, TheBenchSavedOnItsResultScreenContinuesInAFreshProcessToTheSameSave) {
    GameHome home(gameIni(false));
    const std::string save = writeTheCaseStart("Lab");
    ASSERT_NE(save, "");

    CasePlayer player;
    playToTheCasesMap(player);
    enterTheHub(player, labCase(), CaseStart::AtItsStart);
    solveLabChemistryToTheResult(player);
    player.saveAndExit();
    player.clickOn("MainMenu", "Exit");
    EXPECT_EQ(runGame(), 0);
    EXPECT_EQ(player.failure(), "");
    expectOnlyTheseErrorLines({});
    const std::string atTheResult = GameHome::readFile(save);

    RunnerProcess fresh(home.path(), GameHome::dataHome(), {"continue-and-save-again"});
    const int status = fresh.finish();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(GameHome::readFile(save) == atTheResult);
}

} // namespace

// ---- Continues with something in hand ----
namespace {

// A room where the player carries something, and the steps from the case's hub that take it up and
// leave the pointer over the room.
struct CarryingRoom {
    const char* room;
    void (*carry)(CasePlayer&);
};

// From the case's start: a hint spent in the hub, then into the room with something in hand, where
// the game is saved. A process of its own continues that save and saves it again at once, to the same
// bytes; it sees what was seen when saving, with the pointer where it was. What is carried shows:
// drawn by the room where the pointer is hidden.
void expectWhatIsCarriedToComeBack(const PuzzleCase& c, const std::vector<CarryingRoom>& rooms) {
    for (const CarryingRoom& room : rooms) {
        SCOPED_TRACE(room.room);
        GameHome home(gameIni(false));
        ASSERT_NE(writeTheCaseStart(c.name), "");

        CasePlayer player;
        playToTheCasesMap(player);
        enterTheHub(player, c, CaseStart::AtItsStart);
        player.clickOn("SpyGameInterface", "Hints");
        player.add("a hint spent", 10, [] {
            return investigation().GetState() == CInvestigation::Playing &&
                   Scenario::game().GetPanel().GetHintCount() == 4;
        });
        room.carry(player);
        player.add("settle", 10, [frames = 0]() mutable { return ++frames == 3; });
        std::string seen;
        platform::Point pointer{};
        player.check("what is seen with it in hand", [&] {
            seen = whatIsSeen();
            pointer = player.cursor();
            const CRoomBase* now = investigation().GetCurrentRoomPtr();
            EXPECT_EQ(now->GetName(), room.room);
            EXPECT_NE(now->GetItemOnCursor(), nullptr);
            EXPECT_TRUE(aApplication::inputServer()->nonExclusive || now->GetCursorRoomForm())
                << "something shows for it: " << seen;
        });
        player.saveAndExit();
        player.clickOn("MainMenu", "Exit");
        EXPECT_EQ(runGame(), 0);
        EXPECT_EQ(player.failure(), "");
        expectOnlyTheseErrorLines({});
        const std::string save = GameHome::savesFolder() + "RVH_Tester.save",
                          saved = GameHome::readFile(save);

        const std::string at = std::to_string(pointer.x) + " " + std::to_string(pointer.y);
        ::setenv("RVH_POINTER", at.c_str(), 1);
        RunnerProcess fresh(home.path(), GameHome::dataHome(), {"continue-and-tell"});
        const int status = fresh.finish();
        ::unsetenv("RVH_POINTER");
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_TRUE(GameHome::readFile(save) == saved);
        const std::vector<std::string>& lines = fresh.lines();
        const auto told = std::find_if(lines.begin(), lines.end(),
                                       [](const std::string& line) { return line.rfind("seen ", 0) == 0; });
        ASSERT_NE(told, lines.end());
        EXPECT_EQ(told->substr(5), seen);
    }
}

TEST(EndToEnd, TheLabSavedWithSomethingInHandContinuesInAFreshProcessWithItInHandAndTheHintsLeft) {
    expectWhatIsCarriedToComeBack(
        labCase(), {{"zoom_CrimeLabMain", carryThePipette}, {"zoom_Microfiche", carryAFilmCard}});
}

TEST(EndToEnd, TheTownSavedWithSomethingInHandContinuesInAFreshProcessWithItInHandAndTheHintsLeft) {
    expectWhatIsCarriedToComeBack(townCase(), {{"zoom_TornLetter", carryALetterPiece},
                                               {"zoom_ZodiacBook", carryAZodiacFigure},
                                               {"zoom_Lamps", carryALamp},
                                               {"zoom_Table", carryTheTorch},
                                               {"zoom_SandCleaning", carryTheBrush}});
}

} // namespace
