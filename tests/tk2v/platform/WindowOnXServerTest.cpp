// The window on an X server of the test's own (Xvfb) without a window manager, where the keyboard goes
// to the window under the pointer once the server has taken it from the window that had it.
#include "XServerWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>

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

} // namespace
