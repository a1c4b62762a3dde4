/*
 * Turns the authored JSON price, reward and duration lists into the upgrade catalogue of a world.
 * ReadTables fills the loader's own members from the index file named by source, following each
 * entry to a second file that holds the numbers, and Apply then copies those members over the
 * catalogue. Awake does both for a component in a scene, while LoadInto does the same with a
 * temporary loader. A bad entry costs only its own table: it is logged, left empty or absent, and
 * reading carries on, with the failure passed up as false.
 */
#include "economy/table_upgrade_loader.hpp"

#include <limits>

#include "economy/upgrade_manager.hpp"
#include "game/game_state.hpp"
#include "platform/content/resources.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"

namespace Tollerby {

namespace {

// Reads one NumberTable file; false with one error line naming the file and the entry.
bool ReadNumberTable(engine::Resources& resources, const engine::Json& ref, const std::string& owner,
                     const std::string& entry, NumberTable& out) {
    // Checked first because the string read below needs a JSON string; a list written inline in
    // the index file is refused too.
    if (!ref.is_string()) {
        engine::log::Error("{}: entry \"{}\" is not the name of a table; the table is left out", owner,
                           entry);
        return false;
    }
    const std::string path = ref.get<std::string>();
    const engine::Json* json = resources.LoadJson(path);  // says itself when missing or malformed
    const std::string file = resources.FileFor(path);
    if (!json) {
        engine::log::Error("{}: entry \"{}\" names {}, which could not be read; the table is left out", owner,
                           entry, file);
        return false;
    }
    const auto values = json->is_object() ? json->find("values") : json->end();
    if (!json->is_object() || values == json->end()) {
        engine::log::Error("{}: the list \"values\" is missing (table \"{}\"); the table is left out", file,
                           entry);
        return false;
    }
    if (!values->is_array()) {
        engine::log::Error("{}: \"values\" is not a list (table \"{}\"); the table is left out", file, entry);
        return false;
    }
    // Values gather in a local table and reach the caller's only after the last one passes, so a
    // bad value halfway never leaves a shortened list behind.
    NumberTable table;
    table.values.reserve(values->size());
    for (size_t i = 0; i < values->size(); ++i) {
        const engine::Json& v = (*values)[i];
        // Fractions, strings and nulls fail the integer test. The second half covers unsigned
        // values above the int64_t maximum, which would turn negative when read as signed:
        // 9223372036854775807 passes, 9223372036854775808 does not.
        const bool fits = v.is_number_integer() &&
                          (!v.is_number_unsigned() ||
                           v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()));
        if (!fits) {
            engine::log::Error(
                "{}: values[{}] is not a 64-bit whole number (table \"{}\"); the table is left out", file, i,
                entry);
            return false;
        }
        table.values.push_back(v.get<int64_t>());
    }
    out = std::move(table);
    return true;
}

// Reads one dictionary of kind name to table file. The output is emptied first, so a repeated read
// doesn't append to old entries. An unknown kind or unreadable table is skipped and makes the
// result false, but the remaining entries are still read.
template <class K>
bool ReadKindTables(engine::Resources& resources, const engine::Json& root, const std::string& owner,
                    const char* member, std::vector<std::pair<K, NumberTable>>& out) {
    out.clear();
    const auto it = root.find(member);
    if (it == root.end() || !it->is_object()) {
        engine::log::Error("{}: the dictionary \"{}\" is {}; its tables are left out", owner, member,
                           it == root.end() ? "missing" : "not an object");
        return false;
    }
    bool ok = true;
    for (const auto& [name, ref] : it->items()) {
        // Joined as member.name, for example "outGamePrices.TrainSelect", so an error line shows
        // which dictionary the entry is in.
        const std::string entry = std::string(member) + "." + name;
        const std::optional<K> kind = KindFromName<K>(name);
        if (!kind) {
            engine::log::Error("{}: entry \"{}\" is not a kind the game knows; it is left out", owner, entry);
            ok = false;
            continue;
        }
        NumberTable table;
        if (!ReadNumberTable(resources, ref, owner, entry, table)) {
            ok = false;
            continue;
        }
        out.emplace_back(*kind, std::move(table));
    }
    return ok;
}

// Reads one table named directly in the index file. The output is reset up front because
// ReadNumberTable leaves it untouched on failure; without that, an earlier read's values would
// survive.
bool ReadSingle(engine::Resources& resources, const engine::Json& root, const std::string& owner,
                const char* member, NumberTable& out) {
    out = {};
    const auto it = root.find(member);
    if (it == root.end()) {
        engine::log::Error("{}: the table \"{}\" is missing; it is left out", owner, member);
        return false;
    }
    return ReadNumberTable(resources, *it, owner, member, out);
}

template <class K>
std::map<K, std::vector<int64_t>> ToMap(const std::vector<std::pair<K, NumberTable>>& authored) {
    std::map<K, std::vector<int64_t>> map;
    for (const auto& [kind, table] : authored)
        map[kind] = table.values;  // a later entry replaces an earlier one
    return map;
}

}  // namespace

