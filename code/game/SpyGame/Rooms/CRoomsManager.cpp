/*
 * Creates rooms from the class name in each room's `room.ini`, through a fixed table of factories,
 * and keeps them in a name-keyed map of shared pointers. `LoadSharedRoomsList` must come first: it
 * stores the personage manager and panel that `LoadRooms` hands to every room's `Init`. An
 * investigation's `_rooms.list` decides which rooms `Init`, `AfterLoadInitRooms`, `ResetRooms` and
 * `UnloadRooms` touch. Because rooms hold plain pointers to one another, every unregistering tells
 * the remaining rooms to forget the dropped one. Saving and loading walk the map in its own order,
 * and restoring carried items comes after all rooms are read.
 */
#include "game/SpyGame/Rooms/CRoomsManager.h"

#include "game/GameConstants.h"
#include "game/SaveLoadSystem.h"
#include "game/SpyGame/Rooms/CEvidenceBox.h"
#include "game/SpyGame/Rooms/CGlobalMap.h"
#include "game/SpyGame/Rooms/CInvCards.h"
#include "game/SpyGame/Rooms/CRoomBase.h"
#include "game/SpyGame/Rooms/Puzzles/CRoomCleaning.h"
#include "game/SpyGame/Rooms/Puzzles/cAppointmentBookRoom.h"
#include "game/SpyGame/Rooms/Puzzles/cAssembleInviationRoom.h"
#include "game/SpyGame/Rooms/Puzzles/cBackMooverPuzzle.h"
#include "game/SpyGame/Rooms/Puzzles/cCapOJoePuzzleRoom.h"
#include "game/SpyGame/Rooms/Puzzles/cChineseBoxPuzzleRoom.h"
#include "game/SpyGame/Rooms/Puzzles/cChineseFigurinePuzzleRoom.h"
#include "game/SpyGame/Rooms/Puzzles/cCrabPuzzleRoom.h"
#include "game/SpyGame/Rooms/Puzzles/cCrimeLabButtles.h"
#include "game/SpyGame/Rooms/Puzzles/cCrimeLabMain.h"
#include "game/SpyGame/Rooms/Puzzles/cCrimeSearcherRoom.h"
#include "game/SpyGame/Rooms/Puzzles/cCursorRoomShower.h"
#include "game/SpyGame/Rooms/Puzzles/cDilaryLightsPuzzle.h"
#include "game/SpyGame/Rooms/Puzzles/cFaxMachinePuzzleRoom.h"
#include "game/SpyGame/Rooms/Puzzles/cGardenMazeRoom.h"
#include "game/SpyGame/Rooms/Puzzles/cGardenRoseRoom.h"
#include "game/SpyGame/Rooms/Puzzles/cGettingBloodSample.h"
#include "game/SpyGame/Rooms/Puzzles/cMicrofichePuzzleRoom.h"
#include "game/SpyGame/Rooms/Puzzles/cNetPuzzleRoom.h"
#include "game/SpyGame/Rooms/Puzzles/cPiatnashkiRoom.h"
#include "game/SpyGame/Rooms/Puzzles/cReservationsRegisterRoom.h"
#include "game/SpyGame/Rooms/Puzzles/cTanPheisRoom.h"
#include "game/SpyGame/Rooms/Puzzles/cVentMazePuzzleRoom.h"
#include "game/SpyGame/Rooms/Puzzles/cVictimId2PuzzleRoom.h"
#include "game/SpyGame/Rooms/Puzzles/cVictimIdPuzzleRoom.h"
#include "game/SpyGame/Rooms/Puzzles/cWarehouseRoom.h"
#include "game/SpyGame/Rooms/Puzzles/cZodiacBookPuzzleRoom.h"
#include "tk2v/file/aOptionsFile.h"
#include "tk2v/file/file.h"
#include "tk2v/util/log.h"

