#pragma once
#include <string>
#include <utility>
#include <vector>

// Something the player must be told and acknowledge: a text of the language and the file or folder it
// speaks of, as a real path (empty for none).
struct Notice {
    std::string textKey;
    std::string path;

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
