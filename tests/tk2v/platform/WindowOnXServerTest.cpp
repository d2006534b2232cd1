// The window on an X server of the test's own (Xvfb) without a window manager, where the keyboard goes
// to the window under the pointer once the server has taken it from the window that had it; and a
// window manager started after the window shows, which frames it where it stands.
#include "XServerWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

using namespace platform;

namespace {

constexpr i32 ScreenW = 320, ScreenH = 240;

// Reads the window's messages until it says it became active (or inactive), for a few seconds at most.
bool waitForActivation(Window& window, bool active) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    WindowMessage message;
    while (std::chrono::steady_clock::now() < deadline) {
        if (!window.peek(message)) {
            SDL_Delay(10);
            continue;
        }
        if (message.id == WM_ACTIVATEAPP && (message.wparam == 1) == active)
            return true;
    }
    return false;
}

// Reads the window's messages until `done` holds, for the seconds given at most; whether it held.
bool readMessagesUntil(Window& window, const std::function<bool()>& done, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    WindowMessage message;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        while (window.peek(message)) {
        }
        SDL_Delay(10);
    }
    return true;
}

TEST(WindowOnAnXServer, AKeyOrClickReachingItUnfocusedTakesTheFocusBack) {
    if (!VirtualXServer::installed())
        GTEST_SKIP() << "Xvfb is not installed (tools/setup.sh installs it)";
    VirtualXServer x(ScreenW, ScreenH);
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    std::unique_ptr<Window> window = gfxtest::windowOnXServer(x, "focus test");
    ASSERT_TRUE(window);
    if (!gfxtest::sdlOnX11())
        GTEST_SKIP() << "SDL's video runs on another driver in this process";
    window->show();
    ASSERT_TRUE(waitForActivation(*window, true)) << "the shown window never had the keyboard";
    x.movePointer(ScreenW / 2, ScreenH / 2);

    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "a key" : "a click");
        x.giveKeyboardToThePointer();
        ASSERT_TRUE(waitForActivation(*window, false));
        if (byKey)
            x.tapPrintScreen();
        else
            x.click();
        EXPECT_TRUE(waitForActivation(*window, true));
    }
}

struct LateManager {
    const char* name;
    bool fullScreen;
    Rect client;
    int refits;
};

// A window manager started after the window shows frames it where it stands, and moves it down under
// its title bar. Where the window and its frame then run off the screen, the window asks its owner to
// place it again, once: an owner that leaves it where it is is not asked again and again. Where they
// still fit, and full screen, it asks nothing.
TEST(WindowOnAnXServer, AWindowManagerComingLateAsksForARefitOnceWhereTheFramedWindowRunsOffTheScreen) {
    if (!VirtualXServer::installed() || !VirtualXServer::installed("openbox"))
        GTEST_SKIP() << "Xvfb or openbox is not installed (tools/setup.sh installs them)";
    const LateManager cases[] = {
        {"over the whole screen", false, {0, 0, ScreenW, ScreenH}, 1},
        {"in the middle", false, {80, 60, 160, 120}, 0},
        {"full screen", true, {0, 0, ScreenW, ScreenH}, 0},
    };
    for (const LateManager& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualXServer x(ScreenW, ScreenH);
        ASSERT_TRUE(x.running()) << "Xvfb did not start";
        std::unique_ptr<Window> window = gfxtest::windowOnXServer(x, "refit test", false);
        ASSERT_TRUE(window);
        if (!gfxtest::sdlOnX11())
            GTEST_SKIP() << "SDL's video runs on another driver in this process";
        int refits = 0;
        window->setRefit([&refits] { ++refits; });
        if (c.fullScreen)
            window->setFullscreen();
        else
            window->setWindowed(c.client);
        window->show();
        Rect client;
        ASSERT_TRUE(readMessagesUntil(
            *window, [&] { return x.findWindow(client) && client == c.client; }, 5))
            << "the window at " << client.x << "," << client.y << " " << client.w << "x" << client.h;

        ASSERT_TRUE(x.startWindowManager()) << "openbox did not start";
        ASSERT_TRUE(readMessagesUntil(
            *window, [&] { return x.offers("_NET_WM_ACTION_CLOSE"); }, 5))
            << "openbox did not take the window";
        // What the window manager does as it takes the window reaches the window meanwhile.
        readMessagesUntil(
            *window, [] { return false; }, 1);
        EXPECT_EQ(refits, c.refits);
    }
}

} // namespace
