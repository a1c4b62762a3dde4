#pragma once
// Whether the event-analytics service may collect data; switched on by the start-up loader.

class AnalyticsCollection {
public:
    static void SetEnabled(bool enabled) { Enabled() = enabled; }
    static bool IsEnabled() { return Enabled(); }

private:
    static bool& Enabled() {
        static bool enabled = false;
        return enabled;
    }
};
