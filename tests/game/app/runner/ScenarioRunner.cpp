// The game in a process of its own, played by a scenario named on the command line, for the tests
// that kill it on its way. The test lays out the game's folder and names it in RVH_GAME_HOME; the
// game keeps its user data below XDG_DATA_HOME, which the test sets as well, so the real home is
// never touched.
//
//   scenario_runner SCENARIO [--progress FD] [--kill-write N POINT] [--kill-aside POINT]
//
// "close-in-play", "sigterm-in-play" and "sighup-in-play" play from the menu to the map and end the
// game there: the window's close button, or the signal a session's end sends. "unreadable-players"
// starts on a players' file that cannot be read: it acknowledges the notice, makes the player
// "Tester" and saves and exits as "save-and-exit" does. "unreadable-save" does the same with the
// player's saved game: Play, the notice over the case started anew, then save and exit. Each of the
// two acknowledges a notice only where one shows.
//
// "continue-and-tell" saves the continued game again at once, as "continue-and-save-again" does, then
// points at the window point RVH_POINTER names ("x y") and reports what is seen there ("seen <what>").
// Both then leave play unsaved and close the window, so that the saved game is the one saved again.
// The scenarios "carry-pipette" and "carry-torch" play from a saved game at the start of the lab or
// the town to a puzzle room with the item carried, then hand the keyboard and the mouse over to the
// system's ("handed over") and report the game's mouse position in the back buffer ("mouse <x> <y>"),
// the item carried ("carried <name>", empty for none) and whether the display is full screen ("full
// screen 0|1") whenever they change, until the game is ended from outside. "name-box" starts with no
// player and hands the input over once the first start asks for the name; it reports what the name box
// holds ("name <text>", "<none>" once it is gone), how many players there are ("players <n>") and
// whether the display is full screen. "search-box" plays from the lab's start to the search terminal's
// name look-up and hands the input over there; it reports what the box shows ("search box <text>").
// "pick-player" makes the player "bob" in the players' list, who is then the one in use, picks the
// first player again, closes the list and waits at the menu until the game is ended from outside.
// "theme-box" plays from the town's start to the word machine's theme, offered once the tokens ran
// out, with its first hidden cell selected, and reports what the theme's line holds ("theme <text>").
//
// --progress FD         one line on the open descriptor FD for each step of the scenario as it is
//                       done ("step <name>"), each point of every file write ("write <n> <point>",
//                       counting writes from 1) and of every file set aside ("aside <point>"). When
//                       the game has ended: "exit <code>", and then the runner waits for its
//                       standard input to close, so that a kill the test times from these lines
//                       always lands.
// --kill-write N POINT  SIGKILL at that point (TempWritten, BeforeRename, AfterRename) of the Nth
//                       file write.
// --kill-aside POINT    SIGKILL at that point (BeforeSetAside, AfterSetAside) of the first file set
//                       aside.
//
// The game's clock moves only by the main loop's frame-cap sleeps (a windowed game with VSync on, as
// the test's Game.ini and profile make it, sleeps every frame), so the game runs as fast as it can
// draw; the scenario's deadlines are in real time.
#include "game/SpyGame/CSpyMain.h"
#include "game/SpyGame/Rooms/Puzzles/cCapOJoePuzzleRoom.h"
#include "game/app/CasePlayer.h"
#include "game/app/CaseRuns.h"
#include "game/app/GameHome.h"
#include "game/app/Scenario.h"
#include "game/cMain.h"
#include "tk2v/file/aFileServer.h"
#include "tk2v/file/file.h"
#include "tk2v/gfx/aGraphServer.h"
#include "tk2v/input/aInputServer.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Mesa's software driver stays loaded until the leak check, which can then tell its allocations apart.
[[maybe_unused]] void* const g_keepGlDriver =
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);

const char* const kPointNames[] = {"TempWritten", "BeforeRename", "AfterRename", "BeforeSetAside",
                                   "AfterSetAside"};
constexpr u8 DIK_T = 0x14, DIK_LSHIFT = 0x2A;

struct Options {
    std::string scenario;
    int progressFd = -1;
    u32 killWrite = 0;
    FileWritePoint killPoint = FileWritePoint::TempWritten;
    std::optional<FileWritePoint> killAside;
};
Options g_options;
u32 g_writes = 0;

