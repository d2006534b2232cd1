/*
 * Implements the room lifecycle shared by every room class. Init, LoadResources, AfterLoadInit and
 * Reset must run in that order, and each one moves m_State from Constructed to Initialised,
 * ResourcesQueued, Loaded and then Idle. Enter sets the room to Playing and Leave returns it to
 * Idle, while UnloadRes drops a loaded room back to Initialised. Resources are queued with the
 * resource manager under the room's name as their group, and shared rooms draw their data from the
 * rooms manager's shared folders. SetPosition and SetScale move the items relative to m_Origin.
 * SaveSelf and LoadSelf write and read the state, geometry, item names, hints and pick effects in
 * one fixed order.
 */
#include "game/SpyGame/Rooms/CRoomBase.h"

#include "game/CAnimManager.h"
#include "game/CGameIni.h"
#include "game/CParticleManager.h"
#include "game/CResManager.h"
#include "game/GameConstants.h"
#include "game/SaveLoadSystem.h"
#include "game/SpyGame/CDialogSpyGamePanel.h"
#include "game/SpyGame/CPersonage.h"
#include "game/SpyGame/CPersonagesManager.h"
#include "game/SpyGame/CSpyItem.h"
#include "game/SpyGame/Rooms/CEvidenceBox.h"
#include "game/SpyGame/Rooms/CInvCards.h"
#include "game/SpyGame/Rooms/CRoomsManager.h"
#include "game/SpyGame/SaveCounts.h"
#include "tk2v/file/aLocaleServer.h"
#include "tk2v/file/file.h"
#include "tk2v/gfx/aApplication.h"
#include "tk2v/gfx/aImage.h"
#include "tk2v/gfx/aImageManager.h"
#include "tk2v/input/aInputServer.h"
#include "tk2v/platform/Random.h"
#include "tk2v/sound/aAmbientSoundSystem.h"
#include "tk2v/sound/aSound.h"
#include "tk2v/sound/aSoundManager.h"
#include "tk2v/util/log.h"

#include <algorithm>
#include <cmath>

namespace {

// SetScale raises each axis to at least this, so a zero or negative scale never becomes the
// divisor that a later SetScale uses.
constexpr f32 MinScale = 0.01f;
// Name of the room.ini section whose keys LoadResources and AfterLoadInit read.
constexpr const char* RoomSection = "Room";
// The smallest saved hinted name and pick effect.
constexpr u32 MinHintedName = 1;
constexpr u32 MinPickEffect = 4 + 1;

// The entries follow SoundSlot from SoundClickGood onward, because ReadSounds indexes this array
// by slot - SoundClickGood. A new global slot needs its name at the same position here.
const char* const GlobalSoundNames[] = {"object_click_good", "pick_quest_item", "pick_item_on_cursor",
                                        "found_clue",        "found_inv_card",  "message_appear"};

// Rounds half up before truncating to i16: a size of 101 at scale 0.5 gives 50.5 + 0.5 = 51, whose
// floor is 51.
i16 ScaledSize(u16 size, f32 scale) {
    return i16(TruncToInt(std::floor(f32(size) * scale + 0.5f)));
}

// Scales of 0 stand before the first reset; they count as 1 so that nothing divides by them.
f32 UsableScale(f32 scale) {
    return scale == 0 ? 1.0f : scale;
}

} // namespace

CRoomBase::CRoomBase() = default;

CRoomBase::~CRoomBase() = default;

// The walk uses the item manager's own cursor, so any loop over m_Items started inside f would
// move that cursor under this walk.
template <class F> void CRoomBase::ForEachItem(F f) {
    for (m_Items.FirstItem(); !m_Items.IsCursorAtEnd(); m_Items.NextItem())
        f(m_Items.GetCursorItem());
}

// The prefix names AfterLoadInit because the read helpers that log with it are called only from
// AfterLoadInit's section reading.
std::string CRoomBase::LogPrefix() const {
    return "CRoomBase::AfterLoadInit(). Room '" + m_Name + "', error in Room.ini,";
}

CPersonage* CRoomBase::CurrentPersonage() const {
    // Null when the room was initialised without a personages manager.
    return m_pPersonagesManager ? m_pPersonagesManager->GetCurrentPersonage() : nullptr;
}

