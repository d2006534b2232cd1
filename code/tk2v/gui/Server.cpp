/*
 * Runs the program's GUI: it holds the root widget and the named fonts, regions, styles, mouse
 * cursors and templates that script sections declare, and builds the widget tree as the script
 * loader calls BeginScript, BeginSection, ReadEntry, EndSection and EndScript. Widget sections
 * nest through m_parentStack and m_currentParent, so each widget EndSection must pair with the
 * BeginSection that opened it. Each Update reads the input server's state and sends buttons, then
 * keys, then auto-repeat, then hover, move and wheel events, and only then updates the tree. The
 * hovered, focused and held-input fields are shared by these steps, and OnWidgetDestroyed clears
 * the hovered and focused ones when their widget goes away.
 */
#include "tk2v/gui/Server.h"

#include "tk2v/gfx/aApplication.h"
#include "tk2v/gfx/aFont.h"
#include "tk2v/gfx/aGraphServer.h"
#include "tk2v/gfx/aImageManager.h"
#include "tk2v/gui/MouseCursor.h"
#include "tk2v/gui/Region.h"
#include "tk2v/gui/Style.h"
#include "tk2v/gui/Widget.h"
#include "tk2v/gui/WidgetFactory.h"
#include "tk2v/input/aInputServer.h"
#include "tk2v/sound/aSoundManager.h"
#include "tk2v/util/log.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace GUI {

namespace {

using platform::KeyPress;

bool isDown(aKeyState state) {
    // Only the two down states count, so a key reads as down from the frame of its press until the
    // frame it is released.
    return state == KEY_PRESSED || state == KEY_HELD;
}

// The value of an entry: its tokens after the first, joined with single spaces.
std::string entryValue(const std::vector<std::string>& tokens) {
    // Example: tokens {"color", "255", "0", "0"} give "255 0 0"; a single token gives a value with
    // no characters.
    std::string value;
    for (size_t i = 1; i < tokens.size(); ++i) {
        if (i > 1)
            value += ' ';
        value += tokens[i];
    }
    return value;
}

// The characters of the US layout by scan code, without and with Shift.
struct KeyChars {
    u8 plain, shifted;
};
// Each row string holds plain/shifted pairs for consecutive scan codes, so code k in a row
// starting at s reads positions 2*(k-s) and 2*(k-s)+1. Example: 0x11 lies in row2, offset
// (0x11-0x10)*2 = 2, giving 'w' and 'W'. Space has no shifted character, and any code outside the
// rows gives {0, 0}.
constexpr KeyChars keyChar(u32 key) {
    constexpr const char* row1 = "1!2@3#4$5%6^7&8*9(0)-_=+";  // 0x02..0x0D
    constexpr const char* row2 = "qQwWeErRtTyYuUiIoOpP[{]}";  // 0x10..0x1B
    constexpr const char* row3 = "aAsSdDfFgGhHjJkKlL;:'\"`~"; // 0x1E..0x29
    constexpr const char* row4 = "\\|zZxXcCvVbBnNmM,<.>/?";   // 0x2B..0x35
    if (key >= 0x02 && key <= 0x0D)
        return {u8(row1[(key - 0x02) * 2]), u8(row1[(key - 0x02) * 2 + 1])};
    if (key >= 0x10 && key <= 0x1B)
        return {u8(row2[(key - 0x10) * 2]), u8(row2[(key - 0x10) * 2 + 1])};
    if (key >= 0x1E && key <= 0x29)
        return {u8(row3[(key - 0x1E) * 2]), u8(row3[(key - 0x1E) * 2 + 1])};
    if (key >= 0x2B && key <= 0x35)
        return {u8(row4[(key - 0x2B) * 2]), u8(row4[(key - 0x2B) * 2 + 1])};
    if (key == 0x39)
        return {' ', 0};
    return {0, 0};
}

} // namespace

Server::Server(aImageManager* images, aSoundManager* sounds) : m_images(images), m_sounds(sounds) {
    m_root = WidgetFactory::Instance().NewWidget("Widget", "__root__");
    const aGraphServer* graph = aApplication::graphServer();
    // Without a graph server (tools, tests) the root takes the game's screen size.
    m_root->SetAreaRaw(
        aRect{0, 0, graph ? graph->getWidth() : u16(1024), graph ? graph->getHeight() : u16(768)});
    // Top-level widget sections attach to the root through this pointer.
    m_currentParent = m_root.get();
}

