/*
 * Runs a one-line text field once per frame. Update advances the key repeater, then tries the
 * editing keys; only if none fires does it test Enter or type the scanned characters. Show then
 * compares the text with its copy from before the frame to refresh the room item and play the
 * typing sound. Render draws the caret character after the text left of the caret, borrowing the
 * item's font and restoring its colour and scale. SaveSelf and LoadSelf share one field order, and
 * a load ends in SetText, which restarts the caret.
 */
#include "game/SpyGame/Rooms/Toolkit/cEditBox.h"

#include "game/SaveLoadSystem.h"
#include "game/SpyGame/CSpyItem.h"
#include "game/SpyGame/ItemRefs.h"
#include "game/SpyGame/Rooms/Toolkit/PuzzleHelpers.h"
#include "tk2v/gfx/aApplication.h"
#include "tk2v/gfx/aFont.h"
#include "tk2v/input/aInputServer.h"
#include "tk2v/sound/aSound.h"
#include "tk2v/util/str.h"

#include <algorithm>

namespace {

// Scan codes of the editing keys.
enum : u8 {
    KeyBackspace = 14,
    KeyEnter = 28,
    KeyPadEnter = 156,
    KeyHome = 199,
    KeyLeft = 203,
    KeyRight = 205,
    KeyEnd = 207,
    KeyDelete = 211,
};
// The scan for typed characters stops short of the last code.
constexpr u32 LastScannedKey = 254;

// Anything else ScanCodeToChar returns, such as punctuation or a code with no character, is never
// inserted.
bool Typeable(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '.';
}

} // namespace

u8* cEditBox::SaveSelf(SaveLoadSystem& sys, u8* pos) {
    pos = sys.writeU8(pos, m_CaretChar);
    pos = sys.writeF32(pos, m_CaretSize);
    pos = sys.writeU32(pos, m_CaretColor);
    pos = SaveItemRef(sys, pos, m_Item);
    pos = sys.writeString(pos, m_Text);
    pos = sys.writeI32(pos, m_Caret);
    pos = sys.writeI32(pos, m_Keys.m_TrackedKey);
    pos = sys.writeF32(pos, m_Keys.m_BlinkPhase);
    pos = sys.writeF32(pos, m_Keys.m_Repeat);
    pos = sys.writeF32(pos, m_Keys.m_FirstDelay);
    pos = sys.writeBool(pos, m_Active);
    pos = sys.writeBool(pos, m_Editable);
    return sys.writeU16(pos, m_MaxLength);
}

const u8* cEditBox::LoadSelf(CRoomItemLookup& rooms, SaveLoadSystem& sys, const u8* pos) {
    pos = sys.readU8(pos, m_CaretChar);
    pos = sys.readF32(pos, m_CaretSize);
    pos = sys.readU32(pos, m_CaretColor);
    pos = LoadItemRef(rooms, sys, pos, m_Item);
    std::string text;
    pos = sys.readString(pos, text);
    // The caret and the tracked key start afresh with the text below.
    u32 restarted = 0;
    pos = sys.readU32(pos, restarted);
    pos = sys.readU32(pos, restarted);
    pos = sys.readF32(pos, m_Keys.m_BlinkPhase);
    pos = sys.readF32(pos, m_Keys.m_Repeat);
    pos = sys.readF32(pos, m_Keys.m_FirstDelay);
    pos = sys.readBool(pos, m_Active);
    pos = sys.readBool(pos, m_Editable);
    pos = sys.readU16(pos, m_MaxLength);
    // SetText also zeroes both countdowns and the tracked key just read, so of the repeater only
    // the blink phase survives a load.
    SetText(text);
    return pos;
}

void cEditBox::SetItem(CSpyItem* item, aSound* typingSound) {
    m_Item = item;
    m_Sound = typingSound;
    if (!item)
        return;
    item->SetVisible(m_Active);
    if (const aFont* font = item->GetFont()) {
        m_CaretSize = font->getScale();
        m_CaretColor = font->color;
    }
}

void cEditBox::SetActive(bool active) {
    m_Active = active;
    if (m_Item)
        m_Item->SetVisible(active);
}

void cEditBox::SetText(const std::string& text) {
    m_Text = text;
    m_Caret = 0;
    m_Keys.m_TrackedKey = -1;
    m_Keys.m_Repeat = 0;
    m_Keys.m_FirstDelay = 0;
    if (m_Item)
        m_Item->SetText(str_toWString(m_Text));
}

void cEditBox::Update(f32 dt) {
    if (!m_Active)
        return;
    // Taken before the repeater and the keys act, so Show can tell whether this frame changed
    // anything.
    const std::string before = m_Text;
    m_Keys.Update(dt);
    // Editing keys win: in a frame with an arrow and a letter, only the caret moves and Enter is
    // not tested.
    if (!Edit()) {
        if (IsKeyFired(KeyEnter) || IsKeyFired(KeyPadEnter)) {
            // The handler may replace the box's own cell while it runs.
            const cHandlerCell handler = m_OnEnter;
            handler.Call();
        } else {
            TypeScanned();
        }
    }
    Show(before);
}

