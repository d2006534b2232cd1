/*
 * Tests aTrajectory: loading points and mode from binary files, flattening curve and Bezier points
 * into a polyline, moving along it by distance, stop points, point editing, copying and drawing.
 * TrajectoryFile serializes the file layout in memory so each test can write exact or deliberately
 * inconsistent files into a TempDir. corner() builds the same straight-edged Bezier path in
 * memory, and pose()/expectPose() read the mover's position and heading after each advance. A
 * mover only reports progress between startMove() and the Finished state; before startMove,
 * advance returns Idle.
 */
#include "tk2v/gfx/aTrajectory.h"
#include "SceneCapture.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using platform::PointF;

namespace {

// One file point: signed coordinates written as their 32-bit patterns, plus a type word written in
// the separate type block.
struct FilePoint {
    i32 x, y;
    u32 type;
};

// Appends value little-endian, low byte first: 0x0102 becomes the bytes 02 01 00 00.
void putU32(std::string& out, u32 value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(char(value >> (8 * i)));
}

// A trajectory file; the size words can be overridden to disagree with the blocks written.
struct TrajectoryFile {
    // A constructor rather than an aggregate: GCC 12 warns falsely about the vector of aggregates
    // built inside the case table's initializer list.
    TrajectoryFile(u32 mode = 0, bool closed = false, std::vector<FilePoint> points = {}, u32 blockCount = 3,
                   u32 headerSize = 8, i64 pointBytes = -1, i64 typeBytes = -1)
        : mode(mode), closed(closed), points(std::move(points)), blockCount(blockCount),
          headerSize(headerSize), pointBytes(pointBytes), typeBytes(typeBytes) {}

    u32 mode;
    bool closed;
    std::vector<FilePoint> points;
    u32 blockCount;
    u32 headerSize;
    // A negative size means derive it from the point count, 8 bytes per point in each block.
    i64 pointBytes, typeBytes;

    // Layout: block count, header size, point-block bytes and type-block bytes as words, then a
    // zero word for each block past three, then the header (mode word, closed byte, zero padding
    // up to headerSize), then x,y per point, then type plus a zero word per point. For the seven
    // kCorner points with the defaults: 16 + 8 + 56 + 56 = 136 bytes.
    std::string bytes() const {
        std::string out;
        putU32(out, blockCount);
        putU32(out, headerSize);
        putU32(out, u32(pointBytes >= 0 ? pointBytes : i64(points.size() * 8)));
        putU32(out, u32(typeBytes >= 0 ? typeBytes : i64(points.size() * 8)));
        // Only a block count above 3 adds words; 3 or less adds none.
        for (u32 i = 3; i < blockCount; ++i)
            putU32(out, 0);
        putU32(out, mode);
        out.push_back(char(closed));
        // The header's first 5 bytes are the mode word and closed byte; headerSize 5 adds no
        // padding.
        out.append(headerSize - 5, '\0');
        for (const FilePoint& p : points) {
            putU32(out, u32(p.x));
            putU32(out, u32(p.y));
        }
        // Types form a second block after all coordinates, not interleaved with them.
        for (const FilePoint& p : points) {
            putU32(out, p.type);
            putU32(out, 0);
        }
        return out;
    }
};

// Bezier segments whose controls sit on their ends are straight: the polyline (0,0) (100,0) (100,50).
const std::vector<FilePoint> kCorner{{0, 0, 0},   {0, 0, 3},    {100, 0, 3}, {100, 0, 0},
                                     {100, 0, 3}, {100, 50, 3}, {100, 50, 0}};

// Points are added while the trajectory is in its starting mode and only then switched to Beziers,
// so all seven stay exactly as given; addPoint in Bezier mode would lay controls around each one
// instead.
aTrajectory corner() {
    aTrajectory t;
    for (const FilePoint& p : kCorner)
        t.addPoint(p.x, p.y);
    t.setMode(aTrajectory::Beziers);
    return t;
}

// Heading is in radians: 0 runs along +x, kDown along +y.
struct Pose {
    f32 x, y;
    double heading;
};

Pose pose(const aTrajectory& t) {
    Pose p{};
    t.getPosition(p.x, p.y, &p.heading);
    return p;
}

// Positions are compared to 1e-3 because they are f32, headings to 1e-6.
void expectPose(const aTrajectory& t, f32 x, f32 y, double heading) {
    const Pose p = pose(t);
    EXPECT_NEAR(p.x, x, 1e-3);
    EXPECT_NEAR(p.y, y, 1e-3);
    EXPECT_NEAR(p.heading, heading, 1e-6);
}

// Heading of a segment running straight along +y, as the corner's second leg does.
constexpr double kDown = std::numbers::pi / 2;

} // namespace