Server::~Server() {
    // Links into the tree are dropped first, so nothing the server holds points at a widget while
    // the root and its children are destroyed.
    m_hovered = m_focused = nullptr;
    m_parentStack.clear();
    m_currentParent = nullptr;
    m_root.reset();
    m_fonts.clear();
    m_templates.clear();
    m_styles.clear();
    m_regions.clear();
    m_currentCursor = m_scriptCursor = nullptr;
    m_cursors.clear();
}

// --- resources ---

aFont* Server::GetFont(const std::string& name) const {
    auto it = m_fonts.find(name);
    if (it == m_fonts.end()) {
        log("Server::GetFont - font '%s' not found!", name.c_str());
        return nullptr;
    }
    return it->second.get();
}

Region* Server::GetRegion(const std::string& name) const {
    auto it = m_regions.find(name);
    if (it == m_regions.end()) {
        log("Server::GetRegion - region '%s' not found!", name.c_str());
        return nullptr;
    }
    return it->second.get();
}

Style* Server::GetStyle(const std::string& name) const {
    auto it = m_styles.find(name);
    if (it == m_styles.end()) {
        log("Server::GetStyle - style '%s' not found!", name.c_str());
        return nullptr;
    }
    return it->second.get();
}

MouseCursor* Server::GetMouseCursor(const std::string& name) const {
    auto it = m_cursors.find(name);
    if (it == m_cursors.end()) {
        log("Server::GetMouseCursor - mouse cursor '%s' not found!", name.c_str());
        return nullptr;
    }
    return it->second.get();
}

aImage* Server::GetImage(const std::string& name) const {
    // A missing image manager is handled like a missing image: logged, null returned.
    if (!m_images || !m_images->hasImage(name)) {
        log("GUI::Server::GetImage - image \"%s\" not found!", name.c_str());
        return nullptr;
    }
    return m_images->getImage(name);
}

aSound* Server::NewSound(const std::string& name) {
    if (!m_sounds || !m_sounds->hasSound(name)) {
        log("Server::NewSound - sound '%s' not found!", name.c_str());
        return nullptr;
    }
    // Each call makes a fresh clone of the stored sound; the caller returns it through
    // ReleaseSound.
    return m_sounds->clone(m_sounds->getSound(name));
}

void Server::ReleaseSound(aSound* sound) {
    // A null sound, or no sound manager, is ignored.
    if (m_sounds && sound)
        m_sounds->deleteClone(sound);
}

void Server::ApplyTemplate(const std::string& templateName, PropertySet& set) {
    auto it = m_templates.find(templateName);
    if (it == m_templates.end()) {
        log("Server::ApplyTemplate - template '%s' not found", templateName.c_str());
        return;
    }
    // Properties go to the set in the order ReadEntry appended them to the template.
    for (const auto& [name, value] : it->second)
        set.Set(name, value);
}

// --- focus, hover, cursor ---

void Server::SetFocus(Widget* widget) {
    // A null widget is allowed and simply clears the focus.
    if (widget && !widget->CanFocus())
        return;
    if (m_focused) {
        WidgetEventArgs e(m_focused);
        m_focused->OnFocusLost(e);
    }
    m_focused = widget;
    // Cleared before the new widget gains focus: a key still held is seen by DispatchKey as a new
    // press and reaches the new widget as OnKeyDown, while the old one never gets its OnKeyUp.
    std::memset(m_keyTable, 0, sizeof m_keyTable);
    if (widget) {
        WidgetEventArgs e(widget);
        widget->OnFocusGain(e);
    }
}

void Server::SetMouseCursor(const std::string& name) {
    // An empty name does nothing and logs nothing; an unknown name is logged by GetMouseCursor.
    if (name.empty())
        return;
    MouseCursor* cursor = GetMouseCursor(name);
    if (!cursor || cursor == m_currentCursor)
        return;
    // While the cursor is hidden only the pointer changes; which cursor is shown is switched only
    // when m_cursorShown is set.
    if (m_cursorShown) {
        if (m_currentCursor)
            m_currentCursor->Show(false);
        cursor->Show(true);
    }
    m_currentCursor = cursor;
}

void Server::OnWidgetDestroyed(Widget* widget) {
    // Recorded only while ChangeHovered walks its chains, so that walk skips widgets a handler
    // destroyed.
    if (m_walkingChains)
        m_destroyed.push_back(widget);
    // Destroying an ancestor also clears a descendant that was hovered or focused.
    if (m_hovered && (m_hovered == widget || widget->IsAncestorOf(m_hovered)))
        m_hovered = nullptr;
    if (m_focused && (m_focused == widget || widget->IsAncestorOf(m_focused)))
        m_focused = nullptr;
}

