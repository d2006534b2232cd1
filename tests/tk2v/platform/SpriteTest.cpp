/*
 * Draws sprites through SpriteBatch on an offscreen device and reads the pixels back. The result
 * is judged against colours worked out in the test, against golden images, or against a second
 * drawing of the same sprites. The randomised tests build their sprite list once from a seeded
 * sequence and draw it twice: batched between begin and end and one at a time without them, or
 * from two kinds of texture. The two pictures must then agree pixel for pixel.
 */
#include "GfxTestUtil.h"
#include "support/OffscreenGfx.h"

#include <cmath>
#include <memory>
#include <vector>

using namespace platform;
using namespace gfxtest;

namespace {

// ARGB with alpha in the top byte; all three colours are opaque.
constexpr u32 kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;

// Texel of the colour-operation texture: red and green ramps, opaque on the left half.
u32 rampTexel(u32 x, u32 y) {
    // Red climbs with x and green with y in steps of 17, so 16 texels span 0 to 255, while blue
    // stays 0x80. Texel (3, 5) is 0xFF335580; texel (12, 5) has alpha 0x80 and red 0xCC.
    return (x < 8 ? 0xFF000000u : 0x80000000u) | (x * 17) << 16 | (y * 17) << 8 | 0x80;
}

// Returns the byte at the given shift as a fraction from 0 to 1; shift 24 reads alpha.
f32 channel(u32 argb, int shift) {
    return f32((argb >> shift) & 0xFF) / 255.0f;
}

// What the device must make of texel t, diffuse d and background b for one channel.
f32 expectedChannel(u32 op, u32 blend, u32 t, u32 d, u32 b, int shift) {
    f32 tc = channel(t, shift), dc = channel(d, shift), bc = channel(b, shift);
    // Indexing c[op] takes COLOUR_MODULATE as 0 through COLOUR_DIFFUSE as 4, in this order:
    // product, sum capped at 1, texel less diffuse, diffuse less texel (both floored at 0), and
    // diffuse alone.
    f32 c[] = {tc * dc, std::min(tc + dc, 1.0f), std::max(tc - dc, 0.0f), std::max(dc - tc, 0.0f), dc};
    // Whatever the colour operation, alpha here is texel alpha times diffuse alpha.
    f32 a = channel(t, 24) * channel(d, 24);
    // Alpha blending mixes by a, additive adds the whole background, and both are capped at 1. For
    // the red of texel (3, 5) modulated by 0xC0A06040 over 0xFF406080: 0.2 × 0.627 = 0.125 and a =
    // 0.753. That gives 0.753 × 0.125 + 0.247 × 0.251 = 0.157, about 40 of 255.
    return std::min(1.0f, a * c[op] + (blend == BLEND_ADDITIVE ? bc : (1 - a) * bc));
}

// Rounds each channel to 0..255 and packs them as 0xRRGGBB with no alpha, the form rgb() gives.
u32 expectedRgb(u32 op, u32 blend, u32 t, u32 d, u32 b) {
    u32 out = 0;
    for (int shift : {16, 8, 0})
        out |= u32(std::lround(expectedChannel(op, blend, t, d, b, shift) * 255)) << shift;
    return out;
}

TEST(Sprites, ColourOperationsAndBlendModes) {
    constexpr u32 kBackground = 0xFF406080, kDiffuse = 0xC0A06040;
    // 80 × 32 holds five 16-pixel columns and two 16-pixel rows. Point sampling then makes each
    // pixel exactly one texel.
    GraphicsDevice& device = offscreenDevice(80, 32);
    device.clear(kBackground);
    device.setLinearFilter(false);
    auto texture = Texture::create(picture(16, 16, rampTexel), FMT_A8R8G8B8);
    SpriteBatch batch(device);
    batch.begin();
    for (u32 blend : {BLEND_ALPHA, BLEND_ADDITIVE})
        for (u32 op = COLOUR_MODULATE; op <= COLOUR_DIFFUSE; ++op) {
            ASSERT_EQ(device.setColourOp(op), S_OK);
            ASSERT_EQ(device.setBlendMode(blend), S_OK);
            // The quad goes to column op and row blend, so both constants double as cell indices.
            // Operation and blend change between quads queued in one batch, and each quad must
            // keep its own.
            batch.draw(*texture, at(f32(op * 16), f32(blend * 16), *texture, kDiffuse));
        }
    batch.end();
    RgbaImage image = readBack(device);
    for (u32 blend : {BLEND_ALPHA, BLEND_ADDITIVE})
        for (u32 op = COLOUR_MODULATE; op <= COLOUR_DIFFUSE; ++op)
            for (u32 texel : {3u, 12u}) {
                // Texel 3 lies in the opaque half and texel 12 in the half with alpha 0x80, both
                // on row 5.
                u32 got = rgb(image, op * 16 + texel, blend * 16 + 5);
                u32 want = expectedRgb(op, blend, rampTexel(texel, 5), kDiffuse, kBackground);
                // A difference of two steps of 255 per channel is allowed for the device's
                // rounding.
                EXPECT_TRUE(near(got, want, 2)) << "op " << op << " blend " << blend << " texel " << texel
                                                << ": 0x" << std::hex << got << " wanted 0x" << want;
            }
    EXPECT_TRUE(matchesGolden("colour_ops", image));
}

TEST(Sprites, RotateClockwiseAboutTheirCentre) {
    GraphicsDevice& device = offscreenDevice(32, 24);
    device.setLinearFilter(false);
    // Left half red, right half blue.
    auto texture =
        Texture::create(picture(8, 4, [](u32 x, u32) { return x < 4 ? kRed : kBlue; }), FMT_A8R8G8B8);
    // With centre (4, 2), the sprite's middle lands on (14, 12). The angle is in radians, and a
    // quarter turn with y pointing down carries the left half to the top.
    SpriteDraw s = at(10, 10, *texture);
    s.centreX = 4;
    s.centreY = 2;
    s.angle = f32(M_PI / 2);
    SpriteBatch batch(device);
    batch.draw(*texture, s);
    RgbaImage image = readBack(device);
    // The 8 x 4 sprite around (14, 12) now stands 4 wide and 8 high, its left half on top.
    EXPECT_EQ(rgb(image, 13, 9), 0xFF0000u);
    EXPECT_EQ(rgb(image, 15, 11), 0xFF0000u);
    EXPECT_EQ(rgb(image, 13, 13), 0x0000FFu);
    EXPECT_EQ(rgb(image, 15, 15), 0x0000FFu);
    // Pixels that no sprite covers read back as 0. These four lie just outside the turned area, x
    // 12 to 15 and y 8 to 15.
    EXPECT_EQ(rgb(image, 11, 12), 0u);
    EXPECT_EQ(rgb(image, 16, 12), 0u);
    EXPECT_EQ(rgb(image, 14, 7), 0u);
    EXPECT_EQ(rgb(image, 14, 16), 0u);
    EXPECT_TRUE(matchesGolden("sprite_rotated", image));
}

TEST(Sprites, ScaleTheSourceRectangleFromTheirCorner) {
    GraphicsDevice& device = offscreenDevice(24, 24);
    device.setLinearFilter(false);
    // Quadrants: red, green / blue, white.
    auto texture = Texture::create(picture(4, 4,
                                           [](u32 x, u32 y) {
                                               u32 q[] = {kRed, kGreen, kBlue, 0xFFFFFFFF};
                                               return q[(y / 2) * 2 + x / 2];
                                           }),
                                   FMT_A8R8G8B8);
    // Scaled 2 by 3 from its top-left corner, the 4 × 4 texture covers x 5 to 12 and y 6 to 17,
    // with each texel becoming 2 × 3 pixels.
    SpriteDraw s = at(5, 6, *texture);
    s.scaleX = 2;
    s.scaleY = 3;
    SpriteBatch batch(device);
    batch.draw(*texture, s);
    SpriteDraw quadrant = at(18, 1, *texture);
    // The source is x, y, width, height. This one is the white lower-right quadrant, drawn
    // unscaled at (18, 1).
    quadrant.source = {2, 2, 2, 2};
    batch.draw(*texture, quadrant);
    RgbaImage image = readBack(device);
    // Only columns left of 18 are checked, which keeps the second sprite out of this test.
    for (u32 y = 0; y < 24; ++y)
        for (u32 x = 0; x < 18; ++x)
            EXPECT_EQ(rgb(image, x, y) != 0, x >= 5 && x < 13 && y >= 6 && y < 18) << x << ", " << y;
    // Pixel (8, 8) is 3 in, still texel 1 (red). Pixel (9, 8) is 4 in, texel 2 (green). Pixel (8,
    // 12) is 6 down, texel row 2 (blue).
    EXPECT_EQ(rgb(image, 8, 8), 0xFF0000u);
    EXPECT_EQ(rgb(image, 9, 8), 0x00FF00u);
    EXPECT_EQ(rgb(image, 8, 12), 0x0000FFu);
    EXPECT_EQ(rgb(image, 19, 2), 0xFFFFFFu);
    EXPECT_EQ(rgb(image, 20, 2), 0u);
    EXPECT_TRUE(matchesGolden("sprite_scaled", image));
}

TEST(Sprites, ViewportClipsDrawingAndClearing) {
    GraphicsDevice& device = offscreenDevice(40, 30);
    auto white = solid(0xFFFFFFFF, 40, 30);
    // The viewport spans x 10 to 29 and y 8 to 19, and clear fills only that area.
    device.setViewport({10, 8, 20, 12});
    device.clear(0xFF0000FF);
    SpriteBatch batch(device);
    // Positions stay in device pixels, so the 20-wide white quad at the origin shows only from x
    // 10 to 19.
    SpriteDraw half = at(0, 0, *white);
    half.source.w = 20;
    batch.draw(*white, half);
    RgbaImage image = readBack(device);
    for (u32 y = 0; y < 30; ++y)
        for (u32 x = 0; x < 40; ++x) {
            bool inside = x >= 10 && x < 30 && y >= 8 && y < 20;
            u32 want = !inside ? 0u : x < 20 ? 0xFFFFFFu : 0x0000FFu;
            ASSERT_EQ(rgb(image, x, y), want) << x << ", " << y;
        }
    EXPECT_TRUE(matchesGolden("scissor", image));
}

TEST(SpriteBatching, KeepsDrawOrderAcrossTextureSwitches) {
    GraphicsDevice& device = offscreenDevice(8, 8);
    // At each spot the last quad drawn must show, so grouping quads by texture has to keep their
    // order where they overlap.
    auto a = solid(kRed), b = solid(kGreen);
    SpriteBatch batch(device);
    batch.begin();
    batch.draw(*a, at(0, 0, *a));
    batch.draw(*b, at(0, 0, *b));
    batch.draw(*a, at(0, 0, *a));
    batch.draw(*b, at(4, 4, *b));
    batch.draw(*a, at(4, 4, *a));
    batch.draw(*b, at(4, 4, *b));
    batch.end();
    RgbaImage image = readBack(device);
    EXPECT_EQ(rgb(image, 1, 1), 0xFF0000u);
    EXPECT_EQ(rgb(image, 6, 6), 0x00FF00u);
}

// A white diffuse and an opaque texture each have a cheaper way to be drawn; either must give what
// the full colour operation and blending give, on whole texels and in between.
TEST(SpriteBatching, ShortcutsDrawWhatTheFullRecipeDraws) {
    const u32 background = 0xFF204060;
    struct Case {
        u32 texel, blend, diffuse, op;
    };
    // The cases cover an opaque texel under white, translucent and tinted diffuse, additive
    // blending, the add operation, and translucent texels under white.
    const Case cases[] = {
        {0xFF806040, BLEND_ALPHA, 0xFFFFFFFF, COLOUR_MODULATE},
        {0xFF806040, BLEND_ALPHA, 0x80FFFFFF, COLOUR_MODULATE},
        {0xFF806040, BLEND_ALPHA, 0xFF8080FF, COLOUR_MODULATE},
        {0xFF806040, BLEND_ADDITIVE, 0xFFFFFFFF, COLOUR_MODULATE},
        {0xFF806040, BLEND_ALPHA, 0x40102030, COLOUR_ADD},
        {0x80806040, BLEND_ALPHA, 0xFFFFFFFF, COLOUR_MODULATE},
        {0x40C0A080, BLEND_ADDITIVE, 0xFFFFFFFF, COLOUR_MODULATE},
    };
    for (const Case& c : cases)
        for (f32 offset : {0.0f, 0.5f}) {
            // Offset 0.5 puts the quad between pixel centres. Pixel (2, 2) lies inside the solid
            // quad either way.
            GraphicsDevice& device = offscreenDevice(8, 8);
            device.clear(background);
            device.setBlendMode(c.blend);
            device.setColourOp(c.op);
            auto texture = solid(c.texel);
            // isOpaque must report exactly whether the alpha byte is 0xFF.
            ASSERT_EQ(texture->isOpaque(), c.texel >> 24 == 0xFF);
            // Without begin, the quad is on the device by the time readBack runs, as in the other
            // unbatched draws.
            SpriteBatch(device).draw(*texture, at(offset, offset, *texture, c.diffuse));
            // For 0xFF806040 under 0x80FFFFFF, a is 0.502. Red is then 0.502 × 0.502 + 0.498 ×
            // 0.125, about 80 of 255.
            const u32 want = expectedRgb(c.op, c.blend, c.texel, c.diffuse, background);
            const u32 got = rgb(readBack(device), 2, 2);
            EXPECT_TRUE(near(got, want, 1)) << std::hex << c.texel << " " << c.blend << " " << c.diffuse
                                            << " at " << offset << ": 0x" << got << " wanted 0x" << want;
        }
}

// Quads that join an earlier run of their texture must leave every pixel as drawing them one at a time
// does, whatever their placement.
TEST(SpriteBatching, JoiningEarlierRunsKeepsThePicture) {
    // Solid colours, opaque and translucent, all 4 × 4, so sizes taken from textures[0] fit every
    // texture.
    const u32 colours[3] = {0xC0FF4020, 0x8020FF40, 0xFF4020FF};
    std::vector<std::unique_ptr<Texture>> textures;
    offscreenDevice(48, 40);
    for (u32 c : colours)
        textures.push_back(solid(c, 4, 4));
    auto next = seededDraws(99);
    std::vector<SpriteDraw> sprites;
    for (int i = 0; i < 400; ++i) {
        // Positions come in quarter pixels starting at -2, so quads overhang the edges and
        // overlap.
        SpriteDraw s = at(f32(next(44 * 4)) / 4 - 2, f32(next(36 * 4)) / 4 - 2, *textures[0]);
        s.scaleX = s.scaleY = f32(1 + next(3));
        s.angle = next(4) == 0 ? f32(next(628)) / 100 : 0;
        s.argb = next(2) ? 0xFFFFFFFF : 0xC0FFFFFF;
        sprites.push_back(s);
    }
    auto drawAll = [&](bool batched) {
        GraphicsDevice& device = offscreenDevice(48, 40);
        SpriteBatch batch(device);
        if (batched)
            batch.begin();
        // For i % 3 of 0 or 1 the texture index is 0 or 1, and every third quad takes i / 3 % 3.
        // That gives 0, 1, 0, 0, 1, 1, 0, 1, 2, and so on, so a texture often returns after
        // another one.
        for (size_t i = 0; i < sprites.size(); ++i)
            batch.draw(*textures[i % 3 == 2 ? i / 3 % 3 : i % 3], sprites[i]);
        if (batched)
            batch.end();
        return readBack(device);
    };
    // Pixels are compared exactly, so joining runs must not change even the rounding.
    const RgbaImage oneByOne = drawAll(false), batched = drawAll(true);
    for (u32 y = 0; y < 40; ++y)
        for (u32 x = 0; x < 48; ++x)
            ASSERT_EQ(batched.pixel(x, y), oneByOne.pixel(x, y)) << x << ", " << y;
}

// Queued quads that a later opaque quad overwrites are cut away or left out; what shows must be what
// drawing each quad at once shows: pictures of distinct texels, whole, in part or scaled, under opaque
// covers on whole pixels and between them, some clipped to a viewport, among translucent sprites.
TEST(SpriteBatching, QuadsUnderOpaqueOnesKeepThePicture) {
    offscreenDevice(48, 40);
    // Red x × 10, green y × 12 and blue (x xor y) × 7 each stay within a byte. Red and green alone
    // already give every texel its own colour.
    auto scenery = Texture::create(
        picture(24, 20, [](u32 x, u32 y) { return 0xFF000000u | x * 10 << 16 | y * 12 << 8 | (x ^ y) * 7; }),
        FMT_A8R8G8B8);
    auto cover = solid(kBlue, 6, 5), glass = solid(0x80FF8000, 5, 5);
    ASSERT_TRUE(scenery && scenery->isOpaque() && cover->isOpaque());
    auto next = seededDraws(7);
    struct Step {
        const Texture* texture;
        SpriteDraw sprite;
        Rect viewport;
    };
    std::vector<Step> steps;
    for (int i = 0; i < 300; ++i) {
        const u32 kind = next(4);
        const Texture& texture = kind < 2 ? *scenery : kind == 2 ? *cover : *glass;
        SpriteDraw s = at(f32(next(52)) - 6, f32(next(44)) - 6, texture);
        if (next(4) == 0)
            s.x += 0.5f;
        // This source stays inside the 24 × 20 picture: x + w is at most 23 and y + h at most 19.
        if (kind == 0)
            s.source = {i32(next(12)), i32(next(10)), i32(1 + next(12)), i32(1 + next(10))};
        if (kind == 1 && next(3) == 0)
            s.scaleX = s.scaleY = 2;
        // One draw in five is clipped to a 20 × 16 viewport; the rest use the whole device.
        const Rect viewport = next(5) == 0 ? Rect{i32(next(20)), i32(next(20)), 20, 16} : Rect{0, 0, 48, 40};
        steps.push_back({&texture, s, viewport});
    }
    auto drawAll = [&](bool batched) {
        GraphicsDevice& device = offscreenDevice(48, 40);
        device.clear(0xFF102030);
        SpriteBatch batch(device);
        if (batched)
            batch.begin();
        for (const Step& step : steps) {
            // The viewport is set before every draw in both passes, so each queued quad must keep
            // the viewport it was drawn with.
            device.setViewport(step.viewport);
            batch.draw(*step.texture, step.sprite);
        }
        if (batched)
            batch.end();
        return readBack(device);
    };
    const RgbaImage oneByOne = drawAll(false), batched = drawAll(true);
    for (u32 y = 0; y < 40; ++y)
        for (u32 x = 0; x < 48; ++x)
            ASSERT_EQ(batched.pixel(x, y), oneByOne.pixel(x, y)) << x << ", " << y;
}

// Small textures are drawn from copies side by side in a larger texture. Each picture is also made in
// 16 bits, which is drawn from its own texture; with every channel a multiple of 17, both hold the same
// texels. Laid texel to pixel or filtered, scaled, turned, in part and over the edges, interleaved,
// sampled nearest or not: the two pictures agree.
TEST(SpriteBatching, TexturesDrawnFromSharedCopiesLookAsDrawnFromTheirOwn) {
    constexpr u32 kWidth = 64, kHeight = 48;
    auto texel = [](u32 seed) {
        return [seed](u32 x, u32 y) {
            const u32 n = (x * 7 + y * 13 + seed) % 16;
            // Every channel is n × 17 with n at most 15, and row 0's alpha 0x44 is 4 × 17.
            // A4R4G4B4 therefore holds each texel exactly.
            return (y == 0 ? 0x44u : 0xFFu) << 24 | n * 17 << 16 | (15 - n) * 17 << 8 | (x + seed) % 16 * 17;
        };
    };
    offscreenDevice(kWidth, kHeight);
    std::vector<std::unique_ptr<Texture>> copied, own;
    for (u32 i = 0; i < 3; ++i) {
        // Sizes are 3 × 2, 8 × 6 and 13 × 10.
        const u32 w = 3 + i * 5, h = 2 + i * 4;
        copied.push_back(Texture::create(picture(w, h, texel(i)), FMT_A8R8G8B8));
        own.push_back(Texture::create(picture(w, h, texel(i)), FMT_A4R4G4B4));
    }
    auto next = seededDraws(5);
    struct Sprite {
        u32 texture;
        SpriteDraw draw;
    };
    std::vector<Sprite> sprites;
    for (int i = 0; i < 400; ++i) {
        const u32 t = u32(i % 3);
        SpriteDraw s = at(f32(next(kWidth)) - 4, f32(next(kHeight)) - 4, *copied[t]);
        // A 2 × 2 source may start on the last row or column and so run past the edge.
        if (next(3) == 0)
            s.source = {i32(next(copied[t]->width())), i32(next(copied[t]->height())), 2, 2};
        // These sprites get a fractional x, scales from 0.5 to 4, and in half of them a turn.
        if (next(4) != 0) {
            s.x += f32(next(100)) / 100;
            s.scaleX = f32(1 + next(8)) / 2;
            s.scaleY = f32(1 + next(8)) / 2;
            s.angle = next(2) ? f32(next(628)) / 100 : 0;
        }
        s.argb = next(2) ? 0xFFFFFFFF : 0xC080FFFF;
        sprites.push_back({t, s});
    }
    for (bool linear : {true, false}) {
        auto drawAll = [&](const std::vector<std::unique_ptr<Texture>>& textures) {
            GraphicsDevice& device = offscreenDevice(kWidth, kHeight);
            device.setLinearFilter(linear);
            SpriteBatch batch(device);
            batch.begin();
            for (const Sprite& sprite : sprites)
                batch.draw(*textures[sprite.texture], sprite.draw);
            batch.end();
            return readBack(device);
        };
        // The same sprites are drawn from each set at both filter settings and must match exactly.
        const RgbaImage fromCopies = drawAll(copied), fromOwn = drawAll(own);
        for (u32 y = 0; y < kHeight; ++y)
            for (u32 x = 0; x < kWidth; ++x)
                ASSERT_EQ(fromCopies.pixel(x, y), fromOwn.pixel(x, y)) << linear << " at " << x << ", " << y;
    }
}

// Enough textures to fill more than one shared texture, some given up and their room taken by others
// of the same size and of other sizes: each still shows its own colour at its first and last texel.
TEST(SpriteBatching, SharedCopiesKeepToTheirOwnPlaces) {
    GraphicsDevice& device = offscreenDevice(16, 16);
    std::vector<std::unique_ptr<Texture>> textures;
    // The colour follows from the index alone, so check can work it out again.
    auto colour = [](size_t i) { return 0xFF000000u | u32(i * 2654435761u) >> 8; };
    // The new texture is made before the assignment releases the old one.
    auto make = [&](size_t i, u32 w, u32 h) { textures[i] = solid(colour(i), w, h); };
    auto check = [&](const char* when) {
        device.clear(0xFF000000);
        SpriteBatch batch(device);
        batch.begin();
        for (size_t i = 0; i < textures.size(); ++i) {
            const Texture& t = *textures[i];
            // Texture i takes two pixels at (i % 8 × 2, i / 8): its first texel on the left and
            // its last on the right. 128 textures fill the 16 × 16 device.
            SpriteDraw first = at(f32(i % 8 * 2), f32(i / 8), t), last = first;
            first.source = {0, 0, 1, 1};
            last.source = {i32(t.width()) - 1, i32(t.height()) - 1, 1, 1};
            last.x += 1;
            batch.draw(t, first);
            batch.draw(t, last);
        }
        batch.end();
        const RgbaImage image = readBack(device);
        for (size_t i = 0; i < textures.size(); ++i)
            for (u32 dx : {0u, 1u})
                ASSERT_EQ(rgb(image, u32(i % 8 * 2 + dx), u32(i / 8)), colour(i) & 0xFFFFFF)
                    << when << " " << i;
    };
    // Every texture is 200 wide, with heights of 180, 190 and 200 in turn.
    textures.resize(128);
    for (size_t i = 0; i < textures.size(); ++i)
        make(i, 200, 180 + u32(i % 3) * 10);
    check("first");
    // Even indices are remade at 96 × 60 when i % 4 is 0 and at 200 × 190 otherwise. Freed room is
    // thus taken by a new size and by one already in use.
    for (size_t i = 0; i < textures.size(); i += 2)
        make(i, i % 4 ? 200 : 96, i % 4 ? 190 : 60);
    check("remade");
    // All textures are released first, then remade at sizes from 130 to 134 by 70, none used
    // before.
    for (size_t i = 0; i < textures.size(); ++i)
        textures[i].reset();
    for (size_t i = 0; i < textures.size(); ++i)
        make(i, 130 + u32(i % 5), 70);
    check("all anew");
}

// A run of one texture too long for one draw call is drawn whole, each quad in its place: a quad a
// pixel, each showing a texel of its own.
TEST(SpriteBatching, ALongRunOfOneTextureDrawsEveryQuadInItsPlace) {
    constexpr u32 kWidth = 48, kHeight = 40;
    // Red x × 5, green y × 6 and blue x + y stay within a byte and differ at every pixel.
    auto texel = [](u32 x, u32 y) { return 0xFF000000u | x * 5 << 16 | y * 6 << 8 | (x + y); };
    GraphicsDevice& device = offscreenDevice(kWidth, kHeight);
    auto texture = Texture::create(picture(kWidth, kHeight, texel), FMT_A8R8G8B8);
    SpriteBatch batch(device);
    batch.begin();
    // 48 × 40 = 1920 one-texel quads make a single run of one texture.
    for (u32 y = 0; y < kHeight; ++y)
        for (u32 x = 0; x < kWidth; ++x) {
            SpriteDraw s = at(f32(x), f32(y), *texture);
            s.source = {i32(x), i32(y), 1, 1};
            batch.draw(*texture, s);
        }
    batch.end();
    const RgbaImage image = readBack(device);
    for (u32 y = 0; y < kHeight; ++y)
        for (u32 x = 0; x < kWidth; ++x)
            ASSERT_EQ(rgb(image, x, y), texel(x, y) & 0xFFFFFF) << x << ", " << y;
}

TEST(SpriteBatching, QueuedQuadsKeepThePixelsTheyWereDrawnWith) {
    GraphicsDevice& device = offscreenDevice(8, 4);
    auto texture = solid(kRed);
    SpriteBatch batch(device);
    batch.begin();
    batch.draw(*texture, at(0, 0, *texture));
    LockedRect locked;
    ASSERT_EQ(texture->lock(nullptr, false, locked), S_OK);
    // Overwrites all 4 × 4 texels while the red quad is still queued. Pitch is in bytes, hence the
    // division by 4 for a u32 index.
    for (i32 y = 0; y < 4; ++y)
        for (i32 x = 0; x < 4; ++x)
            static_cast<u32*>(locked.bits)[y * locked.pitch / 4 + x] = kGreen;
    texture->unlock();
    batch.draw(*texture, at(4, 0, *texture));
    texture.reset(); // released with quads queued: they must still be drawn first
    batch.end();
    RgbaImage image = readBack(device);
    // The first quad shows the red it was drawn with, and the second shows green.
    EXPECT_EQ(rgb(image, 1, 1), 0xFF0000u);
    EXPECT_EQ(rgb(image, 5, 1), 0x00FF00u);
}

TEST(SpriteBatching, BeginAndEndPairUp) {
    GraphicsDevice& device = offscreenDevice(4, 4);
    SpriteBatch batch(device);
    // end without begin, and a second begin, are both refused.
    EXPECT_EQ(batch.end(), D3DERR_INVALIDCALL);
    EXPECT_EQ(batch.begin(), S_OK);
    EXPECT_EQ(batch.begin(), D3DERR_INVALIDCALL);
    EXPECT_EQ(batch.end(), S_OK);
    // An empty source rectangle draws nothing.
    auto texture = solid(kRed);
    SpriteDraw s = at(0, 0, *texture);
    // A zero-width source still returns S_OK, and pixel (1, 1) stays unlit.
    s.source.w = 0;
    EXPECT_EQ(batch.draw(*texture, s), S_OK);
    EXPECT_EQ(rgb(readBack(device), 1, 1), 0u);
}

} // namespace