namespace {

// Heap-allocates a room of the given class; the table holds one instantiation per class.
template <class Room> CRoomBase* Make() {
    return new Room;
}

// Pairs the string `GetClassStaticName` gives with that class's factory.
struct RoomClass {
    const char* name;
    CRoomBase* (*make)();
};

// Compared in this order, exactly; the first match wins. Classes join the table as they are built.
const RoomClass RoomClasses[] = {
    {CRoomBase::GetClassStaticName(), &Make<CRoomBase>},
    {CGlobalMap::GetClassStaticName(), &Make<CGlobalMap>},
    {CEvidenceBox::GetClassStaticName(), &Make<CEvidenceBox>},
    {CInvCards::GetClassStaticName(), &Make<CInvCards>},
    {cCrimeLabButtles::GetClassStaticName(), &Make<cCrimeLabButtles>},
    {cCrimeLabMain::GetClassStaticName(), &Make<cCrimeLabMain>},
    {cCrabPuzzleRoom::GetClassStaticName(), &Make<cCrabPuzzleRoom>},
    {CRoomCleaning::GetClassStaticName(), &Make<CRoomCleaning>},
    {cVictimIdPuzzleRoom::GetClassStaticName(), &Make<cVictimIdPuzzleRoom>},
    {cVictimId2PuzzleRoom::GetClassStaticName(), &Make<cVictimId2PuzzleRoom>},
    {cGardenMazeRoom::GetClassStaticName(), &Make<cGardenMazeRoom>},
    {cNetPuzzleRoom::GetClassStaticName(), &Make<cNetPuzzleRoom>},
    {cChineseBoxPuzzleRoom::GetClassStaticName(), &Make<cChineseBoxPuzzleRoom>},
    {cCapOJoePuzzleRoom::GetClassStaticName(), &Make<cCapOJoePuzzleRoom>},
    {cMicrofichePuzzleRoom::GetClassStaticName(), &Make<cMicrofichePuzzleRoom>},
    {cGardenRoseRoom::GetClassStaticName(), &Make<cGardenRoseRoom>},
    {cAppointmentBookRoom::GetClassStaticName(), &Make<cAppointmentBookRoom>},
    {cChineseFigurinePuzzleRoom::GetClassStaticName(), &Make<cChineseFigurinePuzzleRoom>},
    {cGettingBloodSample::GetClassStaticName(), &Make<cGettingBloodSample>},
    {cFaxMachinePuzzleRoom::GetClassStaticName(), &Make<cFaxMachinePuzzleRoom>},
    {cZodiacBookPuzzleRoom::GetClassStaticName(), &Make<cZodiacBookPuzzleRoom>},
    {cWarehouseRoom::GetClassStaticName(), &Make<cWarehouseRoom>},
    {cBackMooverPuzzle::GetClassStaticName(), &Make<cBackMooverPuzzle>},
    {cVentMazePuzzleRoom::GetClassStaticName(), &Make<cVentMazePuzzleRoom>},
    {cCrimeSearcherRoom::GetClassStaticName(), &Make<cCrimeSearcherRoom>},
    {cReservationsRegisterRoom::GetClassStaticName(), &Make<cReservationsRegisterRoom>},
    {cAssembleInviationRoom::GetClassStaticName(), &Make<cAssembleInviationRoom>},
    {cDilaryLightsPuzzle::GetClassStaticName(), &Make<cDilaryLightsPuzzle>},
    {cTanPheisRoom::GetClassStaticName(), &Make<cTanPheisRoom>},
    {cCursorRoomShower::GetClassStaticName(), &Make<cCursorRoomShower>},
    {cPiatnashkiRoom::GetClassStaticName(), &Make<cPiatnashkiRoom>},
};

} // namespace

CRoomsManager::CRoomsManager() = default;

CRoomsManager::~CRoomsManager() {
    Clear();
}

// Linear search by exact string comparison; an unknown name gives `nullptr`.
CRoomBase* CRoomsManager::CreateRoom(const std::string& className) {
    for (const RoomClass& roomClass : RoomClasses)
        if (className == roomClass.name)
            return roomClass.make();
    return nullptr;
}

// Keeps both pointers for rooms loaded later; the shared list is read from `SHARED_ROOMS_FOLDER`.
void CRoomsManager::LoadSharedRoomsList(CPersonagesManager* personages, CDialogSpyGamePanel* panel) {
    m_pPersonagesManager = personages;
    m_pGamePanel = panel;
    aStringList shared(SHARED_ROOMS_FOLDER + "_rooms.list");
    m_SharedRooms.insert(shared.lines().begin(), shared.lines().end());
}

// Example: data folder "data/case/" and room "Hall" load from "data/case/Hall/", with texts under
// "language:Investigations/<investigation>/Hall/".
void CRoomsManager::Init(const std::string& dataFolder, const std::string& investigation) {
    setName("RoomsManager : " + investigation);
    ReadRoomsList(dataFolder + "_rooms.list");
    for (const std::string& room : m_RoomsList.lines())
        LoadRooms(room, dataFolder + room + "/",
                  "language:Investigations/" + investigation + "/" + room + "/");
}

// Cached by path: asking for the same list again keeps the one already read.
void CRoomsManager::ReadRoomsList(const std::string& path) {
    if (path == m_RoomsListFile)
        return;
    m_RoomsList.clear();
    m_RoomsList.load(path);
    m_RoomsListFile = path;
}

// A missing folder or an unknown class is logged and returns false, with nothing registered. The
// room gets `Init` before `LoadResources` and is registered only afterwards. A mismatch between
// the class names is only a warning.
bool CRoomsManager::LoadRooms(const std::string& room, const std::string& dataFolder,
                              const std::string& languageFolder) {
    if (!file_dirExistsEx(dataFolder, true)) {
        log("CRoomsManager::LoadRooms(). Room '%s' from '_rooms.list' not found.", room.c_str());
        return false;
    }
    aOptionsFile ini(dataFolder + "room.ini");
    std::string className = ini.getValue("Room", "Class");
    boost::shared_ptr<CRoomBase> created(MakeRoom(className));
    if (!created) {
        log("CRoomsManager::LoadRooms(). Not find class '%s' for room '%s'", className.c_str(), room.c_str());
        return false;
    }
    created->Init(this, m_pPersonagesManager, m_pGamePanel);
    created->LoadResources(dataFolder, room, ini, languageFolder);
    Register(room, created);
    if (created->GetClassName() != className)
        log("Warning, class '%s' return difference names in methods GetClassStaticName() and GetClassName().",
            className.c_str());
    return true;
}

