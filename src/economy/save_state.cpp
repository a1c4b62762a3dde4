/*
 * Loads, checks, repairs and writes the saved record of the current world. The first Instance()
 * calls Load(), which reads the text under SaveKey, turns it into a record through Reader, keeps a
 * copy of text that could not be read whole, and then runs migrate(). The record lives in the
 * current GameState and is shared by pointer, so changes made through Instance() stay in memory
 * until SetInstance() or SaveInstance() stamps the idle time and writes the whole record. Reset()
 * supplies the values that absent or unreadable members keep, so it runs before any member is
 * read.
 */
#include "economy/save_state.hpp"

#include <limits>
#include <type_traits>

#include "economy/local_dates.hpp"
#include "economy/timed_income_boost.hpp"
#include "economy/upgrade_manager.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/storage/preference_store.hpp"

namespace Tollerby {

namespace {

// ---- writing -------------------------------------------------------------------------------------

template <class Dict>
engine::Json DictToJson(const Dict& dict) {
    // The two arrays pair up by index, in the order the keys were first written: Station at level
    // 2 followed by WorkerTier at level 5 gives m_keys [0,2] and m_values [2,5]. ReadDict()
    // refuses arrays of different lengths, so both must be filled together.
    engine::Json keys = engine::Json::array();
    engine::Json values = engine::Json::array();
    for (const auto& [k, v] : dict) {
        keys.push_back(static_cast<int32_t>(k));
        values.push_back(v);
    }
    engine::Json out = engine::Json::object();
    out["m_keys"] = std::move(keys);
    out["m_values"] = std::move(values);
    return out;
}

// ---- reading: every member is checked; what cannot be read keeps its reset value ---------------

class Reader {
public:
    // Keeps a reference to the parsed document, which must outlive the Reader.
    explicit Reader(const engine::Json& root) : root_(root) {}

    template <class T>
    void Read(const char* name, T& out) {
        auto it = root_.find(name);
        if (it == root_.end()) return;  // absent: keeps its reset value
        // Convert() writes to `out` only on success, so a member of the wrong type leaves the
        // reset value in place and adds one problem.
        if (!Convert(*it, out)) Problem(name, "is not " + Expected<T>());
    }

    template <class Dict>
    void ReadDict(const char* name, Dict& out) {
        auto it = root_.find(name);
        if (it == root_.end()) return;
        if (!it->is_object()) return Problem(name, "is not an object");
        auto keys = it->find("m_keys");
        auto values = it->find("m_values");
        if (keys == it->end() || values == it->end() || !keys->is_array() || !values->is_array() ||
            keys->size() != values->size())
            return Problem(name,
                           "has no matching \"m_keys\" and \"m_values\" arrays; its entries are left out");
        // Filled aside and moved in at the end. A bad entry is skipped while the others stay, and
        // a key listed twice keeps its first place with the last value.
        Dict dict;
        for (size_t i = 0; i < keys->size(); ++i) {
            int32_t key = 0;
            typename Dict::mapped_type value{};
            if (!Convert((*keys)[i], key) || !Convert((*values)[i], value)) {
                Problem(name, "entry " + std::to_string(i) + " is not a valid key and value; it is left out");
                continue;
            }
            // The number is not checked against the enumeration here: an unknown kind has to
            // survive the read so that AnyDataOld() can look for it.
            dict.Set(static_cast<typename Dict::key_type>(key), value);
        }
        out = std::move(dict);
    }

    void ReadIdle(IdleSaveState& idle) {
        auto it = root_.find("idle");
        if (it == root_.end()) return;
        if (!it->is_object()) return Problem("idle", "is not an object");
        auto stamp = it->find("idleLastUpdated");
        if (stamp == it->end()) return;
        if (!Convert(*stamp, idle.idleLastUpdated))
            Problem("idle.idleLastUpdated", "is not " + Expected<int32_t>());
    }

    void Problem(const std::string& member, const std::string& what) {
        if (!problems_.empty()) problems_ += "; ";
        problems_ += member + " " + what;
    }
    const std::string& problems() const { return problems_; }

private:
    template <class T>
    static std::string Expected() {
        if constexpr (std::is_same_v<T, bool>)
            return "true or false";
        else if constexpr (std::is_same_v<T, std::string>)
            return "a string";
        else if constexpr (std::is_same_v<T, int32_t>)
            return "a 32-bit whole number";
        else
            return "a 64-bit whole number";
    }

