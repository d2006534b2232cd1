/*
 * Checks three helpers that each drive a list of items through one room transform. The group
 * moves, shows and colours its items together. The pulse scales them about the first item's centre
 * and then puts them back. The fade runs each colour channel from one value to another. Each test
 * builds its helper on the fixture's transform, adds A and/or B, steps time with Update and reads
 * the items back. The last two tests save with SaveSelf and load into another helper, and expect a
 * damaged record to log one line, be read to its end and leave the loader as it was.
 */
#include "ToolkitKit.h"
#include "game/SpyGame/Rooms/Toolkit/cAnimHidingByColor.h"
#include "game/SpyGame/Rooms/Toolkit/cAnimateItems.h"
#include "game/SpyGame/Rooms/Toolkit/cItemsAsOne.h"
#include "game/SpyGame/Rooms/Toolkit/cRoomTransform.h"

namespace {

using namespace std::string_literals;

// Two items 100 units apart in a room drawn at (200, 10), twice its size.
class ItemGroupsTest : public ToolkitTest {
protected:
    // Room (50, 50) maps to screen (200 + 2·50, 10 + 2·50) = (300, 110), so A sits at room (50,
    // 50) and B sits 100 room units to its right.
    void SetUp() override {
        ToolkitTest::SetUp();
        a = add("A", {300, 110}, 40, 20);
        b = add("B", {500, 110}, 40, 20);
    }

