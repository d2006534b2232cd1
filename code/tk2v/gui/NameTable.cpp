#include "tk2v/gui/NameTable.h"

#include <atomic>
#include <memory>
#include <utility>
#include <vector>

namespace GUI {

// Made once and never changed, so tables on any thread read it freely; the lists one name longer are
// linked in without a lock, and all live as long as the program.
class NameTable::List {
public:
    List() { Index(); }
    List(const List& shorter, std::string_view name) : m_names(shorter.m_names), m_keys(shorter.m_keys) {
        m_names.emplace_back(name);
        m_keys.emplace_back(name);
        Index();
    }
    ~List() {
        for (List* longer = m_longer.load(std::memory_order_acquire); longer;)
            delete std::exchange(longer, longer->m_next);
    }
    List(const List&) = delete;
    List& operator=(const List&) = delete;

    // This list with the name added; null when the name is there already.
    const List* Longer(std::string_view name) const;
    size_t FindLetters(std::string_view name) const;

    std::vector<std::string> m_names;
    std::vector<Key> m_keys;
    std::vector<u16> m_slots;
    size_t m_mask = 0;

private:
    void Index();

    // The lists made from this one, each one name longer, the last made first.
    mutable std::atomic<List*> m_longer{nullptr};
    List* m_next = nullptr;
};

const NameTable::List* NameTable::List::Longer(std::string_view name) const {
    // Up to 16 bytes a name is its key, which compares without a call.
    const Key key(name);
    const bool keyed = name.size() <= 16;
    List* first = m_longer.load(std::memory_order_acquire);
    std::unique_ptr<List> made;
    for (;;) {
        for (List* longer = first; longer; longer = longer->m_next)
            if (keyed ? longer->m_keys.back() == key : longer->m_names.back() == name)
                return longer;
        if (!made) {
            // The slots number names in 16 bits. The search by letters finds any name there, in any case.
            if (FindLetters(name) != npos || m_names.size() >= Free)
                return nullptr;
            made = std::make_unique<List>(*this, name);
        }
        // Another thread may link a list in meanwhile, perhaps with this very name: it is searched too.
        made->m_next = first;
        if (m_longer.compare_exchange_weak(first, made.get(), std::memory_order_release,
                                           std::memory_order_acquire))
            return made.release();
    }
}

size_t NameTable::List::FindLetters(std::string_view name) const {
    for (size_t i = Key(name).Hash() & m_mask;; i = (i + 1) & m_mask) {
        const u16 slot = m_slots[i];
        if (slot == Free)
            return npos;
        if (NoCaseEqual(m_names[slot], name))
            return slot;
    }
}

void NameTable::List::Index() {
    size_t size = 16;
    while (size < 2 * m_names.size())
        size *= 2;
    m_slots.assign(size, Free);
    m_mask = size - 1;
    for (size_t n = 0; n < m_names.size(); ++n) {
        size_t i = m_keys[n].Hash() & m_mask;
        while (m_slots[i] != Free)
            i = (i + 1) & m_mask;
        m_slots[i] = u16(n);
    }
}

NameTable::NameTable() {
    static const List empty;
    Use(empty);
}

void NameTable::Use(const List& list) {
    m_list = &list;
    m_slots = list.m_slots.data();
    m_keys = list.m_keys.data();
    m_mask = list.m_mask;
}

size_t NameTable::FindLetters(std::string_view name) const {
    return m_list->FindLetters(name);
}

bool NameTable::Add(std::string_view name) {
    const List* longer = m_list->Longer(name);
    if (!longer)
        return false;
    Use(*longer);
    return true;
}

const std::string& NameTable::Name(size_t number) const {
    return m_list->m_names[number];
}

size_t NameTable::Size() const {
    return m_list->m_names.size();
}

} // namespace GUI
