#pragma once
// The upgrade catalogue's tables of one world: what each level of each kind costs, what stations,
// quests and progress markers pay, and the worker times per station. The table loader fills
// them; the world's game state holds them (UpgradeManager reads the current world's).

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "economy/kinds.hpp"

namespace Tollerby {

struct UpgradeTables {
    std::map<UpgradeKind, std::vector<int64_t>> Prices;
    std::map<InGameUpgradeKind, std::vector<int64_t>> InGamePrices;
    std::map<SupporterKind, std::vector<int64_t>> SupporterPrices;
    std::vector<int64_t> stationReward;
    std::vector<int64_t> timeAttackReward;
    std::vector<int64_t> progressReward;
    std::vector<int64_t> craftTimes;
    std::vector<int64_t> cleanTimes;
    std::vector<int64_t> buildTimes;
};

// The current world's tables (see game/game_state.hpp).
UpgradeTables& CurrentUpgradeTables();

// A class-level table that reads the current world's: used like the container itself
// (Prices[kind] = {...}, stationReward.size(), for (auto t : craftTimes)); get() gives the
// container where one is needed by type (a comparison, a template argument).
template <class T, T UpgradeTables::*Table>
class CurrentTable {
public:
    constexpr CurrentTable() = default;
    T& get() const { return CurrentUpgradeTables().*Table; }
    operator T&() const { return get(); }
    const CurrentTable& operator=(T value) const {
        get() = std::move(value);
        return *this;
    }
    template <class K>
    decltype(auto) operator[](const K& key) const {
        return get()[key];
    }
    template <class K>
    auto find(const K& key) const {
        return get().find(key);
    }
    template <class K>
    size_t count(const K& key) const {
        return get().count(key);
    }
    auto begin() const { return get().begin(); }
    auto end() const { return get().end(); }
    size_t size() const { return get().size(); }
    bool empty() const { return get().empty(); }
    void clear() const { get().clear(); }
};

}  // namespace Tollerby
