#include "game/Notice.h"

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

std::string FolderNoticeReason(int systemError, bool isFile) {
    return isFile ? "NOTICE_WHY_IS_A_FILE" : NoticeReason(systemError);
}
