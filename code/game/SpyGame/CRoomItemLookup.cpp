/*
 * Splits an item's full name into its room and item parts at the first colon.
 */
#include "game/SpyGame/CRoomItemLookup.h"

void SplitFullItemName(std::string_view fullName, std::string& room, std::string& item) {
    const size_t colon = fullName.find(':');
    if (colon == std::string_view::npos) {
        item = fullName;
        return;
    }
    room = fullName.substr(0, colon);
    item = fullName.substr(colon + 1);
}
