#include "game/CGameFlow.h"
#include "GameFlowKit.h"
#include "game/CDialogMainMenu.h"
#include "game/CGameIni.h"
#include "game/CParticleManager.h"
#include "game/CResManager.h"
#include "game/Notice.h"
#include "game/ProfilesManager.h"
#include "game/cMain.h"
#include "support/FakeClock.h"
#include "support/LogCapture.h"
#include "support/ScriptedInput.h"
#include "support/TempDir.h"
#include "support/engine/TestApplication.h"
#include "support/engine/TestEngine.h"
#include "tk2v/file/aFileServer.h"
#include "tk2v/file/aLocaleServer.h"
#include "tk2v/file/file.h"
#include "tk2v/gfx/aFont.h"
#include "tk2v/gfx/aGraphServer.h"
#include "tk2v/gfx/aImageManager.h"
#include "tk2v/gui/Server.h"
#include "tk2v/gui/Slider.h"
#include "tk2v/gui/StaticText.h"
#include "tk2v/gui/Widget.h"
#include "tk2v/input/aInputServer.h"
#include "tk2v/platform/Clock.h"
#include "tk2v/sound/aMusicManager.h"
#include "tk2v/sound/aSoundManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// A game data folder whose every list names one file of its own, and a bare loading screen.
class QueueData {
public:
    explicit QueueData(const TempDir& dir) : root(dir.path() + "data/") {
        write("Language/English/GUI/LoadingScreen.agui", "window LoadingScreen\n{\n}\n");
        const std::pair<const char*, const char*> lists[] = {
            {"Images/Particles/_images.list", "particles.png 8888 8888"},
            {"Images/Personages/_images.list", "personages.png 8888 8888"},
            {"Images/_images.list", "images.png 8888 8888"},
            {"Language/English/Images/_images.list", "language.png 8888 8888"},
            {"Images/GamePanel/_images.list", "panel.png 8888 8888"},
            {"Language/English/Images/GamePanel/_images.list", "language_panel.png 8888 8888"},
            {"Images/Menu/_images.list", "menu.png 8888 8888"},
            {"Language/English/Images/Menu/_images.list", "language_menu.png 8888 8888"},
            {"Particles/_particles.list", "Fog"},
            {"Sounds/_sounds.list", "sounds.wav 1.0"},
            {"Sounds/Ambient/_sounds.list", "ambient.wav 1.0"},
            {"Music/playlist.txt", "music.wav"},
        };
        for (const auto& [list, line] : lists)
            write(list, std::string(line) + "\n");
    }
    const std::string root;

private:
    void write(const std::string& name, const std::string& text) const {
        std::filesystem::create_directories(std::filesystem::path(root + name).parent_path());
        std::ofstream(root + name, std::ios::binary) << text;
    }
};

using Queue = std::vector<std::pair<std::string, std::string>>;

Queue queueOf(const aBaseManager& manager) {
    Queue queue;
    for (const aBaseManager::LoadTask& task : manager.getTasks())
        queue.emplace_back(file_getName(task.fullPath), task.group);
    return queue;
}

TEST_F(GameFlowTest, SplashOffShowsTheLoadingScreenThenQueuesTheListsInTheirOrderAndGroups) {
    struct Case {
        bool ambient, music;
        Queue sounds, tracks;
    };
    const Case cases[] = {
        {true, true, {{"sounds.wav", ""}, {"ambient.wav", "Ambient"}}, {{"music.wav", ""}}},
        {false, false, {{"sounds.wav", ""}}, {}},
    };
    const Queue images = {
        {"particles.png", "Particles"}, {"personages.png", "Personages"}, {"images.png", ""},
        {"language.png", ""},           {"panel.png", "GamePanel"},       {"language_panel.png", "GamePanel"},
        {"menu.png", "Menu"},           {"language_menu.png", "Menu"}};
    const QueueData data(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.music);
        TearDown();
        SetUp();
        start(options(false, c.ambient, c.music), true, data.root);
        EXPECT_EQ(flow->GetState(), CGameFlow::SPLASH_OFF);
        EXPECT_EQ(flow->GetLoader().GetState(), CResLoader::HIDDEN);
        EXPECT_EQ(frame(), CGameFlow::QUEUE_LISTS);
        EXPECT_EQ(flow->GetLoader().GetState(), CResLoader::SHOWN);
        EXPECT_EQ(frame(), CGameFlow::LOADING);
        EXPECT_EQ(flow->GetLoader().GetState(), CResLoader::LOADING);
        EXPECT_EQ(flow->GetGame().GetState(), CSpyMain::COMMON_DATA_QUEUED);
        EXPECT_EQ(queueOf(*res->getImageManager()), images);
        EXPECT_EQ(queueOf(*res->getSoundManager()), c.sounds);
        EXPECT_EQ(queueOf(*res->getMusicManager()), c.tracks);
        ASSERT_EQ(res->getParticleManager()->getTasks().size(), 1u);
    }
}

