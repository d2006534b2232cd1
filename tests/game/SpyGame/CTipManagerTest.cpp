/*
 * Tests the tip manager against a small tip window built for each test. The tips are loaded from
 * an ini text, and the manager counts showings per level and over levels. Each tip is placed in
 * one of four quarters around a point, fades in and out, and closes by its button or by a click
 * anywhere once enough time has passed. A "don't show" toggle switches tips off in the profile.
 * The tips' counters and enabled flags can be saved to a record and loaded back.
 */
#include "game/SpyGame/CTipManager.h"
#include "InGameKit.h"
#include "game/Profile.h"
#include "tk2v/gui/Window.h"

namespace {

// Default tips for the tests. "General" sets a fade of 0.5 s and a close-anywhere time of 3 s.
// "once" may show one time per level over two levels. "corner" has its own point, and
// "lower_right" also fixes its quarter at 3.
const char* const Tips = R"([General]
FadeTime = 0.5
CloseAnywhereTime = 3
[once]
TimesPerLevel = 1
LevelsCount = 2
[corner]
X = 100
Y = 200
[lower_right]
Quarter = 3
X = 700
Y = 600
)";

// Builds the tip window for every test: a full-screen ToolTip, a balloon inside it, and in the
// balloon the text, a close button and the toggle with its check mark.
class TipsTest : public InGameTest {
public:
    // The fixture loads a sound for showing a tip and the texts of both placed tips. It defines
    // one style per quarter, tip_style0 to tip_style3, because the balloon takes the style whose
    // index is its quarter.
    TipsTest() {
        g_currentProfile = DEFAULT_PROFILE;
        writeWav("show_tip.wav");
        res->getSoundManager()->loadResource(dir.path(), "show_tip.wav 1.0", "");
        texts("tip.corner = \"Look here\"\ntip.lower_right = \"Down there\"\n");
        std::string styles;
        for (int i = 0; i < 4; ++i)
            styles += "style tip_style" + std::to_string(i) + "\n{\n}\n";
        // Tail offset 30, balloon top 20, at least 120 high; text margin 24; toggle gap 76.
        load(fonts() + styles +
             widget("window", "ToolTip", "0 0 1024 768", {"Visible 0"},
                    {widget("window", "balloon", "30 20 320 120", {},
                            {text("text", "20 24 280 40"), widget("widget", "close", "220 72 80 32"),
                             widget("widget", "dont_show", "20 76 190 24", {},
                                    {widget("widget", "dont_show_auto_check", "0 0 24 24")})})}));
    }
    // Tests change showTips, so the profile is reset again here so that no later test sees the
    // change.
    ~TipsTest() override { g_currentProfile = DEFAULT_PROFILE; }

    // Writes the ini to the temp dir and loads it, so each test can swap in a text of its own.
    void loadTips(CTipManager& manager, const std::string& ini = Tips) {
        dir.write("tips.ini", ini);
        manager.Load(dir.file("tips.ini"));
    }
    GUI::Widget* balloon() const { return find("balloon"); }
    // Dereferences FindTip directly, so it is called only with ids that the loaded ini defines.
    const CTipManager::Tip& tip(const CTipManager& manager, const std::string& id) const {
        return *manager.FindTip(id);
    }
};

// "once" allows one showing per level for two levels. Level 1 shows once, level 2 shows once, and
// after that no level shows until ResetCounters(true). Once the counters are reset, a ShowTip call
// on a disabled tip, or while showTips is off, still uses up that level's showing.
TEST_F(TipsTest, CountsPerLevelAndLevelsWithDisabledTipsSpendingTheirShowings) {
    CTipManager tips;
    loadTips(tips);
    tips.ResetCounters(true);
    struct Step {
        const char* what;
        std::function<void()> act;
        bool shows;
    };
    const Step steps[] = {
        {"first in level 1", [] {}, true},
        {"second in level 1", [] {}, false},
        {"level 2", [&] { tips.EndLevel(); }, true},
        {"level 3", [&] { tips.EndLevel(); }, false},
        {"level 4", [&] { tips.EndLevel(); }, false},
        {"counters of the level only", [&] { tips.ResetCounters(false); }, false},
        {"all counters", [&] { tips.ResetCounters(true); }, true},
        {"disabled spends the showing",
         [&] {
             tips.ResetCounters(false);
             tips.SetTipEnabled("once", false);
         },
         false},
        {"enabled again, nothing left", [&] { tips.SetTipEnabled("once", true); }, false},
        {"tips off spend it too",
         [&] {
             tips.ResetCounters(false);
             g_currentProfile.showTips = false;
         },
         false},
        {"tips on, nothing left", [&] { g_currentProfile.showTips = true; }, false},
    };
    // Each step runs its action and then asks for the tip. The result, IsTipShown and the window's
    // visibility must all agree, and HideTip clears the tip before the next step.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(tips.ShowTip("once"), step.shows);
        EXPECT_EQ(tips.IsTipShown(), step.shows);
        EXPECT_EQ(find("ToolTip")->IsVisible(), step.shows);
        tips.HideTip();
    }
    // Each lookup of an unknown id logs on its own, so ShowTip and SetTipEnabled together log two
    // lines.
    EXPECT_FALSE(tips.ShowTip("nope"));
    tips.SetTipEnabled("nope", false);
    EXPECT_EQ(logged("CTipManager::FindTip - tip 'nope' not defined"), 2u) << logText();
}

