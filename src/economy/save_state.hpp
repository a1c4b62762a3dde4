#pragma once
// The saved record: everything the game keeps between runs. Exactly one record is current
// (`Instance()`); every part of the game changes it in place, and it reaches storage only
// through `SetInstance` / `SaveInstance`, as one JSON text under the preference key "Save".
//
// Stored form: one JSON object without whitespace, the members below in declaration order,
// each under its own name; `idle` as {"idleLastUpdated":n}; each dictionary as
// {"m_keys":[...],"m_values":[...]}. Dates are local date and time to the second in the text
// form "YYYY-MM-DD hh:mm:ss" (engine::LocalDateTime::ToText).
//
// Reading is forgiving: a text that is not JSON, or a member of the wrong type or out of its
// range, never crashes and never silently loses progress. The unreadable text is kept under a
// key of its own ("Save.corrupt.<local time>"), one error line names it, and whatever can be
// read is loaded (a new record when nothing can).
//
// All of this runs on the main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "economy/idle_save_state.hpp"
#include "economy/level_dictionaries.hpp"
#include "game/game_state.hpp"
#include "platform/content/json.hpp"
#include "platform/core/wall_clock.hpp"

namespace engine {
class IPreferenceStore;
}

namespace Tollerby {

class SaveState {
public:
    // ---- saved members, in stored order -----------------------------------------------------------
    IdleSaveState idle;
    int32_t level = 0;  // stations completed; the station index is this modulo the station count
    int64_t money = 10;
    int64_t gem = 0;
    int32_t buildingBlockCount = 0;  // blocks built on the current station
    bool workshopUnlockPopupShown = false;
    bool labUnlockPopupShown = false;
    UpgradeDictionary upgrades;
    InGameUpgradeDictionary inGameUpgrades;
    SupporterCountDictionary supportersCount;
    SupporterUpgradeDictionary supportersUpgrade;
    TutorialDictionary tutorials;
    int32_t tutorialLevel = 0;  // step of the button tutorial, 0-3
    int32_t claimedLevel = 0;   // level-up rewards claimed
    int32_t trainSelect = 0;    // chosen train, 0 or 1; survives a reset
    bool debugUser = false;
    bool MuteSound = false;    // survives a reset
    bool MuteVibrate = false;  // survives a reset
    std::string firstOpenTime;
    bool FirstOpen = false;      // true only while a brand-new record is being set up
    int32_t rvBoostEndTime = 0;  // Unix seconds at which the timed income boost ends
    std::string vipCrystalLastGetTime;

    // ---- class-level --------------------------------------------------------------------------------
    static constexpr std::string_view SaveKey = "Save";
    // Prefix of the keys under which unreadable stored text is kept.
    static constexpr std::string_view CorruptKeyPrefix = "Save.corrupt.";
    // The keys of the copies kept so far, oldest first (a JSON array of key names).
    static constexpr std::string_view CorruptIndexKey = "Save.corrupt.kept";
    // How many copies are kept; beyond it the oldest goes.
    static constexpr size_t MaxCorruptCopies = 5;
    // True once a load has finished (in the current world).
    static constexpr CurrentValue<bool, &GameState::saveLoaded> SuccessLoad{};

    // A record with its reset values (creating a record runs Reset).
    SaveState();
    // A brand-new record: FirstOpen set before Reset, so firstOpenTime is stamped with now.
    static SaveState NewFirstOpen();

    // The current world's record, loaded from storage at the first read. The reference stays valid
    // until another record is made current (SetInstance or Transient with a different one).
    static SaveState& Instance();
    // Stamps v's idle time, saves v and makes it current. Every save of the game goes here.
    static void SetInstance(std::shared_ptr<SaveState> v);
    // Saves the current record (loading it first if there is none): the usual save point.
    static void SaveInstance();
    // Makes v current without saving; null makes the next Instance() load from storage again.
    static void Transient(std::shared_ptr<SaveState> v);
    // The current record if one is loaded, else null (no load is started).
    static SaveState* Latest();
    static std::shared_ptr<SaveState> LatestShared();

    // Reads the record under "Save" (a new one when there is none), migrates it and sets SuccessLoad.
    static std::shared_ptr<SaveState> Load();
    // Writes the stored form of `record` under "Save".
    static void Save(const SaveState& record);
    // The preference store records are read from and written to: the current world's.
    static engine::IPreferenceStore& Store();

    // The stored form, and building a record from it. FromStoredText reports in `problems`
    // what could not be read (empty when everything was); it never throws.
    std::string ToStoredText() const;
    engine::Json ToJson() const;
    static SaveState FromStoredText(const std::string& text, std::string* problems = nullptr);

    void Reset();
    void migrate();
    bool AnyDataOld() const;
    template <class Dict>
    static bool CheckOldKey(const Dict& dict) {
        for (const auto& entry : dict)
            if (CheckOldEnum(entry.first)) return true;
        return false;
    }
    template <class E>
    static bool CheckOldEnum(E value) {
        return !IsDefinedKind(value);
    }

    void SetFirstOpenTime();
    engine::LocalDateTime GetFirstOpenTime();
    void InitVipCrystalLastGetTime();
    void UpdateVipCrystalLastGetTime();
    engine::LocalDateTime GetVipCrystalLastGetTime() const;
    // True from the first local midnight after the day of the last gift.
    bool CanGetVipCrystal() const;

    // The wall clock the record reads: the one set here for the current world, else the current
    // world's, else (no World at all) the system clock. The pointer is not owned.
    static void SetClock(const engine::IWallClock* clock);
    static const engine::IWallClock& Clock();
    static engine::LocalDateTime LocalNow() { return Clock().LocalNow(); }

    bool operator==(const SaveState&) const = default;

private:
    static std::shared_ptr<SaveState>& latest();
};

}  // namespace Tollerby
