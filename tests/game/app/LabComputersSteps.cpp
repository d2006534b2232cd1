#include "CaseRuns.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The lab's computers: the evidence taken from the shelf; in the archive the reader's films sorted,
// the fire searched and its film projected; the victim's name typed on the profile computer; the
// fingerprint search, the feature table and the printed report read on the identification computer;
// on the search terminal the name, the first number, and once the phone numbers are in hand the
// other two.

using namespace play;

namespace {

constexpr const char* Hub = "room_Lab";
constexpr const char* Archive = "room_ChronicleOffice";
constexpr const char* Reader = "zoom_Microfiche";
constexpr const char* Profile = "zoom_VictimId2";
constexpr const char* Victim = "zoom_VictimId";
constexpr const char* Searcher = "zoom_CrimeSearcher";

// Each film's cell on the reader's table, in the reader's pixels, and the card that brings it.
struct Film {
    const char* name;
    const char* card;
    i32 x, y;
};
constexpr Film Films[] = {{"F11", "FILM_1928", 60, 80},
                          {"F12", "FILM_1929", 170, 80},
                          {"F21", "FILM_1930", 60, 190},
                          {"F22", "FILM_1931", 170, 190}};
// The projector's slot, and a place of the reader where a press takes nothing.
constexpr platform::Point Slot{400, 120};
constexpr platform::Point Nowhere{600, 30};

void enter(CasePlayer& player, const char* from, const char* item, const char* room) {
    player.clickItem(from, item);
    player.add(std::string("in ") + room, 10, [room] { return currentRoom() == room; });
}
// Back from a close-up to the room it was opened from.
void back(CasePlayer& player, const char* to) {
    player.clickOn("SpyGameInterface", "Back");
    player.add(std::string("back in ") + to, 10, [to] { return currentRoom() == to; });
    if (std::string(to) == Hub)
        closeTheHubsGreeting(player, labCase(), "LAB_ENTER");
}

// Keys one at a time with a quiet frame between: the same key twice running would read as held.
void typeApart(CasePlayer& player, const std::string& text) {
    for (char ch : text) {
        player.type(std::string(1, ch));
        player.add("a quiet key", 1, [] { return true; });
    }
}

std::optional<platform::Point> readerPoint(platform::Point at) {
    return Scenario::roomPoint(Reader, at.x, at.y);
}
const Film* projectedFilm() {
    for (const Film& film : Films)
        if (item(Reader, film.name)->IsVisible() &&
            item(Reader, film.name)->GetPos() == item(Reader, "TARGET")->GetPos())
            return &film;
    return nullptr;
}

void toTheReader(CasePlayer& player) {
    enter(player, Hub, "ARCHIVE", Archive);
    enter(player, Archive, "READER", Reader);
    player.closeMessage("MSG_NOFILMSEARCH", Reader);
}

// The film in the projector back on its cell, then each film whose card is in the strip onto its
// own; a film already in place leaves its two presses on an empty part of the reader.
void sortTheFilms(CasePlayer& player) {
    auto projected = std::make_shared<const Film*>(nullptr);
    player.clickAt("the projected film", [projected] {
        *projected = projectedFilm();
        return *projected ? Scenario::itemPoint(Reader, (*projected)->name) : std::nullopt;
    });
    player.clickAt("its cell", [projected] {
        return readerPoint({(*projected)->x + 10, (*projected)->y + 10});
    });
    for (const Film& film : Films) {
        player.clickAt(std::string("the card ") + film.card, [&film] {
            return holds(film.card) ? Scenario::inventoryPoint(film.card) : readerPoint(Nowhere);
        });
        player.clickAt(std::string("the cell of ") + film.name, [&film] {
            const CRoomBase* reader = Scenario::game().GetRoomsManager().GetRoom(Reader);
            return reader->GetItemOnCursor() ? readerPoint({film.x + 10, film.y + 10}) : readerPoint(Nowhere);
        });
    }
    player.closeMessage("MSG_FILMSSORTED", Reader);
    player.add("the reader's task gone on to the search", 10,
               [] { return personage().GetRoomInfo(Reader).m_RoomTask == "READER_TASK_SORTED"; });
    player.check("the films sorted", [] {
        EXPECT_FALSE(item(Reader, "MONIK_OFF")->IsVisible());
        for (const Film& film : Films)
            EXPECT_FALSE(holds(film.card)) << film.card;
    });
}

// A search that finds nothing lists wrong headlines, none of them twice; the word of the archive's
// task alone then finds the fire.
void searchAndProject(CasePlayer& player) {
    player.clickItem(Reader, "EDITBOX1");
    typeApart(player, "smoke\n");
    player.closeMessage("MSG_FAILDSEARCH", Reader);
    player.check("the wrong headlines, none twice", [] {
        const std::wstring results = item(Reader, "RESULTS")->GetText();
        std::vector<std::wstring> lines;
        for (size_t from = 0, to; (to = results.find(L'\n', from)) != std::wstring::npos; from = to + 1)
            lines.push_back(results.substr(from, to - from));
        EXPECT_GE(lines.size(), 2u);
        EXPECT_EQ(std::set<std::wstring>(lines.begin(), lines.end()).size(), lines.size()) << results;
    });
    constexpr u8 Backspace = 0x0E;
    for (int i = 0; i < 5; ++i) {
        player.type(std::vector<u8>{Backspace});
        player.add("a quiet key", 1, [] { return true; });
    }
    typeApart(player, "fire\n");
    player.closeMessage("MSG_TRUESEARCHFILMSSORTED", Reader);
    player.clickItem(Reader, "F22");
    player.clickAt("the projector's slot", [] { return readerPoint(Slot); });
    player.closeMessage("MSG_FINDFILM", Reader);
    player.check("the fire found", [] {
        EXPECT_TRUE(item(Reader, "CLIPPING")->IsVisible());
        EXPECT_TRUE(item(Reader, "CLIPPING")->IsWin());
    });
}

// The sought film stays in the projector, found by hand or by a solve: the reader's search shows done
// and its greeting says where the film is, not that the films are still to be laid out.
void readerShowsItsWorkDone(CasePlayer& player) {
    player.add("the reader's search shown done", 10, [] {
        const CSpyItem* done = item(Reader, "SEARCH_DONE");
        return done && done->IsVisible();
    });
    player.add("the reader greeting with its work done", 10,
               [] { return personage().GetRoomInfo(Reader).m_EnterToRoom == "READER_ENTER_DONE"; });
}

void leaveTheArchive(CasePlayer& player) {
    back(player, Archive);
    enter(player, Archive, "LAB_DOOR", Hub);
    closeTheHubsGreeting(player, labCase(), "LAB_ENTER");
}

void playTheReader(CasePlayer& player) {
    toTheReader(player);
    sortTheFilms(player);
    searchAndProject(player);
    readerShowsItsWorkDone(player);
    leaveTheArchive(player);
}

// The missing-persons check, run with the ID card before the name, answers with what it found.
void playTheProfileComputer(CasePlayer& player) {
    enter(player, Hub, "PROFILE_PC", Profile);
    player.add("the profile task with the name of the ID card in the strip", 10,
               [] { return personage().GetRoomInfo(Profile).m_RoomTask == "PROFILE_TASK_CARD"; });
    player.clickItem(Profile, "BTN_VICTIMID");
    player.clickItem(Profile, "BTN_CHECK_MISSING_PERSONS");
    player.closeMessage("PROFILE_MISSING_FOUND", "Lab");
    player.clickItem(Profile, "BTN_ENTER_NAME");
    typeApart(player, "vera holm\n");
    player.clickItem(Profile, "ESCAPE");
    player.closeMessage("PROFILE_PRINTED", "Lab");
    player.check("the profile printed", [] {
        EXPECT_TRUE(item(Profile, "PROFILE_REPORT")->IsWin());
        EXPECT_FALSE(holds("ID_CARD"));
    });
    back(player, Hub);
}

// The computers' part of the case waits until the printed report has been read.
void readTheVictimReport(CasePlayer& player) {
    player.check("the report not read yet", [] { EXPECT_FALSE(eventDone("LabComputersDone")); });
    player.clickItem(Victim, "ID_REPORT");
    player.closeMessage("ID_REPORT_ABOUT", Victim);
}

void playTheIdentificationComputer(CasePlayer& player) {
    enter(player, Hub, "VICTIM_PC", Victim);
    player.add("the victim's task with the features of the ID card, used up by now", 10,
               [] { return personage().GetRoomInfo(Victim).m_RoomTask == "VICTIM_TASK_CARD"; });
    player.clickItem(Victim, "BTN_VICTIMID");
    player.clickItem(Victim, "BTN_CHECK_ID_DATA_BASE");
    player.clickInventoryItem("FINGERPRINTS");
    player.clickAt("the scanner", [] { return Scenario::roomPoint(Victim, 190, 200); });
    player.add("the search over", 30, [] { return item(Victim, "ERR_NO_MATCH_IN_DB")->IsVisible(); });
    player.clickItem(Victim, "ESCAPE");
    player.clickItem(Victim, "BTN_CHECK_MISSING_PERSONS");
    // Fair hair, grey eyes, tall, clicked on their words: each marker's places lie 70 apart from x 203.
    for (const platform::Point at : {platform::Point{305, 167}, {305, 227}, {375, 287}})
        player.clickAt("a feature", [at] { return Scenario::roomPoint(Victim, at.x, at.y); });
    player.clickItem(Victim, "SUBMIT");
    player.clickItem(Victim, "ESCAPE");
    player.check("the victim report printed", [] { EXPECT_TRUE(item(Victim, "ID_REPORT")->IsWin()); });
    readTheVictimReport(player);
    back(player, Hub);
}

// The terminal's task on the notepad, as it follows the look-ups made.
void taskReads(CasePlayer& player, const char* task) {
    player.add(std::string("the terminal's task ") + task, 10,
               [task] { return personage().GetRoomInfo(Searcher).m_RoomTask == task; });
}

void lookUp(CasePlayer& player, const char* button, const std::string& text) {
    player.clickItem(Searcher, button);
    typeApart(player, text + "\n");
}

// Back from the terminal once its first number is found: the Phones card stands on the shelf at once,
// told of in the greeting's place.
void backToThePhonesCard(CasePlayer& player) {
    player.clickOn("SpyGameInterface", "Back");
    player.add("back in the lab", 10, [] { return currentRoom() == Hub; });
    player.add("the phones card on the shelf", 10, [] { return item(Hub, "PHONE_NUMBER")->IsVisible(); });
    player.closeMessage("LAB_PHONES_READY", "Lab");
}

// Printed, the profile has used the ID card up: a find dropped on it is no longer sent to the card.
void dropThePhonesCardOnTheProfile(CasePlayer& player) {
    enter(player, Hub, "PROFILE_PC", Profile);
    player.takeFromStrip("PHONE_NUMBER");
    player.clickItem(Profile, "PROFILE_REPORT");
    player.closeMessage("PROFILE_PRINTED_NEEDS_NOTHING", Profile);
    back(player, Hub);
}

void playTheSearchTerminal(CasePlayer& player) {
    // Held before the first number, the phones card would leave "Look up phone" without an answer.
    player.check("the phones card not on the shelf yet",
                 [] { EXPECT_FALSE(item(Hub, "PHONE_NUMBER")->IsVisible()); });
    enter(player, Hub, "SEARCH_PC", Searcher);
    taskReads(player, "SEARCHER_TASK_CARD");
    lookUp(player, "BTN_LOOKNAME", "vera holm");
    player.clickItem(Searcher, "ESCAPE");
    taskReads(player, "SEARCHER_TASK_NUMBER_NOTE");
    lookUp(player, "BTN_LOOKPHONE", "5550101");
    player.check("the first number", [] {
        EXPECT_TRUE(item(Searcher, "PHONE1")->IsVisible());
        EXPECT_FALSE(holds("INFORMATION"));
    });
    player.clickItem(Searcher, "ESCAPE");
    taskReads(player, "SEARCHER_TASK_CALLS");
    player.check("the phones card not yet on the shelf, where it is not yet told of",
                 [] { EXPECT_FALSE(item(Hub, "PHONE_NUMBER")->IsVisible()); });
    backToThePhonesCard(player);
    taskReads(player, "SEARCHER_TASK_PHONES");
    takeFromTheShelf(player, labCase(), "PHONE_NUMBER");
    dropThePhonesCardOnTheProfile(player);
    enter(player, Hub, "SEARCH_PC", Searcher);
    taskReads(player, "SEARCHER_TASK_PHONES_CARD");
    lookUp(player, "BTN_LOOKPHONE", "5550102");
    player.clickItem(Searcher, "ESCAPE");
    lookUp(player, "BTN_LOOKPHONE", "5550103");
    player.clickItem(Searcher, "ESCAPE");
    player.check("both numbers", [] {
        EXPECT_TRUE(item(Searcher, "TWO_NUMBERS")->IsWin());
        EXPECT_FALSE(holds("PHONE_NUMBER"));
    });
    taskReads(player, "SEARCHER_TASK_DONE");
    back(player, Hub);
}

void playComputers(CasePlayer& player) {
    // Her name and features are the ID card's to tell, the number the note's: the computers' tasks
    // quote them only once they are taken.
    player.check("the computers' tasks without the cards' words", [] {
        EXPECT_EQ(personage().GetRoomInfo(Victim).m_RoomTask, "VICTIM_TASK");
        EXPECT_EQ(personage().GetRoomInfo(Profile).m_RoomTask, "PROFILE_TASK");
        EXPECT_EQ(personage().GetRoomInfo(Searcher).m_RoomTask, "SEARCHER_TASK");
    });
    takeTheShelf(player, labCase());
    playTheReader(player);
    playTheProfileComputer(player);
    playTheIdentificationComputer(player);
    playTheSearchTerminal(player);
    player.add("the computers done", 10, [] { return eventDone("LabComputersDone"); });
}

void solveIn(CasePlayer& player, const char* item, const char* room) {
    enter(player, Hub, item, room);
    player.solveRoom(room);
    back(player, Hub);
}

// The terminal's first Solve, without the Phones card, finds the first number.
void solveTheFirstLookUps(CasePlayer& player) {
    enter(player, Hub, "SEARCH_PC", Searcher);
    player.solveRoom(Searcher);
    backToThePhonesCard(player);
}

void solveTheVictimComputer(CasePlayer& player) {
    enter(player, Hub, "VICTIM_PC", Victim);
    player.solveRoom(Victim);
    readTheVictimReport(player);
    back(player, Hub);
}

// With the phone numbers in hand the terminal finds the other two.
void solveTheOtherNumbers(CasePlayer& player) {
    takeFromTheShelf(player, labCase(), "PHONE_NUMBER");
    solveIn(player, "SEARCH_PC", Searcher);
    player.add("the computers done", 10, [] { return eventDone("LabComputersDone"); });
}

// Without the cards the profile and the identification computers say what they wait for; the
// terminal finds its first number all the same, and the other two numbers once the Phones card is in
// hand.
void solveComputers(CasePlayer& player, Shelf shelf) {
    toTheReader(player);
    player.solveRoom(Reader);
    readerShowsItsWorkDone(player);
    leaveTheArchive(player);
    solveIn(player, "PROFILE_PC", Profile);
    if (shelf == Shelf::Taken)
        solveTheVictimComputer(player);
    else
        solveIn(player, "VICTIM_PC", Victim);
    solveTheFirstLookUps(player);
    if (shelf == Shelf::Taken)
        solveTheOtherNumbers(player);
}

void solveComputersWithTheCards(CasePlayer& player) {
    solveIn(player, "PROFILE_PC", Profile);
    solveTheVictimComputer(player);
    solveTheOtherNumbers(player);
}

} // namespace

void carryAFilmCard(CasePlayer& player) {
    toTheReader(player);
    player.clickAt("a card in the strip", []() -> std::optional<platform::Point> {
        for (const Film& film : Films)
            if (holds(film.card))
                return Scenario::inventoryPoint(film.card);
        return std::nullopt;
    });
    player.pointAtRoom(Reader, Nowhere.x, Nowhere.y);
    player.add("a card in hand", 5,
               [] { return Scenario::game().GetRoomsManager().GetRoom(Reader)->GetItemOnCursor(); });
}

void openTheNameLookUp(CasePlayer& player) {
    enter(player, Hub, "SEARCH_PC", Searcher);
    player.clickItem(Searcher, "BTN_LOOKNAME");
    player.add("the name box open", 10, [] { return item(Searcher, "EDITBOXTEXT")->IsVisible(); });
}

const RoomGroupSteps kLabComputers = {"computers", playComputers, solveComputers, solveComputersWithTheCards};
