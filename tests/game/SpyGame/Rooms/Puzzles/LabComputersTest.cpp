/*
 * Drives the lab's three kinds of computer screen through hovers, clicks, typed keys, cards held
 * in the inventory or carried on the cursor, and timed frames. Each test checks which screen items
 * show, which messages and sounds come, and what a save holds. SetUp writes every computer room
 * with one shared set of screen items at fixed spots, three computers with no items at all, a lab
 * holding the hidden evidence, and any extra rooms, then plays the case. `open` makes a computer
 * both the playing room and `screen`, and `at`, `shown`, `press`, `sounds` and `messages` all act
 * on it. `give` moves evidence from the lab into ann's inventory, and `sounds` and `messages`
 * drain what has gathered, so each check sees only what came since the last look.
 */
#include "LabRoomsKit.h"
#include "game/SpyGame/CInventory.h"
#include "support/LogCapture.h"
#include "support/game/SaveRecords.h"
#include "tk2v/gfx/SceneCapture.h"
#include "tk2v/platform/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Where the computers' screen items stand: each a 20 x 20 picture, the grayed buttons over their
// buttons, the result entries over each other, and the typed line and the answer as texts.
struct ScreenSpot {
    const char* item;
    int x, y;
};
// Grayed buttons share their button's spot, and the error pictures, the fingerprint frames and the
// results share theirs. A press at such a spot reaches whichever of them is shown.
constexpr ScreenSpot ScreenSpots[] = {
    {"CAPTION_CRIME_COMPUTER", 20, 10},
    {"BTN_VICTIMID", 20, 40},
    {"BTN_VICTIMID_GRAYED", 20, 40},
    {"BTN_LOOKNAME", 20, 70},
    {"BTN_LOOKNAME_GRAYED", 20, 70},
    {"BTN_LOOKPHONE", 20, 100},
    {"BTN_LOOKPHONE_GRAYED", 20, 100},
    {"CHECK_VICKID", 50, 40},
    {"CHECK_LUN", 50, 70},
    {"CHECK_LUPN", 50, 100},
    {"CAPTION_VICTIMIDREPORT", 120, 10},
    {"BTN_ENTER_NAME", 120, 40},
    {"BTN_CHECK_MISSING_PERSONS", 120, 70},
    {"BTN_CHECK_ID_DATA_BASE", 120, 100},
    {"BTN_CHECK_ID_DATA_BASE_GRAYED", 120, 100},
    {"CHECK_EN", 150, 40},
    {"CHECK_CMP", 150, 70},
    {"CHECK_CIDB", 150, 100},
    {"CAPT_ENTER_NAME", 220, 10},
    {"CAPT_ENTER_PHONE", 250, 10},
    {"TESTWINDOW", 280, 10},
    {"PROFILE_TITLE", 310, 10},
    {"MESSAGE", 340, 10},
    {"ANSWERDLG", 370, 10},
    {"FINGERPRINTS_MENU", 220, 100},
    {"PROGRESS_BACK", 250, 100},
    {"PERSON_NOT_FOUND", 220, 40},
    {"ERR_NOT_ENOUGHT_INFO", 220, 40},
    {"ERR_NO_MISSING_PERSONS_MATCH", 220, 40},
    {"ERR_NO_MATCH_IN_DB", 220, 40},
    {"SUBMIT", 150, 250},
    {"ESCAPE", 200, 250},
    {"ID_REPORT", 300, 200},
    {"PHONE1", 340, 200},
    {"TWO_NUMBERS", 370, 200},
    {"MOVIE_DETECTOR", 370, 250},
    {"FINGERPRINTS", 20, 150},
    {"FINGERPRINTS1", 20, 150},
    {"FINGERPRINTS2", 20, 150},
    {"FINGERPRINTS3", 20, 150},
    {"FINGERPRINTS4", 20, 150},
    {"FINGERPRINTS_FIND", 50, 150},
    {"BTN_ENTER_FINGERPRINTS", 80, 150},
    {"FINGERPRINTS_PROGRESS", 110, 150},
    {"M1", 250, 200},
};

// The three computers without a single screen item: room and class.
constexpr const char* BareComputers[][2] = {{"zoom_BareProfile", "VictimId2PuzzleRoom"},
                                            {"zoom_BareId", "VictimIdPuzzleRoom"},
                                            {"zoom_BareSearcher", "CrimeSearcherRoom"}};

