/*
 * Tests the graph server against the shared test engine and its TestDevice. Covered are scene
 * pairing, per-frame state reset, render-mode and filter caching, colour clamping, lost and reset
 * devices with fonts kept, window placement, fullscreen switching, frame-rate timing, the sprite
 * cursor and numbered screenshots. Results are read back from the device's recorded state or,
 * through anyLit, from its back buffer. The engine is shared: tests that need it freshly made skip
 * when an earlier test made it, and the others undo what they add (fonts, clear colour, input
 * server).
 */
#include "tk2v/gfx/aGraphServer.h"
#include "support/FakeClock.h"
#include "support/LogCapture.h"
#include "support/ScriptedInput.h"
#include "support/TempDir.h"
#include "support/engine/TestApplication.h"
#include "support/engine/TestEngine.h"
#include "tk2v/gfx/aAnim.h"
#include "tk2v/gfx/aApplication.h"
#include "tk2v/gfx/aImage.h"
#include "tk2v/input/aInputServer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace platform;

namespace {

const LogFont kArial{"Arial", -15, 700};

// Whether any pixel of the back buffer's area is brighter than black.
bool anyLit(GraphicsDevice& device, const Rect& area) {
    // Reads the area as RGBA bytes and ignores alpha, so only a nonzero red, green or blue value
    // counts as lit.
    std::vector<u8> rgba;
    device.readBackBuffer(area, rgba);
    for (size_t i = 0; i < rgba.size(); i += 4)
        if (rgba[i] | rgba[i + 1] | rgba[i + 2])
            return true;
    return false;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file in binary, and a file that can't be opened gives an empty string.
    return {std::istreambuf_iterator<char>(in), {}};
}

// Full screen is the desktop's mode with the picture scaled to it: a mode is missing only where the
// desktop has none to give, and a display without a 1024 x 768 mode is no failure.
TEST(aGraphServerTest, CreationLogsTheAdapterAndModesAndMissesAModeOnlyWithoutADesktopMode) {
    // The capture starts before testGraphServer, so it records the creation messages when this
    // test is the one that makes the engine.
    LogCapture log;
    aGraphServer& graph = testGraphServer();
    if (!engineMadeInThisTest())
        GTEST_SKIP() << "the graph server was made by an earlier test";
    EXPECT_EQ(graph.getFatalError(), 0u);
    bool adapter = false, desktopMode = false, noDesktopMode = false, selected = false;
    for (const std::string& line : log.messages()) {
        adapter |= line.rfind("Adapter: ", 0) == 0;
        desktopMode |= line.rfind("aGraphServer. Detected  windowed  mode:", 0) == 0;
        noDesktopMode |= line.rfind("aGraphServer. Get adapter mode failed", 0) == 0;
        selected |= line.rfind("aGraphServer. Selected fullscreen 32 bit mode:", 0) == 0;
    }
    EXPECT_TRUE(adapter);
    // Exactly one of the two must appear: either the desktop mode was detected or reading it
    // failed.
    ASSERT_NE(desktopMode, noDesktopMode);
    EXPECT_EQ(selected, desktopMode);
    for (const char* missing :
         {"aGraphServer. 16 bit fullscreen mode not found", "aGraphServer. 32 bit fullscreen mode not found"})
        EXPECT_EQ(log.contains(missing), noDesktopMode) << missing;
    EXPECT_TRUE(log.contains("aGraphServer: HARDWARE_VERTEXPROCESSING"));
    EXPECT_EQ(testApplication().getGraphServer(), &graph);
    EXPECT_NE(graph.getWindow(), nullptr);
}

TEST(aGraphServerTest, ScenesMustAlternate) {
    aGraphServer& graph = testGraphServer();
    LogCapture log;
    graph.endScene();
    EXPECT_TRUE(log.contains("aGraphServer::endScene() - scene not started"));
    ASSERT_TRUE(graph.beginScene());
    EXPECT_FALSE(graph.beginScene());
    EXPECT_TRUE(log.contains("aGraphServer::beginScene() - previous scene not finished"));
    EXPECT_TRUE(graph.isSceneOpen());
    graph.endScene();
    EXPECT_FALSE(graph.isSceneOpen());
}

TEST(aGraphServerTest, BeginSceneSetsTheFrameStateWhateverTheLastFrameLeft) {
    aGraphServer& graph = testGraphServer();
    const aRect clip{10, 20, 100, 50};
    ASSERT_TRUE(graph.beginScene());
    graph.setRenderMode(0x101);
    graph.setColor(0.5f, 0.5f, 0.5f, 0.5f);
    graph.setLinearFilter(false);
    graph.endScene();
    // The viewport is set between frames. beginScene keeps it, while resetting the render mode to
    // 0, the colour to full white and the filter to linear, whatever the last frame left.
    graph.setViewport(clip);
    ASSERT_TRUE(graph.beginScene());
    EXPECT_EQ(testDevice().colourOp(), COLOUR_MODULATE);
    EXPECT_EQ(testDevice().blendMode(), BLEND_ALPHA);
    EXPECT_TRUE(testDevice().linearFilter());
    EXPECT_EQ(testDevice().viewport(), (Rect{10, 20, 100, 50}));
    EXPECT_EQ(graph.getRenderMode(), 0u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(graph.getGlobalColor()[i], 255);
    graph.endScene();
    // The frame's end draws over the whole back buffer.
    EXPECT_EQ(graph.getViewport(), (aRect{0, 0, 1024, 768}));
}

TEST(aGraphServerTest, RenderModeAppliesOnlyThePartThatChanged) {
    aGraphServer& graph = testGraphServer();
    TestDevice& device = testDevice();
    // The cases suggest that the high byte of the word picks the colour op and the low byte picks
    // the blend mode. For example, 0x200 gives subtract, and 0x201 keeps colour part 2 while
    // setting blend part 1 to additive.
    graph.setRenderMode(0x200);
    EXPECT_EQ(device.colourOp(), COLOUR_SUBTRACT);
    // Set behind the server's back: an unchanged part is not applied again.
    device.setColourOp(COLOUR_ADD);
    graph.setRenderMode(0x201);
    EXPECT_EQ(device.colourOp(), COLOUR_ADD);
    EXPECT_EQ(device.blendMode(), BLEND_ADDITIVE);
    // A value outside the table changes nothing of its part, but the word is remembered.
    graph.setRenderMode(0x901);
    EXPECT_EQ(device.colourOp(), COLOUR_ADD);
    EXPECT_EQ(graph.getRenderMode(), 0x901u);
    graph.setRenderMode(0x400);
    EXPECT_EQ(device.colourOp(), COLOUR_DIFFUSE);
    EXPECT_EQ(device.blendMode(), BLEND_ALPHA);

    graph.setLinearFilter(false);
    EXPECT_FALSE(device.linearFilter());
    device.setLinearFilter(true);
    // The filter is cached the same way: asking again for false, the value already set, leaves the
    // device's true alone.
    graph.setLinearFilter(false);
    EXPECT_TRUE(device.linearFilter());
}

TEST(aGraphServerTest, GlobalColourIsTruncatedAndKeptInRange) {
    aGraphServer& graph = testGraphServer();
    // Values are scaled by 255, truncated and stored alpha first. The alpha of 0.2 gives 51, red
    // 0.5 gives 127 (127.5 truncated), green 1.0 gives 255 and blue 0.999 gives 254.
    graph.setColor(0.5f, 1.0f, 0.999f, 0.2f);
    const i32* argb = graph.getGlobalColor();
    EXPECT_EQ(argb[0], 51);
    EXPECT_EQ(argb[1], 127);
    EXPECT_EQ(argb[2], 255);
    EXPECT_EQ(argb[3], 254);
    // Out-of-range inputs are clamped: 1.5 and 2.0 become 255, and -1.0 becomes 0.
    graph.setColor(2.0f, -1.0f, 0.0f, 1.5f);
    EXPECT_EQ(argb[0], 255);
    EXPECT_EQ(argb[1], 255);
    EXPECT_EQ(argb[2], 0);
}

TEST(aGraphServerTest, LostDeviceSkipsFramesAndNotResetRecoversWithFonts) {
    aGraphServer& graph = testGraphServer();
    TestDevice& device = testDevice();
    std::unique_ptr<DeviceFont> font;
    graph.addFont("test font", kArial, &font);
    ASSERT_NE(font, nullptr);
    LogCapture log;
    const int resets = device.resets();

    // A lost device only skips the frame. It is neither reset nor treated as fatal.
    device.setState(D3DERR_DEVICELOST);
    EXPECT_FALSE(graph.beginScene());
    EXPECT_TRUE(log.contains("aGraphServer::beginScene() - D3DERR_DEVICELOST"));
    EXPECT_EQ(device.resets(), resets);
    EXPECT_EQ(graph.getFatalError(), 0u);

    // Not-reset makes beginScene reset the device once and still return false. The frame after
    // that opens normally.
    device.setState(D3DERR_DEVICENOTRESET);
    EXPECT_FALSE(graph.beginScene());
    EXPECT_TRUE(log.contains("aGraphServer::beginScene() - D3DERR_DEVICENOTRESET"));
    EXPECT_EQ(device.resets(), resets + 1);
    ASSERT_NE(font, nullptr);

    ASSERT_TRUE(graph.beginScene());
    font->drawText(*graph.getSprite(), "Reset", {100, 100, 120, 20}, 0xFFFFFFFF);
    graph.getSprite()->flush();
    // Text drawn after the reset lights its area, which shows the font was made usable again, not
    // just kept as a pointer.
    EXPECT_TRUE(anyLit(device, {100, 100, 120, 20}));
    graph.endScene();
    graph.deleteFont("test font");
    EXPECT_EQ(font, nullptr);
}

TEST(aGraphServerTest, DriverInternalErrorIsFatal) {
    aGraphServer& graph = testGraphServer();
    LogCapture log;
    testDevice().setState(D3DERR_DRIVERINTERNALERROR);
    EXPECT_FALSE(graph.beginScene());
    EXPECT_TRUE(log.contains("aGraphServer::beginScene() - D3DERR_DRIVERINTERNALERROR"));
    EXPECT_EQ(graph.getFatalError(), ERR_DRIVER_INTERNAL);
    EXPECT_FALSE(graph.isSceneOpen());
}

TEST(aGraphServerTest, FontsAreNamedOnce) {
    aGraphServer& graph = testGraphServer();
    LogCapture log;
    std::unique_ptr<DeviceFont> first, second;
    graph.addFont("twice", kArial, &first);
    // The second add is refused and leaves its owner null, while the first font stays in place.
    graph.addFont("twice", kArial, &second);
    EXPECT_TRUE(log.contains("aGraphServer. Font with name 'twice' already exists"));
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(second, nullptr);
    graph.deleteFont("twice");
    // Deleting a font nulls its owner's pointer, and deleting a name that is no longer there is
    // only logged.
    EXPECT_EQ(first, nullptr);
    graph.deleteFont("twice");
    EXPECT_TRUE(log.contains("aGraphServer::deleteFont. Font 'twice' not exists"));
}

TEST(aGraphServerTest, WindowPlacementShrinksWithTheAspectKeptAndCentres) {
    struct Case {
        Rect work;
        FrameExtents frame;
        Rect client;
    };
    // Each row is the work area, the frame as left, top, right and bottom, and the expected client
    // rectangle. Traced: a 1280 x 720 area with frame 1, 20, 1, 1 leaves 1278 x 699. The height
    // limits the client to 699 × 4/3 = 932 wide, so x = (1278 − 932)/2 + 1 = 174 and y = 20. For
    // 1920 x 1050 with frame 4, 30, 4, 4 the whole 1024 x 768 fits, giving x = (1912 − 1024)/2 + 4
    // = 448 and y = (1016 − 768)/2 + 30 = 154.
    const Case cases[] = {
        // Room to spare: the back buffer's size, centred.
        {{0, 0, 1920, 1080}, {0, 0, 0, 0}, {448, 156, 1024, 768}},
        {{0, 0, 1920, 1050}, {4, 30, 4, 4}, {448, 154, 1024, 768}},
        // Too small for the frame and the back buffer: the height runs out, 754 x 566 is as near 4:3
        // as whole pixels come, and the frame ends at the work area's edges; the half pixel rounds to 0.
        {{0, 0, 800, 600}, {4, 30, 4, 4}, {23, 30, 754, 566}},
        // A screen wider than 4:3, with and without a frame: the window is never larger than it.
        {{0, 0, 1280, 720}, {0, 0, 0, 0}, {160, 0, 960, 720}},
        {{0, 0, 1280, 720}, {1, 20, 1, 1}, {174, 20, 932, 699}},
        // The width runs out on a narrow one.
        {{0, 0, 640, 1000}, {0, 0, 0, 0}, {0, 260, 640, 480}},
        // The work area's origin carries over.
        {{100, 50, 800, 600}, {0, 0, 0, 0}, {100, 50, 800, 600}},
        // Nothing left: the client keeps a pixel.
        {{0, 0, 4, 4}, {10, 10, 10, 10}, {2, 2, 1, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(aGraphServer::calcWindowRect(c.work, c.frame, 1024, 768), c.client)
            << c.work.w << "x" << c.work.h;
}

TEST(aGraphServerTest, FullscreenSwitchResetsOnlyOnChange) {
    aGraphServer& graph = testGraphServer();
    std::unique_ptr<DeviceFont> font;
    graph.addFont("switch", kArial, &font);
    const int resets = testDevice().resets();
    // Asking for the mode already in use does not reset the device.
    graph.setFullscreen(false);
    EXPECT_EQ(testDevice().resets(), resets);

    graph.setFullscreen(true);
    EXPECT_TRUE(graph.isFullscreen());
    EXPECT_TRUE(graph.getWindow()->isFullscreen());
    EXPECT_EQ(graph.getClientWidth(), 1024);
    EXPECT_EQ(graph.getClientHeight(), 768);
    graph.setFullscreen(true);
    // Only the first of the two fullscreen requests reset the device.
    EXPECT_EQ(testDevice().resets(), resets + 1);

    graph.setFullscreen(false);
    EXPECT_FALSE(graph.getWindow()->isFullscreen());
    // Back in windowed mode, the client size follows calcWindowRect for the current work area and
    // frame.
    const Rect expected = aGraphServer::calcWindowRect(aApplication::getWorkArea(),
                                                       graph.getWindow()->frameExtents(), 1024, 768);
    EXPECT_EQ(graph.getClientWidth(), expected.w);
    EXPECT_EQ(graph.getClientHeight(), expected.h);
    EXPECT_EQ(testDevice().resets(), resets + 2);
    // The font survives both resets.
    EXPECT_NE(font, nullptr);
    graph.deleteFont("switch");
}

TEST(aGraphServerTest, FirstFrameRestartsTheFrameClock) {
    FakeClock clock;
    aGraphServer& graph = testGraphServer();
    if (!engineMadeInThisTest())
        GTEST_SKIP() << "the graph server has drawn frames in an earlier test";
    // A long start-up before the first frame must not count as frame time.
    clock.advanceMs(5000);
    for (int frame = 0; frame < 32; ++frame) {
        ASSERT_TRUE(graph.beginScene());
        graph.endScene();
        // Frames 10 ms apart make 100 frames per second. Because the first frame restarts the
        // frame clock, the 5000 ms before it leave both the current and the average rate
        // unchanged.
        clock.advanceMs(10);
    }
    EXPECT_NEAR(graph.getFps(), 100.0f, 0.5f);
    EXPECT_NEAR(graph.getAverageFps(), 100.0f, 0.5f);
}

TEST(aGraphServerTest, SpriteCursorIsDrawnAtTheMouseLessItsHotSpotWhileTheMouseIsShared) {
    aGraphServer& graph = testGraphServer();
    ScriptedInput input;
    auto* server = new aInputServer;
    aImage image;
    image.create(8, 8);
    u32* bits;
    i32 pitch;
    ASSERT_TRUE(image.lock(&bits, &pitch, nullptr, false));
    for (i32 y = 0; y < 8; ++y)
        std::fill(bits + y * pitch, bits + y * pitch + 8, 0xFFFFFFFFu);
    image.unlock();
    aAnim anim;
    anim.addFrame(1, &image, {0, 0, 8, 8});
    server->setCursorAnim(&anim, 3, 2);
    server->setMousePos(200, 100);
    ASSERT_NE(testApplication().getCursorAnim(), nullptr);

    ASSERT_TRUE(graph.beginScene());
    graph.endScene();
    // The hot spot (3, 2) is subtracted from the mouse position (200, 100), so the 8 x 8 image
    // starts at (197, 98). The area just right of it stays dark.
    EXPECT_TRUE(anyLit(testDevice(), {197, 98, 8, 8}));
    EXPECT_FALSE(anyLit(testDevice(), {205, 98, 8, 8}));

    server->initMouse(false, false);
    ASSERT_TRUE(graph.beginScene());
    graph.endScene();
    // After initMouse(false, false), the same spot stays dark in the next frame.
    EXPECT_FALSE(anyLit(testDevice(), {197, 98, 8, 8}));
    testApplication().deleteInputServer();
}

TEST(aGraphServerTest, ScreenshotsTakeTheFirstFreeNumber) {
    aGraphServer& graph = testGraphServer();
    TempDir dir;
    // One frame is cleared in red so that the screenshot has a known colour, and the clear colour
    // is then set back to black.
    graph.clearColor = 0xFFFF0000;
    ASSERT_TRUE(graph.beginScene());
    graph.endScene();
    graph.clearColor = 0xFF000000;

    dir.write("Shot000.bmp", "x");
    dir.write("Shot001.bmp", "x");
    graph.screenshot(dir.path(), "Shot");
    const std::string bmp = readFile(dir.file("Shot002.bmp"));
    // A 54-byte header plus 4 bytes for each of the 1024 x 768 pixels.
    ASSERT_EQ(bmp.size(), 54u + 1024 * 768 * 4);
    // Blue, green, red, alpha of the bottom row's first pixel.
    EXPECT_EQ(bmp.substr(54, 4), std::string("\x00\x00\xFF\xFF", 4));

    TempDir gap;
    gap.write("Shot001.bmp", "x");
    // Numbering takes the first free number, even when a higher one already exists, and never
    // overwrites a taken one.
    graph.screenshot(gap.path(), "Shot");
    EXPECT_FALSE(readFile(gap.file("Shot000.bmp")).empty());
    EXPECT_EQ(readFile(gap.file("Shot001.bmp")), "x");

    // A missing folder is made first.
    LogCapture log;
    graph.screenshot(dir.path() + "new/", "Shot");
    EXPECT_FALSE(readFile(dir.file("new/Shot000.bmp")).empty());
    // The folder is given with a trailing slash and the server adds another one, so the logged
    // path has two slashes.
    EXPECT_TRUE(log.contains("Screenshot saved: " + dir.path() + "new//Shot000.bmp"));
}

} // namespace
