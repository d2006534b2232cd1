#pragma once
#include "game/CDialogNotice.h"
#include "game/CMainMenuScreen.h"
#include "game/CResLoader.h"
#include "game/SpyGame/CSpyMain.h"
#include "tk2v/gfx/aRect.h"
#include "tk2v/util/types.h"

#include <memory>

class CResManager;
class ProfilesManager;
class SplashManager;
class UCredits;
namespace GUI {
class Server;
}

// The game's top-level states: splash screens, the loading of the global resources, the GUI build,
// then the main menu with its dialogs, help, credits and the game, until the player quits.
class CGameFlow {
public:
    enum State : u32 {
        CONSTRUCTED = 0,
        SPLASH = 1,
        SPLASH_OFF = 2,
        QUEUE_LISTS = 3,
        LOADING = 4,
        BUILD_GUI = 5,
        GUI_BUILT = 6,
        MAIN_MENU = 7,
        PROFILES = 8,
        OPTIONS = 9,
        HELP = 10,
        CREDITS = 11,
        GAME = 12,
        QUIT = 13,
    };

    // The band between the menu's top and bottom edges that the credits are drawn in, cut off at its
    // edges.
    static constexpr aRect CreditsViewport{0, 53, 1024, 637};

    CGameFlow();
    ~CGameFlow();
    CGameFlow(const CGameFlow&) = delete;
    CGameFlow& operator=(const CGameFlow&) = delete;

    // Only once: the loading screen and the game stand, and the splash screens start when enabled.
    void Init(ProfilesManager* profiles);
    u32 Update(f32 dt);
    // Between the graph server's begin and end of scene.
    void Render();

    void ReturnToMenu();
    void StartCredits();
    void Quit();
    // Told as soon as the GUI stands; until the player acknowledges it nothing else moves.
    void PostNotice(const Notice& notice) { m_notice.Post(notice); }
    // The window is closing: the game in play is saved as save-and-exit saves it. False when that could
    // not be written, which the notice tells.
    bool SaveOnClose(const std::string& failureNotice = NOTICE_GAME_NOT_SAVED) {
        return m_game.SaveOnClose(failureNotice);
    }

    // A notice is shown, or waits to be.
    bool IsNoticePending();

    u32 GetState() const { return m_state; }
    CSpyMain& GetGame() { return m_game; }
    CMainMenuScreen& GetMenuScreen() { return m_menuScreen; }
    CResLoader& GetLoader() { return m_loader; }
    CDialogNotice& GetNotice() { return m_notice; }

private:
    // While a notice is shown the flow holds, and only the GUI runs, to take the player's answer.
    bool holdForNotice(f32 dt);
    // Queues what the profiles and the game have to tell, and shows the first.
    void showNotices();
    void exitGame();
    void updateSplash(f32 dt);
    void updateLoading(f32 dt);
    void startMenuMusic();
    void queueLists();
    void buildGui();
    void afterGuiBuilt();
    void updateMenu(f32 dt);
    void updateProfiles(f32 dt);
    void updateOptions(f32 dt);
    void updateCredits(f32 dt);
    void updateGame(f32 dt);
    void renderCredits();
    bool leftButtonReleased() const;
    bool leftButtonPressed() const;

    u32 m_state = CONSTRUCTED;
    std::shared_ptr<SplashManager> m_splash;
    std::shared_ptr<UCredits> m_credits;
    // The left button went down while the credits rolled: only its release ends them, not that of a
    // click made on the screen before, which may be let go once they have begun.
    bool m_creditsClicked = false;
    CResManager* m_res = nullptr;
    GUI::Server* m_gui = nullptr;
    CMainMenuScreen m_menuScreen;
    CResLoader m_loader;
    CSpyMain m_game;
    bool m_firstReturn = true;
    bool m_firstMusic = false;
    ProfilesManager* m_profiles = nullptr;
    CDialogNotice m_notice;
    // Exit was refused once because the players could not be stored; the next one leaves anyway.
    bool m_exitRefused = false;
};