// Mode word 1 makes the loaded points be read as Bezier segments, giving the three-corner polyline
// of 100 + 50 = 150; before any movement the pose is the first point with heading 0.
TEST(aTrajectoryTest, ReadsPointsAndModeFromAFile) {
    TempDir dir;
    TrajectoryFile file{1, false, kCorner};
    dir.write("corner.traj", file.bytes());
    aTrajectory t;
    ASSERT_TRUE(t.load(dir.file("corner.traj")));
    ASSERT_EQ(t.getPointCount(), 7u);
    i32 x = 0, y = 0;
    EXPECT_TRUE(t.getPoint(5, x, y));
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    EXPECT_FALSE(t.getPoint(7, x, y));
    EXPECT_EQ(t.getFlattenedPoints(), (std::vector<PointF>{{0, 0}, {100, 0}, {100, 50}}));
    EXPECT_DOUBLE_EQ(t.getLength(), 150);
    expectPose(t, 0, 0, 0);
}

// Each trajectory starts with one point (-1,-1), so a rejected load can be told apart from a load
// that found no points.
TEST(aTrajectoryTest, ReaderLogsOddSizesAndRejectsFilesShorterThanTheirBlocks) {
    TempDir dir;
    struct Case {
        const char* name;
        TrajectoryFile file;
        std::optional<std::string> bytes; // written instead of the file's
        bool loads;
        std::vector<std::string> messages;
        u32 points;
    };
    const std::string possibly = "aTrajectory. Possibly incorrect file, try converting...";
    const std::string structure = "aTrajectory. Incorrect structure size, try converting...";
    const std::string incorrect = "aTrajectory. Incorrect file: ";
    std::string hugeBlockCount = TrajectoryFile{0, false, kCorner}.bytes();
    // Byte 3 is the high byte of the little-endian block count, turning 3 into 0x40000003: far
    // more size words than the file holds.
    hugeBlockCount[3] = 0x40;
    // blocks and header load with a warning; shortHeader's size 5 covers only mode and closed
    // byte; points and hugeTypes claim more bytes than the file has, hugeTypes close to the u32
    // limit; stub stops inside the size words; an empty file fails with no message at all.
    const std::vector<Case> cases{
        {"blocks", {1, false, kCorner, 4}, {}, true, {possibly}, 7},
        {"header", {1, false, kCorner, 3, 12}, {}, true, {structure}, 7},
        {"shortHeader", {0, false, {}, 3, 5}, {}, true, {structure}, 0},
        {"noPoints", {}, {}, true, {}, 0},
        {"points", {0, false, kCorner, 3, 8, 8000}, {}, false, {incorrect}, 0},
        {"hugeTypes", {0, false, kCorner, 3, 8, -1, 0xFFFFFFF8}, {}, false, {incorrect}, 0},
        {"hugeBlocks", {}, hugeBlockCount, false, {possibly, incorrect}, 0},
        {"stub", {}, std::string("\3\0\0\0\x08\0\0", 7), false, {incorrect}, 0},
        {"zeroBytes", {}, std::string(), false, {}, 0},
    };
    for (const Case& c : cases) {
        const std::string name = std::string(c.name) + ".traj";
        dir.write(name, c.bytes ? *c.bytes : c.file.bytes());
        aTrajectory t;
        t.addPoint(-1, -1);
        LogCapture log;
        EXPECT_EQ(t.load(dir.file(name)), c.loads) << c.name;
        std::vector<std::string> expected = c.messages;
        // The rejection message ends with the path of the file that was read.
        if (!expected.empty() && expected.back() == incorrect)
            expected.back() += dir.file(name);
        EXPECT_EQ(log.messages(), expected) << c.name;
        // A rejected file leaves the trajectory as it was.
        EXPECT_EQ(t.getPointCount(), c.loads ? c.points : 1u) << c.name;
        // Only the two cases that load all seven corner points check the flattened shape.
        if (c.points == kCorner.size()) {
            EXPECT_EQ(t.getFlattenedPoints(), (std::vector<PointF>{{0, 0}, {100, 0}, {100, 50}})) << c.name;
        }
    }
}