void report(const std::string& line) {
    if (g_options.progressFd < 0)
        return;
    const std::string text = line + "\n";
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(g_options.progressFd, text.data() + done, text.size() - done);
        if (n <= 0)
            return;
        done += size_t(n);
    }
}

bool isAsidePoint(FileWritePoint point) {
    return point == FileWritePoint::BeforeSetAside || point == FileWritePoint::AfterSetAside;
}

void onWritePoint(FileWritePoint point, const std::string&) {
    if (isAsidePoint(point)) {
        report(std::string("aside ") + kPointNames[int(point)]);
        if (point == g_options.killAside)
            std::raise(SIGKILL);
        return;
    }
    if (point == FileWritePoint::TempWritten)
        ++g_writes;
    report("write " + std::to_string(g_writes) + " " + kPointNames[int(point)]);
    if (g_writes == g_options.killWrite && point == g_options.killPoint)
        std::raise(SIGKILL);
}

bool parsePoint(const std::string& name, bool aside, FileWritePoint& point) {
    for (int i = 0; i < int(std::size(kPointNames)); ++i)
        if (name == kPointNames[i] && isAsidePoint(FileWritePoint(i)) == aside)
            return point = FileWritePoint(i), true;
    return false;
}

bool parse(int argc, char** argv, Options& options) {
    if (argc < 2)
        return false;
    options.scenario = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--progress" && i + 1 < argc)
            options.progressFd = std::atoi(argv[++i]);
        else if (arg == "--kill-write" && i + 2 < argc && parsePoint(argv[i + 2], false, options.killPoint))
            options.killWrite = u32(std::atoi(argv[i + 1])), i += 2;
        else if (FileWritePoint point;
                 arg == "--kill-aside" && i + 1 < argc && parsePoint(argv[++i], true, point))
            options.killAside = point;
        else
            return false;
    }
    return true;
}

// From the menu to the investigation's map, then out through the in-game menu, saving, and Exit.
void saveAndExit(Scenario& player) {
    player.waitForState(CGameFlow::MAIN_MENU, 30);
    player.playThenSaveAndExit();
}

// From the menu, Play continues the saved game, which is saved again as soon as it is read.
void continueSavingAgain(Scenario& player) {
    player.waitForState(CGameFlow::MAIN_MENU, 30);
    player.add("save again once loaded", 1, [] {
        Scenario::game().SetAfterContinueLoad([] { Scenario::game().SaveGame(); });
        return true;
    });
    player.clickOn("MainMenu", "Play");
}

void continueAndSaveAgain(Scenario& player) {
    continueSavingAgain(player);
    player.add("continued", 120, [] { return Scenario::game().GetState() == CSpyMain::PLAYING; });
    player.closeLeavingTheSaveAsItIs();
}

// With the pointer where the player left it, a few frames after the continue, what the player sees is
// reported.
void continueAndTell(Scenario& player) {
    continueSavingAgain(player);
    player.waitForInvestigation(CInvestigation::Playing, 120);
    player.add("point where the player left", 1, [&player] {
        const char* at = std::getenv("RVH_POINTER");
        int x = 0, y = 0;
        if (!at || std::sscanf(at, "%d %d", &x, &y) != 2)
            return false;
        player.setCursor(x, y);
        return true;
    });
    player.add("settle", 10, [frames = 0]() mutable { return ++frames == 3; });
    player.call("tell", [] { report("seen " + play::whatIsSeen()); });
    player.closeLeavingTheSaveAsItIs();
}

// What the scenario watches once the system's input plays: a name and how to read the value.
struct Watched {
    const char* name;
    std::function<std::string()> value;
};

// The system's keyboard and mouse play from now on ("handed over"); each watched value is reported
// ("<name> <value>") whenever it changes, until the game is ended from outside.
void handOverAndReport(Scenario& player, std::vector<Watched> watched) {
    player.call("handed over", [&player] { player.letSystemInputThrough(); });
    constexpr double Forever = 1e9;
    player.add("report", Forever,
               [watched = std::move(watched), reported = std::vector<std::string>()]() mutable {
                   reported.resize(watched.size(), "\n");
                   for (size_t i = 0; i < watched.size(); ++i)
                       if (const std::string value = watched[i].value(); value != reported[i]) {
                           reported[i] = value;
                           report(std::string(watched[i].name) + " " + value);
                       }
                   return false;
               });
}