bool cEditBox::IsKeyFired(u8 key) {
    if (!m_Keys.IsKeyFired(key))
        return false;
    if (m_Editable)
        return true;
    m_OnRefuse.Call();
    return false;
}

bool cEditBox::Edit() {
    const i32 length = i32(m_Text.size());
    if (IsKeyFired(KeyRight)) {
        // At the end the caret stays put: with 12 characters and the caret at 12, Right leaves it
        // at 12.
        m_Caret = std::min(m_Caret + 1, length);
    } else if (IsKeyFired(KeyLeft)) {
        m_Caret = std::max(m_Caret - 1, 0);
    } else if (IsKeyFired(KeyHome)) {
        m_Caret = 0;
    } else if (IsKeyFired(KeyEnd)) {
        m_Caret = length;
    } else if (IsKeyFired(KeyBackspace)) {
        // In "abcd" with the caret at 3, Backspace removes 'c' and leaves the caret at 2; at 0
        // nothing happens.
        if (m_Caret > 0 && m_Caret <= length)
            m_Text.erase(size_t(--m_Caret), 1);
    } else if (IsKeyFired(KeyDelete)) {
        // Removes the character after the caret and leaves the caret where it is; at the end of
        // the text nothing happens.
        if (m_Caret >= 0 && m_Caret < length)
            m_Text.erase(size_t(m_Caret), 1);
    } else {
        return false;
    }
    return true;
}

// Every key of the scan that fires puts its character in, not only the first: typed faster than the
// frames come, a frame holds several letters, which go in as they were typed, each with the Shift it
// came with. A held key's repeat carries on what was typed before this frame's presses.
void cEditBox::TypeScanned() {
    // Each IsKeyFired here also drives the repeater, so of several keys pressed this frame, the
    // one with the highest code ends up tracked for repeats.
    bool fired[256] = {};
    for (u32 code = 0; code <= LastScannedKey; ++code)
        fired[code] = IsKeyFired(u8(code));
    // Without an input server the scan has still run, but nothing is typed.
    const aInputServer* input = aApplication::inputServer();
    if (!input)
        return;
    std::vector<platform::KeyPress> keys;
    input->forEachKey(u8(GetKeyModifiers()), [&](const platform::KeyPress& key, bool) {
        if (fired[key.code])
            keys.push_back(key);
    });
    // With 'a' held and repeating while 'b' and 'c' are pressed in that order, the text gets a, b,
    // c.
    std::stable_partition(keys.begin(), keys.end(), [input](const platform::KeyPress& key) {
        return input->keyStates[key.code] == KEY_HELD;
    });
    for (const platform::KeyPress& key : keys)
        Type(key);
}

void cEditBox::Type(const platform::KeyPress& key) {
    const char c = ScanCodeToChar(key.code, key.modifiers);
    // The default maximum of 12 means a 13th character is dropped; the caret check keeps the
    // insert inside the string.
    if (Typeable(c) && m_Text.size() < m_MaxLength && m_Caret >= 0 && size_t(m_Caret) <= m_Text.size())
        m_Text.insert(size_t(m_Caret++), 1, c);
}

void cEditBox::Show(const std::string& before) {
    // A caret move alone changes no text, so it neither refreshes the item nor sounds.
    if (!m_Item || m_Text == before)
        return;
    m_Item->SetText(str_toWString(m_Text));
    if (m_Sound)
        m_Sound->play();
}

f32 cEditBox::CaretScale(f32 fontScale) const {
    const SpyPoint zoom = m_Item->GetScale();
    // Example: a zoom of (1, 1) and a size of 0.9 give (1 + 1) * 0.5555555 * 0.9, about 1.0;
    // OwnFontSize uses the font's current scale instead.
    return (zoom.x + zoom.y) * 0.5555555f * (m_CaretSize == OwnFontSize ? fontScale : m_CaretSize);
}

void cEditBox::Render() {
    // A phase of exactly 0 does not count: the caret shows only while Update has it above 0, for
    // up to the limit before it wraps negative.
    if (!m_Active || m_Caret < 0 || !(m_Keys.m_BlinkPhase > 0) || !m_Item)
        return;
    aFont* font = m_Item->GetFont();
    if (!font)
        return;
    // These are saved so the font goes back to what the item asked for after the caret is printed.
    const f32 requested = font->getRequestedScale();
    const u32 color = font->color;
    const SpyPoint pos = m_Item->GetPos();
    // Clamped so substr never starts past the end of the text.
    const size_t before = std::min(size_t(m_Caret), m_Text.size());
    const f32 x = pos.x + font->getTextSizeW(str_toWString(m_Text.substr(0, before))).width;
    font->color = m_CaretColor;
    font->setScale(CaretScale(font->getScale()));
    const char caret[2] = {char(m_CaretChar), 0};
    font->print(x, pos.y, caret);
    font->color = color;
    font->setScale(requested);
}
