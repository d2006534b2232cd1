#include "tk2v/gui/NameTable.h"

namespace GUI {

size_t NameTable::FindLetters(std::string_view name) const {
    for (size_t i = Key(name).Hash() & m_mask;; i = (i + 1) & m_mask) {
        const u16 slot = m_slots[i];
        if (slot == Free)
            return npos;
        if (NoCaseEqual(m_names[slot], name))
            return slot;
    }
}

bool NameTable::Add(std::string_view name) {
    // The slots number names in 16 bits. The search by letters finds any name there, in any case.
    if (FindLetters(name) != npos || m_names.size() >= Free)
        return false;
    m_names.emplace_back(name);
    m_keys.emplace_back(name);
    if (m_slots.size() < 2 * m_names.size())
        Reserve(m_names.size());
    else
        Insert(m_names.size() - 1);
    return true;
}

void NameTable::Reserve(size_t count) {
    size_t size = 16;
    while (size < 2 * count)
        size *= 2;
    m_names.reserve(count);
    m_keys.reserve(count);
    if (size <= m_slots.size())
        return;
    m_slots.assign(size, Free);
    m_mask = size - 1;
    for (size_t n = 0; n < m_names.size(); ++n)
        Insert(n);
}

void NameTable::Insert(size_t number) {
    size_t i = m_keys[number].Hash() & m_mask;
    while (m_slots[i] != Free)
        i = (i + 1) & m_mask;
    m_slots[i] = u16(number);
}

} // namespace GUI
