/*
 * Drives one investigation through an ordered state word. Init wires the panel and the room and
 * personage managers once. LoadInvestigation reads the ini, texts and events, OnResourcesLoaded
 * builds personages, special rooms and sounds, Start resets a new game and Entry enters the start
 * room or map. Stop and Close step the state back down (Close to Wired) so the object can load the
 * next investigation, and comparisons such as m_state <= Loading gate each call. Saving stores
 * rooms by name, and Render chooses what to draw from the state, drawing a close-up framed over
 * the room it came from.
 */
#include "game/SpyGame/CInvestigation.h"

#include "game/CGameIni.h"
#include "game/CResManager.h"
#include "game/GameConstants.h"
#include "game/Profile.h"
#include "game/SaveLoadSystem.h"
#include "game/SpyGame/CDialogSpyGamePanel.h"
#include "game/SpyGame/CPersonage.h"
#include "game/SpyGame/CPersonagesManager.h"
#include "game/SpyGame/CSpyItem.h"
#include "game/SpyGame/Rooms/CInvCards.h"
#include "game/SpyGame/Rooms/CRoomBase.h"
#include "game/SpyGame/Rooms/CRoomsManager.h"
#include "game/SpyGame/StringListField.h"
#include "tk2v/file/aLocaleServer.h"
#include "tk2v/file/file.h"
#include "tk2v/gfx/aApplication.h"
#include "tk2v/gfx/aFont.h"
#include "tk2v/gui/Server.h"
#include "tk2v/gui/Style.h"
#include "tk2v/gui/Window.h"
#include "tk2v/input/aInputServer.h"
#include "tk2v/sound/aMusicManager.h"
#include "tk2v/sound/aSound.h"
#include "tk2v/sound/aSoundManager.h"
#include "tk2v/util/aException.h"
#include "tk2v/util/log.h"

#include <algorithm>
#include <list>

namespace {

const char* const MainSection = "Main";
constexpr u32 CloseUpShade = 0xB0000000;
constexpr u32 ErrorColour = 0xFFFF0000;
// Pixels the close-up frame adds to the room's width and height before the style's minimum size
// applies.
constexpr i16 FrameMargin = 10;

// An absent key yields an empty string, so a missing StartRoom or Music reads as empty.
std::string OptionalValue(const aOptionsFile& ini, const char* key) {
    return ini.hasSectionKey(MainSection, key) ? ini.getValue(MainSection, key) : std::string();
}

// The states in which a room is played, the ones a dialog or the menu returns to.
bool IsPlayState(u32 state) {
    return state == CInvestigation::Playing || state == CInvestigation::EvidenceBox ||
           state == CInvestigation::InvCards || state == CInvestigation::OnMap;
}

// Half of a size difference, rounded down, as the 16-bit positions of the layout are.
i32 HalfDown(i32 difference) {
    // Rounds toward minus infinity: 5 gives 2, and -5 gives -((5+1)/2) = -3, where plain division
    // would give -2.
    return difference >= 0 ? difference / 2 : -((-difference + 1) / 2);
}

// Start of an inner span centred in an outer one: start 179, outer 845, inner 600 gives 179 + 122
// = 301; an inner span larger than the outer lands before start.
i16 CentredIn(i32 start, i32 outer, i32 inner) {
    return i16(start + HalfDown(outer - inner));
}

// The frame reaches past its room by half the growth on the left and top, that half rounded down,
// so an odd growth puts the extra pixel on the right and bottom.
i16 FramedAround(i32 start, i32 inner, i32 frame) {
    // Example: start 100, room 300, frame 311 grows by 11, half rounded down is 5, so the frame
    // starts at 95 and overhangs 5 pixels left and 6 right.
    return i16(start - HalfDown(frame - inner));
}

} // namespace

// The save name gains the investigation's name in LoadInvestigation.
CInvestigation::CInvestigation() : SaveLoadEntity("Investigation : ") {}

