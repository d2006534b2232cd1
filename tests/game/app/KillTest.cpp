// The game killed with SIGKILL inside and around its writes: the saved game at save-and-exit and on
// the way out (the close button, SIGTERM, SIGHUP), the profiles at the shutdown, and the unreadable
// files it sets aside. Afterwards both load, each the old one (or no save yet) or the new one, nothing
// set aside is lost, and killed writes leave no temporary behind for good: after a kill there is at
// most one a file, of a killed write, and after the next whole run there is none.
#include "GameHome.h"
#include "RunnerProcess.h"
#include "game/ProfilesManager.h"
#include "game/SaveLoadSystem.h"
#include "game/SpyGame/CSpyMain.h"
#include "support/TempDir.h"
#include "support/game/SaveRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <poll.h>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

using Clock = std::chrono::steady_clock;

#if defined(__SANITIZE_THREAD__)
constexpr bool UnderThreadSanitizer = true;
#else
constexpr bool UnderThreadSanitizer = false;
#endif

std::string saveFile(const std::string& dataHome) {
    return GameHome::savesFolder(dataHome) + "RVH_Tester.save";
}

// A saved game that loads, whose top record names the investigation it was made in.
bool saveLoads(const std::string& dataHome) {
    SaveLoadSystem save;
    std::string investigation;
    HostEntity top("<SpyMain>");
    top.load = [&investigation](SaveLoadSystem& sys, const u8* pos) {
        return sys.readString(pos, investigation);
    };
    const bool loaded = save.Load(saveFile(dataHome), CSpyMain::SaveHeader) && save.LoadEntity(top);
    save.Finish();
    return loaded && investigation == "Demo";
}

// The profiles file loads, with "Tester" the current profile and the only one listed.
bool profilesLoad(const std::string& dataHome) {
    g_currentProfile = DEFAULT_PROFILE;
    ProfilesManager profiles;
    profiles.setFolders(GameHome::userDataFolder(dataHome), GameHome::savesFolder(dataHome));
    profiles.Load();
    const bool tester = g_currentProfile.name == "Tester" && profiles.getProfiles().size() == 1 &&
                        profiles.getProfiles()[0].name == "Tester";
    g_currentProfile = DEFAULT_PROFILE;
    return tester;
}