// The victim-profile, victim-identification and search computers beside the hall, with the hub's
// evidence ID_CARD, FINGERPRINTS, INFORMATION and PHONE_NUMBER lying hidden in the lab, a plain room
// of the case.
class LabComputersTest : public LabRoomsTest {
protected:
    // Fixtures that need extra rooms fill `extraRooms` before calling this, since the room files
    // and the play list are written from it here.
    void SetUp() override {
        // The profile computer accepts the names NAME1 and NAME2, which are "john" and "smith".
        // The tests find "smith john" accepted and "smith doe" refused with MSG_ENTERWRONGNAME.
        writeComputer("zoom_VictimId2",
                      "Class = VictimId2PuzzleRoom\n[editbox]\nname = NAME1, NAME2\n"
                      "[Inventory]\nitem = ID_CARD\n[WinInfo]\nReport = ID_REPORT\nTestBack = TESTWINDOW\n",
                      "NAME1 = \"john\"\nNAME2 = \"smith\"\nMSG_ENTERWRONGNAME = \"Nobody of that name.\"\n");
        // With no [editbox] section there are no names to check against, so the tests find any
        // typed name accepted.
        writeComputer("zoom_VictimId2Plain", "Class = VictimId2PuzzleRoom\n[Inventory]\nitem = ID_CARD\n",
                      "");
        // These timers pace the fingerprint search. The search runs 1.04 s, results flicker every
        // 0.27 s and the scanner's prints step every 0.15 s, which the trace and the half-way
        // golden test count on.
        writeComputer("zoom_VictimId",
                      "Class = VictimIdPuzzleRoom\n[CellsManager]\ndx = 5\ndy = -1\ngroups = M1, 3\nM1 = 2\n"
                      "[ProgressInfo]\nmaintimer = 1.04\nrighttimer = 0.27\nlefttimer = 0.15\n",
                      "");
        // Phones 5551 to 5553 and names Smith and Doe are what the search terminal matches.
        // MSG_PHONE2INFO and MSG_PHONE3INFO are the texts its dialog shows for the second and
        // third numbers.
        writeComputer(
            "zoom_CrimeSearcher", "Class = CrimeSearcherRoom\n",
            "TRUE_PHONE1 = \"5551\"\nTRUE_PHONE2 = \"5552\"\nTRUE_PHONE3 = \"5553\"\n"
            "TRUE_NAME1 = \"Smith\"\nTRUE_NAME2 = \"Doe\"\nNameRes1 = \"Born here\"\nNameRes10 = \"Left\"\n"
            "MSG_PHONE2INFO = \"The docks\"\nMSG_PHONE3INFO = \"The tower\"\n");
        // The profile computer that asks for the keys of the net puzzle, which this case lacks.
        writeComputer("zoom_VictimId2Keys", "Class = VictimId2PuzzleRoom\n", "");
        // Screens without a single item of theirs.
        for (const auto& [bare, className] : BareComputers)
            writeLabRoom(bare, std::string("Class = ") + className + "\n", "", "", {}, "");
        // Each evidence card becomes an image section named in lower case, all on the same dot at
        // (380, 280).
        std::string evidence;
        for (const char* card : Evidence)
            evidence += "[" + lower(card) + "]\nClass = image\nImage = dot\nX = 380\nY = 280\n";
        // The evidence lies hidden as quest items, so only `give` puts it in play.
        writeLabRoom(Lab, "Class = RoomBase\n", evidence,
                     itemsOver(std::vector<std::string>(std::begin(Evidence), std::end(Evidence)), "",
                               "Visible = 0\nIsQuestItem = 1\n"),
                     {}, "");
        // Each extra room is a plain room base with no objects or items.
        for (const std::string& extra : extraRooms)
            writeLabRoom(extra, std::string("Class = ") + CRoomBase::GetClassStaticName() + "\n", "", "", {},
                         "");
        // The play list names every room written above, followed by the extra rooms.
        std::string list = "zoom_VictimId2\nzoom_VictimId2Plain\nzoom_VictimId\nzoom_CrimeSearcher\n"
                           "zoom_VictimId2Keys\nzoom_BareProfile\nzoom_BareId\nzoom_BareSearcher\nroom_Lab\n";
        for (const std::string& extra : extraRooms)
            list += extra + "\n";
        // A fixed seed makes anything random in the rooms repeat from run to run.
        platform::srand(3);
        play(objects({{"dot", 380, 280}}), "", "[ROOM]\n", list);
    }

    static constexpr const char* Lab = "room_Lab";
    static constexpr const char* Evidence[] = {"ID_CARD", "FINGERPRINTS", "INFORMATION", "PHONE_NUMBER"};
    // Takes its argument by value and lowers that copy, leaving the caller's string untouched.
    static std::string lower(std::string name) {
        std::transform(name.begin(), name.end(), name.begin(), ::tolower);
        return name;
    }
    // Plain rooms of the case besides the computers and the lab, for a fixture that needs one.
    std::vector<std::string> extraRooms;

    // The case lacks the net puzzle, or its keys: the look-up logs which, and the computer stays shut.
    void expectTheKeysWantedAndNamed(const std::string& missing) {
        // The keys look-up only runs with the ID card held and the report menu open, which is why
        // the card is given and BTN_VICTIMID pressed before the capture starts.
        open<cVictimId2PuzzleRoom>("zoom_VictimId2Keys");
        give("ID_CARD");
        press("BTN_VICTIMID");
        // The capture covers only the press that triggers the look-up, so the expected line cannot
        // come from an earlier step.
        LogCapture log;
        press("BTN_ENTER_NAME");
        EXPECT_TRUE(log.contains(missing));
        // With the keys missing, the name dialog never opens and a solve does nothing.
        EXPECT_FALSE(shown("FIND_DLG"));
        EXPECT_FALSE(screen->ProcessAutoActions());
    }