CInvestigation::~CInvestigation() {
    // Does nothing unless something was loaded past Wired.
    Close();
}

void CInvestigation::Init(CDialogSpyGamePanel* panel, CRoomsManager* rooms, CPersonagesManager* personages) {
    // Runs only once, from Constructed; later calls are ignored. Any of the three pointers may be
    // null, and the uses below check them.
    if (m_state != Constructed)
        return;
    m_pPanel = panel;
    m_pRooms = rooms;
    m_pPersonages = personages;
    m_pRes = CResManager::exists() ? CResManager::getSingleton() : nullptr;
    m_events.SetInvestigation(this);
    m_panelTips.SetPanel(panel);
    m_tipEvents.Init(&m_panelTips, this);
    // Right-hand strip of the screen, full height, where rooms are centred and the close-up shade
    // is drawn.
    m_roomArea = aRect{i16(SCREEN_WIDTH - RoomAreaWidth), 0, u16(RoomAreaWidth), u16(RoomAreaHeight)};
    // Created here, so OnResourcesLoaded and RenderRooms can dereference it: both are reachable
    // only after LoadInvestigation, which needs Init to have run.
    m_frameWindow = boost::shared_ptr<GUI::Window>(new GUI::Window(""));
    m_state = Wired;
}

void CInvestigation::LoadInvestigation(const std::string& folder, const std::string& name) {
    // Needs Init. From any later state the previous investigation is closed first, so one object
    // serves each investigation in turn.
    if (m_state == Constructed)
        return;
    Close();
    m_name = name;
    log("Load investigation: %s", name.c_str());
    setName("Investigation : " + name);
    // The folder must end with a separator, since the name is appended directly.
    m_dataFolder = folder + name + "/";
    m_ini.load(m_dataFolder + "_investigation.ini");
    m_startRoom = OptionalValue(m_ini, "StartRoom");
    m_music = OptionalValue(m_ini, "Music");
    if (m_pRooms)
        m_pRooms->Init(m_dataFolder, name);
    // True only when the ini names a language equal to the game's current one; the texts then come
    // from the investigation's own Locale folder instead of the shared language path.
    m_internalLanguage =
        m_ini.hasSectionKey(MainSection, "InternalLanguage") && CGameIni::exists() &&
        m_ini.getValue(MainSection, "InternalLanguage") == CGameIni::getSingleton()->GetLanguage();
    aLocaleServer* locale = m_pRes ? m_pRes->getLocaleServer() : nullptr;
    if (locale && file_exists(INV_COMMON_TEXT_FILE))
        locale->loadFile(INV_COMMON_TEXT_FILE, name);
    m_textFile = m_internalLanguage ? m_dataFolder + "Locale/investigation.txt"
                                    : "language:Investigations/" + name + "/investigation.txt";
    if (locale && file_exists(m_textFile))
        locale->loadFile(m_textFile, name);
    m_events.setName("SpyEventsManager : " + name);
    if (file_exists(m_dataFolder + "_events.ini"))
        m_events.AddEvents(m_dataFolder + "_events.ini");
    // Stays Loading until OnResourcesLoaded finds the resources done.
    m_state = Loading;
}

