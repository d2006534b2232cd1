#pragma once
#include <cstddef>
#include <string>

// Narrow/wide conversions for player-visible text. Wide strings hold 16-bit code units.

// UTF-8 without four-byte sequences; a malformed or cut sequence ends the text there.
std::wstring str_utf8ToWString(const std::string& text);
std::wstring str_utf8ToWStringN(const char* bytes, size_t length);
// A file path as the player reads it: the system's UTF-8 decoded whole. A byte that starts no whole
// character, and a character beyond 16 bits, each become U+FFFD, and the rest of the path follows.
std::wstring str_pathToWString(const std::string& path);

// Windows-1251 bytes to wide and back; a character outside the code page narrows to "?".
std::wstring str_toWString(const std::string& text);
std::string str_toString(const std::wstring& text);
