#pragma once
// The kind enumerations of the economy. They are stored as 32-bit integers everywhere, in the
// saved record too, so their values must never change; a stored number that is not a member
// marks a record as out of date.

#include <cstdint>
#include <optional>
#include <string_view>

namespace Tollerby {

// Permanent upgrades, kept across stations.
enum class UpgradeKind : int32_t {
    Station = 0,
    TrainSelect = 1,
    WorkerTier = 2,
    UnitIncome = 3,
    OfflineEarning = 4
};
// Upgrades of the current build crew.
enum class InGameUpgradeKind : int32_t { WorkerCount = 0, WorkerSpeed = 1, Package = 2 };
// Hireable assistants of the builders.
enum class SupporterKind : int32_t { MegaphoneMan = 0, WorkerDog = 1, MedivacDrone = 2 };
// One-shot tutorials already shown.
enum class TutorialKind : int32_t { Fix = 0 };
// Icon and effect of a build-progress reward.
enum class ProgRewardKind : int32_t { WorkerDog = 0, MoneyDrone = 1, Megaphone = 2, Gem = 3 };

// Number of members of each enumeration; members run 0 .. count - 1.
template <class E>
constexpr int32_t KindCount();
template <>
constexpr int32_t KindCount<UpgradeKind>() {
    return 5;
}
template <>
constexpr int32_t KindCount<InGameUpgradeKind>() {
    return 3;
}
template <>
constexpr int32_t KindCount<SupporterKind>() {
    return 3;
}
template <>
constexpr int32_t KindCount<TutorialKind>() {
    return 1;
}
template <>
constexpr int32_t KindCount<ProgRewardKind>() {
    return 4;
}

// True when `value` is a defined member of E.
template <class E>
constexpr bool IsDefinedKind(E value) {
    const auto n = static_cast<int32_t>(value);
    return n >= 0 && n < KindCount<E>();
}

// Member names as authored in content files ("TrainSelect"); empty for an undefined value.
std::string_view KindName(UpgradeKind kind);
std::string_view KindName(InGameUpgradeKind kind);
std::string_view KindName(SupporterKind kind);
std::string_view KindName(TutorialKind kind);
std::string_view KindName(ProgRewardKind kind);

// The member with the given name, if any.
template <class E>
std::optional<E> KindFromName(std::string_view name) {
    for (int32_t i = 0; i < KindCount<E>(); ++i)
        if (KindName(static_cast<E>(i)) == name) return static_cast<E>(i);
    return std::nullopt;
}

}  // namespace Tollerby
