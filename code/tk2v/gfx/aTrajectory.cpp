/*
 * Loads, edits and follows a path of integer control points. Every edit ends in rebuildPath, which
 * hands the points to the platform curve path as Beziers, a closed curve or an open curve. It then
 * flattens the path and, while no move runs, puts the mover on the first flattened point.
 * startMove and advance walk that polyline one segment at a time, keeping the segment index, the
 * distance into it and the heading's cosine and sine. draw and drawPoints render the same polyline
 * and points on a canvas made at the first draw.
 */
#include "tk2v/gfx/aTrajectory.h"

#include "tk2v/file/aFileBuffer.h"
#include "tk2v/gfx/aGDI.h"
#include "tk2v/util/log.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {
// The path is flattened to a quarter pixel.
constexpr f32 kFlatness = 0.25f;
// The file's header block as the engine knows it; other sizes are read only as far as this.
constexpr u32 kHeaderSize = 8;
// Each point record is two 32-bit coordinates and each type record two 32-bit words, so both
// arrays are read in steps of eight bytes.
constexpr u32 kRecordSize = 8;
// The number of size words the format expects: header, points and types.
constexpr u32 kBlockCount = 3;

// Little-endian whatever the host's byte order.
u32 readU32(const u8* p) {
    return u32(p[0]) | u32(p[1]) << 8 | u32(p[2]) << 16 | u32(p[3]) << 24;
}

// Saturates rather than wraps, so a control pushed past the i32 range stays at its edge.
i32 toI32(i64 value) {
    return i32(std::clamp<i64>(value, std::numeric_limits<i32>::min(), std::numeric_limits<i32>::max()));
}

// Sums in 64 bits, so two coordinates near the i32 limits cannot overflow before halving.
aTrajectory::ControlPoint midpoint(const aTrajectory::ControlPoint& a, const aTrajectory::ControlPoint& b) {
    return {i32((i64(a.x) + b.x) / 2), i32((i64(a.y) + b.y) / 2)};
}
} // namespace

// Members start at their defaults, m_canvas null, before the assignment copies the rest.
aTrajectory::aTrajectory(const aTrajectory& other) {
    *this = other;
}

// m_canvas is left out: a unique_ptr has one owner, so the target keeps its own canvas, or none
// until it draws.
aTrajectory& aTrajectory::operator=(const aTrajectory& other) {
    if (this == &other)
        return *this;
    m_header = other.m_header;
    m_points = other.m_points;
    m_types = other.m_types;
    m_drawMode = other.m_drawMode;
    m_showPoints = other.m_showPoints;
    m_x = other.m_x;
    m_y = other.m_y;
    m_heading = other.m_heading;
    m_headingCos = other.m_headingCos;
    m_headingSin = other.m_headingSin;
    m_segment = other.m_segment;
    m_distance = other.m_distance;
    m_segmentLength = other.m_segmentLength;
    m_moving = other.m_moving;
    m_stopSegment = other.m_stopSegment;
    m_stopDistance = other.m_stopDistance;
    m_length = other.m_length;
    m_flattened = other.m_flattened;
    return *this;
}

aTrajectory::aTrajectory() = default;
aTrajectory::~aTrajectory() = default;

bool aTrajectory::load(const std::string& fileName) {
    aFileBuffer file(fileName);
    // read writes nothing until its checks pass, so a failed load keeps the previous points and
    // path.
    if (!file.isLoaded() || !read(file.getData(), file.getSize(), fileName))
        return false;
    rebuildPath();
    return true;
}

