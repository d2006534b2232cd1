/*
 * Binds an object's picture and its optional icon from the resource image manager, draws them, and
 * answers size and pointer-hit questions about them. LoadRes hands the "Image" key to BindImages.
 * In the world, Render, GetWidth and GetHeight use the picture with the object's scale; in the
 * inventory, RenderIcon and the sizes use the icon when there is one and otherwise the unscaled
 * picture. HitTest goes through ImageHitTest, which has ShapeForHit describe the picture now shown
 * and then tests pixel alpha around the point.
 */
#include "game/SpyGame/CSpyObjImage.h"

#include "game/CResManager.h"
#include "game/SpyGame/PictureHit.h"
#include "tk2v/file/aOptionsFile.h"
#include "tk2v/gfx/aImageManager.h"

void CSpyObjImage::CopyFrom(const CSpyObject& other) {
    CSpyObject::CopyFrom(other);
    // The pictures are copied only when the other object is also an image, judged by class name;
    // otherwise this object keeps the pictures it had.
    if (other.GetClassName() != GetClassName())
        return;
    const auto& image = static_cast<const CSpyObjImage&>(other);
    m_image = image.m_image;
    m_icon = image.m_icon;
}

void CSpyObjImage::LoadRes(const std::string& group, aOptionsFile& ini, const std::string& name) {
    CSpyObject::LoadRes(group, ini, name);
    BindImages(ini.getString("Image"), true);
}

void CSpyObjImage::BindImages(const std::string& imageName, bool logMissing) {
    // Both are cleared first, so a lookup that finds nothing leaves no picture from an earlier
    // binding.
    m_image = m_icon = nullptr;
    CResManager* res = Resources();
    aImageManager* images = res ? res->getImageManager() : nullptr;
    if (!images)
        return;
    // With logMissing false, getImage is called only when hasImage reports the name; with it true,
    // getImage is called without that check.
    if (logMissing || images->hasImage(imageName, GetGroup()))
        m_image = images->getImage(imageName, GetGroup());
    if (m_image && images->hasImage(imageName + "_icon", GetGroup()))
        m_icon = images->getImage(imageName + "_icon", GetGroup());
}

void CSpyObjImage::Render() {
    if (!m_image)
        return;
    const SpyPoint pos = GetPos(), scale = GetScale();
    const f32 scales[2] = {scale.x, scale.y};
    m_image->drawAtF(pos.x, pos.y, GetColor(), scales, GetRotation());
}

void CSpyObjImage::RenderIcon() {
    const SpyPoint pos = GetPos();
    if (m_icon)
        m_icon->drawAtF(pos.x, pos.y);
    else if (m_image)
        m_image->drawAtF(pos.x, pos.y, 0xFFFFFFFF, nullptr, GetRotation());
}

bool CSpyObjImage::ShapeForHit(PictureHit& shape, const aImage*& picture) const {
    const bool icon = IsInInventory() && m_icon;
    picture = icon ? m_icon : m_image;
    shape.threshold = GetAlphaClick();
    // The icon counts as fully opaque; the picture takes its alpha from the top byte of the
    // colour. For example, 0x80FFFFFF gives 128, which fails a threshold of 200.
    shape.colorAlpha = icon ? 255 : GetColor() >> 24;
    // Faded below the threshold, no pixel of the picture can reach it: nothing to work out or read.
    // A room tests every item under the pointer down to the one it hits, faded ones included.
    if (!picture || (shape.threshold > 0 && shape.colorAlpha < shape.threshold))
        return false;
    const SpyPoint pos = GetPos();
    const SpyPoint scale = icon ? SpyPoint{1, 1} : GetScale();
    shape.x = TruncToInt(pos.x);
    shape.y = TruncToInt(pos.y);
    // For example, a 100-pixel-wide picture at scale 1.5 gives w = 150; an icon always uses scale
    // 1.
    shape.w = Rounded(f32(picture->getWidth()) * scale.x);
    shape.h = Rounded(f32(picture->getHeight()) * scale.y);
    shape.scaleX = scale.x;
    shape.scaleY = scale.y;
    shape.sourceW = picture->getWidth();
    shape.sourceH = picture->getHeight();
    shape.SetRotation(GetRotation());
    return true;
}

bool CSpyObjImage::ImageHitTest(i32 x, i32 y) const {
    // A click threshold of 255 or more makes the image never hit.
    if (GetAlphaClick() >= 255)
        return false;
    PictureHit shape;
    const aImage* picture = nullptr;
    if (!ShapeForHit(shape, picture))
        return false;
    auto read = [picture](i32 u, i32 v) { return picture->getPixel(u, v); };
    // A point and its four neighbours: thin or speckled pictures stay clickable.
    static constexpr i32 Probes[5][2] = {{0, 0}, {0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    for (const auto& d : Probes)
        if (shape.Probe(i64(x) + d[0], i64(y) + d[1], read))
            return true;
    return false;
}

bool CSpyObjImage::HitTest(i32 x, i32 y) {
    return ImageHitTest(x, y);
}

u32 CSpyObjImage::GetWidth() const {
    if (IsInInventory())
        return m_icon ? m_icon->getWidth() : m_image ? m_image->getWidth() : 0;
    return m_image ? Rounded(f32(m_image->getWidth()) * GetScale().x) : 0;
}

u32 CSpyObjImage::GetHeight() const {
    if (IsInInventory())
        return m_icon ? m_icon->getHeight() : m_image ? m_image->getHeight() : 0;
    return m_image ? Rounded(f32(m_image->getHeight()) * GetScale().y) : 0;
}
