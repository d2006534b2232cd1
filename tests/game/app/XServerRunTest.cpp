// The game as a player starts it, on an X server of the test's own (Xvfb): the real program in a
// process of its own.
//
// Without a window manager, full screen and windowed: after the menu shows, the screen is read back
// and held against the game's own screenshot of its back buffer. The picture fills its letterbox
// rectangle, full screen in the screen itself (the window covers it whole), windowed in the window as
// it really stands, with nothing cut and no band, and the rest of the screen is black. Full screen,
// Alt+Enter gives a 1024 x 768 window and Alt+Enter again the whole screen. Then a click at the Exit
// button's place on the screen ends the game.
//
// On a screen too low for the back buffer the window fits whole, with and without a frame. With openbox
// the maximise button switches to full screen and another size is undone. A second copy says that the
// game runs, and the first copy's window comes to the front; one on another display names the first
// copy's display instead. At a first start's name box, Alt+Enter
// pressed and let go in a moment switches the display every time and never reaches the box. Capitals
// typed with Shift reach the word machine's theme.
//
// With a window manager (openbox) and without one, in a puzzle room with an item carried, windowed
// and full screen: the pointer moved by the X server in steps, the game's mouse follows every step
// and nothing pulls the pointer back; Alt+Enter both ways keeps the pointer on the point of the
// picture it showed. A window manager started after the window shows leaves the framed window whole on
// the screen, and the game's mouse follows the pointer on it.
#include "GameHome.h"
#include "RunnerProcess.h"
#include "VirtualXServer.h"
#include "support/TempDir.h"
#include "support/game/CaseStartSave.h"
#include "support/game/TesterProfile.h"
#include "tk2v/platform/DecodedImage.h"
#include "tk2v/platform/GraphicsDevice.h"
#include "tk2v/platform/ImageDecode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <poll.h>
#include <regex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <X11/keysym.h>

extern char** environ;

namespace {

using platform::Point;
using platform::Rect;

constexpr i32 BackW = 1024, BackH = 768;
// Generous bounds for a loaded machine and the sanitizer builds; a pass takes far less.
constexpr double StartSeconds = 240, MenuSeconds = 120, ExitSeconds = 120;

bool waitFor(const std::function<bool()>& ready, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!ready()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// The environment entries that put a game process on the X server, with a data home of its own.
std::vector<std::string> onTheXServer(const std::string& display, const std::string& dataHome) {
    std::vector<std::string> env = {"DISPLAY=" + display, "WAYLAND_DISPLAY=",    "XDG_DATA_HOME=" + dataHome,
                                    "HOME=" + dataHome,   "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"};
    // On an X server SDL talks through D-Bus and the X libraries, which keep allocations the leak
    // check has no names for (their stacks end in the libraries); the game's own leaks are checked
    // by the tests that run it in their process. Memory errors still end this run.
    const char* asan = std::getenv("ASAN_OPTIONS");
    env.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") + "detect_leaks=0");
    return env;
}

// The program beside a game folder of its own: a copy of the built binary (the game takes its own
// folder for "home:"), the demo's game data linked in, and options without splash screens.
class GameFolder {
public:
    GameFolder() {
        const std::string data = RVH_DEMO_DATA;
        std::filesystem::copy_file(RVH_GAME_BINARY, m_dir.file("rvh"));
        std::filesystem::create_directory_symlink(data + "GameData", m_dir.file("GameData"));
        m_dir.write("Game.ini", gameIni(false));
    }
    std::string program() const { return m_dir.file("rvh"); }
    const std::string& path() const { return m_dir.path(); }

private:
    TempDir m_dir;
};

// The game running in a child process on the display, with a data home of its own; killed if it is
// still running when this goes. What it writes to stderr goes to the file, when one is named.
class GameProcess {
public:
    GameProcess(const std::string& program, const std::string& display, const std::string& dataHome,
                const std::string& stderrFile = "") {
        std::vector<std::string> env = onTheXServer(display, dataHome);
        const size_t own = env.size();
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (std::none_of(env.begin(), env.begin() + std::ptrdiff_t(own),
                             [&entry](const std::string& set) {
                                 return entry.substr(0, entry.find('=')) == set.substr(0, set.find('='));
                             }))
                env.push_back(entry);
        }
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string name = program;
        char* argv[] = {name.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!stderrFile.empty())
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrFile.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv, envp.data()) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~GameProcess() {
        if (m_pid > 0 && !m_ended) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, &m_status, 0);
        }
    }
    bool started() const { return m_pid > 0; }
    bool ended() {
        if (!m_ended && m_pid > 0 && ::waitpid(m_pid, &m_status, WNOHANG) == m_pid)
            m_ended = true;
        return m_ended;
    }
    int status() const { return m_status; }

private:
    pid_t m_pid = -1;
    bool m_ended = false;
    int m_status = 0;
};

// A data home with the player "Tester" as the current profile, full screen or not.
void writeProfile(const std::string& dataHome, bool fullScreen) {
    demo::writeTesterProfile(GameHome::userDataFolder(dataHome), GameHome::savesFolder(dataHome), fullScreen);
}

// The area of the main menu's Exit button in the back buffer, as the demo's menu script places it: its
// own rectangle inside the menu window's.
Rect exitButtonArea() {
    std::ifstream in(std::string(RVH_DEMO_DATA) + "GameData/Language/English/GUI/MainMenu.agui");
    const std::regex area(R"(^\s*AreaRect\s+(-?\d+)\s+(-?\d+)\s+(\d+)\s+(\d+))");
    Rect window{}, button{};
    bool inWindow = false, inButton = false;
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (line.find("window MainMenu") != std::string::npos)
            inWindow = true;
        else if (line.find("stylebutton Exit") != std::string::npos)
            inButton = true;
        else if (std::regex_search(line, m, area) && (inWindow || inButton)) {
            Rect& r = inButton ? button : window;
            r = {std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4])};
            if (inButton)
                break;
            inWindow = false;
        }
    }
    return {window.x + button.x, window.y + button.y, button.w, button.h};
}