void CInvestigation::OnResourcesLoaded() {
    // Polled: returns while the resource manager is still working; without a resource manager it
    // proceeds at once.
    if (m_state != Loading || (m_pRes && !m_pRes->isDone()))
        return;
    m_pFrameStyle = GUI::Server::exists() ? GUI::Server::getSingleton()->GetStyle("frame_style_gb") : nullptr;
    m_frameWindow->SetNormalStyle(m_pFrameStyle);
    if (m_pPersonages) {
        // An investigation without playable personages cannot run: it is closed, not thrown onward.
        try {
            m_pPersonages->CreatePersonages(m_ini, m_pPanel, m_pRooms);
        } catch (const aException& e) {
            log("%s", e.getMessage());
            Close();
            return;
        }
        // Scripts are loaded only once personages were created without an exception.
        m_pPersonages->LoadScripts(m_dataFolder + "GlobalMap.AI/", GLOBAL_MAP_ROOM);
        m_pPersonages->LoadInvestigationScripts(m_dataFolder, m_name);
    }
    if (m_pRooms)
        m_pRooms->AfterLoadInitRooms(m_dataFolder);
    // Each special room is optional: a null one disables its panel button in Entry, and Start
    // skips card setup when the cards room is not a CInvCards.
    m_pMap = FindRoom(GLOBAL_MAP_ROOM);
    m_pEvidenceBox = FindRoom(EVIDENCE_BOX_ROOM);
    m_pInvCards = FindRoom(INVESTIGATION_CARDS_ROOM);
    if (aSoundManager* sounds = m_pRes ? m_pRes->getSoundManager() : nullptr) {
        sounds->setVolume(g_currentProfile.soundVolume);
        // A missing sound becomes null, which PlaySound ignores.
        auto sound = [sounds](const char* name) {
            return sounds->hasSound(name) ? sounds->getSound(name) : nullptr;
        };
        m_pDialogSound = sound("dialog_show");
        m_pZoomInSound = sound("closeup_zoomin");
        m_pZoomOutSound = sound("closeup_zoomout");
    }
    m_state = Loaded;
}

void CInvestigation::Start(bool carryOver) {
    // Needs Loaded or later and may be called again to restart. carryOver reaches personages,
    // cards and tip counters, and when false the tip events are reset too.
    if (m_state <= Loading)
        return;
    // Cleared first so nothing points into the previous run's rooms while the managers reset.
    m_pCurrentRoom = nullptr;
    m_currentLocation.clear();
    m_history.clear();
    if (m_pPanel) {
        m_pPanel->Hide();
        m_pPanel->HideAll();
    }
    if (m_pPersonages)
        m_pPersonages->ResetForNewGame(carryOver);
    if (m_pRooms)
        m_pRooms->ResetRooms(m_dataFolder);
    if (auto* cards = dynamic_cast<CInvCards*>(m_pInvCards))
        cards->CardsCommand(carryOver, m_name);
    if (m_pPanel)
        m_pPanel->GetTipManager().ResetCounters(!carryOver);
    if (!carryOver)
        m_tipEvents.Reset();
    // Every room but the global map is centred in the room area from its own size.
    if (m_pRooms)
        for (const auto& [name, room] : m_pRooms->GetRooms())
            if (room && room->GetClassName() != "GlobalMap")
                room->SetPosition({f32(CentredIn(m_roomArea.x, m_roomArea.w, room->GetWidth())),
                                   f32(CentredIn(m_roomArea.y, m_roomArea.h, room->GetHeight()))});
    m_events.ResetAll();
    if (m_pPanel) {
        m_pPanel->HideAll();
        ShowBackdrop(false);
        m_pPanel->SetHintCount(StartHintCount);
    }
    if (m_pPersonages && !m_pPersonages->GetActivePersonages().empty())
        SelectPersonage(m_pPersonages->GetActivePersonages().front());
    if (aInputServer* input = aApplication::inputServer(); input && !input->nonExclusive)
        input->initMouse(true, false);
    if (aMusicManager* music = m_pRes ? m_pRes->getMusicManager() : nullptr)
        music->changeMusic(m_music, g_currentProfile.musicVolume, true, true);
    // u32(-1) matches no state, so IsPlayState of it is false and EnterMenu cannot return play to
    // it from a tip.
    m_savedState = u32(-1);
    m_state = Started;
}

