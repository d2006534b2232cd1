/*
 * Loads pictures into textures and draws them through the graph server's sprite batch, with
 * optional blur, bloom and grayscale copies. Each aImage points to a Record counted by refCount,
 * so copies share its textures and effect state. Each aImage keeps its own m_slot, which picks the
 * record texture it draws, and its own m_effect. reload reads the file (JNG or another picture),
 * or builds the empty texture asked for by create, in the format chosen by the server's colour
 * depth, then replays the recorded effects. Effects write their textures through PixelCursor, and
 * draw hands a SpriteDraw to the sprite batch, adding the glow around the sharp picture for bloom.
 */
#include "tk2v/gfx/aImage.h"
#include "tk2v/file/file.h"
#include "tk2v/gfx/JngDecode.h"
#include "tk2v/gfx/StackBlur.h"
#include "tk2v/gfx/aApplication.h"
#include "tk2v/gfx/aGraphServer.h"
#include "tk2v/platform/ImageDecode.h"
#include "tk2v/platform/SpriteBatch.h"
#include "tk2v/util/log.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

using platform::Format;
using platform::Result;

// One of the record's textures, with the size of the picture inside it; pixel loops and default
// draw rectangles use width and height, not the texture size.
struct aImage::Slot {
    std::unique_ptr<platform::Texture> texture;
    u16 width = 0, height = 0;               // of the picture
    u16 textureWidth = 0, textureHeight = 0; // of level 0, which may be larger

    // Reads the texture's size before moving it in, since t is empty afterwards.
    void set(std::unique_ptr<platform::Texture> t, u32 pictureWidth, u32 pictureHeight) {
        textureWidth = u16(t->width());
        textureHeight = u16(t->height());
        texture = std::move(t);
        width = u16(pictureWidth);
        height = u16(pictureHeight);
    }
    // A texture made from a picture knows the picture's size.
    void set(std::unique_ptr<platform::Texture> t) {
        const u32 pictureWidth = t->imageWidth(), pictureHeight = t->imageHeight();
        set(std::move(t), pictureWidth, pictureHeight);
    }
    // Frees the texture and zeroes both sizes, so hasTexture and getWidth then report an empty
    // slot.
    void reset() { *this = Slot{}; }
};

// Shared by every aImage copied from the same one, and deleted by the last release. format32 is
// used when the graph server is hi-colour and format16 otherwise. created stops reload from
// building create()'s empty texture again once one exists.
struct aImage::Record {
    // Effects whose parameters exist, in the order they were first chosen; replayed after a reload.
    std::vector<i32> appliedEffects;
    Slot normal, blurred, grayscale;
    std::unique_ptr<BloomParam> bloom;
    std::unique_ptr<GrayScaleParam> grayScale;
    u32 format16 = platform::FMT_UNKNOWN, format32 = platform::FMT_UNKNOWN;
    // Wider than the handful of copies an image usually has, so that no number of copies can wrap
    // it round and free a record still in use.
    u32 refCount = 1;
    std::string fileName;
    u32 createdWidth = 0, createdHeight = 0;
    bool created = false;
};

namespace {

// The only formats PixelCursor::set writes; texels of any other format are left as they are.
bool convertible(Format f) {
    return f == platform::FMT_A8R8G8B8 || f == platform::FMT_R5G6B5 || f == platform::FMT_A1R5G5B5 ||
           f == platform::FMT_A4R4G4B4;
}

// The texels of a locked rectangle, read and written as ARGB through the format's conversions. A
// format without conversions reads 0 and is never written.
struct PixelCursor {
    platform::Texture* texture = nullptr;
    u8* bits = nullptr;
    i32 pitch = 0;
    Format format = platform::FMT_UNKNOWN;

