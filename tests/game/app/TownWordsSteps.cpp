// The town's word and book puzzles as a player takes them: the finds picked up on the square, then
// the word machine, the zodiac book, the appointment book, the register and the torn letter; and, anew,
// each of them solved with the panel's Solve.
#include "CaseRuns.h"
#include "TownSteps.h"

#include <algorithm>
#include <cmath>
#include <memory>

using namespace play;
using namespace town;

namespace {

const char* const kMachine = "zoom_CapOJoe";
const char* const kZodiac = "zoom_ZodiacBook";
const char* const kDiary = "zoom_AppointmentBook";
const char* const kRegister = "zoom_Register";
const char* const kLetter = "zoom_TornLetter";

// The machine's board: cells 20.16 room pixels apart (0.7 of its 32-pixel font at scale 0.9); a cell's
// middle lies 9 pixels right of its corner, and 12 below it is well inside the cell. The row of letters
// stands at (70, 334), the theme, once it is being typed, at (230, 242).
constexpr i32 kCellStep100 = 2016;
i32 cellX(i32 lineX, i32 cell) {
    return lineX + cell * kCellStep100 / 100 + 9;
}

// A click at a point of the room played.
void clickRoom(CasePlayer& p, const std::string& room, i32 x, i32 y) {
    p.holdAt(room, x, y, 1);
}

void waitUntil(CasePlayer& p, const std::string& name, double deadline, std::function<bool()> done) {
    p.add(name, deadline, std::move(done));
}

// A letter of the row bought with a token or a coin from the strip, dropped on the slot and rolled
// in; a token rolls drawn as the first coin.
void buyWith(CasePlayer& p, const std::string& token, i32 cell) {
    p.takeFromStrip(token);
    clickRoom(p, kMachine, 340, 444);
    const std::string drawn = token.starts_with("TOKEN") ? "MONEY1" : token;
    waitUntil(p, token + " rolls", 5, [drawn] { return item(kMachine, drawn)->IsVisible(); });
    waitUntil(p, token + " in", 10, [drawn] { return !item(kMachine, drawn)->IsVisible(); });
    clickRoom(p, kMachine, cellX(70, cell), 346);
}

bool counterShows(const wchar_t* found) {
    return item(kMachine, "COUNT_INFO")->GetText() ==
           std::wstring(L"Letters found towards a free coin: ") + found + L" of 2";
}

// Into the machine, the shuffle over; the tokens buy C and M, found in the words: the counter counts
// the first, the second pays a coin out. A click on the coin closes its notice and does nothing more;
// the next one takes the coin. Play goes on in the machine with no message on its way.
void buyALetter(CasePlayer& p) {
    enterRoom(p, "MACHINE", kMachine, "CAPOJOE_FIRST_ENTER");
    waitUntil(p, "the shuffle over", 20, [] { return item(kMachine, "TEXT_5_FREE_LETTERS")->IsVisible(); });
    clickRoom(p, kMachine, 600, 150);
    buyWith(p, "TOKEN1", 2);
    waitUntil(p, "one letter found towards a coin", 5, [] { return counterShows(L"1"); });
    buyWith(p, "TOKEN2", 12);
    waitUntil(p, "a coin paid out", 20, [] {
        const CSpyItem* coin = item(kMachine, "MONEY2");
        return coin->IsVisible() &&
               coin->GetPos().x <= item(kMachine, "MONEY_HOLE_LEFT")->GetPos().x - coin->GetWidth();
    });
    p.check("the coin's notice up, the counter back to none", [] {
        EXPECT_TRUE(item(kMachine, "TEXT_TOKEN_BONUS")->IsVisible());
        EXPECT_TRUE(counterShows(L"0"));
    });
    p.clickItem(kMachine, "MONEY2");
    p.check("the notice closed by that click, the coin left lying", [] {
        EXPECT_FALSE(item(kMachine, "TEXT_TOKEN_BONUS")->IsVisible());
        EXPECT_TRUE(item(kMachine, "MONEY2")->IsVisible());
        EXPECT_FALSE(holds("MONEY2"));
    });
    p.clickItem(kMachine, "MONEY2");
    p.waitForInvestigation(CInvestigation::ItemPick, 60);
    p.clickOn("PickItem", "Continue");
    p.add("the coin in the strip", 10,
          [] { return investigation().GetState() == CInvestigation::Playing && holds("MONEY2"); });
}

// The ticket the machine paid out picked up, its words read.
void takeTheTicket(CasePlayer& p) {
    p.clickItem(kMachine, "TICKET");
    p.waitForInvestigation(CInvestigation::ItemPick, 60);
    p.clickOn("PickItem", "Continue");
    p.waitForInvestigation(CInvestigation::Playing, 10);
}

void playMachine(CasePlayer& p) {
    buyALetter(p);
    // The theme typed: its free vowels and the C leave the two Fs.
    p.clickItem(kMachine, "SOLVE");
    waitUntil(p, "the theme to type", 5, [] { return item(kMachine, "INPUT_MESSAGE")->IsVisible(); });
    for (i32 cell : {2, 3}) {
        clickRoom(p, kMachine, cellX(230, cell), 254);
        p.type("f");
    }
    p.clickItem(kMachine, "BTN_ENTER_SOLUTION");
    p.closeMessage("MSG_HaveACap", kMachine);
    takeTheTicket(p);
    p.closeMessage("CAPOJOE_WON", "Town");
    p.check("the ticket won", [] {
        EXPECT_TRUE(item(kMachine, "TICKET")->IsWin());
        EXPECT_FALSE(holds("MONEY2")) << "the coin left worthless";
    });
    backToTheSquare(p);
}

// Both figures in hand open the book's place on the square.
void takeTheFigures(CasePlayer& p) {
    for (const char* figure : {"INV01", "INV02"})
        takeFind(p, figure);
}

void playZodiac(CasePlayer& p) {
    enterRoom(p, "ZODIAC", kZodiac, "ZODIAC_FIRST_ENTER");
    // The fish on the ram's place, taken back, then both where they belong; the corner of a place is
    // clear of the figure shown on it.
    p.takeFromStrip("INV02");
    clickRoom(p, kZodiac, 256, 236);
    p.check("the fish on the ram's place", [] { EXPECT_TRUE(item(kZodiac, "ZODIAC_FIG2")->IsVisible()); });
    clickRoom(p, kZodiac, 256, 236);
    p.check("the fish taken back", [] {
        EXPECT_FALSE(item(kZodiac, "ZODIAC_FIG2")->IsVisible());
        EXPECT_EQ(investigation().GetCurrentRoomPtr()->GetItemOnCursor(), item(kHub, "INV02"));
    });
    clickRoom(p, kZodiac, 396, 236);
    p.takeFromStrip("INV01");
    clickRoom(p, kZodiac, 256, 236);
    waitUntil(p, "the book open", 10, [] { return item(kZodiac, "OPEN")->IsVisible(); });
    p.closeMessage("ZODIAC_OPEN", "Town");
    backToTheSquare(p);
}

void playDiary(CasePlayer& p) {
    enterRoom(p, "DIARY", kDiary, "DIARY_FIRST_ENTER");
    p.takeFromStrip("STAKANSKARAND");
    // A click of the pencil on the page away from the pressed-in writing is told where to rub.
    clickRoom(p, kDiary, 500, 400);
    p.closeMessage("FRIDAY_RUB_HERE", kDiary);
    // One stroke along each of the writing's two lines (the band of 264 x 64 at (380, 108), a line
    // every 28 rows from its fourth), from the first letter to the last, as a reader rubs them: the
    // pencil's tip on the line's middle, the pointer 14 pixels above and left of the tip.
    for (i32 y : {112, 140})
        p.dragThrough(kDiary, {{382, y}, {616, y}});
    p.closeMessage("MSG_ONFINDTEXT", kDiary);
    p.check("the writing found", [] {
        EXPECT_TRUE(item(kDiary, "HIDDEN_TEXT")->IsVisible());
        EXPECT_TRUE(holds("STAKANSKARAND")) << "the pencil comes back until the book is left";
    });
    backToTheSquare(p);
    p.check("the pencil gone with the book", [] { EXPECT_FALSE(holds("STAKANSKARAND")); });
}

// The page shown once its fade is over.
void turnTo(CasePlayer& p, const char* button, int page) {
    p.clickItem(kRegister, button);
    waitUntil(p, "page " + std::to_string(page), 5, [page] {
        return item(kRegister, "PAGE" + std::to_string(page))->GetColor() == 0xFFFFFFFF &&
               item(kRegister, "NEXT")->GetColor() == 0xFFFFFFFF;
    });
}

void playRegister(CasePlayer& p) {
    enterRoom(p, "REGISTER", kRegister, "REGISTER_FIRST_ENTER");
    turnTo(p, "NEXT", 2);
    turnTo(p, "NEXT", 3);
    turnTo(p, "BACK", 2);
    turnTo(p, "NEXT", 3);
    p.clickItem(kRegister, "TARGET");
    p.waitForInvestigation(CInvestigation::ItemPick, 60);
    p.clickOn("PickItem", "Continue");
    p.waitForInvestigation(CInvestigation::Playing, 10);
    p.closeMessage("REGISTER_GUEST", "Town");
    p.check("the card found", [] {
        EXPECT_TRUE(personage().IsRoomTaskListDone(kRegister));
        EXPECT_FALSE(item(kRegister, "BACK")->HasMagicStars()) << "the pages have nothing left to give";
    });
    backToTheSquare(p);
}

// A piece still in the strip taken, turned upright with the right button and dropped home; nothing
// for the piece that lay in place from the start.
void assemblePiece(CasePlayer& p, int n) {
    const std::string find = "PIECE" + std::to_string(n), piece = "LETTER_PIECE" + std::to_string(n);
    const i32 homeY[] = {60, 190, 320};
    auto held = std::make_shared<bool>(false);
    p.add("is " + find + " in the strip", 1, [find, held] { return *held = holds(find), true; });
    p.takeFromStrip(find, held);
    // Held by its middle: the pointer over the piece's home puts it there.
    p.add("over the home of " + piece, 5, [&p, n, homeY] {
        const std::optional<platform::Point> at = Scenario::roomPoint(kLetter, 360, homeY[n - 1] + 75);
        if (at)
            p.setCursor(at->x, at->y);
        return at.has_value();
    });
    p.add("turn " + piece + " upright", 10, [&p, piece, held, down = false]() mutable {
        const CSpyItem* loose = item(kLetter, piece);
        if (down) {
            p.buttonUp(1);
            down = false;
            return false;
        }
        if (!*held || std::cos(loose->GetRotation()) > 0.99f)
            return true;
        p.buttonDown(1);
        down = true;
        return false;
    });
    p.add("drop " + piece, 1, [&p, held] {
        if (*held)
            p.buttonDown(0);
        return true;
    });
    p.add("let go of " + piece, 1, [&p] { return p.buttonUp(0), true; });
    p.check(piece + " home", [piece] { EXPECT_TRUE(item(kLetter, piece)->IsDisabled()); });
}

void playLetter(CasePlayer& p) {
    enterRoom(p, "LETTERTABLE", kLetter, "LETTER_FIRST_ENTER");
    for (int n = 1; n <= 3; ++n)
        assemblePiece(p, n);
    waitUntil(p, "the letter whole", 5, [] { return item(kLetter, "ASSEMBLE_COMPLETE")->IsVisible(); });
    p.closeMessage("LETTER_WHOLE", "Town");
    backToTheSquare(p);
}

// The pencil taken and the first line of the writing rubbed: one line does not take the page.
void rubALittle(CasePlayer& p) {
    enterRoom(p, "DIARY", kDiary, "DIARY_FIRST_ENTER");
    takeFromStrip(p, "STAKANSKARAND");
    p.dragThrough(kDiary, {{382, 112}, {616, 112}});
    p.check("the writing still hidden", [] { EXPECT_FALSE(item(kDiary, "HIDDEN_TEXT")->IsVisible()); });
    backToTheSquare(p);
}

void playWords(CasePlayer& p) {
    takeTheFigures(p);
    for (const char* find : {"TOKEN1", "TOKEN2", "STAKANSKARAND", "PIECE1", "PIECE2", "PIECE3"})
        takeFind(p, find);
    playMachine(p);
    playZodiac(p);
    playDiary(p);
    playRegister(p);
    playLetter(p);
    waitUntil(p, "the word puzzles done", 10, [] { return eventDone("TownWordsDone"); });
}

// The open book fades in over the opened lock before the player leaves.
void solveZodiac(CasePlayer& p) {
    enterRoom(p, "ZODIAC", kZodiac, "ZODIAC_FIRST_ENTER");
    p.solveRoom(kZodiac);
    waitUntil(p, "the book open", 10, [] { return item(kZodiac, "OPEN")->IsVisible(); });
    p.closeMessage("ZODIAC_OPEN", "Town");
    backToTheSquare(p);
}

// Solved with the pencil in hand, the book shows the writing; without it, it says what it waits for.
void solveDiary(CasePlayer& p, const std::string& greeting) {
    enterRoom(p, "DIARY", kDiary, greeting);
    p.solveRoom(kDiary);
    backToTheSquare(p);
}

void solveLetter(CasePlayer& p) {
    solveIn(p, "LETTERTABLE", kLetter, "LETTER_FIRST_ENTER", "LETTER_WHOLE",
            [] { EXPECT_TRUE(item(kLetter, "ASSEMBLE_COMPLETE")->IsVisible()); });
}

// The zodiac book and the letter's table open only with their things in hand; the appointment book
// solves with the pencil.
void solveWords(CasePlayer& p, Shelf shelf) {
    // The solve beats the machine; the ticket it pays out is the player's to pick up, and that strikes
    // the task. The coins still on the shelf then have no use: the player is told they go from it.
    enterRoom(p, "MACHINE", kMachine, "CAPOJOE_FIRST_ENTER");
    p.solveRoom(kMachine);
    p.closeMessage("MSG_HaveACap", kMachine);
    takeTheTicket(p);
    p.closeMessage("CAPOJOE_WON", "Town");
    p.check("the ticket won, the task struck", [] {
        EXPECT_TRUE(item(kMachine, "TICKET")->IsWin());
        EXPECT_TRUE(personage().IsRoomTaskListDone(kMachine));
    });
    if (shelf == Shelf::Left)
        p.closeMessage("TOKENS_SPENT", "Town");
    backToTheSquare(p);
    if (shelf == Shelf::Taken)
        solveZodiac(p);
    else
        refusedEntry(p, kHub, "ZODIAC", "ZODIAC_LOCKED");
    solveDiary(p, "DIARY_FIRST_ENTER");
    solveIn(p, "REGISTER", kRegister, "REGISTER_FIRST_ENTER", "REGISTER_GUEST",
            [] { EXPECT_TRUE(personage().IsRoomTaskListDone(kRegister)); });
    if (shelf == Shelf::Taken)
        solveLetter(p);
    else
        refusedEntry(p, kHub, "LETTERTABLE", "LETTERTABLE_LOCKED");
}

void solveWordsWithTheShelf(CasePlayer& p) {
    solveZodiac(p);
    solveDiary(p, "DIARY_ENTER");
    solveLetter(p);
}

} // namespace

