/*
 * Packs small 32-bit textures into at most four shared square GL pages. find looks a texture up by
 * its GL name and places it on first use. Placing reuses a freed slot of exactly the same size,
 * then tries the shelves of each existing page, and only then adds a page; copy then uploads the
 * texels with a one-texel border. release drops a texture's entry when it changes or is deleted,
 * freeing its slot, or empties the whole page once no texture lives on it.
 */
#include "tk2v/platform/TextureAtlas.h"
#include "tk2v/platform/Texture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// Sprites, icons and glyph sheets; larger textures are drawn few to a frame, and a page holds them
// poorly.
constexpr u32 kMaxSide = 256;
constexpr u32 kPageSide = 2048;
constexpr u32 kMaxPages = 4;
// Each texture gets one repeated texel around it, so sampling just past its edge reads its own
// edge texels rather than a neighbour's.
constexpr u32 kBorder = 1;
// Shelves are as high as their first texture with its border, rounded up to this: textures of about
// the same height share them.
constexpr u32 kShelfStep = 8;

// Rounds up to a multiple of step: roundUp(13, 8) = 16, and 16 stays 16.
u32 roundUp(u32 v, u32 step) {
    return (v + step - 1) / step * step;
}

} // namespace

TextureAtlas::~TextureAtlas() {
    for (const Page& page : m_pages)
        glDeleteTextures(1, &page.texture);
}

bool TextureAtlas::eligible(const Texture& texture) const {
    return keepsArgb(texture.format()) && texture.width() <= kMaxSide && texture.height() <= kMaxSide;
}

const TextureAtlas::Place* TextureAtlas::find(const Texture& texture) {
    const u32 handle = texture.handle();
    // The last lookup is cached, and release clears the cached pointer when it touches that entry.
    if (handle != m_lastTexture || !m_lastEntry) {
        auto it = m_entries.find(handle);
        if (it == m_entries.end())
            it = m_entries.emplace(handle, placeOf(texture)).first;
        m_lastTexture = handle;
        m_lastEntry = &it->second;
    }
    return m_lastEntry->placed ? &m_lastEntry->place : nullptr;
}

TextureAtlas::Entry TextureAtlas::placeOf(const Texture& texture) {
    Entry entry;
    if (!eligible(texture) ||
        !allocate(texture.width() + 2 * kBorder, texture.height() + 2 * kBorder, entry.area))
        return entry;
    copy(texture, entry.area);
    const f32 side = f32(m_pageSize);
    entry.placed = true;
    // Coordinates skip the border and are fractions of the page: a 32-wide texture at area x 0 on
    // a 2048 page starts at u 1/2048 and spans 32/2048.
    entry.place = {m_pages[entry.area.page].texture, f32(entry.area.x + kBorder) / side,
                   f32(entry.area.y + kBorder) / side, f32(texture.width()) / side,
                   f32(texture.height()) / side};
    ++m_pages[entry.area.page].live;
    return entry;
}

bool TextureAtlas::allocate(u32 width, u32 height, Area& area) {
    auto same = std::find_if(m_free.begin(), m_free.end(),
                             [&](const Area& a) { return a.width == width && a.height == height; });
    if (same != m_free.end()) {
        area = *same;
        m_free.erase(same);
        return true;
    }
    for (u32 page = 0; page < m_pages.size(); ++page)
        if (allocateOn(page, width, height, area))
            return true;
    return addPage() && allocateOn(u32(m_pages.size() - 1), width, height, area);
}

bool TextureAtlas::allocateOn(u32 page, u32 width, u32 height, Area& area) {
    Page& p = m_pages[page];
    // The height passed in already includes the border: a texture 30 high is 32 with its border
    // and goes on a 32 shelf, while 31 becomes 33 and needs a 40 shelf.
    const u32 shelfHeight = roundUp(height, kShelfStep);
    for (Shelf& shelf : p.shelves)
        if (shelf.height == shelfHeight && shelf.used + width <= m_pageSize) {
            area = {page, shelf.used, shelf.y, width, height};
            shelf.used += width;
            return true;
        }
    if (p.nextShelf + shelfHeight > m_pageSize)
        return false;
    p.shelves.push_back({p.nextShelf, shelfHeight, width});
    area = {page, 0, p.nextShelf, width, height};
    p.nextShelf += shelfHeight;
    return true;
}