// The failure is logged by the file-reading helper with the path, not by aTrajectory.
TEST(aTrajectoryTest, MissingFileFailsWithTheReadError) {
    TempDir dir;
    LogCapture log;
    aTrajectory t;
    EXPECT_FALSE(t.load(dir.file("none.traj")));
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"file_readFullAndMalloc. Error open file: " +
                                                        dir.file("none.traj")}));
}

TEST(aTrajectoryTest, MoverFollowsThePolylineByDistance) {
    struct Step {
        double distance;
        aTrajectory::State state;
        f32 x, y;
        double heading;
    };
    // Distances add up: 30 reaches (30,0); 90 more is 120, 100 along the first leg and 20 down the
    // second; -10 backs up to 110 with the second leg's heading kept; 1000 clamps at the end as
    // Finished; after that the mover is Idle.
    const std::vector<Step> steps{
        {0, aTrajectory::Moving, 0, 0, 0},
        {30, aTrajectory::Moving, 30, 0, 0},
        {90, aTrajectory::Moving, 100, 20, kDown},
        {-10, aTrajectory::Moving, 100, 10, kDown},
        {1000, aTrajectory::Finished, 100, 50, kDown},
        {5, aTrajectory::Idle, 100, 50, kDown},
    };
    aTrajectory t = corner();
    EXPECT_EQ(t.advance(1), aTrajectory::Idle);
    t.startMove();
    for (const Step& s : steps) {
        EXPECT_EQ(t.advance(s.distance), s.state) << s.distance;
        expectPose(t, s.x, s.y, s.heading);
    }
}

// The stop point is expected between 110 and 120 along the path, 20 past the corner at (100,0):
// 110 does not reach it, 120 does, and the next 10 no longer reports it.
TEST(aTrajectoryTest, StopPointIsReportedOnceWhenPassed) {
    aTrajectory t = corner();
    t.startMove();
    t.setStopPoint(1, 20);
    EXPECT_EQ(t.advance(110), aTrajectory::Moving);
    EXPECT_EQ(t.advance(10), aTrajectory::StopReached);
    EXPECT_EQ(t.advance(10), aTrajectory::Moving);
    // A stop at 10, already behind the mover at 130, is reported by the very next advance, even of
    // zero.
    t.setStopPoint(0, 10);
    EXPECT_EQ(t.advance(0), aTrajectory::StopReached);
    // A new movement forgets the stop point.
    t.setStopPoint(0, 10);
    t.startMove();
    EXPECT_EQ(t.advance(20), aTrajectory::Moving);
}

// In mode 0 the curve bends through the points, so its length exceeds the chords: 200 + 200 open,
// plus about 282 for the closing diagonal when closed.
TEST(aTrajectoryTest, ClosedCurveEndsAtItsStartAndOpenOneAtItsLastPoint) {
    for (bool closed : {false, true}) {
        TempDir dir;
        dir.write("c.traj", TrajectoryFile{0, closed, {{100, 100, 0}, {300, 100, 0}, {300, 300, 0}}}.bytes());
        aTrajectory t;
        ASSERT_TRUE(t.load(dir.file("c.traj")));
        const double length = t.getLength();
        EXPECT_GT(length, closed ? 200 + 200 + 282 : 400) << closed;
        t.startMove();
        // One unit short of the length still moves; two more finish, with the pose exactly on the
        // end point.
        EXPECT_EQ(t.advance(length - 1), aTrajectory::Moving) << closed;
        EXPECT_EQ(t.advance(2), aTrajectory::Finished) << closed;
        const Pose end = pose(t);
        EXPECT_EQ(end.x, closed ? 100 : 300) << closed;
        EXPECT_EQ(end.y, closed ? 100 : 300) << closed;
    }
}

// With no points the mover finishes on the first advance; with one point there is no path, yet a
// negative advance still reports Moving before a positive one finishes.
TEST(aTrajectoryTest, TooFewPointsGiveNoPathAndAMoverThatEndsAtOnce) {
    aTrajectory t;
    t.startMove();
    EXPECT_EQ(t.advance(0), aTrajectory::Finished);
    t.addPoint(40, 50);
    EXPECT_TRUE(t.getFlattenedPoints().empty());
    EXPECT_EQ(t.getLength(), 0);
    t.startMove();
    EXPECT_EQ(t.advance(-3), aTrajectory::Moving);
    EXPECT_EQ(t.advance(10), aTrajectory::Finished);
    // Bezier mode with a count that makes no segments.
    t.addPoint(60, 50);
    // Two points in Bezier mode make no segment: a path needs four points, then three more per
    // segment.
    t.setMode(aTrajectory::Beziers);
    EXPECT_TRUE(t.getFlattenedPoints().empty());
}