void CRoomBase::Init(CRoomsManager* rooms, CPersonagesManager* personages, CDialogSpyGamePanel* panel) {
    // Only the first call from Constructed has an effect. Every step that uses the resource
    // manager fetched here checks it for null.
    if (m_State != Constructed)
        return;
    m_pRoomsManager = rooms;
    m_pPersonagesManager = personages;
    m_pGamePanel = panel;
    m_pResManager = CResManager::getSingleton();
    m_State = Initialised;
}

void CRoomBase::LoadResources(const std::string& dataFolder, const std::string& roomName,
                              const aOptionsFile& ini, const std::string& languageFolder) {
    // Ignored before Init. A repeated call first unloads the previous lists and texts, so a room
    // can be loaded again under another name.
    if (m_State == Constructed)
        return;
    UnloadRes();
    m_DataFolder = dataFolder;
    m_Name = roomName;
    m_Ini = ini;
    setName(GetClassName() + " : " + roomName);
    m_bSharedRoom = m_pRoomsManager && m_pRoomsManager->IsSharedRoom(roomName);
    // The room's own Locale/ folder is used only when the key equals the game's current language;
    // in every other case languageFolder supplies the texts.
    m_bInternalLanguage =
        ini.hasSectionKey(RoomSection, "InternalLanguage") && CGameIni::exists() &&
        ini.getValue(RoomSection, "InternalLanguage") == CGameIni::getSingleton()->GetLanguage();
    QueueResources(languageFolder);
    m_State = ResourcesQueued;
}

void CRoomBase::QueueResources(const std::string& languageFolder) {
    const std::string& data = m_DataFolder;
    std::string sharedData = m_bSharedRoom ? m_pRoomsManager->GetSharedRoomDataFolder(m_Name) : std::string();
    std::string sharedLanguage =
        m_bSharedRoom ? m_pRoomsManager->GetSharedRoomLanguageFolder(m_Name) : std::string();
    // Texts and localised images of the room's language, or of its own "Locale/" folder.
    std::string own = m_bInternalLanguage ? data + "Locale/" : languageFolder;
    std::string shared = m_bInternalLanguage ? sharedData + "Locale/" : sharedLanguage;
    // In a shared room, items.txt and the localised image list come from the shared folder, while
    // room.txt still comes from the room's own folder. With an internal language, for example, the
    // texts are read from data + "Locale/room.txt", sharedData + "Locale/room.txt" and sharedData
    // + "Locale/items.txt".
    std::string items = m_bSharedRoom ? shared : own;
    m_RoomTextFile = own + "room.txt";
    m_SharedRoomTextFile = m_bSharedRoom ? shared + "room.txt" : std::string();
    m_ItemTextFile = items + "items.txt";
    m_LocaleImageList = items + "_images.list";
    // Images, animations, particles and sounds of a shared room come only from the shared data
    // folder.
    std::string base = m_bSharedRoom ? sharedData : data;
    m_ImageList = base + "Images/_images.list";
    m_AnimationList = base + "animations.ini";
    m_ParticleList = base + "Particles/_particles.list";
    m_SoundList = base + "Sounds/_sounds.list";
    // Without a resource manager the paths are still set, but IsLoadInitDue stays false, so the
    // room never moves past ResourcesQueued.
    if (!m_pResManager)
        return;
    // Only lists that exist are queued. Each is queued under the room's name as its group, and
    // UnloadRes and the lookups such as the one for "background" use that same group.
    for (const std::string* list : {&m_ImageList, &m_LocaleImageList})
        if (file_exists(*list))
            m_pResManager->getImageManager()->AddListToTask(*list, m_Name);
    if (file_exists(m_AnimationList))
        m_pResManager->getAnimManager()->addListToTask(m_AnimationList, m_Name);
    if (file_exists(m_ParticleList))
        m_pResManager->getParticleManager()->AddListToTask(m_ParticleList, m_Name);
    if (file_exists(m_SoundList))
        m_pResManager->getSoundManager()->AddListToTask(m_SoundList, m_Name);
    for (const std::string& text : TextFiles())
        if (file_exists(text))
            m_pResManager->getLocaleServer()->loadFile(text, m_Name);
}

std::vector<std::string> CRoomBase::TextFiles() const {
    // The load order is the common text first, then the shared room text, then the room's own
    // text, then the item texts.
    std::vector<std::string> files{ROOM_COMMON_TEXT_FILE};
    if (m_bSharedRoom)
        files.push_back(m_SharedRoomTextFile);
    files.push_back(m_RoomTextFile);
    files.push_back(m_ItemTextFile);
    return files;
}