void playTownWordsMidway(CasePlayer& p) {
    for (const char* find : {"TOKEN1", "TOKEN2", "STAKANSKARAND", "PIECE1", "PIECE2", "PIECE3"})
        takeFind(p, find);
    rubALittle(p);
    enterRoom(p, "REGISTER", kRegister, "REGISTER_FIRST_ENTER");
    turnTo(p, "NEXT", 2);
    backToTheSquare(p);
    enterRoom(p, "LETTERTABLE", kLetter, "LETTER_FIRST_ENTER");
    backToTheSquare(p);
    buyALetter(p);
    p.check("the machine midway", [] {
        EXPECT_EQ(currentRoom(), kMachine);
        EXPECT_FALSE(item(kMachine, "TICKET")->IsVisible());
    });
}

// The coin the machine paid buys K, found in a word but not in the theme: nothing is left to pay with,
// and the machine offers the theme as the last chance; its notice closed, the theme's first hidden F
// selected.
void openTheThemeOutOfTokens(CasePlayer& p) {
    for (const char* find : {"TOKEN1", "TOKEN2"})
        takeFind(p, find);
    buyALetter(p);
    buyWith(p, "MONEY2", 10);
    waitUntil(p, "out of tokens", 10, [] { return item(kMachine, "TEXT_OUT_OF_TOKENS")->IsVisible(); });
    clickRoom(p, kMachine, 600, 150);
    waitUntil(p, "the notice closed", 5, [] { return !item(kMachine, "TEXT_OUT_OF_TOKENS")->IsVisible(); });
    clickRoom(p, kMachine, cellX(230, 2), 254);
}

