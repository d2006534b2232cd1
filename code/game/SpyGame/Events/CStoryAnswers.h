#pragma once
#include "tk2v/util/types.h"

#include <string>
#include <unordered_map>
#include <vector>

class CStoryWorld;

// The questions the story conditions ask of the investigation (all but the events' own done flags)
// and the answers one walk over the events got. A question is numbered once, the first time it is
// asked, so that a walk asks it at most once however many events share it, and the next walk can
// tell whether anything the last one read has changed by asking again only what that one asked: the
// events are asked on every frame of play, and the world seldom changes between two frames.
class CStoryAnswers {
public:
    enum Kind : u8 { MessageShown, HistoryEmpty, PersonageIs, InInventory, WinItem, ItemVisible };
    // Missing: the item the question names is not in the rooms.
    enum Answer : u8 { No, Yes, Missing };
    struct Question {
        Kind kind = MessageShown;
        std::string personage, room, item;

        bool operator==(const Question& other) const;
    };
    static constexpr u32 Unnumbered = 0xFFFFFFFF;

    CStoryAnswers() = default;
    // The answers refer to the questions where the numbers keep them, which a move leaves in place.
    CStoryAnswers(const CStoryAnswers&) = delete;
    CStoryAnswers& operator=(const CStoryAnswers&) = delete;
    CStoryAnswers(CStoryAnswers&&) = default;
    CStoryAnswers& operator=(CStoryAnswers&&) = default;

    // Equal questions get the same number.
    u32 Number(const Question& question);
    static Answer Ask(const CStoryWorld& world, const Question& question);
    // In a walk, asked of the walk's world the first time and kept to the walk's end; outside a walk,
    // or of another world, asked anew.
    Answer Get(const CStoryWorld& world, u32 number);

    void BeginWalk(const CStoryWorld& world);
    void EndWalk() { m_walking = false; }
    // The last walk asked only `world`, and each question it asked has the answer it got then.
    bool Unchanged(const CStoryWorld& world) const;

private:
    struct Entry {
        const Question* question;
        Answer answer = No;
        u64 walk = 0; // the walk that asked it last
    };

    struct Hash {
        size_t operator()(const Question& question) const;
    };

    static Answer AskWinItem(const CStoryWorld& world, const Question& question);

    std::vector<Entry> m_entries;
    std::unordered_map<Question, u32, Hash> m_numbers;
    std::vector<u32> m_asked; // by the last walk, each once
    const CStoryWorld* m_world = nullptr;
    u64 m_walk = 0;
    bool m_walking = false;
    bool m_askedElsewhere = false;
};
