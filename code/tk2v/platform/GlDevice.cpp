#include "tk2v/platform/GlDevice.h"
#include "tk2v/platform/Clock.h"
#include "tk2v/platform/GlRenderer.h"
#include "tk2v/platform/NativeWindow.h"
#include "tk2v/platform/Texture.h"
#include "tk2v/platform/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace platform {
namespace {

SDL_Window* sdlWindow(Window& window) {
    return static_cast<SDL_Window*>(window.nativeHandle());
}

void requestCoreContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

std::string glText(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "";
}

bool near(f32 a, f32 b) {
    return std::fabs(a - b) < 1.0f / 1024;
}

// Adding 1.5 x 2^23 leaves no fraction, and taking it away again gives the nearest whole number,
// below 2^22 (far past any texture or screen): a libm call would cost a sprite more than the whole test.
bool nearlyWhole(f32 v) {
    constexpr f32 kNoFraction = 12582912.0f;
    return near(v, (v + kNoFraction) - kNoFraction);
}

// True when the quad is upright and lays the texels one to a pixel on whole pixel positions: every
// pixel centre then samples a texel centre, where linear filtering gives the texel itself, so the far
// cheaper nearest sampling draws the same picture.
bool mapsTexelsToPixels(const Texture& texture, const QuadVertex (&c)[4]) {
    const f32 texW = f32(texture.width()), texH = f32(texture.height());
    const bool upright = c[0].y == c[1].y && c[1].x == c[2].x && c[2].y == c[3].y && c[3].x == c[0].x &&
                         c[0].v == c[1].v && c[1].u == c[2].u && c[2].v == c[3].v && c[3].u == c[0].u;
    return upright && c[0].x < c[2].x && c[0].y < c[2].y && nearlyWhole(c[0].x) && nearlyWhole(c[0].y) &&
           nearlyWhole(c[0].u * texW) && nearlyWhole(c[0].v * texH) &&
           near((c[2].u - c[0].u) * texW, c[2].x - c[0].x) && near((c[2].v - c[0].v) * texH, c[2].y - c[0].y);
}

bool isSoftwareRasteriser(const std::string& renderer) {
    for (const char* name : {"llvmpipe", "softpipe", "Software Rasterizer"})
        if (renderer.find(name) != std::string::npos)
            return true;
    return false;
}

// Part of GL_NVX_gpu_memory_info: dedicated video memory in KB.
constexpr GLenum kDedicatedVideoMemoryNvx = 0x9047;

// A software rasteriser takes and gives back large blocks every frame (vertex storage, the vertices it
// shades, its bins of triangles). With the C library's default thresholds they come back from the
// system fresh, and the drawing thread faults their pages in again, a few hundred a frame. Freed
// memory stays with the process instead.
void keepFreedMemory() {
#ifdef __GLIBC__
    constexpr int kMostMapped = 32 << 20, kMostKept = 256 << 20;
    mallopt(M_MMAP_THRESHOLD, kMostMapped);
    mallopt(M_TRIM_THRESHOLD, kMostKept);
#endif
}

} // namespace

std::unique_ptr<GlDevice> GlDevice::create(Window& window, const PresentParams& params, Result& result) {
    keepFreedMemory();
    requestCoreContext();
    SDL_GLContext context = SDL_GL_CreateContext(sdlWindow(window));
    if (!context) {
        result = ERR_CONTEXT_CREATE;
        return nullptr;
    }
    std::unique_ptr<GlDevice> device(new GlDevice(window, context));
    result = device->init(params);
    return failed(result) ? nullptr : std::move(device);
}

GlDevice::GlDevice(Window& window, void* context) : m_window(window), m_context(context) {}