TEST_F(GameFlowTest, FirstReturnToTheMenuDependsOnTheProfilesFileAndFastStartOnlyOnce) {
    struct Case {
        bool fastStart, profilesFile;
        u32 first;
    };
    const Case cases[] = {
        {true, true, CGameFlow::GAME},
        {false, true, CGameFlow::MAIN_MENU},
        {true, false, CGameFlow::PROFILES},
        {false, false, CGameFlow::PROFILES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fastStart) + " " + std::to_string(c.profilesFile));
        TearDown();
        SetUp();
        start(options(c.fastStart), c.profilesFile);
        EXPECT_EQ(toMenu(), c.first);
        if (c.first == CGameFlow::PROFILES) {
            EXPECT_EQ(profiles->getDialogState(), 1) << "the create page";
            EXPECT_FALSE(menuWidget("Welcome")->IsVisible(true));
            continue;
        }
        if (c.first == CGameFlow::MAIN_MENU) {
            EXPECT_EQ(menuWidget("UserName")->GetText(), L"Tester");
            click(menuWidget("Play"));
            EXPECT_EQ(flow->GetState(), CGameFlow::GAME);
        }
        // No investigation is listed: the game asks for the menu at once.
        EXPECT_EQ(flow->GetGame().GetState(), CSpyMain::BACK_TO_MENU);
        EXPECT_EQ(frame(), CGameFlow::MAIN_MENU) << "a later return stops at the menu";
        EXPECT_TRUE(menuWidget("Play")->IsVisible());
    }
    EXPECT_TRUE(capture.contains("CSpyMain::ContinuePlay(). Investigation list is empty!"));
}