void Server::ChangeHovered(Widget* widget) {
    if (widget == m_hovered)
        return;
    auto chain = [](Widget* w) {
        std::vector<Widget*> out;
        for (; w; w = w->GetParent())
            out.push_back(w);
        std::reverse(out.begin(), out.end());
        return out;
    };
    // Chains run root first. Example: before root→A→B, after root→A→C gives common = 2, so B gets
    // OnMouseLeave, C gets OnMouseEnter, and root and A get neither.
    const std::vector<Widget*> before = chain(m_hovered), after = chain(widget);
    size_t common = 0;
    while (common < before.size() && common < after.size() && before[common] == after[common])
        ++common;
    // A handler may destroy widgets of either chain; the server hears of each one.
    m_destroyed.clear();
    m_walkingChains = true;
    // Set before the events, so handlers already see the new hovered widget.
    m_hovered = widget;
    for (size_t i = common; i < before.size(); ++i) {
        if (WasDestroyed(before[i]))
            continue;
        WidgetEventArgs e(before[i]);
        before[i]->OnMouseLeave(e);
    }
    for (size_t i = common; i < after.size(); ++i) {
        if (WasDestroyed(after[i]))
            continue;
        WidgetEventArgs e(after[i]);
        after[i]->OnMouseEnter(e);
    }
    m_walkingChains = false;
    m_destroyed.clear();
}

// --- frame ---

void Server::InitializeWidgets() {
    // Depth-first with an explicit stack: each widget is initialized before its children, and
    // siblings run in reverse child order.
    std::vector<Widget*> stack{m_root.get()};
    while (!stack.empty()) {
        Widget* w = stack.back();
        stack.pop_back();
        w->Initialize();
        for (Widget* child : w->GetChildren())
            stack.push_back(child);
    }
    m_heldButton = NO_BUTTON;
    m_cursorShown = true;
    // Null, so the next SetMouseCursor treats any named cursor as a change.
    m_currentCursor = nullptr;
    m_lastMouseX = m_lastMouseY = 0;
    m_hovered = m_focused = nullptr;
    m_repeatKey = NO_KEY;
}

aInputServer* Server::Input() const {
    return aApplication::inputServer();
}

u32 Server::GetModifiers() const {
    const aInputServer* in = Input();
    return in ? in->modifiers() : 0;
}

u8 Server::KeyToChar(u32 key, u32 modifiers) {
    const KeyChars chars = keyChar(key);
    // Caps Lock flips letter case after Shift has chosen, so Shift+Caps Lock on 0x1E gives 'A'
    // then 'a'; digits and punctuation ignore Caps Lock.
    u8 c = (modifiers & MOD_SHIFT) ? chars.shifted : chars.plain;
    if ((modifiers & MOD_CAPSLOCK) && c >= 'a' && c <= 'z')
        c = u8(c - 'a' + 'A');
    else if ((modifiers & MOD_CAPSLOCK) && c >= 'A' && c <= 'Z')
        c = u8(c - 'A' + 'a');
    return c;
}

MouseEventArgs Server::MouseArgs(Widget* target, const MouseEventArgs& frame) const {
    // The frame's deltas, wheel and modifiers are kept; only the position becomes local to the
    // target.
    MouseEventArgs e(frame);
    e.widget = target;
    e.x = frame.x - target->GetScreenX();
    e.y = frame.y - target->GetScreenY();
    return e;
}

KeybEventArgs Server::KeyArgs(Widget* target, u32 key, u32 modifiers) const {
    KeybEventArgs e(target);
    e.modifiers = modifiers;
    e.key = key;
    e.character = KeyToChar(key, modifiers);
    return e;
}

