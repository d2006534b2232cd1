/*
 * Wraps one FreeType face at a fixed pixel size. The constructor opens the face and rounds its
 * ascender and descender up to whole pixels, and `glyph` renders each character once and caches
 * its coverage in `m_glyphs`. `draw` and `textWidth` walk a string byte by byte through that
 * cache. `bitmapFont` packs every character of `kFontChars` that it can draw into a 256-pixel-wide
 * atlas of white glyphs with an optional dark rim, and writes a description line per character
 * giving its cell and spacing. Any FreeType failure ends the process through `fail`.
 */
#include "TextRenderer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

// The characters of the bitmap fonts, as ranges of code points; those the face lacks are left out.
struct CharRange {
    // Both ends are inclusive.
    char32_t first, last;
};
constexpr CharRange kFontChars[] = {
    {0x20, 0x7E},     {0xA0, 0x17F},    {0x400, 0x45F},   {0x490, 0x491},   {0x2013, 0x2014},
    {0x2018, 0x201A}, {0x201C, 0x201E}, {0x2020, 0x2022}, {0x2026, 0x2026}, {0x2030, 0x2030},
    {0x2039, 0x203A}, {0x20AC, 0x20AC}, {0x2116, 0x2116}, {0x2122, 0x2122}, {0xFFFD, 0xFFFD},
};
// The width is fixed; the atlas grows downward row by row.
constexpr int kAtlasWidth = 256;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "make_demo_data: %s\n", what.c_str());
    std::exit(1);
}

// FreeType metrics are 26.6 fixed point; this rounds up, so 832 (13.0 px) gives 13 and 833 gives
// 14.
int ceilPixels(long value26dot6) {
    return int((value26dot6 + 63) >> 6);
}

// The pixel of a glyph's `ink` (coverage, `w` x `h`) in white over a black rim of the most ink
// within `outline` pixels, in straight alpha; without an outline the white ink alone.
Canvas::Color rimmedInk(const std::vector<float>& ink, int w, int h, int px, int py, int outline) {
    // `rim` is the most coverage in a disc of radius `outline` around the pixel, the pixel itself
    // included.
    const float a = ink[size_t(py) * w + px];
    float rim = 0;
    for (int dy = -outline; outline > 0 && dy <= outline; ++dy)
        for (int dx = -outline; dx <= outline; ++dx) {
            const int qx = px + dx, qy = py + dy;
            if (dx * dx + dy * dy <= outline * outline && qx >= 0 && qx < w && qy >= 0 && qy < h)
                rim = std::max(rim, ink[size_t(qy) * w + qx]);
        }
    // White ink over a black rim: alpha is a + rim·(1 − a), and the straight grey is 255·a/alpha.
    // For a = 0.5 and rim = 1 that gives opaque 128; for a = 0 and rim = 0.4, black at 40%. With
    // no outline, rim stays 0, so alpha is a and grey is 255.
    const float alpha = a + rim * (1 - a);
    // Returning early also keeps the division by zero out.
    if (alpha <= 0)
        return 0;
    const auto grey = Canvas::Color(255.0f * a / alpha + 0.5f);
    return Canvas::Color(alpha * 255.0f + 0.5f) << 24 | grey << 16 | grey << 8 | grey;
}

} // namespace

TextRenderer::TextRenderer(const std::string& fontFile, int pixelSize) {
    if (FT_Init_FreeType(&m_library) != 0)
        fail("cannot start FreeType");
    if (FT_New_Face(m_library, fontFile.c_str(), 0, &m_face) != 0)
        fail("cannot open the font " + fontFile);
    // A width of 0 makes FreeType take it from the height.
    FT_Set_Pixel_Sizes(m_face, 0, FT_UInt(pixelSize));
    m_ascender = ceilPixels(m_face->size->metrics.ascender);
    // FreeType's descender is negative; negating it lets `lineHeight` add the two.
    m_descender = ceilPixels(-m_face->size->metrics.descender);
}

TextRenderer::~TextRenderer() {
    FT_Done_Face(m_face);
    FT_Done_FreeType(m_library);
}

// A face without the replacement character shows it as the white square that stands for a missing
// letter.
char32_t TextRenderer::drawnAs(char32_t ch) const {
    constexpr char32_t Replacement = 0xFFFD, WhiteSquare = 0x25A1;
    // Index 0 means the face has no glyph for the character.
    return ch == Replacement && FT_Get_Char_Index(m_face, Replacement) == 0 ? WhiteSquare : ch;
}

