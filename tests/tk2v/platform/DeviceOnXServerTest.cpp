// The device on an X server of the test's own (Xvfb) with Mesa's software rasteriser, where a present
// copies only the areas of the window that changed: after each present the screen holds what a present
// of the whole picture gives. So does the one present after the window changed its size, as a window
// in the background gets it when the window system shows it again.
#include "GfxTestUtil.h"
#include "XServerWindow.h"
#include "tk2v/platform/GlDevice.h"
#include "tk2v/platform/Window.h"

#include <algorithm>
#include <memory>
#include <string>

using namespace platform;
using namespace gfxtest;

namespace {

constexpr i32 ScreenW = 640, ScreenH = 480;

// The pixels where two screens differ by more than the rounding of the rasteriser's paths (a picture
// scissored to part of a tile is filtered on another path than a whole tile), and the rectangle around
// them.
std::string differences(const std::vector<u32>& a, const std::vector<u32>& b) {
    if (a.size() != b.size())
        return "screens of different sizes";
    int count = 0;
    Rect box{ScreenW, ScreenH, 0, 0};
    i32 right = -1, bottom = -1;
    for (size_t i = 0; i < a.size(); ++i)
        if (!near(a[i], b[i], 4)) {
            ++count;
            const i32 x = i32(i % ScreenW), y = i32(i / ScreenW);
            box.x = std::min(box.x, x);
            box.y = std::min(box.y, y);
            right = std::max(right, x);
            bottom = std::max(bottom, y);
        }
    if (count == 0)
        return "";
    return std::to_string(count) + " pixels in " + std::to_string(box.x) + "," + std::to_string(box.y) +
           " .. " + std::to_string(right) + "," + std::to_string(bottom);
}

// A 64 x 48 device in a window over the whole screen of an X server of the test's own.
class DeviceOnAnXServer : public testing::Test {
protected:
    void SetUp() override {
        if (!VirtualXServer::installed())
            GTEST_SKIP() << "Xvfb is not installed (tools/setup.sh installs it)";
        x = std::make_unique<VirtualXServer>(ScreenW, ScreenH);
        ASSERT_TRUE(x->running()) << "Xvfb did not start";
        window = windowOnXServer(*x, "device test");
        ASSERT_TRUE(window);
        if (!sdlOnX11())
            GTEST_SKIP() << "SDL's video runs on another driver in this process";
        Result result = E_FAIL;
        device = createGraphicsDevice(*window, {64, 48, 0}, result);
        ASSERT_TRUE(device) << std::hex << result;
    }

    std::unique_ptr<VirtualXServer> x;
    std::unique_ptr<Window> window;
    std::unique_ptr<GraphicsDevice> device;
};

// Frames of a 64 x 48 back buffer shown scaled (filtered) in a window over the whole screen, each moving a
// glass square and a small opaque one a little and clearing a small viewport to another colour: most
// presents are drawn in part.
TEST_F(DeviceOnAnXServer, APresentOfTheChangedAreasLeavesTheScreenAsAWholePresentDoes) {
    auto& gl = dynamic_cast<GlDevice&>(*device);
    ASSERT_TRUE(gl.copiesAreas()) << device->adapterInfo().renderer;
    auto scenery = scenery64x48(), glass = glass8x8();
    auto opaque = solid(0xFF2040C0, 3, 2);
    auto frame = [&](int f) {
        device->beginScene();
        SpriteBatch batch(*device);
        batch.draw(*scenery, at(0, 0, *scenery));
        batch.draw(*glass, at(f32(f % 60) - 4, f32(f % 23) * 2, *glass));
        batch.draw(*opaque, at(f32(63 - f % 64), 45 - f32(f % 7), *opaque));
        // A clear inside a viewport changes its pixels right up to the viewport's edge.
        device->setViewport({21, 30, 9, 7});
        device->clear(0xFF000000u | u32(f * 40 % 256) << 16 | 0xFF);
        device->setViewport({0, 0, 64, 48});
        device->endScene();
        ASSERT_EQ(device->present(), S_OK);
    };
    const u64 inPart = gl.framesDrawnInPart();
    for (int f = 0; f < 40; ++f) {
        SCOPED_TRACE(f);
        frame(f);
        const std::vector<u32> copied = x->readScreen();
        // The same frame again, kept as it stands, but the window's pixels lost: presented whole.
        exposeWindow(*window);
        frame(f);
        const std::vector<u32> whole = x->readScreen();
        ASSERT_EQ(differences(whole, copied), "");
    }
    EXPECT_GE(gl.framesDrawnInPart() - inPart, 20u);
}

// The window made smaller, and a frame presented once at the new size.
TEST_F(DeviceOnAnXServer, TheOnePresentAfterTheWindowChangedItsSizeShowsThePictureWholeInIt) {
    auto scenery = scenery64x48();
    auto frame = [&] {
        device->beginScene();
        SpriteBatch batch(*device);
        batch.draw(*scenery, at(0, 0, *scenery));
        device->endScene();
        ASSERT_EQ(device->present(), S_OK);
    };
    frame();
    for (const Rect client : {Rect{0, 0, 600, 450}, Rect{20, 10, 320, 240}}) {
        SCOPED_TRACE(std::to_string(client.w) + "x" + std::to_string(client.h));
        window->setWindowed(client);
        Rect now;
        WindowMessage message;
        for (int n = 0; n < 500 && !(x->findWindow(now) && now == client); ++n) {
            while (window->peek(message)) {
            }
            SDL_Delay(10);
        }
        ASSERT_EQ(now, client);
        frame();
        const std::vector<u32> once = x->readScreen();
        exposeWindow(*window);
        frame();
        EXPECT_EQ(differences(x->readScreen(), once), "");
    }
}

} // namespace
