/*
 * Keeps the list of player profiles, the file it lives in, and the dialog that picks, creates and
 * deletes players. Load reads the file through the save system, where LoadSelf accepts only a
 * whole record. Save and SaveChanges write g_currentProfile and the list back, and each distinct
 * failure is told once through m_notices. InitDialog must run after the GUI script is in, to find
 * the windows and bind their buttons. The handlers change m_selected, m_profiles and
 * m_dialogState, and syncSelection uses these to decide which way the current profile and the
 * selected entry are copied.
 */
#include "game/ProfilesManager.h"

#include "game/GameConstants.h"
#include "tk2v/file/aFileServer.h"
#include "tk2v/file/file.h"
#include "tk2v/gfx/aApplication.h"
#include "tk2v/gui/Server.h"
#include "tk2v/gui/Widget.h"
#include "tk2v/util/log.h"
#include "tk2v/util/str.h"

#include <algorithm>

namespace {
// Lowers A to Z only, so other bytes must match exactly for names to count as the same.
char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool isPathBreaker(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Separators and control bytes would break the file name a player's save is given.
    return c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F;
}
} // namespace

ProfilesManager::ProfilesManager() : SaveLoadEntity("<profiles>") {}

void ProfilesManager::setFolders(const std::string& dataFolder, const std::string& savesFolder) {
    m_dataFolder = dataFolder;
    m_savesFolder = savesFolder;
}

std::string ProfilesManager::GetProfilesFileName() const {
    const aApplication* app = aApplication::getInstance();
    // A set folder wins. Without one, and with an application, the user data folder is used.
    // Folders are joined straight to the name, so they end in a separator.
    const std::string folder = !m_dataFolder.empty() || !app ? m_dataFolder : app->getUserDataFolder();
    return folder + SHORT_NAME + "_profiles.dat";
}

std::string ProfilesManager::GetSaveFileName(const Profile& profile) const {
    const aApplication* app = aApplication::getInstance();
    const std::string folder = !m_savesFolder.empty() || !app ? m_savesFolder : app->getSavedGamesFolder();
    std::string name = profile.name;
    // Each breaker becomes '_'. For example, "Ann/1" gives "RVH_Ann_1.save", which "Ann\1" shares.
    for (char& c : name)
        if (isPathBreaker(c))
            c = '_';
    return folder + SHORT_NAME + "_" + name + ".save";
}

void ProfilesManager::DeleteSaveFile(const Profile& profile) const {
    const std::string path = GetSaveFileName(profile);
    aFileServer* files = aFileServer::getInstance();
    // Deletes only an existing file, and only when the file server exists.
    if (files && file_existsPlain(path))
        files->deleteFile(path);
}

i32 ProfilesManager::FindProfile(const std::string& name) const {
    for (size_t i = 0; i < m_profiles.size(); ++i) {
        const std::string& other = m_profiles[i].name;
        if (other.size() != name.size())
            continue;
        bool same = true;
        for (size_t k = 0; k < name.size() && same; ++k)
            same = lowerAscii(other[k]) == lowerAscii(name[k]);
        if (same)
            return i32(i);
    }
    return -1;
}

bool ProfilesManager::IsAcceptableName(const std::string& name) {
    // Empty and all-space names are refused, as is any name holding a path breaker.
    if (name.find_first_not_of(' ') == std::string::npos)
        return false;
    for (char c : name)
        if (isPathBreaker(c))
            return false;
    return true;
}