    // Stores nothing on failure, so unlock on a cursor that never locked does nothing.
    bool lock(platform::Texture* t, const platform::Rect& area, bool readOnly) {
        platform::LockedRect locked;
        if (!t || platform::failed(t->lock(&area, readOnly, locked)))
            return false;
        texture = t;
        bits = static_cast<u8*>(locked.bits);
        pitch = locked.pitch;
        format = t->format();
        return true;
    }
    void unlock() {
        if (texture)
            texture->unlock();
        texture = nullptr;
    }
    // Copies bytesPerPixel bytes from row y (pitch bytes apart), column x, into a zeroed u32 and
    // converts it to ARGB; coordinates are relative to the locked rectangle's corner.
    u32 get(u32 x, u32 y) const {
        u32 pixel = 0;
        std::memcpy(&pixel, bits + size_t(y) * pitch + size_t(x) * platform::bytesPerPixel(format),
                    platform::bytesPerPixel(format));
        return platform::argbFromPixel(format, pixel);
    }
    // Writes all 4 bytes for 32-bit formats and only the low 16 bits of the converted pixel
    // otherwise.
    void set(u32 x, u32 y, u32 argb) const {
        if (!convertible(format))
            return;
        u32 pixel = platform::pixelFromArgb(format, argb);
        u32 bpp = platform::bytesPerPixel(format);
        u8* at = bits + size_t(y) * pitch + size_t(x) * bpp;
        if (bpp == 4)
            std::memcpy(at, &pixel, 4);
        else {
            u16 p16 = u16(pixel);
            std::memcpy(at, &p16, 2);
        }
    }
};

platform::Rect pictureArea(u32 width, u32 height) {
    return {0, 0, i32(width), i32(height)};
}

// Works in u64 so that the byte count of a large or radius-padded size cannot wrap round.
bool fitsTexture(u64 width, u64 height) {
    return width <= platform::kMaxImageSide && height <= platform::kMaxImageSide &&
           width * height * 4 <= platform::kMaxImageBytes;
}

// The blur's margin is transparent grey, written in the texture's own bits.
u32 blurBlank(Format f) {
    return platform::bytesPerPixel(f) == 2 ? platform::argbFromPixel(f, 0x0888) : 0x00808080;
}

// Extracts one 8-bit channel: shift 24 is alpha, 16 red, 8 green, 0 blue.
u32 channel(u32 argb, int shift) {
    return (argb >> shift) & 0xFF;
}

// Each channel times the graph server's global colour (alpha, red, green, blue) / 255.
u32 modulate(u32 argb, const i32* global) {
    // The usual white leaves every channel as it is.
    if (global[0] >= 255 && global[1] >= 255 && global[2] >= 255 && global[3] >= 255)
        return argb;
    // Example: red 200 with global red 128 gives 200*128/255 = 100, as the division truncates.
    u32 out = 0;
    const int shifts[4] = {24, 16, 8, 0};
    for (int i = 0; i < 4; ++i) {
        i64 value = i64(channel(argb, shifts[i])) * std::clamp(global[i], 0, 255) / 255;
        out |= u32(value) << shifts[i];
    }
    return out;
}

// Keeps the colour and scales only alpha by the intensity clamped to 0..1, rounded: alpha 255 at
// intensity 0.5 gives lround(127.5) = 128.
u32 glowColour(u32 argb, f32 intensity) {
    i64 alpha = std::lround(double(std::clamp(intensity, 0.0f, 1.0f)) * channel(argb, 24));
    return (argb & 0x00FFFFFF) | u32(alpha) << 24;
}

// Skips a null texture, so a slot whose texture was never made draws nothing.
void drawSprite(aGraphServer& server, const platform::Texture* texture, const platform::SpriteDraw& sprite) {
    if (texture)
        server.getSprite()->draw(*texture, sprite);
}

} // namespace

// A fresh image owns a new record with refCount 1 and draws its normal slot.
aImage::aImage() : m_record(new Record), m_slot(&m_record->normal) {}

aImage::aImage(const std::string& file, u32 format16, u32 format32) : aImage() {
    m_record->fileName = file;
    m_record->format16 = format16;
    m_record->format32 = format32;
    reload();
}

// A copy shares the record and its textures but starts on the normal slot.
aImage::aImage(const aImage& other) : m_record(other.m_record), m_slot(&m_record->normal) {
    ++m_record->refCount;
}

aImage& aImage::operator=(const aImage& other) {
    if (this == &other)
        return *this;
    // Counting the new record before releasing the old keeps it alive when both images already
    // share one record.
    ++other.m_record->refCount;
    release();
    m_record = other.m_record;
    m_slot = &m_record->normal;
    m_effect = EFFECT_NORMAL;
    return *this;
}

aImage::~aImage() {
    release();
}

