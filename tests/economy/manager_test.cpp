/*
 * Checks the money and gem balances, which are kept in the current save record and reached through
 * static functions. Income is added with saturation, money alone being multiplied by running
 * boosts, and spending either takes the full price or changes nothing.
 */
#include "economy/manager.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "economy_fixture.hpp"

namespace Tollerby {
namespace {

using testing::EconomyTest;

class ManagerTest : public EconomyTest {};

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

TEST_F(ManagerTest, BalancesLiveInTheCurrentRecord) {
    EXPECT_EQ(Manager::Money(), 10);
    Manager::SetMoney(12345);
    Manager::SetGem(7);
    EXPECT_EQ(SaveState::Instance().money, 12345);
    EXPECT_EQ(Manager::Money(), 12345);
    EXPECT_EQ(Manager::Gem(), 7);
}

TEST_F(ManagerTest, MoneyIncomeMeetsTheRunningIncomeBoosts) {
    const struct {
        int boosts;
        int64_t income, added;
    } cases[] = {{0, 25, 25}, {1, 25, 50}, {2, 25, 75}, {0, 0, 0}};
    for (const auto& c : cases) {
        // The boosts are static and would carry over from the row before, so they are cleared
        // first.
        Manager::IncomeBoost = {};
        // The factor is one plus the running boosts: two of them turn 25 into 75.
        for (int i = 0; i < c.boosts; ++i) Manager::IncomeBoost.Add();
        Manager::SetMoney(100);
        Manager::MoneyIncome(c.income);
        EXPECT_EQ(Manager::Money(), 100 + c.added) << c.boosts << " boosts";
    }
}

TEST_F(ManagerTest, CrystalsAreNeverMultiplied) {
    Manager::IncomeBoost.Add();
    Manager::IncomeBoost.Add();
    Manager::GemIncome(1000);
    EXPECT_EQ(Manager::Gem(), 1000);
}

TEST_F(ManagerTest, IncomeSaturatesInsteadOfWrapping) {
    Manager::SetMoney(kMax - 10);
    Manager::MoneyIncome(25);
    EXPECT_EQ(Manager::Money(), kMax);

    Manager::SetMoney(0);
    Manager::IncomeBoost.Add();
    // Doubled, this is one more than the largest 64-bit value, so the multiplication itself has to
    // saturate, not just the addition after it.
    Manager::MoneyIncome(kMax / 2 + 1);  // the boosted amount alone is past the range
    EXPECT_EQ(Manager::Money(), kMax);

    Manager::SetGem(kMax);
    Manager::GemIncome(1);
    EXPECT_EQ(Manager::Gem(), kMax);
}

TEST_F(ManagerTest, SaturatingArithmetic) {
    EXPECT_EQ(Manager::SaturatingAdd(kMax, 1), kMax);
    EXPECT_EQ(Manager::SaturatingAdd(kMin, -1), kMin);
    EXPECT_EQ(Manager::SaturatingAdd(5, -7), -2);
    EXPECT_EQ(Manager::SaturatingMultiply(kMax, 2), kMax);
    EXPECT_EQ(Manager::SaturatingMultiply(kMin, 3), kMin);
    // The sign decides the edge: a negative product that is too large ends at the minimum.
    EXPECT_EQ(Manager::SaturatingMultiply(-kMax, 3), kMin);
    EXPECT_EQ(Manager::SaturatingMultiply(12, 3), 36);
}

TEST_F(ManagerTest, PurchasesOfTheBalanceAndOfOneMore) {
    const struct {
        int64_t balance, price;
        bool bought;
        int64_t left;
    } cases[] = {
        {500, 500, true, 0},   {500, 501, false, 500},
        {500, 0, true, 500},   {500, -1, false, 500},  // a negative price would pay the player
        {kMax, kMax, true, 0},
    };
    // A refused purchase must leave the balance as it was, for both currencies.
    for (const auto& c : cases) {
        Manager::SetMoney(c.balance);
        Manager::SetGem(c.balance);
        EXPECT_EQ(Manager::TrySpendMoney(c.price), c.bought) << c.balance << " - " << c.price;
        EXPECT_EQ(Manager::Money(), c.left);
        EXPECT_EQ(Manager::TrySpendGem(c.price), c.bought);
        EXPECT_EQ(Manager::Gem(), c.left);
    }
}

}  // namespace
}  // namespace Tollerby
