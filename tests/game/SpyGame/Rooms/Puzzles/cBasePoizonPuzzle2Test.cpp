/*
 * These are gtest cases for the chemistry bench, cBasePoizonPuzzle2, driven through LabProbe and
 * the Bench fixture built on ChemLabTest. They cover the pure helpers first: effect codes and the
 * split and join of text templates. They then follow the bench through a play. A reset stands
 * bottles and fills their texts, and the reactions are drawn at random. A pipette is taken, filled
 * at the lifted vial and emptied into the dish, and each drop must be ticked on the checklist.
 * Messages pile up in bench->shown and are cleared between steps. Tests that pour several bottles
 * call tickTruly after each pour, because a bottle is lifted only while the ticks so far are
 * complete and right.
 */
#include "ChemLabKit.h"
#include "game/SpyGame/Rooms/Toolkit/PuzzleStrings.h"
#include "support/LogCapture.h"
#include "tk2v/platform/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// EffectCode matches the whole name in any ASCII case. A trailing space ("SMOKE ") or an extra
// letter ("SMOKEY") gives 0, and so do "NONE" and the empty name.
TEST(BenchEffectCode, NamesInAnyAsciiCaseAndNothingElse) {
    const struct {
        const char* name;
        u32 code;
    } cases[] = {{"FIZZ", 1}, {"boil", 2}, {"Smoke", 3}, {"SMOKE ", 0}, {"SMOKEY", 0}, {"NONE", 0}, {"", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(cBasePoizonPuzzle2::EffectCode(c.name), c.code) << '"' << c.name << '"';
}

// The bench's own share: templates, cells, reset, pouring, reactions, ticks and the result check.
class Bench : public ChemLabTest {
protected:
    Names orderNames() const { return {bench->orderList.begin(), bench->orderList.end()}; }
    // Each wide character is narrowed to one char, so the texts compared with it are ASCII.
    std::string text(const std::string& name) {
        const std::wstring wide = benchItem(name).GetText();
        return std::string(wide.begin(), wide.end());
    }
    // The bench's own sounds that play now, stopped with the room's.
    Names labSounds() {
        // std::erase drops every "object_click_bad", so a refused click never shows in the lists
        // compared.
        Names names = played();
        std::erase(names, "object_click_bad");
        return names;
    }
    // The row of the checklist the bottle dropped from this position ticks.
    size_t rowOf(const std::string& position) {
        // The position's bottle comes from positionToBottle, which a reset fills; at() throws if
        // the position has no bottle.
        const std::string bottle = bench->positionToBottle.at(&benchItem(position))->GetName();
        // Bottle names are "B" and one digit, so "B3" gives row 2.
        return size_t(bottle[1] - '1');
    }
};

// Pieces alternate literal, placeholder, literal, starting with a literal even when it is empty,
// so "a%1%%2%b" has an empty literal between the two placeholders. Joining must give back the
// exact input.
TEST(BenchTemplates, SplitIntoLiteralsAndPlaceholdersAndJoinBack) {
    LabProbe room;
    const struct {
        const wchar_t* text;
        std::vector<std::wstring> pieces;
    } cases[] = {{L"", {}},
                 {L"plain", {L"plain"}},
                 {L"%1%-%2%", {L"", L"%1%", L"-", L"%2%"}},
                 {L"a%1%%2%b", {L"a", L"%1%", L"", L"%2%", L"b"}},
                 // An open placeholder stays with the literal before it.
                 {L"x%1%y%2", {L"x", L"%1%", L"y%2"}},
                 {L"50%", {L"50%"}}};
    for (const auto& c : cases) {
        room.SplitTemplate(c.text);
        EXPECT_EQ(std::vector<std::wstring>(room.dropTemplate.begin(), room.dropTemplate.end()), c.pieces);
        EXPECT_EQ(room.JoinTemplate(), c.text);
    }
    // Values can be set by number or by key. Both %1% take "one", and %12% is not read as %1%
    // followed by "2".
    room.SplitTemplate(L"%1%+%1%=%12%");
    room.SetTemplateValue(1, L"one");
    room.SetTemplateValue(L"12", L"twelve");
    EXPECT_EQ(room.JoinTemplate(), L"one+one=twelve");
}

// Row 1 of the colour table starts at (200, 35) and steps 25 units right; marks stand 25 units
// apart from y 10.
TEST_F(Bench, CellTablesCloneOneMarkARowAndLayTheirCellsFromTheTemplate) {
    ASSERT_EQ(bench->colorGrid.size(), 3u);
    EXPECT_EQ(bench->colorGrid[1], (std::vector<SpyPoint>{{200, 35}, {225, 35}, {250, 35}, {275, 35}}));
    EXPECT_EQ(bench->effectGrid[2][3], (SpyPoint{275, 150}));
    for (size_t row = 0; row < 3; ++row) {
        CSpyItem* mark = bench->colorMarks[row].markItem;
        ASSERT_TRUE(mark);
        EXPECT_EQ(mark->GetName(), "CHECK_C" + DoubleToString(double(row)));
        EXPECT_EQ(mark->GetPos(), (SpyPoint{200, 10 + 25.0f * f32(row)}));
        EXPECT_FALSE(mark->IsVisible());
        // Column -1 means the row holds no tick yet.
        EXPECT_EQ(bench->colorMarks[row].column, -1);
    }
    EXPECT_EQ(bench->effectMarks[0].markItem->GetName(), "CHECK_E0");
}

// Two bottles whose descriptions fill every placeholder a bottle knows.
class TwoBottles : public Bench {
protected:
    // Only two bottles are listed, so the bench's third position stays empty. BLACK is a colour no
    // draw gives (see the fresh-draw test).
    std::string settings() const override {
        return "[settings]\nCorrectOrder = B1 B2\nscreenbuttleorder = B1 B2\ncolors = RED BLUE GREEN BLACK\n"
               "effects = NONE FIZZ BOIL SMOKE\nsamples_count = 1\n[sample_info1]\nwincolor = RED\n";
    }
    // MESSAGE_ABOUT_B1 uses placeholders 1, 2, 3, 5 and 6 so that every kind a bottle fills is
    // exercised, and %3% is left for no bottle.
    std::string benchTexts() const override {
        return "B1 = \"Vial A\"\nB2 = \"Vial B\"\nMESSAGE_ABOUT_B1 = \"%1%-%2%-%3%-%5%-%6%\"\n"
               "MESSAGE_ABOUT_B2 = \"(%1%)\"\nBTL_UID_1 = \"left\"\nBTL_UID_2 = \"middle\"\n";
    }
};

TEST_F(TwoBottles, AResetStandsTheBottlesInTheGivenOrderAndDescribesThem) {
    // With reshuffle at 0 the reset takes bottleOrder as given instead of drawing one: position B1
    // gets bottle B2.
    bench->reshuffle = 0;
    bench->bottleOrder = {1, 0};
    bench->Reset();
    EXPECT_EQ(orderNames(), (Names{"B2", "B1"}));
    EXPECT_EQ(bench->positionToBottle.at(&benchItem("B1")), &benchItem("B2"));
    EXPECT_EQ(bench->positionToBottle.at(&benchItem("B2")), &benchItem("B1"));
    // Position 1's description on the bottle drawn for it: %1% the first bottle's label, %5% the place
    // of bottle 1; %3% is no bottle's. The rack then shuffles the texts, its own and the bench's, in
    // pairs of bottle and label.
    std::multiset<std::pair<std::string, std::string>> pairs;
    // The pairs go into a multiset because the rack shuffles them. The third position has no
    // bottle and gives an empty pair.
    for (const char* n : {"1", "2", "3"})
        pairs.insert({text(std::string("B") + n), text(std::string("TB") + n)});
    EXPECT_EQ(pairs, (std::multiset<std::pair<std::string, std::string>>{
                         {"Vial B-Vial A-%3%-middle-left", "Vial B"}, {"(Vial B)", "Vial A"}, {"", ""}}));
    // The template left split is the last one filled, B2's "(%1%)" with %1% as "Vial B".
    EXPECT_EQ(std::vector<std::wstring>(bench->dropTemplate.begin(), bench->dropTemplate.end()),
              (std::vector<std::wstring>{L"(", L"Vial B", L")"}));
    // Each label is placed on its position's bottle.
    EXPECT_EQ(benchItem("TB2").GetPos(), benchItem("B2").GetPos());
    EXPECT_EQ(rack->order, (std::vector<u16>{1, 0}));
    // A reset with reshuffle at 0 leaves it at 0.
    EXPECT_TRUE(bench->reshuffle == 0);
}

TEST_F(Bench, FreshDrawsGiveEveryAllowedColourOnceNeverTheErrorOneAndAreTakenFromTheEnd) {
    const Names colors{"RED", "BLUE", "GREEN", "BLACK"};
    const Names effects{"NONE", "FIZZ", "BOIL", "SMOKE"};
    // For each seed the expected draws are made first, with the same seed and the same calls, and
    // the bench's own draw must match them.
    for (u32 seed = 1; seed <= 20; ++seed) {
        platform::srand(seed);
        std::vector<u16> colorDraw, effectDraw;
        // The colour draw leaves out index 3 (BLACK); the effect draw may give any of the four.
        MakeRandomSequence(3, 4, colorDraw, {3});
        MakeRandomSequence(3, 4, effectDraw);
        platform::srand(seed);
        bench->DrawReactions();
        std::set<std::string> seen;
        const char* const rows[] = {"B1", "B2", "B3"};
        for (size_t row = 0; row < 3; ++row) {
            const std::string name = rows[row];
            const LabProbe::Reaction& drawn = bench->reactions.at(name);
            seen.insert(drawn.color);
            // Rows take the draws from the end: B1 gets element 2, B3 element 0.
            EXPECT_EQ(drawn.color, colors[colorDraw[2 - row]]) << seed << " " << name;
            EXPECT_EQ(drawn.effect, cBasePoizonPuzzle2::EffectCode(effects[effectDraw[2 - row]]));
        }
        EXPECT_EQ(seen, (std::set<std::string>{"RED", "BLUE", "GREEN"})) << seed;
        // A fresh start draws the rack's order too; its last bottle shows the sample.
        bench->reshuffle = 1;
        bench->Reset();
        std::vector<u16> order = bench->bottleOrder;
        std::sort(order.begin(), order.end());
        EXPECT_EQ(order, (std::vector<u16>{0, 1, 2})) << seed;
        // Whatever the order, the last bottle must react GREEN with effect 3, the sample's
        // reaction.
        EXPECT_EQ(bench->reactions.at(bench->orderList.back()).color, "GREEN");
        EXPECT_EQ(bench->reactions.at(bench->orderList.back()).effect, 3u);
    }
}

TEST_F(Bench, DropsComeFromThePositionsInTheirOrderAndAFullDishTakesNoMore) {
    // B2 before B1 breaks the order of positions. The pour is refused with WrongUseButtle, nothing
    // reaches the dish and the pipette leaves the hand.
    pour("B2");
    EXPECT_EQ(bench->shown, Names{"WrongUseButtle"});
    EXPECT_TRUE(bench->dishDrops.empty());
    EXPECT_FALSE(bench->pipetteInHand);
    EXPECT_FALSE(bench->GetItemOnCursor());
    bench->shown.clear();
    for (const char* position : {"B1", "B2", "B3"}) {
        pour(position);
        ASSERT_EQ(bench->dishDrops.back(), bench->positionToBottle.at(&benchItem(position))) << position;
        // The right ticks are set after each drop, since the next bottle lifts only once they are
        // complete and right.
        tickTruly();
    }
    EXPECT_EQ(bench->shown, Names{});
    EXPECT_EQ(bench->dishDrops.size(), 3u);
    // A fourth pour finds three drops in the dish and adds nothing.
    pour("B1");
    EXPECT_EQ(bench->dishDrops.size(), 3u);
}

TEST_F(Bench, APourShowsTheReactionMovesTheSelectionAndPutsThePipetteBack) {
    // Lifting copies the bottle's and its label's texts onto the big view and enables the stand's
    // pipette.
    click(benchItem("B1"));
    EXPECT_TRUE(benchItem("BIG_FS").IsVisible());
    EXPECT_FALSE(benchItem("B1").IsVisible());
    EXPECT_EQ(benchItem("BIG_FS").GetText(), benchItem("B1").GetText());
    EXPECT_EQ(benchItem("TBIG_FS").GetText(), benchItem("TB1").GetText());
    EXPECT_FALSE(benchItem("TABLE_PIPETKA").IsDisabled());
    EXPECT_EQ(played(), Names{"lab_bottle_move"});
    click(benchItem("TABLE_PIPETKA"));
    EXPECT_EQ(bench->GetItemOnCursor(), &benchItem("PIPETKA"));
    EXPECT_FALSE(bench->m_bSharedMouseInside);
    EXPECT_EQ(played(), Names{"lab_dropper_take"});
    // Filling records the position the vial came from in filledFrom. The click also plays
    // object_click_bad before the fill sound.
    click(benchItem("BIG_FS"));
    EXPECT_EQ(bench->GetItemOnCursor(), &benchItem("PIPETKA_FULL"));
    EXPECT_EQ(bench->filledFrom, &benchItem("B1"));
    EXPECT_EQ(played(), (Names{"object_click_bad", "lab_dropper_fill"}));
    // The row is read before the drop, while the position still maps to its bottle.
    const size_t row = rowOf("B1");
    const LabProbe::Reaction truth =
        bench->reactions.at(bench->positionToBottle.at(&benchItem("B1"))->GetName());
    click(benchItem("DISH_NONE"));
    EXPECT_FALSE(bench->GetItemOnCursor());
    EXPECT_FALSE(bench->pipetteInHand);
    EXPECT_TRUE(bench->m_bSharedMouseInside);
    EXPECT_FALSE(bench->filledFrom);
    EXPECT_TRUE(benchItem("TABLE_PIPETKA").IsVisible());
    EXPECT_TRUE(benchItem("TABLE_PIPETKA").IsDisabled());
    EXPECT_FALSE(benchItem("BIG_FS").IsVisible());
    EXPECT_FALSE(bench->fillCandidate);
    EXPECT_EQ(bench->dishReaction.color, truth.color);
    EXPECT_TRUE(benchItem("DISH_" + truth.color).IsVisible());
    EXPECT_TRUE(benchItem("SELECTION").IsVisible());
    // The selection stands 2 units above the ticked row's mark: for row 1, y = 10 + 25 - 2 = 33.
    EXPECT_EQ(benchItem("SELECTION").GetPos().y, 10 + 25.0f * f32(row) - 2);
    EXPECT_TRUE(bench->errorAnimator.IsRunning());
}

TEST_F(Bench, ARightPressWithThePipetteOverTheBigViewPutsItBackAndDoesNothingElse) {
    click(benchItem("B1"));
    click(benchItem("TABLE_PIPETKA"));
    quiet();
    const SpyPoint at = benchItem("BIG_FS").GetPos();
    // Button 1 is the right button. Pressing and letting go over the big view only puts the
    // pipette back; the vial stays lifted and no sound plays.
    frame(i32(at.x) + 10, i32(at.y) + 10, {.down = {1}});
    frame(i32(at.x) + 10, i32(at.y) + 10, {.up = {1}});
    EXPECT_FALSE(bench->GetItemOnCursor());
    EXPECT_FALSE(bench->pipetteInHand);
    EXPECT_TRUE(benchItem("TABLE_PIPETKA").IsVisible());
    EXPECT_TRUE(benchItem("BIG_FS").IsVisible());
    EXPECT_EQ(played(), Names{});
}

// The pipette acts where the button goes down: pressed on its stand and let go over the lifted vial,
// it is taken and stays empty; a press on the vial fills it.
TEST_F(Bench, APipetteLetGoOverTheVialIsNotFilledThere) {
    click(benchItem("B1"));
    // middle gives an item's centre from its corner and size.
    const auto middle = [](CSpyItem& item) {
        return std::pair{i32(item.GetPos().x) + item.GetWidth() / 2,
                         i32(item.GetPos().y) + item.GetHeight() / 2};
    };
    const auto [sx, sy] = middle(benchItem("TABLE_PIPETKA"));
    const auto [vx, vy] = middle(benchItem("BIG_FS"));
    // The press falls on the stand and the release over the vial, so the pipette is taken but not
    // filled.
    frame(sx, sy, {.down = {0}});
    frame(vx, vy);
    frame(vx, vy, {.up = {0}});
    EXPECT_EQ(bench->GetItemOnCursor(), &benchItem("PIPETKA"));
    EXPECT_FALSE(bench->filledFrom);
    click(benchItem("BIG_FS"));
    EXPECT_EQ(bench->GetItemOnCursor(), &benchItem("PIPETKA_FULL"));
}

// The dish answers what it does not take with its own words of a wrong use: the empty pipette, and a
// find from the strip clicked or dropped there, which stays in hand.
TEST_F(Bench, TheDishAnswersTheEmptyPipetteAndAnotherFindWithItsWords) {
    CSpyItem& find = *rack->GetItem("CLOTH");
    const SpyPoint dish = benchItem("DISH_NONE").GetPos();
    const i32 x = i32(dish.x) + 10, y = i32(dish.y) + 10;
    // Three cases: a find clicked on the dish, the same find dragged and let go there, and the
    // empty pipette clicked there.
    const struct {
        bool pipette, drop;
        const char* words;
    } rows[] = {{false, false, "DISH_PIPETTE_EMPTY"}, {false, true, ""}, {true, false, "DISH_PIPETTE_EMPTY"}};
    for (const auto& row : rows) {
        // A drag from the strip let go over the dish is no click there: nothing is said.
        SCOPED_TRACE(row.words + std::string(row.drop ? " dropped" : " clicked"));
        // Each row lifts B1 first, so the dish is in play.
        click(benchItem("B1"));
        const auto take = [&] {
            if (row.pipette)
                click(benchItem("TABLE_PIPETKA"));
            else
                bench->SetItemOnCursor(&find, nullptr);
        };
        if (row.drop) {
            dropAt(x, y, take);
        } else {
            take();
            // Messages shown while taking are cleared, so only the dish's own words are compared.
            bench->shown.clear();
            clickAt(x, y);
        }
        EXPECT_EQ(bench->shown, *row.words ? Names{row.words} : Names{});
        EXPECT_EQ(bench->GetItemOnCursor(), row.pipette ? &benchItem("PIPETKA") : &find);
        bench->shown.clear();
        // The cursor is emptied and the pointer moved off before the next row.
        bench->SetItemOnCursor(nullptr, nullptr);
        frame(0, 299);
    }
}

TEST_F(Bench, ReactionsShowTheirEffectAndColourAndLoopTheirSound) {
    LabProbe& room = *bench;
    const struct {
        const char* color;
        u32 effect;
        const char* item;
        const char* text;
        const char* sound;
    } cases[] = {{"RED", 2, "BOIL", "Red, boiling", "lab_reaction_boil"},
                 {"BLUE", 1, "FIZZ", "Blue, fizzing", "lab_reaction_fizz"},
                 {"GREEN", 3, "SMOKE", "Green, smoking", "lab_reaction_smoke"},
                 {"RED", 0, nullptr, "Red, quiet", nullptr},
                 {"PINK", 1, "FIZZ", "fizzing", "lab_reaction_fizz"}};
    for (const auto& c : cases) {
        // A fresh capture per case, so each log check sees only that case's lines.
        LogCapture log;
        // Effect 0 shows no effect item and plays no sound, leaving only the colour in the text.
        // An unknown colour, PINK, shows no dish, logs the missing image and leaves only the
        // effect word.
        room.ShowReaction({c.color, c.effect}, true);
        for (const char* effect : {"FIZZ", "BOIL", "SMOKE"})
            EXPECT_EQ(benchItem(effect).IsVisible(), c.item && std::string(effect) == c.item) << c.text;
        // BOIL_SMOKE goes with effect 2 (BOIL) alone.
        EXPECT_EQ(benchItem("BOIL_SMOKE").IsVisible(), c.effect == 2) << c.text;
        EXPECT_EQ(bench->effectItem, c.item ? &benchItem(c.item) : nullptr);
        EXPECT_EQ(bench->reactionText, std::wstring(c.text, c.text + std::strlen(c.text)));
        EXPECT_EQ(played(), c.sound ? Names{c.sound} : Names{}) << c.text;
        EXPECT_EQ(bench->loopSound, c.sound ? c.sound : "");
        for (const char* color : {"RED", "BLUE", "GREEN"})
            EXPECT_EQ(benchItem(std::string("DISH_") + color).IsVisible(), std::string(color) == c.color);
        EXPECT_EQ(log.contains("OnAddFromPipetkaToTarelka can not find image PINK"),
                  c.color == std::string("PINK"));
    }
}

TEST_F(Bench, OnlyTheRowOfTheBottleDroppedLastTakesTicks) {
    const size_t first = rowOf("B1");
    // The next row, wrapping: if first is 2, other is 0.
    const size_t other = (first + 1) % 3;
    const SpyPoint cell = bench->colorGrid[first][0];
    pour("B1");
    quiet();
    // Six units left of the first cell is outside; four units left is inside.
    clickAt(i32(cell.x) - 6, i32(cell.y) + 5);
    frame(0, 299);
    EXPECT_FALSE(bench->colorMarks[first].markItem->IsVisible());
    clickAt(i32(cell.x) - 4, i32(cell.y) + 5);
    frame(0, 299);
    EXPECT_TRUE(bench->colorMarks[first].markItem->IsVisible());
    // The mark moves onto the cell's corner and records column 0.
    EXPECT_EQ(bench->colorMarks[first].markItem->GetPos(), cell);
    EXPECT_EQ(bench->colorMarks[first].column, 0);
    EXPECT_EQ(labSounds(), Names{"lab_pc_checkbox_set"});
    // A tick on a row no drop has reached is refused with MESSAGE_NOTTESTEED and leaves column -1.
    tick(bench->effectGrid, other, 2);
    EXPECT_EQ(bench->shown, Names{"MESSAGE_NOTTESTEED"});
    EXPECT_EQ(bench->effectMarks[other].column, -1);
    tickTruly();
    pour("B2");
    bench->shown.clear();
    quiet();
    const i32 kept = bench->colorMarks[first].column;
    // The column picked differs from the one kept. Once the next bottle is dropped, the earlier
    // row no longer takes ticks.
    tick(bench->colorGrid, first, kept == 3 ? 2 : 3);
    EXPECT_EQ(bench->colorMarks[first].column, kept);
    EXPECT_EQ(bench->shown, Names{});
    EXPECT_EQ(labSounds(), Names{});
}

TEST_F(Bench, ABottleIsLiftedOnlyOnceTheTicksSoFarAreCompleteAndRight) {
    click(benchItem("B2"));
    // With no drop yet, nothing is checked.
    EXPECT_TRUE(benchItem("BIG_FS").IsVisible()) << "before any drop the check passes";
    click(benchItem("BIG_FS"));
    pour("B1");
    const size_t row = rowOf("B1");
    bench->shown.clear();
    click(benchItem("B2"));
    EXPECT_EQ(bench->shown, Names{"MESSAGE_CheckInfoAboutTest"});
    EXPECT_FALSE(benchItem("BIG_FS").IsVisible());
    const LabProbe::Reaction truth = bench->reactions.at(bench->dishDrops.back()->GetName());
    // Column 0 is ticked for any colour but RED, and column 1 for RED, so the colour tick is
    // always wrong while the effect tick is right.
    tick(bench->colorGrid, row, truth.color == "RED" ? 1 : 0);
    tick(bench->effectGrid, row, truth.effect);
    bench->shown.clear();
    // The animator is stopped first, so the check below proves the refusal restarts it.
    bench->errorAnimator.Stop();
    click(benchItem("B2"));
    EXPECT_EQ(bench->shown, Names{"NOTCORRECTREACTION"});
    EXPECT_TRUE(bench->errorAnimator.IsRunning());
    EXPECT_FALSE(benchItem("BIG_FS").IsVisible());
    EXPECT_TRUE(benchItem("TABLE_PIPETKA").IsDisabled());
    tickTruly();
    bench->shown.clear();
    click(benchItem("B2"));
    EXPECT_EQ(bench->shown, Names{});
    EXPECT_TRUE(benchItem("BIG_FS").IsVisible());
}

TEST_F(Bench, ClickingTheBigViewPutsTheBottleBackAndASecondBottleExchangesIt) {
    click(benchItem("B1"));
    quiet();
    // A second bottle trades places: B1 returns to its position and B2 is lifted.
    click(benchItem("B2"));
    EXPECT_TRUE(benchItem("B1").IsVisible());
    EXPECT_FALSE(benchItem("B2").IsVisible());
    EXPECT_EQ(bench->fillCandidatePosition, &benchItem("B2"));
    EXPECT_EQ(played(), Names{"lab_bottle_move"});
    // Clicking the big view stands the bottle back, hides the view and leaves the pipette
    // disabled.
    click(benchItem("BIG_FS"));
    EXPECT_TRUE(benchItem("B2").IsVisible());
    EXPECT_FALSE(benchItem("BIG_FS").IsVisible());
    EXPECT_EQ(bench->fillCandidate, &benchItem("BIG_FS"));
    EXPECT_TRUE(benchItem("TABLE_PIPETKA").IsDisabled());
    EXPECT_EQ(played(), Names{"lab_bottle_move"});
}

} // namespace
