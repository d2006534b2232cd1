/*
 * Tests CGridMap's map-file load and save, its free-square check, its wave path search and its
 * save-record round trip. Grids are built from text rows by gridOf or from raw file bytes by
 * mapFile. The wave search is checked in two ways: against fixed cases, and on random grids
 * against plainDistances from MazeGrids.h. Under a limit of maxWave, plain distances up to maxWave
 * - 2 count as reachable, and under a limit of 0 up to 0xFFFD. Refused loads are expected to log
 * one message and to leave the grid that was there before.
 */
#include "MazeGrids.h"
#include "game/SpyGame/Rooms/Toolkit/CGridPath.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/game/SaveRecords.h"
#include "tk2v/platform/Random.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using Cells = std::vector<CGridPath::Cell>;

// Shared map file that the load test expects to read as a 3-by-2 grid and to get back unchanged
// from SaveMap.
const std::string kSmallMap = "\0\3\0\0\0\2\0\0\0\xFF\0\0\0\0\xFF"s;

// Builds map-file bytes in this layout: one zero byte, width and height as u32 through
// SaveRecords::putU32, then the given cell bytes unchecked, so sides and cell counts can disagree
// on purpose.
std::string mapFile(u32 width, u32 height, const std::string& cells) {
    std::string bytes(1, '\0');
    SaveRecords::putU32(bytes, width);
    SaveRecords::putU32(bytes, height);
    return bytes + cells;
}

// A grid drawn as rows of text, '#' for a wall.
CGridMap gridOf(const std::vector<std::string>& rows) {
    CGridMap grid;
    // Width comes from the first row, so rows must not be empty and should all be that long; a '#'
    // past the width makes SetWall return false, which is ignored here.
    grid.Resize(u32(rows[0].size()), u32(rows.size()));
    for (u32 y = 0; y < rows.size(); ++y)
        for (u32 x = 0; x < rows[y].size(); ++x)
            if (rows[y][x] == '#')
                grid.SetWall(x, y);
    return grid;
}

TEST(CGridMap, MapFileReadsColumnByColumnAndWritesBackTheSameBytes) {
    TempDir dir;
    dir.write("small.map", kSmallMap);
    CGridMap grid;
    ASSERT_TRUE(grid.LoadMap(dir.file("small.map")));
    ASSERT_EQ(grid.GetWidth(), 3u);
    ASSERT_EQ(grid.GetHeight(), 2u);
    std::string walls;
    // Rows are read top to bottom so the string shows the grid as drawn, whatever order the file
    // stores its cells in.
    for (u32 y = 0; y < 2; ++y)
        for (u32 x = 0; x < 3; ++x)
            walls += grid.GetCell(x, y) == CGridMap::Wall ? '#' : '.';
    EXPECT_EQ(walls, "#....#");
    ASSERT_TRUE(grid.SaveMap(dir.file("copy.map")));
    EXPECT_EQ(dir.read("copy.map"), kSmallMap);

    // Bytes past the cells are not the map's.
    dir.write("long.map", kSmallMap + "tail");
    CGridMap longer;
    ASSERT_TRUE(longer.LoadMap(dir.file("long.map")));
    // Saving the longer load reproduces only the original bytes, so the trailing text was neither
    // kept nor read as cells.
    ASSERT_TRUE(longer.SaveMap(dir.file("copy.map")));
    EXPECT_EQ(dir.read("copy.map"), kSmallMap);
}