std::string mousePosition() {
    const aInputServer* input = aApplication::inputServer();
    platform::Point at{-1, -1};
    if (input)
        input->getMousePos(at.x, at.y);
    return std::to_string(at.x) + " " + std::to_string(at.y);
}

std::string carriedItem() {
    const CRoomBase* room = Scenario::game().GetInvestigation().GetCurrentRoomPtr();
    const CSpyItem* item = room ? room->GetItemOnCursor() : nullptr;
    return item ? item->GetName() : "";
}

std::string fullScreen() {
    const aGraphServer* graph = aApplication::graphServer();
    return std::to_string(graph && graph->isFullscreen());
}

// Play from the case's start to the item carried, then the system's input plays on.
void carryThenHandOver(CasePlayer& player, const PuzzleCase& c, void (*carry)(CasePlayer&)) {
    player.waitForState(CGameFlow::MAIN_MENU, 60);
    player.clickOn("MainMenu", "Play");
    player.waitForInvestigation(CInvestigation::OnMap, 120);
    enterTheHub(player, c, CaseStart::AtItsStart);
    carry(player);
    handOverAndReport(player,
                      {{"mouse", mousePosition}, {"carried", carriedItem}, {"full screen", fullScreen}});
}

// The lab's search terminal with its name box open, from the case's start.
void searchBoxThenHandOver(CasePlayer& player) {
    player.waitForState(CGameFlow::MAIN_MENU, 60);
    player.clickOn("MainMenu", "Play");
    player.waitForInvestigation(CInvestigation::OnMap, 120);
    enterTheHub(player, labCase(), CaseStart::AtItsStart);
    openTheNameLookUp(player);
    handOverAndReport(player, {{"search box", [] {
                                    const CSpyItem* box = play::item("zoom_CrimeSearcher", "EDITBOXTEXT");
                                    const std::wstring text = box ? box->GetText() : L"<none>";
                                    return std::string(text.begin(), text.end());
                                }}});
}

// The word machine's board, which the room keeps to itself.
struct MachineBoard : cCapOJoePuzzleRoom {
    static constexpr cLetterBoard cCapOJoePuzzleRoom::*Board = &MachineBoard::m_Board;
};

// What a line of the word machine's board holds.
std::string machineLine(const std::string& line) {
    const auto* room =
        dynamic_cast<const cCapOJoePuzzleRoom*>(Scenario::game().GetRoomsManager().GetRoom("zoom_CapOJoe"));
    return room ? (room->*MachineBoard::Board).GetLineText(line) : "<none>";
}

// The word machine's theme, offered once the tokens ran out, with its first hidden cell selected.
void themeBoxThenHandOver(CasePlayer& player) {
    player.waitForState(CGameFlow::MAIN_MENU, 60);
    player.clickOn("MainMenu", "Play");
    player.waitForInvestigation(CInvestigation::OnMap, 120);
    enterTheHub(player, townCase(), CaseStart::AtItsStart);
    openTheThemeOutOfTokens(player);
    handOverAndReport(player, {{"theme", [] { return machineLine("THEME"); }}});
}

// A first start, once it asks for the player's name.
void nameBoxThenHandOver(Scenario& player) {
    player.waitForState(CGameFlow::PROFILES, 60);
    player.add("the name box", 30, [] {
        const GUI::Widget* box = Scenario::find("create_new_profile", "name");
        return box && box->IsVisible();
    });
    handOverAndReport(player,
                      {{"name",
                        [] {
                            const GUI::Widget* box = Scenario::find("create_new_profile", "name");
                            const std::wstring text = box && box->IsVisible() ? box->GetText() : L"<none>";
                            return std::string(text.begin(), text.end());
                        }},
                       {"players",
                        [] {
                            auto* game = dynamic_cast<cMain*>(aApplication::getInstance());
                            return std::to_string(game ? game->getProfilesManager().getProfiles().size() : 0);
                        }},
                       {"full screen", fullScreen}});
}

// From the menu to the map, where the game is ended by `end`.
void endInPlay(Scenario& player, std::function<void()> end) {
    player.waitForState(CGameFlow::MAIN_MENU, 30);
    player.clickOn("MainMenu", "Play");
    player.waitForInvestigation(CInvestigation::OnMap, 60);
    player.call("end the game", std::move(end));
}