void Server::Update(f32 dt) {
    if (const aInputServer* in = Input()) {
        MouseEventArgs frame;
        in->getMousePos(frame.x, frame.y);
        // Deltas come from the last position this server saw, not from the input server's own
        // deltas.
        frame.dx = frame.x - m_lastMouseX;
        frame.dy = frame.y - m_lastMouseY;
        m_lastMouseX = frame.x;
        m_lastMouseY = frame.y;
        m_modifiers = frame.modifiers = GetModifiers();
        // The wheel is counted in notches of platform::WHEEL_DELTA.
        frame.wheel = in->mouseWheel / platform::WHEEL_DELTA;
        DispatchButtons(frame);
        DispatchKeys(m_modifiers);
        AutoRepeat(dt, frame);
        // While a button is held the hovered widget is frozen, so moves and the button's release
        // reach the widget that was pressed.
        if (m_heldButton == NO_BUTTON)
            UpdateHover(frame.x, frame.y);
        if (m_hovered && m_hovered->IsEnabled() && (frame.dx != 0 || frame.dy != 0)) {
            MouseEventArgs e = MouseArgs(m_hovered, frame);
            m_hovered->OnMouseMove(e);
        }
        if (m_hovered && m_hovered->IsEnabled() && frame.wheel != 0) {
            MouseEventArgs e = MouseArgs(m_hovered, frame);
            m_hovered->OnMouseWheel(e);
        }
    }
    // The tree is updated even without an input server.
    m_root->Update(dt);
}

void Server::DispatchButtons(const MouseEventArgs& frame) {
    const aInputServer* in = Input();
    if (m_heldButton == NO_BUTTON) {
        // NO_BUTTON doubles as the button count; only one button is tracked, and the
        // lowest-numbered one that is down wins.
        for (i32 button = 0; button < NO_BUTTON; ++button) {
            if (!in->isMouseButtonDown(u32(button)))
                continue;
            m_heldButton = button;
            // A press takes over auto-repeat from any held key.
            m_repeatTimer = 0;
            m_repeatKey = NO_KEY;
            m_repeatPhase = false;
            // A press in the frame the pointer arrives belongs to the widget under it now, not to the
            // one hovered a frame ago, which may have gone away with the last click.
            UpdateHover(frame.x, frame.y);
            if (m_hovered && m_hovered->IsEnabled()) {
                // The widget is raised before it hears the press.
                m_hovered->RiseToFront();
                MouseEventArgs e = MouseArgs(m_hovered, frame);
                e.button = button;
                m_hovered->OnMouseDown(e);
            }
            return;
        }
    } else if (!in->isMouseButtonDown(u32(m_heldButton))) {
        if (m_hovered && m_hovered->IsEnabled()) {
            MouseEventArgs e = MouseArgs(m_hovered, frame);
            e.button = m_heldButton;
            m_hovered->OnMouseUp(e);
        }
        m_heldButton = NO_BUTTON;
    }
}

// Keys pressed within one frame go out in the order they were pressed, each with the modifiers it came
// with, so fast typing keeps its order and case; the other keys follow by code.
void Server::DispatchKeys(u32 modifiers) {
    // Called only from Update after Input() was found non-null. Recorded presses are visited
    // first, then every other code with the frame's modifiers.
    Input()->forEachKey(u8(modifiers),
                        [this](const KeyPress& key, bool) { DispatchKey(key.code, key.modifiers); });
}

void Server::DispatchKey(u32 key, u32 modifiers) {
    const bool down = isDown(Input()->keyStates[key]);
    // m_keyTable records keys already reported down, so a held key gives one OnKeyDown and further
    // ones come from AutoRepeat. While a button is held a new press is not recorded, so it is
    // reported after the release if still down.
    if (down && !m_keyTable[key] && m_heldButton == NO_BUTTON) {
        m_keyTable[key] = 1;
        m_repeatTimer = 0;
        m_repeatPhase = false;
        // A key taken by a hotkey never repeats into the focused widget, which has not seen it.
        m_repeatKey = NO_KEY;
        // The root's hotkeys see the key before the focused widget.
        if (m_root->HandleHotkey(key, modifiers))
            return;
        m_repeatKey = i32(key);
        if (m_focused && m_focused->IsEnabled()) {
            KeybEventArgs e = KeyArgs(m_focused, key, modifiers);
            m_focused->OnKeyDown(e);
        }
    } else if (!down && m_keyTable[key]) {
        m_keyTable[key] = 0;
        if (m_repeatKey == i32(key))
            m_repeatKey = NO_KEY;
        if (m_focused && m_focused->IsEnabled()) {
            KeybEventArgs e = KeyArgs(m_focused, key, modifiers);
            m_focused->OnKeyUp(e);
        }
    }
}

