/*
 * Parses ini-like text into a vector of sections, each keeping its entries in file order, and
 * serves them by name or through a cursor made of a section index and a key index. load and
 * loadIfExists reset with start, send every line of the file and its includes through parseLine,
 * then call first so the first section is current. Includes are parsed inline into the same list.
 * Getters that go through currentValue log a miss; findValue and hasKey stay silent.
 */
#include "tk2v/file/aOptionsFile.h"

#include "tk2v/file/aFileBuffer.h"
#include "tk2v/file/aStringList.h"
#include "tk2v/util/log.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {
constexpr size_t npos = std::string_view::npos;
constexpr std::string_view IncludeWord = "#include";
constexpr std::string_view KeySeparators = " =";

// Every stored name, key and value passes through here, so a 2000-character value keeps only its
// first 1023 characters.
std::string token(std::string_view text) {
    return std::string(text.substr(0, aOptionsFile::MaxToken));
}

bool isListSeparator(char c) {
    return c == ',' || c == ' ';
}

// Calls `piece` with each piece of a list value, its separators left out. A loop of its own: the
// string search for either of two characters looks each character up in the set by a call.
template <class Piece> void forEachPiece(std::string_view value, Piece piece) {
    // The list is cut to MaxToken before splitting, and runs of separators are skipped whole, so
    // "1, 2,,3" gives the pieces "1", "2" and "3" and never an empty piece.
    const std::string_view text = value.substr(0, aOptionsFile::MaxToken);
    size_t pos = 0;
    for (;;) {
        while (pos < text.size() && isListSeparator(text[pos]))
            ++pos;
        if (pos == text.size())
            return;
        const size_t start = pos;
        while (pos < text.size() && !isListSeparator(text[pos]))
            ++pos;
        piece(text.substr(start, pos - start));
    }
}

template <class Entries> auto findEntry(Entries& entries, std::string_view key) {
    const auto it = std::find_if(entries.begin(), entries.end(), [&](auto& e) { return e.key == key; });
    return it == entries.end() ? nullptr : &*it;
}
} // namespace

void aOptionsFile::load(const std::string& fileName) {
    // Parsing leaves the cursor at None; first then points it at section 0 once every include is
    // in.
    start();
    parseFile(fileName, 0);
    first();
}

bool aOptionsFile::loadIfExists(const std::string& fileName) {
    start();
    aFileBuffer file;
    const bool exists = file.loadIfExists(fileName);
    aStringList lines;
    // When nothing was read, parseLines runs over no lines, so the object ends with no sections
    // and the cursor at the end.
    if (file.isLoaded())
        lines.parse(file.getData(), file.getSize());
    parseLines(fileName, lines, 0);
    first();
    return exists;
}

void aOptionsFile::start() {
    clear();
    m_inSection = false;
    // The count covers the whole load, so MaxIncludes bounds the includes of all files together,
    // not per file.
    m_includes = 0;
}

void aOptionsFile::clear() {
    m_sections.clear();
    m_section = None;
    m_key = None;
}

void aOptionsFile::addSection(const std::string& name) {
    m_sections.push_back({name, {}});
}

void aOptionsFile::parseFile(const std::string& fileName, i32 depth) {
    parseLines(fileName, aStringList(fileName), depth);
}

void aOptionsFile::parseLines(const std::string& fileName, const aStringList& lines, i32 depth) {
    for (const std::string& line : lines.lines())
        parseLine(fileName, line, depth);
}

void aOptionsFile::parseLine(const std::string& fileName, std::string_view line, i32 depth) {
    // Only the space character is skipped: a tab before a key belongs to the key.
    const size_t start = line.find_first_not_of(' ');
    if (start == npos || line[start] == ';')
        return;
    const std::string_view text = line.substr(start);
    // This is tested before the header check and matches any text that starts with the word, so
    // "#includeX" is also taken as an include.
    if (text.starts_with(IncludeWord)) {
        includeFile(text, depth);
    } else if (text[0] == '[') {
        openSection(text.substr(1));
    } else if (!m_inSection || m_sections.empty()) {
        log("aOptionsFile. Incorrect file: " + fileName);
    } else {
        addEntry(text);
    }
}

