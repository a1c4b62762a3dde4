#pragma once
// The two currencies. Every read and write goes to the current saved record; income enters the
// balances only here. Balances saturate at the largest 64-bit value instead of wrapping.

#include <cstdint>

#include "economy/boost_manager.hpp"
#include "game/game_state.hpp"

namespace Tollerby {

// A boost counter of the current world (see game_state.hpp), read and written like the counter.
class CurrentBoost {
public:
    using Member = BoostManager GameState::*;
    constexpr explicit CurrentBoost(Member member) : member_(member) {}
    BoostManager& get() const { return GameState::Current().*member_; }
    int32_t Count() const { return get().Count(); }
    int32_t Add() const { return get().Add(); }
    void Remove(int32_t ticket) const { get().Remove(ticket); }
    int32_t Local(int32_t localBoost) const { return get().Local(localBoost); }
    const CurrentBoost& operator=(BoostManager value) const {
        get() = std::move(value);
        return *this;
    }

private:
    Member member_;
};

class Manager {
public:
    Manager() = delete;

    // Money income multiplier source; Count() is 1 + running income boosts.
    static constexpr CurrentBoost IncomeBoost{&GameState::incomeBoost};
    // Walking and working speed multiplier source.
    static constexpr CurrentBoost SpeedBoost{&GameState::speedBoost};

    static int64_t Money();
    static void SetMoney(int64_t value);
    static int64_t Gem();
    static void SetGem(int64_t value);

    // Money += value * IncomeBoost.Count(), saturating.
    static void MoneyIncome(int64_t value);
    // Gem += value, saturating; crystals are never multiplied.
    static void GemIncome(int64_t value);

    // Spends `price` from money or crystals when the balance covers it; a refused purchase
    // (price above the balance, or a negative price) changes nothing.
    static bool TrySpendMoney(int64_t price);
    static bool TrySpendGem(int64_t price);

    // balance + amount, held to the 64-bit range.
    static int64_t SaturatingAdd(int64_t balance, int64_t amount);
    // value * factor, held to the 64-bit range.
    static int64_t SaturatingMultiply(int64_t value, int64_t factor);
};

}  // namespace Tollerby