    static bool Convert(const engine::Json& j, bool& out) {
        if (!j.is_boolean()) return false;
        out = j.get<bool>();
        return true;
    }
    static bool Convert(const engine::Json& j, std::string& out) {
        if (!j.is_string()) return false;
        out = j.get<std::string>();
        return true;
    }
    template <class T>
    static bool Convert(const engine::Json& j, T& out) requires std::is_integral_v<T> {
        // Unsigned values are compared as uint64_t before any cast, so a number above the signed
        // range is refused instead of turning negative. For int32_t, 3000000000 exceeds 2147483647
        // and fails, leaving `out` unchanged. Fractional numbers are refused by the integer test
        // further down.
        if (j.is_number_unsigned()) {
            const uint64_t v = j.get<uint64_t>();
            if (v > static_cast<uint64_t>(std::numeric_limits<T>::max())) return false;
            out = static_cast<T>(v);
            return true;
        }
        if (!j.is_number_integer()) return false;
        const int64_t v = j.get<int64_t>();
        if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) return false;
        out = static_cast<T>(v);
        return true;
    }

    const engine::Json& root_;
    std::string problems_;
};

// Lists the kept copies oldest first, as KeepCorruptText() appends them. A missing or unreadable
// index counts as empty, and entries that are not strings are skipped.
std::vector<std::string> KeptCopyKeys() {
    std::vector<std::string> keys;
    const auto index =
        engine::ParseJson(SaveState::Store().GetString(std::string(SaveState::CorruptIndexKey)).value_or(""));
    if (index && index->is_array())
        for (const engine::Json& k : *index)
            if (k.is_string()) keys.push_back(k.get<std::string>());
    return keys;
}

// Keeps stored text that cannot be used whole under a key of its own, never overwriting a copy
// kept before. The same text is kept once; only the newest MaxCorruptCopies stay, so a record
// that fails at every start cannot fill the store.
std::string KeepCorruptText(const std::string& text) {
    auto& prefs = SaveState::Store();
    std::vector<std::string> kept = KeptCopyKeys();
    // An identical text returns the key it already has. Load() relies on this when the same text
    // has both problems and unknown kinds, since it then asks for a copy twice.
    for (const std::string& key : kept)
        if (prefs.GetString(key) == text) return key;
    const engine::LocalDateTime now = SaveState::LocalNow();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.year, now.month, now.day, now.hour,
                  now.minute, now.second);
    const std::string base = std::string(SaveState::CorruptKeyPrefix) + stamp;
    std::string key = base;
    // Copies made within the same second get a suffix that starts at 2: base, base-2, base-3.
    for (int n = 2; prefs.HasKey(key); ++n) key = base + "-" + std::to_string(n);
    if (!prefs.SetString(key, text)) return {};
    kept.push_back(key);
    size_t dropped = 0;
    // The new key is already in the list, so the limit includes it; the front is the oldest copy.
    while (kept.size() > SaveState::MaxCorruptCopies) {
        prefs.DeleteKey(kept.front());
        kept.erase(kept.begin());
        ++dropped;
    }
    engine::Json index = engine::Json::array();
    for (const std::string& k : kept) index.push_back(k);
    prefs.SetString(std::string(SaveState::CorruptIndexKey), engine::ToCompactJson(index));
    if (dropped)
        engine::log::Info("the oldest kept copy of a saved game was dropped; the newest {} are kept",
                          SaveState::MaxCorruptCopies);
    return key;
}

// Brings a value read from storage into the range the game can use, with one line naming it.
template <class T>
void Clamp(const char* member, T& value, T lowest, T highest) {
    // A trainSelect of 7 with limits 0 and 1 is logged as more than 1 and becomes 1; a money of -5
    // takes the shorter message and becomes 0.
    if (value >= lowest && value <= highest) return;
    const T clamped = value < lowest ? lowest : highest;
    if (value < lowest && lowest == 0)
        engine::log::Warn("the saved game's {} {} is negative; it reads as 0", member, value);
    else
        engine::log::Warn("the saved game's {} {} is {} than {}; it reads as {}", member, value,
                          value < lowest ? "less" : "more", clamped, clamped);
    value = clamped;
}

// The game has two trains, 0 and 1.
constexpr int32_t kLastTrain = 1;
constexpr int32_t kLastTutorialLevel = 3;

// Where the highest value is the type's own maximum, only negative numbers can be caught; the
// tutorial level and the train have tighter upper limits. Upgrade levels are left to migrate(),
// which limits them through UpgradeManager.
void ClampToDomain(SaveState& r) {
    constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
    constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();
    Clamp<int64_t>("money", r.money, 0, kMax64);
    Clamp<int64_t>("gem", r.gem, 0, kMax64);
    Clamp<int32_t>("level", r.level, 0, kMax32);
    Clamp<int32_t>("buildingBlockCount", r.buildingBlockCount, 0, kMax32);
    Clamp<int32_t>("tutorialLevel", r.tutorialLevel, 0, kLastTutorialLevel);
    Clamp<int32_t>("claimedLevel", r.claimedLevel, 0, kMax32);
    Clamp<int32_t>("trainSelect", r.trainSelect, 0, kLastTrain);
}