void aOptionsFile::addEntry(std::string_view text) {
    // Key and value may be joined by any run of blanks and equals signs; the value is raw up to ";".
    const size_t keyEnd = text.find_first_of(KeySeparators);
    // For "speed = 12 ; fast" the key is "speed" and the value "12 " with its trailing blank. For
    // "speed" alone, keyEnd is npos, so the whole line becomes the key and the value is empty.
    const size_t valueStart = text.find_first_not_of(KeySeparators, keyEnd);
    const std::string_view rest = valueStart == npos ? std::string_view() : text.substr(valueStart);
    m_sections.back().entries.push_back(
        {token(text.substr(0, keyEnd)), token(rest.substr(0, rest.find(';')))});
}

void aOptionsFile::includeFile(std::string_view line, i32 depth) {
    // The text after the first double quote up to the next one; no quote gives an empty name.
    const size_t open = line.find('"', IncludeWord.size());
    std::string fileName;
    if (open != npos) {
        const std::string_view rest = line.substr(open + 1);
        fileName = token(rest.substr(0, rest.find('"')));
    }
    // The name is read before the bounds check so the log line can show which include was refused.
    // depth counts nesting along one chain of includes, while m_includes counts every include in
    // the load.
    if (depth >= MaxIncludeDepth || m_includes >= MaxIncludes) {
        log("aOptionsFile. Incorrect file: " + fileName);
        return;
    }
    ++m_includes;
    // The included lines are parsed at once, so their sections and entries take the place of the
    // include line.
    parseFile(fileName, depth + 1);
}

void aOptionsFile::openSection(std::string_view header) {
    // The name runs from after "[" to the first "]", or to the end of the line when there is none;
    // blanks inside the brackets are kept, and text after "]" is ignored.
    addSection(token(header.substr(0, header.find(']'))));
    m_inSection = true;
}

void aOptionsFile::first() {
    m_section = m_sections.empty() ? None : 0;
    m_key = None;
}

void aOptionsFile::nextSection() {
    if (isEnd())
        return;
    m_section = m_section + 1 < m_sections.size() ? m_section + 1 : None;
    m_key = None;
}

bool aOptionsFile::selectSection(const std::string& name) {
    const Section* found = findSection(name);
    if (!found)
        return false;
    // The index is the pointer's distance from the vector's start; with duplicate names, the first
    // section wins.
    m_section = size_t(found - m_sections.data());
    m_key = None;
    return true;
}

std::string aOptionsFile::getSectionName() const {
    return isEnd() ? std::string() : current()->name;
}

const aOptionsFile::Section* aOptionsFile::findSection(const std::string& name) const {
    const auto it =
        std::find_if(m_sections.begin(), m_sections.end(), [&](const Section& s) { return s.name == name; });
    return it == m_sections.end() ? nullptr : &*it;
}

bool aOptionsFile::firstKey() {
    if (isEnd())
        return false;
    // The key index becomes 0 even in a section with no entries; isKeysEnd then reports the end at
    // once.
    m_key = 0;
    return true;
}

bool aOptionsFile::nextKey() {
    if (isKeysEnd())
        return false;
    ++m_key;
    return true;
}

bool aOptionsFile::isKeysEnd() const {
    return currentKey() == nullptr;
}

const aOptionsFile::Entry* aOptionsFile::currentKey() const {
    const Section* section = current();
    return section && m_key < section->entries.size() ? &section->entries[m_key] : nullptr;
}

std::string aOptionsFile::getKeyName() const {
    const Entry* entry = currentKey();
    return entry ? entry->key : std::string();
}

std::string aOptionsFile::getKeyValue() const {
    const Entry* entry = currentKey();
    return entry ? entry->value : std::string();
}

bool aOptionsFile::hasKey(const std::string& key) const {
    return findValue(key) != nullptr;
}

const std::string* aOptionsFile::findValue(std::string_view key) const {
    const Section* section = current();
    const Entry* entry = section ? findEntry(section->entries, key) : nullptr;
    return entry ? &entry->value : nullptr;
}