// Adding a point in Bezier mode inserts two controls before it, so n points added give 3n - 2
// entries.
TEST(aTrajectoryTest, BezierModeLaysControlsAroundEachNewPoint) {
    aTrajectory t;
    t.setMode(aTrajectory::Beziers);
    t.addPoint(0, 0);
    t.addPoint(100, 0);
    // The first segment is straight: both controls on its midpoint.
    EXPECT_EQ(t.getFlattenedPoints(), (std::vector<PointF>{{0, 0}, {100, 0}}));
    // The new point also reshapes the previous segment: controls 2 and 4 become mirror images
    // about (100,0), 33 and 16 either side, so the curve passes through it without a kink; control
    // 5 leads into (200,100).
    t.addPoint(200, 100);
    const std::vector<std::pair<i32, i32>> expected{{0, 0},    {50, 0},   {67, -16}, {100, 0},
                                                    {133, 16}, {166, 58}, {200, 100}};
    ASSERT_EQ(t.getPointCount(), expected.size());
    for (u32 i = 0; i < expected.size(); ++i) {
        i32 x = 0, y = 0;
        t.getPoint(i, x, y);
        EXPECT_EQ(std::make_pair(x, y), expected[i]) << i;
    }
    // Index 3 is a point between two Bezier segments; the test expects it to still read (100,0)
    // after the call.
    EXPECT_TRUE(t.setPoint(3, 500, 500));
    i32 x = 0, y = 0;
    t.getPoint(3, x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(100, 0));
    // Index 7 equals the point count and is rejected.
    EXPECT_FALSE(t.setPoint(7, 0, 0));
}

// The seven points read back from a built Bezier trajectory are fed to setPoints, which must take
// them as they stand.
TEST(aTrajectoryTest, PointsSetAsTheyStandGiveTheSamePathAsTheyWereBuilt) {
    aTrajectory built;
    built.setMode(aTrajectory::Beziers);
    for (auto [x, y] : {std::pair{10, 10}, {200, 40}, {10, 10}})
        built.addPoint(x, y);
    std::vector<aTrajectory::ControlPoint> points(built.getPointCount());
    for (u32 i = 0; i < points.size(); ++i)
        built.getPoint(i, points[i].x, points[i].y);

    aTrajectory set;
    set.setMode(aTrajectory::Beziers);
    set.setPoints(points);
    ASSERT_EQ(set.getPointCount(), points.size()) << "no controls laid around them";
    for (u32 i = 0; i < points.size(); ++i) {
        i32 x = 0, y = 0;
        set.getPoint(i, x, y);
        EXPECT_EQ(std::make_pair(x, y), std::make_pair(points[i].x, points[i].y)) << i;
    }
    EXPECT_EQ(set.getFlattenedPoints(), built.getFlattenedPoints());
    // A count that makes no Bezier segments gives no path.
    points.pop_back();
    set.setPoints(points);
    EXPECT_TRUE(set.getFlattenedPoints().empty());
}

// For both modes and runs of three, four and one point, addPoints must lay the same controls,
// flatten to the same path and move identically to repeated addPoint after the shared first point
// (-20,7).
TEST(aTrajectoryTest, PointsAddedTogetherGiveThePathOfPointsAddedOneByOne) {
    const std::initializer_list<aTrajectory::ControlPoint> runs[] = {
        {{10, 300}, {40, 200}, {10, 300}}, {{0, 0}, {100, 0}, {200, 100}, {120, 240}}, {{5, 5}}};
    for (u32 mode : {u32(aTrajectory::Curve), u32(aTrajectory::Beziers)})
        for (const auto& run : runs) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", " << run.size() << " points");
            aTrajectory one, together;
            for (aTrajectory* t : {&one, &together}) {
                t->setMode(mode);
                t->addPoint(-20, 7);
            }
            for (const aTrajectory::ControlPoint& p : run)
                one.addPoint(p.x, p.y);
            together.addPoints(run);
            ASSERT_EQ(together.getPointCount(), one.getPointCount());
            for (u32 i = 0; i < one.getPointCount(); ++i) {
                i32 ax = 0, ay = 0, bx = 0, by = 0;
                one.getPoint(i, ax, ay);
                together.getPoint(i, bx, by);
                EXPECT_EQ(std::make_pair(bx, by), std::make_pair(ax, ay)) << i;
            }
            EXPECT_EQ(together.getFlattenedPoints(), one.getFlattenedPoints());
            one.startMove();
            together.startMove();
            for (double step : {0.0, 25.0, 60.0, 3.0}) {
                EXPECT_EQ(together.advance(step), one.advance(step)) << step;
                const Pose a = pose(one), b = pose(together);
                EXPECT_EQ(std::make_tuple(b.x, b.y, b.heading), std::make_tuple(a.x, a.y, a.heading)) << step;
            }
        }
}