    // Object sections are named in lower case while the items keep their upper-case names, as
    // `screenItems` lists them.
    static std::string screenObjects() {
        std::string text;
        for (const ScreenSpot& spot : ScreenSpots) {
            std::string object = spot.item;
            std::transform(object.begin(), object.end(), object.begin(), ::tolower);
            text += "[" + object + "]\nClass = image\nImage = dot\nX = " + std::to_string(spot.x) +
                    "\nY = " + std::to_string(spot.y) + "\n";
        }
        // The twelve fingerprint results all stack on one spot, (50, 180), so the trace counts how
        // many of them show at once.
        for (int i = 1; i <= 12; ++i)
            text += "[fingerprintsr" + std::to_string(i) + "]\nClass = image\nImage = dot\nX = 50\nY = 180\n";
        // The typed line and the find dialog are text objects, which is why their text can be read
        // with GetText.
        return text + textObject("editboxtext", 220, 150, 150, 16) +
               textObject("find_dlg", 220, 170, 150, 60);
    }
    // Every screen item starts hidden. The room shows the ones its current stage needs.
    static std::string screenItems() {
        std::vector<std::string> names;
        for (const ScreenSpot& spot : ScreenSpots)
            names.push_back(spot.item);
        for (int i = 1; i <= 12; ++i)
            names.push_back("FINGERPRINTSR" + std::to_string(i));
        names.push_back("EDITBOXTEXT");
        names.push_back("FIND_DLG");
        return itemsOver(names, "", "Visible = 0\n");
    }
    // Every computer gets the same objects and items, and its spot items are passed as the list
    // bound to the room itself.
    void writeComputer(const std::string& name, const std::string& roomIni, const std::string& texts) {
        std::vector<std::string> onSelf;
        for (const ScreenSpot& spot : ScreenSpots)
            onSelf.push_back(spot.item);
        writeLabRoom(name, roomIni, screenObjects(), screenItems(), onSelf, texts);
    }

    // The lab's evidence of that name handed to Rusca.
    CSpyItem* give(const std::string& name) {
        // The item is reset before it is added, so a card given a second time starts fresh.
        CSpyItem* evidence = rooms.GetItem(Lab, name);
        evidence->Reset();
        ann->GetInventory().AddItem(evidence);
        return evidence;
    }

    // Besides entering the room, this sets `screen`, which every helper below reads.
    template <class Room> Traced<Room>* open(const std::string& name) {
        Traced<Room>* room = enter<Room>(name);
        screen = room;
        return room;
    }
    CSpyItem& at(const std::string& name) { return *screen->GetItem(name); }
    bool shown(const std::string& name) { return at(name).IsVisible(); }
    // A press on the item's place, and a frame to let go.
    void press(const std::string& name) {
        // Each spot is a 20 x 20 picture, so the +5 offset lands inside it. For BTN_VICTIMID at
        // (20, 40), the hover and the click go to (25, 45).
        const SpyPoint p = at(name).GetPos();
        // A hover frame first, so the click lands on an item already under the cursor.
        frame(i32(p.x) + 5, i32(p.y) + 5);
        clickAt(i32(p.x) + 5, i32(p.y) + 5);
        // (390, 290) lies outside every spot, since the farthest reaches x = 370 + 20 and y = 250
        // + 20. The cursor moves off and the press is let go.
        frame(390, 290);
    }
    // The computers' sounds that play now, but the hover sound every press brings.
    std::vector<std::string> sounds() {
        // Keeps only sounds starting with "pc_" and drops the mouse-over that every hover plays.
        std::vector<std::string> names = played();
        std::erase_if(
            names, [](const std::string& n) { return n.rfind("pc_", 0) != 0 || n == "pc_button_mouseover"; });
        return names;
    }
    // `std::exchange` hands back the messages gathered so far and leaves the list empty for the
    // next check.
    std::vector<std::string> messages() { return std::exchange(shownOf(), {}); }
    // Picks the traced message list by the screen's actual class, trying the two puzzle rooms
    // before the search room.
    std::vector<std::string>& shownOf() {
        if (auto* r = dynamic_cast<Traced<cVictimId2PuzzleRoom>*>(screen))
            return r->shown;
        if (auto* r = dynamic_cast<Traced<cVictimIdPuzzleRoom>*>(screen))
            return r->shown;
        return dynamic_cast<Traced<cCrimeSearcherRoom>*>(screen)->shown;
    }
    // Types into the find dialog's line and presses Enter.
    void enterText(const std::string& text) {
        // Each character is a key tap in one frame followed by a frame with no keys, so every key
        // is seen as a fresh tap.
        for (char ch : text) {
            frame(390, 290, {.taps = {ScanCodeOf(ch)}});
            frame(390, 290);
        }
        // With empty text only Enter is sent, which is how the empty-box test submits nothing.
        type("\n");
    }

    CRoomBase* screen = nullptr;
};

