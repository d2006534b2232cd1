/*
 * Tests the file layer through its free functions: splitting names after assigns are resolved,
 * whole-file reads and writes, lookups that ignore letter case and backslashes, replacing a file
 * through a temporary and a rename, setting damaged entries aside, and reading members of zip
 * packs in place of folders. Plain tests build trees in a TempDir and check both results and the
 * exact log lines held by LogCapture. Kill tests fork a child whose write probe raises SIGKILL at
 * a chosen FileWritePoint, then inspect what the dead child left. Pack tests share a fixture that
 * closes cached packs before and after each test, since an opened pack keeps answering between
 * calls.
 */
#include "tk2v/file/file.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/ZipWriter.h"
#include "tk2v/file/aFileBuffer.h"
#include "tk2v/file/aFileServer.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Method = ZipWriter::Method;

// The file as text, or nullopt when the read gave no block.
std::optional<std::string> readWhole(const std::string& name) {
    // Starts nonzero so the check below proves the call itself sets size to 0 when it gives no
    // block.
    u32 size = 12345;
    // The call allocates the block and it is freed here after copying; size carries the length
    // because the data may hold NUL bytes, as hello\0world does.
    void* data = file_readFullAndMalloc(name, &size);
    if (!data) {
        EXPECT_EQ(size, 0u) << name;
        return std::nullopt;
    }
    std::string text(static_cast<const char*>(data), size);
    std::free(data);
    return text;
}

// Sorted so that comparisons do not depend on directory iteration order.
std::vector<std::string> entriesOf(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

size_t openDescriptors() {
    // Listing /proc/self/fd opens one descriptor of its own, but it does so in every call alike,
    // so before and after counts still compare.
    return entriesOf("/proc/self/fd").size();
}

// Dated an hour back, as installed data is.
void backdate(const std::string& folder) {
    // The same past time is set for access and modification; flag 0 follows a symlink at the path.
    timespec old{std::time(nullptr) - 3600, 0};
    timespec times[2] = {old, old};
    ASSERT_EQ(utimensat(AT_FDCWD, folder.c_str(), times, 0), 0);
}

// The extension is the text after the last dot of the name part only, so b.tar.gz gives gz and a
// leading dot counts, giving hidden for .hidden; both slash and backslash end a folder.
TEST(FileNames, PartsOfTheResolvedPath) {
    struct Case {
        const char* name;
        const char* dir;
        const char* file;
        const char* ext;
    } cases[] = {
        {"a/b.txt", "a/", "b.txt", "txt"},
        {"a\\b.tar.gz", "a\\", "b.tar.gz", "gz"},
        {"dir.d/file", "dir.d/", "file", ""}, // the only dot is in a folder name
        {"noext", "", "noext", ""},
        {"dir/", "dir/", "", ""},
        {"a/.hidden", "a/", ".hidden", "hidden"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(file_getDir(c.name), c.dir) << c.name;
        EXPECT_EQ(file_getName(c.name), c.file) << c.name;
        EXPECT_EQ(file_getExt(c.name), c.ext) << c.name;
    }
    // The assign is made on a local aFileServer, and the calls that follow see it without being
    // given fs; the name is split after data: becomes /base/.
    aFileServer fs;
    fs.setAssign("data", "/base/");
    EXPECT_EQ(file_getDir("data:Images/a.png"), "/base/Images/");
    EXPECT_EQ(file_getExt("data:Images/a.png"), "png");
}

// Eleven bytes with an embedded NUL go out and back through an assign; failures on a missing file
// must log the name as the caller wrote it, work:missing.txt, not the resolved path.
TEST(FilePlain, WholeFileRoundTripAndMessagesNameTheCallersName) {
    TempDir t;
    aFileServer fs;
    fs.setAssign("work", t.path());
    const std::string bytes("hello\0world", 11);
    ASSERT_TRUE(file_writeFull("work:a.bin", bytes.data(), u32(bytes.size())));
    EXPECT_EQ(readWhole("work:a.bin"), bytes);
    EXPECT_EQ(file_getSize("work:a.bin"), 11u);
    EXPECT_TRUE(file_exists("work:a.bin"));

    // file_exists logs nothing on a miss, so the two expected lines come from the read and from
    // getSize alone.
    LogCapture log;
    EXPECT_EQ(readWhole("work:missing.txt"), std::nullopt);
    EXPECT_EQ(file_getSize("work:missing.txt"), 0u);
    EXPECT_FALSE(file_exists("work:missing.txt"));
    EXPECT_EQ(log.messages(),
              (std::vector<std::string>{"file_readFullAndMalloc. Error open file: work:missing.txt",
                                        "file_getSize. Error open file: work:missing.txt"}));
}

// An empty file exists, yet reads as no block with size 0 and no message, and aFileBuffer then
// reports it is not loaded.
TEST(FilePlain, EmptyFileGivesNullAndSizeZeroWithoutMessage) {
    TempDir t;
    t.write("empty.txt", "");
    LogCapture log;
    EXPECT_EQ(readWhole(t.file("empty.txt")), std::nullopt);
    EXPECT_TRUE(file_exists(t.file("empty.txt")));
    aFileBuffer buffer(t.file("empty.txt"));
    EXPECT_FALSE(buffer.isLoaded());
    EXPECT_TRUE(log.messages().empty());
}

TEST(FilePlain, FileBufferOwnsTheLatestLoad) {
    TempDir t;
    t.write("one.txt", "first");
    t.write("two.txt", "second!");
    aFileBuffer buffer(t.file("one.txt"));
    ASSERT_TRUE(buffer.isLoaded());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.getData()), buffer.getSize()), "first");
    // load replaces the held block with the new file's bytes.
    buffer.load(t.file("two.txt"));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.getData()), buffer.getSize()), "second!");
    LogCapture log;
    // A failed load leaves the buffer empty rather than keeping the previous data; its error line
    // goes into the capture.
    buffer.load(t.file("three.txt"));
    EXPECT_FALSE(buffer.isLoaded());
    EXPECT_EQ(buffer.getData(), nullptr);
    EXPECT_EQ(buffer.getSize(), 0u);
}