void Server::AutoRepeat(f32 dt, const MouseEventArgs& frame) {
    const bool button = m_heldButton != NO_BUTTON;
    if (!button && m_repeatKey == NO_KEY)
        return;
    m_repeatTimer += dt;
    // A held button repeats into the hovered widget, a held key into the focused one.
    Widget* target = button ? m_hovered : m_focused;
    if (!target || !target->IsEnabled())
        return;
    if (!m_repeatPhase) {
        if (m_repeatTimer < target->GetAutoRepeatDelay())
            return;
        m_repeatPhase = true;
        m_repeatTimer = 0;
    } else {
        if (m_repeatTimer < target->GetAutoRepeatRate())
            return;
        m_repeatTimer -= target->GetAutoRepeatRate();
    }
    if (button) {
        MouseEventArgs e = MouseArgs(target, frame);
        e.button = m_heldButton;
        // Mouse repeat needs the widget's consent and the pointer still inside it, tested in local
        // coordinates.
        if (target->GetMouseAutoRepeat() && target->HitTest(e.x, e.y))
            target->OnMouseDown(e);
    } else {
        KeybEventArgs e = KeyArgs(target, u32(m_repeatKey), m_modifiers);
        target->OnKeyDown(e);
    }
}

void Server::UpdateHover(i32 x, i32 y) {
    Widget* hit = m_root->WidgetAt(x - m_root->GetScreenX(), y - m_root->GetScreenY(), true, true);
    // A disabled widget under the pointer counts as nothing hovered, so the last hovered widget
    // gets its leave event.
    if (hit && !hit->IsEnabled())
        hit = nullptr;
    ChangeHovered(hit);
}

void Server::Render() {
    m_root->Render();
}

// --- scripts ---

void Server::BeginScript(const std::string& scriptName) {
    log("GUI script '%s' parsing started", scriptName.c_str());
    // A script that ended inside a section must not leave its widgets as the next one's parents.
    m_parentStack.clear();
    m_currentParent = m_root.get();
    m_currentTemplate = nullptr;
}

int Server::EndScript(const std::string& scriptName) {
    log("GUI script '%s' parsing finished", scriptName.c_str());
    m_parentStack.clear();
    m_currentParent = m_root.get();
    m_currentTemplate = nullptr;
    return 0;
}

// Sections open only at top level or inside a widget; anything nested elsewhere gives
// SECTION_NONE, whose entries ReadEntry ignores.
u32 Server::BeginSection(u32 parent, const std::vector<std::string>& tokens) {
    if (tokens.empty())
        return SECTION_NONE;
    if (parent == SECTION_NONE)
        return BeginTopSection(tokens);
    if (parent == SECTION_WIDGET)
        return BeginWidgetSection(tokens);
    return SECTION_NONE;
}

u32 Server::BeginTopSection(const std::vector<std::string>& tokens) {
    const std::string& word = tokens[0];
    if (NoCaseEqual(word, "fontlist"))
        return SECTION_FONTLIST;
    if (NoCaseEqual(word, "regionlist"))
        return SECTION_REGIONLIST;
    if (NoCaseEqual(word, "style"))
        return BeginStyleSection(tokens);
    if (NoCaseEqual(word, "cursor"))
        return BeginCursorSection(tokens);
    if (NoCaseEqual(word, "template"))
        return BeginTemplateSection(tokens);
    // Keywords are compared without case; any other first word is taken as a widget type name.
    return BeginWidgetSection(tokens);
}

u32 Server::BeginTemplateSection(const std::vector<std::string>& tokens) {
    if (tokens.size() < 2) {
        log("Server. Template name not specified section header");
        return SECTION_NONE;
    }
    auto [it, added] = m_templates.try_emplace(tokens[1]);
    // A duplicate name is logged and its section yields SECTION_NONE, so its entries are dropped
    // and the first template stands.
    if (!added) {
        log("Server - template '%s' already exists", tokens[1].c_str());
        return SECTION_NONE;
    }
    m_currentTemplate = &it->second;
    return SECTION_TEMPLATE;
}

u32 Server::BeginStyleSection(const std::vector<std::string>& tokens) {
    if (tokens.size() < 2) {
        log("Server - style name not specified in section header");
        return SECTION_NONE;
    }
    if (m_styles.count(tokens[1])) {
        log("Server - style '%s' already exists", tokens[1].c_str());
        return SECTION_NONE;
    }
    m_currentStyle = m_styles.emplace(tokens[1], std::make_unique<Style>()).first->second.get();
    // Changes are cleared before the entries arrive; EndSection then calls MakeFromScript.
    m_currentStyle->ClearChanged();
    return SECTION_STYLE;
}

