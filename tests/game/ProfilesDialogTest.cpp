/*
 * These tests drive ProfilesManager's player dialog through the GUI script below and check its
 * dialog state, player list, g_currentProfile, the files under a temp folder, the log and the
 * notices. The script has three windows: the player list, the new-name page and the delete
 * confirmation. Widgets are found by name and given clicks, keys and text. The dialog state reads
 * 1 while the new-name page shows, 2 while the list shows and 0 when neither does.
 * g_currentProfile is global, so the fixture resets it on both construction and destruction to
 * keep tests from leaking into each other.
 */
#include "DialogKit.h"
#include "game/ProfilesManager.h"

#include <filesystem>

namespace {

// Three slots (any non-zero Tag); "title" and the nested "inner" are not slots.
const char* const Script = R"(window profiles_list
{
  AreaRect 0 0 400 400
  Visible 0
  widget title
  {
    AreaRect 0 0 400 40
  }
  widget slotA
  {
    AreaRect 10 50 300 40
    Tag 7
  }
  widget slotB
  {
    AreaRect 10 100 300 40
    Tag 7
  }
  widget slotC
  {
    AreaRect 10 150 300 40
    Tag 9
  }
  widget selection
  {
    AreaRect 10 50 300 40
    Static 1
    Visible 0
  }
  widget new_profile
  {
    AreaRect 10 300 80 20
  }
  widget del_profile
  {
    AreaRect 100 300 80 20
  }
  widget close
  {
    AreaRect 200 300 80 20
  }
  widget deep
  {
    AreaRect 0 350 50 40
    widget inner
    {
      AreaRect 0 0 10 10
      Tag 5
    }
  }
}
window create_new_profile
{
  AreaRect 0 0 400 200
  Visible 0
  editbox name
  {
    AreaRect 10 10 300 30
  }
  widget profile_exist
  {
    AreaRect 10 50 300 20
    Visible 0
  }
  widget btn_ok
  {
    AreaRect 10 100 80 20
    Tag 1
  }
  widget btn_cancel
  {
    AreaRect 100 100 80 20
  }
}
window confirm_profile_delete
{
  AreaRect 0 0 400 200
  Visible 0
  widget name
  {
    AreaRect 0 0 100 20
  }
  widget btn_yes
  {
    AreaRect 10 100 80 20
    Tag 1
  }
  widget btn_no
  {
    AreaRect 100 100 80 20
  }
}
)";

// Builds a Profile with only the name set; every other field keeps Profile's defaults.
Profile named(const std::string& name) {
    Profile p;
    p.name = name;
    return p;
}

class ProfilesDialogTest : public DialogTest {
public:
    // InitDialog must follow load(Script), because it looks for its windows under the root the
    // script has just filled. The log is cleared last, so messages from setup never match a test's
    // log checks.
    ProfilesDialogTest() {
        g_currentProfile = DEFAULT_PROFILE;
        std::filesystem::create_directories(dir.path() + "saves");
        profiles.setFolders(dir.path(), dir.path() + "saves/");
        load(Script);
        profiles.InitDialog(gui->GetRoot());
        log.clear();
    }
    ~ProfilesDialogTest() override { g_currentProfile = DEFAULT_PROFILE; }

    GUI::Widget* list() const { return find("profiles_list"); }
    GUI::Widget* createPage() const { return find("create_new_profile"); }
    GUI::Widget* confirm() const { return find("confirm_profile_delete"); }
    GUI::Widget* nameField() const { return createPage()->FindChild("name"); }
    // Indexes the manager's slot list without a bounds check: i must stay below getSlots().size(),
    // which is 3 with this script.
    GUI::Widget* slot(size_t i) const { return profiles.getSlots()[i]; }
    bool shown(GUI::Widget* w) const { return w->IsVisible(true); }

