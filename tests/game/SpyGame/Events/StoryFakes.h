#pragma once
#include "game/SpyGame/CFindItemsGroup.h"
#include "game/SpyGame/CInventory.h"
#include "game/SpyGame/CPersonage.h"
#include "game/SpyGame/CPersonagesManager.h"
#include "game/SpyGame/CRoomItemLookup.h"
#include "game/SpyGame/CSpyItem.h"
#include "game/SpyGame/Events/CStoryWorld.h"
#include "tk2v/file/aOptionsFile.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// An item that is only what the story asks of it: named, won, visible, placed.
struct StubItem : CSpyItem {
    // Only the name is set. StubRooms::add passes just the item part of the full name, so a stub
    // knows its own item name while the map keys it by room and item.
    explicit StubItem(const std::string& name = "") { SetIdentity(name, "", nullptr); }
    bool IsWin() const override { return win; }
    bool IsVisible() const override { return visible; }
    SpyPoint GetPos() const override { return pos; }

    bool win = false;
    bool visible = true;
    SpyPoint pos;
};

// Items by full name, "room:item".
struct StubRooms : CRoomItemLookup {
    bool HasItem(const std::string& room, const std::string& item) const override {
        // The key is rebuilt by joining with ":", so HasItem("room_Hall", "DOOR") finds an item
        // that add stored under "room_Hall:DOOR".
        return items.count(room + ":" + item) != 0;
    }
    CSpyItem* GetItem(const std::string& room, const std::string& item) const override {
        const auto found = items.find(room + ":" + item);
        return found == items.end() ? nullptr : found->second.get();
    }
    // The name is split and joined again by GetItem, so an item is found only if that round trip
    // reproduces the exact key that add stored.
    CSpyItem* GetItemByFullName(const std::string& fullName) const override {
        std::string room, item;
        SplitFullItemName(fullName, room, item);
        return GetItem(room, item);
    }
    StubItem& add(const std::string& fullName) {
        std::string room, item;
        SplitFullItemName(fullName, room, item);
        // Assigning to the map slot replaces and destroys any stub already stored under the same
        // full name. The returned reference lets a test set win, visible and pos afterwards.
        return *(items[fullName] = std::make_unique<StubItem>(item));
    }

    std::map<std::string, std::unique_ptr<StubItem>> items;
};

// The investigation as the events and tips see it: its room and panel answers are fields, its
// personages real ones, "Ann" played at the start.
struct FakeWorld : CStoryWorld {
    // The four personages exist once created, but only the start list is active. Bob, Soleth and
    // Marwenn must be brought in with play() before they can hold items.
    FakeWorld() {
        aOptionsFile options;
        options.addSection("Personages");
        options.setValue("Personages", "PersonagesList", "Ann, Bob, Soleth, Marwenn");
        options.setValue("Personages", "StartPersonages", "Ann");
        personages.CreatePersonages(options, nullptr, nullptr);
        personages.ResetForNewGame(false);
    }

    std::string GetInvestigationName() const override { return investigation; }
    bool GetCurrentRoom(std::string& name, std::string& className) const override {
        name = room;
        className = roomClass;
        // Name and class are written even when hasRoom is false, so callers must go by the return
        // value.
        return hasRoom;
    }
    // Points into the field itself, so a later change to room shows through the same pointer.
    const std::string* GetCurrentRoomName() const override { return hasRoom ? &room : nullptr; }
    bool IsHistoryEmpty() const override { return historyEmpty; }
    bool CanGiveHint() const override { return canGiveHint; }
    bool AreHintsDisabled() const override { return hintsDisabled; }
    bool IsCardOpened() const override { return cardOpened; }
    bool IsMessageShown() const override { return messageShown; }
    // Clearing hasPersonages lets a test check how callers cope with no manager.
    CPersonagesManager* GetPersonagesManager() const override {
        return hasPersonages ? &personages : nullptr;
    }
    const CRoomItemLookup& GetRooms() const override { return rooms; }

    // The result is dereferenced unchecked, so the name must be one of the four in the list.
    CPersonage& personage(const std::string& name) { return *personages.GetPersonage(name); }
    // Adds the personage to the active ones, then makes it current, so later hold calls fill its
    // inventory.
    void play(const std::string& name) {
        personages.AddActivePersonage(name);
        personages.SelectPersonage(name);
    }
    // Items of these names in the played personage's inventory.
    void hold(std::initializer_list<const char*> names) {
        // Each stub is owned by held; the inventory receives only the raw pointer.
        for (const char* name : names) {
            held.push_back(std::make_unique<StubItem>(name));
            personages.GetCurrentPersonage()->GetInventory().AddItem(held.back().get());
        }
    }
    // One group still to find in the personage's task list (or generated list) of the room.
    void leaveTask(const std::string& name, const std::string& inRoom, bool generated = false) {
        // One remaining item keeps the group counted as unfinished.
        CFindItemsGroup group("ITEM", 0);
        group.SetRemaining(1);
        CPersonage::CRoomInfo& info = personage(name).GetRoomInfo(inRoom);
        (generated ? info.m_GeneratedGroups : info.m_TaskList).push_back(group);
    }
    // The personage's record of room:item, touched and used so often.
    void record(const std::string& name, const std::string& inRoom, const std::string& item, u32 touches,
                u32 uses, bool usedOnSelf) {
        CPersonage::CItemInfo& info = personage(name).GetItemInfo({inRoom, item});
        info.m_TouchCount = touches;
        info.m_UseCount = uses;
        // The use target is either the personage itself ("ONESELF") or the hall's door, chosen by
        // usedOnSelf.
        info.m_UseTo = {"", usedOnSelf ? "ONESELF" : "room_Hall:DOOR"};
    }

    std::string investigation = "Demo";
    bool hasRoom = true;
    std::string room = "room_Hall";
    std::string roomClass = "CRoomBase";
    bool historyEmpty = true;
    bool canGiveHint = false;
    bool hintsDisabled = false;
    bool cardOpened = false;
    bool messageShown = false;
    bool hasPersonages = true;
    StubRooms rooms;
    // Declared before the personages, whose inventories refer to them.
    std::vector<std::unique_ptr<StubItem>> held;
    // Mutable so the const GetPersonagesManager can hand out a non-const pointer.
    mutable CPersonagesManager personages;
};
