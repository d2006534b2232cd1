#include "fuzz_lab_world.h"
#include "tk2v/platform/Random.h"

#include <cstdint>
#include <string>

// Input: a selector byte naming the microfiche reader, the profile, identification or search computer
// (its value modulo 4), then that room's room.ini after its class line and, after a NUL byte, its
// texts. The room is loaded, it and the archive (loaded once per process) reset as a new game's, the
// room entered, run 40 frames of scripted clicks and keys, solved and unloaded.
//
// The seeds are the shipped rooms' files:
//   FUZZ_LAB_ROOM_INI_SEEDS=fuzz/corpus/fuzz_lab_room_ini build-fuzz/fuzz/fuzz_lab_room_ini

namespace {

const char* const Classes[] = {"MicrofichePuzzleRoom", "VictimId2PuzzleRoom", "VictimIdPuzzleRoom",
                               "CrimeSearcherRoom"};

// Kept to the end: the audio system it frees its sounds into goes before statics made after it.
labfuzz::Engine& engine() {
    static labfuzz::Engine* e = new labfuzz::Engine;
    return *e;
}

const std::string& folder() {
    static const std::string path = [] {
        const std::string& scratch = fuzzScratchFolder("fuzz_lab_room_ini");
        engine();
        labfuzz::copyRooms(scratch);
        return scratch;
    }();
    return path;
}

// The archive, loaded once; each input loads its own room beside it.
labfuzz::World& world() {
    static labfuzz::World* w = [] {
        writeScratchFile(folder(), "_rooms.list", std::string(labfuzz::Archive) + "\n");
        return new labfuzz::World(engine().res, folder());
    }();
    return *w;
}

// The shipped room.ini after its class line, a NUL and the shipped texts.
void writeSeeds(const std::string& to) {
    for (u8 i = 0; i < 4; ++i) {
        const std::string room = labfuzz::Rooms[i];
        std::string ini = readScratchFile(labfuzz::shippedRoom(room) + "/room.ini");
        const std::string classLine = std::string("Class = ") + Classes[i] + "\n";
        if (const size_t at = ini.find(classLine); at != std::string::npos)
            ini = ini.substr(at + classLine.size());
        writeScratchFile(to + "/", room,
                         char(i) + ini + '\0' + readScratchFile(labfuzz::shippedTexts(room) + "/room.txt"));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* seeds = std::getenv("FUZZ_LAB_ROOM_INI_SEEDS")) {
        writeSeeds(seeds);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 1 << 16)
        return 0;
    labfuzz::World& w = world();
    const std::string& scratch = folder();
    // The same draws for every run of an input, and the same lists drawn as the previous input left.
    platform::srand(1);
    const u8 pick = data[0] % 4;
    const std::string room = labfuzz::Rooms[pick];
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t split = rest.find('\0');
    writeScratchFile(scratch, room + "/room.ini",
                     std::string("[Room]\nClass = ") + Classes[pick] + "\n" + rest.substr(0, split));
    writeScratchFile(scratch, "lang/Investigations/Demo/" + room + "/room.txt",
                     split == std::string::npos ? std::string() : rest.substr(split + 1));
    if (const ReloadedRoom reloaded(engine().res, w.rooms, scratch, room);
        CRoomBase* played = reloaded.get()) {
        played->Enter("Demo", nullptr);
        labfuzz::play(*played, engine().input, 40);
    }
    // The archive and Rusca back as a new game's before the next input; what this one changed in
    // them is freed within it.
    w.rooms.ResetRooms(scratch);
    w.personages.ResetForNewGame(false);
    return 0;
}
