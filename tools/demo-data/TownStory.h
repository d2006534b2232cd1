#pragma once
#include "DataWriter.h"
#include "Pictures.h"

#include <string>

// The town's story beyond its rooms: the cards its finds become on the Clues board, and the comic
// pages that tie its threads together before the end.

// The town's cards in the shared cards room (`room`, its folder): each find's thumbnail, which the
// room's items.ini stands on the board, and its card (InvCards/<find>.jng), with their pictures put
// on the room's picture list `images`.
void writeTownCards(DataWriter& out, const std::string& room, std::string& images, PictureFonts& fonts);

// The pages of the comic scene "WrapUp" in the town's Comics/ folder.
void writeTownWrapUp(DataWriter& out, const std::string& investigation, PictureFonts& fonts);
