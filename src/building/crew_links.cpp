/*
 * Supplies the HUD fallback, so callers of Hud never test for null, and the station index.
 */
#include "building/crew_links.hpp"

#include "economy/manager.hpp"
#include "economy/save_state.hpp"
#include "economy/upgrade_manager.hpp"

namespace Tollerby::Systems {

void PayAtOnceHud::SpawnMoney(const glm::vec3&, int64_t amount) {
    Manager::MoneyIncome(amount);
}

IBuildHud& CrewLinks::Hud() {
    static PayAtOnceHud standIn;  // holds nothing: one serves every world
    IBuildHud* h = hud.get();
    return h ? *h : standIn;
}

int32_t StationIndexNow() {
    const int32_t count = UpgradeManager::Counts().StationLength();
    if (count <= 0) return 0;
    // The remainder keeps the sign of level, so negatives are shifted up: with 4 stations, 9 gives
    // 1 and -1 gives 3.
    const int32_t index = SaveState::Instance().level % count;
    return index < 0 ? index + count : index;
}

}  // namespace Tollerby::Systems