TEST(FilePlain, LookupsIgnoreLetterCaseAndBackslashes) {
    TempDir t;
    // The tree is made with mixed case, and every lookup below uses other letter case or
    // backslashes.
    t.write("Sub/File.TXT", "content");
    EXPECT_EQ(readWhole(t.file("sub/file.txt")), "content");
    EXPECT_EQ(readWhole(t.file("SUB\\FILE.txt")), "content");
    EXPECT_TRUE(file_existsPlain(t.file("sub/FILE.TXT")));
    EXPECT_TRUE(file_existsPlain(t.file("sub")));     // a directory counts
    EXPECT_FALSE(file_exists(t.file("Sub")));         // but cannot be read as a file
    EXPECT_TRUE(file_dirExistsPlain(t.file("SUB/"))); // one trailing separator is dropped
    // With false, the form that the pack tests show skipping pack members, a plain folder is still
    // found through backslashes and a trailing one.
    EXPECT_TRUE(file_dirExistsEx(t.file("sub\\"), false));
    EXPECT_FALSE(file_dirExistsPlain(t.file("sub/file.txt")));
    EXPECT_FALSE(file_existsPlain(t.file("sub/other.txt")));

    // Writes resolve case too: SUB/New.txt lands in the existing Sub folder instead of making a
    // second folder.
    ASSERT_TRUE(file_writeFull(t.file("SUB/New.txt"), "n", 1));
    EXPECT_EQ(t.read("Sub/New.txt"), "n");
}

