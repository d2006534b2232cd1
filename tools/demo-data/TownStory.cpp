/*
 * Draws the town's finds and the wrap-up comic, and writes them out. Each find's picture comes
 * from its own drawing function and is bundled with its texts in a Find. writeTownCards turns
 * every Find into a small board thumbnail and a full card. writeTownWrapUp builds two comic pages
 * through comicPageOf, whose callback picks one of four scene drawings by page and panel and wraps
 * that panel's words beside it. writeWrapped sets the running text for both the cards and the
 * panels.
 */
#include "TownStory.h"

#include "HubRoom.h"
#include "InGamePictures.h"

#include <array>
#include <cctype>
#include <cmath>
#include <sstream>
#include <vector>

namespace {

using Color = Canvas::Color;

constexpr Color kPaper = 0xFFF0E6CC, kInk = 0xFF2A2A3A, kPen = 0xFF1A2A6A, kBrass = 0xFF8C7040;
constexpr Color kDimGold = 0xFFC8A050, kGold = 0xFFD8B050, kCream = 0xFFF4E8C8;

// `text` broken into lines no wider than `width`, written from (x, y) down; returns the y below.
int writeWrapped(Canvas& c, TextRenderer& font, int x, int y, int width, const std::string& text, Color ink) {
    // Words are read with >>, so runs of spaces and line breaks collapse to single spaces. A word
    // wider than `width` on its own is never split; it gets a line to itself. Empty text draws
    // nothing and returns `y` unchanged.
    std::istringstream words(text);
    std::string line;
    // The lambda changes `y` by reference, so the value returned is the top of the line after the
    // last one drawn; lines step lineHeight + 3.
    const auto flush = [&] {
        font.draw(c, x, y, line, ink);
        y += font.lineHeight() + 3;
        line.clear();
    };
    for (std::string word; words >> word;) {
        const std::string longer = line.empty() ? word : line + " " + word;
        // The `!line.empty()` test lets a line's first word in even when it alone is too wide;
        // without it, flush would draw an empty line and loop no further.
        if (!line.empty() && font.textWidth(longer) > width)
            flush();
        line = line.empty() ? word : line + " " + word;
    }
    if (!line.empty())
        flush();
    return y;
}

// ---- The finds ----

Canvas note(TextRenderer& font) {
    // The paper is a slightly skewed quadrilateral with a red pin at its top. Its three lines are
    // broken by hand and step lineHeight + 4, not wrapped.
    Canvas c(200, 110, 0);
    c.fillPolygon({6, 8, 194, 0, 200, 100, 0, 110}, 0xFFF8F0DC);
    c.fillCircle(100, 10, 6, 0xFF9A2A22);
    int y = 24;
    for (const char* line : {"The harbour case ends", "in this town. Win the", "cafe's ticket."}) {
        font.draw(c, 16, y, line, kPen);
        y += font.lineHeight() + 4;
    }
    return c;
}

// A signet ring, a T cut into its red stone.
Canvas signetRing(TextRenderer& font) {
    Canvas c(120, 120, 0);
    c.fillRing(60, 72, 40, 30, kGold);
    c.fillEllipse(60, 34, 30, 24, 0xFF8A7030);
    c.fillEllipse(60, 34, 24, 18, 0xFF8A1A2A);
    // Subtracting half a line height from the stone's centre y centres the letter vertically on
    // the red stone.
    font.drawCentered(c, 60, 34 - font.lineHeight() / 2, "T", kGold);
    return c;
}

Canvas patrolReport(TextRenderer& font) {
    Canvas c(190, 120, 0);
    c.fillRect(0, 0, 190, 120, 0xFFF8F8F2);
    font.draw(c, 10, 8, "NIGHT PATROL", kInk);
    c.fillRect(10, 28, 170, 2, 0xFF9098A8);
    int y = 36;
    for (const char* line : {"A boat left the harbour", "without lights."}) {
        font.draw(c, 10, y, line, kInk);
        y += font.lineHeight() + 4;
    }
    return c;
}

Canvas earring() {
    Canvas c(90, 130, 0);
    c.fillRing(45, 18, 14, 10, kGold);
    c.radialGlow(45, 80, 45, 0x80C0F0FF);
    c.fillPolygon({45, 34, 72, 76, 45, 124, 18, 76}, 0xFFB8E8FF);
    c.fillPolygon({45, 34, 72, 76, 45, 76}, 0xFFE8F8FF);
    return c;
}

Canvas boatTicket(TextRenderer& font) {
    Canvas c(210, 100, 0);
    c.fillRoundRect(0, 0, 210, 100, 6, 0xFFB8AC90);
    c.fillRoundRect(2, 2, 206, 96, 5, 0xFFFAF2DE);
    // Perforation down x = 160: circles at y = 6, 18, … 90, eight in all, in the border colour.
    for (int y = 6; y < 100; y += 12)
        c.fillCircle(160, float(y), 3, 0xFFB8AC90);
    c.fillRect(10, 70, 140, 6, 0xFFB02030);
    font.draw(c, 12, 10, "BOAT TICKET", kInk);
    font.draw(c, 12, 38, "Tuesday", kPen);
    return c;
}

Canvas liftedPrint() {
    Canvas c(150, 120, 0);
    c.fillRoundRect(0, 0, 150, 120, 4, 0xC0E8F0F4);
    // Radii 44, 38, 32, 26, 20, 14, 8 give seven rings; scaled by 0.8, they run from 35.2 down to
    // 6.4, each 2.5 thick, like the whorl of a thumbprint.
    for (float r = 44; r > 4; r -= 6)
        c.fillRing(75, 60, r * 0.8f, r * 0.8f - 2.5f, 0xFF2A2A3A);
    return c;
}

// A find of the town on the board: its name in the room (the card's file and "ICO_" + name), the
// caption under its thumbnail, the card's title and words, and its picture.
struct Find {
    const char* name;
    const char* caption;
    const char* title;
    const char* words;
    Canvas picture;
};

// The thumbnail fills a place of the board (140 x 110) in its frame: the find above its caption.
Canvas thumbnail(const Find& find, TextRenderer& font) {
    Canvas c(140, 110, 0);
    c.fillRoundRect(0, 0, 140, 110, 8, kBrass);
    c.fillRoundRect(4, 4, 132, 102, 6, 0xFF1A2236);
    // The centring inside the 64-pixel box starting at y = 10 relies on `small` being no larger
    // than 64 on either side.
    const Canvas small = fitted(find.picture, 64);
    c.draw(small, (140 - small.width()) / 2, 10 + (64 - small.height()) / 2);
    // The caption's top is set so that its bottom sits 6 pixels above the inner frame's lower edge
    // at 106.
    font.drawCentered(c, 70, 106 - font.lineHeight() - 6, find.caption, kDimGold);
    return c;
}

// The card (320 x 280): the title, the find, and what it tells.
Canvas card(const Find& find, PictureFonts& fonts) {
    Canvas c(320, 280, kPaper);
    c.fillRect(0, 0, 320, 6, kBrass);
    fonts.body.drawCentered(c, 160, 14, find.title, kInk);
    // The picture is centred in the band from y 46 to 176, above the words at 186. Every find
    // drawn here is at most 210 wide and 130 tall, so each one fits the 320-wide card and that
    // band.
    c.draw(find.picture, (320 - find.picture.width()) / 2, 46 + (130 - find.picture.height()) / 2);
    writeWrapped(c, fonts.small, 20, 186, 280, find.words, kInk);
    return c;
}

// The board's name plate over its places, which the town's cards hang by (their group's "_OPENED"
// item): shown from the start, it lets each card show once it is earned.
Canvas boardPlate(TextRenderer& font) {
    Canvas c(200, 36, 0);
    c.fillRoundRect(0, 0, 200, 36, 6, kBrass);
    c.fillRoundRect(3, 3, 194, 30, 5, 0xFF5A4628);
    font.drawCentered(c, 100, 18 - font.lineHeight() / 2, "Clues", kGold);
    return c;
}

// ---- The wrap-up ----

void hotelDoor(Canvas& c, TextRenderer& font, int x, int y) {
    c.fillRect(x, y, 150, 230, 0xFF3A2A1E);
    c.fillRect(x + 10, y + 10, 130, 220, 0xFF6A4428);
    c.fillRoundRect(float(x + 45), float(y + 40), 60, 40, 4, kGold);
    font.drawCentered(c, x + 75, y + 60 - font.lineHeight() / 2, "12", kInk);
    c.fillCircle(float(x + 120), float(y + 130), 6, kGold);
    // The register open on the counter beside the door.
    c.fillRect(x + 190, y + 150, 200, 80, 0xFF4A3020);
    c.fillRect(x + 200, y + 120, 80, 50, kPaper);
    c.fillRect(x + 284, y + 120, 80, 50, kPaper);
    for (int row = 0; row < 4; ++row) {
        c.fillRect(x + 208, y + 128 + row * 10, 64, 2, 0xFF9098A8);
        // On the right-hand page, row 1 is full length and red; it stands out as the marked entry
        // among the grey rows.
        c.fillRect(x + 292, y + 128 + row * 10, row == 1 ? 64 : 40, 2, row == 1 ? 0xFFB02030 : 0xFF9098A8);
    }
}

// The old mill on its hill under the moon, one window lit.
void oldMill(Canvas& c, int x, int y) {
    c.fillCircle(float(x + 330), float(y + 40), 26, 0xFFF0E8C0);
    c.fillEllipse(float(x + 160), float(y + 240), 200, 26, 0xFF1A2418);
    c.fillPolygon({float(x + 120), float(y + 230), float(x + 200), float(y + 230), float(x + 185),
                   float(y + 90), float(x + 135), float(y + 90)},
                  0xFF3A3440);
    c.fillTriangle(float(x + 128), float(y + 92), float(x + 192), float(y + 92), float(x + 160),
                   float(y + 60), 0xFF2A2430);
    // The sails turn about a hub just below the cap's peak.
    const float hubX = float(x + 160), hubY = float(y + 96);
    for (int i = 0; i < 4; ++i) {
        // The four sails are a quarter turn (1.5708 rad) apart, starting at 0.4 rad. Each is a
        // quadrilateral: 6 pixels either side of the hub, widening to 14 either side at 100 pixels
        // out along angle `a`.
        const float a = 0.4f + float(i) * 1.5708f, ca = std::cos(a), sa = std::sin(a);
        c.fillPolygon({hubX - sa * 6, hubY + ca * 6, hubX + sa * 6, hubY - ca * 6, hubX + ca * 100 + sa * 14,
                       hubY + sa * 100 - ca * 14, hubX + ca * 100 - sa * 14, hubY + sa * 100 + ca * 14},
                      0xFF5A5060);
    }
    // The single lit window on the tower.
    c.fillRect(x + 152, y + 150, 16, 22, 0xFFFFD98A);
}

// The ring with the T beside the man in green cornered in the maze.
void ringAndTez(Canvas& c, TextRenderer& font, int x, int y) {
    // The ring stands on the left; the face and the green coat are drawn about 200–260 pixels to
    // its right.
    c.draw(signetRing(font), x, y + 40);
    c.fillCircle(float(x + 260), float(y + 70), 34, 0xFFE8C8A8);
    c.fillRoundRect(float(x + 228), float(y + 34), 64, 18, 8, 0xFF3A2A1A);
    c.fillCircle(float(x + 248), float(y + 70), 3, 0xFF1A1A1A);
    c.fillCircle(float(x + 272), float(y + 70), 3, 0xFF1A1A1A);
    c.fillRect(x + 250, y + 86, 20, 3, 0xFF8A4A3A);
    c.fillRoundRect(float(x + 206), float(y + 108), 108, 130, 30, 0xFF40A040);
}

// A boat slipping out of the harbour with no light aboard, the quay's lamp behind it.
void darkBoat(Canvas& c, int x, int y) {
    c.fillCircle(float(x + 340), float(y + 30), 22, 0xFFF0E8C0);
    c.fillRect(x - 20, y + 170, 420, 70, 0xFF14202E);
    c.fillPolygon({float(x + 80), float(y + 170), float(x + 300), float(y + 170), float(x + 270),
                   float(y + 205), float(x + 110), float(y + 205)},
                  0xFF202028);
    c.fillRect(x + 186, y + 60, 6, 110, 0xFF202028);
    c.fillTriangle(float(x + 194), float(y + 66), float(x + 194), float(y + 160), float(x + 270),
                   float(y + 160), 0xFF3A3A44);
    c.fillRect(x - 10, y + 120, 12, 50, 0xFF3A3440);
    // The glow sits on the top of the lamp post drawn just left of `x`, behind the boat.
    c.radialGlow(float(x - 4), float(y + 116), 26, 0xC0FFD98A);
}

struct Panel {
    const char* caption;
    const char* words;
};

} // namespace

