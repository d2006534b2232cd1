#include "RoomGroups.h"
#include "Synth.h"
#include "TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

// The word and book puzzles of the town: the word machine (zoom_CapOJoe), the zodiac book
// (zoom_ZodiacBook), the appointment book (zoom_AppointmentBook), the register (zoom_Register) and
// the torn letter (zoom_TornLetter), each 720 x 540; their places on the hub (MACHINE, DIARY, ZODIAC,
// REGISTER, LETTERTABLE) and the things found there for them (TOKEN1, TOKEN2, INV01, INV02,
// STAKANSKARAND, PIECE1-PIECE3). Where each object stands is the rooms' objects.ini; the pictures are
// cut to size.

namespace {

using Color = Canvas::Color;

constexpr int kRoomW = 720, kRoomH = 540;
constexpr Color kInk = 0xFF2A2A3A, kPaper = 0xFFF0E6CC, kGold = 0xFFE0B040, kBrass = 0xFFC89A48;
constexpr Color kLeather = 0xFF6A3A2A, kWood = 0xFF7A5636, kWoodDark = 0xFF4E3420, kCream = 0xFFF6EEDA;
constexpr Color kMachineRed = 0xFF9A2A2A, kGlass = 0xFF101820, kChrome = 0xFFC8CCD4;

const std::string kLanguage = "GameData/Language/English/";

// ---- Shapes shared by the rooms ----

Canvas table(Color top, Color bottom) {
    Canvas c(kRoomW, kRoomH, 0xFF000000);
    c.verticalGradient(0, 0, kRoomW, kRoomH, top, bottom);
    for (int y = 30; y < kRoomH; y += 46)
        c.fillRect(0, y, kRoomW, 2, mixColor(top, 0xFF000000, 0.25f));
    return c;
}

// A text of one line on a clear picture, sized to it.
Canvas label(TextRenderer& font, const std::string& text, Color color, int padX = 4, int padY = 2) {
    Canvas c(font.textWidth(text) + 2 * padX, font.lineHeight() + 2 * padY, 0);
    font.draw(c, padX, padY, text, color);
    return c;
}

// A plate with a centred text, its lines one under the other.
Canvas plate(TextRenderer& font, int w, int h, const std::vector<std::string>& lines, Color face, Color ink,
             float r = 8) {
    Canvas c(w, h, 0);
    c.fillRoundRect(0, 0, float(w), float(h), r, mixColor(face, 0xFF000000, 0.35f));
    c.fillRoundRect(2, 2, float(w - 4), float(h - 4), r - 2, face);
    int y = (h - int(lines.size()) * font.lineHeight()) / 2;
    for (const std::string& line : lines) {
        font.drawCentered(c, w / 2, y, line, ink);
        y += font.lineHeight();
    }
    return c;
}
Canvas plate(TextRenderer& font, int w, int h, const std::string& text, Color face, Color ink, float r = 8) {
    return plate(font, w, h, std::vector<std::string>{text}, face, ink, r);
}

Canvas coin(int size, Color face) {
    Canvas c(size, size, 0);
    const float r = float(size) / 2;
    c.fillCircle(r, r, r, mixColor(face, 0xFF000000, 0.3f));
    c.fillCircle(r, r, r - 2, face);
    c.fillRing(r, r, r - 4, r - 5.5f, mixColor(face, 0xFFFFFFFF, 0.4f));
    c.fillRect(int(r) - 1, int(r * 0.55f), 3, int(r * 0.9f), mixColor(face, 0xFF000000, 0.25f));
    return c;
}

Canvas lamp(int size, Color color) {
    Canvas c(size, size, 0);
    c.radialGlow(float(size) / 2, float(size) / 2, float(size) / 2, color);
    c.fillCircle(float(size) / 2, float(size) / 2, float(size) / 4, 0xFFFFFFFF);
    return c;
}

Canvas star(int size) {
    Canvas c(size, size, 0);
    std::vector<float> points;
    for (int i = 0; i < 10; ++i) {
        const float a = float(i) * 3.1415927f / 5 - 3.1415927f / 2;
        const float r = (i % 2 ? 0.4f : 1.0f) * float(size) / 2;
        points.push_back(float(size) / 2 + r * std::cos(a));
        points.push_back(float(size) / 2 + r * std::sin(a));
    }
    c.fillPolygon(points, kGold);
    return c;
}

// A hand-written line: text in ink on a clear picture.
Canvas writing(TextRenderer& font, const std::vector<std::string>& lines, int w, Color ink) {
    Canvas c(w, int(lines.size()) * (font.lineHeight() + 4) + 4, 0);
    for (size_t i = 0; i < lines.size(); ++i)
        font.draw(c, 6, 2 + int(i) * (font.lineHeight() + 4), lines[i], ink);
    return c;
}

// ---- Sounds ----

std::vector<uint8_t> chime(std::initializer_list<float> freqs, float spacing, float seconds,
                           float peak = 0.5f) {
    Synth s(seconds);
    float start = 0;
    for (float f : freqs) {
        s.note(start, seconds - start, f, 0.5f, Synth::Wave::Bell);
        start += spacing;
    }
    s.normalize(peak);
    return s.wav();
}

std::vector<uint8_t> click(float freq, float seconds = 0.12f) {
    Synth s(seconds);
    s.noiseBurst(0, 0.02f, 0.5f);
    s.note(0, seconds, freq, 0.6f, Synth::Wave::Sine, 0.001f, freq * 0.7f);
    s.normalize(0.5f);
    return s.wav();
}

// A knock, then two low notes falling: a thing set where it does not belong.
std::vector<uint8_t> misfit() {
    Synth s(0.5f);
    s.noiseBurst(0, 0.02f, 0.5f);
    s.note(0, 0.2f, 294, 0.5f, Synth::Wave::Triangle, 0.005f, 262);
    s.note(0.22f, 0.28f, 196, 0.5f, Synth::Wave::Triangle, 0.005f, 147);
    s.normalize(0.5f);
    return s.wav();
}

std::vector<uint8_t> slide(float from, float to, float seconds) {
    Synth s(seconds);
    s.noiseBurst(0, seconds * 0.8f, 0.3f);
    s.note(0, seconds, from, 0.3f, Synth::Wave::Triangle, 0.02f, to);
    s.normalize(0.45f);
    return s.wav();
}

// ---- The word machine ----

Canvas machineBackground() {
    Canvas c = table(0xFF3A2A24, 0xFF22160F);
    c.fillRoundRect(8, 8, kRoomW - 16, kRoomH - 16, 28, 0xFF5A1414);
    c.fillRoundRect(14, 14, kRoomW - 28, kRoomH - 28, 24, kMachineRed);
    c.fillRoundRect(36, 46, 648, 348, 14, kChrome);
    c.fillRoundRect(40, 50, 640, 340, 12, kGlass);
    // The tray below the slot where paid-out coins land, and the ticket's panel.
    c.fillRoundRect(200, 410, 320, 100, 12, 0xFF6A1A1A);
    c.fillRoundRect(230, 480, 260, 22, 8, 0xFF2A0A0A);
    c.fillRoundRect(540, 410, 140, 110, 12, 0xFF6A1A1A);
    return c;
}

Canvas slotPart(int w, int h, bool hole) {
    Canvas c(w, h, 0);
    c.fillRoundRect(0, 0, float(w), float(h), 4, hole ? 0xFF0A0A0A : kChrome);
    if (hole)
        c.fillRect(4, h / 2 - 2, w - 8, 4, 0xFF000000);
    else
        c.fillRect(2, 2, w - 4, 3, 0xFFF0F2F6);
    return c;
}

// A ticket with a cup printed on it.
Canvas ticket() {
    Canvas c(70, 34, 0);
    c.fillRect(0, 0, 70, 34, 0xFFF4D87A);
    for (int x = 0; x < 70; x += 7)
        c.fillCircle(float(x) + 3.5f, 0, 2.5f, 0);
    c.fillRoundRect(24, 10, 18, 18, 4, 0xFF6A3A1A);
    c.fillRing(44, 18, 6, 3, 0xFF6A3A1A);
    c.fillRect(20, 28, 28, 3, 0xFF6A3A1A);
    return c;
}

Canvas ticketHole() {
    Canvas c(90, 14, 0);
    c.fillRoundRect(0, 0, 90, 14, 5, kChrome);
    c.fillRect(8, 5, 74, 4, 0xFF000000);
    return c;
}

Canvas glassSheen() {
    Canvas c(640, 340, 0);
    c.fillPolygon({0, 0, 120, 0, 0, 110}, 0x14FFFFFF);
    c.fillPolygon({560, 340, 640, 260, 640, 340}, 0x10FFFFFF);
    return c;
}

Canvas dialogBack() {
    Canvas c(420, 170, 0);
    c.fillRoundRect(0, 0, 420, 170, 16, 0xF0202838);
    c.fillRoundRect(4, 4, 412, 162, 13, 0xF0303C54);
    return c;
}

void writeMachine(DataWriter& out, const std::string& room, PictureFonts& fonts) {
    TextRenderer& small = fonts.body;
    RoomFolder files(out, room);
    files.picture("background", machineBackground());
    files.picture("caption", label(fonts.title, "COFFEE WORDS", kGold));
    files.picture("text_words", label(small, "WORDS", kCream));
    files.picture("text_theme", label(small, "COMMON THEME", kCream));
    files.picture("text_buy", label(small, "BUY A LETTER", kCream));
    // The machine's own button opens the theme's entry: its words say so, apart from the panel's Solve,
    // in two lines, so that it stays right of the entry it opens.
    const std::vector<std::string> enterTheme = {"ENTER", "THEME"};
    const int enterThemeW = 90, enterThemeH = 2 * small.lineHeight() + 12;
    files.picture("solve", plate(small, enterThemeW, enterThemeH, enterTheme, 0xFF3AA050, kCream));
    files.picture("solve_pushed", plate(small, enterThemeW, enterThemeH, enterTheme, 0xFF1E6A30, 0xFFB0D0B0));
    files.picture("solve_disabled",
                  plate(small, enterThemeW, enterThemeH, enterTheme, 0xFF5A5A5A, 0xFF9A9A9A));
    files.picture("enter_token", label(small, "INSERT TOKEN", kCream));
    files.picture("slot_lamp", lamp(12, 0xFFFFE060));
    files.picture("hole", slotPart(40, 16, true));
    files.picture("hole_end", slotPart(30, 16, false));
    files.picture("coin", coin(22, kGold));
    files.picture("coin_icon", stripIcon(coin(22, kGold)));
    files.picture("ticket", ticket());
    files.picture("ticket_icon", stripIcon(ticket()));
    files.picture("ticket_hole", ticketHole());
    files.picture("sheen", glassSheen());
    files.picture("light", lamp(14, 0xFFFFD060));
    files.picture("input_message", dialogBack());
    files.picture("star", star(24));
    files.picture("input_caption", label(small, "TYPE THE COMMON THEME", kGold));
    files.picture("input_caption1", label(small, "Click a cell, then type its letter.", kCream));
    files.picture("btn_cancel", plate(small, 120, 32, "CANCEL", 0xFF8A3030, kCream));
    files.picture("btn_cancel_pressed", plate(small, 120, 32, "CANCEL", 0xFF5A1A1A, 0xFFD0B0B0));
    files.picture("btn_enter", plate(small, 120, 32, "ENTER", 0xFF3AA050, kCream));
    files.picture("btn_enter_pressed", plate(small, 120, 32, "ENTER", 0xFF1E6A30, 0xFFB0D0B0));
    files.picture("btn_concede", plate(small, 120, 32, "GIVE UP", 0xFF6A6A6A, kCream));
    files.picture("btn_concede_pressed", plate(small, 120, 32, "GIVE UP", 0xFF3A3A3A, 0xFFC0C0C0));
    // The box stands right of the words, narrow enough to leave both columns in sight.
    files.picture("message_menu", plate(small, 316, 130, "", 0xF0303C54, kCream, 14));
    files.picture("text_token_bonus", writing(small,
                                              {"A FREE COIN! Click to", "close this, then take",
                                               "the coin from beside", "the slot."},
                                              292, kGold));
    files.picture("text_5_free_letters", writing(small,
                                                 {"FIVE LETTERS ON THE", "HOUSE: they show in",
                                                  "the words. Each coin", "buys one more."},
                                                 292, kGold));
    files.picture("text_out_of_tokens", writing(small,
                                                {"OUT OF TOKENS! Type the", "theme below and press",
                                                 "ENTER, or GIVE UP: five", "coins come back."},
                                                292, kGold));

    files.wave("cupojoe_solve", click(660));
    files.wave("cupojoe_token_putting", chime({1200, 900}, 0.08f, 0.4f));
    files.wave("cupojoe_true_char", chime({880, 1320}, 0.06f, 0.35f));
    files.wave("cupojoe_close_msg", click(440, 0.1f));
    files.wave("cupojoe_lost", chime({392, 330, 262}, 0.18f, 0.9f));
    files.wave("cupojoe_won", chime({523, 659, 784, 1047}, 0.12f, 1.0f));
    files.wave("cupojoe_token_bonus", chime({1047, 1319, 1568}, 0.07f, 0.6f));
    files.wave("cupojoe_out_of_tockens", chime({330, 262}, 0.2f, 0.7f));
    files.wave("cupojoe_shuffling_letters", slide(600, 1200, 0.25f));
    files.wave("cupojoe_5_free_letters", chime({784, 988, 1175, 1568}, 0.09f, 0.8f));
    files.wave("cupojoe_type_letter", click(1500, 0.06f));

    // The machine's own font, for its board of letters.
    const TextRenderer::BitmapFont font = fonts.board.bitmapFont("Font_CapOJoe.png");
    out.write(kLanguage + "Fonts/Font_CapOJoe.png", font.texture);
    out.write(kLanguage + "Fonts/Font_CapOJoe.ini", font.description);
}

// ---- The zodiac book ----

Canvas zodiacBook(bool open, TextRenderer& small) {
    Canvas c(440, 320, 0);
    if (open) {
        c.fillRoundRect(0, 10, 440, 300, 10, kLeather);
        c.fillRect(14, 18, 200, 284, kCream);
        c.fillRect(226, 18, 200, 284, kCream);
        c.fillRect(214, 14, 12, 292, 0xFF4A2418);
        // The writing sits on the rules, a line of it between two of them.
        const int rule = small.lineHeight() + 6, first = 22 + rule;
        for (int y = first; y < 290; y += rule) {
            c.fillRect(30, y, 168, 2, 0xFFB8AC90);
            c.fillRect(242, y, 168, 2, 0xFFB8AC90);
        }
        const int line1 = first - rule + 3, line2 = first + 3;
        small.draw(c, 30, line1, "Under the ram:", kInk);
        small.draw(c, 30, line2, "the old mill.", kInk);
        small.draw(c, 242, line1, "Under the fish:", kInk);
        small.draw(c, 242, line2, "Saturday night.", kInk);
        return c;
    }
    c.fillRoundRect(0, 0, 440, 320, 14, 0xFF3A1E14);
    c.fillRoundRect(8, 8, 424, 304, 10, kLeather);
    c.fillRing(220, 160, 150, 144, kBrass);
    // The two empty places where the figures go.
    for (int x : {110, 250}) {
        c.fillRoundRect(float(x), 120, 80, 80, 12, 0xFF2A140C);
        c.fillRoundRect(float(x + 6), 126, 68, 68, 9, 0xFF3A1E14);
    }
    c.fillRect(420, 130, 20, 60, kBrass);
    return c;
}

Canvas figurePlace() {
    Canvas c(80, 80, 0);
    c.fillRoundRect(0, 0, 80, 80, 12, 0xFF2A140C);
    c.fillRoundRect(4, 4, 72, 72, 10, 0xFF4A2418);
    return c;
}

// The ram: a long face under a woolly brow, a horn curled down round each cheek. The fish: two fish
// nose to tail.
Canvas zodiacFigure(int which, int size) {
    Canvas c(size, size, 0);
    const float s = float(size);
    if (which == 1) {
        for (float side : {-1.f, 1.f}) {
            const float hx = s * (0.5f + side * 0.27f);
            c.fillTriangle(s * (0.5f + side * 0.06f), s * 0.2f, s * (0.5f + side * 0.2f), s * 0.16f, hx,
                           s * 0.34f, kBrass);
            c.fillRing(hx, s * 0.46f, s * 0.18f, s * 0.09f, kBrass);
            c.fillCircle(hx - side * s * 0.02f, s * 0.5f, s * 0.05f, kBrass);
        }
        c.fillEllipse(s / 2, s * 0.56f, s * 0.16f, s * 0.32f, kGold);
        for (float x : {0.38f, 0.5f, 0.62f})
            c.fillCircle(s * x, s * 0.27f, s * 0.08f, kCream);
        c.fillCircle(s * 0.43f, s * 0.46f, s * 0.035f, kInk);
        c.fillCircle(s * 0.57f, s * 0.46f, s * 0.035f, kInk);
        c.fillTriangle(s * 0.44f, s * 0.78f, s * 0.56f, s * 0.78f, s * 0.5f, s * 0.84f, kInk);
    } else {
        c.fillShape(
            0, 0, s, s,
            [s](float x, float y) {
                const float dx = (x - s * 0.45f) / (s * 0.34f), dy = (y - s * 0.32f) / (s * 0.13f);
                return dx * dx + dy * dy < 1;
            },
            kGold);
        c.fillTriangle(s * 0.75f, s * 0.32f, s * 0.95f, s * 0.18f, s * 0.95f, s * 0.46f, kGold);
        c.fillShape(
            0, 0, s, s,
            [s](float x, float y) {
                const float dx = (x - s * 0.55f) / (s * 0.34f), dy = (y - s * 0.7f) / (s * 0.13f);
                return dx * dx + dy * dy < 1;
            },
            kBrass);
        c.fillTriangle(s * 0.25f, s * 0.7f, s * 0.05f, s * 0.56f, s * 0.05f, s * 0.84f, kBrass);
    }
    return c;
}

Canvas clasp(bool open) {
    Canvas c(60, 90, 0);
    c.fillRoundRect(10, open ? 40 : 20, 40, 50, 6, kBrass);
    c.fillRing(30, open ? 30 : 20, 16, 10, kBrass);
    c.fillCircle(30, open ? 62 : 44, 5, kInk);
    return c;
}

// The old mill at night: a pale moon over the dark tower and its sails, on a print lying askew.
Canvas photos() {
    Canvas c(130, 100, 0);
    c.fillPolygon({10, 20, 110, 0, 124, 72, 24, 92}, 0xFFF4F0E8);
    c.fillPolygon({18, 24, 106, 8, 116, 66, 30, 82}, 0xFF2A3A56);
    c.fillCircle(92, 22, 6, 0xFFE8E4C8);
    constexpr Color kMill = 0xFF06080C;
    c.fillPolygon({50, 74, 70, 70, 64, 40, 54, 42}, kMill);
    c.fillTriangle(52, 43, 66, 40, 58, 32, kMill);
    c.fillPolygon({59, 37, 61, 37, 77, 19, 75, 17}, kMill);
    c.fillPolygon({59, 37, 61, 37, 43, 55, 41, 53}, kMill);
    c.fillPolygon({59, 37, 61, 35, 43, 19, 41, 21}, kMill);
    c.fillPolygon({59, 37, 61, 35, 79, 51, 77, 53}, kMill);
    c.fillRect(58, 60, 4, 8, 0xFFE0B040);
    return c;
}

void writeZodiacBook(DataWriter& out, const std::string& room, PictureFonts& fonts) {
    RoomFolder files(out, room);
    files.picture("background", table(0xFF5A4030, 0xFF3A2818));
    files.picture("book", zodiacBook(false, fonts.body));
    files.picture("book_open", zodiacBook(true, fonts.body));
    files.picture("place", figurePlace());
    files.picture("ram", zodiacFigure(1, 56));
    files.picture("fish", zodiacFigure(2, 56));
    files.picture("clasp_open", clasp(true));
    files.picture("fotos", photos());
    files.wave("zodiak_item_right", chime({988, 1319}, 0.08f, 0.5f));
    files.wave("zodiak_item_wrong", misfit());
    files.wave("zodiak_book_open", slide(300, 150, 0.7f));
}

// ---- The appointment book ----

Canvas appointmentBook(TextRenderer& small) {
    Canvas c = table(0xFF4A3828, 0xFF2A1E14);
    c.fillRoundRect(50, 60, 620, 420, 12, 0xFF2A3A5A);
    c.fillRect(64, 74, 290, 392, kCream);
    c.fillRect(366, 74, 290, 392, kCream);
    c.fillRect(354, 70, 12, 400, 0xFF1A2A44);
    const char* days[] = {"Monday", "Tuesday", "Wednesday", "Thursday"};
    for (int i = 0; i < 4; ++i) {
        small.draw(c, 80, 84 + i * 96, days[i], 0xFF3A4A6A);
        for (int y = 110 + i * 96; y < 170 + i * 96; y += 20)
            c.fillRect(80, y, 258, 1, 0xFFB8C0D0);
    }
    small.draw(c, 382, 84, "Friday", 0xFF3A4A6A);
    for (int y = 110; y < 460; y += 20)
        c.fillRect(382, y, 258, 1, 0xFFD0D4DC);
    return c;
}

// The band of the Friday page that the pen pressed its marks into: its place on the page (room
// pixels), and the pencil's stroke, as tall as the patch the pencil rubs at a time (room.ini's
// "pensize"). The band holds one line of writing per stroke, a stroke's middle on a line's middle.
struct Band {
    int x, y, w, h;
};
constexpr Band kPressedIn = {380, 108, 264, 64};
constexpr int kStroke = 28, kLines = 2;
// The pencil rubs a patch of kStroke x kStroke from the pointer rightwards and downwards: its drawn
// tip stands in the middle of that patch, so that the tip on a line rubs the whole line.
constexpr int kTip = kStroke / 2;

// The entry the pen pressed in, under the day's heading on the page: it names no day of its own.
const std::vector<std::string> kEntry = {"Mr. Grey, room 12, at nine", "o'clock. Paid in cash."};
// How far below the band's top the entry copied out stands.
constexpr int kCopyBelow = 108;

// What rubbing shows: graphite everywhere, the pressed-in writing left light.
Canvas imprint(TextRenderer& small) {
    Canvas c(kPressedIn.w, kPressedIn.h, 0xFF5A5A64);
    const int top = (kPressedIn.h - kLines * kStroke) / 2;
    for (int i = 0; i < kLines; ++i)
        small.draw(c, 16, top + i * kStroke + (kStroke - small.lineHeight()) / 2, kEntry[size_t(i)],
                   0xFFF0E8D8);
    return c;
}

// Where rubbing counts: the band, and the pointer's reach above and left of it, from where the
// patch it rubs still falls on the band's edge.
Canvas rubbingZone() {
    return Canvas(kPressedIn.w + kTip, kPressedIn.h + kTip, 0x30FFFFFF);
}

// The Friday page but for the rubbing's zone: nearly clear, it only gives a click of the pencil off
// the zone its words.
Canvas fridayPage(const Band& page) {
    Canvas c(page.w, page.h, 0x01FFFFFF);
    for (int y = kPressedIn.y - kTip - page.y; y < kPressedIn.y + kPressedIn.h - page.y; ++y)
        for (int x = kPressedIn.x - kTip - page.x; x < kPressedIn.x + kPressedIn.w - page.x; ++x)
            c.set(x, y, 0);
    return c;
}

// The page once the writing is found, from the band's corner: the band as rubbing all over shows it,
// so that the lines stand whole there however far the rubbing had gone, and the entry copied out
// below it.
Canvas foundEntry(TextRenderer& small) {
    const Canvas copy = writing(small, kEntry, kPressedIn.w, 0xFF1A2A6A);
    Canvas c(kPressedIn.w, kCopyBelow + copy.height(), 0);
    c.draw(imprint(small), 0, 0);
    c.draw(copy, 0, kCopyBelow);
    return c;
}

// The tip at the top left corner.
Canvas pencil(int size) {
    Canvas c(size, size, 0);
    const float k = float(size) / 70;
    auto at = [k](std::vector<float> p) {
        for (float& v : p)
            v *= k;
        return p;
    };
    c.fillPolygon(at({0, 0, 14, 4, 4, 14}), kInk);
    c.fillPolygon(at({4, 14, 14, 4, 22, 8, 8, 22}), 0xFFE8C8A0);
    c.fillPolygon(at({8, 22, 22, 8, 64, 50, 50, 64}), 0xFFE0B030);
    c.fillPolygon(at({50, 64, 64, 50, 70, 56, 56, 70}), 0xFFD08080);
    return c;
}

// The pencil as the book draws it at the pointer: its tip kTip right and down of the pointer.
Canvas penAtPointer() {
    Canvas c(70 + kTip, 70 + kTip, 0);
    c.draw(pencil(70), kTip, kTip);
    return c;
}

void writeAppointmentBook(DataWriter& out, const std::string& room, PictureFonts& fonts) {
    RoomFolder files(out, room);
    files.picture("background", appointmentBook(fonts.body));
    files.picture("hidden_text_ontable", imprint(fonts.body));
    files.picture("page_zone", rubbingZone());
    files.picture("friday_page", fridayPage({366, 74, 290, 392}));
    files.picture("page29", label(fonts.body, "29", 0xFF3A4A6A));
    files.picture("hidden_text", foundEntry(fonts.body));
    files.picture("pen", penAtPointer());
    Synth scratch(0.5f, true);
    scratch.wind(0.5f, 0.2f);
    scratch.noiseBurst(0, 0.5f, 0.2f);
    scratch.normalize(0.3f);
    files.wave("book_pen_use", scratch.wav());
}

// ---- The register ----

Canvas registerPage(TextRenderer& small, int page) {
    Canvas c(520, 360, 0);
    c.fillRect(0, 0, 520, 360, kPaper);
    c.fillRect(0, 0, 520, 4, 0xFFC8B890);
    const std::vector<std::vector<std::string>> entries = {
        {"Room 3   Mrs. Abbott   two nights", "Room 7   Mr. Hale      one night",
         "Room 9   Dr. Vance     a week"},
        {"Room 4   Miss Lind     one night", "Room 12  Mr. Grey      Friday, paid in cash",
         "Room 2   Mr. Oakes     two nights"},
        {"Room 5   Mr. Price     one night", "Room 8   Mrs. Kerr     three nights", "Room 11  (left blank)"}};
    small.drawCentered(c, 260, 14, "Register  -  page " + std::to_string(page), 0xFF6A4A2A);
    for (size_t i = 0; i < 3; ++i) {
        c.fillRect(20, 90 + int(i) * 80, 480, 1, 0xFFB8A888);
        small.draw(c, 24, 60 + int(i) * 80, entries[size_t(page - 1)][i], kInk);
    }
    return c;
}

// The card names only its room: the register, a page or two in, says whose room that is.
Canvas reservationCard(TextRenderer& font, int w, int h) {
    Canvas c(w, h, 0);
    c.fillRect(0, 0, w, h, 0xFFE8F0F8);
    c.fillRect(0, 0, w, h / 5, 0xFF8A2A2A);
    font.drawCentered(c, w / 2, h / 5 + (h - h / 5 - font.lineHeight()) / 2, "Rm 12", kInk);
    return c;
}

void writeRegister(DataWriter& out, const std::string& room, PictureFonts& fonts) {
    RoomFolder files(out, room);
    Canvas desk = table(0xFF6A4A30, 0xFF3A2818);
    desk.fillRoundRect(90, 60, 540, 380, 10, 0xFF3A2A1A);
    files.picture("background", desk);
    for (int page = 1; page <= 3; ++page)
        files.picture("page" + std::to_string(page), registerPage(fonts.body, page));
    files.picture("back", pageArrow(false));
    files.picture("next", pageArrow(true));
    files.picture("target", reservationCard(fonts.body, 96, 60));
    // The card as the pick-up dialog shows it, beside its words: no wider than the room they leave it.
    files.picture("target_icon", reservationCard(fonts.small, 64, 40));
    files.wave("change_page", slide(1400, 900, 0.3f));
}

// ---- The torn letter ----

// A strip of the invitation, torn along ragged edges above and below (none at the letter's top and
// bottom). The pieces lie kBody apart when the letter is whole, and the tear between two pieces is
// one line for both: laid edge to edge, the pieces stand where they belong.
constexpr int kBody = 130;
// Where the whole letter lies on the table (its objects.ini places the pieces there).
constexpr float kLetterX = 210, kLetterY = 60;

// How far below the line between piece `above` and the next its tear runs at a point along it.
float tear(int above, int step) {
    return float((step * 7 + above * 5) % 11);
}

constexpr int kPieceW = 300, kPieceH = kBody + 12;

// The outline of a piece lying with its top left corner at (x, y).
// One edge of a piece, from left to right or back, `y0` below (x, y): torn when it lies between two
// pieces (`above` is the piece over it, 0 or 3 at the letter's top and bottom).
void addEdge(std::vector<float>& outline, float x, float y, int above, bool reverse) {
    constexpr int steps = 12;
    for (int i = 0; i <= steps; ++i) {
        const int step = reverse ? steps - i : i;
        outline.push_back(x + float(step) * kPieceW / steps);
        outline.push_back(y + (above > 0 && above < 3 ? tear(above, step) : 0));
    }
}

// The outline of a piece lying with its top left corner at (x, y).
std::vector<float> pieceOutline(int piece, float x, float y) {
    std::vector<float> outline;
    addEdge(outline, x, y, piece - 1, false);
    addEdge(outline, x, y + kBody, piece, true);
    return outline;
}

// The table under the letter: a pale patch where the letter lies, with the tears between the pieces
// drawn on it, so that a player sees where each piece goes and, by the patch left bare, which pieces
// are not yet in place.
void drawLetterPlaces(Canvas& desk) {
    std::vector<float> whole;
    addEdge(whole, kLetterX, kLetterY, 0, false);
    addEdge(whole, kLetterX, kLetterY + 3 * kBody, 3, true);
    desk.fillPolygon(whole, 0x50FFF0D0);
    for (int above = 1; above < 3; ++above) {
        const float y = kLetterY + float(above) * kBody;
        std::vector<float> line;
        addEdge(line, kLetterX, y - 1.5f, above, false);
        addEdge(line, kLetterX, y + 1.5f, above, true);
        desk.fillPolygon(line, 0x60402A18);
    }
}

Canvas letterPiece(TextRenderer& small, int piece) {
    Canvas c(kPieceW, kPieceH, 0);
    c.fillPolygon(pieceOutline(piece, 0, 0), kCream);
    const std::vector<std::vector<std::string>> lines = {{"You are invited", "to a quiet supper"},
                                                         {"at the Old Mill,", "Saturday at nine."},
                                                         {"Come alone.", "            - G."}};
    for (size_t i = 0; i < 2; ++i)
        small.draw(c, 30, 30 + int(i) * 36, lines[size_t(piece - 1)][i], 0xFF2A2A6A);
    return c;
}

Canvas letterGlow() {
    Canvas c(340, 430, 0);
    c.fillRoundRect(0, 0, 340, 430, 18, 0x50FFE080);
    c.fillRoundRect(10, 10, 320, 410, 12, 0);
    return c;
}

void writeTornLetter(DataWriter& out, const std::string& room, PictureFonts& fonts) {
    RoomFolder files(out, room);
    Canvas desk = table(kWood, kWoodDark);
    drawLetterPlaces(desk);
    files.picture("background", desk);
    for (int piece = 1; piece <= 3; ++piece)
        files.picture("piece" + std::to_string(piece), letterPiece(fonts.body, piece));
    files.picture("complete", letterGlow());
    files.wave("letter_assemble_grab", click(700, 0.1f));
    files.wave("letter_assemble_placeback", slide(500, 300, 0.2f));
    files.wave("letter_assemble_lock", chime({880, 1175}, 0.06f, 0.4f));
    files.wave("letter_assemble_rotate", click(1000, 0.08f));
    files.wave("letter_assemble_completed", chime({523, 784, 1047}, 0.1f, 0.9f));
}

// ---- On the hub ----

// The places (150 x 80) and the finds (54 x 54) on the hub.
Canvas machinePlace() {
    Canvas c(150, 80, 0);
    c.fillRoundRect(42, 4, 66, 76, 10, kMachineRed);
    c.fillRoundRect(50, 12, 50, 28, 4, kGlass);
    for (int i = 0; i < 4; ++i)
        c.fillRect(54 + i * 11, 24, 7, 2, 0xFF40E060);
    c.fillRect(66, 50, 18, 4, 0xFF000000);
    c.fillCircle(75, 66, 5, kGold);
    return c;
}

Canvas bookPlace(Color cover, Color mark) {
    Canvas c(150, 80, 0);
    c.fillRoundRect(30, 12, 90, 62, 6, mixColor(cover, 0xFF000000, 0.4f));
    c.fillRoundRect(34, 8, 86, 62, 6, cover);
    c.fillCircle(77, 39, 13, mark);
    return c;
}

Canvas letterTablePlace() {
    Canvas c(150, 80, 0);
    c.fillRoundRect(10, 36, 130, 18, 4, kWood);
    c.fillRect(20, 54, 8, 26, kWoodDark);
    c.fillRect(122, 54, 8, 26, kWoodDark);
    c.fillPolygon({50, 36, 70, 16, 84, 26, 100, 14, 104, 36}, kCream);
    return c;
}

Canvas token() {
    Canvas c(54, 54, 0);
    c.draw(coin(40, 0xFFB0B8C0), 7, 7);
    return c;
}

Canvas figurine(int which) {
    Canvas c(54, 54, 0);
    c.fillRoundRect(6, 44, 42, 10, 3, kWoodDark);
    c.draw(zodiacFigure(which, 42), 6, 2);
    return c;
}

Canvas pieceScrap(int piece) {
    Canvas c(54, 54, 0);
    const float t = float(piece) * 3;
    c.fillPolygon({4 + t, 8, 46, 2 + t, 52, 40, 10, 50 - t}, kCream);
    c.fillRect(14, 22, 28, 2, 0xFF2A2A6A);
    c.fillRect(14, 30, 20, 2, 0xFF2A2A6A);
    return c;
}

} // namespace