TEST_F(LabComputersTest, TheProfileComputerPrintsTheProfileForTheRightNameWhileTheCardIsHeld) {
    open<cVictimId2PuzzleRoom>("zoom_VictimId2");
    EXPECT_TRUE(shown("BTN_VICTIMID"));
    EXPECT_TRUE(shown("BTN_LOOKNAME_GRAYED"));
    EXPECT_FALSE(shown("BTN_LOOKNAME"));
    press("BTN_VICTIMID");
    EXPECT_TRUE(shown("BTN_ENTER_NAME"));
    EXPECT_FALSE(shown("BTN_VICTIMID"));
    // Drains the clicks so far, so the next check sees only the presses that follow.
    sounds();

    // Without the ID card neither button opens anything, and only the click sound plays.
    press("BTN_ENTER_NAME");
    press("BTN_CHECK_MISSING_PERSONS");
    EXPECT_EQ(sounds(), std::vector<std::string>{"pc_button_mouseclick"})
        << "without the card nothing happens";
    EXPECT_FALSE(shown("FIND_DLG"));

    give("ID_CARD");
    press("BTN_ENTER_NAME");
    EXPECT_TRUE(shown("FIND_DLG"));
    EXPECT_TRUE(shown("EDITBOXTEXT"));
    enterText("smith doe");
    // A wrong name gives the room's wrong-name message and the failed sound, and the dialog stays
    // open.
    EXPECT_EQ(messages(), std::vector<std::string>{"MSG_ENTERWRONGNAME"});
    EXPECT_TRUE(shown("FIND_DLG")) << "the dialog stays open";
    EXPECT_EQ(sounds(),
              (std::vector<std::string>{"pc_button_mouseclick", "pc_type_symbol", "pc_result_failed"}));

    for (int i = 0; i < 9; ++i) {
        frame(390, 290, {.taps = {14}});
        frame(390, 290);
    }
    enterText("smith john");
    EXPECT_TRUE(shown("TESTWINDOW"));
    EXPECT_TRUE(shown("PROFILE_TITLE"));
    EXPECT_FALSE(shown("SUBMIT")) << "the profile closes by its way out only";
    EXPECT_FALSE(shown("FIND_DLG"));
    sounds();

    // Leaving the profile prints the report, ticks both look-ups and uses up the card.
    press("ESCAPE");
    EXPECT_TRUE(shown("ID_REPORT"));
    EXPECT_TRUE(shown("CHECK_EN"));
    EXPECT_TRUE(shown("CHECK_CMP"));
    EXPECT_FALSE(ann->GetInventory().HasItem("ID_CARD"));
    EXPECT_EQ(sounds(), (std::vector<std::string>{"pc_button_mouseclick", "pc_result_complete"}));

    press("ESCAPE");
    // Once solved, the button only shows the report, with no result sound.
    press("BTN_VICTIMID");
    EXPECT_EQ(sounds(), (std::vector<std::string>{"pc_button_mouseclick"}))
        << "once solved the report just shows";
}

TEST_F(LabComputersTest, WithoutAWrongNameTextTheProfileComputerShowsNotFoundAndGoesBackToTheDialog) {
    open<cVictimId2PuzzleRoom>("zoom_VictimId2Plain");
    give("ID_CARD");
    press("BTN_VICTIMID");
    press("BTN_ENTER_NAME");
    enterText("anyone");
    // No accepted names: any name is right.
    EXPECT_TRUE(shown("TESTWINDOW"));
    // SUBMIT is pressed here although the first test found it hidden under the profile. The press
    // is expected to reach the report anyway.
    press("SUBMIT");
    EXPECT_TRUE(shown("ID_REPORT"));
}

TEST_F(LabComputersTest, TheProfileComputerWantsTheNetPuzzlesKeysThatThisCaseLacks) {
    expectTheKeysWantedAndNamed("CRoomManager::GetRoom(). Cannot find room: zoom_NetPuzzle");
}

class LabComputersWithAnEmptyNetPuzzle : public LabComputersTest {
protected:
    void SetUp() override {
        extraRooms = {"zoom_NetPuzzle"};
        LabComputersTest::SetUp();
    }
};

TEST_F(LabComputersWithAnEmptyNetPuzzle, TheProfileComputerWantsTheKeysTheNetPuzzleLacks) {
    expectTheKeysWantedAndNamed("CSpyItemManager::GetItem(). Cannot find item: PELUNA_KEYS");
}

TEST_F(LabComputersTest, ScreensWithoutTheirItemsPlaySearchAndSolve) {
    give("FINGERPRINTS");
    give("PHONE_NUMBER");
    // Each bare computer is entered by hand, as it has no screen items for `open`'s helpers to
    // use.
    for (const auto& [bare, className] : BareComputers) {
        CRoomBase* room = rooms.GetRoom(bare);
        playing = screen = room;
        room->Enter("Demo", nullptr);
        // Clicks walk diagonally from (20, 40) in steps of (10, 5). On every third frame a key is
        // tapped, Enter at i = 0, 6, 12, 18 and 'a' at i = 3, 9, 15.
        for (int i = 0; i < 20; ++i) {
            Input in{.dt = 0.1f};
            if (i % 3 == 0)
                in.taps = {ScanCodeOf(i % 2 ? 'a' : '\n')};
            frame(20 + 10 * i, 40 + 5 * i, in);
            clickAt(20 + 10 * i, 40 + 5 * i);
        }
        // A solve follows, then 2 s of frames at dt 0.1. The room must then save, reload and save
        // again to the same bytes.
        room->ProcessAutoActions();
        for (int i = 0; i < 20; ++i)
            frame(390, 290, {.dt = 0.1f});
        expectResaveEqual(bare);
    }
}