GlDevice::~GlDevice() {
    makeCurrent();
    m_renderer.reset();
    glDeleteFramebuffers(1, &m_framebuffer);
    glDeleteTextures(1, &m_colourBuffer);
    SDL_GL_MakeCurrent(sdlWindow(m_window), nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
}

void GlDevice::makeCurrent() const {
    SDL_GL_MakeCurrent(sdlWindow(m_window), static_cast<SDL_GLContext>(m_context));
    if (m_renderer)
        m_renderer->makeCurrent();
}

Result GlDevice::init(const PresentParams& params) {
    makeCurrent();
    Result r = makeBackBuffer(params.backBufferWidth, params.backBufferHeight);
    if (failed(r))
        return r;
    m_params = params;
    m_renderer = GlRenderer::create(params.backBufferWidth, params.backBufferHeight);
    if (!m_renderer)
        return D3DERR_INVALIDCALL;
    SDL_GL_SetSwapInterval(params.swapInterval);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // A software rasteriser's swap copies the whole window anyway: copying only the areas that changed
    // costs it a fraction of that.
    m_copiesAreas =
        isSoftwareRasteriser(glText(GL_RENDERER)) && nativeCopiesToWindow(m_window.nativeHandle());
    m_swapKeeps = !m_copiesAreas && nativeSwapKeepsPicture();
    return S_OK;
}

Result GlDevice::makeBackBuffer(u32 width, u32 height) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (width == 0 || height == 0 || width > u32(maxSize) || height > u32(maxSize))
        return D3DERR_INVALIDCALL;
    glDeleteFramebuffers(1, &m_framebuffer);
    glDeleteTextures(1, &m_colourBuffer);
    while (glGetError() != GL_NO_ERROR) {
    }
    // Given as B, G, R, A with no size asked for, the colour buffer is kept in that order, as the
    // textures are; a software rasteriser then draws into it on its fast path, which it keeps from an
    // RGBA8 renderbuffer.
    glGenTextures(1, &m_colourBuffer);
    glBindTexture(GL_TEXTURE_2D, m_colourBuffer);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, GLsizei(width), GLsizei(height), 0, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_colourBuffer, 0);
    glViewport(0, 0, GLsizei(width), GLsizei(height));
    if (glGetError() == GL_OUT_OF_MEMORY)
        return D3DERR_OUTOFVIDEOMEMORY;
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE ? S_OK : D3DERR_INVALIDCALL;
}

Result GlDevice::reset(const PresentParams& params) {
    if (m_inScene)
        return D3DERR_INVALIDCALL;
    makeCurrent();
    m_renderer->drawNow();
    if (params.backBufferWidth != m_params.backBufferWidth ||
        params.backBufferHeight != m_params.backBufferHeight) {
        Result r = makeBackBuffer(params.backBufferWidth, params.backBufferHeight);
        if (failed(r))
            return r;
    }
    m_params = params;
    m_renderer->resetState(params.backBufferWidth, params.backBufferHeight);
    SDL_GL_SetSwapInterval(params.swapInterval);
    m_nextPresent = 0;
    return S_OK;
}

Result GlDevice::beginScene() {
    if (m_inScene)
        return D3DERR_INVALIDCALL;
    makeCurrent();
    m_inScene = true;
    return S_OK;
}

Result GlDevice::endScene() {
    if (!m_inScene)
        return D3DERR_INVALIDCALL;
    m_renderer->flush();
    m_inScene = false;
    return S_OK;
}

Result GlDevice::clear(u32 argb) {
    if (argb == 0)
        return S_OK;
    // The scene's clear comes before its begin, when another device's context may still be current.
    makeCurrent();
    m_renderer->clear(argb);
    return S_OK;
}

