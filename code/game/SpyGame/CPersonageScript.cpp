/*
 * Loads a personage's script, folder + name + ".ai", into its investigation, room and item
 * records. LoadScript walks the sections in file order. INVESTIGATION adds the task text and
 * groups, ROOM fills the record of the given room key, and any other section becomes an item of
 * that room. Item rules are list tokens, parsed by ParseKey_ChangeItemInfo and ChangeState through
 * ReadMarkedPart and ReadType, which share one position within the token.
 */
#include "game/SpyGame/CPersonage.h"

#include "tk2v/file/aOptionsFile.h"
#include "tk2v/util/log.h"

namespace {

// The difficulty read from a script is clamped to MaxDiffLevel; DefaultDiffLevel applies when the
// key is missing.
constexpr u32 MaxDiffLevel = 5;
constexpr u32 DefaultDiffLevel = 3;

// Each key is looked up once: most keys of a script are missing from most sections.
void ReadText(const aOptionsFile& file, std::string_view key, std::string& text) {
    // A missing key leaves the text as it was.
    if (const std::string* value = file.findValue(key))
        text = *value;
}

u32 ReadNumber(const aOptionsFile& file, std::string_view key, u32 absent) {
    const std::string* value = file.findValue(key);
    // A negative value wraps in the cast, so "-1" becomes 4294967295, which the clamp in
    // ReadRoomSection turns into 5.
    return value ? u32(aOptionsFile::toInt(*value)) : absent;
}

std::vector<std::string> ReadList(const aOptionsFile& file, std::string_view key) {
    std::vector<std::string> tokens;
    if (const std::string* value = file.findValue(key))
        aOptionsFile::splitList(tokens, *value);
    return tokens;
}

// Reads the text after `marker` up to the next ':', searching from `pos`, and moves past that ':'.
// A marker without a ':' after it takes the rest of the token, so that the position never wraps.
std::string ReadMarkedPart(const std::string& token, char marker, size_t& pos) {
    // The marker is searched for anywhere from pos on. A missing marker gives an empty part and
    // leaves pos unchanged, so the next reader starts at the same place.
    size_t at = token.find(marker, pos);
    if (at == std::string::npos)
        return {};
    size_t colon = token.find(':', at + 1);
    if (colon == std::string::npos) {
        pos = token.size();
        return token.substr(at + 1);
    }
    pos = colon + 1;
    return token.substr(at + 1, colon - at - 1);
}

// The type up to the next ':' from `pos`; false, with the position kept, when there is none.
bool ReadType(const std::string& token, size_t& pos, std::string& type) {
    size_t colon = token.find(':', pos);
    if (colon == std::string::npos) {
        type.clear();
        return false;
    }
    // The type runs from pos up to the colon; the value is whatever follows it.
    type = token.substr(pos, colon - pos);
    pos = colon + 1;
    return true;
}

} // namespace

CPersonage::ItemKey ParseRoomItemPair(const std::string& text) {
    // Splits at the first colon only: "a:b:c" gives room "a" and item "b:c".
    size_t colon = text.find(':');
    if (colon == std::string::npos)
        return {std::string(), text};
    return {text.substr(0, colon), text.substr(colon + 1)};
}

void ParseFindList(const aOptionsFile& file, std::string_view key, std::vector<CFindItemsGroup>& groups,
                   u32 type) {
    // Appends and never clears, so groups from several keys share one vector.
    for (const std::string& name : ReadList(file, key))
        groups.emplace_back(name, type);
}

bool CPersonage::LoadScript(const std::string& folder, const std::string& roomKey) {
    if (m_Name.empty())
        return false;
    aOptionsFile file;
    if (!file.loadIfExists(folder + m_Name + ".ai"))
        return false;
    for (file.first(); !file.isEnd(); file.nextSection()) {
        std::string section = file.getSectionName();
        // Any section other than these two is taken as an item name.
        if (section == "INVESTIGATION")
            ReadInvestigationSection(file);
        else if (section == "ROOM")
            ReadRoomSection(file, roomKey);
        else
            ReadItemSection(file, roomKey, section);
    }
    return true;
}

void CPersonage::ReadInvestigationSection(const aOptionsFile& file) {
    ReadText(file, "InvTask", m_Investigation.m_InvTask);
    // One vector, filled in this order for each INVESTIGATION section: click groups, then use
    // groups, then evidence groups.
    ParseFindList(file, "MustClickItems", m_Investigation.m_TaskGroups, CFindItem::TypeClick);
    ParseFindList(file, "MustUseItems", m_Investigation.m_TaskGroups, CFindItem::TypeUse);
    ParseFindList(file, "EvidencesToFind", m_Investigation.m_TaskGroups, CFindItem::TypePick);
}