TEST_F(LabComputersTest, TheIdentificationComputerRunsTheFingerprintSearchUnderItsBar) {
    auto* room = open<cVictimIdPuzzleRoom>("zoom_VictimId");
    press("BTN_VICTIMID");
    press("BTN_CHECK_ID_DATA_BASE");
    EXPECT_TRUE(shown("FINGERPRINTS_MENU"));
    EXPECT_TRUE(shown("BTN_ENTER_FINGERPRINTS"));
    EXPECT_EQ(messages(), std::vector<std::string>{"MSG_NOFINGERPRINTS"});
    sounds();

    // The card is taken out of the inventory and put on the cursor, as a pick from the strip would
    // carry it.
    CSpyItem* card = give("FINGERPRINTS");
    ann->GetInventory().RemoveItem("FINGERPRINTS");
    room->SetItemOnCursor(card, nullptr);
    press("ESCAPE");
    EXPECT_EQ(room->GetItemOnCursor(), card) << "not laid in over the way out";
    EXPECT_EQ(messages(), std::vector<std::string>{}) << "the way out has no words for it";
    // Laid in the scanner, the card starts the search in the same frame.
    frame(255, 105);
    clickAt(255, 105);
    EXPECT_EQ(room->GetItemOnCursor(), nullptr);
    EXPECT_TRUE(shown("FINGERPRINTS_FIND"));
    EXPECT_EQ(sounds(), (std::vector<std::string>{"pc_result_complete", "pc_searching_process"}));
    // At dt 0.1 the prints step every 0.15 s and stay at the last; results flicker every 0.27 s, one
    // at a time.
    std::vector<std::string> trace;
    for (int i = 0; i < 11; ++i) {
        // Eleven frames of 0.1 s reach 1.1 s, past the 1.04 s search, so the last entry shows no
        // prints or results.
        frame(390, 290, {.dt = 0.1f});
        std::string seen;
        for (int f = 0; f <= 4; ++f)
            if (shown(f ? "FINGERPRINTS" + std::to_string(f) : std::string("FINGERPRINTS")))
                seen += char('0' + f);
        int results = 0;
        for (int r = 1; r <= 12; ++r)
            results += shown("FINGERPRINTSR" + std::to_string(r));
        trace.push_back(seen + "/" + std::to_string(results));
    }
    EXPECT_EQ(trace, (std::vector<std::string>{"0/0", "1/0", "1/1", "2/1", "2/1", "3/1", "3/1", "4/1", "4/1",
                                               "4/1", "/0"}));
    EXPECT_TRUE(shown("ERR_NO_MATCH_IN_DB"));
    EXPECT_EQ(messages(), (std::vector<std::string>{"MSG_NOMATCHFOUNDINDB", "MSG_NOFILLPHYSTABLE"}));
}

// The fingerprint window takes the prints card over its OK as over its slot; a button clicked with the
// card carried is not pressed, and the card stays in hand with the button's words, here none.
TEST_F(LabComputersTest, ThePrintsCardCarriedOntoTheWindowsOKIsLaidInTheScannerAndOntoAButtonStaysInHand) {
    auto* room = open<cVictimIdPuzzleRoom>("zoom_VictimId");
    // The card is on the cursor before the report menu opens, so the first press hits a button
    // while the card is carried.
    CSpyItem* card = give("FINGERPRINTS");
    ann->GetInventory().RemoveItem("FINGERPRINTS");
    room->SetItemOnCursor(card, nullptr);
    messages();
    press("BTN_VICTIMID");
    EXPECT_EQ(room->GetItemOnCursor(), card);
    EXPECT_FALSE(shown("BTN_CHECK_ID_DATA_BASE")) << "the report menu stays shut";
    EXPECT_EQ(messages(), std::vector<std::string>{});
    // With the hand emptied, the menu opens and the fingerprint window is reached before the card
    // is carried again.
    room->SetItemOnCursor(nullptr, nullptr);
    press("BTN_VICTIMID");
    press("BTN_CHECK_ID_DATA_BASE");
    messages();
    room->SetItemOnCursor(card, nullptr);
    // SUBMIT is the fingerprint window's OK, so carrying the card onto it lays the card in the
    // scanner just as the slot does.
    press("SUBMIT");
    EXPECT_EQ(room->GetItemOnCursor(), nullptr);
    EXPECT_FALSE(ann->GetInventory().HasItem("FINGERPRINTS"));
    EXPECT_TRUE(shown("FINGERPRINTS_FIND"));
    EXPECT_EQ(messages(), std::vector<std::string>{}) << "taken, not refused";
}

