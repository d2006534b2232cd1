#include "GameHome.h"
#include "game/CGameFlow.h"
#include "game/GameConstants.h"
#include "game/ProfilesManager.h"
#include "game/cMain.h"
#include "support/RunningCopy.h"
#include "support/StderrCapture.h"
#include "support/TempDir.h"
#include "tk2v/gfx/aApplication.h"
#include "tk2v/gfx/aGraphServer.h"
#include "tk2v/platform/SingleInstance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <sys/stat.h>

namespace {

// Mesa's software driver stays loaded until the leak check, which can then tell its allocations apart.
[[maybe_unused]] void* const g_keepGlDriver =
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);

bool logHas(const std::vector<std::string>& log, const std::string& message) {
    return std::find(log.begin(), log.end(), message) != log.end();
}

int runGame() {
    char name[] = "rvh";
    char* argv[] = {name, nullptr};
    return rvhMain(1, argv);
}

// No profiles file: the default profile's full screen is the first display mode, also headless.
TEST(GameApp, StartsFullScreenHandsTheFlowAtMostFourHundredthsOfASecondAndClosesOnQuit) {
    GameHome home(gameIni(true));
    AppClock clock;
    cMain app;
    ASSERT_EQ(i32(app.init(SHORT_NAME.c_str(), nullptr, "", COMPANY_NAME.c_str())), 0);
    ASSERT_NE(app.getGraphServer(), nullptr);
    EXPECT_TRUE(app.getGraphServer()->isFullscreen());
    ASSERT_NE(app.getGameFlow(), nullptr);
    EXPECT_EQ(app.getGameFlow()->GetState(), CGameFlow::SPLASH);
    app.update(); // from the start up to now

    struct Frame {
        u64 ms;
        f32 flowTime;
    };
    const Frame frames[] = {{200, 0.04f}, {40, 0.04f}, {10, 0.01f}};
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.ms);
        clock.advanceMs(f.ms);
        EXPECT_EQ(app.update(), 0);
        EXPECT_FLOAT_EQ(app.getLastFlowTime(), f.flowTime);
    }
    EXPECT_EQ(app.getGameFlow()->GetState(), CGameFlow::SPLASH);

    // The update that finds the flow quit closes the window.
    app.getGameFlow()->Quit();
    EXPECT_EQ(app.update(), i32(cMain::ABORT_CODE));

    // The mode the player switches to is the next start's, stored at the switch: a crash after it
    // cannot undo it.
    ASSERT_FALSE(std::filesystem::exists(GameHome::profilesFile()));
    app.getGraphServer()->setFullscreen(false);
    app.onDisplayModeChanged();
    EXPECT_FALSE(g_currentProfile.fullScreen);
    const auto storedMode = [] {
        const Profile running = g_currentProfile;
        g_currentProfile = DEFAULT_PROFILE;
        ProfilesManager written;
        written.setFolders(GameHome::userDataFolder(), GameHome::userDataFolder());
        written.Load();
        const bool fullScreen = g_currentProfile.fullScreen;
        g_currentProfile = running;
        return fullScreen;
    };
    ASSERT_TRUE(std::filesystem::exists(GameHome::profilesFile()));
    EXPECT_FALSE(storedMode());
    app.shutdown();
    EXPECT_FALSE(storedMode());
}

// Without Game.ini nothing is read, so the language is empty and has no main text either. The player
// who started the game is told on stderr which file is missing.
TEST(GameApp, ALanguageWithoutItsMainTextEndsAfterTheLogLineWithoutTheLoop) {
    struct Case {
        std::string gameIni;
        std::vector<std::string> lines;
        bool removeMainText;
        std::string missing;
    };
    const Case cases[] = {
        {gameIni(false, "Nowhere"),
         {"Error: language \"Nowhere\" not found."},
         false,
         "GameData/Language/Nowhere/Text/Main.txt"},
        {"",
         {"file_readFullAndMalloc. Error open file: home:Game.ini", "Error: language \"\" not found."},
         false,
         "Game.ini"},
        {gameIni(false),
         {"Error: language \"English\" not found."},
         true,
         "GameData/Language/English/Text/Main.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.back());
        GameHome home(c.gameIni, c.removeMainText);
        if (c.removeMainText)
            std::filesystem::remove(home.path() + "GameData/Language/English/Text/Main.txt");
        GameHome::writeFile(GameHome::profilesFile(), testerProfilesFile());
        StderrCapture stderrText;
        EXPECT_EQ(runGame(), 1);
        EXPECT_EQ(stderrText.stop(), c.lines.back().substr(0, c.lines.back().size() - 1) +
                                         ": there is no \"" + home.path() + c.missing + "\".\n");
        const std::vector<std::string> log = GameHome::lastRunLog();
        for (const std::string& line : c.lines)
            EXPECT_TRUE(logHas(log, line)) << line;
        EXPECT_TRUE(logHas(log, "tk2v Engine stopped"));
        // The profiles were loaded, so they are saved, unchanged.
        EXPECT_EQ(GameHome::readFile(GameHome::profilesFile()), testerProfilesFile());
    }
}

ino_t inodeOf(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// The shutdown stores the players also when nothing changed: the file is written anew, with the same
// players. A write that fails there (a folder in the file's place) loses nothing stored: it is logged,
// and the shutdown goes on to its end.
TEST(GameApp, TheShutdownStoresThePlayersUnchangedAndOnlyLogsAWriteThatFails) {
    for (const bool blocked : {false, true}) {
        SCOPED_TRACE(blocked ? "a folder in the file's place" : "the way clear");
        GameHome home(gameIni(false));
        const std::string file = GameHome::profilesFile();
        GameHome::writeFile(file, testerProfilesFile());
        const ino_t read = inodeOf(file);
        cMain app;
        ASSERT_EQ(i32(app.init(SHORT_NAME.c_str(), nullptr, "", COMPANY_NAME.c_str())), 0);
        if (blocked) {
            std::filesystem::remove(file);
            std::filesystem::create_directory(file);
        }
        EXPECT_EQ(app.shutdown(), 0u);
        const std::vector<std::string> log = GameHome::lastRunLog();
        EXPECT_EQ(logHas(log, "SaveLoadSystem: file \"" + app.getProfilesManager().GetProfilesFileName() +
                                  "\" save failed!"),
                  blocked);
        EXPECT_TRUE(logHas(log, "tk2v Engine stopped"));
        if (blocked) {
            EXPECT_TRUE(std::filesystem::is_directory(file));
        } else {
            EXPECT_NE(inodeOf(file), read);
            EXPECT_EQ(GameHome::readFile(file), testerProfilesFile());
        }
    }
}

// A display number no X server listens on.
std::string displayNobodyServes() {
    int n = 990;
    while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)))
        ++n;
    std::string name = std::to_string(n);
    name.insert(name.begin(), ':');
    return name;
}

