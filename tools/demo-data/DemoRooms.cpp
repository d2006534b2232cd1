/*
 * Writes the demo investigation's room data: each room's pictures, drawn on Canvas, and its short
 * sounds, made with Synth, go out through DataWriter. Inside a room, each out.image or out.sound
 * call is given that room's list string, and the list is then written as _images.list or
 * _sounds.list after its last entry. writeDemoRooms covers the hall, the desk close-up and the
 * study. writeSharedRooms covers the global map, the investigation cards and the evidence box, and
 * also writes a JNG letter card and two comic pages straight to files, outside any list.
 */
#include "DemoRooms.h"

#include "CasePictures.h"
#include "HubRoom.h"
#include "InGamePictures.h"
#include "RoomPictures.h"
#include "Synth.h"
#include "TownStory.h"

#include <cmath>

namespace {

// One bell note per frequency, each starting spacing seconds after the one before and running to
// the end of the clip: bell(1.2, three notes, 0.25) starts them at 0, 0.25 and 0.5 s, lasting 1.2,
// 0.95 and 0.7 s.
std::vector<uint8_t> bell(float seconds, std::initializer_list<float> freqs, float spacing) {
    Synth s(seconds);
    float start = 0;
    for (float f : freqs) {
        s.note(start, seconds - start, f, 0.5f, Synth::Wave::Bell);
        start += spacing;
    }
    // normalize is called once after every note is in, so the overlapping notes are scaled
    // together.
    s.normalize(0.6f);
    return s.wav();
}

std::vector<uint8_t> creak(float seconds, float from, float to) {
    Synth s(seconds);
    // A triangle note given from as its frequency and to as its last argument, with noise over the
    // first half of the clip.
    s.note(0, seconds, from, 0.5f, Synth::Wave::Triangle, 0.05f, to);
    s.noiseBurst(0, seconds * 0.5f, 0.1f);
    s.normalize(0.5f);
    return s.wav();
}

std::vector<uint8_t> knock(float seconds, float freq) {
    Synth s(seconds);
    // A 30 ms burst of noise marks the strike, under a sine given freq and 0.6 * freq: knock(0.12,
    // 1400) passes 1400 and 840.
    s.noiseBurst(0, 0.03f, 0.6f);
    s.note(0, seconds, freq, 0.6f, Synth::Wave::Sine, 0.001f, freq * 0.6f);
    s.normalize(0.5f);
    return s.wav();
}

// The paper and ink colours have the same values as those in the case pictures.
constexpr Canvas::Color kCardPaper = 0xFFF0E6CC, kCardInk = 0xFF2A2A3A, kWax = 0xFF9A2A22;

// A thumb's ridges: loops round a core a little below the middle, taller than wide and open at the
// bottom, where the ridges of a thumb run off sideways.
void thumbprint(Canvas& c, float cx, float cy, float size, Canvas::Color ink) {
    // Rings grow by 0.15 * size from 0.14 * size while they stay below size; size 46 gives six
    // rings, with radii from about 6.4 to 40.9.
    for (float r = size * 0.14f; r < size; r += size * 0.15f) {
        const float ry = r * 1.25f;
        // The box is padded by 2 pixels past the ring so that the outer half of the stroke is
        // sampled too.
        c.fillShape(
            cx - r - 2, cy - ry - 2, cx + r + 2, cy + ry + 2,
            [=](float x, float y) {
                const float dx = (x - cx) / r, dy = (y - cy) / ry;
                // Cuts a gap where the ring passes below 0.6 of its half-height near the centre
                // line, leaving the bottom open.
                const bool open = dy > 0.6f && std::abs(dx) < 0.15f;
                // A distance from the ring under 1.5 in units of r gives a stroke about 3 pixels
                // wide at the sides.
                return std::abs(std::sqrt(dx * dx + dy * dy) - 1.0f) * r < 1.5f && !open;
            },
            ink);
    }
}

// The print from the safe as the evidence box shows it: the staff file's card, large enough to
// compare with the seal beside it.
Canvas staffPrintCard(PictureFonts& fonts) {
    // The canvas starts transparent, so the rounded card's corners stay clear.
    Canvas c(260, 220, 0x00000000);
    c.fillRoundRect(0, 0, 260, 220, 6, kCardPaper);
    c.fillRect(0, 0, 260, 8, 0xFF8A6A3A);
    fonts.body.drawCentered(c, 130, 16, "Staff file", kCardInk);
    thumbprint(c, 130, 112, 46, 0xFF4A4A6A);
    fonts.body.drawCentered(c, 130, 176, "Secretary, right thumb", kCardInk);
    return c;
}

// A cast of the letter's red wax seal with a thumb pressed into it.
Canvas waxSealCast() {
    Canvas c(220, 220, 0x00000000);
    std::vector<float> rim;
    for (int i = 0; i < 48; ++i) {
        // 48 steps of 0.1308997 rad add up to a full turn; the radius wobbles between 95 and 105
        // around (110, 110), so the rim is uneven but stays inside the 220 x 220 canvas.
        const float a = float(i) * 0.1308997f, r = 100.0f + 5.0f * std::sin(float(i) * 2.7f);
        rim.push_back(110 + r * std::cos(a));
        rim.push_back(110 + r * std::sin(a));
    }
    c.fillPolygon(rim, kWax);
    c.fillRing(110, 110, 78, 72, 0xFF7A1E18);
    // A larger print than the staff card's (52 against 46), drawn by the same routine so the two
    // can be compared.
    thumbprint(c, 110, 106, 52, 0xFF6A1812);
    return c;
}

// The room's images are written first, then its sounds, each under the room path.
void writeHall(DataWriter& out, const std::string& room) {
    std::string images;
    const std::string folder = room + "Images/";
    out.image(images, folder, "background.png", hallBackground());
    out.image(images, folder, "cup1.png", cup(0xFFE8E4DC));
    out.image(images, folder, "cup2.png", cup(0xFF4A7AA8));
    out.image(images, folder, "cup3.png", cup(0xFFB04A3A));
    out.image(images, folder, "hat.png", hat());
    out.image(images, folder, "desk.png", desk());
    out.image(images, folder, "desk_glow.png", deskGlow());
    out.image(images, folder, "study_door.png", studyDoor(false));
    out.image(images, folder, "study_door_open.png", studyDoor(true));
    out.image(images, folder, "clock_frames.png", clockFrames());
    out.image(images, folder, "candlestick.png", candlestick());
    out.image(images, folder, "sign_board.png", signBoard());
    // Written after the last image so that the list names all of them.
    out.write(folder + "_images.list", images);

    std::string sounds;
    // Sounds go into a Sounds/ folder beside Images/ under the same room path.
    out.sound(sounds, room + "Sounds/", "clock_tick.wav", knock(0.12f, 1400));
    out.sound(sounds, room + "Sounds/", "door_creak.wav", creak(0.6f, 180, 110));
    out.sound(sounds, room + "Sounds/", "hall_chime.wav", bell(1.2f, {523.3f, 659.3f, 784.0f}, 0.25f));
    out.write(room + "Sounds/_sounds.list", sounds);
}

void writeDeskTop(DataWriter& out, const std::string& room) {
    std::string images;
    const std::string folder = room + "Images/";
    out.image(images, folder, "background.png", deskTopBackground());
    out.image(images, folder, "key.png", brassKey());
    out.image(images, folder, "key_icon.png", stripIcon(brassKeyIcon()));
    out.image(images, folder, "key_glow.png", keyGlow());
    out.image(images, folder, "papers.png", papers());
    out.image(images, folder, "inkwell.png", inkwell());
    out.write(folder + "_images.list", images);

    std::string sounds;
    out.sound(sounds, room + "Sounds/", "key_jingle.wav", bell(0.4f, {2093.0f, 2637.0f, 2349.3f}, 0.07f));
    out.sound(sounds, room + "Sounds/", "paper_rustle.wav", knock(0.2f, 300));
    out.write(room + "Sounds/_sounds.list", sounds);
}

void writeStudy(DataWriter& out, const std::string& room) {
    std::string images;
    const std::string folder = room + "Images/";
    out.image(images, folder, "background.png", studyBackground());
    out.image(images, folder, "safe.png", safe(false));
    out.image(images, folder, "safe_open.png", safe(true));
    out.image(images, folder, "fingerprint.png", fingerprintCard());
    out.image(images, folder, "letter.png", envelope());
    out.image(images, folder, "sign_board.png", signBoard());
    out.write(folder + "_images.list", images);

    std::string sounds;
    out.sound(sounds, room + "Sounds/", "safe_unlock.wav", knock(0.25f, 900));
    out.sound(sounds, room + "Sounds/", "safe_open.wav", creak(0.5f, 140, 90));
    out.sound(sounds, room + "Sounds/", "thud.wav", knock(0.18f, 120));
    out.write(room + "Sounds/_sounds.list", sounds);
}

} // namespace