void CRoomBase::UnloadRes() {
    // Before LoadResources there is nothing to release.
    if (m_State <= Initialised)
        return;
    // StopHint runs first because it clears the flash on m_pHintItem, which DeleteItems is about
    // to destroy.
    StopHint();
    m_Items.DeleteItems();
    // The deleted items must not be reached through any pointer the room keeps.
    m_pRequestedItem = m_pCursorRoomForm = m_pItemUnderCursor = m_pCursorItem = m_pEntryItem = nullptr;
    m_PickEffects.clear();
    m_ShuffleGroups.clear();
    m_AutoPickItems.clear();
    // The background belongs to the image manager, so the pointer is dropped before the image
    // lists are unloaded.
    m_pBackground = nullptr;
    if (m_pResManager) {
        if (file_exists(m_AnimationList))
            m_pResManager->getAnimManager()->unloadList(m_AnimationList, m_Name);
        if (file_exists(m_ParticleList))
            m_pResManager->getParticleManager()->unloadList(m_ParticleList, m_Name);
        if (file_exists(m_SoundList))
            m_pResManager->getSoundManager()->unloadList(m_SoundList, m_Name);
        for (const std::string& text : TextFiles())
            if (file_exists(text))
                m_pResManager->getLocaleServer()->unloadFile(text, m_Name);
        for (const std::string* list : {&m_ImageList, &m_LocaleImageList})
            if (file_exists(*list))
                m_pResManager->getImageManager()->unloadList(*list, m_Name);
    }
    // Back at Initialised, LoadResources can run again.
    m_State = Initialised;
}

bool CRoomBase::IsLoadInitDue() const {
    // Subclasses that read their own sections call this before the base AfterLoadInit, because
    // that call moves the state on to Loaded.
    return m_State == ResourcesQueued && m_pResManager && m_pResManager->isDone();
}

void CRoomBase::AfterLoadInit() {
    if (!IsLoadInitDue())
        return;
    // Items are created before the section is read, because the shuffle-group and auto-pick checks
    // look items and groups up by name.
    m_Items.CreateItems(m_pRoomsManager, m_Name, m_DataFolder);
    aImageManager* images = m_pResManager->getImageManager();
    m_pBackground = images->hasImage("background", m_Name) ? images->getImage("background", m_Name) : nullptr;
    // Without a background the room has no size and takes no input.
    m_ActiveRect.w = m_pBackground ? m_pBackground->getWidth() : 0;
    m_ActiveRect.h = m_pBackground ? m_pBackground->getHeight() : 0;
    // Without a Room section, none of the section's keys are read. All sound slots then stay null,
    // including the default bad-click sound, and no ambient system is built.
    if (m_Ini.selectSection(RoomSection))
        ReadRoomSection();
    m_State = Loaded;
}

void CRoomBase::ReadRoomSection() {
    ReadShuffleGroups();
    ReadAutoPickItems();
    // Any nonzero value turns the flag on.
    m_bEveryFullReset = m_Ini.hasKey("EveryFullReset") && m_Ini.getInt("EveryFullReset") != 0;
    ReadSounds();
    BuildAmbient();
}

void CRoomBase::ReadShuffleGroups() {
    // Unknown group names are logged and left out, so only groups that existed at load time get
    // shuffled on Reset.
    if (!m_Ini.hasKey("ShuffleGroups"))
        return;
    std::vector<std::string> names;
    m_Ini.getStringList(names, "ShuffleGroups");
    for (const std::string& name : names) {
        if (m_Items.GetGroupItems(name))
            m_ShuffleGroups.push_back(name);
        else
            log("%s ShuffleGroups - group '%s' not exist!", LogPrefix().c_str(), name.c_str());
    }
}

void CRoomBase::ReadAutoPickItems() {
    if (!m_Ini.hasKey("AutoPickItems"))
        return;
    std::vector<std::string> entries;
    m_Ini.getStringList(entries, "AutoPickItems");
    for (const std::string& entry : entries) {
        // Each entry has the form "personage:item". For example, "hero:key" gives personage hero
        // and item key. An entry with no colon gets an empty personage, and an entry like ":key"
        // gets an empty personage too; both are logged as bad syntax.
        size_t colon = entry.find(':');
        std::string personage = colon == std::string::npos ? std::string() : entry.substr(0, colon);
        std::string item = colon == std::string::npos ? entry : entry.substr(colon + 1);
        if (personage.empty() || item.empty())
            log("%s bad syntax in key 'AutoPickItems'!", LogPrefix().c_str());
        else if (!m_Items.HasItem(item))
            log("%s AutoPickItems - not find auto pick item '%s'!", LogPrefix().c_str(), item.c_str());
        else
            m_AutoPickItems[personage].push_back(m_Items.GetItem(item));
    }
}

