/*
 * Turns a kind into its authored name by using its number as an index into a table. The tables
 * must list names in the order of the enumeration's values. KindFromName() compares against these
 * same strings, so a changed spelling affects both directions.
 */
#include "economy/kinds.hpp"

namespace Tollerby {

namespace {
template <class E, size_t N>
std::string_view NameAt(E kind, const std::string_view (&names)[N]) {
    const auto n = static_cast<int32_t>(kind);
    // For UpgradeKind, 2 gives "WorkerTier", while -1 and 5 are outside the table and give an
    // empty name.
    return n >= 0 && static_cast<size_t>(n) < N ? names[n] : std::string_view{};
}
}  // namespace

std::string_view KindName(UpgradeKind kind) {
    static constexpr std::string_view names[] = {"Station", "TrainSelect", "WorkerTier", "UnitIncome",
                                                 "OfflineEarning"};
    return NameAt(kind, names);
}

std::string_view KindName(InGameUpgradeKind kind) {
    static constexpr std::string_view names[] = {"WorkerCount", "WorkerSpeed", "Package"};
    return NameAt(kind, names);
}

std::string_view KindName(SupporterKind kind) {
    static constexpr std::string_view names[] = {"MegaphoneMan", "WorkerDog", "MedivacDrone"};
    return NameAt(kind, names);
}

std::string_view KindName(TutorialKind kind) {
    static constexpr std::string_view names[] = {"Fix"};
    return NameAt(kind, names);
}

std::string_view KindName(ProgRewardKind kind) {
    static constexpr std::string_view names[] = {"WorkerDog", "MoneyDrone", "Megaphone", "Gem"};
    return NameAt(kind, names);
}

}  // namespace Tollerby
