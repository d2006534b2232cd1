#pragma once
#include "game/CDialogBase.h"
#include "game/Notice.h"

#include <deque>

// A message the player must acknowledge before anything else goes on, over the menus and the game
// alike: a text of the language and, below it, the file or folder it speaks of and why. Notices wait in line
// and show one at a time, the window sized to its texts; one that is shown or waits already is not
// queued again. While a notice shows it holds the keyboard, which goes back where it was after the
// last one; a key or button already down when it showed does not answer it.
class CDialogNotice : public CDialogBase {
public:
    enum Command : i32 { CMD_OK = 3 };

    void Create() override;
    void Post(const Notice& notice);
    // Between the GUI update and the drawing: an acknowledged notice closes and the next one shows.
    void Update();
    // After the frame's drawing: draws the notice shown when that drawing left the GUI out.
    void RenderIfUnseen();
    // The notice shown or next to show; null for none.
    const Notice* Current() const { return m_queue.empty() ? nullptr : &m_queue.front(); }

private:
    bool OnDrawn(const GUI::EventArgs& args);
    void ShowFirst();
    void Layout(const Notice& notice);

    std::deque<Notice> m_queue;
    GUI::Widget* m_text = nullptr;
    GUI::Widget* m_path = nullptr;
    GUI::Widget* m_reason = nullptr;
    GUI::Widget* m_ok = nullptr;
    // The layout the scripts give, which each notice's texts stretch.
    aRect m_window{}, m_textArea{}, m_pathArea{}, m_reasonArea{}, m_okArea{};
    GUI::Widget* m_focusBefore = nullptr;
    bool m_holdsFocus = false;
    bool m_drawn = false;
    // Once nothing was held down since the notice showed: only a press made after it answers it.
    bool m_answerable = false;
};