void CRoomBase::ReadSounds() {
    if (!m_pResManager)
        return;
    aSoundManager* sounds = m_pResManager->getSoundManager();
    const char* const roomKeys[] = {"SoundOnEntry", "SoundOnBack", "SoundOnBadClick"};
    // The loop relies on SoundOnEntry through SoundOnBadClick being the first three slots, in the
    // same order as roomKeys.
    for (int slot = SoundOnEntry; slot <= SoundOnBadClick; ++slot) {
        if (!m_Ini.hasKey(roomKeys[slot]))
            continue;
        std::string name = m_Ini.getString(roomKeys[slot]);
        // A sound in the room's own group is preferred over the global sound of the same name.
        m_Sounds[slot] =
            sounds->hasSound(name, m_Name) ? sounds->getSound(name, m_Name) : sounds->getSound(name);
    }
    // The bad-click slot falls back to the global "object_click_bad" when room.ini names no sound
    // for it.
    if (!m_Sounds[SoundOnBadClick])
        m_Sounds[SoundOnBadClick] = sounds->getSound("object_click_bad");
    for (int slot = SoundClickGood; slot < SoundSlotCount; ++slot)
        m_Sounds[slot] = sounds->getSound(GlobalSoundNames[slot - SoundClickGood]);
}

void CRoomBase::BuildAmbient() {
    // The ambient file is read from the same folder the sound list came from. The system is built
    // only when the game ini enables ambient sound, and a later load replaces it.
    std::string folder = m_bSharedRoom ? m_pRoomsManager->GetSharedRoomDataFolder(m_Name) : m_DataFolder;
    std::string file = folder + "Sounds/ambient.ini";
    if (m_pResManager && CGameIni::exists() && CGameIni::getSingleton()->IsAmbientEnabled() &&
        file_exists(file))
        m_pAmbient.reset(new aAmbientSoundSystem(file, m_pResManager->getSoundManager(), "Ambient"));
}

void CRoomBase::Reset() {
    // Reset needs a Loaded room, and from any later state it restarts the room. Stopping the
    // ambient also stops the entry sound.
    if (m_State <= ResourcesQueued)
        return;
    StopAmbient();
    m_Items.ResetItems();
    // Origin and scale go back to (0,0) and (1,1), so later SetPosition and SetScale calls compute
    // their offsets from an unmoved, unscaled room.
    m_Origin = {0, 0};
    m_Scale = {1, 1};
    m_pCursorRoomForm = nullptr;
    m_pCursorItem = nullptr;
    m_bSharedMouseInside = m_bSharedMouseOutside = true;
    m_pPersonage = nullptr;
    m_pEntryItem = nullptr;
    bool hasRooms = m_pRoomsManager != nullptr;
    // Both special rooms are looked up again on each reset and become null when absent. ForgetRoom
    // clears them when their room goes away.
    m_pEvidenceBox = hasRooms && m_pRoomsManager->HasRoom(EVIDENCE_BOX_ROOM)
                         ? m_pRoomsManager->GetRoom(EVIDENCE_BOX_ROOM)
                         : nullptr;
    m_pInvCards = hasRooms && m_pRoomsManager->HasRoom(INVESTIGATION_CARDS_ROOM)
                      ? m_pRoomsManager->GetRoom(INVESTIGATION_CARDS_ROOM)
                      : nullptr;
    // The shuffle runs after the items are reset, so each reset lays the group out anew.
    // Auto-picks are handed out afterwards.
    ShuffleItemPositions();
    AutoPickForPersonages();
    m_HintedNames.clear();
    m_pHintItem = nullptr;
    m_PickEffects.clear();
    m_State = Idle;
}

void CRoomBase::ShuffleItemPositions() {
    for (const std::string& name : m_ShuffleGroups) {
        const CSpyItemManager::ItemList* items = m_Items.GetGroupItems(name);
        size_t n = items ? items->size() : 0;
        for (size_t i = 0; i < n; ++i) {
            // Each index swaps positions with a random one, and the items themselves keep their
            // identity. For example, with three items at A, B and C, i = 0 and j = 2 puts the
            // first item at C and the third at A. A group of one item never moves, because j is
            // always 0.
            size_t j = size_t(platform::rand()) % n;
            CSpyItem* a = (*items)[i];
            CSpyItem* b = (*items)[j];
            SpyPoint posA = a->GetPos();
            SpyPoint posB = b->GetPos();
            a->SetPos(posB.x, posB.y);
            b->SetPos(posA.x, posA.y);
        }
    }
}