// The blocks follow the size words directly; their sizes come from the first three words whatever
// the block count says, and all of them must lie inside the file.
bool aTrajectory::read(const u8* data, u32 size, const std::string& fileName) {
    // Sixteen bytes at least: the block count and the three size words that are always read.
    if (size < 4 + kBlockCount * 4) {
        log("aTrajectory. Incorrect file: " + fileName);
        return false;
    }
    const u32 blocks = readU32(data);
    if (blocks != kBlockCount)
        log("aTrajectory. Possibly incorrect file, try converting...");
    const u32 headerSize = readU32(data + 4);
    if (headerSize != kHeaderSize)
        log("aTrajectory. Incorrect structure size, try converting...");
    const u32 pointBytes = readU32(data + 8), typeBytes = readU32(data + 12);
    // Offsets are 64-bit so that huge sizes cannot wrap past the bounds check. Example: 3 blocks,
    // an 8-byte header, 24 point bytes and 24 type bytes put the header at 16, the points at 24
    // and the types at 48, and need a file of at least 72 bytes.
    const u64 headerAt = 4 + 4 * u64(blocks), pointsAt = headerAt + headerSize;
    const u64 typesAt = pointsAt + pointBytes;
    if (typesAt + typeBytes > size) {
        log("aTrajectory. Incorrect file: " + fileName);
        return false;
    }
    u8 header[kHeaderSize] = {};
    // A shorter header leaves its missing bytes zero; a longer one is read only to eight bytes.
    std::memcpy(header, data + headerAt, std::min(headerSize, kHeaderSize));
    // Mode from the first word, closed flag from the fifth byte.
    m_header = {readU32(header), header[4]};
    // A byte count that is not a multiple of eight drops its trailing bytes.
    m_points.resize(pointBytes / kRecordSize);
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        const u8* record = data + pointsAt + i * kRecordSize;
        m_points[i] = {i32(readU32(record)), i32(readU32(record + 4))};
    }
    m_types.resize(typeBytes / kRecordSize);
    for (std::size_t i = 0; i < m_types.size(); ++i) {
        const u8* record = data + typesAt + i * kRecordSize;
        m_types[i] = {readU32(record), readU32(record + 4)};
    }
    return true;
}

void aTrajectory::addPoint(i32 x, i32 y) {
    appendPoint({x, y});
    rebuildPath();
}

void aTrajectory::addPoints(std::initializer_list<ControlPoint> points) {
    for (const ControlPoint& point : points)
        appendPoint(point);
    rebuildPath();
}

void aTrajectory::appendPoint(ControlPoint point) {
    // The first point of a Bezier path is its start alone. Each later one brings a segment: two
    // controls and the end, all first placed on the new point.
    if (m_header.mode == Beziers && !m_points.empty()) {
        m_points.insert(m_points.end(), 3, point);
        m_types.insert(m_types.end(), {{BezierControl, 0}, {BezierControl, 0}, {OnPath, 0}});
        smoothControls();
    } else {
        m_points.push_back(point);
        m_types.push_back({OnPath, 0});
    }
}

// Lays the controls around the newest point so that the path goes on smoothly through the point
// before it. Points added before a switch to Bezier mode can leave the newest point fewer than two
// segments in; its controls then stay on the point, as reaching back would leave the vector.
void aTrajectory::smoothControls() {
    const std::size_t i = m_points.size() - 1;
    // First segment: both controls sit at the chord's midpoint, so the segment draws straight.
    if (i == 3) {
        m_points[1] = m_points[2] = midpoint(m_points[0], m_points[3]);
        return;
    }
    if (i < 6)
        return;
    // a is the end two segments back, b the previous end, c the new end. b's controls go either
    // side of it along the direction from a to c, a sixth of that distance away, so the curve
    // passes b without a corner. Example: a (0,0), b (6,0), c (12,0) give offset (2,0), controls
    // (4,0) and (8,0), and c's incoming control (10,0).
    const ControlPoint &a = m_points[i - 6], &b = m_points[i - 3], &c = m_points[i];
    const double dx = double(c.x) - a.x, dy = double(c.y) - a.y;
    const double length = std::hypot(dx, dy) / 6.0, direction = std::atan2(dy, dx);
    const i64 ox = i64(std::cos(direction) * length), oy = i64(std::sin(direction) * length);
    m_points[i - 2] = {toI32(b.x + ox), toI32(b.y + oy)};
    m_points[i - 4] = {toI32(b.x - ox), toI32(b.y - oy)};
    m_points[i - 1] = midpoint(m_points[i - 2], c);
}