TEST(FilePlain, MissesInSettledFoldersDoNotHideLaterFiles) {
    TempDir t;
    t.write("DATA/keep.txt", "k");
    // Both folders are dated in the past, which the test name calls settled.
    backdate(t.path());
    backdate(t.file("DATA"));
    // Each miss is asked twice so any remembered answer for it is in place before the files are
    // made; the reads below must still find them.
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(file_existsPlain(t.file("Pack/a.txt")));
        EXPECT_FALSE(file_existsPlain(t.file("Data/Images/a.txt")));
    }
    t.write("DATA/Images/a.txt", "b"); // changes DATA, not the folder above it
    EXPECT_EQ(readWhole(t.file("Data/Images/a.txt")), "b");
    // PACK is made in the top folder, changing that folder, and pack/a.txt must then resolve to
    // it.
    t.write("PACK/A.TXT", "a");
    EXPECT_EQ(readWhole(t.file("pack/a.txt")), "a");
}

TEST(FilePlain, WriteFullReplacesTheFileAsAWhole) {
    TempDir t;
    t.write("save.dat", "old contents");
    ASSERT_TRUE(file_writeFull(t.file("save.dat"), "new", 3));
    EXPECT_EQ(t.read("save.dat"), "new");
    // The replace leaves no temporary beside the target.
    EXPECT_EQ(entriesOf(t.path()), std::vector<std::string>{"save.dat"});

    // A missing folder makes the write fail, and the listing after shows it left nothing behind.
    EXPECT_FALSE(file_writeFull(t.file("missing/save.dat"), "x", 1));
    std::filesystem::create_directory(t.file("folder"));
    EXPECT_FALSE(file_writeFull(t.file("folder"), "x", 1)); // the rename cannot replace a folder
    EXPECT_EQ(entriesOf(t.path()), (std::vector<std::string>{"folder", "save.dat"}));
}

TEST(FilePlain, WriteFullThatCannotWriteEveryByteKeepsTheOldFile) {
    TempDir t;
    t.write("save.dat", "old contents");
    // A 4-byte file size limit stops the write partway; SIGXFSZ is ignored so the write fails with
    // an error instead of the signal ending the process.
    rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4;
    setrlimit(RLIMIT_FSIZE, &small);
    bool written = file_writeFull(t.file("save.dat"), "much longer contents", 20);
    // Limit and signal are restored before any check, so a failed expectation cannot leave them
    // set for later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(written);
    EXPECT_EQ(t.read("save.dat"), "old contents");
    // The partial temporary is gone as well.
    EXPECT_EQ(entriesOf(t.path()), std::vector<std::string>{"save.dat"});
}

// The point at which the probe kills; it is set only in the forked child.
FileWritePoint g_killPoint;

// Probe called by the file layer at each FileWritePoint; SIGKILL ends the process with no cleanup
// at all, as kill -9 would.
void killAtPoint(FileWritePoint point, const std::string&) {
    if (point == g_killPoint)
        std::raise(SIGKILL);
}

// Overwrites the file in a child process that is killed at the point of its write, as kill -9 would
// stop it; returns the child's pid, which no longer runs.
pid_t overwriteKilledAt(FileWritePoint point, const std::string& path, const std::string& contents) {
    const pid_t child = fork();
    if (child == 0) {
        g_killPoint = point;
        file_setWriteProbe(killAtPoint);
        file_writeFull(path, contents.data(), u32(contents.size()));
        // _exit skips atexit handlers and the test framework's teardown inherited from the parent;
        // it is reached only if the probe never fired.
        _exit(0);
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    // Any other status means the chosen point was never reached.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    return child;
}

// The folder's entries with each writer's temporary named by its writer alone.
std::vector<std::string> entriesWithWriters(const std::string& folder) {
    // Temporaries end in .tmp<pid>-<n>; cutting at the last dash gives, say, save.dat.tmp4242-0
    // becoming save.dat.tmp4242, which the test can predict from the child's pid.
    std::vector<std::string> names = entriesOf(folder);
    for (std::string& name : names)
        if (size_t dash = name.rfind('-');
            name.find(".tmp") != std::string::npos && dash != std::string::npos)
            name.resize(dash);
    return names;
}

// Before the rename the target keeps its old contents and the dead writer's temporary stays; after
// it the target holds the new contents and no temporary is left.
TEST(FilePlain, AWriteKilledAtAnyPointLeavesTheTargetWholeAndAtMostItsOwnTemporary) {
    const struct Case {
        FileWritePoint point;
        bool renamed;
    } cases[] = {
        {FileWritePoint::TempWritten, false},
        {FileWritePoint::BeforeRename, false},
        {FileWritePoint::AfterRename, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.point));
        TempDir t;
        t.write("save.dat", "old contents");
        // The second killed write sweeps the first one's temporary before it is killed in turn.
        for (const std::string contents : {"first new", "second new"}) {
            // Each round starts from what the previous killed write left, so one temporary in the
            // expected list means the second writer swept the first one's.
            const pid_t writer = overwriteKilledAt(c.point, t.file("save.dat"), contents);
            EXPECT_EQ(t.read("save.dat"), c.renamed ? contents : "old contents");
            std::vector<std::string> expected{"save.dat"};
            if (!c.renamed)
                expected.push_back("save.dat.tmp" + std::to_string(writer));
            EXPECT_EQ(entriesWithWriters(t.path()), expected);
        }
        // A live write sweeps what the killed writers left.
        ASSERT_TRUE(file_writeFull(t.file("save.dat"), "last", 4));
        EXPECT_EQ(t.read("save.dat"), "last");
        EXPECT_EQ(entriesOf(t.path()), std::vector<std::string>{"save.dat"});
    }
}