// A notice shown within a few frames is acknowledged with its Enter; none may show.
void acknowledgeAnyNotice(Scenario& player) {
    player.add("a notice, if any", 1, [&player, frames = 0]() mutable {
        if (Scenario::flow()->GetNotice().IsVisible()) {
            player.tapKey(DIK_RETURN);
            return true;
        }
        return ++frames > 5;
    });
    player.add("no notice", 2, [] { return !Scenario::flow()->GetNotice().IsVisible(); });
}

void unreadablePlayers(Scenario& player) {
    player.waitForState(CGameFlow::PROFILES, 30);
    acknowledgeAnyNotice(player);
    player.add("shift down", 1, [&player] { return player.keyDown(DIK_LSHIFT), true; });
    player.type(std::vector<u8>{DIK_T});
    player.add("shift up", 1, [&player] { return player.keyUp(DIK_LSHIFT), true; });
    player.type("ester\n");
    saveAndExit(player);
}

void unreadableSave(Scenario& player) {
    player.waitForState(CGameFlow::MAIN_MENU, 30);
    player.clickOn("MainMenu", "Play");
    player.waitForInvestigation(CInvestigation::OnMap, 60);
    acknowledgeAnyNotice(player);
    player.saveAndExit();
    player.clickOn("MainMenu", "Exit");
}

void pickPlayer(Scenario& player) {
    player.waitForState(CGameFlow::MAIN_MENU, 30);
    player.clickOn("MainMenu", "ChangeProfile");
    player.clickOn("profiles_list", "new_profile");
    player.type("bob\n");
    player.clickOn("profiles_list", "slot1");
    player.clickOn("profiles_list", "close");
    player.add("the list closed", 2, [] { return Scenario::flowState() == CGameFlow::MAIN_MENU; });
    player.add("at the menu", 1e9, [] { return false; });
}

const std::map<std::string, std::function<void(CasePlayer&)>> kScenarios = {
    {"save-and-exit", saveAndExit},
    {"close-in-play",
     [](CasePlayer& p) {
         endInPlay(p, [] { aApplication::getInstance()->getWindow()->dispatch({platform::WM_CLOSE, 0, 0}); });
     }},
    {"sigterm-in-play", [](CasePlayer& p) { endInPlay(p, [] { std::raise(SIGTERM); }); }},
    {"sighup-in-play", [](CasePlayer& p) { endInPlay(p, [] { std::raise(SIGHUP); }); }},
    {"unreadable-players", unreadablePlayers},
    {"unreadable-save", unreadableSave},
    {"continue-and-save-again", continueAndSaveAgain},
    {"continue-and-tell", continueAndTell},
    {"carry-pipette", [](CasePlayer& p) { carryThenHandOver(p, labCase(), carryThePipette); }},
    {"carry-torch", [](CasePlayer& p) { carryThenHandOver(p, townCase(), carryTheTorch); }},
    {"name-box", nameBoxThenHandOver},
    {"search-box", searchBoxThenHandOver},
    {"pick-player", pickPlayer},
    {"theme-box", themeBoxThenHandOver},
};

// Until the test closes the other end (or is gone).
void waitForStandardInputToClose() {
    char byte;
    while (::read(STDIN_FILENO, &byte, 1) > 0) {
    }
}

} // namespace

int main(int argc, char** argv) {
    const char* home = std::getenv("RVH_GAME_HOME");
    if (!parse(argc, argv, g_options) || !kScenarios.count(g_options.scenario) || !home) {
        std::fprintf(stderr,
                     "usage: RVH_GAME_HOME=folder %s SCENARIO [--progress FD] [--kill-write N POINT] "
                     "[--kill-aside POINT]\n",
                     argv[0]);
        return 2;
    }
    aFileServer::setExeDirOverride(home);
    file_setWriteProbe(onWritePoint);
    AppClock clock;
    CasePlayer player;
    player.onStepDone([](const std::string& step) { report("step " + step); });
    kScenarios.at(g_options.scenario)(player);

    char name[] = "rvh";
    char* gameArgv[] = {name, nullptr};
    const int code = rvhMain(1, gameArgv);
    if (!player.failure().empty())
        std::fprintf(stderr, "scenario %s: %s\n", g_options.scenario.c_str(), player.failure().c_str());
    report("exit " + std::to_string(code));
    if (g_options.progressFd >= 0)
        waitForStandardInputToClose();
    return code != 0 ? code : player.failure().empty() ? 0 : 1;
}