// The table opens once every piece is found, and one of them may lie in place from the start: the
// first piece still in the strip is taken, held by its middle, over the room's empty left side.
void carryALetterPiece(CasePlayer& p) {
    for (const char* find : {"PIECE1", "PIECE2", "PIECE3"})
        takeFind(p, find);
    enterRoom(p, "LETTERTABLE", kLetter, "LETTER_FIRST_ENTER");
    auto chosen = std::make_shared<std::string>();
    p.add("a piece still in the strip", 1, [chosen] {
        for (const char* find : {"PIECE1", "PIECE2", "PIECE3"})
            if (holds(find))
                return *chosen = find, true;
        return false;
    });
    for (const char* find : {"PIECE1", "PIECE2", "PIECE3"}) {
        auto wanted = std::make_shared<bool>(false);
        p.add(std::string("is it ") + find, 1,
              [chosen, wanted, find] { return *wanted = *chosen == find, true; });
        takeFromStrip(p, find, wanted);
    }
    p.pointAtRoom(kLetter, 120, 200);
}

void carryAZodiacFigure(CasePlayer& p) {
    takeFind(p, "INV01");
    carryInto(p, "INV02", "ZODIAC", kZodiac, "ZODIAC_FIRST_ENTER", {120, 120});
}

const RoomGroupSteps townWords = {"words", &playWords, &solveWords, &solveWordsWithTheShelf};