void writeTownWords(const std::string& investigation, HubFiles& hub) {
    hub.image("machine.png", machinePlace());
    hub.image("diary.png", bookPlace(0xFF2A3A5A, kCream));
    hub.image("zodiac.png", bookPlace(kLeather, kBrass));
    hub.image("register.png", bookPlace(0xFF3A2A1A, 0xFF8A2A2A));
    hub.image("letter_table.png", letterTablePlace());
    // Each find with the smaller picture the inventory strip shows of it.
    const std::vector<std::pair<std::string, Canvas>> finds = {
        {"token", token()},       {"inv01", figurine(1)},    {"inv02", figurine(2)},
        {"pencil", pencil(54)},   {"piece1", pieceScrap(1)}, {"piece2", pieceScrap(2)},
        {"piece3", pieceScrap(3)}};
    for (const auto& [name, picture] : finds) {
        hub.image(name + ".png", picture);
        hub.image(name + "_icon.png", stripIcon(picture));
    }
    writeMachine(hub.out(), investigation + "zoom_CapOJoe/", hub.fonts());
    writeZodiacBook(hub.out(), investigation + "zoom_ZodiacBook/", hub.fonts());
    writeAppointmentBook(hub.out(), investigation + "zoom_AppointmentBook/", hub.fonts());
    writeRegister(hub.out(), investigation + "zoom_Register/", hub.fonts());
    writeTornLetter(hub.out(), investigation + "zoom_TornLetter/", hub.fonts());
}