void CPersonage::ReadRoomSection(const aOptionsFile& file, const std::string& roomKey) {
    // Created when missing; lists are appended, so loading twice into one key doubles its groups.
    CRoomInfo& room = m_Rooms[roomKey];
    ReadText(file, "FirstEnter", room.m_ScriptFirstEnter);
    ReadText(file, "EnterToRoom", room.m_ScriptEnterToRoom);
    ReadText(file, "RoomTask", room.m_ScriptRoomTask);
    room.m_ISpyItemsCount = ReadNumber(file, "ISpyItemsCount", 0);
    room.m_DiffLevel = std::min(ReadNumber(file, "ISpyDiffLevel", DefaultDiffLevel), MaxDiffLevel);
    ParseFindList(file, "QuestItemsToFind", room.m_QuestGroups, CFindItem::TypePick);
    for (const std::string& name : ReadList(file, "QuestItemsGroupsToFind"))
        room.m_QuestGroupNames.push_back(name);
    ParseFindList(file, "MustClickItems", room.m_MustClickGroups, CFindItem::TypeClick);
    ParseFindList(file, "MustUseItems", room.m_MustUseGroups, CFindItem::TypeUse);
}

void CPersonage::ReadItemSection(const aOptionsFile& file, const std::string& roomKey,
                                 const std::string& item) {
    // A fresh record starts with zero counters and empty changed texts. It replaces any earlier
    // record for the same room and item.
    CItemInfo record;
    ReadText(file, "About", record.m_ScriptAbout);
    ReadText(file, "ClickUse", record.m_ScriptClickUse);
    ReadText(file, "SuccessApply", record.m_ScriptSuccessApply);
    ReadText(file, "BadUse", record.m_ScriptBadUse);
    if (const std::string* useTo = file.findValue("UseTo"))
        record.m_ScriptUseTo = ParseRoomItemPair(*useTo);
    ParseKey_ChangeItemInfo(ReadList(file, "ChangeItemInfoAtUse"), record.m_UseChanges);
    ParseKey_ChangeItemInfo(ReadList(file, "ChangeItemInfoAtPick"), record.m_PickChanges);
    ChangeState(ReadList(file, "ChangeStateAtUse"), record.m_StateScripts);
    m_Items.insert_or_assign({roomKey, item}, std::move(record));
}

void CPersonage::ParseKey_ChangeItemInfo(const std::vector<std::string>& tokens,
                                         std::vector<ItemInfoChange>& out) const {
    for (const std::string& token : tokens) {
        // An empty token ends parsing, so the tokens after it are dropped.
        if (token.empty())
            break;
        ItemInfoChange change;
        size_t pos = 0;
        // For "@Anna:#Hall:$Lamp:About:x" the parts are "Anna", "Hall" and "Lamp", the type is
        // "About" and the value is "x". With no markers, "About:x" leaves all three parts empty.
        change.personage = ReadMarkedPart(token, '@', pos);
        change.room = ReadMarkedPart(token, '#', pos);
        change.item = ReadMarkedPart(token, '$', pos);
        if (!ReadType(token, pos, change.type))
            log("CPersonage::ParseKey_ChangeItemInfo(). [%s] Not found type in script '%s'", m_Name.c_str(),
                token.c_str());
        change.value = token.substr(pos);
        // "CLS" stands for an empty value, so a rule can clear a text.
        if (change.value == "CLS")
            change.value.clear();
        out.push_back(std::move(change));
    }
}

void CPersonage::ChangeState(const std::vector<std::string>& tokens, std::vector<StringTriple>& out) const {
    // Unlike ParseKey_ChangeItemInfo, an empty token does not stop the loop, and only the '@'
    // target is read before the type.
    for (const std::string& token : tokens) {
        StringTriple triple;
        size_t pos = 0;
        triple.target = ReadMarkedPart(token, '@', pos);
        if (!ReadType(token, pos, triple.type))
            log("CPersonage::ChangeState(). [%s] Not found type in script '%s'", m_Name.c_str(),
                token.c_str());
        triple.value = token.substr(pos);
        out.push_back(std::move(triple));
    }
}
