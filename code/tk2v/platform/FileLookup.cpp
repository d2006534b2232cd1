#include "tk2v/platform/FileLookup.h"

#include <dirent.h>
#include <mutex>
#include <strings.h>
#include <sys/stat.h>
#include <unordered_map>

namespace platform {
namespace {

// More folders than game data has; past it the remembered listings start over.
constexpr size_t kMaxListings = 512;

bool exists(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0;
}

std::string folded(std::string name) {
    for (char& c : name)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return name;
}

// A settled folder's entries, by their names in lower case, each the first entry listed with it.
// Game data is looked up in the same folders again and again, and a packed game misses every plain
// lookup, each of which would otherwise list a folder.
struct Listing {
    FolderStamp stamp;
    std::unordered_map<std::string, std::string> entries;
};

struct Listings {
    std::mutex mutex;
    std::unordered_map<std::string, Listing> byFolder;
};

// Never destroyed: files may be looked up while statics are torn down.
Listings& listings() {
    static auto* all = new Listings;
    return *all;
}

// The entry of the open folder named `name` without regard to case, or "" when there is none.
std::string scanEntries(DIR* d, const std::string& name) {
    while (dirent* e = readdir(d))
        if (strcasecmp(e->d_name, name.c_str()) == 0)
            return e->d_name;
    return {};
}

// The settled folder's listing, remembered, or null when it cannot be listed.
const Listing* listingOf(const std::string& folder, const struct stat& st) {
    std::unordered_map<std::string, Listing>& byFolder = listings().byFolder;
    if (auto it = byFolder.find(folder); it != byFolder.end() && it->second.stamp.holdsFor(st))
        return &it->second;
    DIR* d = opendir(folder.c_str());
    if (!d)
        return nullptr;
    Listing listing{FolderStamp::of(st), {}};
    while (dirent* e = readdir(d))
        listing.entries.emplace(folded(e->d_name), e->d_name);
    closedir(d);
    if (byFolder.size() >= kMaxListings && !byFolder.count(folder))
        byFolder.clear();
    return &(byFolder[folder] = std::move(listing));
}

// The entry of `dir` named `name` without regard to case, or "" when there is none.
std::string matchEntry(const std::string& dir, const std::string& name) {
    const std::string folder = dir.empty() ? "." : dir;
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return {};
    if (settled(st.st_mtim)) {
        std::lock_guard lock(listings().mutex);
        if (const Listing* listing = listingOf(folder, st)) {
            auto it = listing->entries.find(folded(name));
            return it == listing->entries.end() ? std::string() : it->second;
        }
        return {};
    }
    DIR* d = opendir(folder.c_str());
    if (!d)
        return {};
    std::string found = scanEntries(d, name);
    closedir(d);
    return found;
}

} // namespace

bool settled(const timespec& modified) {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec - modified.tv_sec > 3;
}

std::string findPathNoCase(const std::string& path) {
    std::string p = path;
    for (char& c : p)
        if (c == '\\')
            c = '/';
    if (p.empty())
        return {};
    if (exists(p))
        return p;
    // The common miss: the folder is there as named and only the last part is not.
    if (const size_t sep = p.rfind('/'); sep != std::string::npos && sep > 0 && sep + 1 < p.size() &&
                                         p[sep - 1] != '/' && exists(p.substr(0, sep))) {
        const std::string folder = p.substr(0, sep + 1);
        const std::string entry = matchEntry(folder, p.substr(sep + 1));
        return !entry.empty() && exists(folder + entry) ? folder + entry : std::string();
    }

    std::string result = p[0] == '/' ? "/" : "";
    size_t pos = p[0] == '/' ? 1 : 0;
    while (pos <= p.size()) {
        size_t next = p.find('/', pos);
        if (next == std::string::npos)
            next = p.size();
        std::string part = p.substr(pos, next - pos);
        if (!part.empty()) {
            std::string dir = result;
            std::string candidate = dir + part;
            if (!exists(candidate)) {
                std::string entry = matchEntry(dir, part);
                if (entry.empty())
                    return {};
                candidate = dir + entry;
            }
            result = candidate;
            if (next < p.size())
                result += '/';
        }
        pos = next + 1;
    }
    return exists(result) ? result : std::string();
}

} // namespace platform