TEST(CGridMap, MapFilesThatCannotHoldTheirCellsAreRefusedAndTheGridKept) {
    TempDir dir;
    // An empty bytes string marks the missing-file case: nothing is written, and none.map is
    // loaded instead of bad.map.
    struct Case {
        const char* what;
        std::string bytes;
        const char* line;
    } cases[] = {
        {"missing", "", "not found"},
        {"header cut", "\0\3\0\0\0"s, "is not a whole map"},
        {"cells cut", kSmallMap.substr(0, 14), "is not a whole map"},
        {"no columns", mapFile(0, 2, ""), "is not a whole map"},
        {"no rows", mapFile(3, 0, ""), "is not a whole map"},
        {"sides overflowing", mapFile(0x10000, 0x10000, "x"), "is not a whole map"},
        {"side above 4096", mapFile(4097, 1, std::string(4097, '\0')), "is not a whole map"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.bytes.empty())
            dir.write("bad.map", c.bytes);
        // A fresh 2-by-2 grid with walls on the diagonal each round, so the checks below show that
        // the refused load kept its width and cells.
        CGridMap grid = gridOf({"#.", ".#"});
        LogCapture log;
        EXPECT_FALSE(grid.LoadMap(dir.file(c.bytes.empty() ? "none.map" : "bad.map")));
        const std::string name = dir.file(c.bytes.empty() ? "none.map" : "bad.map");
        // The file layer names a file it cannot open besides.
        ASSERT_EQ(log.messages().size(), c.bytes.empty() ? 2u : 1u);
        // rfind(..., 0) == 0 checks that the last message starts with the quoted file name
        // followed by the case's phrase.
        EXPECT_EQ(log.messages().back().rfind("Map with name \"" + name + "\" " + c.line, 0), 0u)
            << log.messages().back();
        EXPECT_EQ(grid.GetWidth(), 2u);
        EXPECT_EQ(grid.GetCell(0, 0), CGridMap::Wall);
        EXPECT_EQ(grid.GetCell(1, 0), 0);
    }
}

