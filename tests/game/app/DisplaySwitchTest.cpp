// Alt+Enter played in the running game: it switches the display and does nothing else, wherever the
// keyboard's focus is.
#include "GameHome.h"
#include "Scenario.h"
#include "game/CGameFlow.h"
#include "game/ProfilesManager.h"
#include "game/cMain.h"
#include "tk2v/gfx/aApplication.h"
#include "tk2v/gfx/aGraphServer.h"
#include "tk2v/gui/Checkbox.h"
#include "tk2v/input/aInputServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

int runGame() {
    char name[] = "rvh";
    char* argv[] = {name, nullptr};
    return rvhMain(1, argv);
}

bool fullScreen() {
    return aApplication::getInstance()->getGraphServer()->isFullscreen();
}

std::vector<std::string> playerNames() {
    std::vector<std::string> names;
    for (const Profile& p : dynamic_cast<cMain*>(aApplication::getInstance())->getProfilesManager().getProfiles())
        names.push_back(p.name);
    return names;
}

std::wstring nameBoxText() {
    GUI::Widget* box = Scenario::find("create_new_profile", "name");
    return box && box->IsVisible() ? box->GetText() : L"<no name box>";
}

// Alt held, then Enter pressed and held for a few frames, as a hand does, let go, and Alt let go.
void altEnter(Scenario& player) {
    player.add("alt down", 1, [&player] { return player.keyDown(DIK_LMENU), true; });
    player.add("enter down", 1, [&player] { return player.keyDown(DIK_RETURN), true; });
    player.add("enter held", 1, [frames = 0]() mutable { return ++frames >= 5; });
    player.add("enter up", 1, [&player] { return player.keyUp(DIK_RETURN), true; });
    player.add("alt up", 1, [&player] { return player.keyUp(DIK_LMENU), true; });
}

// Alt+Enter twice, from full screen, with a name half typed: the display switches to the window and
// back, and the name box still holds the name, with no player made.
void switchTwiceWhileTyping(Scenario& player, const std::wstring& typed, const std::vector<std::string>& players) {
    for (const bool toFullScreen : {false, true}) {
        altEnter(player);
        player.add("switched, still asking for the name", 2, [=] {
            return fullScreen() == toFullScreen && nameBoxText() == typed && playerNames() == players;
        });
    }
}

// A first start asks for the name in full screen: Alt+Enter neither confirms the name nor makes a
// player, and Enter alone then does; the Players list's new-player page the same. With Options open,
// the full-screen box follows Alt+Enter, and Apply keeps the mode.
TEST(DisplaySwitch, AltEnterSwitchesTheDisplayAndNeitherMakesAPlayerNorIsUndoneByOptions) {
    GameHome home(gameIni(false));
    Scenario player;
    player.waitForState(CGameFlow::PROFILES, 30);
    player.add("full screen", 1, [] { return fullScreen(); });
    player.type("ab");
    switchTwiceWhileTyping(player, L"ab", {});
    player.type("\n");
    player.waitForState(CGameFlow::MAIN_MENU, 2);
    player.add("the player made by Enter", 1, [] { return playerNames() == std::vector<std::string>{"ab"}; });

    player.clickOn("MainMenu", "ChangeProfile");
    player.clickOn("profiles_list", "new_profile");
    player.type("cd");
    switchTwiceWhileTyping(player, L"cd", {"ab"});
    player.type(std::vector<u8>{DIK_ESCAPE});
    player.clickOn("profiles_list", "close");
    player.waitForState(CGameFlow::MAIN_MENU, 2);

    player.clickOn("MainMenu", "Options");
    player.waitForState(CGameFlow::OPTIONS, 2);
    const auto fullScreenBox = [] {
        auto* box = dynamic_cast<GUI::Checkbox*>(Scenario::find("OptionsMenu", "fullscreen"));
        return box && box->IsChecked();
    };
    player.add("the box shows full screen", 1, [fullScreenBox] { return fullScreenBox(); });
    altEnter(player);
    player.add("the box shows the window", 2, [fullScreenBox] { return !fullScreen() && !fullScreenBox(); });
    player.clickOn("OptionsMenu", "btn_apply");
    player.waitForState(CGameFlow::MAIN_MENU, 2);
    player.add("still windowed", 1, [] { return !fullScreen() && !g_currentProfile.fullScreen; });
    player.clickOn("MainMenu", "Exit");

    EXPECT_EQ(runGame(), 0);
    EXPECT_EQ(player.failure(), "");
    ProfilesManager profiles;
    profiles.setFolders(GameHome::userDataFolder(), GameHome::userDataFolder());
    profiles.Load();
    ASSERT_EQ(profiles.getProfiles().size(), 1u);
    EXPECT_EQ(profiles.getProfiles()[0].name, "ab");
}

} // namespace
