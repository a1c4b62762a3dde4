#pragma once
// Remote settings with local defaults. Every read asks the remote-config service anew, so a
// value fetched and activated later is seen by the next read.

#include <cstdint>
#include <string>

class ABTest {
public:
    ABTest() = delete;

    // Seconds between interstitials; the one remote setting the game defines (default 90).
    static constexpr const char* TIME_INTERSTITIAL_INTERVAL = "time_interstitial_interval";

    // True once the defaults have been handed to the current remote-config service.
    static bool initialized();
    // Hands the defaults to the remote-config service the first time (again if the service set
    // was replaced); later calls do nothing.
    static void Initialize();

    static bool GetBool(const std::string& name);
    // The 64-bit value cut to 32 bits.
    static int32_t GetInt(const std::string& name);
    static double GetDouble(const std::string& name);
    static float GetFloat(const std::string& name);
};
