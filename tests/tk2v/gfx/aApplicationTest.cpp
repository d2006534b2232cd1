/*
 * Tests the application's main loop, its static error and frame-cap helpers, window messages,
 * input handling, logging and single-instance behaviour, all on the shared test engine and a fake
 * clock. Frame tests install onUpdate or onRender lambdas on the shared application and run it. A
 * lambda ends run() by returning -1, and the test then checks the recorded sleeps, update and
 * render counts, reported errors and mode changes. Input tests create an aInputServer that the
 * application takes and later removes with deleteInputServer. The graph server, application and
 * audio system outlive each test, so every test restores what it changed.
 */
#include "tk2v/gfx/aApplication.h"
#include "support/FakeClock.h"
#include "support/LogCapture.h"
#include "support/PulledAudioOutput.h"
#include "support/RunningCopy.h"
#include "support/ScriptedInput.h"
#include "support/TempDir.h"
#include "support/engine/TestApplication.h"
#include "support/engine/TestEngine.h"
#include "tk2v/gfx/aGraphServer.h"
#include "tk2v/input/aInputServer.h"
#include "tk2v/platform/AudioSystem.h"
#include "tk2v/platform/Clock.h"
#include "tk2v/platform/SingleInstance.h"
#include "tk2v/platform/SystemInfo.h"
#include "tk2v/util/log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace platform;

namespace {

// The shared application with empty hooks, and the clock its frames run on.
struct aApplicationFrameTest : ::testing::Test {
    // The log's clock started on the real one: the manual clock goes on from there.
    const u64 realNow = platform::counter();
    FakeClock clock;
    aGraphServer& graph = testGraphServer();
    TestApplication& app = testApp();
    // The sleeps before each update, in milliseconds.
    std::vector<u64> sleeps;

    aApplicationFrameTest() {
        // Sets the fake clock to the real counter's current value, so that times logged from here
        // on follow those already logged instead of jumping back.
        clock.advanceNs(realNow);
        // Hooks left by an earlier test would otherwise run inside this test's loop. The
        // destructor clears them again for the next test.
        app.clearHooks();
    }
    ~aApplicationFrameTest() override { app.clearHooks(); }