TEST(FilePlain, AWriteRemovesOnlyTheTemporariesOfItsTargetWhoseWriterIsGone) {
    // A child that exits at once gives a pid whose process is gone; the test's own pid is a writer
    // still alive.
    const pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
    const std::string dead = std::to_string(gone), alive = std::to_string(getpid());
    // Only names of the exact form save.dat.tmp<dead pid>-<digits> go; another target, a missing
    // or non-numeric counter, an extra dash, a pid too large to parse, or a live pid are kept.
    const struct Case {
        std::string name;
        bool kept;
    } cases[] = {
        {"save.dat.tmp" + dead + "-0", false},
        {"save.dat.tmp" + dead + "-12", false},
        {"save.dat.tmp" + alive + "-3", true}, // this process may still rename it
        {"other.dat.tmp" + dead + "-0", true},
        {"save.dat.old.tmp" + dead + "-0", true},
        {"save.dat.tmp" + dead, true},
        {"save.dat.tmp" + dead + "-", true},
        {"save.dat.tmp" + dead + "-1x", true},
        {"save.dat.tmp-" + dead + "-0", true},
        {"save.dat.tmp99999999999999999999-0", true},
    };
    TempDir t;
    std::vector<std::string> kept{"save.dat"};
    for (const Case& c : cases) {
        t.write(c.name, "x");
        if (c.kept)
            kept.push_back(c.name);
    }
    // The write of save.dat does the sweep while replacing its target; kept is sorted to match
    // entriesOf.
    ASSERT_TRUE(file_writeFull(t.file("save.dat"), "new", 3));
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(entriesOf(t.path()), kept);
}

// Damaged files and folders go aside under the first free number, whatever already lies there: an
// older file kept aside, or a folder of the name that comes next.
TEST(FilePlain, SetAsideMovesTheEntryToTheFirstFreeNumberAndNeverReplacesOne) {
    // Numbers 1 and 2 are taken by a file and a folder, so the entry goes to 3 and the full path
    // comes back in kept.
    TempDir t;
    t.write("a.dat.damaged-1", "kept earlier");
    std::filesystem::create_directory(t.file("a.dat.damaged-2"));
    t.write("a.dat", "broken");
    std::string kept;
    ASSERT_TRUE(file_setAside(t.file("a.dat"), "damaged", kept));
    EXPECT_EQ(kept, t.file("a.dat.damaged-3"));
    EXPECT_EQ(t.read("a.dat.damaged-3"), "broken");
    EXPECT_EQ(t.read("a.dat.damaged-1"), "kept earlier");
    EXPECT_FALSE(std::filesystem::exists(t.file("a.dat")));

    // A folder where the file should be goes aside whole; so does a file named in other letter case.
    std::filesystem::create_directories(t.file("b.dat/inner"));
    ASSERT_TRUE(file_setAside(t.file("b.dat"), "damaged", kept));
    EXPECT_EQ(kept, t.file("b.dat.damaged-1"));
    EXPECT_TRUE(std::filesystem::is_directory(t.file("b.dat.damaged-1/inner")));
    t.write("Case.save", "x");
    // The lookup ignores case, but the kept name is built from the name on disk, Case.save, not
    // the one passed.
    ASSERT_TRUE(file_setAside(t.file("case.save"), "old", kept));
    EXPECT_EQ(kept, t.file("Case.save.old-1"));

    // A missing entry fails and moves nothing; the listing shows nothing earlier was replaced or
    // lost.
    EXPECT_FALSE(file_setAside(t.file("missing.dat"), "damaged", kept));
    EXPECT_EQ(entriesOf(t.path()),
              (std::vector<std::string>{"Case.save.old-1", "a.dat.damaged-1", "a.dat.damaged-2",
                                        "a.dat.damaged-3", "b.dat.damaged-1"}));
}

