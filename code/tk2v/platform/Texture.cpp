/*
 * Keeps every texture's pixels in CPU memory in the texture's own format and mirrors them into a
 * single-level GL texture. Creation runs through make and allocate, which either takes over a
 * decoded picture's words or converts the picture row by row with fill, then uploads the whole
 * image. lock hands out a pointer into the CPU copy, and unlock sends only the locked rows back
 * and updates the cached opacity. The conversions between 0xAARRGGBB words and 16-bit pixels live
 * here too.
 */
#include "tk2v/platform/Texture.h"
#include "tk2v/platform/GlRenderer.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstring>
#include <new>

namespace platform {
namespace {

// Any other code makes make fail with D3DERR_INVALIDCALL, while FMT_UNKNOWN is accepted and stored
// as 32-bit words.
bool knownFormat(Format f) {
    return f == FMT_UNKNOWN || f == FMT_A8R8G8B8 || f == FMT_X8R8G8B8 || f == FMT_R5G6B5 ||
           f == FMT_A1R5G5B5 || f == FMT_A4R4G4B4;
}

// A texture of unknown format keeps the picture as it came, in 32 bits.
u32 storageBytes(Format f) {
    return f == FMT_UNKNOWN ? 4 : bytesPerPixel(f);
}

struct GlPixelFormat {
    GLint internal;
    GLenum format, type;
};

// 16-bit pixels are widened to 8 bits a channel. 32-bit ones ask for no size: the driver then keeps
// the B, G, R, A bytes as they come, where a sized RGBA8 makes it reorder every texel on each upload.
GlPixelFormat glFormat(Format f) {
    switch (f) {
    case FMT_R5G6B5:
        // GL_RGB with 5_6_5 carries no alpha, so sampling reads alpha as 1.
        return {GL_RGBA8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    case FMT_A1R5G5B5:
        return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
    case FMT_A4R4G4B4:
        return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV};
    default:
        // FMT_UNKNOWN, A8R8G8B8 and X8R8G8B8 all take this path.
        return {GL_RGBA, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
    }
}

// Gives the smallest power of two not below v, with 0 giving 1, 100 giving 128 and 128 staying
// 128. It stops at 2^31 so the shift cannot overflow.
u32 nextPowerOfTwo(u32 v) {
    u32 p = 1;
    while (p < v && p < 0x80000000u)
        p <<= 1;
    return p;
}

u32 channel(u32 argb, int shift) {
    return (argb >> shift) & 0xFF;
}

// The alpha bits of a stored pixel; none for formats that are opaque by nature.
u32 alphaMask(Format f) {
    switch (f) {
    case FMT_UNKNOWN:
    case FMT_A8R8G8B8:
        return 0xFF000000;
    case FMT_A1R5G5B5:
        return 0x8000;
    case FMT_A4R4G4B4:
        return 0xF000;
    default:
        return 0;
    }
}

// Rows may start at any byte offset, so each pixel is copied out before testing, and a pixel
// counts only when every alpha bit is set.
template <typename Pixel> bool rowOpaque(const u8* row, u32 pixels, u32 mask) {
    for (u32 x = 0; x < pixels; ++x) {
        Pixel p;
        std::memcpy(&p, row + x * sizeof(Pixel), sizeof(Pixel));
        if ((p & mask) != mask)
            return false;
    }
    return true;
}

// One conversion a whole row, so that the format's switch is decided once per row, not per pixel.
template <Format F> void convertRow16(const u32* argb, u8* row, u32 pixels) {
    for (u32 x = 0; x < pixels; ++x) {
        const u16 p = u16(pixelFromArgb(F, argb[x]));
        std::memcpy(row + x * 2, &p, 2);
    }
}

void convertRow(Format f, const u32* argb, u8* row, u32 pixels) {
    switch (f) {
    case FMT_R5G6B5:
        return convertRow16<FMT_R5G6B5>(argb, row, pixels);
    case FMT_A1R5G5B5:
        return convertRow16<FMT_A1R5G5B5>(argb, row, pixels);
    case FMT_A4R4G4B4:
        return convertRow16<FMT_A4R4G4B4>(argb, row, pixels);
    default:
        // The 32-bit formats keep the ARGB word unchanged.
        std::memcpy(row, argb, size_t(pixels) * 4);
    }
}

} // namespace

bool keepsArgb(Format f) {
    return f == FMT_UNKNOWN || f == FMT_A8R8G8B8 || f == FMT_X8R8G8B8;
}

u32 bytesPerPixel(Format format) {
    switch (format) {
    case FMT_A8R8G8B8:
    case FMT_X8R8G8B8:
        return 4;
    case FMT_R5G6B5:
    case FMT_A1R5G5B5:
    case FMT_A4R4G4B4:
        return 2;
    default:
        return 0;
    }
}

u32 pixelFromArgb(Format format, u32 argb) {
    u32 a = channel(argb, 24), r = channel(argb, 16), g = channel(argb, 8), b = channel(argb, 0);
    switch (format) {
    case FMT_A8R8G8B8:
        return argb;
    case FMT_R5G6B5:
        // Each channel keeps its top bits: 0xFF336699 gives 0x3000 | 0x0320 | 0x13 = 0x3333.
        return (r & 0xF8) << 8 | (g & 0xFC) << 3 | b >> 3;
    case FMT_A1R5G5B5:
        // The single alpha bit is set for alpha 128 or more.
        return (r & 0xF8) << 7 | (g & 0xF8) << 2 | b >> 3 | (a >= 128 ? 0x8000 : 0);
    case FMT_A4R4G4B4:
        return (a & 0xF0) << 8 | (r & 0xF0) << 4 | (g & 0xF0) | b >> 4;
    default:
        return 0;
    }
}

u32 argbFromPixel(Format format, u32 p) {
    switch (format) {
    case FMT_A8R8G8B8:
        return p;
    case FMT_R5G6B5:
        // Widening puts the bits back at the top of each byte and leaves the low bits zero, so
        // 0x3333 gives 0xFF306498 and the low bits of 0x66 and 0x99 are lost.
        return 0xFF000000 | ((p >> 11) & 0x1F) << 19 | ((p >> 5) & 0x3F) << 10 | (p & 0x1F) << 3;
    case FMT_A1R5G5B5:
        return (p & 0x8000 ? 0xFF000000 : 0) | ((p >> 10) & 0x1F) << 19 | ((p >> 5) & 0x1F) << 11 |
               (p & 0x1F) << 3;
    case FMT_A4R4G4B4:
        return ((p >> 12) & 0xF) << 28 | ((p >> 8) & 0xF) << 20 | ((p >> 4) & 0xF) << 12 | (p & 0xF) << 4;
    default:
        return 0;
    }
}

// Rows are packed without padding, which is why uploads set GL_UNPACK_ALIGNMENT to 1: a 3-wide
// R5G6B5 row is 6 bytes.
Texture::Texture(u32 width, u32 height, Format format)
    : m_width(width), m_height(height), m_imageWidth(width), m_imageHeight(height), m_format(format),
      m_stride(width * storageBytes(format)) {}

Texture::~Texture() {
    // Without a current GL context the GL name is left alone. Otherwise the renderer hears of the
    // deletion before the name is freed.
    if (m_handle && SDL_GL_GetCurrentContext()) {
        GlRenderer::beforeTextureDeletion(m_handle);
        glDeleteTextures(1, &m_handle);
    }
}

std::unique_ptr<Texture> Texture::make(u32 width, u32 height, Format format, const DecodedImage* image,
                                       PixelWords* takeable, Result* result) {
    Result r = D3DERR_INVALIDCALL;
    std::unique_ptr<Texture> texture;
    GLint maxSize = 0;
    // Fails with D3DERR_INVALIDCALL without a GL context, for an unlisted format code, or for a
    // zero or too large side. The texture object is made only when all of these pass.
    if (SDL_GL_GetCurrentContext() && knownFormat(format)) {
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
        if (width > 0 && height > 0 && width <= u32(maxSize) && height <= u32(maxSize)) {
            texture.reset(new Texture(width, height, format));
            r = texture->allocate(image, takeable);
        }
    }
    if (result)
        *result = r;
    // A texture whose allocate failed is dropped here, and its destructor deletes any GL name it
    // already made.
    return failed(r) ? nullptr : std::move(texture);
}

bool Texture::storesAsIs(const DecodedImage& image) const {
    return keepsArgb(m_format) && image.width == m_width && image.height == m_height;
}

Result Texture::allocate(const DecodedImage* image, PixelWords* takeable) {
    // Taking over needs the movable buffer and a 32-bit format with no padding. Otherwise a zeroed
    // buffer of stride × height bytes, rounded up to whole words, is filled by conversion: a 3×1
    // R5G6B5 texture is 6 bytes, so 2 words.
    if (image && takeable && storesAsIs(*image)) {
        m_imageWidth = image->width;
        m_imageHeight = image->height;
        m_words = std::move(*takeable);
    } else {
        try {
            m_words.assign((size_t(m_stride) * m_height + 3) / 4, 0);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        if (image)
            fill(*image);
    }
    // Errors left by earlier GL calls are drained, so the check at the end reports only this
    // upload.
    while (glGetError() != GL_NO_ERROR) {
    }
    glGenTextures(1, &m_handle);
    glBindTexture(GL_TEXTURE_2D, m_handle);
    GlPixelFormat f = glFormat(m_format);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, f.internal, GLsizei(m_width), GLsizei(m_height), 0, f.format, f.type,
                 m_words.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // The top byte of X8R8G8B8 data can hold anything, so the swizzle makes sampling read alpha as
    // 1.
    if (m_format == FMT_X8R8G8B8)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
    return glGetError() == GL_NO_ERROR ? S_OK : D3DERR_OUTOFVIDEOMEMORY;
}

std::unique_ptr<Texture> Texture::create(u32 width, u32 height, Format format, Result* result) {
    return make(width, height, format, nullptr, nullptr, result);
}

std::unique_ptr<Texture> Texture::create(const DecodedImage& image, Format format, bool padToPowerOfTwo,
                                         Result* result) {
    return fromImage(image, nullptr, format, padToPowerOfTwo, result);
}

std::unique_ptr<Texture> Texture::create(DecodedImage&& image, Format format, bool padToPowerOfTwo,
                                         Result* result) {
    auto texture = fromImage(image, &image.argb, format, padToPowerOfTwo, result);
    image = DecodedImage{};
    return texture;
}

std::unique_ptr<Texture> Texture::fromImage(const DecodedImage& image, PixelWords* takeable, Format format,
                                            bool padToPowerOfTwo, Result* result) {
    // The word count must equal width × height, because fill and the takeover read that many
    // words.
    if (image.argb.size() != size_t(image.width) * image.height) {
        if (result)
            *result = D3DERR_INVALIDCALL;
        return nullptr;
    }
    u32 width = padToPowerOfTwo ? nextPowerOfTwo(image.width) : image.width;
    u32 height = padToPowerOfTwo ? nextPowerOfTwo(image.height) : image.height;
    return make(width, height, format, &image, takeable, result);
}

void Texture::fill(const DecodedImage& image) {
    m_imageWidth = image.width;
    m_imageHeight = image.height;
    // Only the picture's rows and columns are written, and the padding keeps the zeros from
    // allocate.
    for (u32 y = 0; y < image.height; ++y)
        convertRow(m_format, image.argb.data() + size_t(y) * image.width, bytes() + size_t(y) * m_stride,
                   image.width);
}

bool Texture::isOpaque() const {
    // Worked out once over the whole texture, padding included, and kept until a writable unlock
    // changes it.
    if (m_opacity == Opacity::Unknown)
        m_opacity = areaOpaque({0, 0, i32(m_width), i32(m_height)}) ? Opacity::Opaque : Opacity::Translucent;
    return m_opacity == Opacity::Opaque;
}

bool Texture::areaOpaque(const Rect& area) const {
    const u32 mask = alphaMask(m_format);
    const u32 bpp = storageBytes(m_format);
    const u8* first =
        reinterpret_cast<const u8*>(m_words.data()) + size_t(area.y) * m_stride + size_t(area.x) * bpp;
    // A format with no alpha bits has mask 0, so no row is read and the area counts as opaque.
    for (i32 y = 0; mask && y < area.h; ++y) {
        const u8* row = first + size_t(y) * m_stride;
        if (!(bpp == 4 ? rowOpaque<u32>(row, u32(area.w), mask) : rowOpaque<u16>(row, u32(area.w), mask)))
            return false;
    }
    return true;
}

Result Texture::lock(const Rect* area, bool readOnly, LockedRect& out) {
    Rect whole{0, 0, i32(m_width), i32(m_height)};
    Rect wanted = area ? *area : whole;
    // The area must lie wholly inside the texture, which holds when its intersection with the
    // whole texture is the area itself. FMT_UNKNOWN is refused because it has no stored layout
    // that locks could use.
    if (m_locked || m_format == FMT_UNKNOWN || wanted.empty() || wanted.intersect(whole) != wanted)
        return D3DERR_INVALIDCALL;
    m_locked = true;
    m_lockReadOnly = readOnly;
    m_lockArea = wanted;
    // Points into the CPU copy, and writes reach the GPU only at unlock.
    out.bits = bytes() + size_t(wanted.y) * m_stride + size_t(wanted.x) * storageBytes(m_format);
    out.pitch = i32(m_stride);
    return S_OK;
}

Result Texture::unlock() {
    if (!m_locked)
        return D3DERR_INVALIDCALL;
    m_locked = false;
    // A read-only lock changes neither the opacity nor the GPU copy.
    if (!m_lockReadOnly) {
        // An opaque texture stays so when the rewritten area is; anything else is looked at again when
        // it matters.
        if (m_opacity == Opacity::Opaque)
            m_opacity = areaOpaque(m_lockArea) ? Opacity::Opaque : Opacity::Translucent;
        else
            m_opacity = Opacity::Unknown;
        // Whole rows are sent from the lock's top row for its height, even when the lock was
        // narrower than the texture.
        upload(u32(m_lockArea.y), u32(m_lockArea.h));
    }
    return S_OK;
}

void Texture::upload(u32 firstRow, u32 rows) {
    // Without a context nothing is sent, but the CPU copy keeps the change.
    if (!SDL_GL_GetCurrentContext())
        return;
    // Quads queued with the old pixels must be drawn with them.
    GlRenderer::beforeTextureChange(m_handle);
    GlPixelFormat f = glFormat(m_format);
    glBindTexture(GL_TEXTURE_2D, m_handle);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, GLint(firstRow), GLsizei(m_width), GLsizei(rows), f.format, f.type,
                    bytes() + size_t(firstRow) * m_stride);
}

} // namespace platform