bool IsDateText(const std::string& text) {
    engine::LocalDateTime dt;
    return engine::LocalDateTime::FromText(text, dt);
}

}  // namespace

// ---- construction and reset ----------------------------------------------------------------------

SaveState::SaveState() {
    Reset();
}

// The constructor's Reset() runs before FirstOpen is set here, so a second Reset() is needed: it
// stamps firstOpenTime through SetFirstOpenTime(), which also clears the flag. The returned record
// therefore has FirstOpen false.
SaveState SaveState::NewFirstOpen() {
    SaveState s;
    s.FirstOpen = true;
    s.Reset();
    return s;
}

// Also used by migrate() on a loaded record. trainSelect, MuteSound and MuteVibrate are not
// touched, and the first-open date changes only while FirstOpen is set, so these outlive a restart
// of progress.
void SaveState::Reset() {
    idle = IdleSaveState();
    upgrades = {};
    inGameUpgrades = {};
    supportersCount = {};
    supportersUpgrade = {};
    tutorials = {};
    money = 10;
    gem = 0;
    buildingBlockCount = 0;
    workshopUnlockPopupShown = false;
    labUnlockPopupShown = false;
    level = 0;
    debugUser = false;
    SetFirstOpenTime();
    InitVipCrystalLastGetTime();
    tutorialLevel = 0;
    claimedLevel = 0;
    rvBoostEndTime = 0;
}

// ---- the clock -----------------------------------------------------------------------------------

void SaveState::SetClock(const engine::IWallClock* clock) {
    GameState::Current().saveClock = clock;
}

const engine::IWallClock& SaveState::Clock() {
    // No World at all is fine here: a record made on its own (a test, a tool) reads real time.
    if (engine::World* world = engine::World::Current()) {
        const GameState& state = GameState::Of(*world);
        return state.saveClock ? *state.saveClock : world->clock();
    }
    static const engine::SystemWallClock system;
    return system;
}

// ---- the current record --------------------------------------------------------------------------

std::shared_ptr<SaveState>& SaveState::latest() {
    return GameState::Current().save;
}

engine::IPreferenceStore& SaveState::Store() {
    return GameState::CurrentWorld().services().preferences();
}

SaveState& SaveState::Instance() {
    auto& record = latest();
    // The slot stays empty until Load() returns, so code run during loading must work on the
    // record it is given; calling Instance() there would start another load.
    if (!record) record = Load();
    return *record;
}

SaveState* SaveState::Latest() {
    return latest().get();
}

std::shared_ptr<SaveState> SaveState::LatestShared() {
    return latest();
}

// Stamps before writing so that the stored text carries the new idle time. The previous stamp is
// lost here, so time away has to be read before any save. A null record is ignored, and a failed
// write is only logged: the record still becomes current.
void SaveState::SetInstance(std::shared_ptr<SaveState> v) {
    if (!v) return;
    v->idle.idleLastUpdated = IdleSaveState::UnixTimestampNow();
    Save(*v);
    latest() = std::move(v);
}

void SaveState::SaveInstance() {
    Instance();  // loads when nothing is current yet
    SetInstance(latest());
}

// Replaces the record in memory without a stamp or a write; passing null empties the slot, so the
// next Instance() loads from the store again.
void SaveState::Transient(std::shared_ptr<SaveState> v) {
    latest() = std::move(v);
}

// ---- storage -------------------------------------------------------------------------------------

