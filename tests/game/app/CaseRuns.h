#pragma once
#include "CasePlayer.h"

#include <string>
#include <vector>

// The runs of the puzzle cases, put together from the steps of their room groups. Each group keeps
// its steps in a file of its own, which defines its entry (tests/game/app/LabComputersSteps.cpp:
// `const RoomGroupSteps kLabComputers = {"computers", playLabComputers, solveLabComputers};`), and
// adds one line under its own heading in two places: its declaration below
// (`extern const RoomGroupSteps kLabComputers;`) and its entry in the case's list in CaseRuns.cpp
// (`kLabComputers,`). A group's steps start in the case's hub with play going on and nothing in
// hand, and end there the same way; the runs that use them are in EndToEndTest.cpp.

// What a run of Solves has taken from the hub's shelf when it starts on the rooms: everything, or
// nothing yet. A group reads the finds of its own rooms (the garden's) the same way.
enum class Shelf { Taken, Left };

struct RoomGroupSteps {
    const char* name;
    // The group played as a player takes it, every room of it finished.
    void (*play)(CasePlayer&);
    // One Solve in every room of the group that shows it (`CasePlayer::solveRoom`), as quickly as the
    // rooms can be reached. With the shelf taken each room is won; with it left, a room that waits for
    // a thing says so, and a place that opens only with its things in hand refuses entry.
    void (*solve)(CasePlayer&, Shelf);
    // Once the shelf is taken after a run that left it: the rooms left waiting solved again.
    void (*solveRest)(CasePlayer&) = nullptr;
};

// A puzzle case: its personage, its place on the map and its hub, the hub's own find (taken last,
// once every group is done), a point of it in the hub's pixels and the hub's greeting that says it
// waits there, in place of the greeting before it (none: the find stands from the start), and its
// win event.
struct PuzzleCase {
    const char* name;
    const char* personage;
    const char* door;
    const char* hub;
    const char* find;
    platform::Point findAt;
    const char* findReady;
    const char* firstEnter;
    const char* briefing;
    const char* win;
    const std::vector<RoomGroupSteps>& groups;
    // What stands on the hub's shelf from the start, besides the hub's own find.
    std::vector<const char*> shelf;
    // Of those, what the rooms that a Solve wins without it leave with no use: it goes from the shelf.
    std::vector<const char*> spentBySolves = {};
    // The hub's find shows as its card and goes on the Clues board, not into the strip.
    bool findIsCard = false;
    // Once the case is won, a comic scene ties it together and the case's closing words follow in the
    // hub before the end shows; none: the end shows at once.
    const char* closingWords = nullptr;
};
const PuzzleCase& labCase();
const PuzzleCase& townCase();

// The groups of each case in the order of play, from the slots in CaseRuns.cpp.
const std::vector<RoomGroupSteps>& labGroups();
const std::vector<RoomGroupSteps>& townGroups();

// Each group's entry, defined in its steps file; one declaration in the group's slot.
// ---- Lab: chemistry ----
extern const RoomGroupSteps kLabChemistry;
// The rack and the bench solved from the hub: the bench's result screen waits for its button.
void solveLabChemistryToTheResult(CasePlayer& player);
// From the hub: the rack sorted, a vial chosen on the bench and the pipette taken up.
void carryThePipette(CasePlayer& player);
// ---- Lab: computers ----
extern const RoomGroupSteps kLabComputers;
// From the hub into the reader, a film card taken from the strip and held over the reader.
void carryAFilmCard(CasePlayer& player);
// From the hub to the search terminal's name look-up, its box open for typing.
void openTheNameLookUp(CasePlayer& player);
// ---- Town: mazes ----
extern const RoomGroupSteps kTownMazes;
// ---- Town: words ----
extern const RoomGroupSteps townWords;
// From the town's hub: the appointment book rubbed a little, the register's page turned, the torn
// letter's table laid out, and play left in the word machine with two letters bought and the coin
// they paid taken.
void playTownWordsMidway(CasePlayer& player);
// From the town's hub: both tokens and the coin they paid spent in the word machine, the theme offered
// as the last chance, its first hidden cell selected for typing.
void openTheThemeOutOfTokens(CasePlayer& player);
// From the hub: a piece of the torn letter, and a figure of the zodiac book, taken up in their rooms
// and held over them.
void carryALetterPiece(CasePlayer& player);
void carryAZodiacFigure(CasePlayer& player);
// ---- Town: garden ----
extern const RoomGroupSteps kTownGarden;
// From the town's hub: the garden's finds taken and the bugs put on the rose's leaf, play left in the
// rose's close-up once its petals have let go and while they fall.
void playTownRoseMidFall(CasePlayer& player);
// In the rose's close-up with no message up: the petals have let go and something blown off the rose
// is still above the picture's bottom edge.
bool theRoseStillFalls();
// From the hub into the sand pit, the brush taken up and held over the sand.
void carryTheBrush(CasePlayer& player);
// ---- Town: close-ups ----
extern const RoomGroupSteps kTownCloseUps;
// From the town's hub into the fax, its printing started and left after its first tick.
void playTownFaxMidPrinting(CasePlayer& player);
// From the hub: a lamp over the lamp table, and the torch over the dark desk away from the print.
void carryALamp(CasePlayer& player);
void carryTheTorch(CasePlayer& player);

// How the case was started: from its start (a saved game naming it, or a new game), which shows
// the notepad's tip in the hub, or following the case before it, whose tip has been shown.
enum class CaseStart { AtItsStart, Following };

// From the case's map into its hub: the map shows the case's place alone and the personage is the
// case's; the hub's tip when the case shows it, its first message and its briefing.
void enterTheHub(CasePlayer& player, const PuzzleCase& c, CaseStart start);
// Every group played, then the hub's find: the case is won and the next case follows on its map.
// The last case ends the story instead: "EndGame" saved, the credits, the menu.
void playTheCase(CasePlayer& player, const PuzzleCase& c, CaseStart start);
// Every room of every group solved, the shelf taken first or, when left, once every room has had its
// Solve (what has no use left by then gone from it) and then the rooms left waiting solved again;
// play goes on in the hub.
void solveTheCase(CasePlayer& player, const PuzzleCase& c, Shelf shelf);
// A thing of the hub's shelf, or all of them, picked up into the strip, in the hub.
void takeFromTheShelf(CasePlayer& player, const PuzzleCase& c, const char* find);
void takeTheShelf(CasePlayer& player, const PuzzleCase& c);
// In the hub with every group done: the hub's find taken and the case won; after the last case the
// story ends.
void finishTheCase(CasePlayer& player, const PuzzleCase& c);
// In the hub: its find picked up, with a press held a moment on it, and taken.
void takeTheHubsFind(CasePlayer& player, const PuzzleCase& c);
// In the hub once its last task is done: the case won, and after the last case the story ended.
void closeTheCase(CasePlayer& player, const PuzzleCase& c);
// Back in the hub, its greeting read: `greeting` (a text of the hub), or once the hub's find waits
// on the shelf the greeting that says so.
void closeTheHubsGreeting(CasePlayer& player, const PuzzleCase& c, const char* greeting);
// On the case's map once it has followed the case before it: saved under its name before entry.
void checkTheCaseFollowed(CasePlayer& player, const PuzzleCase& c);
