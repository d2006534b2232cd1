/*
 * Compares names without regard to ASCII letter case and stores a PropertySet's records in the
 * order their names were added, so a record's index is always its name's number in the table. Get
 * and SetByLetters find that number through the full NameTable search and read or write the record
 * there.
 */
#include "tk2v/gui/PropertySet.h"

#include "tk2v/util/log.h"

namespace GUI {

namespace {

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

} // namespace

bool NoCaseEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    // The same bytes need no folding. Only A to Z fold; every other byte, 128 and up included,
    // must match exactly.
    if (a == b)
        return true;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

bool NoCaseLess::operator()(std::string_view a, std::string_view b) const {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        // Compared as unsigned bytes after folding; a shorter name that is a prefix comes first,
        // so "ab" sorts before "AbC".
        const unsigned char ca = u8(lower(a[i])), cb = u8(lower(b[i]));
        if (ca != cb)
            return ca < cb;
    }
    return a.size() < b.size();
}

void PropertySet::ClearChanged() {
    for (Property* record : m_records)
        record->changed = false;
}

void PropertySet::SetByLetters(std::string_view name, const std::string& value) {
    const size_t n = m_names.Find(name);
    if (n == NameTable::npos)
        return log("PropertySet::Set - property '%.*s' not found", int(name.size()), name.data());
    Assign(*m_records[n], value);
}

std::string PropertySet::Get(std::string_view name) const {
    const size_t n = m_names.Find(name);
    if (n == NameTable::npos) [[unlikely]] {
        log("PropertySet::Get - property '%.*s' not found", int(name.size()), name.data());
        return {};
    }
    return m_records[n]->value;
}

void PropertySet::AddProperty(std::string_view name, Property* record) {
    if (!record)
        return;
    // The name goes in first, so a refused name leaves the records untouched and keeps index and
    // number in step.
    if (!m_names.Add(name)) {
        log("PropertySet::AddProperty - property '%.*s' already exists", int(name.size()), name.data());
        return;
    }
    // Room for what a widget declares, made once rather than grown step by step.
    if (m_records.empty())
        m_records.reserve(kUsualProperties);
    m_records.push_back(record);
}

} // namespace GUI
