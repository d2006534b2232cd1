#pragma once
#include "fuzz_record_stream.h"
#include "game/CParticleManager.h"
#include "game/CResManager.h"
#include "game/SaveLoadEntity.h"
#include "game/SpyGame/CPersonagesManager.h"
#include "game/SpyGame/Rooms/CRoomBase.h"
#include "game/SpyGame/Rooms/CRoomsManager.h"
#include "tk2v/file/aFileServer.h"
#include "tk2v/file/aOptionsFile.h"
#include "tk2v/gfx/aApplication.h"
#include "tk2v/gfx/aImageManager.h"
#include "tk2v/input/aInputServer.h"
#include "tk2v/sound/aMusicManager.h"
#include "tk2v/sound/aSoundManager.h"

#include <filesystem>
#include <initializer_list>
#include <string>

// Loads what the resource owner has queued and forgets the queue, as the game does after its loading
// screen: a kept queue would be walked again, and grow, by every later load.
inline void loadQueuedResources(CResManager& res) {
    res.BeginLoading();
    while (!res.isDone())
        res.LoadStep();
    res.ClearTasks();
}

// Each resource manager keeps the list it read last, which differs from room to room. An empty one
// read instead leaves every input with the same lists kept: libFuzzer, which counts an input's
// allocations against its frees, then has no cause to run the input again in search of a leak.
inline void forgetReadLists(CResManager& res) {
    for (aBaseManager* manager : std::initializer_list<aBaseManager*>{
             res.getImageManager(), res.getSoundManager(), res.getMusicManager(), res.getParticleManager()})
        if (manager)
            manager->openList("/dev/null");
}

// Registers the rooms of the folder's "_rooms.list" as the investigation "Demo", loads their
// resources in one pass of the resource owner and resets them.
inline void loadRooms(CResManager& res, CRoomsManager& rooms, CPersonagesManager* personages,
                      const std::string& folder) {
    rooms.LoadSharedRoomsList(personages, nullptr);
    rooms.Init(folder, "Demo");
    loadQueuedResources(res);
    rooms.AfterLoadInitRooms(folder);
    rooms.ResetRooms(folder);
}

// One room of the investigation "Demo" loaded from its folder below `folder`, with its resources,
// after-load set-up and reset, for as long as this lives; the other rooms and their resources stay as
// they are. What a target that changes one room's files per input needs: loading the rest once per
// process keeps each input cheap, and what the input loads it also frees, so that libFuzzer sees no
// growth to search for leaks.
class ReloadedRoom {
public:
    ReloadedRoom(CResManager& res, CRoomsManager& rooms, const std::string& folder, const std::string& room)
        : m_rooms(rooms), m_list(folder + "reloaded/") {
        writeScratchFile(m_list, "_rooms.list", room + "\n");
        rooms.UnloadRooms(m_list);
        if (!rooms.LoadRooms(room, folder + room + "/", "language:Investigations/Demo/" + room + "/"))
            return;
        loadQueuedResources(res);
        forgetReadLists(res);
        rooms.AfterLoadInitRoom(room);
        m_room = rooms.GetRoom(room);
        m_room->Reset();
    }
    ~ReloadedRoom() { m_rooms.UnloadRooms(m_list); }
    ReloadedRoom(const ReloadedRoom&) = delete;
    ReloadedRoom& operator=(const ReloadedRoom&) = delete;

    // Null when the room did not load.
    CRoomBase* get() const { return m_room; }

private:
    CRoomsManager& m_rooms;
    std::string m_list;
    CRoomBase* m_room = nullptr;
};

// The application and its input server, which the rooms read the mouse from.
struct RoomInput {
    aApplication app;
    aInputServer input;
};

// Registers, loads and resets the rooms of the folder for a new game of the personages its
// "_investigation.ini" names, with their scripts.
inline void loadRoomsForNewGame(CResManager& res, CRoomsManager& rooms, CPersonagesManager& personages,
                                const std::string& folder) {
    rooms.LoadSharedRoomsList(&personages, nullptr);
    rooms.Init(folder, "Demo");
    personages.CreatePersonages(aOptionsFile(folder + "_investigation.ini"), nullptr, &rooms);
    personages.LoadInvestigationScripts(folder, "Demo");
    loadQueuedResources(res);
    rooms.AfterLoadInitRooms(folder);
    rooms.ResetRooms(folder);
    personages.ResetForNewGame(false);
}

// The room base's part of the room's record, saved alone into the stream file at `path`.
inline std::string baseRecordOf(CRoomBase& room, const std::string& path) {
    struct Base : SaveLoadEntity {
        explicit Base(CRoomBase& r) : SaveLoadEntity(r.getName()), room(r) {}
        u8* SaveSelf(SaveLoadSystem& sys, u8* pos) override { return room.CRoomBase::SaveSelf(sys, pos); }
        CRoomBase& room;
    } base(room);
    const SaveRecords records = readRecordStream(saveToStream(base, path, 1));
    return records.empty() ? std::string() : records.back().second;
}

// Copies a shipped room's folder (`gameData` + "Investigations/" + the case) and its texts into the
// folder as the investigation "Demo"'s, the texts below "lang/", which becomes the language folder.
inline void copyShippedRoom(const std::string& gameData, const std::string& caseName, const std::string& room,
                            const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    const auto options = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
    fs::copy(gameData + "Investigations/" + caseName + "/" + room, folder + room, options, error);
    const std::string texts = folder + "lang/Investigations/Demo/" + room;
    fs::create_directories(texts, error);
    fs::copy(gameData + "Language/English/Investigations/" + caseName + "/" + room, texts, options, error);
    aFileServer::getInstance()->setAssign("language", folder + "lang/");
}
