/*
 * Tests the name pairs that link a screen object to its inventory object: lookups both ways,
 * object lookups through a pair, reading pairs from an options file, and the save record. The room
 * the fixture builds already pairs PHOTO with PHOTO_INV and LETTER with LETTER_INV. The record
 * holds the screen-to-inventory names, the inventory-to-screen names, the inventory objects and
 * the screen objects, each as a count and its entries. A load ends with only the entries it read.
 */
#include "BasicsRoomKit.h"
#include "support/LogCapture.h"
#include "support/game/SaveRecords.h"

namespace {

using namespace std::string_literals;

class Pairs : public BasicsRoomTest {
protected:
    cScreenInventaryPair& pairs() { return room->pairs; }
    // Writes the text to pairs.ini, reads it into a fresh pair list through Init and returns that
    // list, leaving the room's own list untouched.
    cScreenInventaryPair read(const std::string& ini) {
        dir.write("pairs.ini", ini);
        aOptionsFile file(dir.file("pairs.ini"));
        cScreenInventaryPair read;
        read.Init(file);
        return read;
    }
};

TEST_F(Pairs, NamesPairBothWaysAndObjectsAreFoundOnlyThroughAPair) {
    // GetInventoryName goes from screen to inventory name and GetScreenName goes back; a name on
    // the wrong side, or an unknown one, gives an empty string.
    EXPECT_EQ(pairs().GetInventoryName("PHOTO"), "PHOTO_INV");
    EXPECT_EQ(pairs().GetScreenName("LETTER_INV"), "LETTER");
    EXPECT_EQ(pairs().GetInventoryName("PHOTO_INV"), "");
    EXPECT_EQ(pairs().GetScreenName("GONE"), "");
    // No object is registered yet, so even a paired name finds nothing.
    EXPECT_EQ(pairs().GetInventoryObject("PHOTO"), nullptr);

    // GONE has an object but no pair, so no lookup can reach it.
    pairs().GetInventoryObjects()["PHOTO_INV"] = &item("BOX1");
    pairs().GetInventoryObjects()["GONE"] = &item("BOX2");
    pairs().GetScreenObjects()["LETTER"] = &item("MENU");
    // An object lookup takes the other side's name and goes through the pair: PHOTO → PHOTO_INV →
    // BOX1.
    EXPECT_EQ(pairs().GetInventoryObject("PHOTO"), &item("BOX1"));
    EXPECT_EQ(pairs().GetScreenObject("LETTER_INV"), &item("MENU"));
    // An inventory name where a screen name is wanted, or a pair whose object sits in the other
    // map, gives null.
    EXPECT_EQ(pairs().GetScreenObject("PHOTO_INV"), nullptr);
    EXPECT_EQ(pairs().GetInventoryObject("LETTER"), nullptr);
    EXPECT_EQ(pairs().GetInventoryObject("GONE"), nullptr);
    // Lookups add nothing.
    EXPECT_EQ(pairs().GetInventoryObjects().size(), 2u);
    EXPECT_EQ(pairs().GetScreenObjects().size(), 1u);
    EXPECT_EQ(pairs().GetScreenToInventory().size(), 2u);
}

TEST_F(Pairs, ARepeatedNameIsReportedAndAMissingSectionLeavesNothing) {
    LogCapture capture;
    // A and B both name X: one line is logged, the later pair wins the reverse map (X → B), and A
    // still maps forward to X.
    const cScreenInventaryPair twice = read("[ScreenInventaryPair]\nA = X\nB = X\n");
    EXPECT_EQ(capture.messages(),
              std::vector<std::string>{"cScreenInventaryPair. identical names in screen or inventary!"});
    EXPECT_EQ(twice.GetScreenName("X"), "B");
    EXPECT_EQ(twice.GetInventoryName("A"), "X");
    capture.clear();
    // Without the [ScreenInventaryPair] section, Init logs one line and both maps stay empty.
    const cScreenInventaryPair none = read("[Room]\nA = X\n");
    EXPECT_EQ(capture.messages(), std::vector<std::string>{"cScreenInventaryPair. faild init!"});
    EXPECT_TRUE(none.GetScreenToInventory().empty());
    EXPECT_TRUE(none.GetInventoryToScreen().empty());
}

TEST_F(Pairs, TheRecordHoldsBothNameMapsThenTheInventoryAndTheScreenObjects) {
    pairs().GetInventoryObjects()["PHOTO_INV"] = &item("BOX1");
    // A null screen object is saved with an empty name.
    pairs().GetScreenObjects()["LETTER"] = nullptr;
    SaveRecords records;
    HostEntity host;
    host.save = [this](SaveLoadSystem& sys, u8* pos) { return pairs().SaveSelf(sys, pos); };
    // Each map is written in key order, so LETTER comes before PHOTO, and objects appear as
    // room:name.
    const std::string bytes = "\2\0\0\0LETTER\0LETTER_INV\0PHOTO\0PHOTO_INV\0"s
                              "\2\0\0\0LETTER_INV\0LETTER\0PHOTO_INV\0PHOTO\0"s
                              "\1\0\0\0PHOTO_INV\0zoom_Basics:BOX1\0\1\0\0\0LETTER\0\0"s;
    EXPECT_EQ(records.save(host), bytes);

    cScreenInventaryPair loaded;
    // The old pair must not survive the load.
    loaded.AddPair("OLD", "OLD_INV");
    host.load = [&](SaveLoadSystem& sys, const u8* pos) { return loaded.LoadSelf(rooms, sys, pos); };
    ASSERT_TRUE(records.load(host, bytes));
    EXPECT_EQ(host.leftAfterLoad, 0u);
    EXPECT_EQ(loaded.GetInventoryObject("PHOTO"), &item("BOX1"));
    EXPECT_EQ(loaded.GetScreenName("OLD_INV"), "");
    host.save = [&](SaveLoadSystem& sys, u8* pos) { return loaded.SaveSelf(sys, pos); };
    EXPECT_EQ(records.save(host), bytes);

    LogCapture capture;
    // One pair A → B, then a reverse map that claims 255 entries but holds only a partial one. One
    // line is logged and the record is still read to its end. The first map keeps A → B and the
    // reverse map ends empty.
    ASSERT_TRUE(records.load(host, "\1\0\0\0A\0B\0\xFF\0\0\0A\0"s));
    EXPECT_EQ(host.leftAfterLoad, 0u);
    EXPECT_EQ(capture.messages().size(), 1u);
    EXPECT_EQ(loaded.GetInventoryName("A"), "B");
    EXPECT_TRUE(loaded.GetInventoryToScreen().empty());
}

// A load reads its entries into those the maps hold already while the keys come in the same order;
// whatever the maps held before, they end with the loaded entries alone.
TEST_F(Pairs, ALoadLeavesTheLoadedEntriesWhateverTheMapsHeldBefore) {
    using Names = cScreenInventaryPair::Names;
    const struct {
        const char* what;
        Names before;
        std::vector<std::pair<std::string, std::string>> loaded;
        Names after;
    } cases[] = {
        {"the same keys", {{"A", "1"}, {"B", "2"}}, {{"A", "3"}, {"B", ""}}, {{"A", "3"}, {"B", ""}}},
        {"one key more between",
         {{"A", "1"}, {"C", "2"}},
         {{"A", "3"}, {"B", "4"}, {"C", "5"}},
         {{"A", "3"}, {"B", "4"}, {"C", "5"}}},
        {"a key fewer",
         {{"A", "1"}, {"B", "2"}, {"C", "3"}},
         {{"A", "4"}, {"C", "5"}},
         {{"A", "4"}, {"C", "5"}}},
        {"the last keys gone", {{"A", "1"}, {"B", "2"}}, {{"A", "3"}}, {{"A", "3"}}},
        {"a key before all", {{"B", "1"}}, {{"A", "2"}, {"B", "3"}}, {{"A", "2"}, {"B", "3"}}},
        {"out of order", {{"A", "1"}, {"B", "2"}}, {{"B", "3"}, {"A", "4"}}, {{"A", "4"}, {"B", "3"}}},
        {"a key twice",
         {{"A", "1"}, {"B", "2"}},
         {{"A", "3"}, {"A", "4"}, {"B", "5"}},
         {{"A", "4"}, {"B", "5"}}},
        {"a key again after others",
         {},
         {{"A", "1"}, {"B", "2"}, {"A", "3"}, {"C", "4"}},
         {{"A", "3"}, {"B", "2"}, {"C", "4"}}},
        {"nothing before", {}, {{"A", "1"}}, {{"A", "1"}}},
        {"nothing loaded", {{"A", "1"}}, {}, {}},
    };
    for (const auto& c : cases) {
        cScreenInventaryPair loaded;
        for (const auto& [screen, inventory] : c.before)
            loaded.AddPair(screen, inventory);
        // The count is one byte plus three zeros, the little-endian u32 the record expects; every
        // case here has fewer than 256 entries.
        std::string record = std::string(1, char(c.loaded.size())) + "\0\0\0"s;
        for (const auto& [key, value] : c.loaded)
            record += key + '\0' + value + '\0';
        // These are zero counts for the inventory-to-screen map and the two object maps.
        record += "\0\0\0\0"s + "\0\0\0\0"s + "\0\0\0\0"s;
        SaveRecords records;
        HostEntity host;
        host.load = [&](SaveLoadSystem& sys, const u8* pos) { return loaded.LoadSelf(rooms, sys, pos); };
        ASSERT_TRUE(records.load(host, record)) << c.what;
        EXPECT_EQ(host.leftAfterLoad, 0u) << c.what;
        // Later entries for a key win, entries come out in key order, and keys held only before
        // the load are gone.
        EXPECT_EQ(loaded.GetScreenToInventory(), c.after) << c.what;
        EXPECT_TRUE(loaded.GetInventoryToScreen().empty()) << c.what;
    }
}

} // namespace
