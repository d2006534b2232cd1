#pragma once
#include <string>
#include <utility>
#include <vector>

// Something the player must be told and acknowledge: a text of the language, the file or folder it
// speaks of, as a real path (empty for none), and why, a text of the language (empty for none).
struct Notice {
    std::string textKey;
    std::string path;
    std::string reasonKey = {};

    bool operator==(const Notice&) const = default;
};

// What its owner has to tell, kept until the one who shows notices takes it.
class NoticeList {
public:
    void Add(Notice notice) { m_notices.push_back(std::move(notice)); }
    std::vector<Notice> Take() { return std::exchange(m_notices, {}); }
    const std::vector<Notice>& Waiting() const { return m_notices; }

private:
    std::vector<Notice> m_notices;
};

// The texts of the notices, keys of the language's main texts.
inline const std::string NOTICE_GAME_NOT_SAVED = "NOTICE_GAME_NOT_SAVED";
inline const std::string NOTICE_SAVE_DAMAGED = "NOTICE_SAVE_DAMAGED";
inline const std::string NOTICE_PLAYERS_NOT_STORED = "NOTICE_PLAYERS_NOT_STORED";
inline const std::string NOTICE_PLAYERS_NOT_STORED_AT_EXIT = "NOTICE_PLAYERS_NOT_STORED_AT_EXIT";
inline const std::string NOTICE_PLAYERS_DAMAGED = "NOTICE_PLAYERS_DAMAGED";
inline const std::string NOTICE_DATA_FOLDER = "NOTICE_DATA_FOLDER";
inline const std::string NOTICE_SAVES_FOLDER = "NOTICE_SAVES_FOLDER";
inline const std::string NOTICE_LOG = "NOTICE_LOG";
inline const std::string NOTICE_CLOSE_NOT_SAVED = "NOTICE_CLOSE_NOT_SAVED";
inline const std::string NOTICE_OLD_SAVE_KEPT = "NOTICE_OLD_SAVE_KEPT";

// Why a write failed, in words a player can act on: the text key for the system's error number (an
// errno value; 0 when the system gave none).
std::string NoticeReason(int systemError);
// Why nothing can be written into the plain folder (a file name ending in a separator): a file at its
// own path, or the system's reason.
std::string FolderNoticeReason(const std::string& folder);