u32 Server::BeginCursorSection(const std::vector<std::string>& tokens) {
    if (tokens.size() < 2) {
        log("Server - mouse cursor name not specified in section header");
        return SECTION_NONE;
    }
    if (m_cursors.count(tokens[1])) {
        log("Server - mouse cursor '%s' already exists", tokens[1].c_str());
        return SECTION_NONE;
    }
    m_scriptCursor = m_cursors.emplace(tokens[1], std::make_unique<MouseCursor>()).first->second.get();
    m_scriptCursor->ClearChanged();
    return SECTION_CURSOR;
}

std::string Server::NextAutoName() {
    char name[32];
    // The counter starts at 0, so names run "auto0000", "auto0001"; past 9999 they get wider.
    std::snprintf(name, sizeof name, "auto%04u", m_autoNameCounter++);
    return name;
}

u32 Server::BeginWidgetSection(const std::vector<std::string>& tokens) {
    size_t firstParameter = 2;
    std::string name;
    // Example: "Button ok <big>" names the widget "ok" and reads parameters from index 2; "Button
    // <big>" gets an auto name and reads from index 1. A one-character name such as "x" is
    // replaced by an auto name and then logged as invalid parameter 1.
    if (tokens.size() < 2 || tokens[1].size() < 2 || tokens[1][0] == '<') {
        name = NextAutoName();
        firstParameter = 1;
    } else {
        name = tokens[1];
    }
    std::unique_ptr<Widget> widget = WidgetFactory::Instance().NewWidget(tokens[0], name);
    // An unknown type pushes nothing, so the parent stack stays balanced.
    if (!widget)
        return SECTION_NONE;
    Widget* w = widget.release();
    // The parent takes ownership through AddChild; the server keeps only raw pointers.
    w->SetOwnedByParent(true);
    // Saved before switching so the matching EndSection restores it.
    m_parentStack.push_back(m_currentParent);
    m_currentParent->AddChild(w);
    m_currentParent = w;
    w->ClearChanged();
    // Template properties are set at the header, before any entry of the section body.
    for (size_t i = firstParameter; i < tokens.size(); ++i) {
        const std::string& t = tokens[i];
        if (t.size() >= 3 && t.front() == '<' && t.back() == '>')
            ApplyTemplate(t.substr(1, t.size() - 2), *w);
        else
            log("Server - invalid template parameter %d", i32(i - firstParameter + 1));
    }
    return SECTION_WIDGET;
}

void Server::EndSection(u32 kind) {
    if (kind == SECTION_STYLE)
        m_currentStyle->MakeFromScript();
    else if (kind == SECTION_CURSOR)
        m_scriptCursor->MakeFromScript();
    else if (kind == SECTION_WIDGET && !m_parentStack.empty()) {
        m_currentParent->MakeFromScript();
        m_currentParent = m_parentStack.back();
        m_parentStack.pop_back();
    }
}

void Server::ReadEntry(u32 kind, const std::vector<std::string>& tokens) {
    if (tokens.empty())
        return;
    switch (kind) {
    case SECTION_FONTLIST:
        if (tokens.size() < 2)
            return;
        // For fonts and regions the first entry of a name stands; later ones are only logged.
        if (m_fonts.count(tokens[0]))
            log("Server - font with name '%s' already exists", tokens[0].c_str());
        else
            m_fonts.emplace(tokens[0], std::make_unique<aFont>(tokens[1]));
        return;
    case SECTION_REGIONLIST:
        if (tokens.size() < 2)
            return;
        if (m_regions.count(tokens[0])) {
            log("Server - region with name '%s' already exists", tokens[0].c_str());
        } else {
            auto region = std::make_unique<Region>();
            region->LoadFromBitmap(tokens[1]);
            m_regions.emplace(tokens[0], std::move(region));
        }
        return;
    case SECTION_STYLE:
        m_currentStyle->Set(tokens[0], entryValue(tokens));
        return;
    case SECTION_CURSOR:
        m_scriptCursor->Set(tokens[0], entryValue(tokens));
        return;
    case SECTION_TEMPLATE:
        // Template entries keep duplicates, in file order, for ApplyTemplate to replay.
        m_currentTemplate->emplace_back(tokens[0], entryValue(tokens));
        return;
    case SECTION_WIDGET:
        m_currentParent->Set(tokens[0], entryValue(tokens));
        return;
    default:
        return;
    }
}

bool Server::WasDestroyed(const Widget* widget) const {
    // A linear search over the widgets destroyed during one hover change.
    return std::find(m_destroyed.begin(), m_destroyed.end(), widget) != m_destroyed.end();
}

} // namespace GUI