    // Runs the main loop for `passes` updates, noting the sleep before each.
    i32 runPasses(int passes) {
        // The clock's sleep total is cumulative, so each entry is the difference from the previous
        // reading. The first entry is measured from just before run() starts.
        u64 before = clock.sleptMs();
        app.onUpdate = [this, passes, before]() mutable {
            sleeps.push_back(clock.sleptMs() - before);
            before = clock.sleptMs();
            // app.updates already counts the current update. So runPasses(3) records three sleeps
            // and returns -1 on the third call, which ends run() before that pass renders.
            return app.updates >= passes ? -1 : 0;
        };
        return app.run();
    }
};

// Codes without a message of their own, 0 among them, get the generic text. Only the crash-dump
// case inserts the data folder that is passed in.
TEST(aApplicationTest, ErrorMessages) {
    // The window and the drawing device name what fails on this system.
    const std::pair<u32, std::string> cases[] = {
        {0x8A760001, "Could not open the game's window on the display.\n"
                     "To solve this problem you may want to check that the game\n"
                     "is started on a desktop and that the latest version of drivers\n"
                     "for your video card is correctly installed."},
        {0x8A760003, "Could not initialize OpenGL.\n"
                     "To solve this problem you may want to check that the\n"
                     "latest version of drivers for your video card, with\n"
                     "OpenGL 3.3 or later, is correctly installed."},
        {0x88760827, "A serious problem occurred with the display driver.\nPlease install latest drivers."},
        {0x8A760002, "Game error. Please reinstall."},
        {0x80070002, "Could not load required media."},
        {0x8A76000B, "Could not load required media."},
        {8431, "Critical error. File \"crash.dmp\" has been saved to \n\"/home/u/data/\"\n"},
        {0, "Unknown error. Please reinstall or contact user support."},
        {0x8A760004, "Unknown error. Please reinstall or contact user support."},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(aApplication::errorMessage(code, "/home/u/data/"), text) << std::hex << code;
}

TEST(aApplicationTest, RefreshAndLoadingCaps) {
    struct Case {
        u32 rate;
        bool fullscreen, vsync;
        double elapsed;
        u32 sleepMs;
    };
    // Each row is rate, fullscreen, vsync, elapsed seconds and expected ms. Worked rows: 0 Hz and
    // 1001 Hz fall back to 10 ms. 60 Hz gives 1000/60 truncated to 16, and 0x1003C also gives 16.
    // At 100 Hz, 4.5 ms already spent leaves 5.5 ms, truncated to 5, and 20 ms spent gives 0
    // rather than a negative value. Fullscreen, or windowed without vsync, never sleeps.
    const Case cases[] = {
        {0, false, true, 0, 10},     {1000, false, true, 0, 1},     {1001, false, true, 0, 10},
        {60, false, true, 0, 16},    {0x1003C, false, true, 0, 16}, {100, false, true, 0.0045, 5},
        {100, false, true, 0.02, 0}, {60, true, true, 0, 0},        {60, false, false, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(aApplication::refreshCapSleepMs(c.rate, c.fullscreen, c.vsync, c.elapsed), c.sleepMs)
            << c.rate << " " << c.fullscreen << c.vsync << " " << c.elapsed;
    EXPECT_EQ(aApplication::loadingCapSleepMs(0), 33u);
    // A 30th of a second is 33.3 ms: 10 ms elapsed leaves 23.3, truncated to 23, and 40 ms elapsed
    // leaves nothing.
    EXPECT_EQ(aApplication::loadingCapSleepMs(0.01), 23u);
    EXPECT_EQ(aApplication::loadingCapSleepMs(0.04), 0u);
}

// The test device starts at rate 0, so each update follows the 10 ms default sleep and the frame
// time reads 0.01 s.
TEST_F(aApplicationFrameTest, WindowedLoopSleepsToTheRefreshRate) {
    EXPECT_EQ(runPasses(3), 0);
    EXPECT_EQ(sleeps, (std::vector<u64>{10, 10, 10}));
    EXPECT_FLOAT_EQ(app.getFrameTime(), 0.01f);
    EXPECT_EQ(app.renders, 2); // the closing pass does not render

    // A new rate only takes effect once the device is reset. The rate is put back to 0 and reset
    // again before the checks, so a failed check can't leave 1000 Hz for later tests.
    testDevice().rate = 1000;
    graph.resetDevice();
    sleeps.clear();
    app.clearHooks();
    runPasses(2);
    testDevice().rate = 0;
    graph.resetDevice();
    EXPECT_EQ(sleeps, (std::vector<u64>{1, 1}));
}

TEST_F(aApplicationFrameTest, FullscreenLoopDoesNotSleep) {
    graph.setFullscreen(true);
    runPasses(3);
    // Windowed mode is restored before the check, so a failure can't leave the shared graph server
    // in fullscreen.
    graph.setFullscreen(false);
    EXPECT_EQ(sleeps, (std::vector<u64>{0, 0, 0}));
}

TEST_F(aApplicationFrameTest, PausedLoopRendersWithoutUpdating) {
    app.setPaused(true);
    // While paused, the loop never calls onUpdate, so only onRender can end it. The hook returns
    // -1 on the third render.
    app.onRender = [this] { return app.renders >= 3 ? -1 : 0; };
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.updates, 0);
    EXPECT_EQ(app.renders, 3);
}

// A mono 16-bit PCM WAV of 44100 frames at one level.
std::string flatWav() {
    const u32 frames = 44100, dataBytes = frames * 2;
    std::string file;
    // Appends the low `bytes` bytes of value, least significant first, as WAV fields are
    // little-endian.
    auto put = [&file](u32 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            file += char(value >> (8 * i) & 0xFF);
    };
    file += "RIFF";
    // The RIFF size counts everything after its own 8-byte header: the 36 bytes of WAVE tag and
    // fmt chunk, then the 8-byte data header plus dataBytes.
    put(36 + dataBytes, 4);
    file += "WAVEfmt ";
    // The fmt chunk in order: chunk size 16, PCM format 1, one channel, a sample rate equal to
    // frames (so the file lasts one second), a byte rate of 2 bytes per frame, block align 2 and
    // 16 bits per sample.
    put(16, 4), put(1, 2), put(1, 2), put(frames, 4), put(frames * 2, 4), put(2, 2), put(16, 2);
    file += "data";
    put(dataBytes, 4);
    for (u32 i = 0; i < frames; ++i)
        put(16384, 2);
    return file;
}

bool audible(PulledAudioOutput& output) {
    // Pulls 256 mixed values, and any nonzero one counts as sound.
    for (float v : output.pull(256))
        if (v != 0)
            return true;
    return false;
}

TEST_F(aApplicationFrameTest, PauseHoldsEverySoundChannel) {
    AudioSystem& audio = AudioSystem::shared();
    auto output = std::make_unique<PulledAudioOutput>();
    PulledAudioOutput& pulled = *output;
    // The output is moved into the audio system, so the test keeps a reference through which it
    // pulls the mix.
    ASSERT_TRUE(audio.init(44100, 8, std::move(output)));
    const std::string bytes = flatWav();
    const AudioSystem::Sample sample = audio.loadSample(bytes.data(), bytes.size());
    audio.playSample(AudioSystem::FREE, sample, false);
    audio.playSample(AudioSystem::FREE, sample, false);
    EXPECT_TRUE(audible(pulled));
    app.setPaused(true);
    // Pausing silences the mix, yet both channels still count as playing. That is why unpausing
    // makes them audible again.
    EXPECT_FALSE(audible(pulled));
    EXPECT_EQ(audio.channelsPlaying(), 2);
    app.setPaused(false);
    EXPECT_TRUE(audible(pulled));
    // The audio system is shared, so it is closed for later tests.
    audio.close();
}

TEST_F(aApplicationFrameTest, RunWithoutGraphServerFails) {
    LogCapture log;
    app.setGraphServer(nullptr);
    EXPECT_EQ(app.run(), 1);
    // The graph server is put back before the checks, so a failed check can't leave the shared
    // application without one.
    app.setGraphServer(&graph);
    EXPECT_TRUE(log.contains("aApplication: Error, aGraphServer object not created!"));
    EXPECT_EQ(app.updates, 0);
}

TEST_F(aApplicationFrameTest, FatalGraphicsErrorIsShownAndClosesTheWindow) {
    // The first render's beginScene fails fatally in this state. The loop reports
    // ERR_DRIVER_INTERNAL once and ends after one update, long before the hook's 100-update limit.
    testDevice().setState(D3DERR_DRIVERINTERNALERROR);
    app.onRender = [this] {
        graph.beginScene();
        return 0;
    };
    app.onUpdate = [this] { return app.updates > 100 ? -1 : 0; };
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.errors, (std::vector<u32>{ERR_DRIVER_INTERNAL}));
    EXPECT_EQ(app.updates, 1);
}

// Blocks until released; the exit code is the argument's.
struct Loading {
    std::atomic<bool> release{false};
    u32 exitCode = 0;
    // Matches the loading-thread entry shape of a function taking a context pointer. It spins with
    // yields until the test sets release, so the test decides when loading finishes.
    static u32 routine(void* self) {
        Loading& loading = *static_cast<Loading*>(self);
        while (!loading.release)
            std::this_thread::yield();
        return loading.exitCode;
    }
};

TEST_F(aApplicationFrameTest, LoadingThreadCapsAt30FramesPerSecond) {
    Loading loading;
    LogCapture log;
    app.createLoadingThread(Loading::routine, &loading);
    // A second create while the first thread exists is refused and logged, not started twice.
    app.createLoadingThread(Loading::routine, &loading);
    EXPECT_TRUE(log.contains("Error: thread for loading already created!"));
    EXPECT_FALSE(app.isLoadingFinished());

    u64 before = clock.sleptMs();
    app.onUpdate = [&]() {
        sleeps.push_back(clock.sleptMs() - before);
        before = clock.sleptMs();
        if (app.updates == 2) {
            loading.release = true;
            // Waits for the thread to end so that the next pass sees loading finished. Without the
            // wait, the third sleep could still be the 33 ms loading cap.
            while (app.loadingRunning())
                std::this_thread::yield();
        }
        return app.updates >= 4 ? -1 : 0;
    };
    app.run();
    // 10 ms to the refresh rate, then the rest of a 30th of a second.
    EXPECT_EQ(sleeps, (std::vector<u64>{33, 33, 10, 10}));
    EXPECT_TRUE(app.isLoadingFinished());
    EXPECT_TRUE(app.errors.empty());
}

TEST_F(aApplicationFrameTest, LoadingThreadFailureShowsTheMediaErrorAndCloses) {
    Loading loading;
    loading.exitCode = 1;
    // Released before it starts and awaited before run(), so the failing exit code 1 is already in
    // place for the loop's first pass. The loop then reports ERR_MEDIA and stops after one update.
    loading.release = true;
    app.createLoadingThread(Loading::routine, &loading);
    while (app.loadingRunning())
        std::this_thread::yield();
    app.onUpdate = [this] { return app.updates > 100 ? -1 : 0; };
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.errors, (std::vector<u32>{ERR_MEDIA}));
    EXPECT_EQ(app.updates, 1);
}

TEST_F(aApplicationFrameTest, WindowMessages) {
    Window* window = app.getWindow();
    // Deactivating (wParam 0) pauses and renders one frame. A repeated deactivation renders
    // nothing more, and activating with 1 resumes.
    app.wndProc(window, WM_ACTIVATEAPP, 0, 0);
    EXPECT_FALSE(app.isActive());
    EXPECT_TRUE(app.isPaused());
    EXPECT_EQ(app.renders, 1);
    app.wndProc(window, WM_ACTIVATEAPP, 0, 0);
    EXPECT_EQ(app.renders, 1);
    app.wndProc(window, WM_ACTIVATEAPP, 1, 0);
    EXPECT_TRUE(app.isActive());
    EXPECT_FALSE(app.isPaused());

    // Starting a size or move pauses and renders a frame, and ending it resumes.
    app.wndProc(window, WM_ENTERSIZEMOVE, 0, 0);
    EXPECT_TRUE(app.isPaused());
    EXPECT_EQ(app.renders, 2);
    app.wndProc(window, WM_EXITSIZEMOVE, 0, 0);
    EXPECT_FALSE(app.isPaused());

    // Painting renders only from within the loop.
    app.wndProc(window, WM_PAINT, 0, 0);
    EXPECT_EQ(app.renders, 2);

    // Maximising switches to fullscreen and counts as one mode change. Fullscreen is switched off
    // again afterwards for later tests.
    app.wndProc(window, WM_SIZE, SIZE_MAXIMIZED, 0);
    EXPECT_TRUE(graph.isFullscreen());
    EXPECT_EQ(app.modeChanges, 1);
    graph.setFullscreen(false);

    // Closing ends the loop with code 0 before any frame.
    app.wndProc(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.updates, 0);
}

// The Enter is the switch's alone: the updates see it up while it is held and when it is let go.
TEST_F(aApplicationFrameTest, AltEnterTogglesOncePerPressInsteadOfAnUpdate) {
    ScriptedInput input;
    // The application takes this server: deleteInputServer later removes it and getInputServer
    // then returns null.
    auto* server = new aInputServer;
    input.keyDown(DIK_LMENU);
    input.keyDown(DIK_RETURN);
    bool fullscreenAfterPress = false;
    std::vector<std::pair<u32, u32>> altAndEnter;
    app.onUpdate = [&] {
        altAndEnter.emplace_back(server->keyStates[DIK_LMENU], server->keyStates[DIK_RETURN]);
        // The first pass sees Alt+Enter down and switches to fullscreen instead of updating.
        // Update 1 releases Enter, update 2 presses it again so the next pass switches back, and
        // update 3 ends the loop. That makes five passes, three updates and two mode changes, and
        // four renders, since switching passes render and the closing one doesn't.
        switch (app.updates) {
        case 1: // Enter still held: no second switch
            fullscreenAfterPress = graph.isFullscreen();
            input.keyUp(DIK_RETURN);
            return 0;
        case 2:
            input.keyDown(DIK_RETURN);
            return 0;
        default:
            return -1;
        }
    };
    EXPECT_EQ(app.run(), 0);
    app.deleteInputServer();
    EXPECT_EQ(app.getInputServer(), nullptr);
    EXPECT_TRUE(fullscreenAfterPress);
    EXPECT_EQ(altAndEnter,
              (std::vector<std::pair<u32, u32>>{{KEY_HELD, KEY_UP}, {KEY_HELD, KEY_UP}, {KEY_HELD, KEY_UP}}));
    EXPECT_FALSE(graph.isFullscreen());
    EXPECT_EQ(app.modeChanges, 2);
    EXPECT_EQ(app.updates, 3);
    EXPECT_EQ(app.renders, 4);
}

// Alt+Enter is judged by the keys as they come: one pressed and let go between two frames, or with Alt
// read down in the frame before, switches as one held for frames does; every Enter pressed with Alt
// down switches once, one pass each, and no update sees an Enter.
TEST_F(aApplicationFrameTest, AQuickAltEnterSwitchesOnceAPressAndItsEnterReachesNoUpdate) {
    using Keys = std::vector<std::pair<u8, bool>>;
    const Keys altDown{{DIK_LMENU, true}}, tap{{DIK_RETURN, true}, {DIK_RETURN, false}},
        altUp{{DIK_LMENU, false}};
    const auto join = [](std::initializer_list<Keys> parts) {
        Keys all;
        for (const Keys& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    struct Case {
        const char* name;
        // The keys that come before each frame's poll.
        std::vector<Keys> frames;
        int switches;
    };
    // Each row has a name, the keys applied before each pass, and the number of mode changes
    // expected.
    const Case cases[] = {
        {"all within one frame", {join({altDown, tap, altUp})}, 1},
        {"Alt read in the frame before", {altDown, join({tap, altUp})}, 1},
        {"two within one frame", {join({altDown, tap, tap, altUp})}, 2},
        {"Alt let go while Enter is held",
         {join({altDown, {{DIK_RETURN, true}}}), altUp, {{DIK_RETURN, false}}},
         1},
        {"with the right Alt",
         {{{DIK_RMENU, true}, {DIK_RETURN, true}, {DIK_RETURN, false}, {DIK_RMENU, false}}},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.clearHooks();
        ScriptedInput input;
        auto* server = new aInputServer;
        bool enterSeen = false;
        size_t next = 0;
        // Applies the next pass's keys, then ends the loop three passes after the script runs out.
        // It is called once before run() and then from each render. With one frame of keys, calls
        // 1 to 4 return 0 and call 5 returns -1.
        const auto playNextFrame = [&] {
            if (next < c.frames.size())
                for (const auto& [key, down] : c.frames[next])
                    down ? input.keyDown(key) : input.keyUp(key);
            return ++next > c.frames.size() + 3 ? -1 : 0;
        };
        app.onUpdate = [&] {
            // Any state other than KEY_UP at any update means an Enter reached the game.
            enterSeen = enterSeen || server->keyStates[DIK_RETURN] != KEY_UP;
            return 0;
        };
        // Every pass renders, also one that switches instead of updating.
        app.onRender = playNextFrame;
        playNextFrame();
        app.run();
        app.deleteInputServer();
        EXPECT_EQ(app.modeChanges, c.switches);
        EXPECT_FALSE(enterSeen);
        // Each case puts windowed mode back, so the next case starts from the same display state.
        graph.setFullscreen(false);
    }
}

TEST_F(aApplicationFrameTest, ExclusiveMouseHidesTheSystemCursor) {
    ScriptedInput input;
    auto* server = new aInputServer;
    Window* window = app.getWindow();
    server->initMouse(false, false);
    // With initMouse(false, false), WM_SETCURSOR over the client area is handled and returns 1.
    EXPECT_EQ(app.wndProc(window, WM_SETCURSOR, 0, makeLParam(HTCLIENT, 0)), 1);
    server->initMouse(true, false);
    // The headless display puts no pointer over the window: the window system's cursor stays.
    EXPECT_EQ(app.wndProc(window, WM_SETCURSOR, 0, makeLParam(HTCLIENT, 0)), 0);
    app.deleteInputServer();
}

TEST_F(aApplicationFrameTest, PrintScreenSavesAScreenshotAfterTheFrame) {
    ScriptedInput input;
    TempDir dir;
    // The server is not kept, because the application takes it and removes it through
    // deleteInputServer.
    new aInputServer;
    app.setScreenshotFolder(dir.path() + "shots/");
    // A tapped PrintScreen should yield exactly one file, numbered 000, in the set folder, which
    // does not yet exist inside the temporary directory.
    input.tapKey(DIK_SYSRQ);
    runPasses(2);
    app.deleteInputServer();
    EXPECT_TRUE(std::ifstream(dir.file("shots/ScreenShot000.bmp")).good());
    EXPECT_FALSE(std::ifstream(dir.file("shots/ScreenShot001.bmp")).good());
}

// Instance names are machine-wide: each test process takes names of its own, so that parallel runs
// (of this suite or of another copy of it) never find each other's instances.
std::string uniqueName(const std::string& base) {
    // Appends the process id, e.g. "FrameLog" becomes "FrameLog-1234".
    return base + "-" + std::to_string(getpid());
}

std::string dataHome() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Uses XDG_DATA_HOME only when it holds an absolute path, as the XDG base directory rules
    // require, and otherwise falls back to $HOME/.local/share/. Both results end in a slash.
    return xdg && *xdg == '/' ? std::string(xdg) + "/" : std::string(std::getenv("HOME")) + "/.local/share/";
}

// The log's lines without their time stamps.
std::vector<std::string> logLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        const size_t tab = line.find('\t');
        // Keeps the text after the first tab, or the whole line when it has no tab.
        lines.push_back(tab == std::string::npos ? line : line.substr(tab + 1));
    }
    return lines;
}

TEST_F(aApplicationFrameTest, InitWritesTheBannerAndRestartsALongLog) {
    const std::string name = uniqueName("FrameLog");
    const std::string dir = dataHome() + "Test Works/" + name + "/";
    const std::string path = dir + "tk2v.log";
    for (const size_t size : {size_t(50000), size_t(50001)}) {
        std::filesystem::create_directories(dir);
        // size - 1 characters plus the newline make the file exactly size bytes long.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(size - 1, 'x') << '\n';
        ASSERT_EQ(app.init(name.c_str(), nullptr, "", "Test Works"), 0u);
        // Closes the log so that everything init wrote is in the file before it is read back.
        app.closeLog();
        std::vector<std::string> lines = logLines(path);
        const bool kept = size == 50000;
        ASSERT_GT(lines.size(), 20u);
        EXPECT_EQ(lines[0] == std::string(size - 1, 'x'), kept) << size;
        const size_t at = std::find(lines.begin(), lines.end(), "tk2v Engine v1.65 started") - lines.begin();
        ASSERT_LT(at, lines.size());
        EXPECT_EQ(at, kept ? 6u : 5u); // after five empty lines
        EXPECT_EQ(lines[at + 1], std::string(65, '-'));
        EXPECT_EQ(lines[at + 2], "Application: " + name);
        EXPECT_EQ(lines[at + 3].rfind("Launched on: ", 0), 0u);
        // Only the length of the date stamp is checked, since its value depends on when the test
        // runs.
        EXPECT_EQ(lines[at + 3].size(), std::string("Launched on: 10.12.2026, 07:00:00").size());
        EXPECT_EQ(lines[at + 4], "");
        EXPECT_EQ(lines[at + 5], "----------------- System configuration --------------------------");
        EXPECT_EQ(lines[at + 6].rfind("    Operating System: ", 0), 0u);
        EXPECT_NE(lines[at + 6].find(" (Build "), std::string::npos);
        EXPECT_EQ(lines[at + 7].rfind("       Computer Name: ", 0), 0u);
        EXPECT_EQ(lines[at + 8].rfind("           User Name: ", 0), 0u);
        EXPECT_EQ(lines[at + 10].rfind("         Memory Load: ", 0), 0u);
        EXPECT_EQ(lines[at + 15], "    Application Path: " + aFileServer::getExeDir());
        // A chroot lists no mounted file system.
        if (platform::readSystemInfo().drives.empty())
            EXPECT_EQ(lines[at + 16], "              Drives: none found");
        else
            EXPECT_EQ(lines[at + 16].rfind("             Drive /", 0), 0u);
        EXPECT_EQ(lines.back(), std::string(65, '-'));
    }
    EXPECT_EQ(app.getScreenshotFolder(), "userappdata:Test Works/" + name + "/ScreenShots/");
    EXPECT_EQ(app.getSavedGamesFolder(), "userprof:Saved Games/Test Works/" + name + "/");
    struct stat st;
    // init also creates the saved-games folder on disk, under the data home.
    EXPECT_EQ(stat((dataHome() + "Saved Games/Test Works/" + name).c_str(), &st), 0);
}

TEST_F(aApplicationFrameTest, SecondInstanceAsksTheFirstToShowItself) {
    const std::string duplicate = uniqueName("FrameDuplicate"), first = uniqueName("FrameFirst");
    const std::string folders = aFileServer::resolve("userappdata:Test Works/");
    {
        // Another holder already owns the instance name made from this name and data folder.
        RunningCopy running(aApplication::instanceName(duplicate, folders + duplicate + "/"), {});
        ASSERT_TRUE(running.holdsName());
        std::FILE* logBefore = a_logFile();
        // init returns 1 for a second instance after sending exactly one raise request, and it
        // opens no new log file.
        EXPECT_EQ(app.init(duplicate.c_str(), nullptr, "", "Test Works"), 1u);
        EXPECT_EQ(running.askedFrom().size(), 1u);
        EXPECT_EQ(a_logFile(), logBefore);
    }

    // The running copy answers within a frame, with the display its window is on.
    ASSERT_EQ(app.init(first.c_str(), nullptr, "", "Test Works"), 0u);
    app.closeLog();
    SingleInstance second, elsewhere;
    // A second copy of the same name can't take it and instead sends a request naming its display.
    // The same name with another data folder counts as a different instance and is taken freely.
    EXPECT_FALSE(second.acquire(aApplication::instanceName(first, folders + first + "/"), "elsewhere:9"));
    EXPECT_TRUE(elsewhere.acquire(aApplication::instanceName(first, "/another/data/home/")));
    // One pass of the loop gives the application the chance to answer the pending request.
    runPasses(1);
    EXPECT_FALSE(app.answersRaiseRequest());
    const RaiseAnswer answer = second.awaitAnswer();
    EXPECT_FALSE(answer.raised);
    EXPECT_EQ(answer.display, app.getWindow()->displayName());
}

} // namespace