void CInvestigation::Entry() {
    // Only from Started. A start room takes precedence over the map; when neither works, the state
    // stays Started.
    if (m_state != Started)
        return;
    m_history.clear();
    if (m_pPanel && !m_pPanel->IsVisible())
        m_pPanel->Show();
    // Panel buttons follow which special rooms the investigation has.
    EnableButton("Evidences", m_pEvidenceBox != nullptr);
    EnableButton("Clues", m_pInvCards != nullptr);
    EnableButton("Map", m_pMap != nullptr);
    if (!m_startRoom.empty()) {
        if (CRoomBase* room = FindRoom(m_startRoom)) {
            EnterRoom(room);
            UpdateNavigationButtons();
            m_state = Playing;
        } else {
            log("CInvestigation::Entry(). Not find start room '%s'.", m_startRoom.c_str());
        }
    } else if (m_pMap) {
        OpenMap();
    } else {
        log("CInvestigation::Entry(). Not exist map and not define start room!");
    }
    // Events run only when the branch taken moved the state off Started.
    if (m_state != Started)
        ProcessEvents();
}

void CInvestigation::Stop() {
    // From Started or later; back to Loaded so Start can run again. The music stops only when the
    // track playing is this investigation's own.
    if (m_state <= Loading)
        return;
    LeaveCurrentRoom();
    m_pCurrentRoom = nullptr;
    if (aMusicManager* music = m_pRes ? m_pRes->getMusicManager() : nullptr) {
        std::string group;
        if (!m_music.empty() && music->getCurrent(group) == m_music)
            music->stop(true);
    }
    m_state = Loaded;
}

void CInvestigation::Close() {
    // From Loading or later; Stop is skipped inside while still Loading, because it needs Loaded.
    if (m_state <= Wired)
        return;
    Stop();
    if (m_pRooms)
        m_pRooms->UnloadRooms(m_dataFolder);
    if (m_pPersonages)
        m_pPersonages->Clear();
    if (m_pPanel)
        m_pPanel->ClearTasks();
    if (aLocaleServer* locale = m_pRes ? m_pRes->getLocaleServer() : nullptr) {
        if (file_exists(INV_COMMON_TEXT_FILE))
            locale->unloadFile(INV_COMMON_TEXT_FILE, m_name);
        if (file_exists(m_textFile))
            locale->unloadFile(m_textFile, m_name);
    }
    // A fresh events manager does not know its investigation, so it is reconnected at once.
    m_events = CSpyEventsManager();
    m_events.SetInvestigation(this);
    m_pCurrentRoom = nullptr;
    m_pPickedItem = m_pIdentifiedItem = nullptr;
    m_cardImage.reset();
    m_pMap = m_pEvidenceBox = m_pInvCards = nullptr;
    m_history.clear();
    m_name.clear();
    m_music.clear();
    m_state = Wired;
}

void CInvestigation::CloseMenu() {
    // Play returns to the state saved when the menu opened; from any other state nothing changes.
    if (m_state == Menu)
        m_state = m_savedState;
}

// From a dialog, comic or completion state nothing changes and false is returned.
bool CInvestigation::EnterMenu() {
    // A tip only points at the play under it: the menu takes its place, and play resumes without it.
    if ((m_state == Tip || m_state == PersonagesHelp) && IsPlayState(m_savedState))
        m_state = Menu;
    else if (IsPlayState(m_state))
        Await(Menu);
    return m_state == Menu;
}

bool CInvestigation::CompleteStoryStep() {
    // Each step done leaves a story event done behind it, so the steps run out; the bound only keeps
    // data whose events would run round for ever from holding the game.
    for (size_t step = 0;; ++step) {
        if (IsPlayState(m_state) || m_state == Menu || m_state == Tip || m_state == PersonagesHelp ||
            m_state == Finished)
            return true;
        // Bounds the passes: with 3 events, steps 0 to 3 may answer, and step 4 returns false.
        if (step > m_events.GetEventCount())
            return false;
        // Completion stops its effect and Comics closes its scene, so each End call finds nothing
        // still running.
        if (m_state == Completion) {
            if (m_pPanel)
                m_pPanel->GetCompletionEffect().Stop();
            EndCompletion();
        } else if (m_state == Comics) {
            if (m_pPanel)
                m_pPanel->GetScenePlayer().Close();
            EndComics();
        } else if (CDialogBase* dialog = DialogOf(m_state)) {
            AnswerDialog(*dialog, m_state == SolveConfirm ? CInGameDialog::CMD_NO : CInGameDialog::CMD_YES);
        } else if (m_state >= PhoneCall && m_state <= SolveConfirm) {
            m_state = m_savedState;
        } else {
            // Loaded, Started and the states before them are not story steps.
            return false;
        }
    }
}

