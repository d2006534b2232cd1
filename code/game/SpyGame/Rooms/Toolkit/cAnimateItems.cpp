/*
 * A scale pulse for a group of items handled as one. Start records each item's room-local position
 * and zoom, and Update scales the group from the start scale to the peak at half the duration,
 * then to the end scale. The first item's centre stays in place and the offsets of the others
 * scale with it. Finish puts every recorded place and zoom back. SetParams must run before Start,
 * and Reset drops the records without restoring them.
 */
#include "game/SpyGame/Rooms/Toolkit/cAnimateItems.h"

#include "game/SaveLoadSystem.h"
#include "game/SpyGame/CSpyItem.h"
#include "game/SpyGame/ItemRefs.h"
#include "game/SpyGame/Rooms/Toolkit/cRoomTransform.h"
#include "game/SpyGame/SaveCounts.h"
#include "tk2v/util/log.h"

#include <cmath>
#include <tuple>

namespace {

// Room-local places this far out lie beyond any room picture; such a place, drawn or converted to
// pixels, would be a damaged record, not a pulse.
constexpr f32 FarOutside = 1 << 20;

// A place must be finite and less than 2^20 from the origin.
bool IsPlace(f32 value) {
    return std::isfinite(value) && std::fabs(value) < FarOutside;
}

// Whether the numbers of a loaded pulse and its records can be played.
bool AllSound(const f32 (&numbers)[5], const std::list<cAnimateItems::Record>& records) {
    for (f32 value : numbers)
        if (!std::isfinite(value))
            return false;
    for (const cAnimateItems::Record& record : records)
        if (!IsPlace(record.pos.x) || !IsPlace(record.pos.y) || !std::isfinite(record.zoom.x) ||
            !std::isfinite(record.zoom.y))
            return false;
    return true;
}

} // namespace

void cAnimateItems::SetParams(f32 duration, f32 start, f32 peak, f32 end) {
    m_Duration = duration;
    m_StartScale = start;
    m_PeakScale = peak;
    m_EndScale = end;
    // Elapsed starts at the full duration, so nothing runs until Start.
    m_Elapsed = duration;
}

// Positions are recorded as they are now, so starting during a running pulse records the pulsed
// places and zooms.
void cAnimateItems::Start() {
    m_Elapsed = 0;
    m_Active = true;
    m_Records.clear();
    ForEachItem([&](CSpyItem& item) {
        m_Records.push_back({ToLocal(item.GetPos()), item.GetScale(), &item});
    });
    ApplyScale(m_StartScale);
}

// With a duration of 0.4, start 1, peak 1.4 and end 1: at 0.1 s the scale is 1 + 0.1 * 0.4 / 0.2 =
// 1.2, and at 0.3 s it is 1 + (1 - 0.5) * 0.4 = 1.2.
f32 cAnimateItems::ScaleAt(f32 elapsed) const {
    const f32 half = m_Duration / 2;
    if (elapsed < half)
        return m_StartScale + elapsed * (m_PeakScale - m_StartScale) / half;
    return m_EndScale + (1 - (elapsed - half) / half) * (m_PeakScale - m_EndScale);
}

void cAnimateItems::Update(f32 dt) {
    if (!m_Active)
        return;
    m_Elapsed += dt;
    // Without a positive duration there is no pulse to run, only its end.
    if (!(m_Duration > 0) || m_Elapsed >= m_Duration) {
        Finish();
        return;
    }
    ApplyScale(ScaleAt(m_Elapsed));
}

