#pragma once
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// The message of a log line, without its time stamp ("h..h:mm:ss.mmm", the hours as many digits as
// they take, then a tab); none for a line that does not start with a stamp.
std::optional<std::string> stampedMessage(const std::string& line);

// Routes the engine log into a temporary file for the lifetime of the object.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    // The messages logged so far, without their time stamps.
    std::vector<std::string> messages() const;
    bool contains(const std::string& message) const;
    void clear();

private:
    std::FILE* m_file;
    std::FILE* m_previous;
};