bool aOptionsFile::hasSectionKey(const std::string& section, const std::string& key) const {
    // Every section of that name is searched, unlike getValue, which reads only the first, so a
    // key found in a later duplicate section also counts.
    return std::any_of(m_sections.begin(), m_sections.end(),
                       [&](const Section& s) { return s.name == section && findEntry(s.entries, key); });
}

const std::string* aOptionsFile::currentValue(const std::string& key) const {
    const Section* section = current();
    if (!section) {
        log("aOptionsFile. Error get key \"%s\" from unspecified current section!", key.c_str());
        return nullptr;
    }
    const Entry* entry = findEntry(section->entries, key);
    if (!entry) {
        log("aOptionsFile. Cannot find key \"%s\" in current section!", key.c_str());
        return nullptr;
    }
    return &entry->value;
}

std::string aOptionsFile::getString(const std::string& key) const {
    const std::string* value = currentValue(key);
    return value ? *value : std::string();
}

i32 aOptionsFile::getInt(const std::string& key) const {
    const std::string* value = currentValue(key);
    // A missing key and a value of "0" both give 0; the miss shows only in the log.
    return value ? toInt(*value) : 0;
}

std::string aOptionsFile::getValue(const std::string& section, const std::string& key) const {
    const Section* found = findSection(section);
    if (!found) {
        log("aOptionsFile. Cannot find section: [" + section + "]");
        return std::string();
    }
    const Entry* entry = findEntry(found->entries, key);
    if (!entry) {
        log("aOptionsFile. Cannot find key: [" + section + "]." + key);
        return std::string();
    }
    return entry->value;
}

void aOptionsFile::getStringList(std::vector<std::string>& out, const std::string& key) const {
    if (const std::string* value = currentValue(key))
        splitList(out, *value);
}

void aOptionsFile::getIntList(std::vector<i32>& out, const std::string& key) const {
    // Each piece goes through toInt, so a non-numeric piece such as "a" appends 0 instead of being
    // skipped.
    if (const std::string* value = currentValue(key))
        forEachPiece(*value, [&](std::string_view piece) { out.push_back(toInt(std::string(piece))); });
}

void aOptionsFile::getValueList(std::vector<std::string>& out, const std::string& section,
                                const std::string& key) const {
    // A missing section or key gives an empty string, which splits into no pieces, so out is left
    // unchanged.
    splitList(out, getValue(section, key));
}

// Like atoi, but a number out of range gives the nearest int instead of undefined behaviour.
i32 aOptionsFile::toInt(const std::string& value) {
    // strtol stops at the first character that is not part of the number, so "12px" gives 12 and
    // "abc" gives 0. Where long is 64 bits, "3000000000" is clamped to INT_MAX.
    const long number = std::strtol(value.c_str(), nullptr, 10);
    return i32(std::clamp<long>(number, INT_MIN, INT_MAX));
}

void aOptionsFile::splitList(std::vector<std::string>& out, std::string_view value) {
    forEachPiece(value, [&](std::string_view piece) { out.emplace_back(piece); });
}

void aOptionsFile::setValue(const std::string& section, const std::string& key, const std::string& value) {
    bool found = false;
    // Every section of that name is updated, so duplicate sections stay in step; within each one,
    // only the first entry of the key changes.
    for (Section& s : m_sections) {
        if (s.name != section)
            continue;
        found = true;
        if (Entry* entry = findEntry(s.entries, key))
            entry->value = value;
        else
            s.entries.push_back({key, value});
    }
    if (!found)
        log("aOptionsFile. Cannot find section for set: " + section);
}

void aOptionsFile::appendValue(const std::string& section, const std::string& key, const std::string& value) {
    // The search runs from the back, so the entry joins the section of that name that appears last
    // in the file.
    const auto last = std::find_if(m_sections.rbegin(), m_sections.rend(),
                                   [&](const Section& s) { return s.name == section; });
    if (last == m_sections.rend()) {
        log("aOptionsFile. Cannot find section for set: " + section);
        return;
    }
    last->entries.push_back({key, value});
}
