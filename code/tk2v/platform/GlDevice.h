#pragma once
#include "tk2v/platform/GraphicsDevice.h"

#include <memory>

namespace platform {

class GlRenderer;

// The device on an OpenGL 3.3 core context of the window. The back buffer is a framebuffer object
// on a 32-bit texture, without depth; present scales it into the window with its aspect kept. GL never
// loses the device, so the cooperative level is always S_OK.
class GlDevice : public GraphicsDevice {
public:
    static std::unique_ptr<GlDevice> create(Window& window, const PresentParams& params, Result& result);
    ~GlDevice() override;

    Result testCooperativeLevel() override { return S_OK; }
    Result reset(const PresentParams& params) override;
    Result beginScene() override;
    Result endScene() override;
    Result clear(u32 argb) override;
    Result present() override;

    u32 backBufferWidth() const override { return m_params.backBufferWidth; }
    u32 backBufferHeight() const override { return m_params.backBufferHeight; }
    u32 refreshRate() const override;
    AdapterInfo adapterInfo() const override;

    void setViewport(const Rect& viewport) override;
    Rect viewport() const override;
    Result setColourOp(u32 op) override;
    u32 colourOp() const override;
    Result setBlendMode(u32 mode) override;
    u32 blendMode() const override;
    void setLinearFilter(bool linear) override;
    bool linearFilter() const override;

    Result drawPrimitiveUP(PrimitiveType type, u32 primitiveCount, const TLVertex* vertices) override;
    void drawQuad(const Texture& texture, const QuadVertex (&corners)[4]) override;
    void flush() override;
    Result readBackBuffer(const Rect& area, std::vector<u8>& rgba) override;

    // Presented frames whose drawing the back buffer already held, so that it was not drawn again, and
    // those drawn again only where they changed.
    u64 framesKept() const;
    u64 framesDrawnInPart() const;
    // Whether presents copy the areas of the window that changed instead of swapping (a software
    // rasteriser on an X server that can copy them).
    bool copiesAreas() const { return m_copiesAreas; }
    // Whether a swap leaves the window's back buffer as it was, so that presents draw into it only the
    // areas that changed before they swap.
    bool swapKeepsPicture() const { return m_swapKeeps; }

private:
    GlDevice(Window& window, void* context);
    Result init(const PresentParams& params);
    Result makeBackBuffer(u32 width, u32 height);
    void makeCurrent() const;
    void holdToRefreshRate();
    // Draws the picture and the bars around it into the window's back buffer.
    void drawWhole(const Rect& target, Point drawable);
    // Shows the whole picture by a swap, or by a copy of the window's back buffer; or draws it again only
    // where the last frame was drawn in part, and copies or swaps.
    void swapWhole(const Rect& target, Point drawable);
    // Swaps at once, off the refresh rate's schedule.
    void swap();
    void copyWhole(const Rect& target, Point drawable);
    void copyAreas(const Rect& target, Point drawable);
    void swapAreas(const Rect& target, Point drawable);
    // Draws the picture into the window's back buffer where the last frame was drawn in part; gives the
    // areas of the window it drew.
    std::vector<Rect> drawAreas(const Rect& target, Point drawable);
    Rect shownArea(const Rect& area, const Rect& target) const;

    Window& m_window;
    void* m_context;
    PresentParams m_params;
    u32 m_framebuffer = 0, m_colourBuffer = 0; // the colour buffer is a texture
    std::unique_ptr<GlRenderer> m_renderer;
    bool m_inScene = false;
    u64 m_nextPresent = 0; // counter reading the next present is due at; 0 before the first
    Point m_shownSize;     // the drawable's size at the last present that reached the window
    // Presents copy areas of the window's back buffer to the window instead of swapping, or swaps leave
    // that back buffer as it was; and whether it holds the picture the window shows.
    bool m_copiesAreas = false, m_swapKeeps = false, m_windowHeld = false;
};

} // namespace platform
