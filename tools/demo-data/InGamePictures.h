#pragma once
#include "Canvas.h"
#include "Pictures.h"

#include <array>
#include <functional>
#include <string>

// The pictures of play: the panel's parts, the end-of-case banners, and the rooms every
// investigation shares (the map, the evidence box, the cards) with the comic pages.

// The hint marker, drawn in a ring around the thing it points at.
Canvas hintStar();

// The panel's parts, sized and placed as InGame.agui lays the panel out in the column left of the
// room area. The column's background (179 x 768), with the wells of the inventory strip's cells.
Canvas panelBackground();
// The notepad's sheet (162 x 330), ruled off between the case's tasks and the room's.
Canvas notepadSheet();
// The hint button (163 x 40 a band) with its star, and the strip's arrows (48 x 30 a band).
Canvas hintButton();
Canvas panelArrow(bool right);
// Laid over the top of the inventory strip (168 x 52).
Canvas inventoryShadow();
// The personage's face in a round frame, in the colours of their coat and backdrop: the panel's
// photo and the message box's icon.
Canvas portrait(int size, Canvas::Color coat = 0xFF5A4A3A, Canvas::Color backdrop = 0xFF2A3550);
// A title on a framed plate, shown over the room when a case ends.
Canvas banner(PictureFonts& fonts, const char* text);

// The map (845 x 768, the room area), the two places on it, and a place whose search is over. A
// place's name stands at the foot of its plate, readable without the name shown under the pointer.
Canvas mapBackground();
Canvas mapPlace(TextRenderer& font, bool study);
Canvas mapPlaceDone(TextRenderer& font);
void mapPlaceName(Canvas& place, TextRenderer& font, const char* name, Canvas::Color ink);
// The evidence box and the cards room (845 x 768 each).
Canvas boardBackground(Canvas::Color felt);
// A card's place in the cards room, its thumbnail, and the card itself (320 x 280).
Canvas cardSlot();
Canvas cardThumbnail(TextRenderer& font);
Canvas letterCard(PictureFonts& fonts);
// A full-screen comic page (1024 x 768) of two panels, each 944 x kComicPanelH, the first at (40, 40)
// and the second 40 pixels below it: `panel` draws a panel's picture (the page, the panel's index and
// its top) before its caption goes on at its top left.
constexpr int kComicPanelH = 290;
Canvas comicPageOf(PictureFonts& fonts, const std::array<std::string, 2>& captions,
                   const std::function<void(Canvas&, int, int)>& panel);
// The demo's comic page; `page` counts from 1.
Canvas comicPage(PictureFonts& fonts, int page);