void writeTownCards(DataWriter& out, const std::string& room, std::string& images, PictureFonts& fonts) {
    // `name` is both the card's file under InvCards and, lower-cased, the thumbnail's file; for
    // example "LASTWIN_ITEM" gives card_lastwin_item.png.
    const Find finds[] = {
        {"TOWN_NOTE", "The note", "The note on the shelf",
         "Left for you on the square's shelf, in a steady hand.", note(fonts.small)},
        {"RING", "The ring", "The ring from the drain",
         "Caught in the grate of the shower room's drain. A T is cut into its stone.",
         signetRing(fonts.body)},
        {"REPORT", "Patrol report", "The night patrol's report",
         "It came in on the station's fax, the night the boat slipped out.", patrolReport(fonts.small)},
        {"CRISTAL", "The earring", "The crab's earring",
         "A crystal earring, the kind they sell in the square. A crab on the garden's beach had it.",
         earring()},
        {"LASTWIN_ITEM", "Boat ticket", "The boat ticket",
         "For Tuesday's boat, in the same steady hand as the note. It lay in a crate in the garden shed.",
         boatTicket(fonts.body)},
        {"PRINT2", "Lifted print", "The lifted print",
         "A thumb, pressed into the dust of the dark desk not long ago, lifted onto tape for the lab.",
         liftedPrint()},
    };
    for (const Find& find : finds) {
        std::string file = find.name;
        for (char& ch : file)
            ch = char(std::tolower(static_cast<unsigned char>(ch)));
        // out.image also records the thumbnail on the room's picture list `images`, as the header
        // describes, while the card goes through a plain write.
        out.image(images, room + "Images/", "card_" + file + ".png", thumbnail(find, fonts.small));
        out.write(room + "InvCards/" + find.name + ".jng", card(find, fonts).jng(85));
    }
    out.image(images, room + "Images/", "board_plate.png", boardPlate(fonts.body));
}