std::string screenshotPath(const std::string& dataHome, int n) {
    char name[32];
    std::snprintf(name, sizeof name, "ScreenShot%03d.bmp", n);
    return GameHome::userDataFolder(dataHome) + "ScreenShots/" + name;
}

// The game's screenshot: its back buffer, 0xRRGGBB words; empty until the file is whole.
std::vector<u32> readScreenshot(const std::string& path) {
    const std::string bytes = GameHome::readFile(path);
    platform::DecodedImage image;
    if (bytes.empty() ||
        platform::failed(
            platform::decodeImage(reinterpret_cast<const u8*>(bytes.data()), u32(bytes.size()), image)) ||
        image.width != u32(BackW) || image.height != u32(BackH))
        return {};
    std::vector<u32> pixels(image.argb.begin(), image.argb.end());
    for (u32& p : pixels)
        p &= 0xFFFFFF;
    return pixels;
}

// The mean colour channels of an area of a picture of the given width.
void meanColour(const std::vector<u32>& pixels, i32 width, const Rect& area, double (&mean)[3]) {
    double sum[3] = {0, 0, 0};
    for (i32 y = area.y; y < area.y + area.h; ++y)
        for (i32 x = area.x; x < area.x + area.w; ++x) {
            const u32 p = pixels[size_t(y) * size_t(width) + size_t(x)];
            for (int c = 0; c < 3; ++c)
                sum[c] += (p >> (16 - 8 * c)) & 0xFF;
        }
    const double n = std::max(1.0, double(area.w) * area.h);
    for (int c = 0; c < 3; ++c)
        mean[c] = sum[c] / n;
}

// The share of the back buffer's 32 x 32 blocks whose mean colour on the screen, where the picture
// rectangle shows that block, is off by more than a little (the menu's waves and fog move between the
// screenshot and the read of the screen).
double mismatchedShare(const std::vector<u32>& shot, const std::vector<u32>& screen, i32 screenW,
                       const Rect& picture) {
    constexpr i32 Block = 32;
    constexpr double Tolerance = 16;
    int blocks = 0, mismatched = 0;
    for (i32 by = 0; by < BackH; by += Block)
        for (i32 bx = 0; bx < BackW; bx += Block) {
            const Rect back{bx, by, Block, Block};
            const Rect shown{picture.x + bx * picture.w / BackW, picture.y + by * picture.h / BackH,
                             std::max(1, Block * picture.w / BackW), std::max(1, Block * picture.h / BackH)};
            double expected[3], seen[3];
            meanColour(shot, BackW, back, expected);
            meanColour(screen, screenW, shown, seen);
            bool off = false;
            for (int c = 0; c < 3; ++c)
                off = off || std::abs(expected[c] - seen[c]) > Tolerance;
            ++blocks;
            mismatched += off;
        }
    return double(mismatched) / blocks;
}

// Pixels of the screen outside the picture rectangle that are not black.
int litOutside(const std::vector<u32>& screen, i32 width, i32 height, const Rect& picture) {
    int lit = 0;
    for (i32 y = 0; y < height; ++y)
        for (i32 x = 0; x < width; ++x) {
            const bool inside =
                x >= picture.x && x < picture.x + picture.w && y >= picture.y && y < picture.y + picture.h;
            if (!inside && screen[size_t(y) * size_t(width) + size_t(x)] != 0)
                ++lit;
        }
    return lit;
}

double averageFps(const std::string& dataHome) {
    std::istringstream log(GameHome::readFile(GameHome::userDataFolder(dataHome) + "tk2v.log"));
    double fps = -1;
    for (std::string line; std::getline(log, line);)
        if (const size_t at = line.find("aGraphServer. Average fps "); at != std::string::npos)
            fps = std::atof(line.c_str() + at + 26);
    return fps;
}

bool logHasLine(const std::string& dataHome, const std::string& text) {
    return GameHome::readFile(GameHome::userDataFolder(dataHome) + "tk2v.log").find(text) !=
           std::string::npos;
}

// The menu is built once the GUI scripts are read; it shows in the frames after that. False when the
// game ended first.
bool waitForTheMenu(GameProcess& game, const std::string& dataHome) {
    waitFor([&] { return game.ended() || logHasLine(dataHome, "'gui:index.agui' parsing finished"); },
            StartSeconds);
    return !game.ended() && logHasLine(dataHome, "'gui:index.agui' parsing finished");
}

// Waits until the window stands as `wanted` says.
bool waitForWindow(VirtualXServer& x, Rect& window, const std::function<bool(const Rect&)>& wanted) {
    return waitFor([&] { return x.findWindow(window) && wanted(window); }, MenuSeconds);
}
bool coversTheScreen(VirtualXServer& x, const Rect& window) {
    return window.x == 0 && window.y == 0 && window.w == x.width() && window.h == x.height();
}