void aTrajectory::setPoints(const std::vector<ControlPoint>& points) {
    m_points = points;
    m_types.assign(points.size(), {OnPath, 0});
    // A Bezier path's points run start, then two controls and an end point per segment.
    if (m_header.mode == Beziers)
        for (std::size_t i = 1; i < m_types.size(); ++i)
            m_types[i].type = i % 3 == 0 ? OnPath : BezierControl;
    rebuildPath();
}

bool aTrajectory::setPoint(u32 index, i32 x, i32 y) {
    if (index >= m_points.size())
        return false;
    if (m_header.mode == Beziers)
        return true;
    m_points[index] = {x, y};
    rebuildPath();
    return true;
}

void aTrajectory::clear() {
    m_points.clear();
    m_types.clear();
    // The closed flag goes with the points; the mode is kept.
    m_header.closed = 0;
    rebuildPath();
}

void aTrajectory::setMode(u32 mode) {
    m_header.mode = mode;
    rebuildPath();
}

bool aTrajectory::getPoint(u32 index, i32& x, i32& y) const {
    if (index >= m_points.size())
        return false;
    x = m_points[index].x;
    y = m_points[index].y;
    return true;
}

void aTrajectory::rebuildPath() {
    m_length = 0;
    m_flattened.clear();
    // With fewer than two points the flattened path stays empty and the mover stays where it was.
    if (m_points.size() < 2)
        return;
    platform::CurvePath path;
    if (m_header.mode == Beziers)
        path.addBeziers(m_points.data(), m_points.size());
    else if (m_header.closed)
        path.addClosedCurve(m_points.data(), m_points.size());
    else
        path.addCurve(m_points.data(), m_points.size());
    path.flatten(kFlatness);
    m_flattened = path.getPoints();
    // A running move keeps its segment and distance on the new polyline; advance ends the move if
    // that segment no longer exists.
    if (!m_moving)
        placeAtStart();
}

void aTrajectory::placeAtStart() {
    if (m_flattened.empty())
        return;
    m_x = m_flattened[0].x;
    m_y = m_flattened[0].y;
    // A single point sets the position but keeps the old heading.
    if (m_flattened.size() >= 2)
        m_heading = std::atan2(double(m_flattened[1].y) - m_flattened[0].y,
                               double(m_flattened[1].x) - m_flattened[0].x);
}

void aTrajectory::startMove() {
    m_distance = 0;
    m_segmentLength = 0;
    // Segment -1 with zero length makes the first advance, even by 0, enter segment 0 at once. The
    // stop point is cleared too, so setStopPoint must come after this call.
    m_segment = -1;
    m_stopSegment = -1;
    m_moving = true;
    placeAtStart();
}

aTrajectory::State aTrajectory::advance(double distance) {
    if (!m_moving)
        return Idle;
    // A NaN step would leave the mover stuck for good.
    if (!std::isnan(distance))
        m_distance += distance;
    // Zero-length segments are passed over in the same step. Example: with segments 3 and 4 long,
    // a first advance(5) enters segment 0 (5 >= 0), then segment 1 with 2 left (5 >= 3), and stops
    // as 2 < 4.
    while (m_distance >= m_segmentLength) {
        ++m_segment;
        m_distance -= m_segmentLength;
        // Fewer than two flattened points finish the move on the first advance.
        if (std::size_t(m_segment) + 1 >= m_flattened.size())
            return finishMove();
        enterSegment();
    }
    // Before the first segment (a step back at the start) the mover waits on the first point.
    if (m_segment >= 0) {
        // The path may have been rebuilt shorter under the mover.
        if (std::size_t(m_segment) + 1 >= m_flattened.size())
            return finishMove();
        const platform::PointF& from = m_flattened[m_segment];
        // A negative distance left by a step back places the mover behind the segment's start
        // along its heading.
        m_x = f32(from.x + m_headingCos * m_distance);
        m_y = f32(from.y + m_headingSin * m_distance);
    }
    // Reported once, as the stop is cleared. A step that also reaches the path's end returns
    // Finished from the loop instead, leaving the stop set.
    if (m_stopSegment >= 0 && passedStopPoint()) {
        m_stopSegment = -1;
        return StopReached;
    }
    return Moving;
}

