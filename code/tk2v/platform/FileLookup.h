#pragma once
#include <ctime>
#include <string>
#include <sys/stat.h>

namespace platform {

// The game data was authored on a case-insensitive file system: finds an existing file or folder
// whose path matches `path` without regard to ASCII case, with "\" counting as "/".
// Returns the real path, or "" when nothing matches.
std::string findPathNoCase(const std::string& path);

// Folder time stamps are coarse (two seconds on some file systems): a change made in the same
// interval as the last one may leave the time stamp as it was, so a fact about a folder's contents
// is kept only while its time stamp is unchanged and was this old when the fact was learnt.
bool settled(const timespec& modified);

// A folder as it stood when a fact about its contents was learnt: the fact holds while the folder
// has neither been replaced nor changed since.
struct FolderStamp {
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};

    static FolderStamp of(const struct stat& st) { return {st.st_dev, st.st_ino, st.st_mtim}; }
    bool holdsFor(const struct stat& st) const {
        return st.st_dev == device && st.st_ino == inode && st.st_mtim.tv_sec == modified.tv_sec &&
               st.st_mtim.tv_nsec == modified.tv_nsec;
    }
};

} // namespace platform
