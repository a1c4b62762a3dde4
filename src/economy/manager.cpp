/*
 * Adds to and spends from the two balances held in the current SaveState. Balance reads and writes
 * go through SaveState::Instance(), which may load the record first, and change it in memory only,
 * so a caller must save for the change to last.
 */
#include "economy/manager.hpp"

#include <limits>

#include "economy/save_state.hpp"

namespace Tollerby {

int64_t Manager::SaturatingAdd(int64_t balance, int64_t amount) {
    int64_t sum = 0;
    if (!__builtin_add_overflow(balance, amount, &sum)) return sum;
    // Overflow needs both operands on the same side of zero, so the sign of `amount` picks the
    // end.
    return amount > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

int64_t Manager::SaturatingMultiply(int64_t value, int64_t factor) {
    int64_t product = 0;
    if (!__builtin_mul_overflow(value, factor, &product)) return product;
    return (value < 0) != (factor < 0) ? std::numeric_limits<int64_t>::min()
                                       : std::numeric_limits<int64_t>::max();
}

int64_t Manager::Money() {
    return SaveState::Instance().money;
}
void Manager::SetMoney(int64_t value) {
    SaveState::Instance().money = value;
}
int64_t Manager::Gem() {
    return SaveState::Instance().gem;
}
void Manager::SetGem(int64_t value) {
    SaveState::Instance().gem = value;
}

void Manager::MoneyIncome(int64_t value) {
    // With two income boosts running, Count() is 3, so a value of 10 adds 30.
    SetMoney(SaturatingAdd(Money(), SaturatingMultiply(value, IncomeBoost.Count())));
}

void Manager::GemIncome(int64_t value) {
    SetGem(SaturatingAdd(Gem(), value));
}

namespace {
bool TrySpend(int64_t& balance, int64_t price) {
    if (price < 0 || price > balance) return false;
    balance -= price;  // 0 <= price <= balance: cannot wrap
    return true;
}
}  // namespace

bool Manager::TrySpendMoney(int64_t price) {
    return TrySpend(SaveState::Instance().money, price);
}
bool Manager::TrySpendGem(int64_t price) {
    return TrySpend(SaveState::Instance().gem, price);
}

}  // namespace Tollerby
