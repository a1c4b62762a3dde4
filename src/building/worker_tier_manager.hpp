#pragma once
// The looks of every worker tier: a body mesh per tier and, per rank within a tier, the
// materials of that body. With R ranks per tier, every R levels of the worker tier upgrade
// bring a new body and the levels in between new colours.
//
// The looks are authored inline (`tiers`) or in a content table (`looks`, read when the
// component is created):
//   {"tiers": [{"mesh": "workers/Worker_T0",
//               "ranks": [{"materials": ["Character", "Crew_Cloth_Orange", "Crew_Hat_Orange"]}, ...]},
//              ...]}
// Every tier should have as many ranks as the first.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/content/field_codec.hpp"
#include "platform/core/component.hpp"

namespace Tollerby::Systems {

class WorkerTierManager : public engine::Component {
public:
    struct Rank {
        std::vector<std::string> materials;
    };
    struct Tier {
        std::string mesh;
        std::vector<Rank> ranks;
    };

    // ---- authored ----------------------------------------------------------------------------
    std::vector<Tier> tiers;
    // Content table of the tiers; empty to keep `tiers` as authored.
    std::string looks;

    // Ranks per tier (those of the first tier) times the number of tiers.
    int32_t TierCount() const;
    int32_t RankCount() const;

    // The look of raw tier `raw`, clamped into the table: group = raw div R, rank = raw mod R.
    // False (and nothing set) when no looks are authored. A raw tier beyond the table gives one
    // developer line per value and the last look.
    bool GetRankTier(int32_t raw, const std::string*& mesh, const std::vector<std::string>*& materials) const;

    // Reads the tiers from a looks table; false with a developer line when it is malformed.
    bool ReadLooks(const engine::Json& table, const std::string& where);

protected:
    void Awake() override;

private:
    mutable int32_t lastClampedRaw_ = -1;
};

}  // namespace Tollerby::Systems

namespace engine {
template <>
struct FieldCodec<Tollerby::Systems::WorkerTierManager::Rank> {
    static bool Read(const Json& j, Tollerby::Systems::WorkerTierManager::Rank& out, FieldContext& ctx,
                     std::string& err);
};
template <>
struct FieldCodec<Tollerby::Systems::WorkerTierManager::Tier> {
    static bool Read(const Json& j, Tollerby::Systems::WorkerTierManager::Tier& out, FieldContext& ctx,
                     std::string& err);
};
}  // namespace engine