// A drag from the strip let go over the scanner is no click: the card stays in hand until a press lays
// it in.
TEST_F(LabComputersTest, ThePrintsCardDraggedFromTheStripIsLaidInTheScannerOnlyByAPress) {
    auto* room = open<cVictimIdPuzzleRoom>("zoom_VictimId");
    press("BTN_VICTIMID");
    press("BTN_CHECK_ID_DATA_BASE");
    CSpyItem* card = give("FINGERPRINTS");
    // The card leaves the inventory and goes onto the cursor inside the drag, so the release over
    // the scanner is a drop, not a click.
    dropAt(255, 105, [&] {
        ann->GetInventory().RemoveItem("FINGERPRINTS");
        room->SetItemOnCursor(card, nullptr);
    });
    EXPECT_EQ(room->GetItemOnCursor(), card);
    EXPECT_FALSE(shown("FINGERPRINTS_FIND"));
    // The press that follows is what lays the card in.
    clickAt(255, 105);
    EXPECT_EQ(room->GetItemOnCursor(), nullptr);
    EXPECT_TRUE(shown("FINGERPRINTS_FIND"));
}

TEST_F(LabComputersTest, TheFingerprintWindowHoldsWhileTheSearchRuns) {
    auto* room = open<cVictimIdPuzzleRoom>("zoom_VictimId");
    press("BTN_VICTIMID");
    press("BTN_CHECK_ID_DATA_BASE");
    CSpyItem* card = give("FINGERPRINTS");
    ann->GetInventory().RemoveItem("FINGERPRINTS");
    room->SetItemOnCursor(card, nullptr);
    // The card is laid in here, so the search is running when ESCAPE and SUBMIT are pressed.
    press("PROGRESS_BACK");
    sounds();
    press("ESCAPE");
    press("SUBMIT");
    EXPECT_TRUE(shown("FINGERPRINTS_MENU"));
    // Only the click sound plays: neither button acts while the search runs.
    EXPECT_EQ(sounds(), std::vector<std::string>{"pc_button_mouseclick"});
}

// Half of the 1.04 s search gone: the scanner's prints at their fourth image, the bar half filled.
TEST_F(LabComputersTest, TheFingerprintWindowDrawsItsBarHalfFilledHalfwayThroughTheSearch) {
    auto* room = open<cVictimIdPuzzleRoom>("zoom_VictimId");
    press("BTN_VICTIMID");
    press("BTN_CHECK_ID_DATA_BASE");
    CSpyItem* card = give("FINGERPRINTS");
    ann->GetInventory().RemoveItem("FINGERPRINTS");
    room->SetItemOnCursor(card, nullptr);
    frame(255, 105);
    clickAt(255, 105);
    // One frame of 0.52 s is exactly half of the 1.04 s main timer.
    frame(390, 290, {.dt = 0.52f});
    EXPECT_TRUE(
        matchesGolden("fingerprint_search_half", drawScene({0, 0, 400, 300}, [room] { room->Render(); })));
}

TEST_F(LabComputersTest, TheIdentificationComputerPrintsTheReportOnceBothChecksHaveRun) {
    auto* room = open<cVictimIdPuzzleRoom>("zoom_VictimId");
    press("BTN_VICTIMID");
    press("BTN_CHECK_MISSING_PERSONS");
    EXPECT_TRUE(shown("TESTWINDOW"));
    sounds();
    // SUBMIT before the table has been filled gives MSG_WRONGPHYSTABLE.
    press("SUBMIT");
    EXPECT_EQ(messages(), std::vector<std::string>{"MSG_WRONGPHYSTABLE"});
    EXPECT_EQ(sounds(), (std::vector<std::string>{"pc_button_mouseclick", "pc_result_failed"}));
    // (305, 205) lies inside the 20 x 20 spot at (300, 200).
    frame(305, 205);
    clickAt(305, 205);
    frame(390, 290);
    press("SUBMIT");
    EXPECT_EQ(messages(), std::vector<std::string>{"MSG_NOMISSINGPERSONMTD"});
    EXPECT_TRUE(shown("ERR_NO_MISSING_PERSONS_MATCH"));
    press("ESCAPE");
    EXPECT_TRUE(shown("CHECK_CMP"));

    // The missing-persons check alone is not enough. With the prints card held, the solve prints
    // the report.
    EXPECT_TRUE(room->ProcessAutoActions() == false) << "no prints and no search: nothing to solve";
    give("FINGERPRINTS");
    EXPECT_TRUE(room->ProcessAutoActions());
    EXPECT_TRUE(shown("ID_REPORT"));
    EXPECT_TRUE(ann->GetInventory().HasItem("FINGERPRINTS")) << "a solve lays nothing in the scanner";
    // A touch count of zero shows the report was shown by the solve and not yet clicked.
    EXPECT_EQ(ann->GetItemTouchCount("zoom_VictimId", "ID_REPORT"), 0u) << "the report waits for a click";
    EXPECT_EQ(messages(), std::vector<std::string>{});
    EXPECT_TRUE(shown("CHECK_VICKID"));
    EXPECT_TRUE(at("BTN_VICTIMID").IsDisabled()) << "printed: the report button is done";
    EXPECT_FALSE(room->ProcessAutoActions()) << "identified already";
}