Result GlDevice::present() {
    makeCurrent();
    const u64 kept = m_renderer->framesKept(), inPart = m_renderer->framesDrawnInPart();
    m_renderer->endFrame();
    const bool pictureLost = m_window.takePictureLost();
    const Point drawable = m_window.drawableSize();
    const Rect target =
        presentRect(drawable.x, drawable.y, i32(m_params.backBufferWidth), i32(m_params.backBufferHeight));
    if (target.empty())
        return S_OK;
    // The window shows the last picture still unless it changed its size or lost its pixels, or a swap
    // to a new size showed what GL had drawn at the old one.
    const bool sameSize = drawable == m_shownSize, shown = sameSize && !pictureLost;
    if (m_renderer->framesKept() != kept && shown && (m_windowHeld || !m_copiesAreas)) {
        // The frame left the back buffer as it was: only the pace is kept.
        holdToRefreshRate();
        return S_OK;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const bool areas = m_windowHeld && shown && m_renderer->framesDrawnInPart() != inPart;
    // GL takes a new size of the window only at a swap: copies need the size the last present had.
    if (m_copiesAreas && sameSize)
        areas ? copyAreas(target, drawable) : copyWhole(target, drawable);
    else
        areas ? swapAreas(target, drawable) : swapWhole(target, drawable);
    // What GL drew before the swap that showed it the new size stands where the old size put it: drawn
    // and swapped again at once, no frame of its own, so that the picture is whole also where no
    // present follows soon (a window in the background presents only when it is shown again).
    if (!sameSize) {
        drawWhole(target, drawable);
        swap();
    }
    // A refused copy leaves nothing to rely on: the next present swaps.
    m_shownSize = m_copiesAreas && !m_windowHeld && sameSize ? Point{} : drawable;
    // A swap of a surface that is never shown (SDL's offscreen driver) hands nothing to the
    // rasteriser: without the flush, presents of frames kept whole would pile up undrawn and be drawn
    // all at once much later.
    glFlush();
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    return S_OK;
}

void GlDevice::drawWhole(const Rect& target, Point drawable) {
    // Only letterbox bars need clearing: the picture overwrites its rectangle. A software rasteriser
    // clears the whole window on a fast path of its own, at less cost than the bars alone scissored.
    if (target != Rect{0, 0, drawable.x, drawable.y}) {
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
    }
    m_renderer->drawPicture(m_colourBuffer, m_params.backBufferWidth, m_params.backBufferHeight, target,
                            target, drawable.y);
}

// After a swap what the window's back buffer holds is undefined, unless the swap keeps it.
void GlDevice::swapWhole(const Rect& target, Point drawable) {
    drawWhole(target, drawable);
    holdToRefreshRate();
    swap();
}

void GlDevice::swap() {
    SDL_GL_SwapWindow(sdlWindow(m_window));
    m_windowHeld = m_swapKeeps;
}

void GlDevice::copyWhole(const Rect& target, Point drawable) {
    drawWhole(target, drawable);
    holdToRefreshRate();
    m_windowHeld = nativeCopyToWindow(m_window.nativeHandle(), {{0, 0, drawable.x, drawable.y}}, drawable.y);
}

// The window's back buffer holds the picture the window shows (it is copied from, or swapped by a swap
// that keeps it): only where the frame was drawn again is the picture drawn and shown again.
std::vector<Rect> GlDevice::drawAreas(const Rect& target, Point drawable) {
    std::vector<Rect> areas;
    for (const Rect& area : m_renderer->areasDrawnInPart())
        areas.push_back(shownArea(area, target));
    for (const Rect& area : areas)
        m_renderer->drawPicture(m_colourBuffer, m_params.backBufferWidth, m_params.backBufferHeight, target,
                                area, drawable.y);
    return areas;
}

void GlDevice::copyAreas(const Rect& target, Point drawable) {
    const std::vector<Rect> areas = drawAreas(target, drawable);
    holdToRefreshRate();
    m_windowHeld = nativeCopyToWindow(m_window.nativeHandle(), areas, drawable.y);
}

void GlDevice::swapAreas(const Rect& target, Point drawable) {
    drawAreas(target, drawable);
    holdToRefreshRate();
    SDL_GL_SwapWindow(sdlWindow(m_window));
}

// The window pixels that an area of the back buffer shows through, with a pixel and a texel to spare
// around it for what filtering mixes its edge texels into.
Rect GlDevice::shownArea(const Rect& area, const Rect& target) const {
    const i64 backW = m_params.backBufferWidth, backH = m_params.backBufferHeight;
    auto first = [](i64 texel, i64 shown, i64 back) {
        return i32(std::max<i64>(std::max<i64>(texel - 1, 0) * shown / back - 1, 0));
    };
    auto end = [](i64 texel, i64 shown, i64 back) {
        return i32(std::min((std::min(texel + 1, back) * shown + back - 1) / back + 1, shown));
    };
    const i32 left = first(area.x, target.w, backW), top = first(area.y, target.h, backH);
    const i32 right = end(i64(area.x) + area.w, target.w, backW);
    const i32 bottom = end(i64(area.y) + area.h, target.h, backH);
    return {target.x + left, target.y + top, right - left, bottom - top};
}

// Not every driver honours the swap interval (software GL, a virtual X server, some compositors return
// from the swap at once), so with one asked for the device keeps presents to the refresh rate itself.
// They follow a schedule: sleeps of whole milliseconds then still give the rate on average, and a
// driver that does wait for the display is already on time.
void GlDevice::holdToRefreshRate() {
    if (m_params.swapInterval == 0) {
        m_nextPresent = 0;
        return;
    }
    const u64 frequency = counterFrequency();
    const u64 interval = frequency / frameRateCap(refreshRate());
    const u64 now = counter();
    // The first present, or one a whole interval late: the schedule starts again from now.
    if (m_nextPresent == 0 || now >= m_nextPresent + interval)
        m_nextPresent = now;
    else if (now < m_nextPresent)
        sleepMs(u32((m_nextPresent - now) * 1000 / frequency));
    m_nextPresent += interval;
}

u32 GlDevice::refreshRate() const {
    int display = SDL_GetWindowDisplayIndex(sdlWindow(m_window));
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) != 0 || mode.refresh_rate <= 0)
        return kUnreportedRefreshRate;
    return u32(mode.refresh_rate);
}

