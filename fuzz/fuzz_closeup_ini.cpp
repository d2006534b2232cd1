#include "fuzz_closeups.h"
#include "tk2v/platform/Random.h"

#include <cstdint>
#include <cstdlib>
#include <string>

// Input: a selector byte choosing one of the town's close-ups (its value modulo their count), then
// that room's room.ini after its class line. The room is loaded with its other shipped files; it and
// the square (loaded once per process) are reset for a new game; the room is entered with the
// square's finds it needs in hand and played for 50 frames seeded by the input's size, drawn, saved
// (its file left unwritten), left and unloaded.
//
// The seeds are the shipped rooms' files:
//   FUZZ_CLOSEUP_INI_SEEDS=fuzz/corpus/fuzz_closeup_ini build-fuzz/fuzz/fuzz_closeup_ini

namespace {

const std::string& folder() {
    static const std::string path = [] {
        const std::string& scratch = fuzzScratchFolder("fuzz_closeup_ini");
        copyCloseUps(scratch);
        return scratch;
    }();
    return path;
}

// The square, loaded for a new game once with Corwin's rules for every close-up; each input loads its
// own close-up beside it.
struct World {
    CRoomsManager rooms;
    CPersonagesManager personages;
    World() {
        loadRoomsForNewGame(closeUpEngine().res, rooms, personages, folder());
        std::string closeUpList;
        for (const CloseUp& room : closeUps())
            closeUpList += std::string(room.name) + "\n";
        writeScratchFile(folder(), "closeups/_rooms.list", closeUpList);
        rooms.UnloadRooms(folder() + "closeups/");
        writeScratchFile(folder(), "_rooms.list", std::string(kCloseUpHub) + "\n");
    }
};

World& world() {
    static World* w = new World;
    return *w;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    chooseHeadlessDrivers();
    if (const char* seeds = std::getenv("FUZZ_CLOSEUP_INI_SEEDS")) {
        for (size_t i = 0; i < closeUps().size(); ++i)
            writeScratchFile(std::string(seeds) + "/", closeUps()[i].name,
                             char(i) + shippedCloseUpIni(closeUps()[i]));
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 1 << 16)
        return 0;
    CloseUpEngine& engine = closeUpEngine();
    World& w = world();
    const CloseUp& chosen = closeUps()[data[0] % closeUps().size()];
    // The same draws for every run of an input, and the same lists drawn as the previous input left.
    platform::srand(1);
    writeScratchFile(folder(), std::string(chosen.name) + "/room.ini",
                     std::string("[Room]\nClass = ") + chosen.className + "\n" +
                         std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    if (const ReloadedRoom reloaded(engine.res, w.rooms, folder(), chosen.name);
        CRoomBase* room = reloaded.get()) {
        enterCloseUp(*room, chosen, w.rooms, w.personages);
        playCloseUp(engine.input, *room, w.personages, chosen, 50, u32(size));
        room->Render();
        saveUnwritten(*room);
        room->Leave();
    }
    // The square and Corwin back as a new game's before the next input; what this one changed in
    // them is freed within it.
    w.rooms.ResetRooms(folder());
    w.personages.ResetForNewGame(false);
    return 0;
}