std::shared_ptr<SaveState> SaveState::Load() {
    if (UpgradeManager::Prices.empty() && UpgradeManager::InGamePrices.empty())
        engine::log::Warn(
            "the saved game is read before the upgrade tables are loaded; levels are not clamped");
    const std::string text = SaveState::Store().GetString(std::string(SaveKey)).value_or("");
    std::shared_ptr<SaveState> record;
    if (text.empty()) {
        record = std::make_shared<SaveState>(NewFirstOpen());
    } else {
        std::string problems;
        record = std::make_shared<SaveState>(FromStoredText(text, &problems));
        if (!problems.empty()) {
            // The original text is copied now because the next save overwrites SaveKey with the
            // repaired record.
            const std::string kept = KeepCorruptText(text);
            if (kept.empty()) {
                engine::log::Error(
                    "the saved game could not be read whole ({}), and its text could not be kept", problems);
            } else {
                engine::log::Error(
                    "the saved game could not be read whole ({}); its text is kept under \"{}\"", problems,
                    kept);
            }
        }
    }
    // This must come before migrate(), which resets such a record and so removes the unknown kinds
    // that are tested for here.
    if (record->AnyDataOld()) {
        // Progress starts again, but the text it came from is kept first, as an unreadable one is.
        const std::string kept = KeepCorruptText(text);
        engine::log::Error("the saved game holds a kind this version does not know; progress starts again{}",
                           kept.empty() ? std::string(" (its text could not be kept)")
                                        : " and its text is kept under \"" + kept + "\"");
    }
    record->migrate();
    // Runs after migrate() to see the migrated record, which is passed in because Instance()
    // cannot return it yet.
    TimedIncomeBoost::CheckLoaded(*record);
    SuccessLoad = true;
    return record;
}

void SaveState::Save(const SaveState& record) {
    if (!SaveState::Store().SetString(std::string(SaveKey), record.ToStoredText()))
        engine::log::Error("the saved game could not be written under \"{}\"", SaveKey);
}

// The names here must match those read in FromStoredText(): a member written under another name
// would count as absent on loading and go back to its reset value without a message. A new member
// needs a line in both functions.
engine::Json SaveState::ToJson() const {
    engine::Json j = engine::Json::object();
    engine::Json idleJson = engine::Json::object();
    idleJson["idleLastUpdated"] = idle.idleLastUpdated;
    j["idle"] = std::move(idleJson);
    j["level"] = level;
    j["money"] = money;
    j["gem"] = gem;
    j["buildingBlockCount"] = buildingBlockCount;
    j["workshopUnlockPopupShown"] = workshopUnlockPopupShown;
    j["labUnlockPopupShown"] = labUnlockPopupShown;
    j["upgrades"] = DictToJson(upgrades);
    j["inGameUpgrades"] = DictToJson(inGameUpgrades);
    j["supportersCount"] = DictToJson(supportersCount);
    j["supportersUpgrade"] = DictToJson(supportersUpgrade);
    j["tutorials"] = DictToJson(tutorials);
    j["tutorialLevel"] = tutorialLevel;
    j["claimedLevel"] = claimedLevel;
    j["trainSelect"] = trainSelect;
    j["debugUser"] = debugUser;
    j["MuteSound"] = MuteSound;
    j["MuteVibrate"] = MuteVibrate;
    j["firstOpenTime"] = firstOpenTime;
    j["FirstOpen"] = FirstOpen;
    j["rvBoostEndTime"] = rvBoostEndTime;
    j["vipCrystalLastGetTime"] = vipCrystalLastGetTime;
    return j;
}

std::string SaveState::ToStoredText() const {
    // Replace invalid UTF-8 instead of throwing: the date texts are ours, but a record must
    // always be writable.
    return ToJson().dump(-1, ' ', false, engine::Json::error_handler_t::replace);
}

// Does not touch the store. `problems` may be null; otherwise it is overwritten, and it ends up
// empty when every member present could be read.
SaveState SaveState::FromStoredText(const std::string& text, std::string* problems) {
    SaveState record;  // reset values first; members present in the text overwrite them
    std::string parseError;
    const std::optional<engine::Json> parsed = engine::ParseJson(text, &parseError);
    if (!parsed || !parsed->is_object()) {
        // Nothing can be read: a new record, started now.
        if (problems) *problems = parsed ? "the stored text is not a JSON object" : "not JSON: " + parseError;
        record.firstOpenTime = LocalNow().ToText();
        return record;
    }
    Reader r(*parsed);
    r.ReadIdle(record.idle);
    r.Read("level", record.level);
    r.Read("money", record.money);
    r.Read("gem", record.gem);
    r.Read("buildingBlockCount", record.buildingBlockCount);
    r.Read("workshopUnlockPopupShown", record.workshopUnlockPopupShown);
    r.Read("labUnlockPopupShown", record.labUnlockPopupShown);
    r.ReadDict("upgrades", record.upgrades);
    r.ReadDict("inGameUpgrades", record.inGameUpgrades);
    r.ReadDict("supportersCount", record.supportersCount);
    r.ReadDict("supportersUpgrade", record.supportersUpgrade);
    r.ReadDict("tutorials", record.tutorials);
    r.Read("tutorialLevel", record.tutorialLevel);
    r.Read("claimedLevel", record.claimedLevel);
    r.Read("trainSelect", record.trainSelect);
    r.Read("debugUser", record.debugUser);
    r.Read("MuteSound", record.MuteSound);
    r.Read("MuteVibrate", record.MuteVibrate);
    r.Read("firstOpenTime", record.firstOpenTime);
    r.Read("FirstOpen", record.FirstOpen);
    r.Read("rvBoostEndTime", record.rvBoostEndTime);
    r.Read("vipCrystalLastGetTime", record.vipCrystalLastGetTime);

    // The two dates must read back; an unreadable one starts again from now (first open) or
    // from yesterday (the gift is available), as a new record would.
    if (!record.firstOpenTime.empty() && !IsDateText(record.firstOpenTime)) {
        // An absent or empty date is filled in below without a problem. Text that does not parse
        // is reported and cleared, so that the same statement fills it.
        r.Problem("firstOpenTime", "is not a date");
        record.firstOpenTime.clear();
    }
    if (record.firstOpenTime.empty()) record.firstOpenTime = LocalNow().ToText();
    if (!IsDateText(record.vipCrystalLastGetTime)) {
        r.Problem("vipCrystalLastGetTime", "is not a date");
        record.InitVipCrystalLastGetTime();
    }
    // Stored records are never mid-setup.
    record.FirstOpen = false;
    // Logs its own lines: out-of-range numbers are not added to the problems, so they alone do not
    // make Load() keep a copy of the text.
    ClampToDomain(record);
    if (problems) *problems = r.problems();
    return record;
}