void CRoomBase::AutoPickForPersonages() {
    for (const auto& [name, items] : m_AutoPickItems) {
        CPersonage* personage = m_pPersonagesManager ? m_pPersonagesManager->GetPersonage(name) : nullptr;
        // A personage named in room.ini but unknown to the manager is logged, and its items are
        // skipped.
        if (!personage) {
            log("CRoomBase::Reset(). AutoPickItems - personage '%s' not exist!", name.c_str());
            continue;
        }
        for (CSpyItem* item : items)
            personage->GetInventory().AddItem(item);
    }
}

void CRoomBase::Enter(const std::string& entryName, CSpyItem* entryItem) {
    // Enter works from Idle and also from an already active state, which makes it a re-entry.
    if (!IsActive() && m_State != Idle)
        return;
    if (m_pAmbient)
        m_pAmbient->start();
    // The entry name and entry item are set before RefreshForPersonage; HandOverRequestedItem
    // later passes the entry name to a newly opened card.
    m_EntryName = entryName;
    m_pEntryItem = entryItem;
    RefreshForPersonage();
    if (m_pPersonage) {
        ShowMessage(m_pPersonage->GetRoomEnterText());
        m_pPersonage->GetInventory().SetShown(m_Propertys.InventoryEnabled);
    }
    // The entry sound starts only if it is not already playing; StopAmbient stops it again.
    if (aSound* sound = m_Sounds[SoundOnEntry]; sound && !sound->isPlaying())
        sound->play(false);
    m_State = Playing;
}

void CRoomBase::Leave() {
    if (!IsActive())
        return;
    // Leave stops the sounds, releases the mouse, stops the hint and returns the carried find, in
    // that order, before finishing the pick effects.
    StopAmbient();
    if (aInputServer* input = aApplication::inputServer(); input && !input->nonExclusive)
        input->initMouse(true, false);
    StopHint();
    // A find carried out of a room would stay on that room's pointer, out of the player's reach once
    // the room closes: it goes back to the strip.
    PutCarriedFindBack();
    // The member list is emptied first, and every effect that is still running is completed at
    // once. A quest item goes through ItemRequested and is handed over by
    // PutPickedItemToInventory, which sets Playing; the final Idle then overrides that state.
    std::list<PickEffect> effects;
    effects.swap(m_PickEffects);
    for (const PickEffect& effect : effects) {
        ArrivePickedItem(effect.first);
        if (effect.first->IsQuestItem())
            PutPickedItemToInventory();
    }
    m_State = Idle;
}

void CRoomBase::ArrivePickedItem(CSpyItem* item) {
    if (CPersonage* personage = CurrentPersonage()) {
        personage->SetFocusedItem(item->GetName());
        personage->OnPickFocusedItem();
    }
    // A non-quest item is marked as in the inventory right away. A quest item instead waits as the
    // requested item, with the block widget hidden, until PutPickedItemToInventory runs;
    // RestoreRequestedItem finds it again through the focused item set above.
    if (!item->IsQuestItem()) {
        item->SetInInventory(true);
        return;
    }
    m_pRequestedItem = item;
    item->SetColor(item->GetOrigColor());
    ShowBlockWidget(false);
    m_State = ItemRequested;
}

void CRoomBase::PutPickedItemToInventory() {
    // Acts only on a pending request. If the requested item is null, the room simply returns to
    // Playing.
    if (m_State != ItemRequested)
        return;
    if (m_pRequestedItem)
        HandOverRequestedItem(*m_pRequestedItem);
    m_State = Playing;
}

void CRoomBase::HandOverRequestedItem(CSpyItem& item) {
    item.SetInInventory(true);
    const std::string name = item.GetName();
    // The rooms are found by name: only a room of the right class takes the evidence or the card.
    if (auto box = dynamic_cast<CEvidenceBox*>(m_pEvidenceBox))
        box->ShowEvidence(name);
    CPersonage* personage = CurrentPersonage();
    auto cards = dynamic_cast<CInvCards*>(m_pInvCards);
    if (cards && personage && personage->GetItemClickUseText(m_Name, name) == "INVCARD") {
        if (!cards->OpenNewCard(name, m_EntryName))
            log("CRoomBase::PutPickedItemToInventory(). Not open investigation card '%s'.", name.c_str());
    } else if (personage && personage->GetItemUseTo(name).second != "NONE") {
        personage->GetInventory().AddItem(&item);
    }
}

