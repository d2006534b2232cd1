#pragma once
#include "tk2v/util/types.h"

#include <unordered_map>
#include <vector>

namespace platform {

class Texture;

// Copies of small textures side by side in a few large ones, pages, so that quads of different
// textures can go to the rasteriser in one draw call. A texture is copied the first time it is asked
// for and keeps its place until its pixels change or it goes away; one that changed after it was
// copied is drawn from its own texture from then on, since copying it again on every change would cost
// more than it saves. Each copy has a border of its own edge texels around it: filtered samples at the
// copy's edges read what clamping to the edge would give. Needs the context current.
class TextureAtlas {
public:
    TextureAtlas() = default;
    ~TextureAtlas();
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    // Where a texture coordinate (u, v) of the texture lies in its page: (u0 + u du, v0 + v dv).
    struct Place {
        u32 page;
        f32 u0, v0, du, dv;
    };
    // The texture's place, copying it into a page the first time; null for a texture that has none
    // (too large, not 32-bit, changed since it was copied, or no room).
    const Place* find(const Texture& texture);
    enum class Release { Changed, Deleted };
    // Gives up the texture's place. Returns the page it had, whose drawings must be finished before
    // another texture takes the place; 0 when it had none.
    u32 release(u32 texture, Release why);

private:
    struct Area {
        u32 page, x, y, width, height; // in texels, with the border
    };
    struct Shelf {
        u32 y, height, used;
    };
    struct Page {
        u32 texture = 0, live = 0, nextShelf = 0;
        std::vector<Shelf> shelves;
    };
    // A texture that has a place, or that is kept out for good (no area).
    struct Entry {
        bool placed = false;
        Place place{};
        Area area{};
    };

    bool eligible(const Texture& texture) const;
    bool allocate(u32 width, u32 height, Area& area);
    bool allocateOn(u32 page, u32 width, u32 height, Area& area);
    bool addPage();
    void copy(const Texture& texture, const Area& area) const;
    Entry placeOf(const Texture& texture);

    std::vector<Page> m_pages;
    std::vector<Area> m_free; // given up, for a texture of the same size
    std::unordered_map<u32, Entry> m_entries;
    u32 m_pageSize = 0;
    // The last texture looked up, since quads of one texture tend to come together.
    u32 m_lastTexture = 0;
    const Entry* m_lastEntry = nullptr;
};

} // namespace platform