// ---- migration -----------------------------------------------------------------------------------

bool SaveState::AnyDataOld() const {
    return CheckOldKey(upgrades) || CheckOldKey(inGameUpgrades) || CheckOldKey(supportersCount) ||
           CheckOldKey(tutorials) || CheckOldKey(supportersUpgrade);
}

// After a reset the dictionaries are empty and both loops do nothing. Otherwise each level is
// replaced by its clamped value; Keys() returns a copy, and Set() on an existing key changes the
// value in place, so the saved order stays the same.
void SaveState::migrate() {
    if (AnyDataOld()) Reset();
    for (UpgradeKind kind : upgrades.Keys())
        upgrades.Set(kind, UpgradeManager::ClampLevel(kind, upgrades[kind]));
    for (InGameUpgradeKind kind : inGameUpgrades.Keys())
        inGameUpgrades.Set(kind, UpgradeManager::ClampLevel(kind, inGameUpgrades[kind]));
}

// ---- dates ---------------------------------------------------------------------------------------

void SaveState::SetFirstOpenTime() {
    // The flag lets the date be written once: it is cleared here, so later calls, including those
    // from Reset(), keep the first date.
    if (FirstOpen) firstOpenTime = LocalNow().ToText();
    FirstOpen = false;
}

// Can change the record: an unreadable date is replaced by now, in memory only.
// IdleSaveState::EnqueueNotification() calls this just before SaveInstance(), so a replaced date
// is stored at once.
engine::LocalDateTime SaveState::GetFirstOpenTime() {
    if (FirstOpen) SetFirstOpenTime();
    engine::LocalDateTime dt;
    if (engine::LocalDateTime::FromText(firstOpenTime, dt)) return dt;
    // Unset or unreadable: the first start is now.
    dt = LocalNow();
    firstOpenTime = dt.ToText();
    return dt;
}

// Yesterday makes CanGetVipCrystal() true at once: one day later, cut to midnight, is today at
// 00:00.
void SaveState::InitVipCrystalLastGetTime() {
    vipCrystalLastGetTime = dates::AddDays(LocalNow(), -1).ToText();
}

void SaveState::UpdateVipCrystalLastGetTime() {
    vipCrystalLastGetTime = LocalNow().ToText();
}

engine::LocalDateTime SaveState::GetVipCrystalLastGetTime() const {
    engine::LocalDateTime dt;
    if (engine::LocalDateTime::FromText(vipCrystalLastGetTime, dt)) return dt;
    return dates::AddDays(LocalNow(), -1);  // unreadable: as a new record, the gift is available
}

bool SaveState::CanGetVipCrystal() const {
    // The gift returns at the next local midnight, not after 24 hours. Taken on Monday at 18:30,
    // one day more is Tuesday 18:30, cut to Tuesday 00:00; Monday 23:59 gives false and Tuesday
    // 00:00 gives true. Setting the clock back only lengthens the wait.
    const engine::LocalDateTime next = dates::Midnight(dates::AddDays(GetVipCrystalLastGetTime(), 1));
    return dates::CalendarSeconds(next) <= dates::CalendarSeconds(LocalNow());
}

}  // namespace Tollerby