// The first record with an item anchors the group, and later records keep their offsets from it,
// scaled.
void cAnimateItems::ApplyScale(f32 scale) {
    const Record* first = nullptr;
    SpyPoint firstPos;
    for (const Record& record : m_Records) {
        if (!record.item)
            continue;
        CSpyItem& item = *record.item;
        item.SetScale({record.zoom.x * scale, record.zoom.y * scale}, false);
        SpyPoint local;
        if (!first) {
            // The scaled size against the size at the recorded zoom: half the growth each way.
            const f32 w = item.GetWidth(), h = item.GetHeight();
            // Width divided by scale is the width at the recorded zoom. A scale of 0 or less gives
            // no growth.
            const SpyPoint growth =
                scale > 0 ? m_pTransform->UnscaleSize(w - w / scale, h - h / scale) : SpyPoint{};
            local = firstPos = {record.pos.x - growth.x / 2, record.pos.y - growth.y / 2};
            first = &record;
        } else {
            local = {firstPos.x + (record.pos.x - first->pos.x) * scale,
                     firstPos.y + (record.pos.y - first->pos.y) * scale};
        }
        const SpyPoint screen = ToScreen(local);
        item.SetPos(screen.x, screen.y);
    }
}

void cAnimateItems::Finish() {
    m_Elapsed = m_Duration;
    m_Active = false;
    // Puts each item back to exactly the recorded zoom and place.
    for (const Record& record : m_Records) {
        if (!record.item)
            continue;
        record.item->SetScale(record.zoom, false);
        const SpyPoint screen = ToScreen(record.pos);
        record.item->SetPos(screen.x, screen.y);
    }
}

// The items are left where the pulse last put them.
void cAnimateItems::Reset() {
    m_Elapsed = m_Duration;
    m_Active = false;
    m_Records.clear();
}

// The order must match LoadSelf.
u8* cAnimateItems::SaveSelf(SaveLoadSystem& sys, u8* pos) const {
    pos = cItemsAsOne::SaveSelf(sys, pos);
    for (f32 value : {m_Duration, m_StartScale, m_PeakScale, m_EndScale, m_Elapsed})
        pos = sys.writeF32(pos, value);
    pos = sys.writeBool(pos, m_Active);
    pos = sys.writeU32(pos, u32(m_Records.size()));
    for (const Record& record : m_Records) {
        for (f32 value : {record.pos.x, record.pos.y, record.zoom.x, record.zoom.y})
            pos = sys.writeF32(pos, value);
        pos = SaveItemRef(sys, pos, record.item);
    }
    return pos;
}

// Every field is read before anything is checked, so pos passes the whole record even when the
// pulse is rejected, and a rejected pulse leaves the members unchanged.
const u8* cAnimateItems::LoadSelf(CRoomItemLookup& rooms, SaveLoadSystem& sys, const u8* pos) {
    pos = cItemsAsOne::LoadSelf(rooms, sys, pos);
    f32 numbers[5] = {};
    for (f32& value : numbers)
        pos = sys.readF32(pos, value);
    bool active = false;
    pos = sys.readBool(pos, active);
    std::list<Record> records;
    u32 count = 0;
    pos = sys.readU32(pos, count);
    // A count too large for the bytes left at MinRecordSize each skips the rest of the record.
    if (!countFits(sys, pos, count, MinRecordSize, "cAnimateItems::LoadSelf()"))
        return pos + sys.bytesLeftInRecord(pos);
    for (u32 i = 0; i < count; ++i) {
        Record& record = records.emplace_back();
        for (f32* value : {&record.pos.x, &record.pos.y, &record.zoom.x, &record.zoom.y})
            pos = sys.readF32(pos, *value);
        pos = LoadItemRef(rooms, sys, pos, record.item);
    }
    if (!AllSound(numbers, records)) {
        log("cAnimateItems::LoadSelf(). A scale, time or item place that is not finite or lies far "
            "outside any room: the pulse is not loaded");
        return pos;
    }
    std::tie(m_Duration, m_StartScale, m_PeakScale, m_EndScale, m_Elapsed) =
        std::tie(numbers[0], numbers[1], numbers[2], numbers[3], numbers[4]);
    m_Active = active;
    m_Records = std::move(records);
    return pos;
}
