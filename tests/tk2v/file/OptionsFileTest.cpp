/*
 * Tests aOptionsFile, a reader of sectioned key/value files: how lines split into sections, keys
 * and values, #include handling and its bounds, duplicate sections and keys, the section and key
 * cursors, number and list parsing, and which failed lookups log. The fixture writes files into a
 * TempDir and loads them; walk() replays every section and key in file order through the cursors,
 * and LogCapture holds the lines each case expects.
 */
#include "tk2v/file/aOptionsFile.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

namespace {

using Strings = std::vector<std::string>;
using Entries = std::vector<std::pair<std::string, std::string>>;

class OptionsFileTest : public ::testing::Test {
protected:
    std::string write(const std::string& name, const std::string& text) {
        // Includes written as "@/name" reach files written here, as the include tests show.
        return dir.writeLinked(name, text);
    }
    void load(const std::string& text) { options.load(write("main.ini", text)); }

    // Every section in file order as "name: key=value, ..."
    Strings walk() {
        Strings sections;
        for (options.first(); !options.isEnd(); options.nextSection()) {
            std::string text = options.getSectionName() + ":";
            // Each key adds " key=value,", so a section with no keys shows as just "name:".
            for (options.firstKey(); !options.isKeysEnd(); options.nextKey())
                text.append(" ")
                    .append(options.getKeyName())
                    .append("=")
                    .append(options.getKeyValue())
                    .append(",");
            sections.push_back(text);
        }
        return sections;
    }