void playOnXServer(bool fullScreen, i32 width, i32 height) {
    VirtualXServer x(width, height);
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    TempDir dataDir;
    const std::string dataHome = dataDir.path() + "data/";
    writeProfile(dataHome, fullScreen);
    GameFolder folder;
    GameProcess game(folder.program(), x.name(), dataHome);
    ASSERT_TRUE(game.started());

    ASSERT_TRUE(waitForTheMenu(game, dataHome)) << "the game ended before its menu showed";
    Rect window;
    ASSERT_TRUE(x.findWindow(window));
    // Keys go to the window under the pointer on a server without a window manager.
    x.movePointer(window.x + window.w / 2, window.y + window.h / 2);
    if (fullScreen) {
        ASSERT_TRUE(coversTheScreen(x, window))
            << "full screen in " << window.x << "," << window.y << " " << window.w << "x" << window.h;
        x.tapAltEnter();
        ASSERT_TRUE(waitForWindow(x, window, [](const Rect& w) { return w.w == BackW && w.h == BackH; }))
            << "no 1024 x 768 window after Alt+Enter";
        x.movePointer(window.x + window.w / 2, window.y + window.h / 2);
        x.tapAltEnter();
        ASSERT_TRUE(waitForWindow(x, window, [&x](const Rect& w) { return coversTheScreen(x, w); }))
            << "full screen again after Alt+Enter: " << window.w << "x" << window.h;
    }
    const Rect picture = platform::presentRect(window.w, window.h, BackW, BackH);
    const Rect onScreen{window.x + picture.x, window.y + picture.y, picture.w, picture.h};

    // Each round asks the game for a screenshot and reads the screen as soon as it is written, until
    // both show the same menu (the first rounds may still catch the menu fading in).
    double share = 1;
    std::vector<u32> shot, screen;
    for (int n = 0; n < 20 && share > 0.1; ++n) {
        x.tapPrintScreen();
        const std::string path = screenshotPath(dataHome, n);
        ASSERT_TRUE(
            waitFor([&] { return game.ended() || !(shot = readScreenshot(path)).empty(); }, MenuSeconds))
            << "no screenshot " << path;
        ASSERT_FALSE(game.ended());
        screen = x.readScreen();
        ASSERT_EQ(screen.size(), size_t(x.width()) * size_t(x.height()));
        share = mismatchedShare(shot, screen, x.width(), onScreen);
    }
    EXPECT_LE(share, 0.1) << "the screen does not show the back buffer in " << onScreen.x << "," << onScreen.y
                          << " " << onScreen.w << "x" << onScreen.h;
    EXPECT_EQ(litOutside(screen, x.width(), x.height(), onScreen), 0);

    // The Exit button's centre in the back buffer, shown on the screen through the picture rectangle.
    const Rect exit = exitButtonArea();
    ASSERT_GT(exit.w, 0);
    const Point at =
        platform::backBufferToWindow({exit.x + exit.w / 2, exit.y + exit.h / 2}, picture, BackW, BackH);
    x.movePointer(window.x + at.x, window.y + at.y);
    // The menu takes clicks once it has faded in, which on a busy machine may come after the picture
    // shows: the click is made again until the game ends. A click anywhere else never ends it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(ExitSeconds);
    while (!game.ended() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        x.click();
        waitFor([&] { return game.ended(); }, 5);
    }
    ASSERT_TRUE(game.ended()) << "no click on Exit ended the game";
    EXPECT_TRUE(WIFEXITED(game.status()) && WEXITSTATUS(game.status()) == 0) << game.status();
    // Vertical sync is on: whatever the driver does with the swap, frames are held to the refresh rate
    // (Xvfb reports none, which is taken as 60; the windowed loop sleeps whole milliseconds).
    const double fps = averageFps(dataHome);
    EXPECT_GT(fps, 0);
    EXPECT_LE(fps, 64);
}

TEST(OnAnXServerWithoutAWindowManager, FullScreenTheMenuFillsTheScreensPictureAndAClickOnExitEndsTheGame) {
    if (!VirtualXServer::installed())
        GTEST_SKIP() << "Xvfb is not installed (tools/setup.sh installs it)";
    for (const Point screen : {Point{1920, 1080}, Point{1280, 1024}}) {
        SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
        playOnXServer(true, screen.x, screen.y);
    }
}

TEST(OnAnXServerWithoutAWindowManager, WindowedTheMenuFillsItsPictureAndAClickOnExitEndsTheGame) {
    if (!VirtualXServer::installed())
        GTEST_SKIP() << "Xvfb is not installed (tools/setup.sh installs it)";
    playOnXServer(false, 1280, 1024);
}

// The game started windowed on the X server, with a data home of its own, up to its menu.
struct WindowedGame {
    explicit WindowedGame(VirtualXServer& x) : dataHome(dataDir.path() + "data/") {
        writeProfile(dataHome, false);
        game.emplace(folder.program(), x.name(), dataHome);
    }
    TempDir dataDir;
    std::string dataHome;
    GameFolder folder;
    std::optional<GameProcess> game;
};

// A screen wider than 4:3 and too low for the back buffer: the window fits it whole, with and without
// a window manager's frame, as large as the screen lets it be, and shows the back buffer's 4:3.
TEST(OnAnXServer, OnALowWideScreenTheWindowFitsWholeWithTheBackBuffersAspect) {
    if (!VirtualXServer::installed() || !VirtualXServer::installed("openbox"))
        GTEST_SKIP() << "Xvfb or openbox is not installed (tools/setup.sh installs them)";
    constexpr i32 ScreenW = 1280, ScreenH = 720;
    for (const bool windowManager : {false, true}) {
        SCOPED_TRACE(windowManager ? "with a window manager" : "without a window manager");
        VirtualXServer x(ScreenW, ScreenH);
        ASSERT_TRUE(x.running()) << "Xvfb did not start";
        if (windowManager) {
            ASSERT_TRUE(x.startWindowManager()) << "openbox did not start";
        }
        WindowedGame run(x);
        ASSERT_TRUE(waitForTheMenu(*run.game, run.dataHome)) << "the game ended before its menu showed";
        Rect frame, client;
        const bool fits = waitFor(
            [&] {
                return x.findFrame(frame) && x.findWindow(client) && frame.x >= 0 && frame.y >= 0 &&
                       frame.x + frame.w <= ScreenW && frame.y + frame.h <= ScreenH;
            },
            MenuSeconds);
        EXPECT_TRUE(fits) << "the window at " << frame.x << "," << frame.y << " " << frame.w << "x"
                          << frame.h;
        EXPECT_EQ(frame.h, ScreenH);
        EXPECT_LE(std::abs(client.w * 3 - client.h * 4), 3) << client.w << "x" << client.h;
        if (!windowManager) {
            EXPECT_EQ(client, (Rect{160, 0, 960, 720}));
        }
    }
}

