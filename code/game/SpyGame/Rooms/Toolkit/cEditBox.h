#pragma once
#include "game/SpyGame/Rooms/Toolkit/cAutoRepeater.h"
#include "game/SpyGame/Rooms/Toolkit/cHandlerCell.h"
#include "tk2v/platform/InputDevices.h"
#include "tk2v/util/types.h"

#include <memory>
#include <string>
#include <vector>

class aSound;
class CRoomItemLookup;
class CSpyItem;
class SaveLoadSystem;

// A one-line text field of a puzzle screen, shown through the text of a room item and typed into
// straight from the keyboard: letters, digits, the blank and the full stop up to its length, the caret
// moved with the arrows, Home and End, Backspace and Delete, Enter for its handler. A frame acts on the
// first of these keys that fires, or else types: every letter pressed goes in, in the order pressed,
// with what was held as it went down; held keys repeat. A box that is not editable calls its refusal
// handler for every key that fires instead, each time it is tested.
class cEditBox {
public:
    static constexpr f32 OwnFontSize = -1.0f;

    cEditBox() = default;
    virtual u8* SaveSelf(SaveLoadSystem& sys, u8* pos);
    virtual const u8* LoadSelf(CRoomItemLookup& rooms, SaveLoadSystem& sys, const u8* pos);
    virtual ~cEditBox() = default;

    // Shows or hides the item with the box and takes the caret's size and colour from its font.
    void SetItem(CSpyItem* item, aSound* typingSound);
    CSpyItem* GetItem() const { return m_Item; }
    void SetActive(bool active);
    bool IsActive() const { return m_Active; }
    void SetEditable(bool editable) { m_Editable = editable; }
    bool IsEditable() const { return m_Editable; }
    void SetCaretColor(u32 argb) { m_CaretColor = argb; }
    void SetSound(aSound* typingSound) { m_Sound = typingSound; }
    void SetOnEnter(const cHandlerCell& handler) { m_OnEnter = handler; }
    void SetOnEnter(std::unique_ptr<GUI::Subscriber> handler) {
        m_OnEnter = cHandlerCell(std::move(handler));
    }
    void SetOnRefuse(std::unique_ptr<GUI::Subscriber> handler) {
        m_OnRefuse = cHandlerCell(std::move(handler));
    }
    // The caret back at 0, no key repeating.
    void SetText(const std::string& text);
    std::string GetText() const { return m_Text; }
    i32 GetCaret() const { return m_Caret; }

    void Update(f32 dt);
    void Render();

private:
    // The key fires as the key repeater has it; in a box that is not editable it calls the refusal
    // handler instead and reads as not fired.
    bool IsKeyFired(u8 key);
    // The first of the caret moves and deletions that fires acts; false when none fires.
    bool Edit();
    // The characters of the keys that fire in a scan over the key codes.
    void TypeScanned();
    // The key's character goes in at the caret when it is allowed and the box has room.
    void Type(const platform::KeyPress& key);
    // A text changed since `before` is shown and sounds.
    void Show(const std::string& before);
    f32 CaretScale(f32 fontScale) const;

    u8 m_CaretChar = '|';
    f32 m_CaretSize = OwnFontSize;
    u32 m_CaretColor = 0xFFFFFFFF;
    CSpyItem* m_Item = nullptr;
    std::string m_Text;
    i32 m_Caret = 0;
    // The tracked key, the blink phase and the two countdowns.
    cAutoRepeater m_Keys{0.7f};
    bool m_Active = false;
    bool m_Editable = true;
    u16 m_MaxLength = 12;
    aSound* m_Sound = nullptr;
    cHandlerCell m_OnEnter;
    cHandlerCell m_OnRefuse;
};