    SpyPoint offset{200, 10}, scale{2, 2};
    cRoomTransform transform{&offset, &scale};
    CSpyItem *a = nullptr, *b = nullptr;
};

TEST_F(ItemGroupsTest, AGroupMovesShowsAndColoursAsOne) {
    // An empty group reports hidden and (0, 0), and the setters that follow have no item to act
    // on.
    cItemsAsOne group(transform);
    EXPECT_FALSE(group.IsVisible());
    EXPECT_EQ(group.GetPos(), (SpyPoint{0, 0}));
    group.SetPos({5, 5});
    group.SetVisible(true);
    group.SetColor(0);

    group.AddItem(a);
    group.AddItem(b);
    EXPECT_EQ(group.GetCount(), 2u);
    // The group's position is its first item's, in room units: A's screen (300, 110) less the
    // offset (200, 10), halved, gives (50, 50).
    EXPECT_EQ(group.GetPos(), (SpyPoint{50, 50}));
    // Room (60, 40) puts A at (200 + 120, 10 + 80) = (320, 90), and B is shifted by the same (+20,
    // −20).
    group.SetPos({60, 40});
    EXPECT_EQ(a->GetPos(), (SpyPoint{320, 90}));
    EXPECT_EQ(b->GetPos(), (SpyPoint{520, 90})) << "still 100 room units to the right";
    group.SetVisible(false);
    group.SetColor(0x80102030);
    EXPECT_FALSE(a->IsVisible() || b->IsVisible());
    EXPECT_EQ(b->GetColor(), 0x80102030u);
    a->SetVisible(true);
    EXPECT_TRUE(group.IsVisible()) << "the first item speaks for the group";
    group.Clear();
    EXPECT_EQ(group.GetCount(), 0u);
}

TEST_F(ItemGroupsTest, APulseGrowsToItsPeakAboutTheFirstItemsCentreAndEndsWhereItBegan) {
    cAnimateItems pulse(transform);
    pulse.AddItem(a);
    pulse.AddItem(b);
    // B carries a zoom of 2 of its own, so its scale stays twice A's throughout the pulse.
    b->SetScale({2, 2}, false);
    // The end scale is never shown: the items end at the zoom they started with.
    pulse.SetParams(1.0f, 1.0f, 1.5f, 0.5f);
    pulse.Start();
    EXPECT_TRUE(pulse.IsActive());
    struct Step {
        f32 dt;
        SpyPoint zoomA, posA, posB;
    } steps[] = {
        {0.25f, {1.25f, 1.25f}, {295, 107.5f}, {545, 107.5f}},
        {0.25f, {1.5f, 1.5f}, {290, 105}, {590, 105}},
        {0.25f, {1.0f, 1.0f}, {300, 110}, {500, 110}},
    };
    // A is 40 x 20 at (300, 110), so its centre is (320, 120). At t = 0.25 the zoom is halfway
    // from 1 to the peak 1.5, which puts A's corner at 320 − 20·1.25 = 295, 120 − 10·1.25 = 107.5
    // and B at 320 + 180·1.25 = 545. At t = 0.75 the zoom is halfway from 1.5 towards 0.5, giving
    // 1.0.
    for (const Step& step : steps) {
        pulse.Update(step.dt);
        EXPECT_NEAR(a->GetScale().x, step.zoomA.x, 1e-5);
        EXPECT_NEAR(a->GetPos().x, step.posA.x, 0.5f);
        EXPECT_NEAR(a->GetPos().y, step.posA.y, 0.5f);
        EXPECT_NEAR(b->GetPos().x, step.posB.x, 0.5f);
        EXPECT_NEAR(b->GetScale().x, 2 * step.zoomA.x, 1e-5);
    }
    // The fourth quarter reaches the 1 s duration: the pulse ends and each item gets back the
    // exact scale and position it had at Start.
    pulse.Update(0.25f);
    EXPECT_FALSE(pulse.IsActive());
    EXPECT_EQ(a->GetScale(), (SpyPoint{1, 1}));
    EXPECT_EQ(b->GetScale(), (SpyPoint{2, 2}));
    EXPECT_EQ(a->GetPos(), (SpyPoint{300, 110}));
    EXPECT_EQ(b->GetPos(), (SpyPoint{500, 110}));
}

TEST_F(ItemGroupsTest, APulseWithoutDurationEndsAtOnceAndResetLeavesTheItems) {
    cAnimateItems pulse(transform);
    pulse.AddItem(a);
    // With a zero duration, Start shows the start zoom 2 at once, and the first Update ends the
    // pulse and restores A's zoom of 1.
    pulse.SetParams(0.0f, 2.0f, 3.0f, 1.0f);
    pulse.Start();
    EXPECT_EQ(a->GetScale(), (SpyPoint{2, 2}));
    pulse.Update(0.02f);
    EXPECT_FALSE(pulse.IsActive());
    EXPECT_EQ(a->GetScale(), (SpyPoint{1, 1}));

    pulse.SetParams(1.0f, 2.0f, 3.0f, 1.0f);
    pulse.Start();
    // Reset stops the pulse and drops its saved scales, so neither Update nor Finish brings A back
    // from the zoom 2 that Start gave it.
    pulse.Reset();
    pulse.Update(0.5f);
    EXPECT_EQ(a->GetScale(), (SpyPoint{2, 2}));
    pulse.Finish();
    EXPECT_EQ(a->GetScale(), (SpyPoint{2, 2})) << "the records went with Reset";
}

TEST_F(ItemGroupsTest, AFadeRunsEachChannelOnItsOwnAndIsStillRunningAtItsDuration) {
    cAnimHidingByColor fade(transform);
    fade.AddItem(a);
    // The fade runs two seconds from opaque white to clear white, so after 0.5 s the alpha has
    // moved a quarter of the way.
    fade.SetParams(2.0f, 0xFFFFFFFF, 0x00FFFFFF);
    fade.Start();
    EXPECT_EQ(a->GetColor(), 0xFFFFFFFFu);
    fade.Update(0.5f);
    EXPECT_EQ(a->GetColor() >> 24, 191u) << "255 - 63.75, truncated";
    // At exactly the duration the target colour shows, yet the fade still counts as running; only
    // the next Update ends it.
    fade.Update(1.5f);
    EXPECT_TRUE(fade.IsActive());
    EXPECT_EQ(a->GetColor(), 0x00FFFFFFu);
    fade.Update(0.01f);
    EXPECT_FALSE(fade.IsActive());

    // Halfway, each channel moves on its own and is truncated: alpha 0x80→0 gives 0x40, red 0xFF→0
    // gives 127 = 0x7F, green stays 0, blue 0x40→0x80 gives 0x60.
    fade.SetParams(1.0f, 0x80FF0040, 0x00000080);
    fade.Start();
    fade.Update(0.5f);
    EXPECT_EQ(a->GetColor(), 0x407F0060u);
    // Reset ends the fade and leaves A in the fade's start colour.
    fade.Reset();
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(a->GetColor(), 0x80FF0040u);

    // With a zero duration, Update(0) alone ends the fade on the target colour.
    fade.SetParams(0.0f, 0xFFFFFFFF, 0x00FFFFFF);
    fade.Start();
    fade.Update(0.0f);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(a->GetColor(), 0x00FFFFFFu);
}

TEST_F(ItemGroupsTest, RecordsListTheItemsThenTheAnimation) {
    cAnimateItems pulse(transform);
    pulse.AddItem(a);
    pulse.SetParams(1.0f, 1.0f, 1.5f, 1.0f);
    pulse.Start();
    pulse.Update(0.25f);
    const std::string pulseBytes =
        record([&](SaveLoadSystem& sys, u8* pos) { return pulse.SaveSelf(sys, pos); });
    // The 59 bytes are an item count of 1, the item as room:name, 20 bytes after it, an active
    // flag, a record count, one 16-byte record for A and 7 bytes more.
    ASSERT_EQ(pulseBytes.size(), 4 + 7 + 20 + 1 + 4 + 16 + 7);
    EXPECT_EQ(pulseBytes.substr(0, 11), "\1\0\0\0Hall:A\0"s);
    EXPECT_EQ(pulseBytes.substr(31, 5), "\1\1\0\0\0"s) << "active, one record";
    // As little-endian floats, 0x42480000 is 50.0, A's room position when the pulse started.
    EXPECT_EQ(pulseBytes.substr(36, 8), "\0\0\x48\x42\0\0\x48\x42"s) << "position (50, 50) in room units";

    cAnimHidingByColor fade(transform);
    fade.AddItem(b);
    fade.SetParams(2.0f, 0xFFFFFFFF, 0x00FFFFFF);
    const std::string fadeBytes =
        record([&](SaveLoadSystem& sys, u8* pos) { return fade.SaveSelf(sys, pos); });
    // Not started: a zero flag, then 0xFFFFFFFF and 0x00FFFFFF little-endian, the duration 2.0 and
    // a zero word.
    EXPECT_EQ(fadeBytes, "\1\0\0\0Hall:B\0\0\xff\xff\xff\xff\xff\xff\xff\0\0\0\0\x40\0\0\0\0"s);

    cAnimateItems loadedPulse(transform);
    cAnimHidingByColor loadedFade(transform);
    ASSERT_TRUE(load(pulseBytes, [&](SaveLoadSystem& sys, const u8* pos) {
        return loadedPulse.LoadSelf(rooms, sys, pos);
    }));
    ASSERT_TRUE(load(
        fadeBytes, [&](SaveLoadSystem& sys, const u8* pos) { return loadedFade.LoadSelf(rooms, sys, pos); }));
    // Saving what was loaded gives the same bytes back, so each field survives the round trip.
    EXPECT_EQ(record([&](SaveLoadSystem& sys, u8* pos) { return loadedPulse.SaveSelf(sys, pos); }),
              pulseBytes);
    EXPECT_EQ(record([&](SaveLoadSystem& sys, u8* pos) { return loadedFade.SaveSelf(sys, pos); }), fadeBytes);
    EXPECT_TRUE(loadedPulse.IsActive());
    // The loaded records reach A through the rooms, so finishing the loaded pulse restores A's
    // zoom of 1.
    loadedPulse.Finish();
    EXPECT_EQ(a->GetScale(), (SpyPoint{1, 1}));

    LogCapture capture;
    std::string damaged = pulseBytes;
    // A record count of 0x0FFFFFFF replaces the 1, and the load must still log just one line and
    // consume the whole record.
    damaged.replace(32, 4, "\xff\xff\xff\x0f"s);
    ASSERT_TRUE(load(
        damaged, [&](SaveLoadSystem& sys, const u8* pos) { return loadedPulse.LoadSelf(rooms, sys, pos); }));
    EXPECT_EQ(host.leftAfterLoad, 0u);
    EXPECT_EQ(capture.messages().size(), 1u);
    loadedPulse.Finish();
}

TEST_F(ItemGroupsTest, APulseWithAnUnplayableNumberIsRefusedWithALineAndChangesNothing) {
    cAnimateItems pulse(transform);
    pulse.AddItem(a);
    pulse.SetParams(1.0f, 1.0f, 1.5f, 1.0f);
    pulse.Start();
    const std::string saved = record([&](SaveLoadSystem& sys, u8* pos) { return pulse.SaveSelf(sys, pos); });
    // These are little-endian IEEE floats: a quiet NaN, a huge finite value and positive infinity.
    const std::string nan = "\0\0\xc0\x7f"s, huge = "\x7e\xd0\x6d\x6d"s /* 4.6e27 */, inf = "\0\0\x80\x7f"s;
    const struct {
        size_t at;
        std::string value;
    } damages[] = {{36, nan}, {40, huge}, {36, "\0\0\x80\xcb"s /* -16777216 */}, {44, inf}, {27, nan}};
    // Offsets 36 and 40 are the first record's position, 44 the start of its second half, and 27
    // the last four of the 20 bytes after the name; each damage alone must be refused.
    for (const auto& damage : damages) {
        cAnimateItems loaded(transform);
        loaded.AddItem(a);
        // The loader differs from the saved pulse and is not running, so any field a refused load
        // touched would show in its second save.
        loaded.SetParams(0.4f, 1.0f, 1.4f, 1.0f);
        const std::string before =
            record([&](SaveLoadSystem& sys, u8* pos) { return loaded.SaveSelf(sys, pos); });
        std::string damaged = saved;
        damaged.replace(damage.at, 4, damage.value);
        LogCapture capture;
        ASSERT_TRUE(load(
            damaged, [&](SaveLoadSystem& sys, const u8* pos) { return loaded.LoadSelf(rooms, sys, pos); }));
        EXPECT_EQ(host.leftAfterLoad, 0u) << damage.at;
        EXPECT_EQ(capture.messages().size(), 1u) << damage.at;
        EXPECT_EQ(record([&](SaveLoadSystem& sys, u8* pos) { return loaded.SaveSelf(sys, pos); }), before)
            << damage.at;
        EXPECT_FALSE(loaded.IsActive());
    }
}

} // namespace
