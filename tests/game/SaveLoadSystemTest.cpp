/*
 * Tests the save system end to end. Entities write their records into a stream opened by
 * BeginSave, and Finish writes that stream to the file; Load reads a file back so that LoadEntity
 * can find records by name until Finish. The small entity types here define record bodies with the
 * system's typed write and read helpers, chained so that each call returns the position after its
 * field. Hex fixtures pin the exact bytes on disk and their unscrambled form. Other tests cover
 * the scramble and checksum byte rules, which calls each state refuses, the capacity limit,
 * per-record read bounds and memory records.
 */
#include "game/SaveLoadSystem.h"
#include "game/SaveLoadEntity.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/game/SaveRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The tests use hex to turn a spaced hex string into raw bytes, and seal to turn a plain stream
// into the bytes the saver would put in a file, as the tree test compares.
constexpr auto hex = &SaveRecords::hex;
constexpr auto seal = &SaveRecords::seal;

// Gives the scramble and checksum helpers a writable pointer into the string's own storage, which
// is non-const since C++17.
u8* bytes(std::string& s) {
    return reinterpret_cast<u8*>(s.data());
}

// Takes its argument by value so the caller's string is left as it was. Scrambling XORs each byte
// with a key, so the same call also unscrambles, and the tests use it both ways.
std::string scrambled(std::string s) {
    SaveLoadSystem::scramble(bytes(s), u32(s.size()));
    return s;
}

// The exact line the system logs for any failed load; the failure tests compare the whole log
// against it.
std::string loadFailed(const std::string& path) {
    return "SaveLoadSystem: file \"" + path + "\" load failed!";
}

// One text field and any owned children; notes each LoadSelf in `trail`.
struct NodeEntity : SaveLoadEntity {
    // A null loadTrail means loads are not recorded.
    NodeEntity(std::string name, std::string value, std::vector<std::string>* loadTrail = nullptr)
        : SaveLoadEntity(std::move(name)), text(std::move(value)), trail(loadTrail) {}

    u8* SaveSelf(SaveLoadSystem& sys, u8* pos) override { return sys.writeString(pos, text); }
    // The name is recorded before the text is read, so the trail shows the order in which the
    // system called LoadSelf.
    const u8* LoadSelf(SaveLoadSystem& sys, const u8* pos) override {
        if (trail)
            trail->push_back(getName());
        return sys.readString(pos, text);
    }
    // Each child goes through the system as a record of its own under its own name, not inside the
    // parent's body.
    void SaveChildren(SaveLoadSystem& sys) override {
        for (auto* child : children)
            sys.SaveEntity(*child);
    }
    void LoadChildren(SaveLoadSystem& sys) override {
        for (auto* child : children)
            sys.LoadEntity(*child);
    }

    std::string text;
    std::vector<std::string>* trail;
    std::vector<SaveLoadEntity*> children;
};

// The field order here is the order put and get use, and it must stay in step with the profiles
// fixture.
struct Profile {
    std::string name;
    f32 sound = 0, music = 0;
    u32 reserved = 0;
    u8 reserved2 = 0;
    bool tips = false, fullScreen = false;
    // The defaulted comparison lets EXPECT_EQ compare whole profiles and profile lists.
    bool operator==(const Profile&) const = default;
};

// The profiles record: the current profile, a count and the list.
struct ProfilesEntity : SaveLoadEntity {
    ProfilesEntity() : SaveLoadEntity("<profiles>") {}

