#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct AppOptions {
    bool headless = false;
    int64_t frames = -1;  // -1: until quit (windowed) or 600 (headless)
    uint64_t seed = 1;
    std::string dataDir;
    std::string contentDir;
    int64_t startUnixSeconds = -1;
    std::string screenshotPath;  // set: render offscreen after the frames, write this PNG
    int previewStation = -1;     // set: show this station complete instead of the game
    bool autoplay = false;       // the game plays itself and prints a line per station
    bool noDraw = false;         // headless: skip the renderer and the UI draw list
    double progressSeconds = 0;  // > 0: a line of the game's progress every so many clock seconds
    // The base scene to start; developer scenes (CrewShowcase) serve look checks.
    std::string scene = "GameWithLoad";
    int windowWidth = 1280, windowHeight = 720;
    // Pixels outside the safe area at the left, bottom, right and top (a phone's notch).
    std::vector<int> safeArea;
};

// Boots the base scene and runs the frame driver; returns the process exit code.
int RunGame(const AppOptions& options);
