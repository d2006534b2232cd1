/*
 * Builds a dialog from a named GUI window: each listed button's Click is bound to its command, a
 * subclass then finds its own widgets, and the base Create runs last. The helpers put keyed text,
 * blank text or an image on named widgets.
 */
#include "game/SpyGame/CInGameDialog.h"

#include "game/SpyGame/DialogText.h"
#include "tk2v/gui/StaticImage.h"
#include "tk2v/gui/Widget.h"

CInGameDialog::CInGameDialog(std::string windowName, std::vector<Button> buttons)
    : m_windowName(std::move(windowName)), m_buttons(std::move(buttons)) {}

void CInGameDialog::Create() {
    // When the window cannot be created, no button is bound and neither FindWidgets nor the base
    // Create runs.
    if (!CreateRoot(m_windowName))
        return;
    for (const Button& button : m_buttons)
        Subscribe(FindControl(button.name), "Click", button.command);
    FindWidgets();
    CDialogBase::Create();
}

void CInGameDialog::SetTextByKey(const std::string& key, const std::string& section) {
    SetDialogText(FindControl("text"), key, section);
}

void CInGameDialog::ClearText() {
    if (GUI::Widget* text = FindControl("text"))
        text->SetText(L"");
}

void CInGameDialog::SetImageOf(const std::string& widgetName, const aImage* image) {
    GUI::Widget* widget = FindControl(widgetName);
    if (widget && widget->IsA("StaticImage"))
        static_cast<GUI::StaticImage*>(widget)->SetImage(image);
}