TEST(CGridMap, SquaresLieWhollyInsideTheGridAndClearOfWalls) {
    // A 5-by-5 grid with one wall at (4, 2). The cases place a square of side size at x - (size -
    // 1) / 2. So (2, 2) with size 3 covers columns and rows 1..3 and misses the wall, while (3, 3)
    // with size 3 covers 2..4 and hits it. Size 2 at (3, 1) covers columns 3..4 and rows 1..2, so
    // it also hits the wall.
    const CGridMap grid = gridOf({".....", ".....", "....#", ".....", "....."});
    struct Case {
        // Signed, so that cases can put a square off the top or left edge.
        i64 x, y;
        u32 size;
        bool free;
    } cases[] = {
        {4, 2, 1, false},  {3, 2, 1, true},  {2, 2, 2, true},  {2, 2, 3, true},  {3, 3, 3, false},
        {3, 1, 2, false},  {0, 0, 1, true},  {0, 0, 3, false}, {1, 1, 3, true},  {-1, 2, 1, false},
        {2, -1, 1, false}, {5, 0, 1, false}, {2, 2, 5, false}, {3, 4, 3, false}, {1, 3, 3, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(grid.IsFreeSquare(c.x, c.y, c.size), c.free) << c.x << "," << c.y << " size " << c.size;
}

TEST(CGridMap, WaveSearchCases) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        u32 sx, sy, tx, ty, size;
        // The cases show that a limit of n reaches cells n - 2 steps from the start: 1 reaches
        // nothing, 2 only the start, and 3 one step. A limit of 0 means no limit.
        u16 maxWave;
        bool found;
        // The expected path runs from the neighbour of the target back to the start. It leaves out
        // the target, and it includes the start only when the start is free.
        Cells path;
    } cases[] = {
        {"open ground, diagonals win",
         {"....", "....", "....", "...."},
         0,
         0,
         3,
         3,
         1,
         1000,
         true,
         {{2, 2}, {1, 1}, {0, 0}}},
        {"start is target", {"...", "..."}, 1, 1, 1, 1, 1, 1000, true, {}},
        {"target on a wall", {"..#", "..."}, 0, 0, 2, 0, 1, 1000, false, {}},
        {"target walled off", {"..#.", "..#."}, 0, 0, 3, 1, 1, 1000, false, {}},
        {"target off the grid", {"..", ".."}, 0, 0, 5, 0, 1, 1000, false, {}},
        {"limit 1 searches nothing", {"..", ".."}, 0, 0, 0, 0, 1, 1, false, {}},
        {"limit 2 reaches the start only", {"..", ".."}, 0, 0, 0, 0, 1, 2, true, {}},
        {"limit 2, one cell away", {"..", ".."}, 0, 0, 1, 0, 1, 2, false, {}},
        {"limit 3, one cell away", {"..", ".."}, 0, 0, 1, 0, 1, 3, true, {{0, 0}}},
        {"limit 3, two cells away", {"...", "..."}, 0, 0, 2, 0, 1, 3, false, {}},
        {"limit 0 is unlimited",
         {"....", "....", "....", "...."},
         0,
         0,
         3,
         3,
         1,
         0,
         true,
         {{2, 2}, {1, 1}, {0, 0}}},
        {"past a wall corner", {"..#.", ".#..", "...."}, 0, 0, 2, 1, 1, 1000, true, {{1, 0}, {0, 0}}},
        {"start on a wall: the descent stops short", {"#..", "..."}, 0, 0, 2, 0, 1, 1000, true, {{1, 0}}},
        {"start off the grid", {"..", ".."}, 2, 0, 0, 0, 1, 1000, false, {}},
        {"square too big for a corridor", {"#####", ".....", "#####"}, 0, 1, 4, 1, 3, 1000, false, {}},
        {"square of 3 in a hall of 3: straight on, the descent tests single cells",
         {".......", ".......", "......."},
         1,
         1,
         5,
         1,
         2,
         1000,
         true,
         {{4, 1}, {3, 1}, {2, 1}, {1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGridMap grid = gridOf(c.rows);
        CGridPath path;
        // Seeded with a stray cell so each case shows that the search replaces the whole path,
        // whether it finds one or not.
        path.Cells() = {{9, 9}};
        EXPECT_EQ(grid.FindPathWave(c.sx, c.sy, c.tx, c.ty, path, c.size, c.maxWave), c.found);
        EXPECT_EQ(path.Cells(), c.path);
        // Every search, found or not, also leaves the path's step at 0.
        EXPECT_EQ(path.GetStep(), 0u);
    }
}

// Random walls on random grids, searched with cell and square walkers under tight and loose limits.
TEST(CGridMap, WaveFindsWhatAPlainSearchReachesWithinTheLimitAndDescendsDownhill) {
    // A fixed seed makes every run draw the same 200 grids, so a failing round can be replayed
    // from its trace.
    platform::srand(2024);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        // Sides range over 2..15.
        const u32 w = 2 + u32(platform::rand()) % 14, h = 2 + u32(platform::rand()) % 14;
        CGridMap grid;
        grid.Resize(w, h);
        // Each cell becomes a wall with a chance of 0 to 44 percent, fixed per round.
        const int wallShare = platform::rand() % 45;
        for (u32 x = 0; x < w; ++x)
            for (u32 y = 0; y < h; ++y)
                if (platform::rand() % 100 < wallShare)
                    grid.SetWall(x, y);
        const u32 sx = u32(platform::rand()) % w, sy = u32(platform::rand()) % h;
        const u32 tx = u32(platform::rand()) % w, ty = u32(platform::rand()) % h;
        // One round in three walks a square of side 3; the rest walk single cells.
        const u32 size = platform::rand() % 3 == 0 ? 3 : 1;
        // One round in four is unlimited (0); the rest use a limit from 1 to 30.
        const u16 maxWave = u16(platform::rand() % 4 == 0 ? 0 : 1 + platform::rand() % 30);
        // The farthest plain distance the wave should find. A limit of 3 reaches distance 1, a
        // limit of 1 gives -1 so nothing is found, and an unlimited wave stops at 0xFFFD, as the
        // corridor test below checks.
        const int reach = maxWave == 0 ? 0xFFFD : maxWave - 2;

        const auto distance = plainDistances(grid, sx, sy, size);
        // Negative plainDistances entries are taken as cells the plain search does not reach.
        const bool expected = distance[tx][ty] >= 0 && distance[tx][ty] <= reach;
        CGridPath path;
        ASSERT_EQ(grid.FindPathWave(sx, sy, tx, ty, path, size, maxWave), expected)
            << w << "x" << h << " from " << sx << "," << sy << " to " << tx << "," << ty << " size " << size
            << " limit " << maxWave << " distance " << distance[tx][ty];
        if (!expected) {
            EXPECT_TRUE(path.Empty());
            continue;
        }
        // Each step an eight-neighbour move onto a lower cell that is no wall, ending at the start
        // unless the start itself is a wall (the descent never enters a wall, so next to such a start
        // its first step may go sideways).
        const bool startIsWall = grid.GetCell(sx, sy) == CGridMap::Wall;
        u32 x = tx, y = ty;
        // The +1 lets the first step keep the target's distance instead of dropping below it.
        int last = distance[tx][ty] + (startIsWall ? 1 : 0);
        for (const auto& [px, py] : path.Cells()) {
            ASSERT_LE(std::abs(int(px) - int(x)), 1);
            ASSERT_LE(std::abs(int(py) - int(y)), 1);
            ASSERT_NE(grid.GetCell(px, py), CGridMap::Wall);
            ASSERT_GE(distance[px][py], 0);
            // Because distances fall strictly, the path can never revisit a cell.
            ASSERT_LT(distance[px][py], last);
            last = distance[px][py];
            x = px;
            y = py;
        }
        const bool reachedStart = x == sx && y == sy;
        EXPECT_TRUE(reachedStart || startIsWall);
    }
}

// A corridor snaking through full rows, long enough for the wave to count past 16 bits.
TEST(CGridMap, AnUnlimitedWaveStopsBeforeItsCountWouldReadAsUnreached) {
    // Odd rows are walls with one gap, alternating between the right end and the left end. The
    // only route from (0, 0) therefore snakes through all 130 open rows of 512 cells, which puts
    // the far corner well past 0xFFFF plain steps.
    constexpr u32 w = 512, h = 259;
    CGridMap grid;
    grid.Resize(w, h);
    for (u32 y = 1; y < h; y += 2)
        for (u32 x = 0; x < w; ++x)
            if (x != ((y / 2) % 2 == 0 ? w - 1 : 0))
                grid.SetWall(x, y);
    const auto distance = plainDistances(grid, 0, 0, 1);
    u32 farthestX = 0, farthestY = 0, lastX = 0, lastY = 0;
    // Records a cell at plain distance 0xFFFD and one at 0xFFFE, the last distance the wave should
    // reach and the first it should not.
    for (u32 x = 0; x < w; ++x)
        for (u32 y = 0; y < h; ++y) {
            if (distance[x][y] == 0xFFFD) {
                lastX = x;
                lastY = y;
            }
            if (distance[x][y] == 0xFFFE) {
                farthestX = x;
                farthestY = y;
            }
        }
    ASSERT_GT(distance[w - 1][h - 1], 0xFFFF);
    CGridPath path;
    // Even with no limit, a target at 0xFFFD is found, with the path ending at the start, while
    // targets at 0xFFFE and at the far corner are refused.
    EXPECT_TRUE(grid.FindPathWave(0, 0, lastX, lastY, path, 1, 0));
    EXPECT_EQ(path.Cells().back(), (CGridPath::Cell{0, 0}));
    EXPECT_FALSE(grid.FindPathWave(0, 0, farthestX, farthestY, path, 1, 0));
    EXPECT_FALSE(grid.FindPathWave(0, 0, w - 1, h - 1, path, 1, 0));
    // The refused searches emptied the path that the first search had filled.
    EXPECT_TRUE(path.Empty());
}

TEST(CGridMap, WallsAndFreeCellsOnlyInsideTheGrid) {
    CGridMap grid = gridOf({"..", ".."});
    EXPECT_TRUE(grid.SetWall(1, 1));
    EXPECT_EQ(grid.GetCell(1, 1), CGridMap::Wall);
    EXPECT_TRUE(grid.SetFree(1, 1));
    EXPECT_EQ(grid.GetCell(1, 1), 0);
    // (2, 0) and (0, 2) lie one past the edge of the 2-by-2 grid, so both setters report false.
    EXPECT_FALSE(grid.SetWall(2, 0));
    EXPECT_FALSE(grid.SetFree(0, 2));
}

TEST(CGridMap, RecordHoldsEachColumnWithItsLengthThenTheSides) {
    TempDir dir;
    dir.write("small.map", kSmallMap);
    CGridMap grid;
    ASSERT_TRUE(grid.LoadMap(dir.file("small.map")));
    SaveRecords records;
    HostEntity host;
    // The host's save hook hands the grid the SaveLoadSystem and the write position; records.save
    // returns the bytes written.
    host.save = [&](SaveLoadSystem& sys, u8* pos) { return grid.Save(sys, pos); };
    const std::string bytes = records.save(host);
    EXPECT_EQ(bytes, "\3\0\0\0"
                     "\2\0\0\0\xFF\0"
                     "\2\0\0\0\0\0"
                     "\2\0\0\0\0\xFF"
                     "\3\0\0\0\2\0\0\0"s);

    CGridMap loaded;
    host.load = [&](SaveLoadSystem& sys, const u8* pos) { return loaded.Load(sys, pos); };
    ASSERT_TRUE(records.load(host, bytes));
    // Zero left over means Load read the record through to its last byte.
    EXPECT_EQ(host.leftAfterLoad, 0u);
    host.save = [&](SaveLoadSystem& sys, u8* pos) { return loaded.Save(sys, pos); };
    // Saving the loaded grid gives the same bytes, so the round trip loses nothing.
    EXPECT_EQ(records.save(host), bytes);
    // The distances are sized with the cells: a loaded grid searches at once.
    CGridPath path;
    // From (1, 0) to (0, 1) is one diagonal step, so the path holds only the start.
    EXPECT_TRUE(loaded.FindPathWave(1, 0, 0, 1, path, 1, 1000));
    EXPECT_EQ(path.Cells(), (Cells{{1, 0}}));
}

TEST(CGridMap, DamagedRecordsKeepTheGrid) {
    struct Case {
        const char* what;
        std::string bytes;
        u32 left; // what the reader leaves unread
    } cases[] = {
        {"width off its columns", "\1\0\0\0\1\0\0\0\0\2\0\0\0\1\0\0\0"s, 0},
        {"height off a column", "\1\0\0\0\1\0\0\0\0\1\0\0\0\2\0\0\0"s, 0},
        {"columns of two lengths", "\2\0\0\0\1\0\0\0\0\2\0\0\0\0\0\2\0\0\0\1\0\0\0"s, 0},
        {"column count past the record", "\xFF\xFF\xFF\xFF\0\0\0\0"s, 0},
        {"column length past the record", "\1\0\0\0\xFF\xFF\0\0\0\0"s, 0},
        {"side above 4096", "\0\0\0\0\0\0\0\0\1\x10\0\0"s, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGridMap grid = gridOf({"#."});
        SaveRecords records;
        HostEntity host;
        host.load = [&](SaveLoadSystem& sys, const u8* pos) { return grid.Load(sys, pos); };
        LogCapture log;
        // records.load reports success for every damaged record. The refusal shows only as one log
        // message and the unchanged 2-by-1 grid.
        ASSERT_TRUE(records.load(host, c.bytes));
        EXPECT_EQ(log.messages().size(), 1u);
        EXPECT_EQ(host.leftAfterLoad, c.left);
        EXPECT_EQ(grid.GetWidth(), 2u);
        EXPECT_EQ(grid.GetHeight(), 1u);
        EXPECT_EQ(grid.GetCell(0, 0), CGridMap::Wall);
    }
}

} // namespace