const TextRenderer::Glyph& TextRenderer::glyph(char32_t ch) {
    auto found = m_glyphs.find(ch);
    if (found != m_glyphs.end())
        return found->second;
    // On a cache miss, FT_LOAD_RENDER leaves an 8-bit anti-aliased bitmap in the glyph slot.
    if (FT_Load_Char(m_face, ch, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0)
        fail("cannot render a glyph");
    const FT_GlyphSlot slot = m_face->glyph;
    Glyph g;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = int(slot->bitmap.width);
    g.rows = int(slot->bitmap.rows);
    // The advance is 26.6 and rounds to the nearest pixel.
    g.advance = int((slot->advance.x + 32) >> 6);
    for (int y = 0; y < g.rows; ++y)
        for (int x = 0; x < g.width; ++x)
            g.coverage.push_back(slot->bitmap.buffer[y * slot->bitmap.pitch + x]);
    // Map nodes never move, so the returned reference stays valid as more glyphs are cached.
    return m_glyphs.emplace(ch, std::move(g)).first->second;
}

int TextRenderer::textWidth(std::string_view text) {
    int width = 0;
    // Each byte counts as its own code point from 0 to 255.
    for (unsigned char ch : text)
        width += glyph(ch).advance;
    return width;
}

void TextRenderer::draw(Canvas& canvas, int x, int y, std::string_view text, Canvas::Color color) {
    for (unsigned char ch : text) {
        const Glyph& g = glyph(ch);
        for (int row = 0; row < g.rows; ++row)
            for (int col = 0; col < g.width; ++col)
                canvas.blend(x + g.left + col, y + m_ascender - g.top + row, color,
                             g.coverage[size_t(row) * g.width + col] / 255.0f);
        x += g.advance;
    }
}

void TextRenderer::drawCentered(Canvas& canvas, int centerX, int y, std::string_view text,
                                Canvas::Color color) {
    // Integer division: an odd width places the text half a pixel to the left.
    draw(canvas, centerX - textWidth(text) / 2, y, text, color);
}

TextRenderer::BitmapFont TextRenderer::bitmapFont(const std::string& textureFile, int outline) {
    // A glyph's cell spans its advance and its ink, whichever reaches further on each side, and the
    // rim around the ink; the space before and after the cell bring the pen back to the advance.
    struct Cell {
        int x = 0, y = 0, w = 0, pre = 0, post = 0;
    };
    std::map<char32_t, Cell> cells;
    const int h = lineHeight() + 2 * outline;
    int x = 0, y = 0;
    std::vector<char32_t> chars;
    for (const CharRange& range : kFontChars)
        for (char32_t ch = range.first; ch <= range.last; ++ch)
            if (ch < 0x80 || FT_Get_Char_Index(m_face, drawnAs(ch)) != 0)
                chars.push_back(ch);
    for (const char32_t ch : chars) {
        const Glyph& g = glyph(drawnAs(ch));
        // Example: left 1, width 8, advance 10, outline 2 gives x0 −2 and x1 12, so w is 14, pre
        // −2 and post −2. The pen then moves −2 + 14 − 2 = 10, the advance.
        const int x0 = std::min(0, g.left) - outline, x1 = std::max(g.advance, g.left + g.width) + outline;
        Cell cell{0, 0, x1 - x0, x0, g.advance - x1};
        // A cell that would cross the right edge starts a new row; rows and cells are kept apart
        // by one-pixel gutters.
        if (x + cell.w > kAtlasWidth) {
            x = 0;
            y += h + 1;
        }
        cell.x = x;
        cell.y = y;
        x += cell.w + 1;
        cells[ch] = cell;
    }
    // The height y + h covers the last row.
    Canvas atlas(kAtlasWidth, y + h, 0x00FFFFFF);
    std::string description = "[General]\nTexture = " + textureFile +
                              "\nFormat16 = 4444\nFormat32 = 8888\nCharSpacing = 0\n[Charlist]\n";
    for (const auto& [ch, cell] : cells) {
        const Glyph& g = glyph(drawnAs(ch));
        // The glyph's coverage over its cell, then the rim: the most coverage within `outline`.
        std::vector<float> ink(size_t(cell.w) * h, 0.0f);
        for (int row = 0; row < g.rows; ++row)
            for (int col = 0; col < g.width; ++col) {
                // Subtracting `pre` shifts the ink into the cell, and outline + m_ascender is the
                // cell's baseline.
                const int px = g.left - cell.pre + col, py = outline + m_ascender - g.top + row;
                if (px >= 0 && px < cell.w && py >= 0 && py < h)
                    ink[size_t(py) * cell.w + px] = g.coverage[size_t(row) * g.width + col] / 255.0f;
            }
        for (int py = 0; py < h; ++py)
            for (int px = 0; px < cell.w; ++px)
                if (const Canvas::Color c = rimmedInk(ink, cell.w, h, px, py, outline); c >> 24 != 0)
                    atlas.set(cell.x + px, cell.y + py, c);
        char line[64];
        // Each line holds the hex code point, then the cell's x, y, width and height, then the
        // spacing before and after it.
        std::snprintf(line, sizeof line, "%X = %d %d %d %d %d %d\n", unsigned(ch), cell.x, cell.y, cell.w, h,
                      cell.pre, cell.post);
        description += line;
    }
    return {atlas.png(), description};
}