bool TextureAtlas::addPage() {
    if (m_pages.size() >= kMaxPages)
        return false;
    if (m_pageSize == 0) {
        GLint most = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &most);
        // The page side is chosen once: at most 2048, and never more than GL allows.
        m_pageSize = std::min(kPageSide, u32(std::max(most, 0)));
    }
    // No page is made if it could not hold the largest eligible texture with its border.
    if (m_pageSize < kMaxSide + 2 * kBorder)
        return false;
    while (glGetError() != GL_NO_ERROR) {
    }
    Page page;
    glGenTextures(1, &page.texture);
    glBindTexture(GL_TEXTURE_2D, page.texture);
    // The page is made without data, and only the placed areas are ever written.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, GLsizei(m_pageSize), GLsizei(m_pageSize), 0, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &page.texture);
        return false;
    }
    m_pages.push_back(std::move(page));
    return true;
}

// The texture's 32-bit texels with each edge row and column once more outside it; a texture without
// alpha is opaque in the page.
void TextureAtlas::copy(const Texture& texture, const Area& area) const {
    const u32 width = texture.width(), height = texture.height();
    const u32 alpha = texture.format() == FMT_X8R8G8B8 ? 0xFF000000u : 0;
    const u8* pixels = static_cast<const u8*>(texture.pixels());
    std::vector<u32> texels(size_t(area.width) * area.height);
    for (u32 y = 0; y < area.height; ++y) {
        // The border rows repeat the texture's first and last rows: with height 16, y 0 and 1 both
        // read row 0 and y 17 reads row 15.
        const u32 row = std::clamp(y, kBorder, height + kBorder - 1) - kBorder;
        const u8* source = pixels + size_t(row) * texture.pitch();
        u32* out = &texels[size_t(y) * area.width];
        std::memcpy(out + kBorder, source, size_t(width) * 4);
        // The border columns repeat the row's first and last texels.
        out[0] = out[kBorder];
        out[area.width - 1] = out[area.width - 1 - kBorder];
        for (u32 x = 0; alpha && x < area.width; ++x)
            out[x] |= alpha;
    }
    glBindTexture(GL_TEXTURE_2D, m_pages[area.page].texture);
    // Rows of 32-bit texels are always 4-byte aligned.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, GLint(area.x), GLint(area.y), GLsizei(area.width), GLsizei(area.height),
                    GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, texels.data());
}

u32 TextureAtlas::release(u32 texture, Release why) {
    auto it = m_entries.find(texture);
    if (it == m_entries.end())
        return 0;
    if (m_lastEntry == &it->second)
        m_lastEntry = nullptr;
    // An unplaced entry holds no slot. It is kept unless its texture is deleted, so find does not
    // try to place it again.
    if (!it->second.placed) {
        if (why == Release::Deleted)
            m_entries.erase(it);
        return 0;
    }
    const Area area = it->second.area;
    // A texture that changes after it was copied is likely to change again.
    if (why == Release::Deleted)
        m_entries.erase(it);
    else
        it->second = Entry{};
    Page& page = m_pages[area.page];
    // When its last texture goes, the page is emptied whole and its freed slots are forgotten.
    // Otherwise the slot waits for a texture of exactly the same bordered size.
    if (--page.live == 0) {
        page.shelves.clear();
        page.nextShelf = 0;
        std::erase_if(m_free, [&](const Area& a) { return a.page == area.page; });
    } else {
        m_free.push_back(area);
    }
    // Returns the page's GL name, or 0 when the texture held no slot.
    return page.texture;
}

} // namespace platform
