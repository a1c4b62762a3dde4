#pragma once
// Whether the event-analytics service may collect data; switched on by the start-up loader.
// Kept per world in its game state (GameState::analyticsCollection); these read and write the
// current world's.

class AnalyticsCollection {
public:
    AnalyticsCollection() = delete;

    static void SetEnabled(bool enabled);
    static bool IsEnabled();
};