// The quarter flips at x 512 (from 0 to 1, left of the point) and at y 385 (from 0 to 2, above
// it). A -1 coordinate uses the tip's own point. A Quarter key in the ini overrides the quarter
// the point would give.
TEST_F(TipsTest, PlacementByQuarterAroundThePoint) {
    CTipManager tips;
    loadTips(tips);
    tips.ResetCounters(true);
    // "Look here" is one line: 184 = toggle 24 + 2 x margin 24 + gap 76 + top 20 + text 16.
    struct Case {
        // The id of the tip to show.
        const char* id;
        i32 x, y;
        // The quarter expected: its index names the balloon style, and bit 2 (above the point)
        // moves the text up.
        i32 quarter;
        aRect balloon;
    };
    // Worked numbers. For corner at (100,200) in quarter 0, x is 100-30 = 70. In quarter 1 at x
    // 512, x is 512-320+30 = 222. In quarter 2 at y 385, y is 385-184 = 201. At INT32_MAX, x is
    // held to 32767, giving 32767-320+30 = 32477.
    const Case cases[] = {
        {"corner", -1, -1, 0, {70, 200, 320, 184}}, // the tip's own point, right of and below it
        {"corner", 511, 384, 0, {481, 384, 320, 184}},
        {"corner", 512, 100, 1, {222, 100, 320, 184}}, // left of the point
        {"corner", 100, 385, 2, {70, 201, 320, 184}},  // above it
        {"corner", -1, 385, 2, {70, 201, 320, 184}},   // decided on the point as passed
        {"lower_right", -1, -1, 3, {410, 416, 320, 184}},
        {"lower_right", 100, 100, 3, {-190, -84, 320, 184}},
        // Points no screen holds stand at the farthest place a widget can take.
        {"corner", INT32_MAX, 100, 1, {32477, 100, 320, 184}},
        {"corner", 100, INT32_MIN, 0, {70, -32768, 320, 184}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " at " << c.x << ", " << c.y);
        ASSERT_TRUE(tips.ShowTip(c.id, c.x, c.y));
        EXPECT_EQ(balloon()->GetArea(), c.balloon);
        EXPECT_EQ(static_cast<GUI::Window*>(balloon())->GetNormalStyle(),
                  gui->GetStyle("tip_style" + std::to_string(c.quarter)));
        // Above the point the text starts at the margin, 24. Below it the text also clears the
        // balloon top, 24+20 = 44.
        const i32 textY = c.quarter & 2 ? 24 : 44;
        EXPECT_EQ(find("text")->GetArea(), (aRect{20, i16(textY), 280, 16}));
        EXPECT_EQ(find("close")->GetArea().y, textY + 76 + 16);
        EXPECT_EQ(find("dont_show")->GetArea().y, textY + 76 + 16);
        EXPECT_FALSE(find("dont_show_auto_check")->IsVisible(true));
        // A tip starts fully transparent and fades in through Update.
        EXPECT_EQ(balloon()->GetAlpha(true), 0.0f);
    }
    // A text of the caller's own, and "General" is a tip like the others.
    ASSERT_TRUE(tips.ShowTip("General", 0, 0, L"one\ntwo\nthree\nfour\nfive\nsix\nseven\neight"));
    EXPECT_EQ(find("text")->GetText(), L"one\ntwo\nthree\nfour\nfive\nsix\nseven\neight");
    // Eight lines of 16 are seven more than one line: 184 + 7*16 = 296. The point (0,0) puts x at
    // -30.
    EXPECT_EQ(balloon()->GetArea(), (aRect{-30, 0, 320, 296}));
}

// With a fade of 0.5 s, an Update sets the alpha from the time before it. So after the first 0.1 s
// the alpha is still 0, and the next Update shows 0.1/0.5 = 0.2.
TEST_F(TipsTest, FadesInAndClosesByTheButtonOrAnywhereLater) {
    CTipManager tips;
    loadTips(tips);
    tips.ResetCounters(true);
    tips.ShowTip("corner");
    tips.Update(0.1f);
    EXPECT_EQ(balloon()->GetAlpha(true), 0.0f);
    click(find("close"));
    // Closing negates the time, so the fade-out starts from the alpha already reached rather than
    // from full.
    EXPECT_NEAR(tips.GetTime(), -0.1f, 1e-6f) << "out from where the fade got to";
    tips.Update(0.0f);
    EXPECT_NEAR(balloon()->GetAlpha(true), 0.2f, 1e-6f);
    tips.Update(0.1f);
    EXPECT_FALSE(tips.IsTipShown());
    EXPECT_FALSE(find("ToolTip")->IsVisible());

    tips.ShowTip("corner");
    for (int i = 0; i < 4; ++i)
        tips.Update(0.5f);
    // The time runs on past the fade, toward the close-anywhere limit.
    EXPECT_EQ(tips.GetTime(), 2.0f);
    click(balloon());
    click(find("ToolTip"));
    // Clicks on the balloon or the window are ignored until the time reaches the fade plus 3 s.
    EXPECT_EQ(tips.GetTime(), 2.0f) << "too early to close anywhere";
    for (int i = 0; i < 5; ++i)
        tips.Update(0.5f);
    // The time is capped at 0.5 + 3 = 3.5 s, so the clicks that follow close the tip.
    EXPECT_EQ(tips.GetTime(), 3.5f) << "stops at fade plus close-anywhere time";
    EXPECT_EQ(balloon()->GetAlpha(true), 1.0f);
    // A close at full alpha fades out over the whole fade time, so the time goes to -0.5.
    click(find("ToolTip"));
    EXPECT_EQ(tips.GetTime(), -0.5f);
}

