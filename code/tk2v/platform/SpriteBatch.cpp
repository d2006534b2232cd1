/*
 * Turns one sprite draw into a quad of four textured vertices and hands it to the device, which
 * collects quads. Between begin and end, draws are only queued and end flushes them. Outside that
 * span, each draw flushes at once.
 */
#include "tk2v/platform/SpriteBatch.h"
#include "tk2v/platform/GraphicsDevice.h"
#include "tk2v/platform/Texture.h"

#include <cmath>

namespace platform {

Result SpriteBatch::begin() {
    if (m_open)
        return D3DERR_INVALIDCALL;
    m_open = true;
    return S_OK;
}

Result SpriteBatch::end() {
    if (!m_open)
        return D3DERR_INVALIDCALL;
    m_device.flush();
    m_open = false;
    return S_OK;
}

void SpriteBatch::flush() {
    m_device.flush();
}

Result SpriteBatch::draw(const Texture& texture, const SpriteDraw& s) {
    // An empty source rectangle draws nothing and still succeeds.
    if (s.source.empty())
        return S_OK;
    const f32 w = f32(s.source.w), h = f32(s.source.h);
    const f32 texW = f32(texture.width()), texH = f32(texture.height());
    // The source's edges, scaled and about the centre.
    const f32 left = 0 * s.scaleX - s.centreX, right = w * s.scaleX - s.centreX;
    const f32 top = 0 * s.scaleY - s.centreY, bottom = h * s.scaleY - s.centreY;
    // Texture coordinates are the source rectangle over the texture's full size, so a padded
    // texture maps only its picture: x 0 to 32 on a 64-wide texture gives u 0 to 0.5.
    const f32 u0 = f32(s.source.x) / texW, u1 = (f32(s.source.x) + w) / texW;
    const f32 v0 = f32(s.source.y) / texH, v1 = (f32(s.source.y) + h) / texH;
    QuadVertex quad[4];
    if (s.angle == 0) {
        // Upright, most sprites are: the same sums without the turn's terms, which add nothing.
        const f32 x0 = s.x + left + s.centreX, x1 = s.x + right + s.centreX;
        const f32 y0 = s.y + top + s.centreY, y1 = s.y + bottom + s.centreY;
        quad[0] = {x0, y0, u0, v0, s.argb};
        quad[1] = {x1, y0, u1, v0, s.argb};
        quad[2] = {x1, y1, u1, v1, s.argb};
        quad[3] = {x0, y1, u0, v1, s.argb};
    } else {
        // Each corner is an offset from the point (x + centreX, y + centreY), turned by the angle
        // about that point and then moved back onto it.
        const f32 c = std::cos(s.angle), sn = std::sin(s.angle);
        auto corner = [&](f32 px, f32 py, f32 u, f32 v) {
            return QuadVertex{s.x + px * c - py * sn + s.centreX, s.y + px * sn + py * c + s.centreY, u, v,
                              s.argb};
        };
        quad[0] = corner(left, top, u0, v0);
        quad[1] = corner(right, top, u1, v0);
        quad[2] = corner(right, bottom, u1, v1);
        quad[3] = corner(left, bottom, u0, v1);
    }
    m_device.drawQuad(texture, quad);
    if (!m_open)
        m_device.flush();
    return S_OK;
}

} // namespace platform