void CRoomBase::StopHint() {
    // The flash is cleared before the pointer is dropped, so no item stays flashing.
    if (m_pHintItem)
        m_pHintItem->SetFlash(false);
    m_pHintItem = nullptr;
}

void CRoomBase::StopAmbient() {
    if (m_pAmbient)
        m_pAmbient->stop();
    if (aSound* sound = m_Sounds[SoundOnEntry]; sound && sound->isPlaying())
        sound->stop();
}

void CRoomBase::SetPosition(SpyPoint position, std::optional<aRect> activeRect) {
    // Items outside the inventory move by the change of origin. For example, when the origin moves
    // from (10,0) to (30,5), an item at (50,40) moves to (70,45).
    SpyPoint offset{position.x - m_Origin.x, position.y - m_Origin.y};
    ForEachItem([&](CSpyItem* item) {
        if (item->IsInInventory())
            return;
        SpyPoint pos = item->GetPos();
        item->SetPos(pos.x + offset.x, pos.y + offset.y);
    });
    m_Origin = position;
    // The default active rect is the truncated origin together with the scaled background size.
    m_ActiveRect = activeRect ? *activeRect
                              : aRect{i16(TruncToInt(m_Origin.x)), i16(TruncToInt(m_Origin.y)),
                                      u16(GetWidth()), u16(GetHeight())};
}

i16 CRoomBase::GetWidth() const {
    return m_pBackground ? ScaledSize(m_pBackground->getWidth(), m_Scale.x) : 0;
}

i16 CRoomBase::GetHeight() const {
    return m_pBackground ? ScaledSize(m_pBackground->getHeight(), m_Scale.y) : 0;
}

void CRoomBase::SetScale(SpyPoint scale, bool keepCentre) {
    // Both axes are clamped first, while an old scale of 0 counts as 1.
    SpyPoint next{std::max(scale.x, MinScale), std::max(scale.y, MinScale)};
    SpyPoint old{UsableScale(m_Scale.x), UsableScale(m_Scale.y)};
    SpyPoint oldOrigin = m_Origin;
    // keepCentre shifts the origin by half the change in scaled size. With a width of 800 and a
    // scale going from 1 to 0.5, origin.x grows by (1 - 0.5) * 800 / 2 = 200, and the centre stays
    // at the old origin + 400.
    if (keepCentre) {
        f32 width = m_pBackground ? m_pBackground->getWidth() : 0;
        f32 height = m_pBackground ? m_pBackground->getHeight() : 0;
        m_Origin.x += (old.x - next.x) * width / 2;
        m_Origin.y += (old.y - next.y) * height / 2;
    }
    SpyPoint difference{next.x - old.x, next.y - old.y};
    ForEachItem([&](CSpyItem* item) {
        SpyPoint itemScale = item->GetScale();
        // Item scales change by the difference, not by the ratio: an item at 1.2 becomes 0.7 when
        // the room goes from 1 to 0.5. Inventory items take the new scale but keep their position.
        item->SetScale({itemScale.x + difference.x, itemScale.y + difference.y}, false);
        if (item->IsInInventory())
            return;
        SpyPoint pos = item->GetPos();
        // Positions scale about the origin: an item 100 units right of the old origin ends 100 / 1
        // * 0.5 = 50 units right of the new origin.
        item->SetPos(m_Origin.x + (pos.x - oldOrigin.x) / old.x * next.x,
                     m_Origin.y + (pos.y - oldOrigin.y) / old.y * next.y);
    });
    // m_ActiveRect keeps its old value; only SetPosition recomputes it.
    m_Scale = next;
}

aSound* CRoomBase::GetSound(const std::string& name) const {
    if (!m_pResManager)
        return nullptr;
    aSoundManager* sounds = m_pResManager->getSoundManager();
    if (sounds->hasSound(name, m_Name))
        return sounds->getSound(name, m_Name);
    return sounds->hasSound(name) ? sounds->getSound(name) : nullptr;
}