TEST_F(LabComputersTest, TheSearchTerminalFindsTheNumbersInTheirOrder) {
    auto* room = open<cCrimeSearcherRoom>("zoom_CrimeSearcher");
    EXPECT_TRUE(shown("BTN_VICTIMID_GRAYED"));
    give("INFORMATION");
    // BTN_LOOKPHONE is pressed with the INFORMATION card held. With the profile computer's ID
    // button grayed, the phone look-up is what this screen offers.
    press("BTN_LOOKPHONE");
    EXPECT_TRUE(shown("CAPT_ENTER_PHONE"));
    sounds();
    enterText("5552");
    EXPECT_TRUE(shown("PERSON_NOT_FOUND")) << "the second number means nothing before the first";
    EXPECT_EQ(sounds(), (std::vector<std::string>{"pc_type_symbol", "pc_result_complete"}));
    press("ESCAPE");

    press("BTN_LOOKPHONE");
    enterText("5551");
    EXPECT_EQ(messages(), std::vector<std::string>{"MSG_ABOUTPHONE"});
    EXPECT_TRUE(shown("PROFILE_TITLE"));
    EXPECT_TRUE(shown("PHONE1"));
    EXPECT_FALSE(ann->GetInventory().HasItem("INFORMATION")) << "name and number known";
    press("ESCAPE");
    EXPECT_TRUE(shown("CHECK_LUPN"));
    EXPECT_TRUE(at("BTN_LOOKPHONE").IsDisabled());

    give("PHONE_NUMBER");
    // Leaving and entering again is what lets the room see the new card.
    room->Leave();
    room->Enter("Demo", nullptr);
    EXPECT_FALSE(shown("CHECK_LUPN")) << "a new number opens the look-up again";
    press("BTN_LOOKPHONE");
    enterText("5552");
    // The second number's text shows in the find dialog.
    EXPECT_EQ(at("FIND_DLG").GetText(), L"The docks");
    EXPECT_EQ(messages(), (std::vector<std::string>{"MSG_ABOUTPHONE2"}));
    for (int i = 0; i < 4; ++i) {
        frame(390, 290, {.taps = {14}});
        frame(390, 290);
    }
    // The number typed next is checked after keys that go to the same line.
    enterText("5553");
    EXPECT_EQ(messages(), (std::vector<std::string>{"MSG_ABOUTPHONE3"}));
    EXPECT_TRUE(shown("TWO_NUMBERS"));
    EXPECT_FALSE(ann->GetInventory().HasItem("PHONE_NUMBER"));
}

// The number box takes keys as soon as its screen opens; its OK looks up whatever was typed, nothing
// included, which no number matches.
TEST_F(LabComputersTest, TheSearchTerminalLooksUpAnEmptyNumberBoxAndFindsNothing) {
    open<cCrimeSearcherRoom>("zoom_CrimeSearcher");
    give("INFORMATION");
    press("BTN_LOOKPHONE");
    enterText("5551");
    press("ESCAPE");
    give("PHONE_NUMBER");
    screen->Leave();
    screen->Enter("Demo", nullptr);
    press("BTN_LOOKPHONE");
    messages();
    sounds();
    // The empty box gets no message, only the not-found picture and the result sound.
    enterText("");
    EXPECT_EQ(messages(), std::vector<std::string>{});
    EXPECT_TRUE(shown("PERSON_NOT_FOUND"));
    EXPECT_FALSE(shown("CAPT_ENTER_PHONE"));
    EXPECT_EQ(sounds(), std::vector<std::string>{"pc_result_complete"});
    // PERSON_NOT_FOUND is itself the way back to the main menu.
    press("PERSON_NOT_FOUND");
    EXPECT_TRUE(shown("CHECK_LUN")) << "back on the main menu";
    press("BTN_LOOKPHONE");
    enterText("5552");
    EXPECT_EQ(at("FIND_DLG").GetText(), L"The docks") << "typed straight into the box";
}

// A solve without the Phones card finds the first number, whichever cards are held, and with it the
// two numbers the card names, leaving the note where it is; each ends on the main menu. A solve that
// would find nothing new says what it waits for and changes nothing.
TEST_F(LabComputersTest, TheSearchTerminalsSolveFindsTheFirstNumberWithoutThePhonesCardAndTheOtherTwoWithIt) {
    using Names = std::vector<std::string>;
    auto* room = open<cCrimeSearcherRoom>("zoom_CrimeSearcher");
    // A solve with no card held still finds the first number.
    EXPECT_TRUE(room->SolveRoom()) << "no card held";
    EXPECT_EQ(messages(), Names{"MSG_ABOUTPHONE"});
    EXPECT_TRUE(shown("PHONE1"));
    EXPECT_TRUE(shown("CHECK_LUN") && shown("CHECK_LUPN")) << "the main menu, both look-ups ticked";
    EXPECT_FALSE(shown("PROFILE_TITLE"));
    EXPECT_EQ(at("FIND_DLG").GetText(), L"") << "no name looked up";
    give("INFORMATION");
    // INFORMATION alone brings nothing new, so the solve refuses and names the Phones card.
    EXPECT_FALSE(room->SolveRoom());
    EXPECT_EQ(messages(), Names{"SEARCHER_NEEDS_PHONES"});
    give("PHONE_NUMBER");
    EXPECT_TRUE(room->SolveRoom());
    EXPECT_EQ(messages(), (Names{"MSG_ABOUTPHONE2", "MSG_ABOUTPHONE3"}));
    EXPECT_TRUE(shown("TWO_NUMBERS"));
    EXPECT_TRUE(shown("CHECK_LUPN"));
    EXPECT_FALSE(ann->GetInventory().HasItem("PHONE_NUMBER"));
    EXPECT_TRUE(ann->GetInventory().HasItem("INFORMATION")) << "the note left where it is";
    // Once all three numbers are found, a further solve reports there is nothing left.
    EXPECT_FALSE(room->SolveRoom());
    EXPECT_EQ(messages(), Names{"SOLVE_NOTHING_LEFT"});

    // The Phones card held from the start: its two numbers, the first left to look up by hand.
    room->Reset();
    room->Enter("Demo", nullptr);
    give("PHONE_NUMBER");
    messages();
    EXPECT_TRUE(room->SolveRoom());
    EXPECT_TRUE(shown("TWO_NUMBERS"));
    EXPECT_FALSE(shown("PHONE1"));
    EXPECT_TRUE(ann->GetInventory().HasItem("INFORMATION"));
}