// The window manager offers the maximise button; maximised, the window goes full screen, and Alt+Enter
// brings it back where it stood, not maximised. A size the player drags the window to is undone.
TEST(OnAnXServer, TheMaximiseButtonSwitchesToFullScreenAndAnyOtherSizeIsUndone) {
    if (!VirtualXServer::installed() || !VirtualXServer::installed("openbox"))
        GTEST_SKIP() << "Xvfb or openbox is not installed (tools/setup.sh installs them)";
    VirtualXServer x(1280, 1024);
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    ASSERT_TRUE(x.startWindowManager()) << "openbox did not start";
    WindowedGame run(x);
    ASSERT_TRUE(waitForTheMenu(*run.game, run.dataHome)) << "the game ended before its menu showed";
    Rect window;
    ASSERT_TRUE(waitForWindow(x, window, [](const Rect& w) { return w.w == BackW && w.h == BackH; }));
    const Rect windowed = window;
    EXPECT_TRUE(x.offers("_NET_WM_ACTION_MAXIMIZE_HORZ") && x.offers("_NET_WM_ACTION_MAXIMIZE_VERT"));

    ASSERT_TRUE(x.resize(800, 600)) << "the window manager did not resize the window";
    EXPECT_TRUE(waitForWindow(x, window, [&](const Rect& w) { return w == windowed; }))
        << window.x << "," << window.y << " " << window.w << "x" << window.h;

    x.maximise();
    ASSERT_TRUE(waitForWindow(x, window, [&x](const Rect& w) { return coversTheScreen(x, w); }))
        << "no full screen after maximising: " << window.x << "," << window.y << " " << window.w << "x"
        << window.h;
    EXPECT_TRUE(x.isInState("_NET_WM_STATE_FULLSCREEN"));
    x.tapAltEnter();
    EXPECT_TRUE(waitForWindow(x, window, [&](const Rect& w) { return w == windowed; }))
        << window.x << "," << window.y << " " << window.w << "x" << window.h;
    EXPECT_FALSE(x.isInState("_NET_WM_STATE_MAXIMIZED_VERT") || x.isInState("_NET_WM_STATE_FULLSCREEN"));
    EXPECT_TRUE(x.offers("_NET_WM_ACTION_MAXIMIZE_HORZ"));
    EXPECT_FALSE(run.game->ended());
}

// What a second copy of the game on the first one's data home, started on the display, writes to
// stderr; it ends with 1.
std::string secondCopySays(WindowedGame& first, const std::string& display) {
    const std::string printed = first.dataDir.path() + "second-copy.txt";
    GameProcess second(first.folder.program(), display, first.dataHome, printed);
    EXPECT_TRUE(second.started());
    EXPECT_TRUE(waitFor([&] { return second.ended(); }, StartSeconds));
    EXPECT_TRUE(WIFEXITED(second.status()) && WEXITSTATUS(second.status()) == 1) << second.status();
    return GameHome::readFile(printed);
}

// A second copy on the same data home says on stderr that the game runs and ends with 1; the first
// copy's window comes in front of the window that covered it, with the keyboard.
TEST(OnAnXServer, ASecondCopySaysTheGameRunsAndBringsTheFirstCopysWindowToTheFront) {
    if (!VirtualXServer::installed() || !VirtualXServer::installed("openbox"))
        GTEST_SKIP() << "Xvfb or openbox is not installed (tools/setup.sh installs them)";
    for (const bool windowManager : {false, true}) {
        SCOPED_TRACE(windowManager ? "with a window manager" : "without a window manager");
        VirtualXServer x(1280, 1024);
        ASSERT_TRUE(x.running()) << "Xvfb did not start";
        if (windowManager) {
            ASSERT_TRUE(x.startWindowManager()) << "openbox did not start";
        }
        WindowedGame first(x);
        ASSERT_TRUE(waitForTheMenu(*first.game, first.dataHome)) << "the game ended before its menu showed";
        ASSERT_TRUE(x.cover());
        ASSERT_FALSE(x.applicationInFront());

        EXPECT_EQ(secondCopySays(first, x.name()), "RVH is already running with the data in \"" +
                                                       GameHome::userDataFolder(first.dataHome) +
                                                       "\": its window is brought to the front.\n");
        EXPECT_TRUE(waitFor([&] { return x.applicationInFront(); }, MenuSeconds));
        EXPECT_FALSE(first.game->ended());
    }
}

// A second copy on the same data home but on another display cannot bring the first copy's window to
// the front: it says that the game runs with that data and on which display, and ends with 1.
TEST(OnAnXServer, ASecondCopyOnAnotherDisplayNamesTheFirstCopysDisplay) {
    if (!VirtualXServer::installed())
        GTEST_SKIP() << "Xvfb is not installed (tools/setup.sh installs it)";
    VirtualXServer x(1280, 1024), other(1024, 768);
    ASSERT_TRUE(x.running() && other.running()) << "Xvfb did not start";
    WindowedGame first(x);
    ASSERT_TRUE(waitForTheMenu(*first.game, first.dataHome)) << "the game ended before its menu showed";

    EXPECT_EQ(secondCopySays(first, other.name()), "RVH is already running with the data in \"" +
                                                       GameHome::userDataFolder(first.dataHome) +
                                                       "\", on the display \"" + x.name() + "\".\n");
    Rect window;
    EXPECT_FALSE(other.findWindow(window));
    EXPECT_FALSE(first.game->ended());
}