    // A list of profiles with the first selected, closed.
    void seed(const std::vector<std::string>& names) {
        // Only fills the list and selects the first player; the dialog stays closed and
        // g_currentProfile is not touched.
        for (const std::string& name : names)
            profiles.getProfiles().push_back(named(name));
        profiles.setSelected(0);
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Profile& p : profiles.getProfiles())
            out.push_back(p.name);
        return out;
    }
    // Sets the text directly rather than sending key events, so it reaches the name box even while
    // the page is hidden or the box has no focus.
    void type(const std::wstring& text) { nameField()->SetText(text); }
    void enter() { key(nameField(), ProfilesManager::KEY_ENTER); }
    // Matches the save name only for names without path characters; other names are mapped to
    // different file names.
    std::string saveFile(const std::string& name) const { return dir.path() + "saves/RVH_" + name + ".save"; }

    ProfilesManager profiles;
};

// Slots are the direct children of the list window with a non-zero Tag, taken in script order.
// slotA and slotB both carry Tag 7, yet come out as tags 0 and 1, so the tag only marks a slot.
// "inner" keeps its Tag 5 because it is nested one level deeper.
TEST_F(ProfilesDialogTest, SlotsAreTheTaggedDirectChildrenRenumberedFromZero) {
    ASSERT_EQ(profiles.getSlots().size(), 3u);
    const char* const slots[] = {"slotA", "slotB", "slotC"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(slot(i)->GetName(), slots[i]);
        EXPECT_EQ(slot(i)->GetTag(), i32(i));
        EXPECT_TRUE(slot(i)->GetMultiClick());
    }
    EXPECT_EQ(find("inner")->GetTag(), 5);
}

