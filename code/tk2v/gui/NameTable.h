#pragma once
#include "tk2v/util/types.h"

#include <cstring>
#include <string>
#include <string_view>

namespace GUI {

// Every name table of the toolkit and every keyword compares without regard to ASCII letter case.
bool NoCaseEqual(std::string_view a, std::string_view b);

// Names numbered in the order they were added, found without regard to ASCII letter case through a
// hash of their lower-case forms. Widgets look their properties and events up by name all the time,
// so a lookup is written here, whole, for its callers to take in without a call: a name that comes
// as it was added is found by comparing two words and the size, and only a long name, one in other
// letter case or one not there at all goes on to a search that compares letters.
//
// Every widget of a class adds the same names in the same order, and a script makes thousands of
// widgets: the tables share their names. A table points at a list of names kept for the program's
// life, and adding a name moves it to the list one name longer, made the first time any table adds
// that name to that list. Adding is then a search of the lists made from the one the table points at,
// which each add only once, and a table owns nothing. Each list holds all its names, so n names added
// one after another make lists of n(n + 1) / 2 names in all: made for the tens of names a class
// declares, not for thousands.
class NameTable {
public:
    static constexpr size_t npos = size_t(-1);

    NameTable();

    // The number the name was added under, or npos.
    size_t Find(std::string_view name) const {
        const size_t number = FindQuick(name);
        return number != npos ? number : FindLetters(name);
    }
    // The number of a name of up to 16 bytes that comes byte for byte as it was added, found without
    // a call; npos for any other name, which Find() looks for.
    size_t FindQuick(std::string_view name) const {
        if (name.size() > 16)
            return npos;
        const Key key(name);
        for (size_t i = key.Hash() & m_mask;; i = (i + 1) & m_mask) {
            const u16 slot = m_slots[i];
            if (slot == Free)
                return npos;
            if (m_keys[slot] == key)
                return slot;
        }
    }
    // Adds the name under the number Size(); false, adding nothing, when it is there already.
    bool Add(std::string_view name);
    const std::string& Name(size_t number) const;
    size_t Size() const;

private:
    // A name's size and bytes as two words: its first and last eight, or below eight bytes its first
    // and last four in one word, or for fewer than four its bytes. Up to 16 bytes the words hold every
    // byte of it, so two names of one size up to that are equal when their words are.
    struct Key {
        explicit Key(std::string_view name) : size(name.size()) {
            const char* p = name.data();
            if (size >= 8) {
                std::memcpy(&head, p, 8);
                std::memcpy(&tail, p + size - 8, 8);
            } else if (size >= 4) {
                u32 first, last;
                std::memcpy(&first, p, 4);
                std::memcpy(&last, p + size - 4, 4);
                head = first | u64(last) << 32;
            } else if (size > 0) {
                head = u8(p[0]) | u32(u8(p[size / 2])) << 8 | u32(u8(p[size - 1])) << 16;
            }
        }
        // Of the first word and the size: names of a widget differ early, or in length. Bit 5 set in
        // every byte folds case for letters; the other characters it touches only collide, and every
        // hit is checked by comparing the names. The product's high half mixes every bit.
        u32 Hash() const {
            return u32((((head | 0x2020202020202020ull) ^ size) * 0x9E3779B97F4A7C15ull) >> 32);
        }
        // For names of up to 16 bytes: byte for byte.
        bool operator==(const Key&) const = default;

        u64 head = 0, tail = 0;
        size_t size;
    };
    // The shared names, their keys and their slots.
    class List;
    static constexpr u16 Free = 0xFFFF;

    // Find() for a name longer than 16 bytes or in other letter case than it was added in; it finds
    // any name, only more slowly.
    size_t FindLetters(std::string_view name) const;
    void Use(const List& list);

    const List* m_list;
    // The list's, kept here so that a lookup reads them where it reads the table: open addressing, at
    // most half full, the names' numbers or Free; the keys by the names' numbers.
    const u16* m_slots;
    const Key* m_keys;
    size_t m_mask;
};

} // namespace GUI