u8* CInvestigation::SaveSelf(SaveLoadSystem& sys, u8* pos) {
    // Written as state, saved state, location, current room name (empty for none), then history
    // names. LoadSelf reads the same order, so both change together.
    pos = sys.writeU32(pos, m_state);
    pos = sys.writeU32(pos, m_savedState);
    pos = sys.writeString(pos, m_currentLocation);
    pos = sys.writeString(pos, m_pCurrentRoom ? m_pCurrentRoom->GetName() : std::string());
    // Rooms are saved by name, since pointers mean nothing in another session.
    std::list<std::string> history;
    for (const CRoomBase* room : m_history)
        history.push_back(room->GetName());
    return SaveStringList(sys, pos, history);
}

const u8* CInvestigation::LoadSelf(SaveLoadSystem& sys, const u8* pos) {
    // Read into a local first so the state is checked before it is stored.
    u32 state = 0;
    std::string roomName;
    std::list<std::string> history;
    pos = sys.readU32(pos, state);
    pos = sys.readU32(pos, m_savedState);
    pos = sys.readString(pos, m_currentLocation);
    pos = sys.readString(pos, roomName);
    pos = LoadStringList(sys, pos, history);
    // An empty or unknown name leaves no current room.
    m_pCurrentRoom = roomName.empty() ? nullptr : FindRoom(roomName);
    // A name no registered room answers to would leave a null way back.
    m_history.clear();
    for (const std::string& name : history)
        if (CRoomBase* room = FindRoom(name))
            m_history.push_back(room);
    // Only the states a saved game can stand in, and with the room they need. A dialog or the menu
    // hands play back to its saved state, so that must be a state of play: any other would stop the
    // game for good once the dialog closed, and the save with it.
    const bool known = state >= Started && state <= Menu;
    const bool needsRoom = state != Started && state != Finished && state != Menu;
    const bool returns = state == Menu || (state >= PhoneCall && state <= Completion && !IsPlayState(state));
    // Example: Menu (23) with saved state Tip fails, since Tip is not a state of play, and loads
    // as Started; SolveConfirm with a room and saved state Playing resumes.
    const bool resumable = known && (!needsRoom || m_pCurrentRoom) && (!returns || IsPlayState(m_savedState));
    m_state = resumable ? state : u32(Started);
    // The personage is reselected, and the current room's tasks are shown on the panel.
    if (CPersonage* personage = CurrentPersonage()) {
        SelectPersonage(personage->GetName());
        if (m_pCurrentRoom && m_pPanel) {
            CPersonage::CRoomInfo& info = personage->GetRoomInfo(m_pCurrentRoom->GetName());
            m_pPanel->ShowRoomTasks(info.m_RoomTask, &info.m_TaskList, m_pCurrentRoom->GetName());
        }
    }
    return pos;
}

void CInvestigation::SaveChildren(SaveLoadSystem& sys) {
    // Written in the order LoadChildren reads them; the three panel entities are written only when
    // there is a panel.
    sys.SaveEntity(m_tipEvents);
    if (m_pPanel) {
        sys.SaveEntity(m_pPanel->GetTipManager());
        sys.SaveEntity(*m_pPanel);
        sys.SaveEntity(m_pPanel->GetMessage());
    }
    if (m_pPersonages)
        sys.SaveEntity(*m_pPersonages);
    if (m_pRooms)
        sys.SaveEntity(*m_pRooms);
    sys.SaveEntity(m_events);
}