// The scenario runner on the X server, with a data home of its own: the scenario plays up to where it
// hands the game over to the X server's keyboard and mouse, and then reports what it watches.
class ScenarioRun {
public:
    ScenarioRun(VirtualXServer& x, const std::string& scenario,
                const std::function<void(const std::string& dataHome)>& prepare = {})
        : m_dataHome(m_dataDir.path() + "data/") {
        if (prepare)
            prepare(m_dataHome);
        m_runner.emplace(m_folder.path(), m_dataHome, std::vector<std::string>{scenario},
                         onTheXServer(x.name(), m_dataHome));
    }
    bool waitForLine(const std::string& line, double seconds) {
        return waitForLines(seconds, [&] {
            return std::find(m_runner->lines().begin(), m_runner->lines().end(), line) !=
                   m_runner->lines().end();
        });
    }
    // The value of what the runner watches as last reported; none before the first report.
    std::optional<std::string> latest(const std::string& watched) {
        m_runner->readLines();
        const std::string prefix = watched + " ";
        const std::vector<std::string>& lines = m_runner->lines();
        const auto last = std::find_if(lines.rbegin(), lines.rend(),
                                       [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
        return last == lines.rend() ? std::nullopt : std::optional(last->substr(prefix.size()));
    }
    bool waitForLatest(const std::string& watched, const std::string& value, double seconds) {
        return waitForLines(seconds, [&] { return latest(watched) == value; });
    }
    // The game's mouse position as last reported.
    std::optional<Point> mouse() {
        Point at;
        const std::optional<std::string> text = latest("mouse");
        if (!text || std::sscanf(text->c_str(), "%d %d", &at.x, &at.y) != 2)
            return std::nullopt;
        return at;
    }
    bool waitForMouse(Point wanted, double seconds) {
        return waitForLines(seconds, [&] {
            const std::optional<Point> at = mouse();
            return at && at->x == wanted.x && at->y == wanted.y;
        });
    }
    // The item last reported carried.
    std::string carried() { return latest("carried").value_or(""); }
    std::string lastLine() const { return m_runner->lines().empty() ? "" : m_runner->lines().back(); }

private:
    // Also stops once the game has ended.
    bool waitForLines(double seconds, const std::function<bool()>& seen) {
        return waitFor(
                   [&] {
                       m_runner->readLines();
                       return seen() || lastLine().rfind("exit ", 0) == 0;
                   },
                   seconds) &&
               seen();
    }

    TempDir m_dataDir;
    std::string m_dataHome;
    GameFolder m_folder;
    std::optional<RunnerProcess> m_runner;
};

// A first start asks for the player's name, full screen. Alt+Enter pressed and let go as quickly as a
// tool or a quick hand does it, its four key events one right after the other, or Alt a frame or so
// before the rest, switches the display each time and never reaches the name box; Enter alone then
// makes the player of the name typed.
TEST(OnAnXServerWithoutAWindowManager, EveryQuickAltEnterSwitchesTheDisplayAndNoneReachesTheNameBox) {
    if (!VirtualXServer::installed())
        GTEST_SKIP() << "Xvfb is not installed (tools/setup.sh installs it)";
    VirtualXServer x(1280, 1024);
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    ScenarioRun run(x, "name-box");
    ASSERT_TRUE(run.waitForLine("step handed over", StartSeconds)) << run.lastLine();
    // Keys go to the window under the pointer on a server without a window manager; the screen's middle
    // lies inside the window in both forms.
    x.movePointer(x.width() / 2, x.height() / 2);
    x.typeKey(XK_a);
    ASSERT_TRUE(run.waitForLatest("name", "a", MenuSeconds)) << run.lastLine();
    ASSERT_EQ(run.latest("full screen"), "1");
    for (int n = 0; n < 20; ++n) {
        const bool toFullScreen = n % 2 == 1;
        x.quickAltEnter(n % 4 < 2 ? 0 : 20);
        Rect window;
        ASSERT_TRUE(run.waitForLatest("full screen", toFullScreen ? "1" : "0", MenuSeconds))
            << "Alt+Enter " << n + 1 << " did not switch; the game's last report: " << run.lastLine();
        EXPECT_TRUE(waitForWindow(x, window,
                                  [&](const Rect& w) {
                                      return toFullScreen ? coversTheScreen(x, w)
                                                          : w.w == BackW && w.h == BackH;
                                  }))
            << "after Alt+Enter " << n + 1 << ": " << window.w << "x" << window.h;
    }
    EXPECT_EQ(run.latest("name"), "a");
    EXPECT_EQ(run.latest("players"), "0");
    x.typeKey(XK_b);
    ASSERT_TRUE(run.waitForLatest("name", "ab", MenuSeconds)) << run.lastLine();
    x.typeKey(XK_Return);
    EXPECT_TRUE(run.waitForLatest("players", "1", MenuSeconds)) << run.lastLine();
}

// Typed as quickly as a tool types, faster than the frames come, the name box gets the keys in the
// order and case they were typed.
TEST(OnAnXServerWithoutAWindowManager, QuickTypingReachesTheNameBoxAsTyped) {
    if (!VirtualXServer::installed())
        GTEST_SKIP() << "Xvfb is not installed (tools/setup.sh installs it)";
    VirtualXServer x(1024, 768);
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    ScenarioRun run(x, "name-box");
    ASSERT_TRUE(run.waitForLine("step handed over", StartSeconds)) << run.lastLine();
    x.movePointer(x.width() / 2, x.height() / 2);
    for (const std::string text : {"Tester", "vera h"}) {
        x.typeText(text, 12);
        EXPECT_TRUE(run.waitForLatest("name", text, MenuSeconds)) << run.lastLine();
        x.typeText(std::string(text.size(), '\b'), 12);
        ASSERT_TRUE(run.waitForLatest("name", "", MenuSeconds)) << run.lastLine();
    }
}

// The same in a puzzle room's own text box: the lab's search terminal.
TEST(OnAnXServerWithoutAWindowManager, QuickTypingReachesThePuzzleRoomsBoxAsTyped) {
    if (!VirtualXServer::installed())
        GTEST_SKIP() << "Xvfb is not installed (tools/setup.sh installs it)";
    VirtualXServer x(1024, 768);
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    ScenarioRun run(x, "search-box", [](const std::string& dataHome) {
        writeProfile(dataHome, false);
        demo::writeCaseStartSave(GameHome::savesFolder(dataHome) + "RVH_Tester.save", "Lab");
    });
    ASSERT_TRUE(run.waitForLine("step handed over", StartSeconds)) << run.lastLine();
    x.movePointer(x.width() / 2, x.height() / 2);
    for (const std::string text : {"Holm", "5550103", "vera Holm"}) {
        x.typeText(text, 12);
        EXPECT_TRUE(run.waitForLatest("search box", text, MenuSeconds)) << run.lastLine();
        x.typeText(std::string(text.size(), '\b'), 12);
        ASSERT_TRUE(run.waitForLatest("search box", "", MenuSeconds)) << run.lastLine();
    }
}

// The back-buffer point that a screen point shows, through the window's picture rectangle.
Point backBufferAt(Point screen, const Rect& window) {
    const Rect picture = platform::presentRect(window.w, window.h, BackW, BackH);
    auto floorDiv = [](i64 a, i64 b) { return i32(a >= 0 ? a / b : -((-a + b - 1) / b)); };
    return {floorDiv(i64(screen.x - window.x - picture.x) * BackW, picture.w),
            floorDiv(i64(screen.y - window.y - picture.y) * BackH, picture.h)};
}

// The X server's pointer moved in steps of a few pixels from the screen point that shows the
// back-buffer point `from`: after each step the game's mouse stands where the pointer shows, and the
// pointer stays on that point.
void expectTheMouseFollows(VirtualXServer& x, ScenarioRun& run, Point from, Point step, int steps) {
    Rect window;
    ASSERT_TRUE(x.findWindow(window));
    const Point start = platform::backBufferToWindow(
        from, platform::presentRect(window.w, window.h, BackW, BackH), BackW, BackH);
    Point at{window.x + start.x, window.y + start.y};
    for (int n = 0; n <= steps; ++n, at.x += step.x, at.y += step.y) {
        x.movePointer(at.x, at.y);
        const Point wanted = backBufferAt(at, window);
        ASSERT_TRUE(run.waitForMouse(wanted, 10))
            << "step " << n << ": the pointer at " << at.x << "," << at.y << " shows " << wanted.x << ","
            << wanted.y << " in the window at " << window.x << "," << window.y << " " << window.w << "x"
            << window.h << "; the game's last report: " << run.lastLine() << "; the pointer now at "
            << x.pointer().x << "," << x.pointer().y;
        // A change of the mouse mode puts the pointer on the pixel that shows the game's mouse, once.
        const Point stays = x.pointer(), shows = backBufferAt(stays, window);
        ASSERT_TRUE(shows.x == wanted.x && shows.y == wanted.y)
            << "step " << n << ": the pointer put at " << at.x << "," << at.y << " went to " << stays.x << ","
            << stays.y;
    }
    // Nothing pulls it back a while later either.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::optional<Point> last = run.mouse();
    const Point wanted = backBufferAt({at.x - step.x, at.y - step.y}, window);
    ASSERT_TRUE(last.has_value());
    EXPECT_TRUE(last->x == wanted.x && last->y == wanted.y) << last->x << "," << last->y;
}

// Alt+Enter with the pointer over the picture: once the window stands in its new form, the pointer
// shows the back-buffer point it showed before, wherever the window system put it meanwhile, and the
// game's mouse stands on that point.
// A late window manager is kept from running for a second and a half once the game has switched, as a
// busy machine may keep it.
void switchKeepingThePointer(VirtualXServer& x, ScenarioRun& run, const char* form,
                             const std::function<bool(const Rect&)>& inForm, bool lateWindowManager = false) {
    Rect window;
    ASSERT_TRUE(x.findWindow(window));
    const Point pointer = x.pointer(), before = backBufferAt(pointer, window);
    const std::optional<std::string> fullScreenBefore = run.latest("full screen");
    x.holdWindowManager(lateWindowManager);
    x.tapAltEnter();
    if (lateWindowManager) {
        EXPECT_TRUE(waitFor([&] { return run.latest("full screen") != fullScreenBefore; }, MenuSeconds))
            << "the game did not switch";
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        x.holdWindowManager(false);
    }
    ASSERT_TRUE(waitForWindow(x, window, inForm)) << "no " << form << " after Alt+Enter: " << window.x << ","
                                                  << window.y << " " << window.w << "x" << window.h;
    Point shows;
    EXPECT_TRUE(waitFor(
        [&] {
            x.findWindow(window);
            shows = backBufferAt(x.pointer(), window);
            return shows == before;
        },
        10))
        << "the pointer at " << pointer.x << "," << pointer.y << " showed " << before.x << "," << before.y
        << "; " << form << ", at " << x.pointer().x << "," << x.pointer().y << " it shows " << shows.x << ","
        << shows.y << " in the window at " << window.x << "," << window.y << " " << window.w << "x"
        << window.h;
    EXPECT_TRUE(run.waitForMouse(before, 10)) << "the game's last report: " << run.lastLine();
}

struct CarriedItem {
    const char* scenario;
    const char* item;
    const char* investigation;
    // Where the pointer starts, in the back buffer, and its step on the screen: a way through the room
    // that the item may take without letting go of it.
    Point from, step;
};
const CarriedItem kPipette{"carry-pipette", "PIPETKA", "Lab", {512, 420}, {0, 5}};
// Along the desk's top left, clear of the reach of the torch's light round the print.
const CarriedItem kTorch{"carry-torch", "TORCH", "Town", {300, 250}, {5, 2}};

// The runner played, windowed, to the puzzle room with the item carried.
std::unique_ptr<ScenarioRun> carryUpToTheHandOver(VirtualXServer& x, const CarriedItem& item) {
    auto run = std::make_unique<ScenarioRun>(x, item.scenario, [&item](const std::string& dataHome) {
        writeProfile(dataHome, false);
        demo::writeCaseStartSave(GameHome::savesFolder(dataHome) + "RVH_Tester.save", item.investigation);
    });
    EXPECT_TRUE(run->waitForLine("step handed over", StartSeconds)) << run->lastLine();
    return run;
}

// Windowed, then full screen after Alt+Enter.
void carryOnTheXServer(const CarriedItem& item, bool windowManager) {
    VirtualXServer x(1920, 1080);
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    if (windowManager) {
        ASSERT_TRUE(x.startWindowManager()) << "openbox did not start";
    }
    const std::unique_ptr<ScenarioRun> carried = carryUpToTheHandOver(x, item);
    ScenarioRun& run = *carried;
    ASSERT_FALSE(::testing::Test::HasFailure());
    Rect window;
    ASSERT_TRUE(x.findWindow(window));
    EXPECT_TRUE(window.x != 0 || window.y != 0) << "the window stands at the screen's corner";
    expectTheMouseFollows(x, run, item.from, item.step, 40);

    switchKeepingThePointer(x, run, "full screen", [&x](const Rect& w) { return coversTheScreen(x, w); });
    expectTheMouseFollows(x, run, item.from, item.step, 40);
    EXPECT_EQ(run.carried(), item.item) << "the item was let go on the way";

    switchKeepingThePointer(x, run, "1024 x 768 window",
                            [](const Rect& w) { return w.w == BackW && w.h == BackH; });
    EXPECT_EQ(run.carried(), item.item) << "the item was let go on the way back";
}

TEST(OnAnXServer, TheMouseFollowsThePointerWithThePipetteCarriedWithAWindowManager) {
    if (!VirtualXServer::installed() || !VirtualXServer::installed("openbox"))
        GTEST_SKIP() << "Xvfb or openbox is not installed (tools/setup.sh installs them)";
    carryOnTheXServer(kPipette, true);
}

TEST(OnAnXServer, TheMouseFollowsThePointerWithTheTorchCarriedWithAWindowManager) {
    if (!VirtualXServer::installed() || !VirtualXServer::installed("openbox"))
        GTEST_SKIP() << "Xvfb or openbox is not installed (tools/setup.sh installs them)";
    carryOnTheXServer(kTorch, true);
}

// A window manager kept from running for longer than a second, as on a busy machine, carries out
// Alt+Enter's change of form late, both ways: the pointer still goes back on the point of the picture
// it showed once the window stands in its new form, and the game's mouse stays there.
TEST(OnAnXServer, AltEnterKeepsThePointerOnItsPointWhenTheWindowManagerIsLate) {
    if (!VirtualXServer::installed() || !VirtualXServer::installed("openbox"))
        GTEST_SKIP() << "Xvfb or openbox is not installed (tools/setup.sh installs them)";
    VirtualXServer x(1920, 1080);
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    ASSERT_TRUE(x.startWindowManager()) << "openbox did not start";
    const std::unique_ptr<ScenarioRun> carried = carryUpToTheHandOver(x, kTorch);
    ScenarioRun& run = *carried;
    ASSERT_FALSE(::testing::Test::HasFailure());
    expectTheMouseFollows(x, run, kTorch.from, kTorch.step, 2);
    switchKeepingThePointer(
        x, run, "full screen", [&x](const Rect& w) { return coversTheScreen(x, w); }, true);
    switchKeepingThePointer(
        x, run, "1024 x 768 window", [](const Rect& w) { return w.w == BackW && w.h == BackH; }, true);
}

// The back buffer as a window of its size shows it on the screen, 0xRRGGBB words.
std::vector<u32> pictureOnScreen(VirtualXServer& x, const Rect& window) {
    const std::vector<u32> screen = x.readScreen();
    std::vector<u32> picture;
    for (i32 y = window.y; y < window.y + BackH && !screen.empty(); ++y) {
        const auto row = screen.begin() + std::ptrdiff_t(y) * x.width() + window.x;
        picture.insert(picture.end(), row, row + BackW);
    }
    return picture;
}

// A window manager that comes after the window shows frames it where it stands and moves it down under
// its title bar. On a screen of the window's own size that runs the bottom of the picture off the
// screen: the window then fits itself into the screen, frame and all, as large as the screen lets it
// be, centred, with the back buffer's 4:3, and stays so. Where the framed window still fits, it stays
// where the window manager put it. Either way it shows the picture whole while the window manager
// keeps the keyboard, and once a click on its title bar gives it the keyboard
// back, the game's mouse follows the pointer over the picture, with the item still carried.
TEST(OnAnXServer, AWindowManagerComingLateLeavesTheFramedWindowWholeOnTheScreen) {
    if (!VirtualXServer::installed() || !VirtualXServer::installed("openbox"))
        GTEST_SKIP() << "Xvfb or openbox is not installed (tools/setup.sh installs them)";
    for (const Point screen : {Point{BackW, BackH}, Point{1280, 1024}}) {
        SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
        VirtualXServer x(screen.x, screen.y);
        ASSERT_TRUE(x.running()) << "Xvfb did not start";
        const std::unique_ptr<ScenarioRun> carried = carryUpToTheHandOver(x, kPipette);
        ScenarioRun& run = *carried;
        ASSERT_FALSE(::testing::Test::HasFailure());
        Rect shown;
        ASSERT_TRUE(x.findWindow(shown) && shown.w == BackW && shown.h == BackH);
        expectTheMouseFollows(x, run, kPipette.from, kPipette.step, 2);
        const std::vector<u32> picture = pictureOnScreen(x, shown);

        ASSERT_TRUE(x.startWindowManager()) << "openbox did not start";
        // The window manager may give the size and the place in steps: the window counts once it has
        // stood whole on the screen, unmoved, for a second.
        Rect frame, window, stood;
        auto since = std::chrono::steady_clock::now();
        const bool settled = waitFor(
            [&] {
                const auto now = std::chrono::steady_clock::now();
                const bool whole = x.findFrame(frame) && x.findWindow(window) && frame != window &&
                                   frame.x >= 0 && frame.y >= 0 && frame.x + frame.w <= screen.x &&
                                   frame.y + frame.h <= screen.y;
                if (!whole || window != stood) {
                    stood = whole ? window : Rect{};
                    since = now;
                }
                return whole && now - since >= std::chrono::seconds(1);
            },
            MenuSeconds);
        ASSERT_TRUE(settled) << "the framed window at " << frame.x << "," << frame.y << " " << frame.w << "x"
                             << frame.h;
        if (screen.y == BackH) {
            EXPECT_LE(std::abs(window.w * 3 - window.h * 4), 3) << window.w << "x" << window.h;
            EXPECT_EQ(frame.y, 0);
            EXPECT_EQ(frame.h, screen.y);
            EXPECT_LE(std::abs(2 * frame.x + frame.w - screen.x), 1) << frame.x << " " << frame.w;
        } else {
            // Where the window manager put it as it framed it.
            const Rect framed{shown.x + window.x - frame.x, shown.y + window.y - frame.y, shown.w, shown.h};
            EXPECT_EQ(window, framed) << window.x << "," << window.y << " " << window.w << "x" << window.h;
        }

        // The window has lost the keyboard to the window manager, and the game stands still meanwhile:
        // the window shows the picture it showed.
        const std::vector<u32> screenNow = x.readScreen();
        ASSERT_EQ(screenNow.size(), size_t(screen.x) * size_t(screen.y));
        EXPECT_LE(mismatchedShare(picture, screenNow, screen.x, window), 0.1);

        x.movePointer(frame.x + frame.w / 2, frame.y + (window.y - frame.y) / 2);
        x.click();
        ASSERT_TRUE(waitFor([&] { return x.applicationInFront(); }, MenuSeconds))
            << "a click on the title bar did not give the window the keyboard";
        expectTheMouseFollows(x, run, kPipette.from, kPipette.step, 10);
        EXPECT_EQ(run.carried(), kPipette.item) << "the item was let go on the way";
    }
}

TEST(OnAnXServerWithoutAWindowManager, TheMouseFollowsThePointerWithThePipetteCarried) {
    if (!VirtualXServer::installed())
        GTEST_SKIP() << "Xvfb is not installed (tools/setup.sh installs it)";
    carryOnTheXServer(kPipette, false);
}

TEST(OnAnXServerWithoutAWindowManager, TheMouseFollowsThePointerWithTheTorchCarried) {
    if (!VirtualXServer::installed())
        GTEST_SKIP() << "Xvfb is not installed (tools/setup.sh installs it)";
    carryOnTheXServer(kTorch, false);
}

// The word machine's theme, offered as the last chance once the tokens ran out, windowed with a window
// manager: capitals typed as a player types them (Shift held, then the key) go into the cells as typed,
// the second after the right arrow has moved the selection on.
TEST(OnAnXServer, TheWordMachinesThemeTakesCapitalsTypedWithShift) {
    if (!VirtualXServer::installed() || !VirtualXServer::installed("openbox"))
        GTEST_SKIP() << "Xvfb or openbox is not installed (tools/setup.sh installs them)";
    VirtualXServer x(1280, 800);
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    ASSERT_TRUE(x.startWindowManager()) << "openbox did not start";
    ScenarioRun run(x, "theme-box", [](const std::string& dataHome) {
        writeProfile(dataHome, false);
        demo::writeCaseStartSave(GameHome::savesFolder(dataHome) + "RVH_Tester.save", "Town");
    });
    ASSERT_TRUE(run.waitForLine("step handed over", StartSeconds)) << run.lastLine();
    // The watched values are first reported a frame after the hand-over.
    ASSERT_TRUE(run.waitForLatest("theme", "CO  EE", MenuSeconds)) << run.lastLine();
    x.typeText("F", 12);
    ASSERT_TRUE(run.waitForLatest("theme", "COF EE", MenuSeconds)) << run.lastLine();
    x.typeKey(XK_Right);
    x.typeText("F", 12);
    EXPECT_TRUE(run.waitForLatest("theme", "COFFEE", MenuSeconds)) << run.lastLine();
}

} // namespace