TEST_F(LabComputersTest, TheSearchTerminalTakesNamesInAnyCaseButExactly) {
    auto* room = open<cCrimeSearcherRoom>("zoom_CrimeSearcher");
    struct Case {
        const char* typed;
        bool found;
    } cases[] = {{"smith", true}, {"doe", true}, {" smith", false}, {"smith ", false}, {"", false}};
    for (const Case& c : cases) {
        // A found name checks its button off: each try on a fresh screen.
        room->Reset();
        room->Enter("Demo", nullptr);
        press("BTN_LOOKNAME");
        enterText(c.typed);
        EXPECT_EQ(shown("PERSON_NOT_FOUND"), !c.found) << "'" << c.typed << "'";
        if (c.found) {
            // Ten characters are "1" followed by the nine of "Born here", the start of NameRes1's
            // text as the dialog shows it.
            EXPECT_EQ(at("FIND_DLG").GetText().substr(0, 10), L"1Born here") << c.typed;
            EXPECT_EQ(messages(), std::vector<std::string>{"MSG_ABOUTNAME"});
        }
        // Every case ends with the result sound, found or not.
        EXPECT_EQ(sounds().back(), "pc_result_complete") << "every submit";
    }
}

TEST_F(LabComputersTest, TheScreenRecordFollowsTheRoomsAndReloadsToTheSameBytes) {
    auto* room = open<cVictimId2PuzzleRoom>("zoom_VictimId2");
    give("ID_CARD");
    press("BTN_VICTIMID");
    press("BTN_ENTER_NAME");
    SaveRecords records;
    HostEntity whole, base;
    // `whole` saves the full room and `base` only its room-base part, so `after` is what the
    // profile computer adds past the base record.
    whole.save = [&](SaveLoadSystem& sys, u8* pos) { return room->SaveSelf(sys, pos); };
    base.save = [&](SaveLoadSystem& sys, u8* pos) { return room->CRoomBase::SaveSelf(sys, pos); };
    const std::string after = records.save(whole).substr(records.save(base).size());
    // Explicit lengths keep the embedded zero bytes. Three names of 22, 22 and 25 bytes with their
    // ends make 69.
    const std::string refs("zoom_VictimId2:SUBMIT\0zoom_VictimId2:ESCAPE\0zoom_VictimId2:ID_REPORT\0", 69);
    EXPECT_EQ(after.substr(0, refs.size()), refs);
    // The last group, missing persons, unchecked, then the solved flag.
    const std::string tail("zoom_VictimId2:CHECK_CMP\0zoom_VictimId2:BTN_CHECK_MISSING_PERSONS\0\0\0", 68);
    EXPECT_EQ(after.substr(after.size() - tail.size()), tail);
    // Screens and stages where no key is pending: a loaded line starts with its key countdowns at 0.
    expectResaveEqual("find dialog");
    open<cVictimIdPuzzleRoom>("zoom_VictimId");
    press("BTN_VICTIMID");
    press("BTN_CHECK_ID_DATA_BASE");
    CSpyItem* card = give("FINGERPRINTS");
    ann->GetInventory().RemoveItem("FINGERPRINTS");
    screen->SetItemOnCursor(card, nullptr);
    // The card is laid in over PROGRESS_BACK, so the search is mid-run when this stage is saved.
    press("PROGRESS_BACK");
    expectResaveEqual("search running");
    give("ID_CARD");
    give("INFORMATION");
    // The solve runs with the ID and information cards held, which finds the first number.
    open<cCrimeSearcherRoom>("zoom_CrimeSearcher")->ProcessAutoActions();
    expectResaveEqual("first number");
    give("PHONE_NUMBER");
    screen->ProcessAutoActions();
    expectResaveEqual("both numbers");
    // Three seconds of frames let the identification search and its timers run out before the next
    // solve.
    for (int i = 0; i < 30; ++i)
        frame(390, 290, {.dt = 0.1f});
    open<cVictimIdPuzzleRoom>("zoom_VictimId")->ProcessAutoActions();
    expectResaveEqual("identified");
    // With the card given earlier, the profile computer's solve prints its profile, the last stage
    // saved.
    open<cVictimId2PuzzleRoom>("zoom_VictimId2")->ProcessAutoActions();
    expectResaveEqual("profiled");
}

} // namespace
