#include "game/Notice.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

#include "support/TempDir.h"

namespace {

// What stands in the way of a folder: a file in its place or on the way there.
TEST(FolderNoticeReason, NamesTheFileInTheWay) {
    TempDir t;
    t.write("file", "x");
    EXPECT_EQ(FolderNoticeReason(t.file("file/")), "NOTICE_WHY_IS_A_FILE");
    EXPECT_EQ(FolderNoticeReason(t.file("file/inner/")), "NOTICE_WHY_FILE_IN_PATH");
}

// A folder that exists but takes no files is no file, and a folder that could not be made under it is
// missing for the same reason. Root writes through permissions, so only another user sees these.
TEST(FolderNoticeReason, AFolderThatTakesNoFilesIsDeniedAndSoIsOneMissingUnderIt) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes through permissions";
    TempDir t;
    std::filesystem::create_directory(t.file("shut"));
    std::filesystem::permissions(t.file("shut"),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_EQ(FolderNoticeReason(t.file("shut/")), "NOTICE_WHY_DENIED");
    EXPECT_EQ(FolderNoticeReason(t.file("shut/Saved Games/RVH/")), "NOTICE_WHY_DENIED");
    EXPECT_EQ(FolderNoticeReason(t.file("open/RVH/")), "NOTICE_WHY_NO_FOLDER");
    std::filesystem::permissions(t.file("shut"), std::filesystem::perms::owner_all);
}

} // namespace