void CInvestigation::LoadChildren(SaveLoadSystem& sys) {
    sys.LoadEntity(m_tipEvents);
    if (m_pPanel) {
        sys.LoadEntity(m_pPanel->GetTipManager());
        sys.LoadEntity(*m_pPanel);
        sys.LoadEntity(m_pPanel->GetMessage());
    }
    if (m_pPersonages)
        sys.LoadEntity(*m_pPersonages);
    if (m_pRooms)
        sys.LoadEntity(*m_pRooms);
    sys.LoadEntity(m_events);
}

bool CInvestigation::IsCloseUp() const {
    // A close-up needs a room to return to and a current room smaller than the room area in both
    // width and height.
    return !m_history.empty() && m_pCurrentRoom && m_pCurrentRoom->GetWidth() < RoomAreaWidth &&
           m_pCurrentRoom->GetHeight() < RoomAreaHeight;
}

void CInvestigation::RenderRooms() {
    if (!m_pCurrentRoom)
        return;
    if (!IsCloseUp()) {
        m_pCurrentRoom->Render();
        return;
    }
    // back() is non-null because PushCurrentRoom and LoadSelf put only found rooms in the history.
    m_history.back()->Render();
    if (m_pRes) {
        aGDI& gdi = m_pRes->getGDI();
        // Shades the whole room area over the room behind, before the close-up is drawn on it.
        gdi.color = CloseUpShade;
        gdi.drawRectS(m_roomArea, true);
    }
    m_pCurrentRoom->Render();
    const i32 roomW = m_pCurrentRoom->GetWidth(), roomH = m_pCurrentRoom->GetHeight();
    // Example: a 400x300 room at (222, 229) gets a 410x310 frame at (217, 224), unless the style's
    // minimum is larger.
    i32 frameW = roomW + FrameMargin, frameH = roomH + FrameMargin;
    if (m_pFrameStyle) {
        frameW = std::max<i32>(frameW, m_pFrameStyle->GetMinWidth());
        frameH = std::max<i32>(frameH, m_pFrameStyle->GetMinHeight());
    }
    const SpyPoint at = m_pCurrentRoom->GetPosition();
    m_frameWindow->SetArea(FramedAround(i32(at.x), roomW, frameW), FramedAround(i32(at.y), roomH, frameH),
                           u16(frameW), u16(frameH));
    m_frameWindow->Render();
}

void CInvestigation::Render() {
    auto panel = [this] {
        if (m_pPanel)
            m_pPanel->Render();
    };
    switch (m_state) {
    // Play states also draw the item on the cursor over the panel.
    case Playing:
    case EvidenceBox:
    case InvCards:
    case Tip:
    case Completion:
    case OnMap:
        RenderRooms();
        panel();
        if (m_pCurrentRoom)
            m_pCurrentRoom->RenderCursorItem();
        return;
    // Dialog states and the menu draw the play underneath unchanged.
    case PhoneCall:
    case InvCard:
    case EventForItem:
    case PersonagesHelp:
    case SearchFinish:
    case LocationFinish:
    case SolveConfirm:
    case Menu:
        RenderRooms();
        panel();
        return;
    case ItemPick:
        RenderRooms();
        panel();
        if (m_pPickedItem)
            m_pPickedItem->RenderIcon();
        return;
    case EvidencePick:
        // Hidden while the room draws, so the picked item appears once, above the panel.
        if (m_pPickedItem)
            m_pPickedItem->SetVisible(false);
        RenderRooms();
        panel();
        if (m_pPickedItem) {
            m_pPickedItem->SetVisible(true);
            m_pPickedItem->Render();
        }
        return;
    case ItemIdent:
        RenderRooms();
        panel();
        RenderIdentifiedItem();
        return;
    // A comic scene covers the rooms, so only the panel is drawn.
    case Comics:
        panel();
        return;
    // Every state not listed, including Started and Finished, prints an error text at the
    // top-left.
    default:
        if (aFont* font = GUI::Server::exists() ? GUI::Server::getSingleton()->GetFont("sys_s") : nullptr) {
            font->color = ErrorColour;
            font->print(0, 0, "Error - unknown state!");
        }
    }
}