// Three points added in curve mode are followed by a Bezier point; two controls plus the point
// bring the count to 6, with the control at index 4 placed on (50,50).
TEST(aTrajectoryTest, PointsFromCurveModeDoNotMisleadBezierSmoothing) {
    aTrajectory t;
    for (i32 x : {0, 10, 20})
        t.addPoint(x, 0);
    t.setMode(aTrajectory::Beziers);
    t.addPoint(50, 50); // index 5: too few points behind it to reach back two segments
    ASSERT_EQ(t.getPointCount(), 6u);
    i32 x = 0, y = 0;
    EXPECT_TRUE(t.getPoint(4, x, y));
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(50, 50));
    t.clear();
    EXPECT_EQ(t.getPointCount(), 0u);
}

// A mode-0 trajectory of two points: moving point 1 to (0,80) makes a single vertical segment of
// length 80.
TEST(aTrajectoryTest, CurveModeMovesPointsAndCopiesAreIndependent) {
    aTrajectory t;
    t.addPoint(0, 0);
    t.addPoint(100, 0);
    EXPECT_TRUE(t.setPoint(1, 0, 80));
    EXPECT_DOUBLE_EQ(t.getLength(), 80);
    t.startMove();
    t.advance(20);
    // The copy carries the mover too: it starts at (0,20) and moves on without moving the
    // original.
    aTrajectory copy(t);
    EXPECT_EQ(copy.getFlattenedPoints(), t.getFlattenedPoints());
    expectPose(copy, 0, 20, kDown);
    EXPECT_EQ(copy.advance(10), aTrajectory::Moving);
    expectPose(copy, 0, 30, kDown);
    expectPose(t, 0, 20, kDown);
    t.clear();
    // Assignment copies the cleared trajectory while the mover state stays at 20 along, past the
    // now empty polyline.
    copy = t;
    EXPECT_EQ(copy.getPointCount(), 0u);
    // Rebuilt shorter under the mover: the movement ends instead of reading past the polyline.
    EXPECT_EQ(copy.advance(1), aTrajectory::Finished);
}

// The corner's first leg covers row 0 across all 64 pixels and its second leg at x 100 lies
// outside the area; of the control points only the two at (0,0) fall inside.
TEST(aTrajectoryTest, DrawsThePolylineInWhiteAndSquaresAtTheControlPoints) {
    const platform::Rect area{0, 0, 64, 48};
    constexpr u32 kWhite = 0xFFFFFFFF;
    for (u32 mode : {0u, 1u}) {
        aTrajectory t = corner();
        t.setDrawMode(mode);
        const RgbaImage image = drawScene(area, [&] { t.draw(); });
        // Lines (0,0)-(100,0)-(100,50) leave the area on the right; the squares sit at 0,0 only.
        for (i32 x = 0; x < 64; ++x)
            EXPECT_EQ(image.pixel(x, 0), kWhite) << mode << " " << x;
        // The outline's left and top edges fall outside the image; its right column and bottom row
        // at 2 remain visible.
        for (i32 i = 0; i <= 2; ++i) {
            EXPECT_EQ(image.pixel(2, i), kWhite) << mode; // the square's right edge
            EXPECT_EQ(image.pixel(i, 2), kWhite) << mode; // its bottom edge
        }
        // The square is only an outline: its inside stays opaque black.
        EXPECT_EQ(image.pixel(1, 1), 0x000000FFu) << mode;
        // Beyond row 0 the square adds (2,1), (2,2), (0,2) and (1,2), four pixels.
        EXPECT_EQ(countLit(image), 64 + 4) << mode;
        t.setShowPoints(false);
        EXPECT_EQ(countLit(drawScene(area, [&] { t.draw(); })), 64) << mode;
    }
}