void CRoomBase::SetItemOnCursor(CSpyItem* item, CSpyItem* roomForm, std::optional<SpyPoint> grabOffset) {
    m_pCursorItem = item;
    m_pCursorRoomForm = roomForm;
    m_GrabOffset = grabOffset.value_or(SpyPoint{0, 0});
    // The block widget shows exactly while something is carried.
    ShowBlockWidget(item != nullptr);
}

void CRoomBase::RestoreCarriedItem() {
    if (!m_pCursorItem)
        return;
    // The panel's own record tells whether its block shows, whichever room is played.
    const GUI::Widget* block = m_pGamePanel ? m_pGamePanel->GetWidget("BlockWidget") : nullptr;
    const bool blocked = block && block->IsVisible();
    CarryLoadedItem(m_pCursorItem);
    if (block)
        ShowBlockWidget(blocked);
}

void CRoomBase::CarryLoadedItem(CSpyItem* item) {
    SetItemOnCursor(item, nullptr);
}

std::string CRoomBase::GetRequestedRoom() {
    // A request is consumed here: Leave sets the state to Idle, so the next call returns an empty
    // string.
    if (m_State != RoomRequested)
        return {};
    Leave();
    return m_Target;
}

std::string CRoomBase::GetRequestedZoomRoom() {
    if (m_State != ZoomRoomRequested)
        return {};
    Leave();
    return m_Target;
}

void CRoomBase::RefreshForPersonage() {
    m_pPersonage = CurrentPersonage();
    if (m_pPersonage) {
        m_pPersonage->EnterRoom(m_Name);
        if (m_pGamePanel) {
            CPersonage::CRoomInfo& info = m_pPersonage->GetRoomInfo(m_Name);
            m_pGamePanel->ShowRoomTasks(info.m_RoomTask, &info.m_TaskList, m_Name);
        }
        ForEachItem([&](CSpyItem* item) {
            std::string kind = item->GetClassName();
            // Doors and zoom rooms stay disabled until the current personage has used them on
            // itself in this room.
            if (kind == "Door" || kind == "ZoomRoom")
                item->SetDisabled(!m_pPersonage->IsItemUsedOnSelf(m_Name, item->GetName()));
        });
    }
    // Hint items are collected even when there is no current personage.
    CollectHintItems();
}

void CRoomBase::ShowMessage(const std::string& textId) {
    // An empty text id leaves any pending refusal in place.
    if (textId.empty())
        return;
    // Words said after a refusal answer the player's click in its stead.
    m_pRefusedFind = nullptr;
    if (m_pGamePanel)
        m_pGamePanel->ShowMessage(textId, m_Name, true);
}

void CRoomBase::ForgetRoom(const CRoomBase* room) {
    if (m_pEvidenceBox == room)
        m_pEvidenceBox = nullptr;
    if (m_pInvCards == room)
        m_pInvCards = nullptr;
}

CSpyItem* CRoomBase::ResolveFullName(const std::string& fullName) const {
    if (fullName.empty() || !m_pRoomsManager)
        return nullptr;
    return m_pRoomsManager->GetItemByFullName(fullName);
}

void CRoomBase::SaveChildren(SaveLoadSystem& sys) {
    sys.SaveEntity(m_Items);
}

void CRoomBase::LoadChildren(SaveLoadSystem& sys) {
    sys.LoadEntity(m_Items);
}

u8* CRoomBase::SaveSelf(SaveLoadSystem& sys, u8* pos) {
    pos = m_Propertys.SaveSelf(sys, pos);
    // Records are written in this exact order: properties, state, origin and scale, the rect as
    // four u16 values, the two flags, the cursor and entry full names, the hint item name, the
    // hint time, the hinted names, and the pick effects. LoadSelf reads them back in the same
    // order.
    pos = sys.writeU32(pos, m_State);
    for (f32 value : {m_Origin.x, m_Origin.y, m_Scale.x, m_Scale.y})
        pos = sys.writeF32(pos, value);
    for (i16 value : {m_ActiveRect.x, m_ActiveRect.y, i16(m_ActiveRect.w), i16(m_ActiveRect.h)})
        pos = sys.writeU16(pos, u16(value));
    pos = sys.writeBool(sys.writeBool(pos, m_bSharedMouseInside), m_bSharedMouseOutside);
    // The cursor and entry items are saved by full name, because they may belong to another room;
    // the hint and pick-effect items are this room's own and are saved by plain name.
    pos = sys.writeString(pos, m_pCursorItem ? m_pCursorItem->GetFullName() : std::string());
    pos = sys.writeString(pos, m_pEntryItem ? m_pEntryItem->GetFullName() : std::string());
    pos = sys.writeString(pos, m_pHintItem ? m_pHintItem->GetName() : std::string());
    pos = sys.writeF32(pos, m_HintTime);
    pos = sys.writeU32(pos, u32(m_HintedNames.size()));
    for (const std::string& name : m_HintedNames)
        pos = sys.writeString(pos, name);
    pos = sys.writeU32(pos, u32(m_PickEffects.size()));
    for (const auto& [item, timer] : m_PickEffects)
        pos = sys.writeString(sys.writeF32(pos, timer), item->GetName());
    return pos;
}