ino_t inodeOf(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// The temporaries of writes in the folders of the saved games and of the profiles, each named by its
// target and its writer's pid alone, sorted.
std::vector<std::string> temporaries(const std::string& dataHome) {
    std::vector<std::string> found;
    for (const std::string& folder : {GameHome::savesFolder(dataHome), GameHome::userDataFolder(dataHome)}) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.find(".tmp") != std::string::npos)
                found.push_back(name.substr(0, name.rfind('-')));
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::string temporaryOf(const std::string& target, pid_t writer) {
    return target + ".tmp" + std::to_string(writer);
}

bool killed(int status) {
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// A run that went to its end, after kills or not, leaves both files loadable and no temporary.
void checkWholeRun(const std::string& data, int status) {
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(saveLoads(data));
    EXPECT_TRUE(profilesLoad(data));
    EXPECT_EQ(temporaries(data), std::vector<std::string>{});
}

// The runner is killed this long after it has reported this line for the nth time.
struct KillMoment {
    std::string line;
    int occurrence;
    std::chrono::microseconds delay;
};

struct Run {
    std::vector<std::string> args; // the scenario and its options
    std::optional<KillMoment> kill;
    std::function<void(const RunnerProcess&, int status)> check;
};

// Runs one after another in a data home of their own, which starts with the "Tester" profiles.
class Chain {
public:
    Chain() { GameHome::writeFile(GameHome::profilesFile(dataHome()), testerProfilesFile()); }

    const std::string& dataHome() const { return m_dataHome.path(); }
    void add(Run run) { m_runs.push_back(std::move(run)); }

    bool busy() const { return m_runner != nullptr; }
    int progressFd() const { return m_runner->progressFd(); }
    // When serve must run again though the runner says nothing.
    Clock::time_point wakeAt() const { return m_killAt ? std::min(*m_killAt, m_giveUpAt) : m_giveUpAt; }

    // The next run, if any is left.
    void startNext(const std::string& gameHome) {
        if (m_next == m_runs.size())
            return;
        m_runner = std::make_unique<RunnerProcess>(gameHome, dataHome(), m_runs[m_next].args);
        m_seen = 0;
        m_occurrences = 0;
        m_killAt.reset();
        m_giveUpAt = Clock::now() + std::chrono::minutes(5);
        if (!m_runner->started()) {
            ADD_FAILURE() << "the scenario runner did not start";
            m_runner.reset();
        }
    }

    // Takes in the runner's progress and kills, releases or ends it as its run says.
    void serve(const std::string& gameHome) {
        const bool open = m_runner->readLines();
        const Run& run = m_runs[m_next];
        for (; m_seen < m_runner->lines().size(); ++m_seen) {
            const std::string& line = m_runner->lines()[m_seen];
            if (run.kill && line == run.kill->line && ++m_occurrences == run.kill->occurrence)
                m_killAt = Clock::now() + run.kill->delay;
            // A moment that has not come by the end never will.
            if (line.rfind("exit ", 0) == 0 && !m_killAt)
                m_runner->release();
        }
        const Clock::time_point now = Clock::now();
        if (now >= m_giveUpAt)
            ADD_FAILURE() << "a run of " << run.args[0] << " still going after five minutes";
        if (now >= m_giveUpAt || (m_killAt && now >= *m_killAt))
            m_runner->kill();
        else if (open)
            return;
        const int status = m_runner->wait();
        run.check(*m_runner, status);
        m_runner.reset();
        ++m_next;
        startNext(gameHome);
    }

private:
    TempDir m_dataHome;
    std::vector<Run> m_runs;
    size_t m_next = 0;
    std::unique_ptr<RunnerProcess> m_runner;
    size_t m_seen = 0;
    int m_occurrences = 0;
    std::optional<Clock::time_point> m_killAt;
    // A game that hangs fails its run instead of the whole test program's.
    Clock::time_point m_giveUpAt;
};

// The chains side by side, each run's check on this thread as soon as the run is over.
void playChains(const std::string& gameHome, std::vector<std::unique_ptr<Chain>>& chains) {
    for (auto& chain : chains)
        chain->startNext(gameHome);
    for (;;) {
        std::vector<pollfd> fds;
        std::vector<Chain*> busy;
        Clock::time_point wake = Clock::time_point::max();
        for (auto& chain : chains) {
            if (!chain->busy())
                continue;
            busy.push_back(chain.get());
            fds.push_back({chain->progressFd(), POLLIN, 0});
            wake = std::min(wake, chain->wakeAt());
        }
        if (busy.empty())
            return;
        const auto wait = std::max(std::chrono::nanoseconds(0), wake - Clock::now());
        const timespec timeout{time_t(wait.count() / 1000000000), long(wait.count() % 1000000000)};
        ::ppoll(fds.data(), fds.size(), &timeout, nullptr);
        for (Chain* chain : busy)
            chain->serve(gameHome);
    }
}

// The game, which the runner plays from the menu to the map, then out through the in-game menu with
// save-and-exit, then Exit, makes two writes: 1, the saved game; 2, the profiles, at the shutdown. The
// first save of the player: before its rename there is no save at all.
TEST(KillTest, AKillAtEachStepOfEitherWriteLeavesBothFilesLoadableAndTheNextRunSweepsItsTemporary) {
    GameHome home(gameIni(false));
    const struct Case {
        int write;
        const char* point;
    } cases[] = {
        {1, "TempWritten"}, {1, "BeforeRename"}, {1, "AfterRename"},
        {2, "TempWritten"}, {2, "BeforeRename"}, {2, "AfterRename"},
    };
    std::vector<std::unique_ptr<Chain>> chains;
    for (const Case& c : cases) {
        auto& chain = *chains.emplace_back(std::make_unique<Chain>());
        const std::string data = chain.dataHome();
        const std::string what = std::string("write ") + std::to_string(c.write) + " killed at " + c.point;
        const bool renamed = std::string(c.point) == "AfterRename";
        const ino_t oldProfiles = inodeOf(GameHome::profilesFile(data));
        chain.add({{"save-and-exit", "--kill-write", std::to_string(c.write), c.point},
                   std::nullopt,
                   [=](const RunnerProcess& runner, int status) {
                       SCOPED_TRACE(what);
                       EXPECT_TRUE(killed(status)) << status;
                       const bool saved = c.write == 2 || renamed;
                       EXPECT_EQ(std::filesystem::exists(saveFile(data)), saved);
                       EXPECT_EQ(saveLoads(data), saved);
                       EXPECT_EQ(inodeOf(GameHome::profilesFile(data)) == oldProfiles,
                                 c.write == 1 || !renamed);
                       EXPECT_TRUE(profilesLoad(data));
                       std::vector<std::string> left;
                       if (!renamed)
                           left.push_back(temporaryOf(c.write == 1 ? "RVH_Tester.save" : "RVH_profiles.dat",
                                                      runner.pid()));
                       EXPECT_EQ(temporaries(data), left);
                   }});
        chain.add({{"save-and-exit"}, std::nullopt, [=](const RunnerProcess&, int status) {
                       SCOPED_TRACE(what + ", then a whole run");
                       checkWholeRun(data, status);
                   }});
    }
    playChains(home.path(), chains);
}

// The seed of the kill moments: RVH_KILL_SEED when set, so that a failure can be run again.
u32 killSeed() {
    const char* chosen = std::getenv("RVH_KILL_SEED");
    return chosen ? u32(std::strtoul(chosen, nullptr, 10)) : 20240611u;
}

// The lines of a whole run from the in-game menu's exit button on: the saving, the way back to the
// menu, Exit, and the shutdown with its profiles write, up to the end of the game.
std::vector<std::string> linesAroundSaveAndShutdown(const std::vector<std::string>& lines) {
    const auto from = std::find(lines.begin(), lines.end(), "step point at exit");
    const auto to = std::find(lines.begin(), lines.end(), "exit 0");
    return from < to ? std::vector<std::string>(from, to + 1) : std::vector<std::string>{};
}

// A moment after one of the lines, up to 5 ms later: the game draws a frame in a few milliseconds,
// so kills land between the lines as well.
KillMoment seededMoment(std::mt19937& random, const std::vector<std::string>& window) {
    const auto at = window.begin() + std::ptrdiff_t(random() % window.size());
    return {*at, int(std::count(window.begin(), at + 1, *at)), std::chrono::microseconds(random() % 5000)};
}

// What a row of kills knows between its runs.
struct RowState {
    bool saved = false;
    std::vector<pid_t> killed;
};

// After a kill the saved game is the old one or the new one: absent only while no save was made yet.
// The profiles load. A temporary is left only by a write killed before its rename, and only until the
// next write of its file: at most one a file, of a runner killed in this row.
void checkKilledRun(const std::string& data, const RunnerProcess& runner, int status, RowState& row) {
    EXPECT_TRUE(killed(status)) << status;
    row.killed.push_back(runner.pid());
    const bool exists = std::filesystem::exists(saveFile(data));
    EXPECT_TRUE(exists || !row.saved);
    EXPECT_EQ(saveLoads(data), exists);
    row.saved = exists;
    EXPECT_TRUE(profilesLoad(data));
    const std::vector<std::string> left = temporaries(data);
    for (const char* target : {"RVH_Tester.save", "RVH_profiles.dat"}) {
        const auto ofTarget = [&target](const std::string& name) {
            return name.rfind(target + std::string(".tmp"), 0) == 0;
        };
        EXPECT_LE(std::count_if(left.begin(), left.end(), ofTarget), 1) << target;
    }
    for (const std::string& name : left) {
        const auto byKilledRunner = [&name](pid_t writer) {
            return name == temporaryOf("RVH_Tester.save", writer) ||
                   name == temporaryOf("RVH_profiles.dat", writer);
        };
        EXPECT_TRUE(std::any_of(row.killed.begin(), row.killed.end(), byKilledRunner)) << name;
    }
}

// Fifty kills at seeded moments of the same run as above, ten in a row in each of five data homes,
// so each run starts where the killed one before it left off (a new game, or a continued one). A whole
// run closes each row.
TEST(KillTest, FiftyKillsAroundSaveAndExitAndShutdownLeaveBothFilesLoadable) {
    if (UnderThreadSanitizer)
        GTEST_SKIP() << "the kills at each step play the same game under the race checks; fifty more kills "
                        "would differ only in when the kill lands, which the checks cannot see";
    constexpr int Rows = 5, KillsPerRow = 10;
    GameHome home(gameIni(false));
    const u32 seed = killSeed();
    RecordProperty("seed", std::to_string(seed));
    SCOPED_TRACE("RVH_KILL_SEED=" + std::to_string(seed));

    std::vector<std::unique_ptr<Chain>> reference;
    std::vector<std::string> window;
    const std::string referenceData = reference.emplace_back(std::make_unique<Chain>())->dataHome();
    reference[0]->add({{"save-and-exit"}, std::nullopt, [&](const RunnerProcess& runner, int status) {
                           checkWholeRun(referenceData, status);
                           window = linesAroundSaveAndShutdown(runner.lines());
                       }});
    playChains(home.path(), reference);
    ASSERT_FALSE(window.empty());

    std::mt19937 random(seed);
    std::vector<std::unique_ptr<Chain>> rows;
    for (int row = 0; row < Rows; ++row) {
        auto& chain = *rows.emplace_back(std::make_unique<Chain>());
        const std::string data = chain.dataHome();
        auto state = std::make_shared<RowState>();
        for (int kill = 0; kill < KillsPerRow; ++kill) {
            const KillMoment moment = seededMoment(random, window);
            const std::string what = "row " + std::to_string(row) + ", kill " + std::to_string(kill) + ": " +
                                     std::to_string(moment.delay.count()) + " us after \"" + moment.line +
                                     "\" #" + std::to_string(moment.occurrence);
            chain.add({{"save-and-exit"}, moment, [=](const RunnerProcess& runner, int status) {
                           SCOPED_TRACE(what);
                           checkKilledRun(data, runner, status, *state);
                       }});
        }
        chain.add({{"save-and-exit"}, std::nullopt, [=](const RunnerProcess&, int status) {
                       SCOPED_TRACE("row " + std::to_string(row) + ", the whole run after the kills");
                       checkWholeRun(data, status);
                   }});
    }
    playChains(home.path(), rows);
}

// How many lines of the data home's last run are the message.
long loggedTimes(const std::string& dataHome, const std::string& message) {
    const std::vector<std::string> log = GameHome::lastRunLog(dataHome);
    return std::count(log.begin(), log.end(), message);
}

// The game ended in play by the window's close button or a session's signals saves it on the way out,
// its first write (the profiles follow). Killed at each step of that write, the first save of the
// player is there and loads once renamed, and is not there before; the profiles file stays as it was.
// A whole run of the same ending saves, says once that the engine stopped, and leaves no temporary.
TEST(KillTest, AKillDuringTheSaveOnTheWayOutLeavesNoSaveOrAWholeOne) {
    GameHome home(gameIni(false));
    const struct Case {
        const char* scenario;
        const char* point;
        const char* signal; // the log's line for it; null for the close button
    } cases[] = {
        {"close-in-play", "TempWritten", nullptr},
        {"close-in-play", "BeforeRename", nullptr},
        {"close-in-play", "AfterRename", nullptr},
        {"sigterm-in-play", "BeforeRename", "aApplication. SIGTERM received, closing the window"},
        {"sighup-in-play", "AfterRename", "aApplication. SIGHUP received, closing the window"},
    };
    std::vector<std::unique_ptr<Chain>> chains;
    for (const Case& c : cases) {
        auto& chain = *chains.emplace_back(std::make_unique<Chain>());
        const std::string data = chain.dataHome();
        const std::string what = std::string(c.scenario) + " killed at " + c.point;
        const bool renamed = std::string(c.point) == "AfterRename";
        const std::string profiles = GameHome::readFile(GameHome::profilesFile(data));
        chain.add({{c.scenario, "--kill-write", "1", c.point},
                   std::nullopt,
                   [=](const RunnerProcess& runner, int status) {
                       SCOPED_TRACE(what);
                       EXPECT_TRUE(killed(status)) << status;
                       EXPECT_EQ(std::filesystem::exists(saveFile(data)), renamed);
                       EXPECT_EQ(saveLoads(data), renamed);
                       EXPECT_TRUE(GameHome::readFile(GameHome::profilesFile(data)) == profiles);
                       std::vector<std::string> left;
                       if (!renamed)
                           left.push_back(temporaryOf("RVH_Tester.save", runner.pid()));
                       EXPECT_EQ(temporaries(data), left);
                   }});
        chain.add({{c.scenario}, std::nullopt, [=](const RunnerProcess&, int status) {
                       SCOPED_TRACE(what + ", then a whole run");
                       checkWholeRun(data, status);
                       EXPECT_EQ(loggedTimes(data, "tk2v Engine stopped"), 1);
                       if (c.signal) {
                           EXPECT_EQ(loggedTimes(data, c.signal), 1);
                       }
                   }});
    }
    playChains(home.path(), chains);
}

// An unreadable players' file or saved game is set aside before anything is written. Killed on either
// side of that rename, the file is whole under one of its two names. A whole run afterwards keeps it
// aside, makes a new file in its place that loads, and never replaces what it kept.
TEST(KillTest, AKillWhileAnUnreadableFileIsSetAsideLosesNothing) {
    GameHome home(gameIni(false));
    const std::string damaged = "\x13\x99 not a save stream \x05\xfe";
    std::vector<std::unique_ptr<Chain>> chains;
    for (const char* scenario : {"unreadable-players", "unreadable-save"}) {
        for (const char* point : {"BeforeSetAside", "AfterSetAside"}) {
            auto& chain = *chains.emplace_back(std::make_unique<Chain>());
            const std::string data = chain.dataHome();
            const std::string target =
                std::string(scenario) == "unreadable-players" ? GameHome::profilesFile(data) : saveFile(data);
            GameHome::writeFile(target, damaged);
            const std::string what = std::string(scenario) + " killed at " + point;
            const std::string kept = target + ".damaged-1";
            chain.add(
                {{scenario, "--kill-aside", point}, std::nullopt, [=](const RunnerProcess&, int status) {
                     SCOPED_TRACE(what);
                     EXPECT_TRUE(killed(status)) << status;
                     const bool moved = std::string(point) == "AfterSetAside";
                     EXPECT_EQ(std::filesystem::exists(target), !moved);
                     EXPECT_TRUE(GameHome::readFile(moved ? kept : target) == damaged);
                 }});
            chain.add({{scenario}, std::nullopt, [=](const RunnerProcess&, int status) {
                           SCOPED_TRACE(what + ", then a whole run");
                           checkWholeRun(data, status);
                           EXPECT_TRUE(GameHome::readFile(kept) == damaged);
                           EXPECT_FALSE(std::filesystem::exists(target + ".damaged-2"));
                       }});
        }
    }
    playChains(home.path(), chains);
}

// The player chosen in the list is the one the next start comes back as, however the game ends: the
// runner makes the player "bob", who is then in use, picks "Tester" again, closes the list and is
// killed at the menu.
TEST(KillTest, AKillAfterAPlayerIsChosenInTheListComesBackAsThatPlayer) {
    GameHome home(gameIni(false));
    std::vector<std::unique_ptr<Chain>> chains;
    auto& chain = *chains.emplace_back(std::make_unique<Chain>());
    const std::string data = chain.dataHome();
    chain.add({{"pick-player"},
               KillMoment{"step the list closed", 1, std::chrono::microseconds(0)},
               [=](const RunnerProcess&, int status) {
                   EXPECT_TRUE(killed(status)) << status;
                   g_currentProfile = DEFAULT_PROFILE;
                   ProfilesManager profiles;
                   profiles.setFolders(GameHome::userDataFolder(data), GameHome::savesFolder(data));
                   profiles.Load();
                   EXPECT_EQ(g_currentProfile.name, "Tester");
                   EXPECT_EQ(profiles.getProfiles().size(), 2u);
                   g_currentProfile = DEFAULT_PROFILE;
               }});
    playChains(home.path(), chains);
}

} // namespace