// Leaves both pointers null; the other members dereference m_record, so release must be followed
// by a new record or by destruction.
void aImage::release() {
    if (--m_record->refCount == 0)
        delete m_record;
    m_record = nullptr;
    m_slot = nullptr;
}

// An image without a normal texture keeps its record; otherwise it drops its share, so other
// copies keep the old picture, and starts a new empty record.
void aImage::clear() {
    if (!m_record->normal.texture)
        return;
    release();
    m_record = new Record;
    m_slot = &m_record->normal;
}

void aImage::load(const std::string& file, u32 format16, u32 format32) {
    // The old picture is freed only once the new one is made: its memory, freed first, could go back
    // to the system and be taken again and faulted in page by page for the new picture.
    const aImage previous(*this);
    // previous holds a count on the old record, so clear's release cannot delete it; it goes when
    // previous leaves scope, after reload.
    clear();
    m_record->fileName = file;
    m_record->format16 = format16;
    m_record->format32 = format32;
    reload();
    if (m_record->normal.texture)
        m_slot = &m_record->normal;
}

void aImage::create(u32 width, u32 height) {
    clear();
    m_record->fileName.clear();
    // Created images are 32-bit ARGB whatever the colour depth, which is what lock() accepts.
    m_record->format16 = m_record->format32 = platform::FMT_A8R8G8B8;
    m_record->createdWidth = width;
    m_record->createdHeight = height;
    // With no file name and created false, reload takes createEmpty.
    m_record->created = false;
    reload();
}

u32 aImage::currentFormat() const {
    aGraphServer* server = aApplication::graphServer();
    return server && server->isHiColor() ? m_record->format32 : m_record->format16;
}

void aImage::reload() {
    // Without the application or its graph server no texture can be made, so reload logs and
    // leaves the record as it was.
    if (!aApplication::getInstance())
        return log("aImage. Error, aApplication object not created!");
    if (!aApplication::graphServer())
        return log("aImage. Error, aGraphServer object not created!");
    Record& r = *m_record;
    const Format format = currentFormat();
    Result result = platform::S_OK;
    if (!r.fileName.empty()) {
        u32 size = 0;
        // The whole file is read into malloc'd memory, handed to the JNG or picture decoder as
        // isJng decides, then freed.
        u8* data = static_cast<u8*>(file_readFullAndMalloc(r.fileName, &size));
        result = isJng(data, size) ? (createFromMNG(data, size, format) ? platform::S_OK : platform::E_FAIL)
                                   : createFromPicture(data, size, format);
        std::free(data);
    } else if (!r.created) {
        result = createEmpty();
    }
    // On failure the normal slot is emptied, so draw then does nothing and lock fails.
    if (platform::failed(result)) {
        r.normal.reset();
        log("Texture \"%s\" load failed (%s)", r.fileName.c_str(), platform::resultName(result));
    }
    replayEffects();
}

Result aImage::createFromPicture(const u8* data, u32 size, u32 format) {
    platform::DecodedImage image;
    Result result = platform::decodeImage(data, size, image);
    return platform::failed(result) ? result : takePicture(std::move(image), format);
}

// Slot::set(t) takes the picture size from the texture itself; result carries the failure code
// when no texture is made.
Result aImage::takePicture(platform::DecodedImage&& image, u32 format) {
    Result result = platform::S_OK;
    auto texture = platform::Texture::create(std::move(image), format, s_powerOfTwoTextures, &result);
    if (texture)
        m_record->normal.set(std::move(texture));
    return result;
}

// Refuses sizes beyond the texture limits with D3DERR_INVALIDCALL before asking for a texture.
Result aImage::createEmpty() {
    Record& r = *m_record;
    if (!fitsTexture(r.createdWidth, r.createdHeight))
        return platform::D3DERR_INVALIDCALL;
    Result result = platform::S_OK;
    auto texture =
        platform::Texture::create(r.createdWidth, r.createdHeight, platform::FMT_A8R8G8B8, &result);
    if (texture) {
        r.normal.set(std::move(texture), r.createdWidth, r.createdHeight);
        r.created = true;
    }
    return result;
}