// The three rooms go under the investigation path, each in its own folder.
void writeDemoRooms(DataWriter& out, const std::string& investigation) {
    writeHall(out, investigation + "room_Hall/");
    writeDeskTop(out, investigation + "zoom_Desk/");
    writeStudy(out, investigation + "room_Study/");
}

// Each block below has its own scope, so its room path and lists stay apart from the others.
void writeSharedRooms(DataWriter& out, const std::string& investigations, PictureFonts& fonts) {
    {
        const std::string room = investigations + "_GlobalMap/";
        std::string images, sounds;
        out.image(images, room + "Images/", "background.png", mapBackground());
        // The same map-place picture is drawn twice, once passed false and once passed true.
        out.image(images, room + "Images/", "hall.png", mapPlace(fonts.small, false));
        out.image(images, room + "Images/", "study.png", mapPlace(fonts.small, true));
        out.image(images, room + "Images/", "hall_done.png", mapPlaceDone(fonts.small));
        out.image(images, room + "Images/", "lab.png", mapLabPlace(fonts.small));
        out.image(images, room + "Images/", "town.png", mapTownPlace(fonts.small));
        out.write(room + "Images/_images.list", images);
        out.sound(sounds, room + "Sounds/", "cursor_hover_icon.wav", knock(0.08f, 1200));
        out.write(room + "Sounds/_sounds.list", sounds);
    }
    {
        const std::string room = investigations + "_InvestigationCards/";
        std::string images;
        out.image(images, room + "Images/", "background.png", boardBackground(0xFF22304A));
        out.image(images, room + "Images/", "card_slot.png", cardSlot());
        out.image(images, room + "Images/", "letter_icon.png", cardThumbnail(fonts.small));
        // writeTownCards is given the same images list, so its entries are in place before the
        // list is written.
        writeTownCards(out, room, images, fonts);
        out.write(room + "Images/_images.list", images);
        // The letter card goes straight to InvCards/ as a JNG at quality 85 and is not entered in
        // the images list.
        out.write(room + "InvCards/LETTER.jng", letterCard(fonts).jng(85));
    }
    {
        const std::string room = investigations + "Demo/Evidence_box/";
        std::string images;
        out.image(images, room + "Images/", "background.png", boardBackground(0xFF2A4A32));
        out.image(images, room + "Images/", "fingerprint.png", staffPrintCard(fonts));
        out.image(images, room + "Images/", "seal.png", waxSealCast());
        out.write(room + "Images/_images.list", images);
    }
    // Two comic pages, Intro_p1.jpg and Intro_p2.jpg, written as JPEG at quality 80 and entered in
    // no list.
    for (int page = 1; page <= 2; ++page)
        out.write(investigations + "Demo/Comics/Intro_p" + std::to_string(page) + ".jpg",
                  comicPage(fonts, page).jpeg(80));
}