    u8* SaveSelf(SaveLoadSystem& sys, u8* pos) override {
        // The body is the current profile, then a u32 count, then that many profiles, as in the
        // fixture where tester appears once before the count and once after it.
        pos = put(sys, pos, current);
        pos = sys.writeU32(pos, u32(list.size()));
        for (const auto& p : list)
            pos = put(sys, pos, p);
        return pos;
    }
    const u8* LoadSelf(SaveLoadSystem& sys, const u8* pos) override {
        pos = get(sys, pos, current);
        u32 count;
        pos = sys.readU32(pos, count);
        // The list is sized from the stored count before the profiles are read into it.
        list.resize(count);
        for (auto& p : list)
            pos = get(sys, pos, p);
        return pos;
    }
    // In nested calls the inner call is an argument, so it always runs first:
    // writeF32(writeF32(pos, sound), music) writes sound and then music. get must read in exactly
    // the same order.
    static u8* put(SaveLoadSystem& sys, u8* pos, const Profile& p) {
        pos = sys.writeString(pos, p.name);
        pos = sys.writeF32(sys.writeF32(pos, p.sound), p.music);
        pos = sys.writeU8(sys.writeU32(pos, p.reserved), p.reserved2);
        return sys.writeBool(sys.writeBool(pos, p.tips), p.fullScreen);
    }
    static const u8* get(SaveLoadSystem& sys, const u8* pos, Profile& p) {
        pos = sys.readString(pos, p.name);
        pos = sys.readF32(sys.readF32(pos, p.sound), p.music);
        pos = sys.readU8(sys.readU32(pos, p.reserved), p.reserved2);
        return sys.readBool(sys.readBool(pos, p.tips), p.fullScreen);
    }

    Profile current;
    std::vector<Profile> list;
};

const std::string tester = "54 65 73 74 65 72 00 00 00 40 3f 9a 99 99 3e 00 00 00 00 01 01 00";
// The tester bytes appear twice: once as the current profile, and once as the single list entry
// after a little-endian count of 1.
const std::string profilesPlain = "01 00 00 00 01 00 00 00 3c 70 72 6f 66 69 6c 65 73 3e 00 30 00 00 00" +
                                  tester + "01 00 00 00" + tester + "d1 1d 00 00";
// These are the file's bytes as written. expectStream checks them against the plain form by
// unscrambling.
const std::string profilesScrambled =
    "6a 6a 69 68 6e 6e 6d 6c 5f 12 13 0f 01 0f 09 01 08 44 79 48 7f 7e 7d 28 16 01 05 15 05 76 75 74 0b "
    "75 d3 d1 d6 70 4d 4c 43 42 40 41 47 47 45 44 5b 0e 3c 2b 2b 3b 2f 5c 53 52 11 6f cd cf cc 6a 2b 2a 29 "
    "28 2e 2f 2d fd 3e 22 21";
const std::string endGamePlain =
    "d8 0f 00 00 01 00 00 00 3c 53 70 79 4d 61 69 6e 3e 00 08 00 00 00 45 6e 64 47 61 6d 65 00 8e 07 00 00";
const std::string endGameScrambled =
    "b3 65 69 68 6e 6e 6d 6c 5f 31 11 19 2a 07 0c 0a 45 7a 71 78 7f 7e 38 12 17 35 10 1d 12 76 fb 73 4b 4a";

// The file holds the fixture, and the fixture unscrambles to its plain form.
void expectStream(const TempDir& dir, const std::string& file, const std::string& scrambledHex,
                  const std::string& plainHex) {
    EXPECT_EQ(dir.read(file), hex(scrambledHex));
    // Unscrambling the stored fixture must give the plain fixture, which ties the on-disk bytes to
    // the stream layout.
    EXPECT_EQ(scrambled(hex(scrambledHex)), hex(plainHex));
}

} // namespace