// Returns a bool rather than a Result, so reload maps false to E_FAIL; decode and texture failures
// are logged here.
bool aImage::createFromMNG(const u8* data, size_t size, u32 format) {
    platform::DecodedImage image;
    if (!decodeJng(data, size, image)) {
        log("aImage::createFromMNG - mnglib init/read error!");
        return false;
    }
    const Result result = takePicture(std::move(image), format);
    if (platform::failed(result))
        log("aImage::createFromMNG - D3DXCreateTexture error (%s)", platform::resultName(result));
    return !platform::failed(result);
}

// Runs in the order effects were first chosen, with the parameters stored last; blur and bloom
// share one BloomParam and so rebuild the same blurred texture.
void aImage::replayEffects() {
    Record& r = *m_record;
    for (i32 effect : r.appliedEffects) {
        if ((effect == EFFECT_BLUR || effect == EFFECT_BLOOM) && r.bloom)
            makeBlur(r.bloom->radius);
        else if (effect == EFFECT_GRAYSCALE && r.grayScale)
            makeGrayScale(r.grayScale->inPlace);
    }
}

// Effect state lives in the shared record, so a blur or grey copy made through one copy is reused
// by the others, while m_slot and m_effect belong to this object. Only EFFECT_NORMAL fails, when
// no picture is loaded; an unknown effect keeps the slot but still sets m_effect.
bool aImage::setEffect(u32 effect, const EffectParamInterface* params) {
    Record& r = *m_record;
    switch (effect) {
    case EFFECT_NORMAL:
        if (!r.normal.texture)
            return false;
        m_slot = &r.normal;
        break;
    case EFFECT_BLUR:
    case EFFECT_BLOOM: {
        if (!r.bloom) {
            r.bloom = std::make_unique<BloomParam>();
            r.appliedEffects.push_back(i32(effect));
        }
        // Without BloomParam parameters no blur is made or changed, and any earlier blur stays.
        if (const auto* bloom = dynamic_cast<const BloomParam*>(params)) {
            if (effect == EFFECT_BLOOM)
                r.bloom->intensity = bloom->intensity;
            makeBlur(bloom->radius);
        }
        // Bloom keeps the normal slot because draw adds the blurred glow itself.
        m_slot = effect == EFFECT_BLUR ? &r.blurred : &r.normal;
        break;
    }
    case EFFECT_GRAYSCALE: {
        if (!r.grayScale) {
            r.grayScale = std::make_unique<GrayScaleParam>();
            r.appliedEffects.push_back(i32(effect));
        }
        const auto* gray = dynamic_cast<const GrayScaleParam*>(params);
        // Missing parameters mean a separate grey copy; inPlace greys the normal texture itself,
        // which every copy sharing the record then shows.
        const bool inPlace = gray && gray->inPlace;
        makeGrayScale(inPlace);
        m_slot = inPlace ? &r.normal : &r.grayscale;
        break;
    }
    default:
        break;
    }
    m_effect = effect;
    return true;
}

void aImage::makeBlur(i32 radius) {
    Record& r = *m_record;
    // A negative radius would shrink the margin into the picture.
    radius = std::max(radius, 0);
    // A radius equal to the current blur's does nothing; with no blurred texture radius 0 also
    // does nothing, so a zero radius never makes one.
    const i32 stored = r.blurred.texture ? r.bloom->radius : 0;
    if (radius == stored)
        return;
    r.bloom->radius = radius;
    r.blurred.reset();
    // The blurred texture has a margin of radius on each side for the blur to spread into: a
    // 100x50 picture at radius 8 gives 116x66, with the picture copied in at (8, 8).
    const u64 width = u64(r.normal.width) + 2 * u64(radius), height = u64(r.normal.height) + 2 * u64(radius);
    const Format format = currentFormat();
    std::unique_ptr<platform::Texture> texture;
    if (fitsTexture(width, height))
        texture = platform::Texture::create(u32(width), u32(height), format);
    if (!texture)
        return log("aImage: Failed create empty texture for blur");
    // Every texel starts as the margin colour, so a failed source lock leaves the whole buffer
    // blank.
    std::vector<u32> buffer(size_t(width * height), blurBlank(format));
    PixelCursor source;
    if (source.lock(r.normal.texture.get(), pictureArea(r.normal.width, r.normal.height), true)) {
        for (u32 y = 0; y < r.normal.height; ++y)
            for (u32 x = 0; x < r.normal.width; ++x)
                buffer[(y + u32(radius)) * width + x + u32(radius)] = source.get(x, y);
        source.unlock();
    }
    stackBlur(buffer.data(), u32(width), u32(height), u32(radius));
    PixelCursor target;
    if (target.lock(texture.get(), pictureArea(u32(width), u32(height)), false)) {
        for (u32 y = 0; y < height; ++y)
            for (u32 x = 0; x < width; ++x)
                target.set(x, y, buffer[y * width + x]);
        target.unlock();
    }
    // The slot's size is the padded size, which drawBloom uses to place the glow.
    r.blurred.set(std::move(texture), u32(width), u32(height));
}