void aTrajectory::enterSegment() {
    // Callers have already checked that m_segment + 1 lies inside m_flattened.
    const platform::PointF &from = m_flattened[m_segment], &to = m_flattened[m_segment + 1];
    const double dx = double(to.x) - from.x, dy = double(to.y) - from.y;
    m_heading = std::atan2(dy, dx);
    m_headingCos = std::cos(m_heading);
    m_headingSin = std::sin(m_heading);
    m_segmentLength = std::hypot(dx, dy);
}

aTrajectory::State aTrajectory::finishMove() {
    if (!m_flattened.empty()) {
        // Snaps to the last point whatever distance overshot it; the heading stays that of the
        // last segment entered.
        m_x = m_flattened.back().x;
        m_y = m_flattened.back().y;
    }
    m_moving = false;
    return Finished;
}

bool aTrajectory::passedStopPoint() const {
    // Example: a stop at segment 2, distance 1.5 is passed at segment 2 with 1.5 or more in, or on
    // entering segment 3.
    return m_segment > m_stopSegment || (m_segment == m_stopSegment && m_stopDistance <= m_distance);
}

void aTrajectory::setStopPoint(i32 segment, double distance) {
    m_stopSegment = segment;
    m_stopDistance = distance;
}

void aTrajectory::getPosition(f32& x, f32& y, double* heading) const {
    x = m_x;
    y = m_y;
    if (heading)
        *heading = m_heading;
}

// Walks the whole polyline again at each call and also keeps the result in m_length.
double aTrajectory::getLength() {
    m_length = 0;
    for (std::size_t i = 1; i < m_flattened.size(); ++i)
        m_length += std::hypot(double(m_flattened[i].x) - m_flattened[i - 1].x,
                               double(m_flattened[i].y) - m_flattened[i - 1].y);
    return m_length;
}

void aTrajectory::draw() {
    // An empty path draws nothing, control points included.
    if (m_flattened.empty())
        return;
    aGDI& gdi = canvas();
    gdi.color = 0xFFFFFFFF;
    // n flattened points make n - 1 lines; a single point makes none.
    for (std::size_t i = 1; i < m_flattened.size(); ++i) {
        // Draw mode 1 goes on from the canvas's pen, which the previous line left on point i - 1.
        const bool fromPen = m_drawMode == 1 && i > 1;
        const platform::PointF &from = m_flattened[i - 1], &to = m_flattened[i];
        gdi.drawLine(fromPen ? gdi.getPenX() : from.x, fromPen ? gdi.getPenY() : from.y, to.x, to.y);
    }
    if (m_showPoints)
        drawPoints();
}

void aTrajectory::drawPoints() {
    aGDI& gdi = canvas();
    // The unsigned index is tested before it is decremented, so the loop stops after index 0 and
    // an empty vector draws nothing.
    for (std::size_t i = m_points.size(); i-- > 0;)
        gdi.drawRectS(aRect{i16(i64(m_points[i].x) - 3), i16(i64(m_points[i].y) - 3), 6, 6}, false);
}

aGDI& aTrajectory::canvas() {
    // Made on first use, so a trajectory that is never drawn holds no canvas.
    if (!m_canvas)
        m_canvas = std::make_unique<aGDI>();
    return *m_canvas;
}