void CInvestigation::RenderIdentifiedItem() {
    // The item is drawn unscaled and centred in the panel's identify area; its position, scale and
    // visibility are then restored so the room's own drawing is unaffected.
    if (!m_pIdentifiedItem || !m_pPanel)
        return;
    CSpyItem& item = *m_pIdentifiedItem;
    const aRect area = m_pPanel->GetItemIdent().GetItemPos();
    const SpyPoint pos = item.GetPos();
    const SpyPoint scale = item.GetScale();
    const bool visible = item.IsVisible();
    item.SetScale({1, 1}, false);
    item.SetPos(CentredIn(area.x, area.w, item.GetWidth()), CentredIn(area.y, area.h, item.GetHeight()));
    item.SetVisible(true);
    item.Render();
    item.SetPos(pos.x, pos.y);
    item.SetScale(scale, false);
    item.SetVisible(visible);
}

bool CInvestigation::GetCurrentRoom(std::string& name, std::string& className) const {
    if (!m_pCurrentRoom)
        return false;
    name = m_pCurrentRoom->GetName();
    className = m_pCurrentRoom->GetClassName();
    return true;
}

const std::string* CInvestigation::GetCurrentRoomName() const {
    return m_pCurrentRoom ? &m_pCurrentRoom->GetNameRef() : nullptr;
}

bool CInvestigation::CanGiveHint() const {
    return m_pCurrentRoom && m_pCurrentRoom->CanShowHint();
}

bool CInvestigation::IsCardOpened() const {
    // The cards room may be of another class, and then no card counts as opened.
    const auto* cards = dynamic_cast<const CInvCards*>(m_pInvCards);
    return cards && cards->IsCardOpened();
}

bool CInvestigation::IsMessageShown() const {
    return m_pPanel && m_pPanel->GetMessage().IsVisible();
}

const CRoomItemLookup& CInvestigation::GetRooms() const {
    // An empty static manager lets callers always get a reference.
    static const CRoomsManager none;
    return m_pRooms ? *m_pRooms : none;
}

CRoomBase* CInvestigation::FindRoom(const std::string& name) const {
    // GetRoom is asked only for names HasRoom knows.
    return m_pRooms && m_pRooms->HasRoom(name) ? m_pRooms->GetRoom(name) : nullptr;
}

CPersonage* CInvestigation::CurrentPersonage() const {
    return m_pPersonages ? m_pPersonages->GetCurrentPersonage() : nullptr;
}

void CInvestigation::EnterRoom(CRoomBase* room) {
    // A null room clears the current room without entering anything.
    m_pCurrentRoom = room;
    if (room)
        room->Enter(m_name, nullptr);
}

void CInvestigation::LeaveCurrentRoom() {
    if (m_pCurrentRoom)
        m_pCurrentRoom->Leave();
}

void CInvestigation::PushCurrentRoom() {
    // Only non-null rooms are pushed, which RenderRooms relies on.
    if (m_pCurrentRoom)
        m_history.push_back(m_pCurrentRoom);
}

void CInvestigation::ShowBackdrop(bool shown) {
    // Widgets are looked up by name on each call; a missing one is ignored.
    if (GUI::Widget* backdrop = m_pPanel ? m_pPanel->GetWidget("BlockWidget") : nullptr)
        backdrop->SetVisible(shown);
}

void CInvestigation::EnableButton(const char* name, bool enabled) {
    if (GUI::Widget* button = m_pPanel ? m_pPanel->GetWidget(name) : nullptr)
        button->SetEnabled(enabled);
}

void CInvestigation::PlaySound(aSound* sound) const {
    if (sound)
        sound->play();
}

void CInvestigation::HideMessageBox() {
    if (m_pPanel)
        m_pPanel->GetMessage().Hide();
}
