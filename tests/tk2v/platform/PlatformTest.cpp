#include "support/TempDir.h"
#include "tk2v/platform/FileLookup.h"
#include "tk2v/platform/Random.h"
#include "tk2v/platform/System.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>

namespace {

// After srand(1), each rand() call must give the next listed value, in order.
TEST(Random, MatchesTheClassicGenerator) {
    platform::srand(1);
    int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int e : expected)
        EXPECT_EQ(platform::rand(), e);
}

// The result is the path as it is spelled on disk, and an empty string means no match.
TEST(FileLookup, FindsPathsWithoutRegardToCaseOrSlashKind) {
    TempDir dir;
    dir.write("GameData/Images/Logo.PNG", "x");
    EXPECT_EQ(platform::findPathNoCase(dir.file("gamedata/images/logo.png")), dir.file("GameData/Images/Logo.PNG"));
    EXPECT_EQ(platform::findPathNoCase(dir.file("GAMEDATA\\Images\\LOGO.png")), dir.file("GameData/Images/Logo.PNG"));
    EXPECT_EQ(platform::findPathNoCase(dir.file("gamedata/")), dir.file("GameData/"));
    EXPECT_EQ(platform::findPathNoCase(dir.file("gamedata/images/missing.png")), "");
    // Only the last part in other letter case.
    EXPECT_EQ(platform::findPathNoCase(dir.file("GameData/Images/logo.png")), dir.file("GameData/Images/Logo.PNG"));
    EXPECT_EQ(platform::findPathNoCase(dir.file("GameData/Images/missing.png")), "");
}

// As the default argument of settle, this is worked out anew at each call.
timespec aMinuteAgo() {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    now.tv_sec -= 60;
    return now;
}

// The folder's time stamp set back, as a folder left alone that long has it.
void settle(const std::string& folder, timespec when = aMinuteAgo()) {
    const timespec times[2] = {when, when};
    ASSERT_EQ(utimensat(AT_FDCWD, folder.c_str(), times, 0), 0);
}

TEST(FileLookup, SettledFoldersAreListedAnewOnceChangedOrReplaced) {
    TempDir dir;
    dir.write("Data/Old.txt", "x");
    settle(dir.path());
    settle(dir.file("Data"));
    EXPECT_EQ(platform::findPathNoCase(dir.file("data/old.TXT")), dir.file("Data/Old.txt"));
    EXPECT_EQ(platform::findPathNoCase(dir.file("data/new.txt")), "");

    // A file added since the last look.
    dir.write("Data/NEW.TXT", "x");
    // Writing NEW.TXT gave Data a current stamp. Once that stamp is set back again below, the new
    // name must still be found.
    EXPECT_EQ(platform::findPathNoCase(dir.file("data/new.txt")), dir.file("Data/NEW.TXT"));
    settle(dir.file("Data"));
    EXPECT_EQ(platform::findPathNoCase(dir.file("data/new.txt")), dir.file("Data/NEW.TXT"));

    // Another folder in its place with the very same time stamp.
    struct stat old;
    ASSERT_EQ(::stat(dir.file("Data").c_str(), &old), 0);
    std::filesystem::rename(dir.file("Data"), dir.file("Gone"));
    dir.write("Data/Other.txt", "x");
    // The new Data gets exactly the stamp of the old one, and the parent is set back as well.
    settle(dir.file("Data"), old.st_mtim);
    settle(dir.path());
    // A matching time stamp alone must not bring back the old folder's listing.
    EXPECT_EQ(platform::findPathNoCase(dir.file("data/OTHER.txt")), dir.file("Data/Other.txt"));
    EXPECT_EQ(platform::findPathNoCase(dir.file("data/new.txt")), "");
}

TEST(System, SpecialFoldersFollowXdgRules) {
    // The pointer from getenv may not outlive the setenv calls below, hence the copy.
    const char* old = std::getenv("XDG_DATA_HOME");
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(platform::specialFolder("userappdata"), "/data/home/");
    EXPECT_EQ(platform::specialFolder("userprof"), "/data/home/");
    setenv("XDG_DATA_HOME", "relative/path", 1);
    // Under XDG rules a relative XDG_DATA_HOME is ignored.
    EXPECT_NE(platform::specialFolder("userappdata"), "relative/path/");
    EXPECT_EQ(platform::specialFolder("nosuchfolder"), "");
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(platform::exeDir().back(), '/');
    EXPECT_EQ(platform::tempDir().back(), '/');
}

} // namespace
