/*
 * Turns a raw tier number into a mesh name and a list of material names. The looks have two
 * levels: a tier holds a mesh and its ranks, and a rank holds materials, so raw numbers step
 * through one tier's ranks before moving to the next tier. Awake loads the table named by looks
 * through ReadLooks, which parses it with the two codecs, and GetRankTier then answers from the
 * stored tiers.
 */
#include "building/worker_tier_manager.hpp"

#include <algorithm>

#include "platform/content/resources.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace engine {

bool FieldCodec<Tollerby::Systems::WorkerTierManager::Rank>::Read(
    const Json& j, Tollerby::Systems::WorkerTierManager::Rank& out, FieldContext& ctx, std::string& err) {
    if (!j.is_object() || !j.contains("materials")) {
        err = "a rank needs \"materials\"";
        return false;
    }
    if (!FieldCodec<std::vector<std::string>>::Read(j["materials"], out.materials, ctx, err)) {
        err = "materials: " + err;
        return false;
    }
    return true;
}

bool FieldCodec<Tollerby::Systems::WorkerTierManager::Tier>::Read(
    const Json& j, Tollerby::Systems::WorkerTierManager::Tier& out, FieldContext& ctx, std::string& err) {
    if (!j.is_object() || !j.contains("mesh") || !j.contains("ranks")) {
        err = "a tier needs \"mesh\" and \"ranks\"";
        return false;
    }
    if (!FieldCodec<std::string>::Read(j["mesh"], out.mesh, ctx, err)) {
        err = "mesh: " + err;
        return false;
    }
    if (!FieldCodec<std::vector<Tollerby::Systems::WorkerTierManager::Rank>>::Read(j["ranks"], out.ranks, ctx,
                                                                                   err)) {
        err = "ranks: " + err;
        return false;
    }
    // GetRankTier divides by the first tier's rank count and clamps to each tier's last rank, so
    // an empty list would break both.
    if (out.ranks.empty()) {
        err = "ranks: a tier needs at least one rank";
        return false;
    }
    return true;
}

}  // namespace engine

namespace Tollerby::Systems {

void WorkerTierManager::Awake() {
    if (!looks.empty()) {
        const engine::Json* table = world().resources().LoadJson(looks);
        if (table) ReadLooks(*table, world().resources().FileFor(looks));
        // A missing file was reported by the loader; the authored tiers (if any) stay.
    }
    // Tested after the load, so it covers an empty table as well as a failed load with nothing
    // authored.
    if (tiers.empty())
        engine::log::Error("WorkerTierManager '{}': no tier looks authored", sceneObject().name());
}

// Parses into a local list and replaces tiers only at the end, so a false return leaves the
// earlier looks in place.
bool WorkerTierManager::ReadLooks(const engine::Json& table, const std::string& where) {
    engine::FieldContext ctx;
    std::string err;
    std::vector<Tier> read;
    if (!table.is_object() || !table.contains("tiers")) {
        engine::log::Error("{}: a tier looks table needs \"tiers\"", where);
        return false;
    }
    if (!engine::FieldCodec<std::vector<Tier>>::Read(table["tiers"], read, ctx, err)) {
        engine::log::Error("{}: tiers: {}", where, err);
        return false;
    }
    // The first tier's rank count is the stride for every tier; extra ranks in a longer tier can't
    // be selected.
    const size_t ranks = read.empty() ? 0 : read.front().ranks.size();
    for (size_t i = 1; i < read.size(); ++i)
        if (read[i].ranks.size() != ranks)
            engine::log::Warn("{}: tier {} has {} ranks, the first has {}; its missing ranks use its last",
                              where, i, read[i].ranks.size(), ranks);
    tiers = std::move(read);
    return true;
}

int32_t WorkerTierManager::RankCount() const {
    return tiers.empty() ? 0 : static_cast<int32_t>(tiers.front().ranks.size());
}

int32_t WorkerTierManager::TierCount() const {
    return RankCount() * static_cast<int32_t>(tiers.size());
}

// The returned pointers point into tiers and dangle once that list is replaced. On false, neither
// output is written.
bool WorkerTierManager::GetRankTier(int32_t raw, const std::string*& mesh,
                                    const std::vector<std::string>*& materials) const {
    const int32_t ranks = RankCount();
    const int32_t count = TierCount();
    if (count <= 0) return false;
    const int32_t clamped = std::clamp(raw, 0, count - 1);
    // Remembers the last excessive number, so repeated calls with it don't flood the log. Negative
    // numbers become 0 silently.
    if (raw > clamped && raw != lastClampedRaw_) {
        lastClampedRaw_ = raw;
        engine::log::Warn("WorkerTierManager: tier {} is beyond the {} looks authored; tier {} stands in",
                          raw, count, clamped);
    }
    // With two tiers of 3 ranks, raw 4 gives group 1, rank 1; raw 9 is clamped to 5, giving group
    // 1, rank 2.
    const int32_t group = std::clamp(clamped / ranks, 0, static_cast<int32_t>(tiers.size()) - 1);
    const Tier& t = tiers[static_cast<size_t>(group)];
    // Clamped to this tier's own ranks: if it has only 2, rank 2 becomes 1.
    const int32_t rank = std::clamp(clamped % ranks, 0, static_cast<int32_t>(t.ranks.size()) - 1);
    mesh = &t.mesh;
    materials = &t.ranks[static_cast<size_t>(rank)].materials;
    return true;
}

}  // namespace Tollerby::Systems