// A room registered under a name already in use replaces the old one, which is first unregistered
// so that the other rooms forget it.
void CRoomsManager::Register(const std::string& name, const boost::shared_ptr<CRoomBase>& room) {
    auto it = m_Rooms.find(name);
    if (it != m_Rooms.end())
        Unregister(it);
    m_Rooms.emplace(name, room);
}

// The local copy keeps the dropped room alive while the others forget it; it is released when this
// returns.
void CRoomsManager::Unregister(RoomMap::iterator it) {
    boost::shared_ptr<CRoomBase> dropped = it->second;
    m_Rooms.erase(it);
    for (auto& [name, room] : m_Rooms)
        room->ForgetRoom(dropped.get());
}

// Logs a miss; `HasItem` and `FindItem` below look up silently.
CRoomBase* CRoomsManager::GetRoom(const std::string& room) const {
    auto it = m_Rooms.find(room);
    if (it == m_Rooms.end()) {
        log("CRoomManager::GetRoom(). Cannot find room: %s", room.c_str());
        return nullptr;
    }
    return it->second.get();
}

bool CRoomsManager::HasItem(const std::string& room, const std::string& item) const {
    auto it = m_Rooms.find(room);
    return it != m_Rooms.end() && it->second->GetItemManager().HasItem(item);
}

CSpyItem* CRoomsManager::FindItem(const std::string& room, const std::string& item) const {
    auto it = m_Rooms.find(room);
    return it == m_Rooms.end() ? nullptr : it->second->GetItemManager().FindItem(item);
}

// Goes through `GetRoom`, so a missing room is logged here.
CSpyItem* CRoomsManager::GetItem(const std::string& room, const std::string& item) const {
    CRoomBase* found = GetRoom(room);
    return found ? found->GetItemManager().GetItem(item) : nullptr;
}

CSpyItem* CRoomsManager::GetItemByFullName(const std::string& fullName) const {
    std::string room, item;
    SplitFullItemName(fullName, room, item);
    return GetItem(room, item);
}

// Returns whether the room exists.
bool CRoomsManager::AfterLoadInitRoom(const std::string& room) {
    CRoomBase* found = GetRoom(room);
    if (found)
        found->AfterLoadInit();
    return found != nullptr;
}

// Only rooms in the folder's list are touched; a listed room that is not registered is logged by
// `GetRoom` and skipped.
void CRoomsManager::AfterLoadInitRooms(const std::string& dataFolder) {
    ReadRoomsList(dataFolder + "_rooms.list");
    for (const std::string& room : m_RoomsList.lines())
        if (CRoomBase* found = GetRoom(room))
            found->AfterLoadInit();
}

// A listed room that is not registered is skipped without a log.
void CRoomsManager::ResetRooms(const std::string& dataFolder) {
    ReadRoomsList(dataFolder + "_rooms.list");
    for (const std::string& room : m_RoomsList.lines())
        if (auto it = m_Rooms.find(room); it != m_Rooms.end())
            it->second->Reset();
}

// Each listed room is dropped through `Unregister`, so the rooms that stay forget it.
void CRoomsManager::UnloadRooms(const std::string& dataFolder) {
    ReadRoomsList(dataFolder + "_rooms.list");
    for (const std::string& room : m_RoomsList.lines())
        if (auto it = m_Rooms.find(room); it != m_Rooms.end())
            Unregister(it);
}

void CRoomsManager::Clear() {
    // Rooms keep plain pointers to one another; none may outlive the others' registration.
    for (auto& [name, room] : m_Rooms)
        for (auto& [other, otherRoom] : m_Rooms)
            room->ForgetRoom(otherRoom.get());
    // Each room has also been told to forget itself, since the pairs include it.
    m_Rooms.clear();
}

// Empty for a room that is not shared.
std::string CRoomsManager::GetSharedRoomDataFolder(const std::string& room) const {
    return IsSharedRoom(room) ? SHARED_ROOMS_FOLDER + room + "/" : std::string();
}

std::string CRoomsManager::GetSharedRoomLanguageFolder(const std::string& room) const {
    return IsSharedRoom(room) ? SHARED_ROOMS_TEXT_FOLDER + room + "/" : std::string();
}

// Writes rooms in map order; `LoadChildren` reads them back in the same map order.
void CRoomsManager::SaveChildren(SaveLoadSystem& sys) {
    for (auto& [name, room] : m_Rooms)
        sys.SaveEntity(*room);
}

void CRoomsManager::LoadChildren(SaveLoadSystem& sys) {
    for (auto& [name, room] : m_Rooms)
        sys.LoadEntity(*room);
    // A carried item may belong to a room read after the one that carries it.
    for (auto& [name, room] : m_Rooms)
        room->RestoreCarriedItem();
}
