/*
 * Passes straight through to the flag that the hub's collection switch reads for its world.
 */
#include "services/analytics_collection.hpp"

#include "game/game_state.hpp"

void AnalyticsCollection::SetEnabled(bool enabled) {
    Tollerby::GameState::Current().analyticsCollection = enabled;
}

bool AnalyticsCollection::IsEnabled() {
    return Tollerby::GameState::Current().analyticsCollection;
}