void aImage::makeGrayScale(bool inPlace) {
    Record& r = *m_record;
    // A separate grey copy is made once and kept; greying in place is redone on each call.
    if (!inPlace && r.grayscale.texture)
        return;
    r.grayScale->inPlace = inPlace;
    const platform::Rect area = pictureArea(r.normal.width, r.normal.height);
    PixelCursor source, target;
    // The source is read-only unless it is also the target.
    if (!source.lock(r.normal.texture.get(), area, !inPlace))
        return;
    if (inPlace) {
        // The target shares the source's lock, so only source is unlocked at the end.
        target = source;
    } else {
        auto texture = platform::Texture::create(r.normal.width, r.normal.height, currentFormat());
        if (!texture) {
            source.unlock();
            return log("aImage: Failed create empty texture for grayscale");
        }
        r.grayscale.set(std::move(texture), r.normal.width, r.normal.height);
        if (!target.lock(r.grayscale.texture.get(), area, false))
            return source.unlock();
    }
    for (u32 x = 0; x < u32(area.w); ++x)
        for (u32 y = 0; y < u32(area.h); ++y) {
            u32 argb = source.get(x, y);
            // Grey is the plain mean of red, green and blue with alpha kept: 0xFF306090 gives
            // (48+96+144)/3 = 96, so 0xFF606060.
            u32 g = (channel(argb, 16) + channel(argb, 8) + channel(argb, 0)) / 3;
            target.set(x, y, (argb & 0xFF000000) | g << 16 | g << 8 | g);
        }
    if (!inPlace)
        target.unlock();
    source.unlock();
}

// Works only on 32-bit ARGB images, so the caller can treat bits as u32 texels; pitch comes back
// in texels, so a 1024-byte row gives 256. A null rect locks the whole picture, and each
// successful lock needs unlock().
bool aImage::lock(u32** bits, i32* pitch, const aRect* rect, bool readOnly) {
    platform::Texture* texture = m_record->normal.texture.get();
    if (currentFormat() != platform::FMT_A8R8G8B8 ||
        (texture && texture->format() != platform::FMT_A8R8G8B8)) {
        log("Image format != A8R8G8B8, lock failed!");
        return false;
    }
    const platform::Rect area = rect ? platform::Rect{rect->x, rect->y, rect->w, rect->h}
                                     : pictureArea(m_record->normal.width, m_record->normal.height);
    platform::LockedRect locked;
    if (!bits || !texture || platform::failed(texture->lock(&area, readOnly, locked))) {
        log("Image lock failed!");
        return false;
    }
    *bits = static_cast<u32*>(locked.bits);
    if (pitch)
        *pitch = locked.pitch / 4;
    return true;
}

void aImage::unlock() {
    if (m_record->normal.texture)
        m_record->normal.texture->unlock();
}

// Locks just the 1x1 rectangle at (x, y), so the cursor's (0, 0) is that texel; returns 0 when the
// format is unknown or the lock fails.
u32 aImage::getPixel(i32 x, i32 y) const {
    if (currentFormat() == platform::FMT_UNKNOWN)
        return 0;
    PixelCursor texel;
    if (!texel.lock(m_record->normal.texture.get(), {x, y, 1, 1}, true))
        return 0;
    u32 argb = texel.get(0, 0);
    texel.unlock();
    return argb;
}