// Killed at either side of its rename, the entry is whole under one of its two names.
TEST(FilePlain, ASetAsideKilledAtEitherPointLeavesTheFileWholeUnderOneName) {
    // Before the rename the entry is still a.dat; after it, a.dat.damaged-1; in neither case is a
    // copy or a second name left.
    for (const FileWritePoint point : {FileWritePoint::BeforeSetAside, FileWritePoint::AfterSetAside}) {
        SCOPED_TRACE(int(point));
        TempDir t;
        t.write("a.dat", "broken");
        const pid_t child = fork();
        if (child == 0) {
            g_killPoint = point;
            file_setWriteProbe(killAtPoint);
            std::string kept;
            file_setAside(t.file("a.dat"), "damaged", kept);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        const std::string name = point == FileWritePoint::BeforeSetAside ? "a.dat" : "a.dat.damaged-1";
        EXPECT_EQ(entriesOf(t.path()), std::vector<std::string>{name});
        EXPECT_EQ(t.read(name), "broken");
    }
}

// Root writes through permissions, so what stops it here is a file where the folder should be.
TEST(FilePlain, AFolderIsWritableOnlyWhenItIsAFolderThatExists) {
    TempDir t;
    std::filesystem::create_directory(t.file("folder"));
    t.write("file", "x");
    // A trailing separator is accepted; a file at the path or on the way to it, and a missing
    // path, give false.
    EXPECT_TRUE(file_dirWritablePlain(t.file("folder")));
    EXPECT_TRUE(file_dirWritablePlain(t.file("folder/")));
    EXPECT_FALSE(file_dirWritablePlain(t.file("file")));
    EXPECT_FALSE(file_dirWritablePlain(t.file("file/inner/")));
    EXPECT_FALSE(file_dirWritablePlain(t.file("missing/")));
}

// A game folder with its data packed: Data.zip beside a partly unpacked Data folder holding Images.zip.
class FilePacks : public ::testing::Test {
protected:
    void SetUp() override {
        // Closing first keeps a pack cached by an earlier test from answering for this one.
        file_closePacks();
        data = t.file("Data/");
        std::string longFolder = "L/";
        // Sized so data plus the member name is exactly 259 characters; for example, with data 20
        // characters long the x run is 259 - 20 - 2 = 237, and longMember260 is one longer.
        longMember259 = longFolder + std::string(259 - data.size() - longFolder.size(), 'x');
        longMember260 = longMember259 + "y";

        // Members are compressed unless Stored is given; explicit folder entries exist for Images
        // and Sounds.
        ZipWriter high;
        high.addFolder("Images/");
        high.add("Images/a.txt", "high a");
        high.add("Images/high_only.txt", "high only");
        high.addFolder("Sounds/");
        high.add("Sounds/s.txt", "sound", Method::Stored);
        high.add("plain.txt", "packed");
        high.add("Mixed/Case.TXT", std::string(3000, 'm'));
        high.add(longMember259, "259");
        high.add(longMember260, "260");
        ASSERT_TRUE(high.save(t.file("Data.zip")));

        // A plain Data/plain.txt competes with the packed one, and Data/Images.pak is a deeper
        // pack for Data/Images/.
        t.write("Data/plain.txt", "plain");
        ZipWriter deep;
        deep.add("a.txt", "deep a", Method::Stored);
        ASSERT_TRUE(deep.save(t.file("Data/Images.pak")));
    }
    void TearDown() override { file_closePacks(); }

    TempDir t;
    std::string data;
    std::string longMember259, longMember260;
};

TEST_F(FilePacks, DeeperPackAnswersUntilAHigherOneIsCached) {
    // The deepest pack, Images.pak, answers first and is then the one searched, so high_only.txt
    // fails.
    EXPECT_EQ(readWhole(data + "Images/a.txt"), "deep a");
    // The first pack found is the only one searched.
    LogCapture log;
    EXPECT_EQ(readWhole(data + "Images/high_only.txt"), std::nullopt);
    EXPECT_TRUE(log.contains("file_readFullAndMalloc. Error open file: " + data + "Images/high_only.txt"));

    // Sounds/ is not under Images, so Data.zip is found and cached; Images/ names then come from
    // it, in any letter case.
    EXPECT_EQ(readWhole(data + "Sounds/s.txt"), "sound");
    EXPECT_EQ(readWhole(data + "Images/a.txt"), "high a");
    EXPECT_EQ(readWhole(data + "images/HIGH_ONLY.txt"), "high only");
}

TEST_F(FilePacks, PlainFileBeatsPackedMember) {
    // Even with the pack already open, the plain file wins, and getSize gives its 5 bytes, not the
    // packed member's 6.
    EXPECT_EQ(readWhole(data + "Sounds/s.txt"), "sound"); // Data.zip is cached
    EXPECT_EQ(readWhole(data + "plain.txt"), "plain");
    EXPECT_EQ(file_getSize(data + "plain.txt"), 5u);
}

TEST_F(FilePacks, MemberCaseIsIgnoredExceptByGetSize) {
    // Reads and file_exists match packed names in any case; file_existsEx with false does not find
    // the member, and file_getSize finds it only in its stored case, logging a miss otherwise.
    EXPECT_EQ(readWhole(data + "mixed/CASE.txt"), std::string(3000, 'm'));
    EXPECT_TRUE(file_exists(data + "MIXED/case.TXT"));
    EXPECT_TRUE(file_existsEx(data + "MIXED/case.TXT", true));
    EXPECT_FALSE(file_existsEx(data + "MIXED/case.TXT", false));
    EXPECT_EQ(file_getSize(data + "Mixed/Case.TXT"), 3000u);
    LogCapture log;
    EXPECT_EQ(file_getSize(data + "mixed/CASE.txt"), 0u);
    EXPECT_EQ(log.messages(),
              std::vector<std::string>{"file_getSize. Error open file: " + data + "mixed/CASE.txt"});
}

// file_readFullIfExists returns whether the name exists, plain or packed, and logs only when
// something is there but cannot be read; an empty file exists yet gives no block.
TEST_F(FilePacks, FilesThatMayBeMissingAreReadWithoutALineForAMiss) {
    t.write("Data/empty.txt", "");
    t.write("Data/folder.txt/inside.txt", "x");
    struct Case {
        std::string name;
        bool exists;
        std::optional<std::string> text;
        bool logged;
    };
    const Case cases[] = {
        {data + "plain.txt", true, "plain", false},
        {data + "Sounds/s.txt", true, "sound", false},
        {data + "empty.txt", true, std::nullopt, false},
        {data + "Sounds/none.txt", false, std::nullopt, false},
        {t.file("Nowhere/none.txt"), false, std::nullopt, false},
        // There, but not a file that can be read.
        {data + "folder.txt", true, std::nullopt, true},
    };
    for (const Case& c : cases) {
        LogCapture log;
        void* bytes = nullptr;
        // Preset so a call that gives no block must be seen setting size to 0.
        u32 size = 12345;
        EXPECT_EQ(file_readFullIfExists(c.name, bytes, size), c.exists) << c.name;
        std::optional<std::string> text;
        if (bytes)
            text.emplace(static_cast<const char*>(bytes), size);
        else
            EXPECT_EQ(size, 0u) << c.name;
        std::free(bytes);
        EXPECT_EQ(text, c.text) << c.name;
        EXPECT_EQ(log.messages().size(), c.logged ? 1u : 0u) << c.name;
    }
}

TEST_F(FilePacks, BackslashesNeverSplitANameIntoPackAndMember) {
    // Only forward slashes split a name into pack and member, so the backslash form is not matched
    // to Data.zip.
    EXPECT_TRUE(file_exists(data + "Sounds/s.txt"));
    EXPECT_FALSE(file_exists(t.file("Data\\Sounds\\s.txt")));
}

TEST_F(FilePacks, FolderInsideAPackExistsThroughItsEntry) {
    // Sounds exists only as a pack entry, so the Plain form misses it; an empty name is not a
    // folder.
    EXPECT_FALSE(file_dirExistsPlain(data + "Sounds"));
    EXPECT_TRUE(file_dirExists(data + "Sounds"));
    EXPECT_TRUE(file_dirExistsEx(data + "Sounds/", true));
    EXPECT_FALSE(file_dirExists(data + "Music"));
    EXPECT_TRUE(file_dirExists(data));
    EXPECT_FALSE(file_dirExists(""));
}

TEST_F(FilePacks, NamesOf260CharactersOrMoreAreNotLookedUpInPacks) {
    // Guards the fixture's sizing; the 260-character name fails although Data.zip holds that
    // member.
    ASSERT_EQ((data + longMember259).size(), 259u);
    EXPECT_EQ(readWhole(data + longMember259), "259");
    EXPECT_FALSE(file_exists(data + longMember260));
}

TEST_F(FilePacks, CachedPackAnswersOnlyForItsOwnFolder) {
    ZipWriter other;
    other.add("m.txt", "dat");
    ASSERT_TRUE(other.save(t.file("Dat.zip")));
    // Dat.zip answers Dat/m.txt; the next read checks that Data/ is not served from the pack
    // cached for Dat/.
    EXPECT_EQ(readWhole(t.file("Dat/m.txt")), "dat");
    EXPECT_EQ(readWhole(data + "Sounds/s.txt"), "sound");
}

TEST_F(FilePacks, CorruptPackFailsWithTheReadErrorAndLeaksNothing) {
    ZipWriter bad;
    bad.add("x.txt", "never read");
    // Saved with the second argument true, which the test name calls corrupt.
    ASSERT_TRUE(bad.save(t.file("Bad.zip"), true));
    LogCapture log;
    size_t before = openDescriptors();
    // Three rounds of failed reads and exists checks must leave the descriptor count unchanged.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(readWhole(t.file("Bad/x.txt")), std::nullopt);
        EXPECT_FALSE(file_exists(t.file("Bad/x.txt")));
    }
    EXPECT_TRUE(log.contains("file_readFullAndMalloc. Error open file: " + t.file("Bad/x.txt")));
    EXPECT_EQ(openDescriptors(), before);
}

TEST_F(FilePacks, MemberWhoseDataIsShorterThanItsEntryIsNotRead) {
    std::string zip;
    {
        ZipWriter w;
        w.add("s.txt", "stored data here", Method::Stored);
        zip = w.bytes();
    }
    // The stored member claims 64 KiB more than the archive holds.
    size_t central = zip.find("PK\x01\x02");
    ASSERT_NE(central, std::string::npos);
    zip[central + 22] = char(0x10);
    zip[central + 23] = char(0x00);
    zip[central + 24] = char(0x01);
    t.write("Short.zip", zip);
    LogCapture log;
    // The member is not read and the read error line is logged.
    EXPECT_EQ(readWhole(t.file("Short/s.txt")), std::nullopt);
    EXPECT_TRUE(log.contains("file_readFullAndMalloc. Error open file: " + t.file("Short/s.txt")));
}

} // namespace