AdapterInfo GlDevice::adapterInfo() const {
    makeCurrent();
    AdapterInfo info{glText(GL_RENDERER), glText(GL_VENDOR), glText(GL_VERSION)};
    GLint value = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &value);
    info.maxTextureSize = u32(value);
    if (epoxy_has_gl_extension("GL_NVX_gpu_memory_info")) {
        value = 0;
        glGetIntegerv(kDedicatedVideoMemoryNvx, &value);
        info.videoMemoryMb = u32(value) / 1024;
    }
    return info;
}

void GlDevice::setViewport(const Rect& viewport) {
    m_renderer->setViewport(viewport);
}
Rect GlDevice::viewport() const {
    return m_renderer->viewport();
}
Result GlDevice::setColourOp(u32 op) {
    return m_renderer->setColourOp(op);
}
u32 GlDevice::colourOp() const {
    return m_renderer->colourOp();
}
Result GlDevice::setBlendMode(u32 mode) {
    return m_renderer->setBlendMode(mode);
}
u32 GlDevice::blendMode() const {
    return m_renderer->blendMode();
}
void GlDevice::setLinearFilter(bool linear) {
    m_renderer->setLinearFilter(linear);
}
bool GlDevice::linearFilter() const {
    return m_renderer->linearFilter();
}

Result GlDevice::drawPrimitiveUP(PrimitiveType type, u32 primitiveCount, const TLVertex* vertices) {
    return m_renderer->drawPrimitives(type, primitiveCount, vertices);
}

void GlDevice::drawQuad(const Texture& texture, const QuadVertex (&corners)[4]) {
    m_renderer->drawQuad(texture, corners, {mapsTexelsToPixels(texture, corners), texture.isOpaque()});
}

void GlDevice::flush() {
    m_renderer->flush();
}

u64 GlDevice::framesKept() const {
    return m_renderer->framesKept();
}

u64 GlDevice::framesDrawnInPart() const {
    return m_renderer->framesDrawnInPart();
}

Result GlDevice::readBackBuffer(const Rect& area, std::vector<u8>& rgba) {
    Rect whole{0, 0, i32(m_params.backBufferWidth), i32(m_params.backBufferHeight)};
    if (area.empty() || area.intersect(whole) != area)
        return D3DERR_INVALIDCALL;
    // A read-back may come outside a scene, when another device's context may be current.
    makeCurrent();
    m_renderer->drawNow();
    size_t rowBytes = size_t(area.w) * 4;
    std::vector<u8> bottomUp(rowBytes * size_t(area.h));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(area.x, whole.h - area.y - area.h, area.w, area.h, GL_RGBA, GL_UNSIGNED_BYTE,
                 bottomUp.data());
    rgba.resize(bottomUp.size());
    for (i32 row = 0; row < area.h; ++row)
        std::memcpy(&rgba[size_t(row) * rowBytes], &bottomUp[size_t(area.h - 1 - row) * rowBytes], rowBytes);
    // The back buffer has no alpha of its own (X8R8G8B8 in the engine's terms).
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 0xFF;
    return S_OK;
}

} // namespace platform