// SDL falls back to a driver that shows nothing when there is no display: unless asked for, that is
// no window, and the start ends with a failure status, having written nothing. What it says names the
// display that could not be opened, or that none is named, and nothing else: no drivers, nor the
// libraries' complaints of a missing runtime folder, which this program does not need.
TEST(GameApp, WithoutADisplayTheStartSaysWhichCannotBeOpenedAndEndsWritingNothing) {
    GameHome home(gameIni(false));
    TempDir dataHome;
    const std::string testsDataHome = std::getenv("XDG_DATA_HOME");
    const std::string nobodys = displayNobodyServes();
    const std::pair<const char*, std::string> cases[] = {
        {nullptr, "DISPLAY is not set."},
        {"", "DISPLAY is empty."},
        {nobodys.c_str(), "The display \"" + nobodys + "\" cannot be opened."},
    };
    for (const auto& [display, why] : cases) {
        setenv("XDG_DATA_HOME", dataHome.path().c_str(), 1);
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("XDG_RUNTIME_DIR");
        display ? setenv("DISPLAY", display, 1) : unsetenv("DISPLAY");
        StderrCapture stderrText;
        const int status = runGame();
        const std::string printed = stderrText.stop();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("XDG_DATA_HOME", testsDataHome.c_str(), 1);
        EXPECT_EQ(status, 1);
        EXPECT_EQ(printed, "Error!: No display could be opened for the game's window.\n" + why + "\n");
        EXPECT_TRUE(std::filesystem::is_empty(dataHome.path()));
    }
}

// It says why no window opens, and its loop finds no window and ends at once with 1. It says that the
// running copy's window comes to the front only when the running copy says so; otherwise it names the
// display that window is on, where it is known.
TEST(GameApp, ASecondCopySaysTheGameRunsAndLeavesTheProfilesFileAlone) {
    GameHome home(gameIni(false));
    const std::string profiles = testerProfilesFile();
    GameHome::writeFile(GameHome::profilesFile(), profiles);
    const std::string running =
        "RVH is already running with the data in \"" + GameHome::userDataFolder() + "\"";
    const std::pair<platform::RaiseAnswer, std::string> cases[] = {
        {{true, ":1"}, running + ": its window is brought to the front.\n"},
        {{false, ":1"}, running + ", on the display \":1\".\n"},
        {{false, ""}, running + ".\n"},
    };
    for (const auto& [answer, said] : cases) {
        RunningCopy first(aApplication::instanceName(SHORT_NAME, GameHome::userDataFolder()), answer);
        ASSERT_TRUE(first.holdsName());
        StderrCapture stderrText;
        EXPECT_EQ(runGame(), 1);
        EXPECT_EQ(stderrText.stop(), said);
        EXPECT_EQ(first.askedFrom().size(), 1u);
        EXPECT_EQ(GameHome::readFile(GameHome::profilesFile()), profiles);
    }
}

// A running copy that does not answer (still starting, or busy) keeps a second copy a moment at most:
// it says that the game runs, ends with 1 and leaves the profiles file alone.
TEST(GameApp, ASecondCopyEndsWithinAMomentWhenTheRunningCopyDoesNotAnswer) {
    GameHome home(gameIni(false));
    const std::string profiles = testerProfilesFile();
    GameHome::writeFile(GameHome::profilesFile(), profiles);
    platform::SingleInstance silent;
    ASSERT_TRUE(silent.acquire(aApplication::instanceName(SHORT_NAME, GameHome::userDataFolder())));
    StderrCapture stderrText;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(runGame(), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    EXPECT_EQ(stderrText.stop(),
              "RVH is already running with the data in \"" + GameHome::userDataFolder() + "\".\n");
    EXPECT_EQ(GameHome::readFile(GameHome::profilesFile()), profiles);
}

} // namespace