// The toggle has no effect at time 0, so the click that shows a tip cannot also switch tips off.
TEST_F(TipsTest, TheToggleTurnsTipsOffOnlyOnceTheTipIsUp) {
    CTipManager tips;
    loadTips(tips);
    tips.ResetCounters(true);
    tips.ShowTip("corner");
    click(find("dont_show"));
    EXPECT_TRUE(g_currentProfile.showTips) << "at time 0";
    // After any Update the toggle flips showTips, and the check mark follows it each time.
    tips.Update(0.1f);
    click(find("dont_show"));
    EXPECT_FALSE(g_currentProfile.showTips);
    EXPECT_TRUE(find("dont_show_auto_check")->IsVisible(true));
    click(find("dont_show"));
    EXPECT_TRUE(g_currentProfile.showTips);
    EXPECT_FALSE(find("dont_show_auto_check")->IsVisible(true));
}

TEST_F(TipsTest, WithoutAFadeTimeAClosedTipGoesAtOnce) {
    CTipManager tips;
    // Without a General section the fade time is 0. The tip is at full alpha after one Update and
    // goes on close with no fade-out.
    loadTips(tips, "[corner]\nX = 100\n");
    EXPECT_EQ(tips.GetFadeTime(), 0.0f);
    tips.ResetCounters(true);
    ASSERT_TRUE(tips.ShowTip("corner"));
    tips.Update(0.1f);
    EXPECT_EQ(balloon()->GetAlpha(true), 1.0f);
    click(find("close"));
    EXPECT_FALSE(tips.IsTipShown());
    EXPECT_FALSE(find("ToolTip")->IsVisible());
    tips.Update(0.1f);
    EXPECT_FALSE(tips.IsTipShown());
}

// The GUI is rebuilt with no ToolTip window. ShowTip fails without spending the tip's showing, and
// Update and EndLevel must still run.
TEST_F(TipsTest, WithoutTheTipWindowNothingShowsAndNothingIsSpent) {
    gui.reset();
    gui = std::make_unique<GUI::Server>(res->getImageManager(), res->getSoundManager());
    load(fonts() + window("Other", {}));
    CTipManager tips;
    loadTips(tips);
    tips.ResetCounters(true);
    EXPECT_FALSE(tips.ShowTip("once"));
    EXPECT_EQ(tip(tips, "once").timesLeft, 1u);
    tips.Update(1.0f);
    tips.EndLevel();
}

// The record is a count, then for each tip an enabled byte, timesLeft and levelsLeft. The tips go
// in id order, with "General" among them.
TEST_F(TipsTest, RecordHoldsEachTipsFlagAndCountersInIdOrder) {
    CTipManager tips;
    loadTips(tips);
    tips.ResetCounters(true);
    tips.ShowTip("once");
    tips.EndLevel();
    tips.SetTipEnabled("corner", false);
    // The tips that set no TimesPerLevel or LevelsCount store all ones. "once" has 1 and 1 after
    // one showing and one EndLevel.
    const std::string all = le32(0xFFFFFFFF);
    // "General", "corner", "lower_right", "once".
    const std::string expected =
        le32(4) + '\1' + all + all + '\0' + all + all + '\1' + all + all + '\1' + le32(1) + le32(1);
    const std::string record = saveRecord(tips);
    EXPECT_EQ(record, expected);

    // Loading the record into a fresh manager must give back the same bytes, including the
    // disabled corner.
    CTipManager loaded;
    loadTips(loaded);
    ASSERT_TRUE(loadRecord(loaded, record));
    EXPECT_EQ(saveRecord(loaded), record);
    EXPECT_FALSE(tip(loaded, "corner").enabled);

    // A shorter record renews only the first tips.
    ASSERT_TRUE(loadRecord(loaded, le32(1) + '\0' + le32(7) + le32(8)));
    // A one-tip record renews only "General". "once" keeps its levelsLeft of 1 from before.
    EXPECT_EQ(tip(loaded, "General").timesLeft, 7u);
    EXPECT_EQ(tip(loaded, "General").levelsLeft, 8u);
    EXPECT_EQ(tip(loaded, "once").levelsLeft, 1u);
}

} // namespace