void aImage::draw(f32 x, f32 y, i16 srcX, i16 srcY, u16 srcW, u16 srcH, u32 color, const f32* scale,
                  f32 angle, const f32* centre, bool glowClip) {
    aGraphServer* server = aApplication::graphServer();
    if (!server || !server->getSprite() || !m_record->normal.texture || srcW == 0 || srcH == 0)
        return;
    platform::SpriteDraw sharp;
    sharp.source = {srcX, srcY, srcW, srcH};
    sharp.scaleX = scale ? scale[0] : 1;
    sharp.scaleY = scale ? scale[1] : 1;
    // The default centre is the middle of the source rectangle, scaled like the sprite: srcW 64 at
    // scaleX 2 gives centreX 64.
    sharp.centreX = (centre ? centre[0] : srcW * 0.5f) * sharp.scaleX;
    sharp.centreY = (centre ? centre[1] : srcH * 0.5f) * sharp.scaleY;
    sharp.angle = angle;
    sharp.x = x;
    sharp.y = y;
    sharp.argb = modulate(color, server->getGlobalColor());
    // Bloom is drawn only once a blurred texture exists; otherwise the texture of m_slot is drawn
    // plain.
    if (m_effect == EFFECT_BLOOM && m_record->bloom && m_record->blurred.texture)
        drawBloom(*server, sharp, centre, glowClip);
    else
        drawSprite(*server, m_slot->texture.get(), sharp);
}

// Draws the glow under the sharp picture, then the glow again in render mode 1, and puts the
// caller's render mode back afterwards.
void aImage::drawBloom(aGraphServer& server, const platform::SpriteDraw& sharp, const f32* centre,
                       bool glowClip) {
    const Record& r = *m_record;
    const i32 radius = r.bloom->radius;
    platform::SpriteDraw glow = sharp;
    glow.argb = glowColour(sharp.argb, r.bloom->intensity);
    // With glowClip the source rectangle keeps its size and moves into the blurred texture, so the
    // glow covers only the part of the picture being drawn.
    if (glowClip) {
        // The blurred picture sits `radius` pixels in from the blurred texture's corner.
        glow.source.x += radius;
        glow.source.y += radius;
    } else {
        // Otherwise the whole padded texture is drawn, moved up and left by the scaled radius so
        // the picture lines up (radius 8 at scale 2 moves it 16 pixels), with the centre shifted
        // by radius to stay on the same point.
        glow.source = pictureArea(r.blurred.width, r.blurred.height);
        glow.x -= f32(radius) * sharp.scaleX;
        glow.y -= f32(radius) * sharp.scaleY;
        glow.centreX = (centre ? f32(radius) + centre[0] : r.blurred.width * 0.5f) * sharp.scaleX;
        glow.centreY = (centre ? f32(radius) + centre[1] : r.blurred.height * 0.5f) * sharp.scaleY;
    }
    const platform::Texture* glowTexture = r.blurred.texture.get();
    const u32 mode = server.getRenderMode();
    drawSprite(server, glowTexture, glow);
    drawSprite(server, r.normal.texture.get(), sharp);
    server.setRenderMode(1);
    drawSprite(server, glowTexture, glow);
    server.setRenderMode(mode);
}

void aImage::drawAt(i16 x, i16 y, u32 color, const f32* scale, f32 angle, const f32* centre) {
    drawAtF(f32(x), f32(y), color, scale, angle, centre);
}

void aImage::drawAtF(f32 x, f32 y, u32 color, const f32* scale, f32 angle, const f32* centre) {
    // The whole picture, with the glow spreading past its edges.
    draw(x, y, 0, 0, getWidth(), getHeight(), color, scale, angle, centre, false);
}

void aImage::drawXY(i16 x, i16 y, const aRect& src, u32 color, const f32* scale, f32 angle,
                    const f32* centre) {
    // Part of the picture, with the glow clipped to that part.
    draw(f32(x), f32(y), src.x, src.y, src.w, src.h, color, scale, angle, centre, true);
}

// Picture size, not texture size; 0 when there is no texture.
u16 aImage::getWidth() const {
    return m_record->normal.width;
}
u16 aImage::getHeight() const {
    return m_record->normal.height;
}
u16 aImage::getTextureWidth() const {
    return m_record->normal.textureWidth;
}
u16 aImage::getTextureHeight() const {
    return m_record->normal.textureHeight;
}
bool aImage::hasTexture() const {
    return m_record->normal.texture != nullptr;
}
const std::string& aImage::getFileName() const {
    return m_record->fileName;
}
platform::Texture* aImage::getTexture() const {
    return m_record->normal.texture.get();
}