// Returns true only when every table was read. On false the members are still fit for Apply, as
// whatever failed is empty or absent.
bool TableUpgradeLoader::ReadTables(engine::Resources& resources) {
    const std::string owner = resources.FileFor(source);
    const engine::Json* root = resources.LoadJson(source);
    if (!root || !root->is_object()) {
        // With no usable index, all members are emptied, so a following Apply clears the catalogue
        // instead of leaving values from an earlier read.
        engine::log::Error("{}: the upgrade tables could not be read; the game goes on without them", owner);
        outGamePrices.clear();
        inGamePrices.clear();
        supporterPrices.clear();
        for (NumberTable* t :
             {&stationReward, &timeAttackReward, &progressReward, &craftTimes, &cleanTimes, &buildTimes})
            *t = {};
        return false;
    }
    bool ok = true;
    // The &= operator doesn't short-circuit, so each read runs even after a failure and one pass
    // logs the problems of all tables. Using && here would skip the rest.
    ok &= ReadKindTables(resources, *root, owner, "outGamePrices", outGamePrices);
    ok &= ReadKindTables(resources, *root, owner, "inGamePrices", inGamePrices);
    ok &= ReadKindTables(resources, *root, owner, "supporterPrices", supporterPrices);
    ok &= ReadSingle(resources, *root, owner, "stationReward", stationReward);
    ok &= ReadSingle(resources, *root, owner, "timeAttackReward", timeAttackReward);
    ok &= ReadSingle(resources, *root, owner, "progressReward", progressReward);
    ok &= ReadSingle(resources, *root, owner, "craftTimes", craftTimes);
    ok &= ReadSingle(resources, *root, owner, "cleanTimes", cleanTimes);
    ok &= ReadSingle(resources, *root, owner, "buildTimes", buildTimes);
    return ok;
}

// Each catalogue list is replaced whole, not merged, so a kind absent from the members disappears
// from the catalogue as well.
void TableUpgradeLoader::Apply(UpgradeTables& into) const {
    into.Prices = ToMap(outGamePrices);
    into.InGamePrices = ToMap(inGamePrices);
    into.SupporterPrices = ToMap(supporterPrices);
    into.stationReward = stationReward.values;
    into.timeAttackReward = timeAttackReward.values;
    into.craftTimes = craftTimes.values;
    into.cleanTimes = cleanTimes.values;
    into.buildTimes = buildTimes.values;
    into.progressReward = progressReward.values;
}

bool TableUpgradeLoader::LoadInto(engine::World& world, const std::string& source) {
    TableUpgradeLoader loader;
    loader.source = source;
    // The tables are applied even when this is false; a caller that needs the full set must check
    // the result.
    const bool ok = loader.ReadTables(world.resources());
    loader.Apply(GameState::Of(world).upgradeTables);
    return ok;
}

void TableUpgradeLoader::Awake() {
    // The result is dropped because the failures have already been logged and the game runs on
    // with the tables that were read.
    ReadTables(world().resources());
    Apply(GameState::Of(world()).upgradeTables);
}

}  // namespace Tollerby
