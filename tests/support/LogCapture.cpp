/*
 * Routes the engine log into a temporary file while a LogCapture lives and reads it back as
 * messages without their time stamps. Only a line that opens with a stamp starts an entry; clear()
 * swaps in a fresh file so later reads miss earlier messages.
 */
#include "support/LogCapture.h"

#include "tk2v/util/log.h"

#include <algorithm>

std::optional<std::string> stampedMessage(const std::string& line) {
    const auto digitsAt = [&line](size_t from, size_t count) {
        return from + count <= line.size() &&
               std::all_of(line.begin() + long(from), line.begin() + long(from + count),
                           [](char c) { return c >= '0' && c <= '9'; });
    };
    size_t colon = 0; // after the hours' digits
    while (digitsAt(colon, 1))
        ++colon;
    // For "12:03:04.567\tHi" the digits end at colon 2, the checks pass, and the message starts at
    // 13: "Hi". Fewer than two hour digits is no stamp.
    const bool stamped = colon >= 2 && line.size() > colon + 10 && line[colon] == ':' &&
                         digitsAt(colon + 1, 2) && line[colon + 3] == ':' && digitsAt(colon + 4, 2) &&
                         line[colon + 6] == '.' && digitsAt(colon + 7, 3) && line[colon + 10] == '\t';
    if (!stamped)
        return std::nullopt;
    return line.substr(colon + 11);
}

LogCapture::LogCapture() : m_file(std::tmpfile()), m_previous(a_logFile()) {
    a_logSetFile(m_file);
}

LogCapture::~LogCapture() {
    a_logSetFile(m_previous);
    std::fclose(m_file);
}

std::vector<std::string> LogCapture::messages() const {
    std::vector<std::string> out;
    std::fflush(m_file);
    // The read position is restored after reading, so the log's later writes still go to the end
    // of the file.
    long pos = std::ftell(m_file);
    std::rewind(m_file);
    std::string all;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, m_file)) > 0)
        all.append(buf, n);
    std::fseek(m_file, pos, SEEK_SET);
    // A message may itself hold line breaks; a new entry starts only with a time stamp.
    size_t start = 0;
    while (start < all.size()) {
        size_t nl = all.find('\n', start);
        std::string line = all.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (std::optional<std::string> message = stampedMessage(line))
            out.push_back(*message);
        else if (!out.empty())
            out.back() += "\n" + line;
        if (nl == std::string::npos)
            break;
        start = nl + 1;
    }
    return out;
}

bool LogCapture::contains(const std::string& message) const {
    auto m = messages();
    return std::find(m.begin(), m.end(), message) != m.end();
}

void LogCapture::clear() {
    std::fflush(m_file);
    // A fresh file keeps old lines out of the next look.
    std::FILE* f = std::tmpfile();
    // The log is moved to the new file before the old one is closed.
    a_logSetFile(f);
    std::fclose(m_file);
    m_file = f;
}