// Saving and loading with no records must still produce and accept a valid stream for each header.
TEST(SaveLoadSystemTest, EmptyStreamsMatchTheirFixtures) {
    struct Case {
        u32 header;
        const char* plain;
        const char* scrambled;
    };
    // 4056 and 1 are the headers the other tests use for the saved game and for the profiles file.
    const Case cases[] = {
        {4056, "d8 0f 00 00 00 00 00 00 e6 00 00 00", "b3 65 69 68 6f 6e 6d 6c 85 62 61 60"},
        {1, "01 00 00 00 00 00 00 00 01 00 00 00", "6a 6a 69 68 6f 6e 6d 6c 62 62 61 60"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        TempDir dir;
        SaveLoadSystem sys;
        sys.BeginSave(dir.file("empty.save"), c.header);
        // BeginSave moves the system to Saving, Finish returns it to Idle, and Load moves it to
        // Loading.
        EXPECT_EQ(sys.getState(), SaveLoadSystem::Saving);
        EXPECT_TRUE(sys.Finish());
        EXPECT_EQ(sys.getState(), SaveLoadSystem::Idle);
        expectStream(dir, "empty.save", c.scrambled, c.plain);
        EXPECT_TRUE(sys.Load(dir.file("empty.save"), c.header));
        EXPECT_EQ(sys.getState(), SaveLoadSystem::Loading);
        EXPECT_TRUE(sys.Finish());
    }
}

TEST(SaveLoadSystemTest, ProfilesFixtureWritesAndReadsBack) {
    TempDir dir;
    ProfilesEntity saved;
    // Aggregate order is name, sound, music, reserved, reserved2, tips, fullScreen, so reserved2
    // is 1 and tips is true.
    saved.current = {"Tester", 0.75f, 0.3f, 0, 1, true, false};
    saved.list = {saved.current};
    SaveLoadSystem sys;
    sys.BeginSave(dir.file("RVH_profiles.dat"), 1);
    sys.SaveEntity(saved);
    ASSERT_TRUE(sys.Finish());
    expectStream(dir, "RVH_profiles.dat", profilesScrambled, profilesPlain);

    // AnyHeader loads the same file as the exact header does. The same system object is reused, so
    // a finished load must leave it ready for the next Load.
    for (u32 header : {1u, SaveLoadSystem::AnyHeader}) {
        ProfilesEntity loaded;
        ASSERT_TRUE(sys.Load(dir.file("RVH_profiles.dat"), header));
        EXPECT_TRUE(sys.LoadEntity(loaded));
        EXPECT_TRUE(sys.Finish());
        EXPECT_EQ(loaded.current, saved.current);
        EXPECT_EQ(loaded.list, saved.list);
    }
}

TEST(SaveLoadSystemTest, EndGameFixtureWritesAndReadsBack) {
    TempDir dir;
    // A single record with a text body.
    NodeEntity main("<SpyMain>", "EndGame");
    SaveLoadSystem sys;
    sys.BeginSave(dir.file("RVH_Tester.save"), 4056);
    sys.SaveEntity(main);
    ASSERT_TRUE(sys.Finish());
    expectStream(dir, "RVH_Tester.save", endGameScrambled, endGamePlain);

    NodeEntity loaded("<SpyMain>", "");
    ASSERT_TRUE(sys.Load(dir.file("RVH_Tester.save"), 4056));
    EXPECT_TRUE(sys.LoadEntity(loaded));
    EXPECT_EQ(loaded.text, "EndGame");
    EXPECT_TRUE(sys.Finish());
}

TEST(SaveLoadSystemTest, ScrambleKeyWrapsEvery255Bytes) {
    // With all-zero input the scrambled output is the key itself. After the XOR with 0x6B, byte i
    // is u8(i + i/255).
    std::string zeros(511, '\0');
    std::string key = scrambled(zeros);
    EXPECT_EQ(u8(key[0]) ^ 0x6B, 0);
    // At 254 the key is 254 + 0 = 254. At 255 it is 255 + 1 = 256, which is 0 as a u8. At 510 it
    // is 510 + 2 = 512, also 0.
    EXPECT_EQ(u8(key[254]) ^ 0x6B, 254);
    EXPECT_EQ(u8(key[255]) ^ 0x6B, 0);
    EXPECT_EQ(u8(key[510]) ^ 0x6B, 0);
}

// Both work on many bytes at a time; the rules are byte by byte, whatever the length.
TEST(SaveLoadSystemTest, ChecksumAndScrambleKeepTheirByteRules) {
    std::string data(600, '\0');
    // A fixed-seed linear congruential step gives the same non-zero bytes on every run.
    u32 seed = 12345;
    for (char& c : data) {
        seed = seed * 1103515245u + 12345u;
        c = char(seed >> 16);
    }
    // The lengths sit on either side of 8-byte steps and the 255-byte key wrap, so each bulk path
    // and each tail is covered.
    for (u32 n : {0u, 1u, 7u, 8u, 9u, 16u, 17u, 254u, 255u, 256u, 510u, 511u, 600u}) {
        u8 x = 0;
        u32 sum = 0;
        // Reference checksum, walking from the last byte to the first: x is the XOR of the bytes
        // seen so far, and each step adds x to the sum. For the bytes a, b it is b + (a ^ b).
        for (u32 i = n; i-- > 0;) {
            x ^= u8(data[i]);
            sum += x;
        }
        EXPECT_EQ(SaveLoadSystem::checksum(bytes(data), n), sum) << n;
        const std::string mixed = scrambled(data.substr(0, n));
        for (u32 i = 0; i < n; ++i)
            ASSERT_EQ(u8(mixed[i]), u8(u8(data[i]) ^ u8(i + i / 255) ^ 0x6B)) << n << " at " << i;
    }
}

TEST(SaveLoadSystemTest, BadStreamsFailWithOneMessage) {
    // Flipping one bit inside the stored game fixture is enough to make the load fail.
    std::string flipped = hex(endGameScrambled);
    flipped[20] ^= 0x01;
    struct Case {
        const char* what;
        std::string bytes;
        u32 header;
    };
    // Earlier cases damage whole files. The profiles file fails under the saved-game header 4056.
    // The sealed cases put malformed records in streams that are otherwise well formed.
    const Case cases[] = {
        {"flipped byte", flipped, 4056},
        {"appended byte", hex(endGameScrambled) + '\0', 4056},
        {"11 bytes", hex(endGameScrambled).substr(0, 11), SaveLoadSystem::AnyHeader},
        {"profiles read as a saved game", hex(profilesScrambled), 4056},
        {"size past the end", seal(hex("01 00 00 00 01 00 00 00 61 00 05 00 00 00 78 79")), 1},
        {"size field cut", seal(hex("01 00 00 00 01 00 00 00 61 00 05 00")), 1},
        {"name without NUL", seal(hex("01 00 00 00 01 00 00 00 61 62 63")), 1},
        {"more records than fit", seal(hex("01 00 00 00 02 00 00 00 61 00 00 00 00 00")), 1},
        {"huge count", seal(hex("01 00 00 00 ff ff ff ff 61 00 00 00 00 00")), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("bad.save", c.bytes);
        LogCapture capture;
        SaveLoadSystem sys;
        EXPECT_FALSE(sys.Load(dir.file("bad.save"), c.header));
        // There must be exactly one message, whatever the cause.
        EXPECT_EQ(capture.messages(), std::vector<std::string>{loadFailed(dir.file("bad.save"))});
        // After a failed load the system is Idle, has no records and leaves the entity's text
        // untouched.
        EXPECT_EQ(sys.getState(), SaveLoadSystem::Idle);
        NodeEntity record("a", "kept");
        EXPECT_FALSE(sys.LoadEntity(record));
        EXPECT_EQ(record.text, "kept");
    }
}

TEST(SaveLoadSystemTest, MissingFileFailsWithOneMessage) {
    TempDir dir;
    LogCapture capture;
    SaveLoadSystem sys;
    // A missing file fails the same way as a damaged one.
    EXPECT_FALSE(sys.Load(dir.file("none.save"), 4056));
    // The file layer reports the open failure in its own words first.
    EXPECT_EQ(capture.messages().back(), loadFailed(dir.file("none.save")));
    EXPECT_EQ(sys.getState(), SaveLoadSystem::Idle);
}

TEST(SaveLoadSystemTest, ChildrenComeFirstAndEmptyRecordsAreFound) {
    TempDir dir;
    NodeEntity child1("c1", "x"), child2("c2", ""), parent("p", "p");
    parent.children = {&child1, &child2};
    // A bare entity keeps the base record hooks and saves a record with no body.
    SaveLoadEntity bare("e");
    SaveLoadSystem sys;
    sys.BeginSave(dir.file("tree.save"), 1);
    sys.SaveEntity(parent);
    sys.SaveEntity(bare);
    ASSERT_TRUE(sys.Finish());
    // The expected stream holds the records of both children before the parent's record, then the
    // bare entity's record.
    EXPECT_EQ(dir.read("tree.save"), seal(hex("01 00 00 00 04 00 00 00"
                                              "63 31 00 02 00 00 00 78 00"
                                              "63 32 00 01 00 00 00 00"
                                              "70 00 02 00 00 00 70 00"
                                              "65 00 00 00 00 00")));

    std::vector<std::string> trail;
    // kid2 starts with "-" so that loading its saved empty text visibly replaces it with "".
    NodeEntity kid1("c1", "", &trail), kid2("c2", "-", &trail), top("p", "", &trail);
    top.children = {&kid1, &kid2};
    SaveLoadEntity empty("e");
    ASSERT_TRUE(sys.Load(dir.file("tree.save"), 1));
    EXPECT_TRUE(sys.LoadEntity(top));
    // A record with an empty body is still found, so LoadEntity returns true.
    EXPECT_TRUE(sys.LoadEntity(empty));
    EXPECT_TRUE(sys.Finish());
    EXPECT_EQ(trail, (std::vector<std::string>{"c1", "c2", "p"}));
    EXPECT_EQ(kid1.text, "x");
    EXPECT_EQ(kid2.text, "");
    EXPECT_EQ(top.text, "p");
}

TEST(SaveLoadSystemTest, DuplicateNamesKeepTheFirstAndMissingRecordsLeaveState) {
    TempDir dir;
    NodeEntity first("d", "first"), second("d", "second");
    SaveLoadSystem sys;
    sys.BeginSave(dir.file("dup.save"), 1);
    sys.SaveEntity(first);
    sys.SaveEntity(second);
    ASSERT_TRUE(sys.Finish());

    NodeEntity loaded("d", ""), absent("absent", "mine");
    ASSERT_TRUE(sys.Load(dir.file("dup.save"), 1));
    // With two records named "d", the lookup takes the first one saved.
    EXPECT_TRUE(sys.LoadEntity(loaded));
    // A name with no record gives false and leaves the entity's state as it was.
    EXPECT_FALSE(sys.LoadEntity(absent));
    EXPECT_TRUE(sys.Finish());
    EXPECT_EQ(loaded.text, "first");
    EXPECT_EQ(absent.text, "mine");
}

TEST(SaveLoadSystemTest, CallsOutOfStateAreRefused) {
    TempDir dir;
    dir.write("game.save", hex(endGameScrambled));
    NodeEntity main("<SpyMain>", "Other");
    // The constructor value is kept and returned by getValue.
    SaveLoadSystem sys(7);
    EXPECT_EQ(sys.getValue(), 7u);
    LogCapture capture;

    // Idle: there is neither a stream to append to nor records to read.
    sys.SaveEntity(main);
    // While Idle, both calls do nothing and log nothing.
    EXPECT_FALSE(sys.LoadEntity(main));
    EXPECT_TRUE(capture.messages().empty());

    ASSERT_TRUE(sys.Load(dir.file("game.save"), 4056));
    // During a load, SaveEntity is refused with a log line, and finishing the load leaves the
    // file's bytes unchanged.
    sys.SaveEntity(main);
    EXPECT_TRUE(sys.Finish());
    EXPECT_EQ(dir.read("game.save"), hex(endGameScrambled));
    // The records went with the finished load.
    EXPECT_FALSE(sys.LoadEntity(main));
    EXPECT_EQ(main.text, "Other");

    sys.BeginSave(dir.file("game.save"), 4056);
    // During a save, LoadEntity is refused with a log line and loads nothing.
    EXPECT_FALSE(sys.LoadEntity(main));
    EXPECT_EQ(main.text, "Other");
    EXPECT_TRUE(sys.Finish());
    EXPECT_EQ(capture.messages(), (std::vector<std::string>{
                                      "SaveLoadSystem: Error call to SaveEntity() in load progress!",
                                      "SaveLoadSystem: Error call to LoadEntity() in save progress!",
                                  }));
}

namespace {
// Every typed field, a tail shorter than a u32, and reads past the end of the loaded data.
struct FieldsEntity : SaveLoadEntity {
    FieldsEntity() : SaveLoadEntity("f") {}

    u8* SaveSelf(SaveLoadSystem& sys, u8* pos) override {
        // The body is u8, u16, u32, i32, f32, bool, string and a final u16.
        pos = sys.writeU16(sys.writeU8(pos, 0xAB), 0x1234);
        pos = sys.writeI32(sys.writeU32(pos, 0xDEADBEEF), -2);
        pos = sys.writeBool(sys.writeF32(pos, 0.75f), true);
        return sys.writeU16(sys.writeString(pos, "hi"), 0xBEEF);
    }
    const u8* LoadSelf(SaveLoadSystem& sys, const u8* pos) override {
        pos = sys.readU16(sys.readU8(pos, u8v), u16v);
        pos = sys.readI32(sys.readU32(pos, u32v), i32v);
        pos = sys.readBool(sys.readF32(pos, f32v), flag);
        // The reads follow the writes up to the string, then ask for a u32 where only the two-byte
        // u16 is left, then for a string and a u8 past the record's end.
        pos = sys.readU32(sys.readString(pos, text), tail);
        pos = sys.readString(pos, after);
        return sys.readU8(pos, last);
    }

    u8 u8v = 1, last = 1;
    u16 u16v = 1;
    u32 u32v = 1, tail = 1;
    i32 i32v = 1;
    f32 f32v = 1;
    bool flag = false;
    std::string text, after = "x";
};
} // namespace

TEST(SaveLoadSystemTest, FieldHelpersAreLittleEndianAndStopAtTheData) {
    TempDir dir;
    FieldsEntity saved;
    SaveLoadSystem sys;
    sys.BeginSave(dir.file("f.save"), 1);
    sys.SaveEntity(saved);
    ASSERT_TRUE(sys.Finish());
    std::string plain = scrambled(dir.read("f.save"));
    // The body starts after header 4, count 4, "f" NUL 2 and size field 4, which is 14 bytes. Its
    // length is 1+2+4+4+4+1+3+2 = 21 bytes.
    EXPECT_EQ(plain.substr(14, 21), hex("ab 34 12 ef be ad de fe ff ff ff 00 00 40 3f 01 68 69 00 ef be"));

    FieldsEntity loaded;
    ASSERT_TRUE(sys.Load(dir.file("f.save"), 1));
    EXPECT_TRUE(sys.LoadEntity(loaded));
    EXPECT_EQ(loaded.u8v, 0xAB);
    EXPECT_EQ(loaded.u16v, 0x1234);
    EXPECT_EQ(loaded.u32v, 0xDEADBEEF);
    EXPECT_EQ(loaded.i32v, -2);
    EXPECT_EQ(loaded.f32v, 0.75f);
    EXPECT_TRUE(loaded.flag);
    EXPECT_EQ(loaded.text, "hi");
    // Only two bytes are left before the checksum, which is not record data.
    EXPECT_EQ(loaded.tail, 0u);
    // A string read with no data left comes back empty and replaces the "x" the entity started
    // with.
    EXPECT_EQ(loaded.after, "");
    EXPECT_EQ(loaded.last, 0);
    EXPECT_TRUE(sys.Finish());
}

namespace {
struct BigEntity : SaveLoadEntity {
    explicit BigEntity(size_t n) : SaveLoadEntity("<big>"), bytes(n, 0x5A) {}
    u8* SaveSelf(SaveLoadSystem& sys, u8* pos) override {
        // write returns the position unchanged when it refuses, so equal pointers mean nothing was
        // written.
        u8* end = sys.write(pos, bytes.data(), bytes.size());
        refused = end == pos;
        return end;
    }
    std::vector<u8> bytes;
    bool refused = false;
};

// Header, count, "<big>" NUL, size field and checksum around the payload.
constexpr size_t FullPayload = SaveLoadSystem::Capacity - 8 - 6 - 4 - 4;
} // namespace

TEST(SaveLoadSystemTest, SaveBeyondCapacityIsRefusedAndKeepsTheOldFile) {
    TempDir dir;
    SaveLoadSystem sys;
    // A payload that fills the stream to exactly Capacity bytes must still save.
    BigEntity full(FullPayload);
    sys.BeginSave(dir.file("big.save"), 1);
    sys.SaveEntity(full);
    ASSERT_TRUE(sys.Finish());
    EXPECT_FALSE(full.refused);
    std::string old = dir.read("big.save");
    EXPECT_EQ(old.size(), SaveLoadSystem::Capacity);

    // One byte more leaves no room for the checksum; five more do not fit the record itself.
    for (size_t extra : {1, 5}) {
        SCOPED_TRACE(extra);
        LogCapture capture;
        BigEntity over(FullPayload + extra);
        sys.BeginSave(dir.file("big.save"), 1);
        sys.SaveEntity(over);
        // The five-byte overflow is refused at the write. The one-byte overflow is accepted there
        // and fails only at Finish.
        EXPECT_EQ(over.refused, extra == 5);
        EXPECT_FALSE(sys.Finish());
        EXPECT_EQ(sys.getState(), SaveLoadSystem::Idle);
        EXPECT_EQ(capture.messages(), std::vector<std::string>{"SaveLoadSystem: file \"" +
                                                               dir.file("big.save") + "\" save failed!"});
        // Comparing with == inside EXPECT_TRUE reports a mismatch without printing two
        // Capacity-sized strings.
        EXPECT_TRUE(dir.read("big.save") == old);
    }
}

TEST(SaveLoadSystemTest, UnwritableFileFailsTheSave) {
    TempDir dir;
    // The folders do not exist, so the file cannot be created; the save fails at Finish with the
    // save-failed line.
    std::string path = dir.file("no/such/folder/x.save");
    LogCapture capture;
    SaveLoadSystem sys;
    sys.BeginSave(path, 4056);
    EXPECT_FALSE(sys.Finish());
    EXPECT_EQ(capture.messages(),
              std::vector<std::string>{"SaveLoadSystem: file \"" + path + "\" save failed!"});
}

TEST(SaveLoadSystemTest, BytesLeftInRecordCountToTheRecordsEndNotTheStreams) {
    // Two records, "a" with 6 data bytes before "b" with 3: a reader of "a" must not see "b".
    struct Probe : SaveLoadEntity {
        using SaveLoadEntity::SaveLoadEntity;
        const u8* LoadSelf(SaveLoadSystem& sys, const u8* pos) override {
            u32 value;
            // The bounds are the open record's own: every position before its start or at or past
            // its end gives 0.
            left.push_back(sys.bytesLeftInRecord(pos));
            const u8* after = sys.readU32(pos, value);
            left.push_back(sys.bytesLeftInRecord(after));
            left.push_back(sys.bytesLeftInRecord(after + 2));
            left.push_back(sys.bytesLeftInRecord(after + 3)); // past the record
            left.push_back(sys.bytesLeftInRecord(pos - 1));   // before it
            begin = pos;
            return after;
        }
        std::vector<u32> left;
        const u8* begin = nullptr;
    };
    TempDir dir;
    dir.write("two.save", seal(hex("01 00 00 00 02 00 00 00 61 00 06 00 00 00 01 02 03 04 05 06 "
                                   "62 00 03 00 00 00 07 08 09")));
    SaveLoadSystem sys;
    ASSERT_TRUE(sys.Load(dir.file("two.save"), 1));
    Probe a("a"), b("b");
    ASSERT_TRUE(sys.LoadEntity(a));
    ASSERT_TRUE(sys.LoadEntity(b));
    // For a: 6 at the start, 2 after the u32, and 0 at after + 2, at after + 3 and at pos - 1.
    EXPECT_EQ(a.left, (std::vector<u32>{6, 2, 0, 0, 0}));
    // b holds only 3 bytes, so after its u32 read nothing is left at any later position.
    EXPECT_EQ(b.left, (std::vector<u32>{3, 0, 0, 0, 0}));
    // Outside a LoadSelf no record is open.
    EXPECT_EQ(sys.bytesLeftInRecord(a.begin), 0u);
    sys.Finish();
}

TEST(SaveLoadSystemTest, AMemoryRecordIsReadLikeARecordOfTheStream) {
    SaveLoadSystem sys;
    // The returned buffer is opened as the current record, so the bounds checks and readers apply
    // to its 6 bytes.
    u8* data = sys.BeginMemoryRecord(6);
    ASSERT_NE(data, nullptr);
    const u8 bytes[] = {0x2A, 0, 0, 0, 'h', 0};
    std::memcpy(data, bytes, sizeof bytes);
    u32 value = 0;
    std::string text;
    const u8* pos = sys.readU32(data, value);
    // 6 bytes less the 4 of the u32 leaves 2, just enough for "h" and its NUL.
    EXPECT_EQ(sys.bytesLeftInRecord(pos), 2u);
    pos = sys.readString(pos, text);
    EXPECT_EQ(value, 0x2Au);
    EXPECT_EQ(text, "h");
    // Past its end the readers give zeros, as they do at a record's end.
    sys.readU32(pos, value);
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(sys.bytesLeftInRecord(pos), 0u);
    // Finish closes the memory record, so positions in it no longer count as being inside a
    // record.
    sys.Finish();
    EXPECT_EQ(sys.bytesLeftInRecord(data), 0u);
    // Even a zero-size memory record gets a non-null buffer.
    EXPECT_NE(sys.BeginMemoryRecord(0), nullptr);
}