    TempDir dir;
    LogCapture logs;
    aOptionsFile options;
};

// The key is the first word with leading spaces skipped but tabs kept; any run of = and spaces
// separates it from the value; ; starts a comment; the value keeps trailing spaces, so "key =
// value ; comment" gives "value ".
TEST_F(OptionsFileTest, EntryLinesGiveRawKeysAndValues) {
    struct Case {
        std::string line;
        std::string key;
        std::string value;
    };
    const Case cases[] = {
        {"key=value", "key", "value"},
        {"key = value", "key", "value"},
        {"key==value", "key", "value"},
        {"key   value", "key", "value"},
        {"   key = value", "key", "value"},
        {"key = value ; comment", "key", "value "},
        {"key = a;b", "key", "a"},
        {"key = value  ", "key", "value  "},
        {"key = a = b", "key", "a = b"},
        {"key = \"quoted\"", "key", "\"quoted\""},
        {"key", "key", ""},
        {"key = ;", "key", ""},
        {"\tkey = v", "\tkey", "v"},
        {"key\t= v", "key\t", "v"},
        {"#define x 1", "#define", "x 1"},
        {"Key = V", "Key", "V"},
    };
    for (const Case& c : cases) {
        load("[s]\n" + c.line + "\n");
        EXPECT_EQ(walk(), Strings{"s: " + c.key + "=" + c.value + ","}) << c.line;
    }
}

TEST_F(OptionsFileTest, HeadersCommentsAndEntriesBeforeTheFirstSection) {
    // Text up to ] names a section even with spaces and what follows ] is ignored; [open still
    // names one and [] gives an empty name. The two logged lines are the entries before any
    // section: early and the tab-started line.
    const std::string name = write("main.ini", "early = 1\n; comment\n   ;indented\n\t;tab is a key\n"
                                               "  [ a b ]x\n[open\n[]\n\n[last]\nk = v\n");
    options.load(name);
    EXPECT_EQ(walk(), (Strings{" a b :", "open:", ":", "last: k=v,"}));
    const Strings incorrect(2, "aOptionsFile. Incorrect file: " + name);
    EXPECT_EQ(logs.messages(), incorrect);

    // The next load starts outside every section again.
    logs.clear();
    // The entry again lies outside every section, logs once and makes no section.
    load("k = v\n");
    EXPECT_TRUE(options.isEnd());
    EXPECT_EQ(logs.messages().size(), 1u);
}

TEST_F(OptionsFileTest, IncludesContinueTheCurrentSection) {
    write("inc.ini", "z = 3\n[b]\nw = 4\n");
    // Included lines join the section open at the include, and a section started inside the
    // included file stays open after it, so y = 2 lands in b; text after the closing quote is
    // ignored.
    load("[a]\nx = 1\n  #include \"@/inc.ini\" trailing\ny = 2\n#include \"@/missing.ini\"\n#include none\n");
    EXPECT_EQ(walk(), (Strings{"a: x=1, z=3,", "b: w=4, y=2,"}));
    EXPECT_EQ(logs.messages().size(), 2u); // the read errors of the missing file and of the empty name
}

TEST_F(OptionsFileTest, IncludeLoopsStopAtTheBounds) {
    const std::string self = write("self.ini", "[s]\n#include \"@/self.ini\"\nk = v\n");
    // Including itself nests to MaxIncludeDepth, one section per level plus the top, and logs
    // Incorrect file once; including itself twice stops at MaxIncludes in all.
    options.load(self);
    EXPECT_EQ(walk().size(), size_t(aOptionsFile::MaxIncludeDepth + 1));
    EXPECT_EQ(logs.messages(), Strings{"aOptionsFile. Incorrect file: " + self});

    const std::string twice = write("twice.ini", "[s]\n#include \"@/twice.ini\"\n#include \"@/twice.ini\"\n");
    options.load(twice);
    EXPECT_EQ(walk().size(), size_t(aOptionsFile::MaxIncludes + 1));
}

TEST_F(OptionsFileTest, DuplicateSectionsAndKeys) {
    // Lookups by name use the first [d] and its first a, so b from the second [d] is missed by
    // getValue; hasSectionKey searches every [d] but matches case exactly.
    load("[d]\na = 1\na = 2\n[other]\n[d]\nb = 3\n");
    EXPECT_TRUE(options.selectSection("d"));
    EXPECT_EQ(options.getString("a"), "1");
    EXPECT_FALSE(options.hasKey("b"));
    EXPECT_EQ(options.getValue("d", "b"), "");
    EXPECT_TRUE(logs.contains("aOptionsFile. Cannot find key: [d].b"));
    EXPECT_TRUE(options.hasSectionKey("d", "b"));
    EXPECT_FALSE(options.hasSectionKey("D", "b"));

    // setValue acts on each section named d, changing its first a or adding the key at the end;
    // appendValue adds b=5 only to the second [d].
    options.setValue("d", "a", "9");
    options.setValue("d", "c", "4");
    options.appendValue("d", "b", "5");
    EXPECT_EQ(walk(), (Strings{"d: a=9, a=2, c=4,", "other:", "d: b=3, a=9, c=4, b=5,"}));
}

TEST_F(OptionsFileTest, CursorsAndSelection) {
    // Before any load every cursor is at its end and names are empty.
    EXPECT_TRUE(options.isEnd());
    EXPECT_FALSE(options.firstKey());
    EXPECT_FALSE(options.nextKey());
    EXPECT_TRUE(options.isKeysEnd());
    EXPECT_EQ(options.getSectionName(), "");
    EXPECT_EQ(options.getKeyName(), "");

    load("[one]\nk = 1\n[two]\n[Two]\nx = 2\n");
    EXPECT_EQ(options.getSectionName(), "one");
    // selectSection matches case exactly.
    EXPECT_TRUE(options.selectSection("Two"));
    EXPECT_FALSE(options.selectSection("TWO"));
    EXPECT_EQ(options.getSectionName(), "Two");
    EXPECT_TRUE(options.firstKey());
    EXPECT_EQ(options.getKeyValue(), "2");
    // nextKey returns true on the step that reaches the end and false once already there.
    EXPECT_TRUE(options.nextKey());
    EXPECT_TRUE(options.isKeysEnd());
    EXPECT_FALSE(options.nextKey());

    options.nextSection();
    EXPECT_TRUE(options.isEnd());
    options.nextSection();
    // addSection does not move a cursor that is past the last section.
    options.addSection("added");
    EXPECT_TRUE(options.isEnd());
    options.clear();
    EXPECT_TRUE(options.isEnd());
}

TEST_F(OptionsFileTest, IntegersAndLists) {
    // getInt reads leading digits, gives 0 for none and clamps overflow to INT_MAX; lists split at
    // commas and spaces, drop empty pieces and append to what the vector held, and getIntList
    // turns a non-number into 0. None of this logs.
    load("[s]\nn1 = 12\nn2 =   12abc\nn3 = abc\nn4 = -5\nn5 =\nn6 = 99999999999\n"
         "list = a, b,,c  d ,\nints = 1, 2,x,3\n");
    const std::pair<const char*, int> ints[] = {{"n1", 12}, {"n2", 12}, {"n3", 0},
                                                {"n4", -5}, {"n5", 0},  {"n6", INT_MAX}};
    for (const auto& [key, value] : ints)
        EXPECT_EQ(options.getInt(key), value) << key;

    Strings list{"kept"};
    options.getStringList(list, "list");
    EXPECT_EQ(list, (Strings{"kept", "a", "b", "c", "d"}));
    std::vector<i32> numbers;
    options.getIntList(numbers, "ints");
    EXPECT_EQ(numbers, (std::vector<i32>{1, 2, 0, 3}));
    Strings fromSection;
    options.getValueList(fromSection, "s", "ints");
    EXPECT_EQ(fromSection, (Strings{"1", "2", "x", "3"}));
    EXPECT_TRUE(logs.messages().empty());
}

TEST_F(OptionsFileTest, FoundValuesAreTheFirstEntrysAndMissingOnesLogNothing) {
    // findValue points at the first entry's value in the current section, or gives nullptr without
    // logging; it matches case exactly and does not look in other sections.
    EXPECT_EQ(options.findValue("k"), nullptr);
    load("[s]\nk = 1\nk = 2\nbare\n[t]\nother = 3\n");
    ASSERT_NE(options.findValue("k"), nullptr);
    EXPECT_EQ(*options.findValue("k"), "1");
    ASSERT_NE(options.findValue("bare"), nullptr);
    EXPECT_EQ(*options.findValue("bare"), "");
    EXPECT_EQ(options.findValue("K"), nullptr);
    EXPECT_EQ(options.findValue("other"), nullptr);
    EXPECT_TRUE(logs.messages().empty());
}

TEST_F(OptionsFileTest, AFileThatMayBeMissingLoadsWithoutALineForAMiss) {
    load("[old]\n");
    // A missing file gives false and clears the earlier contents without logging; an empty file
    // gives true with no sections.
    EXPECT_FALSE(options.loadIfExists(dir.file("missing.ini")));
    EXPECT_TRUE(options.isEnd());
    EXPECT_EQ(walk(), Strings{});
    EXPECT_TRUE(options.loadIfExists(write("empty.ini", "")));
    EXPECT_EQ(walk(), Strings{});
    const std::string part = write("part.ini", "b = 2\n");
    EXPECT_TRUE(options.loadIfExists(write("there.ini", "[s]\na = 1\n#include \"" + part + "\"\n")));
    EXPECT_EQ(walk(), Strings{"s: a=1, b=2,"});
    EXPECT_TRUE(logs.messages().empty());
}

TEST_F(OptionsFileTest, LongTextIsCutToTheScratchLimit) {
    // Key names are cut to MaxToken on load, while a value set in code keeps its full 1027
    // characters.
    load("[s]\n" + std::string(1024, 'k') + "\n");
    ASSERT_TRUE(options.firstKey());
    EXPECT_EQ(options.getKeyName(), std::string(aOptionsFile::MaxToken, 'k'));

    options.setValue("s", "list", std::string(1020, 'x') + ",yyyyyy");
    EXPECT_EQ(options.getString("list").size(), 1027u);
    Strings pieces;
    // The list split cuts pieces by the scratch limit: after the 1020 x's and the comma, only yy
    // of yyyyyy is kept.
    options.getStringList(pieces, "list");
    EXPECT_EQ(pieces, (Strings{std::string(1020, 'x'), "yy"}));
}

TEST_F(OptionsFileTest, FailedLookupsLogAndGiveEmptyValues) {
    // Each failed lookup logs one line, in call order; before any load the list and getInt calls
    // name the unspecified current section, while hasKey and hasSectionKey fail silently.
    Strings out;
    options.getStringList(out, "k");
    EXPECT_EQ(options.getInt("k"), 0);
    load("[s]\nk = 1\n");
    EXPECT_EQ(options.getValue("nope", "k"), "");
    EXPECT_EQ(options.getValue("s", "nope"), "");
    EXPECT_EQ(options.getString("nope"), "");
    options.getValueList(out, "s", "gone");
    options.setValue("nope", "k", "v");
    options.appendValue("nope", "k", "v");
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(options.hasKey("nope"));
    EXPECT_FALSE(options.hasSectionKey("nope", "k"));
    EXPECT_EQ(logs.messages(), (Strings{
                                   "aOptionsFile. Error get key \"k\" from unspecified current section!",
                                   "aOptionsFile. Error get key \"k\" from unspecified current section!",
                                   "aOptionsFile. Cannot find section: [nope]",
                                   "aOptionsFile. Cannot find key: [s].nope",
                                   "aOptionsFile. Cannot find key \"nope\" in current section!",
                                   "aOptionsFile. Cannot find key: [s].gone",
                                   "aOptionsFile. Cannot find section for set: nope",
                                   "aOptionsFile. Cannot find section for set: nope",
                               }));
}

} // namespace