// Each case uses a fresh manager on the fixture's GUI. An empty list opens the new-name page
// whether or not this is the first start. Players open the list from the menu but nothing on a
// first start. A second ShowDialog while the list is already open returns false and leaves state
// 2.
TEST_F(ProfilesDialogTest, WhenTheDialogOpens) {
    const struct {
        const char* what;
        std::vector<std::string> names;
        bool firstStart, alreadyOpen;
        bool opened;
        i32 state;
    } cases[] = {
        {"empty list, first start", {}, true, false, true, 1},
        {"empty list from the menu", {}, false, false, true, 1},
        {"players, from the menu", {"Ann"}, false, false, true, 2},
        {"players, first start", {"Ann"}, true, false, false, 0},
        {"open already", {"Ann"}, false, true, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProfilesManager manager;
        manager.setFolders(dir.path(), dir.path() + "saves/");
        manager.InitDialog(gui->GetRoot());
        for (const std::string& name : c.names)
            manager.getProfiles().push_back(named(name));
        if (c.alreadyOpen)
            manager.ShowDialog(false);
        EXPECT_EQ(manager.ShowDialog(c.firstStart), c.opened);
        EXPECT_EQ(manager.getDialogState(), c.state);
        EXPECT_EQ(shown(createPage()), c.state == 1);
        EXPECT_EQ(shown(list()), c.state == 2);
        // Both windows are hidden again so the next case's visibility checks start from nothing
        // shown.
        createPage()->SetVisible(false);
        list()->SetVisible(false);
    }
}

// On a first start with no players, every way of leaving the new-name page leaves exactly one
// player. That player is selected, becomes current and is written to the profiles file at once.
// The page opens with focus in the name box and OK disabled, since the box starts empty.
TEST_F(ProfilesDialogTest, TheFirstStartEndsWithAPlayerWhicheverWayThePageIsLeft) {
    enum Way { ESCAPE_KEY, CANCEL_BUTTON, NAME_TYPED };
    const struct {
        Way way;
        Profile made;
    } cases[] = {
        {ESCAPE_KEY, DEFAULT_PROFILE},
        {CANCEL_BUTTON, DEFAULT_PROFILE},
        // Only spaces are trimmed; the no-break space (0xA0) stays. Fresh volumes, the display mode kept.
        {NAME_TYPED, Profile{"\xA0"
                             "Ann Lee",
                             0.75f, 0.5f, 0, 1, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        profiles.getProfiles().clear();
        log.clear();
        g_currentProfile = DEFAULT_PROFILE;
        // The display mode is set to the value each expected profile holds. A match therefore
        // shows the mode is carried over from the current settings.
        g_currentProfile.fullScreen = c.way != NAME_TYPED;
        // In the typed-name case, 0.9 appears in no field of the expected profile, so a match
        // shows the current music volume is not copied into the new player.
        g_currentProfile.musicVolume = c.way == NAME_TYPED ? 0.9f : 0.3f;
        ASSERT_TRUE(profiles.ShowDialog(true));
        EXPECT_EQ(gui->GetFocus(), nameField());
        EXPECT_FALSE(find("btn_ok")->IsEnabled(true));
        if (c.way == ESCAPE_KEY)
            key(nameField(), ProfilesManager::KEY_ESCAPE);
        else if (c.way == CANCEL_BUTTON)
            click(find("btn_cancel"));
        else
            type(L"  \u00A0Ann Lee  "), click(find("btn_ok"));
        ASSERT_EQ(profiles.getProfiles().size(), 1u);
        const Profile& expected = c.made;
        EXPECT_EQ(profiles.getProfiles()[0], expected);
        EXPECT_EQ(g_currentProfile, expected);
        EXPECT_EQ(profiles.getSelected(), 0);
        EXPECT_EQ(profiles.getDialogState(), 0);
        EXPECT_FALSE(shown(createPage()));
        EXPECT_TRUE(log.contains("Created new profile \"" + expected.name + "\""));
        EXPECT_TRUE(std::filesystem::exists(dir.file("RVH_profiles.dat")));
    }
}

// Once the page is closed, keys typed later (into the game's own text boxes) never reach the name box,
// and a Return there makes no player.
TEST_F(ProfilesDialogTest, TheNameBoxLetsGoOfTheKeyboardOnceThePageCloses) {
    // Return in the name box creates the player and clears the focus. Later, OK from the list's
    // page and Escape clear it the same way.
    ASSERT_TRUE(profiles.ShowDialog(true));
    type(L"Ann");
    enter();
    ASSERT_EQ(names(), std::vector<std::string>{"Ann"});
    EXPECT_EQ(gui->GetFocus(), nullptr);
    // type() still puts text into the hidden box. What is checked is that the Return sent there
    // afterwards creates no player, as the final names show.
    type(L"Annfire");
    enter();
    ASSERT_TRUE(profiles.ShowDialog(false));
    click(find("new_profile"));
    type(L"Bob");
    click(find("btn_ok"));
    EXPECT_EQ(gui->GetFocus(), nullptr);
    click(find("new_profile"));
    key(nameField(), ProfilesManager::KEY_ESCAPE);
    EXPECT_EQ(gui->GetFocus(), nullptr);
    type(L"Bobxyz");
    enter();
    EXPECT_EQ(names(), (std::vector<std::string>{"Ann", "Bob"}));
}

// The loop stops at the first usable name. Each unusable text both disables OK and makes Return
// create nothing, so the count stays 0 until " a ", which trims to "a".
TEST_F(ProfilesDialogTest, OkIsEnabledOnlyForAUsableName) {
    profiles.ShowDialog(true);
    const struct {
        const wchar_t* text;
        bool usable;
    } cases[] = {{L"", false},     {L"   ", false},  {L"a/b", false},
                 {L"a\\b", false}, {L"x\ty", false}, {L" a ", true}};
    for (const auto& c : cases) {
        type(c.text);
        EXPECT_EQ(find("btn_ok")->IsEnabled(true), c.usable) << c.text;
        enter();
        EXPECT_EQ(profiles.getProfiles().size(), c.usable ? 1u : 0u) << c.text;
        if (c.usable)
            break;
    }
}

// " aNN " trims to "aNN", which matches "Ann" in a case-blind check. The taken-name message shows,
// the page stays open and the list is unchanged.
TEST_F(ProfilesDialogTest, ANameTakenInAnyCaseShowsTheMessageAndKeepsThePageOpen) {
    seed({"Ann", "Bob"});
    g_currentProfile = named("Ann");
    ASSERT_TRUE(profiles.ShowDialog(false));
    click(find("new_profile"));
    ASSERT_TRUE(shown(createPage()));
    type(L" aNN ");
    enter();
    EXPECT_TRUE(shown(find("profile_exist")));
    EXPECT_TRUE(shown(createPage()));
    EXPECT_EQ(names(), (std::vector<std::string>{"Ann", "Bob"}));
    // The message hides as soon as the text changes to a free name, before any Return.
    type(L" aNNa");
    EXPECT_FALSE(shown(find("profile_exist")));

    // A new name in the list selects the new player, who becomes the current one; Escape only closes.
    enter();
    // The new player is appended at the end, so it lands at index 2 and is selected there.
    EXPECT_EQ(names(), (std::vector<std::string>{"Ann", "Bob", "aNNa"}));
    EXPECT_EQ(profiles.getSelected(), 2);
    EXPECT_EQ(g_currentProfile.name, "aNNa");
    EXPECT_EQ(profiles.getDialogState(), 2);
    EXPECT_FALSE(shown(createPage()));
    click(find("new_profile"));
    key(nameField(), ProfilesManager::KEY_ESCAPE);
    EXPECT_FALSE(shown(createPage()));
    EXPECT_EQ(profiles.getProfiles().size(), 3u);
}

// Slot texts are each name widened char by char, so a name such as "%s%d" appears exactly as
// typed. "New" is enabled only while fewer players exist than the 3 slots. "Delete" is enabled
// only with more than one player. The selection highlight takes the selected slot's area.
TEST_F(ProfilesDialogTest, TheListShowsNamesAsTheyStandAndEnablesWhatIsPossible) {
    const struct {
        std::vector<std::string> names;
        bool canCreate, canDelete;
    } cases[] = {
        {{"%s%d"}, true, false},
        {{"%s%d", "Bob"}, true, true},
        {{"%s%d", "Bob", "Cy"}, false, true},
        {{"%s%d", "Bob", "Cy", "Dee"}, false, true}, // more players than slots: the first three
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names.size());
        profiles.getProfiles().clear();
        seed(c.names);
        // 1 % size selects 0 when there is one player and 1 otherwise; size is never 0 in these
        // cases.
        profiles.setSelected(1 % i32(c.names.size()));
        profiles.RefreshList();
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(shown(slot(i)), i < c.names.size());
            if (i < c.names.size()) {
                EXPECT_EQ(slot(i)->GetText(), std::wstring(c.names[i].begin(), c.names[i].end()));
            }
        }
        EXPECT_EQ(find("new_profile")->IsEnabled(true), c.canCreate);
        EXPECT_EQ(find("del_profile")->IsEnabled(true), c.canDelete);
        EXPECT_TRUE(shown(find("selection")));
        EXPECT_EQ(find("selection")->GetArea(), slot(size_t(profiles.getSelected()))->GetArea());
    }
}

// (50, 120) lies inside slotB, whose area spans x 10–310 and y 100–140. The press alone selects
// Bob and moves the highlight. The release neither closes the list nor changes the current player.
// The second press and release form a double-click that closes the list and makes Bob current.
TEST_F(ProfilesDialogTest, SlotsSelectOnThePressAndCloseOnADoubleClick) {
    seed({"Ann", "Bob"});
    g_currentProfile = named("Ann");
    ASSERT_TRUE(profiles.ShowDialog(false));
    moveTo(50, 120); // slotB
    input.buttonDown(0);
    frame();
    EXPECT_EQ(profiles.getSelected(), 1);
    EXPECT_EQ(find("selection")->GetArea(), slot(1)->GetArea());
    input.buttonUp(0);
    frame();
    EXPECT_EQ(profiles.getDialogState(), 2);
    EXPECT_EQ(g_currentProfile.name, "Ann");
    input.buttonDown(0);
    frame();
    input.buttonUp(0);
    frame();
    EXPECT_EQ(profiles.getDialogState(), 0);
    EXPECT_FALSE(shown(list()));
    EXPECT_EQ(g_currentProfile.name, "Bob");
}

// The player chosen in the list, by its close button or a double-click, is the one the file names as
// current once the list has closed: a crash then cannot bring back the player before.
TEST_F(ProfilesDialogTest, ThePlayerChosenIsStoredAsTheListCloses) {
    // A separate manager loads the same folders after the list closes. It can find Bob as current
    // only if closing wrote the file.
    for (const bool doubleClick : {false, true}) {
        SCOPED_TRACE(doubleClick ? "double-click" : "close button");
        profiles.getProfiles().clear();
        seed({"Ann", "Bob"});
        g_currentProfile = named("Ann");
        ASSERT_TRUE(profiles.ShowDialog(false));
        clickAt(50, 120); // slotB
        if (doubleClick)
            clickAt(50, 120);
        else
            click(find("close"));
        ASSERT_EQ(profiles.getDialogState(), 0);
        ProfilesManager stored;
        stored.setFolders(dir.path(), dir.path() + "saves/");
        // The global is reset first, so "Bob" can come only from the stored file.
        g_currentProfile = DEFAULT_PROFILE;
        stored.Load();
        EXPECT_EQ(g_currentProfile.name, "Bob");
    }
}

// After a delete, the same index is kept, pointing at the next player. When the last player was
// deleted, the index drops by one instead. Worked through: deleting index 2 of three leaves 1
// (Bob), deleting 1 leaves 1 (now Cy), deleting 0 leaves 0 (now Bob). The save file and the log
// line go only on "yes".
TEST_F(ProfilesDialogTest, DeletingSelectsTheNextOneOrTheOneBeforeTheLastAndRemovesTheSave) {
    const struct {
        i32 selected;
        bool yes;
        std::vector<std::string> left;
        i32 selectedAfter;
    } cases[] = {
        {2, true, {"Ann", "Bob"}, 1},
        {1, true, {"Ann", "Cy"}, 1},
        {0, true, {"Bob", "Cy"}, 0},
        {1, false, {"Ann", "Bob", "Cy"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected);
        profiles.getProfiles().clear();
        seed({"Ann", "Bob", "Cy"});
        profiles.setSelected(c.selected);
        const std::string gone = profiles.getProfiles()[size_t(c.selected)].name;
        g_currentProfile = named(gone);
        log.clear();
        ASSERT_TRUE(profiles.ShowDialog(false));
        // The save is written once the list is open, so its removal can be checked against "yes"
        // or "no".
        dir.write("saves/RVH_" + gone + ".save", "old game");
        click(find("del_profile"));
        ASSERT_TRUE(shown(confirm()));
        EXPECT_EQ(confirm()->FindChild("name")->GetText(), std::wstring(gone.begin(), gone.end()));
        click(find(c.yes ? "btn_yes" : "btn_no"));
        EXPECT_FALSE(shown(confirm()));
        EXPECT_EQ(names(), c.left);
        EXPECT_EQ(profiles.getSelected(), c.selectedAfter);
        EXPECT_EQ(std::filesystem::exists(saveFile(gone)), !c.yes);
        EXPECT_EQ(log.contains("Profile \"" + gone + "\" deleted"), c.yes);
        // Deleting while the list is open made the selected player the current one.
        EXPECT_EQ(g_currentProfile.name, c.left[size_t(c.selectedAfter)]);
        // Closes the list so the next case's ShowDialog opens it again; a second call on an open
        // list returns false.
        click(find("close"));
    }
}

// The old game may be the player's own, left by a list of players that could not be read: it goes
// aside, named in the log, and the new player starts anew, told once where the old game lies. Never
// replaced, a second one goes beside it. A name without an old game tells nothing.
TEST_F(ProfilesDialogTest, ANewPlayerNeverInheritsAnOldSavedGameNorDestroysIt) {
    // ".old-1" is taken, so the old game moves to the next free number, ".old-2". The older file
    // stays untouched.
    dir.write("saves/RVH_Ann.save.old-1", "older game");
    dir.write("saves/RVH_Ann.save", "old game");
    profiles.ShowDialog(true);
    type(L"Ann");
    enter();
    EXPECT_FALSE(std::filesystem::exists(saveFile("Ann")));
    EXPECT_EQ(dir.read("saves/RVH_Ann.save.old-1"), "older game");
    EXPECT_EQ(dir.read("saves/RVH_Ann.save.old-2"), "old game");
    EXPECT_TRUE(log.contains("ProfilesManager::addProfile(). Saved game of \"Ann\" kept as " +
                             saveFile("Ann") + ".old-2"));
    // Take returns the queued notices and empties the queue. Bob's later check therefore sees only
    // what his own creation queued.
    EXPECT_EQ(profiles.GetNotices().Take(),
              (std::vector<Notice>{{NOTICE_OLD_SAVE_KEPT, saveFile("Ann") + ".old-2"}}));

    profiles.ShowDialog(false);
    click(find("new_profile"));
    type(L"Bob");
    enter();
    EXPECT_EQ(names(), (std::vector<std::string>{"Ann", "Bob"}));
    EXPECT_TRUE(profiles.GetNotices().Take().empty());
}

// Alt+Enter's mode belongs to the player in use, and is written at once: with the list open that is
// the selected player, whom the write makes current.
TEST_F(ProfilesDialogTest, ASwitchedDisplayModeIsStoredAtOnceForThePlayerInUse) {
    // With the list closed, the switch is stored for Ann, the current player. With it open and
    // slot 1 pressed, it is stored for Bob and makes him current. Load overwrites
    // g_currentProfile, so it is saved before each load and put back afterwards.
    seed({"Ann", "Bob"});
    g_currentProfile = named("Ann");
    for (const bool listOpen : {false, true}) {
        SCOPED_TRACE(listOpen);
        if (listOpen) {
            ASSERT_TRUE(profiles.ShowDialog(false));
            // The press goes straight to the slot's handler, without input frames, and still
            // changes the selection.
            GUI::MouseEventArgs press(slot(1));
            slot(1)->OnMouseDown(press);
        }
        // Every player starts in full screen; the one in use switches to the window.
        profiles.StoreDisplayMode(false);
        ProfilesManager written;
        written.setFolders(dir.path(), dir.path() + "saves/");
        const Profile inUse = g_currentProfile;
        written.Load();
        EXPECT_EQ(g_currentProfile.name, listOpen ? "Bob" : "Ann");
        EXPECT_FALSE(g_currentProfile.fullScreen);
        EXPECT_FALSE(written.getProfiles()[listOpen ? 1 : 0].fullScreen);
        g_currentProfile = inUse;
    }
}

// Save with an empty list still stores the current settings, and Load restores them into
// g_currentProfile while the list stays empty. Escape on the first-start page then turns them,
// name included, into the one player.
TEST_F(ProfilesDialogTest, AFileWithNoPlayersStillGivesTheCurrentSettingsToTheFirstOne) {
    g_currentProfile = Profile{"Zed", 0.1f, 0.2f, 7, 1, false, false};
    ASSERT_TRUE(profiles.Save());
    g_currentProfile = DEFAULT_PROFILE;
    profiles.Load();
    EXPECT_TRUE(profiles.getProfiles().empty());
    ASSERT_TRUE(profiles.ShowDialog(true));
    key(nameField(), ProfilesManager::KEY_ESCAPE);
    const Profile zed{"Zed", 0.1f, 0.2f, 7, 1, false, false};
    ASSERT_EQ(profiles.getProfiles().size(), 1u);
    EXPECT_EQ(profiles.getProfiles()[0], zed);
    EXPECT_EQ(g_currentProfile, zed);
}

// With selection -1, the highlight is hidden and Delete is disabled. Delete clicked anyway opens
// no confirmation, and "yes" clicked directly removes no one. Closing leaves Zed current because
// no player is selected to take over.
TEST_F(ProfilesDialogTest, WithoutASelectionTheCurrentPlayerStaysAndNothingIsDeleted) {
    seed({"Ann", "Bob"});
    profiles.setSelected(-1);
    g_currentProfile = named("Zed");
    ASSERT_TRUE(profiles.ShowDialog(false));
    EXPECT_FALSE(shown(find("selection")));
    EXPECT_FALSE(find("del_profile")->IsEnabled(true));
    // The handlers are reached whatever the buttons show.
    click(find("del_profile"));
    EXPECT_FALSE(shown(confirm()));
    click(find("btn_yes"));
    EXPECT_EQ(names(), (std::vector<std::string>{"Ann", "Bob"}));
    click(find("close"));
    EXPECT_EQ(profiles.getDialogState(), 0);
    EXPECT_EQ(g_currentProfile.name, "Zed");
}

// Opening copies the current settings into the selected entry, index 1 here. Pressing another slot
// moves the selection but changes the current player only once the list closes.
TEST_F(ProfilesDialogTest, OpeningTheListTakesTheCurrentSettingsIntoTheSelectedPlayer) {
    seed({"Ann", "Bob"});
    profiles.setSelected(1);
    g_currentProfile = named("Bob");
    g_currentProfile.musicVolume = 0.05f;
    ASSERT_TRUE(profiles.ShowDialog(false));
    EXPECT_FLOAT_EQ(profiles.getProfiles()[1].musicVolume, 0.05f);
    GUI::MouseEventArgs press(slot(0));
    slot(0)->OnMouseDown(press);
    EXPECT_EQ(g_currentProfile.name, "Bob");
    click(find("close"));
    EXPECT_EQ(g_currentProfile.name, "Ann");
}

// Opening the list writes the file each time; a file that cannot be written is told once for the same
// players, and again once they change.
TEST_F(ProfilesDialogTest, OpeningTheListWritesTheFileAndTellsAFailedWriteOncePerChange) {
    // A folder placed at the profiles file's path makes every write fail until it is removed.
    seed({"Ann", "Bob"});
    g_currentProfile = named("Ann");
    const std::string file = profiles.GetProfilesFileName();
    std::filesystem::create_directory(file);
    // Opens and closes the list, then returns how many notices were queued since the last Take,
    // and empties the queue.
    const auto openAndClose = [this] {
        EXPECT_TRUE(profiles.ShowDialog(false));
        click(find("close"));
        return profiles.GetNotices().Take().size();
    };
    // The first failure is told; a second failure with the same players queues no notice.
    EXPECT_EQ(openAndClose(), 1u);
    EXPECT_EQ(openAndClose(), 0u);
    ASSERT_TRUE(profiles.ShowDialog(false));
    GUI::MouseEventArgs press(slot(1));
    slot(1)->OnMouseDown(press);
    click(find("close"));
    // The failure caused by Bob becoming current is told once, whether it came from the close at
    // 557 or from this reopening.
    EXPECT_EQ(openAndClose(), 1u) << "Bob in use";

    // Once the way is clear, every opening writes the file, whatever changed.
    for (int opening = 0; opening < 2; ++opening) {
        // The folder is removed again on each pass. The file then reappears even on the second
        // opening, when nothing changed, and no notice is queued.
        std::filesystem::remove(file);
        EXPECT_EQ(openAndClose(), 0u);
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << opening;
    }
}

} // namespace
