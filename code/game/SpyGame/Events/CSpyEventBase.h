#pragma once
#include "game/SaveLoadEntity.h"
#include "game/SpyGame/Events/CStoryAnswers.h"

#include <string>
#include <vector>

class aOptionsFile;
class CSpyEventsManager;
class CStoryWorld;

// One story event of "_events.ini": start conditions read from its section and a done flag, the only
// thing saved. The classes of SpyEvents add the data of their effect; the investigation's runner acts
// on an event by its class name once it has marked it done.
class CSpyEventBase : public SaveLoadEntity {
public:
    // How a class uses a condition key: a key it does not use is read but never tested.
    enum KeyMode : u32 { NotUsed = 0, Optional = 1, Required = 2 };
    // The condition keys, in the order of their modes.
    enum ConditionKey : u32 {
        KeyLocation,
        KeyNotInCloseUp,
        KeyAfterEvents,
        KeyBeforeEvents,
        KeyWinItemsList,
        KeyWaitCloseMessage,
        KeyItemInInventory,
        KeyVisibilityItems,
        KeyPersonage,
        ConditionKeyCount
    };
    using StringList = std::vector<std::string>;

    static const char* GetClassStaticName() { return "EventBase"; }

    CSpyEventBase() = default;
    ~CSpyEventBase() override = default;

    const u8* LoadSelf(SaveLoadSystem& sys, const u8* pos) override;
    u8* SaveSelf(SaveLoadSystem& sys, u8* pos) override;

    virtual std::string GetClassName() const { return GetClassStaticName(); }
    virtual void Init(CStoryWorld* investigation, CSpyEventsManager* manager);
    // Reads the keys of the options file's current section.
    virtual void ReadFromIniFile(aOptionsFile& ini);
    virtual bool CanStart();
    virtual void SetDone() { SetDoneFlag(1); }
    virtual bool IsDone() const { return m_done != 0; }
    virtual std::string GetName() const { return m_eventName; }
    virtual void Reset() { SetDoneFlag(0); }

    // No index: the event is not held by a manager.
    static constexpr u32 NoIndex = 0xFFFFFFFF;

    // Where the manager holds the event, which it is told with each change of the done flag.
    void SetIndex(u32 index) { m_index = index; }
    u32 GetIndex() const { return m_index; }
    KeyMode GetKeyMode(ConditionKey key) const { return KeyMode(m_keyModes[key]); }
    const std::string& GetLocation() const { return m_location; }
    // The room the event can start in; empty when any room will do.
    const std::string& GetRoomCondition() const;
    const std::string& GetItemInInventory() const { return m_itemInInventory; }
    const std::string& GetPersonage() const { return m_personage; }

protected:
    void SetKeyMode(ConditionKey key, KeyMode mode) { m_keyModes[key] = mode; }
    CStoryWorld* GetInvestigation() const { return m_investigation; }

    // Readers of one key each: the mode decides the log lines, a missing key stores the default.
    void ReadIntKey(aOptionsFile& ini, const char* key, KeyMode mode, i32 def, i32& out);
    void ReadFlagKey(aOptionsFile& ini, const char* key, KeyMode mode, u8 def, u8& out);
    void ReadStringKey(aOptionsFile& ini, const char* key, KeyMode mode, const std::string& def,
                       std::string& out);
    void ReadListKey(aOptionsFile& ini, const char* key, KeyMode mode, StringList& out);

private:
    // A question a condition asks of the investigation; with a manager, numbered among its answers
    // the first time it is asked.
    struct Asked {
        CStoryAnswers::Question question;
        mutable u32 number = CStoryAnswers::Unnumbered;
    };
    // An entry of WinItemsList or VisibilityItems, split once when it is read: the conditions are asked
    // on every frame of play. The entries stand in the order of the list's texts.
    struct ItemEntry {
        bool negate = false;
        Asked asked;
    };
    using EventList = std::vector<const CSpyEventBase*>;

    // The key's value, or null when it is missing, after the lines its mode asks for.
    const std::string* FindKey(const aOptionsFile& ini, const char* key, KeyMode mode) const;
    bool Uses(ConditionKey key) const { return m_keyModes[key] != NotUsed; }
    bool IsInItsRoom() const;
    // The manager hears of every change: its last walk read the flag.
    void SetDoneFlag(u8 done);
    static std::vector<ItemEntry> ParseEntries(const StringList& entries, CStoryAnswers::Kind kind);
    void SetQuestions();
    CStoryAnswers::Answer Ask(const Asked& asked) const;
    bool Holds(const Asked& asked) const { return Ask(asked) == CStoryAnswers::Yes; }
    // The events the lists name, looked up again only when the manager has gained events: it never
    // loses one, so a name found stays found.
    void FindNamedEvents() const;
    static bool CheckEventsDone(const EventList& events, bool done);
    bool CheckWinItemsList() const;
    bool CheckWinItem(const ItemEntry& entry) const;
    bool CheckVisibilityItems();

    std::string m_eventName;
    u8 m_done = 0;
    std::string m_location;
    u8 m_notInCloseUp = 0;
    StringList m_afterEvents;
    StringList m_beforeEvents;
    StringList m_winItemsList;
    u8 m_waitCloseMessage = 0;
    std::string m_itemInInventory;
    StringList m_visibilityItems;
    std::string m_personage;
    std::vector<ItemEntry> m_winItems, m_visibility;
    Asked m_messageShown, m_historyEmpty, m_personageIs, m_inInventory;
    mutable EventList m_afterFound, m_beforeFound;
    mutable size_t m_eventsWhenFound = 0;
    u32 m_keyModes[ConditionKeyCount] = {Optional, Optional, Optional, Optional, Optional,
                                         Optional, Optional, Optional, Optional};
    CStoryWorld* m_investigation = nullptr;
    CSpyEventsManager* m_manager = nullptr;
    u32 m_index = NoIndex;
};