std::string ProfilesManager::TrimSpaces(const std::string& name) {
    const size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    // Trims spaces only. For example, "  Bo  " gives "Bo".
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

void ProfilesManager::Load() {
    // Cleared first, so a failed read leaves an empty list and no selection.
    m_profiles.clear();
    m_selected = -1;
    m_loadRan = true;
    const std::string fileName = GetProfilesFileName();
    // Checked before reading, so a missing file is told apart from an unreadable one.
    const bool present = file_existsPlain(fileName);
    // No file is a first start, which the save system's log line is all there is of. A file that cannot
    // be read is kept where the player can find it, out of the way of the next write.
    if (!readFile(fileName) && present)
        m_notices.Add({NOTICE_PLAYERS_DAMAGED,
                       SetAside(fileName, DamagedTag, "ProfilesManager::Load(). Unreadable profiles file")});
    logList();
}

bool ProfilesManager::readFile(const std::string& fileName) {
    if (!SaveLoadSystem::Load(fileName, FileHeader))
        return false;
    // Only a LoadSelf that took the whole record sets this back to true.
    m_recordWhole = false;
    const bool found = LoadEntity(*this);
    // Finish runs whether or not the entity was found, closing the load either way.
    Finish();
    if (!found || !m_recordWhole)
        return false;
    m_selected = FindProfile(g_currentProfile.name);
    // Remembers what the file holds, so SaveChanges can skip a write when nothing differs.
    m_written = stored();
    return true;
}

std::string ProfilesManager::SetAside(const std::string& fileName, const char* tag, const std::string& what,
                                      bool* moved) {
    std::string kept;
    // On success, kept receives the new name. Otherwise the resolved original path is returned, so
    // the notice still names a real file.
    const bool done = file_setAside(fileName, tag, kept);
    if (moved)
        *moved = done;
    if (done) {
        log("%s kept as %s", what.c_str(), kept.c_str());
        return kept;
    }
    kept = aFileServer::resolve(fileName);
    log("%s could not be set aside: %s", what.c_str(), kept.c_str());
    return kept;
}

void ProfilesManager::logList() const {
    log("Profiles list");
    for (size_t i = 0; i < m_profiles.size(); ++i)
        log("%c %s", i32(i) == m_selected ? '*' : ' ', m_profiles[i].name.c_str());
}

void ProfilesManager::syncSelection() {
    if (!hasSelection())
        return;
    // With the dialog open, the selected entry is made current. With it closed, the current
    // profile, which the options may have changed, is written back into its entry.
    if (m_dialogState != DIALOG_CLOSED)
        g_currentProfile = m_profiles[size_t(m_selected)];
    else
        m_profiles[size_t(m_selected)] = g_currentProfile;
}

bool ProfilesManager::Save(const std::string& failureNotice) {
    syncSelection();
    BeginSave(GetProfilesFileName(), FileHeader);
    SaveEntity(*this);
    if (Finish()) {
        m_written = stored();
        // A success forgets the last failure, so the next failure is told again.
        m_failureTold.reset();
        return true;
    }
    // A write of the same players failing the same way tells the player nothing new.
    std::pair<Notice, Contents> failure{
        {failureNotice, aFileServer::resolve(GetProfilesFileName()), NoticeReason(getWriteError())},
        stored()};
    // For example, two failed saves of the same list for the same reason add one notice, while a
    // changed list or a different reason adds another.
    if (m_failureTold != failure) {
        m_notices.Add(failure.first);
        m_failureTold = std::move(failure);
    }
    return false;
}

bool ProfilesManager::SaveChanges(const std::string& failureNotice) {
    syncSelection();
    // Nothing is written when the file already holds these contents.
    if (m_written == stored())
        return true;
    return Save(failureNotice);
}

void ProfilesManager::StoreDisplayMode(bool fullScreen) {
    // Kept in the current profile as well, so a closed dialog's syncSelection carries it into the
    // selected entry at Save.
    g_currentProfile.fullScreen = fullScreen;
    // While the dialog is open its selection is the player in use, whom the save makes current.
    if (m_dialogState != DIALOG_CLOSED && hasSelection())
        m_profiles[size_t(m_selected)].fullScreen = fullScreen;
    Save();
}

// Nothing is taken unless the whole record holds together: a count the record cannot hold, or a
// profile that runs past its end, leaves the list empty and the current profile untouched.
const u8* ProfilesManager::LoadSelf(SaveLoadSystem& sys, const u8* pos) {
    // end bounds this record, so every check below measures against the record's bytes.
    const u8* end = pos + sys.bytesLeftInRecord(pos);
    Profile current;
    u32 count = 0;
    // The current profile comes first, then the count, in the order SaveSelf writes them.
    pos = sys.readU32(readProfile(sys, pos, current), count);
    // The count is checked in 64 bits against the smallest possible profile size before any
    // resize. For example, a claim of a billion profiles with a few hundred bytes left fails
    // without allocating.
    bool whole = pos <= end && u64(count) * MinProfileBytes <= u64(end - pos);
    std::vector<Profile> profiles;
    if (whole) {
        profiles.resize(count);
        for (size_t i = 0; i < profiles.size() && whole; ++i) {
            pos = readProfile(sys, pos, profiles[i]);
            // A read may run past end, so each profile is checked after it is read and the loop
            // stops at the first overrun.
            whole = pos <= end;
        }
    }
    if (!whole) {
        log("ProfilesManager::LoadSelf(). Corrupt profiles record, %u profiles claimed", count);
        // m_recordWhole stays false, which makes readFile report the file unreadable.
        return pos;
    }
    m_recordWhole = true;
    g_currentProfile = current;
    m_profiles = std::move(profiles);
    return pos;
}

u8* ProfilesManager::SaveSelf(SaveLoadSystem& sys, u8* pos) {
    // Written as the current profile, a u32 count, then each profile. readProfile must mirror
    // writeProfile field for field.
    pos = writeProfile(sys, pos, g_currentProfile);
    pos = sys.writeU32(pos, u32(m_profiles.size()));
    for (const Profile& profile : m_profiles)
        pos = writeProfile(sys, pos, profile);
    return pos;
}

const u8* ProfilesManager::readProfile(SaveLoadSystem& sys, const u8* pos, Profile& out) {
    // Fields are read in file order, and changing that order makes existing files unreadable.
    pos = sys.readString(pos, out.name);
    pos = sys.readF32(pos, out.soundVolume);
    pos = sys.readF32(pos, out.musicVolume);
    pos = sys.readU32(pos, out.reserved);
    pos = sys.readU8(pos, out.reservedFlag);
    pos = sys.readBool(pos, out.showTips);
    return sys.readBool(pos, out.fullScreen);
}

u8* ProfilesManager::writeProfile(SaveLoadSystem& sys, u8* pos, const Profile& profile) {
    pos = sys.writeString(pos, profile.name);
    pos = sys.writeF32(pos, profile.soundVolume);
    pos = sys.writeF32(pos, profile.musicVolume);
    pos = sys.writeU32(pos, profile.reserved);
    pos = sys.writeU8(pos, profile.reservedFlag);
    pos = sys.writeBool(pos, profile.showTips);
    return sys.writeBool(pos, profile.fullScreen);
}

// --- the dialog ---

namespace {
GUI::Widget* firingWidget(const GUI::EventArgs& args) {
    // Null for arguments without a widget, such as the empty ones ShowDialog passes to
    // ShowCreatePage.
    const auto* widgetArgs = dynamic_cast<const GUI::WidgetEventArgs*>(&args);
    return widgetArgs ? widgetArgs->widget : nullptr;
}

GUI::Widget* below(GUI::Widget* parent, const std::string& name, bool recursive) {
    return parent ? parent->FindChild(name, recursive) : nullptr;
}

void setVisible(GUI::Widget* widget, bool visible) {
    if (widget)
        widget->SetVisible(visible);
}

void bringUp(GUI::Widget* window) {
    if (window) {
        window->MoveToFront();
        window->SetVisible(true);
    }
}
} // namespace

template <class H> void ProfilesManager::bind(GUI::Widget* widget, const char* eventName, H handler) {
    // Missing widgets are skipped, so a layout without some button still initialises.
    if (widget)
        m_subscriptions.Add(*widget, eventName, this, handler);
}

void ProfilesManager::InitDialog(GUI::Widget* guiRoot) {
    // Cleared first, so InitDialog can run again without doubling its handlers or slots.
    m_subscriptions.Clear();
    m_slots.clear();
    m_listWindow = below(guiRoot, "profiles_list", false);
    // Windows are looked for only among the root's direct children, and their buttons anywhere
    // inside them.
    bind(below(m_listWindow, "new_profile", true), "Click", &ProfilesManager::ShowCreatePage);
    bind(below(m_listWindow, "del_profile", true), "Click", &ProfilesManager::ShowDeleteConfirm);
    bind(below(m_listWindow, "close", true), "Click", &ProfilesManager::CloseList);
    m_selectionMarker = below(m_listWindow, "selection", false);
    bindSlots();

    m_createWindow = below(guiRoot, "create_new_profile", false);
    bind(below(m_createWindow, "btn_ok", true), "Click", &ProfilesManager::OnCreateButton);
    bind(below(m_createWindow, "btn_cancel", true), "Click", &ProfilesManager::OnCreateButton);
    m_existsMessage = below(m_createWindow, "profile_exist", false);
    m_nameField = below(m_createWindow, "name", true);
    bind(m_nameField, "TextChanged", &ProfilesManager::OnNameChanged);
    bind(m_nameField, "KeyDown", &ProfilesManager::OnNameKey);

    m_confirmWindow = below(guiRoot, "confirm_profile_delete", false);
    bind(below(m_confirmWindow, "btn_yes", true), "Click", &ProfilesManager::OnDeleteAnswer);
    bind(below(m_confirmWindow, "btn_no", true), "Click", &ProfilesManager::OnDeleteAnswer);
}

void ProfilesManager::bindSlots() {
    if (!m_listWindow)
        return;
    for (GUI::Widget* child : m_listWindow->GetChildren()) {
        // Children tagged 0 are not slots. Each slot's tag becomes its index in m_slots, so the
        // third slot gets 2, which SelectSlot reads back.
        if (child->GetTag() == 0)
            continue;
        child->SetTag(i32(m_slots.size()));
        // Multi-click lets a slot raise DoubleClick, which closes the list on that player.
        child->SetMultiClick(true);
        bind(child, "MouseDown", &ProfilesManager::SelectSlot);
        bind(child, "DoubleClick", &ProfilesManager::SelectAndClose);
        m_slots.push_back(child);
    }
}

bool ProfilesManager::ShowDialog(bool firstStart) {
    // An open dialog is not opened again, and false tells the caller nothing was shown.
    if (m_dialogState != DIALOG_CLOSED)
        return false;
    if (!firstStart && !m_profiles.empty()) {
        // Options changed since the last close are stored into the selected entry before listing.
        if (hasSelection())
            m_profiles[size_t(m_selected)] = g_currentProfile;
        bringUp(m_listWindow);
        RefreshList();
        m_dialogState = DIALOG_LIST;
        return true;
    }
    // On a first start with players already stored, nothing is shown.
    if (!m_profiles.empty())
        return false;
    ShowCreatePage(GUI::EventArgs());
    m_dialogState = DIALOG_FIRST_PROFILE;
    return true;
}

void ProfilesManager::RefreshList() {
    // No more players are listed than there are slots. For example, 7 players and 5 slots show 5
    // and disable the new-player button.
    const size_t shown = std::min(m_profiles.size(), m_slots.size());
    for (size_t i = 0; i < m_slots.size(); ++i) {
        if (i < shown)
            m_slots[i]->SetText(str_toWString(m_profiles[i].name));
        m_slots[i]->SetVisible(i < shown);
    }
    if (m_selectionMarker) {
        if (m_selected >= 0 && size_t(m_selected) < shown)
            m_selectionMarker->SetArea(m_slots[size_t(m_selected)]->GetArea());
        m_selectionMarker->SetVisible(hasSelection());
    }
    if (GUI::Widget* create = below(m_listWindow, "new_profile", true))
        create->SetEnabled(shown < m_slots.size());
    // A deletion needs a player to delete and one to keep.
    if (GUI::Widget* remove = below(m_listWindow, "del_profile", true))
        remove->SetEnabled(shown >= 2 && hasSelection());
    // Every refresh writes the list, so a creation or deletion is on disk at once.
    Save();
}

bool ProfilesManager::SelectSlot(const GUI::EventArgs& args) {
    GUI::Widget* slot = firingWidget(args);
    // Negative tags and slots past the list's end are ignored.
    if (!slot || slot->GetTag() < 0 || size_t(slot->GetTag()) >= m_profiles.size())
        return true;
    m_selected = slot->GetTag();
    if (m_selectionMarker) {
        m_selectionMarker->SetArea(slot->GetArea());
        m_selectionMarker->SetVisible(true);
    }
    return true;
}

bool ProfilesManager::SelectAndClose(const GUI::EventArgs& args) {
    return CloseList(args);
}

bool ProfilesManager::CloseList(const GUI::EventArgs&) {
    setVisible(m_listWindow, false);
    // Without a selection the current profile stays what it was.
    if (hasSelection())
        g_currentProfile = m_profiles[size_t(m_selected)];
    m_dialogState = DIALOG_CLOSED;
    // The player chosen is the one the next start comes back as, also after a crash.
    Save();
    return true;
}

bool ProfilesManager::ShowCreatePage(const GUI::EventArgs&) {
    bringUp(m_createWindow);
    setVisible(m_existsMessage, false);
    if (m_nameField) {
        // Emptied and focused so the player can type at once.
        m_nameField->SetText(L"");
        if (GUI::Server::exists())
            GUI::Server::getSingleton()->SetFocus(m_nameField);
    }
    return true;
}

bool ProfilesManager::OnNameChanged(const GUI::EventArgs&) {
    if (GUI::Widget* ok = below(m_createWindow, "btn_ok", true))
        ok->SetEnabled(m_nameField && IsAcceptableName(str_toString(m_nameField->GetText())));
    setVisible(m_existsMessage, false);
    return true;
}

bool ProfilesManager::OnCreateButton(const GUI::EventArgs& args) {
    GUI::Widget* button = firingWidget(args);
    GUI::KeybEventArgs key(m_nameField);
    // A non-zero tag acts as Enter and anything else as Escape, so both buttons take the
    // keyboard's path.
    key.key = button && button->GetTag() != 0 ? KEY_ENTER : KEY_ESCAPE;
    return OnNameKey(key);
}

bool ProfilesManager::OnNameKey(const GUI::EventArgs& args) {
    const auto* keyArgs = dynamic_cast<const GUI::KeybEventArgs*>(&args);
    // Keys arriving while the create page is hidden are ignored.
    if (!keyArgs || !m_createWindow || !m_createWindow->IsVisible())
        return true;
    if (keyArgs->key == KEY_ESCAPE) {
        if (m_dialogState != DIALOG_FIRST_PROFILE) {
            hideCreatePage();
            return true;
        }
        // The first start cannot end without a player: the default one takes the place of a name.
        addProfile(g_currentProfile);
    } else if (keyArgs->key == KEY_ENTER) {
        GUI::Widget* ok = below(m_createWindow, "btn_ok", true);
        // Enter does nothing while Ok is disabled.
        if ((ok && !ok->IsEnabled(true)) || !m_nameField)
            return true;
        const std::string name = TrimSpaces(str_toString(m_nameField->GetText()));
        if (!IsAcceptableName(name))
            return true;
        // A duplicate, compared ignoring ASCII case, shows the message and leaves the page open.
        if (FindProfile(name) >= 0) {
            setVisible(m_existsMessage, true);
            return true;
        }
        Profile profile;
        profile.name = name;
        // New players start at these volumes with tips on, and take over the display mode and the
        // flag in use.
        profile.soundVolume = 0.75f;
        profile.musicVolume = 0.5f;
        profile.reserved = 0;
        profile.reservedFlag = g_currentProfile.reservedFlag;
        profile.showTips = true;
        profile.fullScreen = g_currentProfile.fullScreen;
        addProfile(profile);
    } else {
        return true;
    }
    if (m_dialogState == DIALOG_FIRST_PROFILE) {
        // addProfile selected the new entry, so it becomes current and the dialog closes.
        g_currentProfile = m_profiles[size_t(m_selected)];
        m_dialogState = DIALOG_CLOSED;
    }
    RefreshList();
    hideCreatePage();
    return true;
}

void ProfilesManager::addProfile(const Profile& profile) {
    // The new entry's index is the old size, and it becomes the selection.
    m_selected = i32(m_profiles.size());
    m_profiles.push_back(profile);
    log("Created new profile \"%s\"", profile.name.c_str());
    setAsideOldSave(profile);
}

// A new player never inherits an old game kept under the same name, nor destroys it: that game may be
// the player's own, left behind by a list of players that could not be read. The player is told where
// it lies now.
void ProfilesManager::setAsideOldSave(const Profile& profile) {
    const std::string path = GetSaveFileName(profile);
    if (!file_existsPlain(path))
        return;
    bool moved = false;
    const std::string kept = SetAside(
        path, ReplacedTag, "ProfilesManager::addProfile(). Saved game of \"" + profile.name + "\"", &moved);
    // Told only when the file was moved. A failed move is only logged.
    if (moved)
        m_notices.Add({NOTICE_OLD_SAVE_KEPT, kept});
}

// The name box would otherwise keep the keyboard: what the player types later, in the game's own text
// boxes, would go on filling it, and each Return would make a player of it.
void ProfilesManager::hideCreatePage() {
    setVisible(m_createWindow, false);
    // Focus is taken away only when the name box holds it.
    if (m_nameField && GUI::Server::exists() && GUI::Server::getSingleton()->GetFocus() == m_nameField)
        GUI::Server::getSingleton()->SetFocus(nullptr);
}

bool ProfilesManager::ShowDeleteConfirm(const GUI::EventArgs&) {
    // Without a selection, Delete does nothing.
    if (!hasSelection())
        return true;
    if (GUI::Widget* name = below(m_confirmWindow, "name", true))
        name->SetText(str_toWString(m_profiles[size_t(m_selected)].name));
    bringUp(m_confirmWindow);
    return true;
}

bool ProfilesManager::OnDeleteAnswer(const GUI::EventArgs& args) {
    GUI::Widget* button = firingWidget(args);
    // A non-zero tag is the Yes button.
    if (button && button->GetTag() != 0 && hasSelection()) {
        const Profile gone = m_profiles[size_t(m_selected)];
        DeleteSaveFile(gone);
        // Later entries move up, and the selection keeps its index unless it was the last. For
        // example, deleting index 2 of 3 selects index 1.
        m_profiles.erase(m_profiles.begin() + m_selected);
        if (m_selected == i32(m_profiles.size()))
            --m_selected;
        log("Profile \"%s\" deleted", gone.name.c_str());
        RefreshList();
    }
    // The confirmation closes on either answer.
    setVisible(m_confirmWindow, false);
    return true;
}
