/*
 * Turns a failed write into the language key of a reason a player can act on. NoticeReason maps
 * errno values, and FolderNoticeReason first checks for a plain file standing where the folder
 * should be.
 */
#include "game/Notice.h"

#include "tk2v/file/file.h"

#include <cerrno>

std::string NoticeReason(int systemError) {
    switch (systemError) {
    case ENOSPC:
    case EDQUOT:
        return "NOTICE_WHY_DISK_FULL";
    case EISDIR:
        return "NOTICE_WHY_FOLDER_IN_PLACE";
    case EACCES:
    case EPERM:
        return "NOTICE_WHY_DENIED";
    case EROFS:
        return "NOTICE_WHY_READ_ONLY";
    case ENOTDIR:
        return "NOTICE_WHY_FILE_IN_PATH";
    case ENOENT:
        return "NOTICE_WHY_NO_FOLDER";
    case EIO:
        return "NOTICE_WHY_DISK_ERROR";
    case ENAMETOOLONG:
        return "NOTICE_WHY_NAME_TOO_LONG";
    default:
        return "NOTICE_WHY_UNKNOWN";
    }
}

std::string FolderNoticeReason(const std::string& folder) {
    // Drops the trailing separator so the folder's own path can be tested.
    const std::string path = folder.substr(0, folder.size() - 1);
    if (file_existsPlain(path) && !file_dirExistsPlain(path))
        return "NOTICE_WHY_IS_A_FILE";
    return NoticeReason(file_dirWriteError(folder));
}
