#pragma once
#include <ctime>
#include <string>

namespace platform {

// The game data was authored on a case-insensitive file system: finds an existing file or folder
// whose path matches `path` without regard to ASCII case, with "\" counting as "/".
// Returns the real path, or "" when nothing matches.
std::string findPathNoCase(const std::string& path);

// Folder time stamps are coarse (two seconds on some file systems): a change made in the same
// interval as the last one may leave the time stamp as it was, so a fact about a folder's contents
// is kept only while its time stamp is unchanged and was this old when the fact was learnt.
bool settled(const timespec& modified);

} // namespace platform