TEST_F(GameFlowTest, HelpLeavesOnRelease) {
    start(options(false), true);
    ASSERT_EQ(toMenu(), CGameFlow::MAIN_MENU);
    click(menuWidget("Help"));
    EXPECT_EQ(flow->GetState(), CGameFlow::HELP);
    input.buttonDown(0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(frame(), CGameFlow::HELP) << "held";
    input.buttonUp(0);
    EXPECT_EQ(frame(), CGameFlow::MAIN_MENU);
}

TEST_F(GameFlowTest, CreditsRollBehindAVeilUntilAClickAndExitQuits) {
    start(options(false), true);
    ASSERT_EQ(toMenu(), CGameFlow::MAIN_MENU);
    click(menuWidget("Credits"));
    EXPECT_EQ(flow->GetState(), CGameFlow::CREDITS);
    EXPECT_FALSE(menuWidget("Play")->IsVisible());
    EXPECT_TRUE(menuWidget("UserName")->IsVisible());

    aGraphServer& graph = testGraphServer();
    const aRect viewport = graph.getViewport();
    ASSERT_TRUE(graph.beginScene());
    flow->Render();
    graph.endScene();
    EXPECT_EQ(res->getGDI().color, 0x80000000u);
    EXPECT_EQ(graph.getViewport(), viewport) << "the credits' viewport is undone";

    EXPECT_EQ(frame(), CGameFlow::CREDITS);
    input.click(0);
    EXPECT_EQ(frame(), CGameFlow::CREDITS) << "pressed";
    EXPECT_EQ(frame(), CGameFlow::MAIN_MENU) << "released";
    EXPECT_TRUE(menuWidget("Play")->IsVisible());

    click(menuWidget("Exit"));
    EXPECT_EQ(flow->GetState(), CGameFlow::QUIT);
}

TEST_F(GameFlowTest, TheCreditsEndOnlyOnAClickMadeWhileTheyRoll) {
    start(options(false), true);
    ASSERT_EQ(toMenu(), CGameFlow::MAIN_MENU);
    // The click that closed the screen before is let go once they roll.
    input.buttonDown(0);
    frame();
    flow->StartCredits();
    input.buttonUp(0);
    EXPECT_EQ(frame(), CGameFlow::CREDITS);
    EXPECT_EQ(frame(), CGameFlow::CREDITS);
    input.click(0);
    frame();
    EXPECT_EQ(frame(), CGameFlow::MAIN_MENU);
}

TEST_F(GameFlowTest, OptionsOpenOverTheMenuAndCloseOnCancel) {
    start(options(false), true);
    ASSERT_EQ(toMenu(), CGameFlow::MAIN_MENU);
    click(menuWidget("Options"));
    EXPECT_EQ(frame(), CGameFlow::OPTIONS);
    EXPECT_TRUE(flow->GetMenuScreen().GetOptions().IsVisible());
    click(widget("OptionsMenu")->FindChild("btn_cancel", true));
    EXPECT_EQ(flow->GetState(), CGameFlow::MAIN_MENU);
    EXPECT_FALSE(flow->GetMenuScreen().GetOptions().IsVisible());
}

TEST_F(GameFlowTest, TheMenuMusicStartsOnceItsTrackIsKnownWhileLoading) {
    start(options(false, false, false), true);
    while (flow->GetState() < CGameFlow::LOADING)
        frame();
    std::string group;
    frame();
    EXPECT_EQ(res->getMusicManager()->getCurrent(group), "") << "no playlist: no track yet";
    ASSERT_EQ(flow->GetState(), CGameFlow::LOADING);
    ASSERT_TRUE(res->getMusicManager()->addTrack(aFileServer::resolve("music:menu_theme.wav"), ""));
    frame();
    EXPECT_EQ(res->getMusicManager()->getCurrent(group), "menu_theme");
}

constexpr u8 DIK_ESCAPE = 0x01;

// The players' file could not be read: that is told first, over the page that asks for the first
// player. The keys are the notice's until it is acknowledged (Escape would make the default player
// on the page behind), then go back to the name field.
TEST_F(GameFlowTest, AnUnreadablePlayersFileIsToldBeforeTheFirstPlayerIsAskedFor) {
    dir.write("RVH_profiles.dat", "damaged");
    start(options(false), false);
    ASSERT_EQ(toMenu(), CGameFlow::PROFILES);
    ASSERT_TRUE(flow->GetNotice().IsVisible());
    EXPECT_EQ(*flow->GetNotice().Current(),
              (Notice{NOTICE_PLAYERS_DAMAGED, dir.file("RVH_profiles.dat.damaged-1")}));
    EXPECT_EQ(dir.read("RVH_profiles.dat.damaged-1"), "damaged");
    input.tapKey(DIK_ESCAPE);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(frame(), CGameFlow::PROFILES);
    EXPECT_TRUE(profiles->getProfiles().empty());
    EXPECT_EQ(profiles->getDialogState(), ProfilesManager::DIALOG_FIRST_PROFILE);
    input.tapKey(DIK_RETURN);
    frame();
    frame();
    EXPECT_FALSE(flow->GetNotice().IsVisible());
    EXPECT_EQ(gui->GetFocus(), widget("create_new_profile")->FindChild("name", true));
}

// A name becomes the name of the player's saved game: the name box takes no slash or backslash, which
// would cut a path, as it takes no other character outside its set, and OK stays ready for the name.
TEST_F(GameFlowTest, TheNameBoxTakesNoSlashes) {
    start(options(false), false);
    ASSERT_EQ(toMenu(), CGameFlow::PROFILES);
    constexpr u8 DIK_A = 0x1E, DIK_BACKSLASH = 0x2B, DIK_B = 0x30, DIK_SLASH = 0x35;
    for (const u8 key : {DIK_A, DIK_SLASH, DIK_BACKSLASH, DIK_B}) {
        input.tapKey(key);
        frame();
        frame();
    }
    GUI::Widget* page = widget("create_new_profile");
    EXPECT_EQ(page->FindChild("name", true)->GetText(), L"ab");
    EXPECT_TRUE(page->FindChild("btn_ok", true)->IsEnabled(true));
}

// The Enter that makes the first player, still held when the players cannot be stored, does not
// answer the notice that says so: only a press made after it does.
TEST_F(GameFlowTest, TheKeyThatCausedANoticeDoesNotAnswerIt) {
    start(options(false), false);
    ASSERT_EQ(toMenu(), CGameFlow::PROFILES);
    std::filesystem::create_directory(dir.file("RVH_profiles.dat"));
    widget("create_new_profile")->FindChild("name", true)->SetText(L"Ann");
    input.keyDown(DIK_RETURN);
    for (int i = 0; i < 5; ++i)
        frame();
    ASSERT_EQ(profiles->getProfiles().size(), 1u);
    ASSERT_TRUE(flow->GetNotice().IsVisible());
    EXPECT_EQ(flow->GetNotice().Current()->textKey, NOTICE_PLAYERS_NOT_STORED);
    input.keyUp(DIK_RETURN);
    frame();
    EXPECT_TRUE(flow->GetNotice().IsVisible());
    input.tapKey(DIK_RETURN);
    frame();
    frame();
    EXPECT_FALSE(flow->GetNotice().IsVisible());
}

// Options store the players, and Exit those not yet stored. A folder in the file's place: each failure
// is told; with players not yet stored, Exit stays at the menu the first time, where the player may make
// room, and leaves the second.
TEST_F(GameFlowTest, PlayersThatCannotBeStoredAreToldAndExitLeavesOnlyWhenChosenAgain) {
    start(options(false), true);
    ASSERT_EQ(toMenu(), CGameFlow::MAIN_MENU);
    std::filesystem::remove(dir.file("RVH_profiles.dat"));
    click(menuWidget("Options"));
    frame();
    click(widget("OptionsMenu")->FindChild("btn_apply", true));
    EXPECT_TRUE(std::filesystem::exists(dir.file("RVH_profiles.dat")))
        << "applied options are stored at once";

    std::filesystem::remove(dir.file("RVH_profiles.dat"));
    std::filesystem::create_directory(dir.file("RVH_profiles.dat"));
    click(menuWidget("Options"));
    frame();
    static_cast<GUI::Slider*>(widget("sound_vol"))->SetValue(0.2f);
    click(widget("OptionsMenu")->FindChild("btn_apply", true));
    EXPECT_EQ(flow->GetState(), CGameFlow::MAIN_MENU);
    ASSERT_TRUE(flow->GetNotice().IsVisible());
    EXPECT_EQ(*flow->GetNotice().Current(), (Notice{NOTICE_PLAYERS_NOT_STORED, dir.file("RVH_profiles.dat"),
                                                    "NOTICE_WHY_FOLDER_IN_PLACE"}));
    click(widget("Notice")->FindChild("Ok", true));
    EXPECT_FALSE(flow->GetNotice().IsVisible());

    click(menuWidget("Exit"));
    EXPECT_EQ(flow->GetState(), CGameFlow::MAIN_MENU);
    ASSERT_TRUE(flow->GetNotice().IsVisible());
    EXPECT_EQ(flow->GetNotice().Current()->textKey, NOTICE_PLAYERS_NOT_STORED_AT_EXIT);
    click(widget("Notice")->FindChild("Ok", true));
    click(menuWidget("Exit"));
    EXPECT_EQ(flow->GetState(), CGameFlow::QUIT);
}

// The player chosen in the list plays in their own display mode the moment the list closes, and is
// the one the file names as current from then on.
TEST_F(GameFlowTest, APlayerChosenInTheListSwitchesTheDisplayAtOnceAndIsStored) {
    start(options(false), true);
    Profile bob = g_currentProfile;
    bob.name = "Bob";
    bob.fullScreen = true;
    profiles->getProfiles().push_back(bob);
    aGraphServer& graph = *aApplication::graphServer();
    ASSERT_EQ(toMenu(), CGameFlow::MAIN_MENU);
    ASSERT_FALSE(graph.isFullscreen());
    click(menuWidget("ChangeProfile"));
    ASSERT_EQ(flow->GetState(), CGameFlow::PROFILES);
    GUI::Widget* list = widget("profiles_list");
    click(list->FindChild("slot2", true));
    EXPECT_FALSE(graph.isFullscreen());
    // The frames' drawing puts the test's display back into the window: the update is looked at alone.
    GUI::Widget* close = list->FindChild("close", true);
    input.setCursor(close->GetScreenX() + 1, close->GetScreenY() + 1);
    frame();
    input.buttonDown(0);
    frame();
    input.buttonUp(0);
    inputServer->update();
    EXPECT_EQ(flow->Update(0.01f), CGameFlow::MAIN_MENU);
    EXPECT_TRUE(graph.isFullscreen());
    ProfilesManager stored;
    stored.setFolders(dir.path(), dir.path());
    g_currentProfile = DEFAULT_PROFILE;
    stored.Load();
    EXPECT_EQ(g_currentProfile.name, "Bob");
}

// Players already stored lose nothing when the file can no longer be written: Exit leaves at once,
// without a word (the shutdown's own write is the application's).
TEST_F(GameFlowTest, ExitLeavesAtOnceWithThePlayersStoredWhateverTheirFile) {
    start(options(false), true);
    ASSERT_EQ(toMenu(), CGameFlow::MAIN_MENU);
    std::filesystem::remove(dir.file("RVH_profiles.dat"));
    std::filesystem::create_directory(dir.file("RVH_profiles.dat"));
    click(menuWidget("Exit"));
    EXPECT_EQ(flow->GetState(), CGameFlow::QUIT);
    EXPECT_FALSE(flow->GetNotice().IsVisible());
    EXPECT_TRUE(profiles->GetNotices().Waiting().empty());
}

// Notices of the start wait for the menu, then show one at a time, a repeated one once; while one is
// up the menu behind takes no click.
TEST_F(GameFlowTest, NoticesOfTheStartShowOneAtATimeOverTheMenuAndHoldIt) {
    start(options(false), true);
    const Notice data{NOTICE_DATA_FOLDER, "/home/someone/.local/share/Quarrybell Works/RVH/"};
    const Notice saves{NOTICE_SAVES_FOLDER, "/home/someone/.local/share/Saved Games/Quarrybell Works/RVH/"};
    flow->PostNotice(data);
    flow->PostNotice(saves);
    flow->PostNotice(data);
    ASSERT_EQ(toMenu(), CGameFlow::MAIN_MENU);
    for (const Notice& shown : {data, saves}) {
        ASSERT_TRUE(flow->GetNotice().IsVisible());
        EXPECT_EQ(*flow->GetNotice().Current(), shown);
        click(menuWidget("Exit"));
        EXPECT_EQ(flow->GetState(), CGameFlow::MAIN_MENU);
        click(widget("Notice")->FindChild("Ok", true));
    }
    EXPECT_FALSE(flow->GetNotice().IsVisible());
    click(menuWidget("Exit"));
    EXPECT_EQ(flow->GetState(), CGameFlow::QUIT);
}

// However long the path, its lines fit the window, broken after slashes where its blanks do not do;
// the window grows around the texts and stays on the screen, the button below them.
TEST_F(GameFlowTest, ANoticeFitsItsWindowToALongPath) {
    start(options(false), true);
    std::string path = "/";
    for (int i = 0; i < 14; ++i)
        path += "folder_number_" + std::to_string(i) + "/";
    flow->PostNotice({NOTICE_GAME_NOT_SAVED, path + "RVH_Tester.save"});
    ASSERT_EQ(toMenu(), CGameFlow::MAIN_MENU);
    ASSERT_TRUE(flow->GetNotice().IsVisible());
    GUI::Widget* window = widget("Notice");
    auto* text = static_cast<GUI::StaticText*>(window->FindChild("text", true));
    auto* shownPath = static_cast<GUI::StaticText*>(window->FindChild("path", true));
    GUI::Widget* ok = window->FindChild("Ok", true);
    EXPECT_LE(shownPath->GetTextWidth(), f32(shownPath->GetArea().w));
    EXPECT_GE(shownPath->GetLayout().lines().size(), 3u);
    std::wstring joined = shownPath->GetText();
    std::erase(joined, L'\n');
    EXPECT_EQ(joined, std::wstring(path.begin(), path.end()) + L"RVH_Tester.save");
    EXPECT_GE(shownPath->GetArea().y, text->GetArea().y + text->GetArea().h);
    EXPECT_GE(ok->GetArea().y, shownPath->GetArea().y + i32(shownPath->GetTextHeight()));
    EXPECT_LE(ok->GetArea().y + ok->GetArea().h, window->GetArea().h);
    EXPECT_GE(window->GetArea().y, 0);
    EXPECT_LE(window->GetArea().y + window->GetArea().h, 768);
}

// Every character of a path shows: letters of any script the font holds as they are, and what it
// cannot show (a character beyond 16 bits, a byte that is no UTF-8) as one visible mark each. A folder
// name longer than the window breaks inside it. Why the write failed follows below the path, and the
// window holds it all.
TEST_F(GameFlowTest, ANoticeShowsEveryCharacterOfItsPathInsideItsWindowAndWhy) {
    start(options(false), true);
    const struct Case {
        const char* what;
        std::string path;
        std::wstring shown;
    } cases[] = {
        {"letters beyond ASCII",
         "/tmp/\xC3\x9Cn\xC3\xAF"
         "c\xC3\xB8"
         "d\xC3\xA9/\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD/x\xF0\x9F\x98\x80y\xFFz/\xE6\xBC\xA2",
         L"/tmp/\u00DCn\u00EFc\u00F8d\u00E9/\u0418\u0432\u0430\u043D/x\uFFFDy\uFFFDz/\uFFFD"},
        {"a folder name of 200 letters", "/tmp/" + std::string(200, 'W') + "/RVH_Tester.save",
         L"/tmp/" + std::wstring(200, L'W') + L"/RVH_Tester.save"},
    };
    for (const Case& c : cases)
        flow->PostNotice({NOTICE_GAME_NOT_SAVED, c.path, "NOTICE_WHY_DISK_FULL"});
    ASSERT_EQ(toMenu(), CGameFlow::MAIN_MENU);
    GUI::Widget* window = widget("Notice");
    auto* shownPath = static_cast<GUI::StaticText*>(window->FindChild("path", true));
    auto* reason = static_cast<GUI::StaticText*>(window->FindChild("reason", true));
    ASSERT_NE(reason, nullptr);
    GUI::Widget* ok = window->FindChild("Ok", true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(flow->GetNotice().IsVisible());
        std::wstring joined = shownPath->GetText();
        std::erase(joined, L'\n');
        EXPECT_EQ(joined, c.shown);
        for (const wchar_t ch : joined)
            EXPECT_TRUE(shownPath->GetFont(true)->hasGlyph(u32(ch))) << u32(ch);
        EXPECT_LE(shownPath->GetTextWidth(), f32(shownPath->GetArea().w));
        EXPECT_TRUE(reason->IsVisible());
        EXPECT_EQ(reason->GetText(), *res->getLocaleServer()->findString("NOTICE_WHY_DISK_FULL", ""));
        EXPECT_GE(reason->GetArea().y, shownPath->GetArea().y + i32(shownPath->GetTextHeight()));
        EXPECT_GE(ok->GetArea().y, reason->GetArea().y + i32(reason->GetTextHeight()));
        EXPECT_LE(ok->GetArea().y + ok->GetArea().h, window->GetArea().h);
        EXPECT_GE(window->GetArea().y, 0);
        EXPECT_LE(window->GetArea().y + window->GetArea().h, 768);
        click(ok);
    }
    EXPECT_FALSE(flow->GetNotice().IsVisible());
}

} // namespace
