#pragma once
#include "game/SpyGame/Rooms/Puzzles/cBaseVictimIdPuzzle.h"

#include <string>
#include <vector>

// The police search terminal: the player looks up a person by name, which prints a ten-line profile,
// or a telephone number. The first number opens an answer screen; two more, which only the evidence
// "PHONE_NUMBER" makes worth trying, each tell a little more. Won once both further numbers are found.
class cCrimeSearcherRoom : public cBaseVictimIdPuzzle {
public:
    static const char* GetClassStaticName() { return "CrimeSearcherRoom"; }

    cCrimeSearcherRoom();
    ~cCrimeSearcherRoom() override;

    const u8* LoadSelf(SaveLoadSystem& sys, const u8* pos) override;
    u8* SaveSelf(SaveLoadSystem& sys, u8* pos) override;
    std::string GetClassName() const override { return GetClassStaticName(); }
    void AfterLoadInit() override;
    void Reset() override;
    void Enter(const std::string& entryName, CSpyItem* entryItem) override;
    void SetItemOnCursor(CSpyItem* item, CSpyItem* roomForm,
                         std::optional<SpyPoint> grabOffset = std::nullopt) override;
    // A solve makes the look-ups the player could make: by name and the first number once the cards
    // that give them are taken, the other two numbers with the Phones card in hand.
    bool ProcessAutoActions() override;

protected:
    std::string StillNeededText() const override;
    void OnLookNameButton() override;
    void OnLookPhoneButton() override;
    void OnFindSubmit() override;
    void OnFindEscape() override;

private:
    bool HasPhoneNumber() const;
    // Every card the solve's first look-ups start from taken from its shelf, in the strip still or
    // used up since.
    bool HasTakenTheCards() const;
    void OpenFindDialog(const char* caption, bool phone);
    // The typed text against the room's text of that id: exactly, or ignoring the case of A-Z. A text
    // the language lacks matches nothing, not even an empty line.
    bool Typed(const std::string& id, bool ignoreCase) const;
    void CheckPhone();
    void CheckName();
    // The ten-line profile of the name looked up, on the find dialog's answer.
    void PrintProfile();
    void ShowNotFound();
    void OnFirstNumberFound();
    // The first number's answer screen, and what finding it counts for.
    void OpenFirstNumber();
    void OnSecondNumberFound();
    void OnThirdNumberFound();
    void CheckBothNumbers();
    void TakeInformation();
    bool OnBackToMainMenu(const GUI::EventArgs&);

    // From room.ini, not saved: the full names of the cards a solve's first look-ups start from.
    std::vector<std::string> m_SolveCards;

    // Saved, in record order.
    CSpyItem* m_pAnswer = nullptr;
    bool m_FirstFound = false;
    bool m_SecondFound = false;
    bool m_ThirdFound = false;
    bool m_PhoneMode = false;
};