const u8* CRoomBase::LoadSelf(SaveLoadSystem& sys, const u8* pos) {
    pos = m_Propertys.LoadSelf(sys, pos);
    u32 state = 0;
    pos = sys.readU32(pos, state);
    // Only a reset room is ever saved; a record claiming an earlier or unknown state would have the
    // room load or reset its items again under the pointers that others keep.
    if (state >= Idle && state <= Playing)
        m_State = state;
    for (f32* value : {&m_Origin.x, &m_Origin.y, &m_Scale.x, &m_Scale.y})
        pos = sys.readF32(pos, *value);
    u16 rect[4] = {};
    for (u16& value : rect)
        pos = sys.readU16(pos, value);
    // Width and height are read back as u16, which undoes the i16 cast used when saving.
    m_ActiveRect = {i16(rect[0]), i16(rect[1]), rect[2], rect[3]};
    pos = sys.readBool(sys.readBool(pos, m_bSharedMouseInside), m_bSharedMouseOutside);
    std::string cursor, entry, hint;
    pos = sys.readString(sys.readString(sys.readString(pos, cursor), entry), hint);
    // A name that no longer resolves leaves the pointer null.
    m_pCursorItem = ResolveFullName(cursor);
    m_pEntryItem = ResolveFullName(entry);
    m_pHintItem = hint.empty() ? nullptr : m_Items.GetItem(hint);
    pos = sys.readF32(pos, m_HintTime);
    // The requested item is recovered only after the state has been read, because its recovery
    // depends on ItemRequested.
    if (m_State == ItemRequested)
        RestoreRequestedItem();
    // An active room fetches the personage and hint candidates again and restarts its ambient, as
    // Enter would.
    if (IsActive()) {
        m_pPersonage = CurrentPersonage();
        CollectHintItems();
        if (m_pAmbient)
            m_pAmbient->start();
    }
    return LoadHintsAndEffects(sys, pos);
}

const u8* CRoomBase::LoadHintsAndEffects(SaveLoadSystem& sys, const u8* pos) {
    m_HintedNames.clear();
    m_PickEffects.clear();
    u32 count = 0;
    pos = sys.readU32(pos, count);
    // A count that the rest of the record cannot hold makes the loader skip the whole remainder of
    // the record. The lists then stay empty, although hinted names already read are kept when only
    // the pick-effect count fails.
    if (!countFits(sys, pos, count, MinHintedName, "CRoomBase::LoadSelf() hinted names"))
        return pos + sys.bytesLeftInRecord(pos);
    for (u32 i = 0; i < count; ++i) {
        std::string name;
        pos = sys.readString(pos, name);
        m_HintedNames.insert(name);
    }
    pos = sys.readU32(pos, count);
    if (!countFits(sys, pos, count, MinPickEffect, "CRoomBase::LoadSelf() pick effects"))
        return pos + sys.bytesLeftInRecord(pos);
    for (u32 i = 0; i < count; ++i) {
        f32 timer = 0;
        std::string name;
        pos = sys.readString(sys.readF32(pos, timer), name);
        // Effects whose item no longer exists in this room are dropped.
        if (CSpyItem* item = m_Items.GetItem(name))
            m_PickEffects.emplace_back(item, timer);
    }
    return pos;
}

// The requested item is not saved: the personage's focused item is the one it picked.
void CRoomBase::RestoreRequestedItem() {
    CPersonage* personage = CurrentPersonage();
    // The focused item counts only if the personage's focused room is this room. Otherwise the
    // request is abandoned and the room plays on.
    bool known =
        personage && personage->GetFocusedRoom() == m_Name && m_Items.HasItem(personage->GetFocusedItem());
    m_pRequestedItem = known ? m_Items.GetItem(personage->GetFocusedItem()) : nullptr;
    if (!m_pRequestedItem)
        m_State = Playing;
}
