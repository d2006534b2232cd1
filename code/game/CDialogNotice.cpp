#include "game/CDialogNotice.h"

#include "game/GameConstants.h"
#include "game/SpyGame/DialogText.h"
#include "tk2v/gfx/aApplication.h"
#include "tk2v/gfx/aFont.h"
#include "tk2v/gui/Server.h"
#include "tk2v/gui/StaticText.h"
#include "tk2v/input/aInputServer.h"
#include "tk2v/util/str.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

const std::string NoticeWindow = "Notice";
constexpr wchar_t ReplacementChar = 0xFFFD;

GUI::StaticText* staticText(GUI::Widget* widget) {
    return widget && widget->IsA("StaticText") ? static_cast<GUI::StaticText*>(widget) : nullptr;
}

// The laid-out height of the text, in whole pixels.
u16 textHeight(GUI::Widget* widget) {
    GUI::StaticText* text = staticText(widget);
    return text ? u16(std::ceil(text->GetTextHeight())) : 0;
}

// No key and no mouse button down: what is pressed next is meant for what shows now.
bool nothingHeld() {
    const aInputServer* input = aApplication::inputServer();
    if (!input)
        return true;
    const auto down = [](aKeyState state) { return state >= KEY_PRESSED; };
    return std::none_of(std::begin(input->keyStates), std::end(input->keyStates), down) &&
           std::none_of(std::begin(input->mouseButtons), std::end(input->mouseButtons), down);
}

// A character the widget's font has no glyph for would be drawn as nothing: it shows as the font's
// replacement character instead, or as a question mark where the font has none.
std::wstring visibleIn(GUI::Widget* widget, std::wstring text) {
    const aFont* font = widget ? widget->GetFont(true) : nullptr;
    if (!font)
        return text;
    const wchar_t mark = font->hasGlyph(ReplacementChar) ? ReplacementChar : L'?';
    for (wchar_t& c : text)
        if (!font->hasGlyph(u32(c)))
            c = mark;
    return text;
}

// A folder name longer than what is left of a line would run past the window: the line breaks after
// the slash before it instead, as blanks break the lines of a text. A name longer than a whole line
// breaks where the line is full.
std::wstring fitPath(GUI::Widget* widget, const std::wstring& path) {
    GUI::StaticText* text = staticText(widget);
    if (!text)
        return path;
    // On one line: a line the widget would break at a blank of its own does not fit.
    const auto fits = [text](const std::wstring& line) {
        text->SetText(line);
        text->GetTextHeight();
        return text->GetLayout().lines().size() <= 1 && text->GetTextWidth() <= f32(text->GetArea().w);
    };
    std::wstring fitted, line;
    const auto append = [&](const std::wstring& piece) {
        if (!line.empty() && !fits(line + piece)) {
            fitted += line + L'\n';
            line.clear();
        }
        line += piece;
    };
    for (size_t start = 0; start < path.size();) {
        const size_t slash = path.find(L'/', start);
        const size_t end = slash == std::wstring::npos ? path.size() : slash + 1;
        const std::wstring piece = path.substr(start, end - start);
        if (fits(piece)) {
            append(piece);
        } else {
            for (const wchar_t c : piece)
                append(std::wstring(1, c));
        }
        start = end;
    }
    return fitted + line;
}

} // namespace

void CDialogNotice::Create() {
    if (!CreateRoot(NoticeWindow))
        return;
    m_text = FindControl("text");
    m_path = FindControl("path");
    m_reason = FindControl("reason");
    m_ok = FindControl("Ok");
    Subscribe(m_ok, "Click", CMD_OK);
    SubscribeBinder(m_rootWindow, "BeginRender", this, &CDialogNotice::OnDrawn);
    m_window = m_rootWindow->GetArea();
    for (auto [widget, area] : {std::pair{m_text, &m_textArea},
                                {m_path, &m_pathArea},
                                {m_reason, &m_reasonArea},
                                {m_ok, &m_okArea}})
        if (widget)
            *area = widget->GetArea();
    CDialogBase::Create();
}

void CDialogNotice::Post(const Notice& notice) {
    if (std::find(m_queue.begin(), m_queue.end(), notice) == m_queue.end())
        m_queue.push_back(notice);
}

void CDialogNotice::Update() {
    if (m_state == STATE_NOT_CREATED)
        return;
    // The Enter or the click that caused the notice may still be down, and would answer it unread.
    if (IsVisible() && !m_answerable) {
        m_answerable = nothingHeld();
        if (m_state == CMD_OK)
            m_state = STATE_SHOWN;
    }
    if (IsVisible() && m_state == CMD_OK) {
        m_queue.pop_front();
        Hide();
        if (m_queue.empty() && m_holdsFocus && GUI::Server::exists()) {
            // Back to where the keys went before, unless that widget has gone from the screen meanwhile.
            GUI::Widget* before = m_focusBefore && m_focusBefore->IsVisible() ? m_focusBefore : nullptr;
            GUI::Server::getSingleton()->SetFocus(before);
            m_holdsFocus = false;
        }
    }
    if (!IsVisible() && !m_queue.empty())
        ShowFirst();
}

void CDialogNotice::ShowFirst() {
    Layout(m_queue.front());
    m_answerable = false;
    if (!m_holdsFocus && GUI::Server::exists()) {
        GUI::Server* gui = GUI::Server::getSingleton();
        m_focusBefore = gui->GetFocus();
        gui->SetFocus(nullptr);
        m_holdsFocus = true;
    }
    Show();
}

// The texts take the height they need, one below the other by the gaps the scripts leave between
// them, those without anything to say left out; the button follows, and the window grows or shrinks
// around them, centred on the screen.
void CDialogNotice::Layout(const Notice& notice) {
    SetDialogText(m_text, notice.textKey, "");
    if (m_path)
        m_path->SetText(fitPath(m_path, visibleIn(m_path, str_pathToWString(notice.path))));
    if (m_reason && !notice.reasonKey.empty())
        SetDialogText(m_reason, notice.reasonKey, "");
    const struct {
        GUI::Widget* widget;
        const aRect& area;
        bool shown;
    } parts[] = {{m_text, m_textArea, true},
                 {m_path, m_pathArea, !notice.path.empty()},
                 {m_reason, m_reasonArea, !notice.reasonKey.empty()}};
    i32 bottom = m_textArea.y, scriptBottom = m_textArea.y;
    for (const auto& part : parts) {
        if (!part.widget)
            continue;
        const i32 gap = part.area.y - scriptBottom;
        scriptBottom = part.area.y + part.area.h;
        part.widget->SetVisible(part.shown);
        if (!part.shown)
            continue;
        const u16 height = std::max(textHeight(part.widget), u16(1));
        part.widget->SetArea(part.area.x, i16(bottom + gap), part.area.w, height);
        bottom += gap + height;
    }
    const i32 okY = bottom + (m_okArea.y - scriptBottom);
    if (m_ok)
        m_ok->SetY(i16(okY));
    const i32 height = okY + m_okArea.h + (m_window.h - (m_okArea.y + m_okArea.h));
    m_rootWindow->SetArea(m_window.x, i16((SCREEN_HEIGHT - height) / 2), m_window.w, u16(height));
}

bool CDialogNotice::OnDrawn(const GUI::EventArgs&) {
    m_drawn = true;
    return true;
}

void CDialogNotice::RenderIfUnseen() {
    if (m_state != STATE_NOT_CREATED && IsVisible() && !m_drawn)
        m_rootWindow->Render();
    m_drawn = false;
}