void writeTownWrapUp(DataWriter& out, const std::string& investigation, PictureFonts& fonts) {
    // Two pages of two panels each; the order of panels here must match the drawings chosen by
    // `art` in the callback below.
    const std::array<Panel, 2> pages[2] = {
        {{{"G. is Mr. Grey, room 12.",
           "The diary's Friday, the hotel's register and the room card all name him: room 12, nine o'clock, "
           "paid in cash."},
          {"He asked T. to the old mill.", "The torn letter, signed G.: a quiet supper at the Old Mill, "
                                           "Saturday at nine. The zodiac book and "
                                           "its night photograph of the mill say the same."}}},
        {{{"T. is Tez.",
           "His signet ring, a T cut into its stone, lay in the shower room's drain. Cornered in the hedge "
           "maze, he has that Saturday to explain."},
          {"The boat left without lights.",
           "The ticket for Tuesday's boat and the note left for you are in one steady hand. The sealed "
           "letter goes to the harbour master: the case is closed."}}}};
    for (int page = 0; page < 2; ++page) {
        const std::array<Panel, 2>& panels = pages[page];
        const Canvas c = comicPageOf(
            fonts, {panels[0].caption, panels[1].caption}, [&fonts, &panels, page](Canvas& c, int i, int y) {
                // Example: page 1, panel 0 gives art 2, the ring and Tez; page 0, panel 1 gives
                // art 1, the mill.
                const int art = 2 * page + i;
                if (art == 0)
                    hotelDoor(c, fonts.body, 580, y + 40);
                else if (art == 1)
                    oldMill(c, 560, y + 20);
                else if (art == 2)
                    ringAndTez(c, fonts.body, 580, y + 20);
                else
                    darkBoat(c, 580, y + 30);
                // The words run from x 70 to 540, and every scene starts at x 560 or later
                // (darkBoat's water starts at 580 − 20). The text and the art therefore share a
                // panel without overlapping.
                writeWrapped(c, fonts.body, 70, y + 72, 470, panels[size_t(i)].words, kCream);
            });
        // The pages are written as WrapUp_p1.jpg and WrapUp_p2.jpg, numbered from 1.
        out.write(investigation + "Comics/WrapUp_p" + std::to_string(page + 1) + ".jpg", c.jpeg(80));
    }
}
