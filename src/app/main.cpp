// ramblewick: the game's executable. Windowed by default; --headless runs the same game with a
// fixed frame time and no window, for tests and simulation.

#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/game_app.hpp"

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // One heap for every thread. The loading thread reads and parses each station file and the
    // main thread frees it once the station stands; in a heap of the loading thread's own, that
    // memory would stay with the thread for the rest of the run (about 3 MB) instead of serving
    // the main thread's next objects.
    mallopt(M_ARENA_MAX, 1);
#endif
    AppOptions options;
    CLI::App cli{"Ramblewick: a train brings a crew of builders; they build a station, block by block."};
    cli.set_version_flag("--version", std::string("ramblewick ") + RAMBLEWICK_VERSION);
    cli.add_flag("--headless", options.headless, "Run without a window, with a fixed frame time");
    // Bounded, so a number beyond the range is refused rather than read as "for ever".
    cli.add_option("--frames", options.frames, "Stop after this many frames (headless default: 600)")
        ->check(CLI::Range(int64_t{0}, int64_t{1'000'000'000'000}));
    cli.add_option("--seed", options.seed, "Seed of the game's random numbers")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--data-dir", options.dataDir,
                   "Folder for the saved game and the log (default: XDG data home)");
    cli.add_option("--content-dir", options.contentDir, "Folder of the authored content");
    // The saved record keeps times as signed 32-bit Unix seconds: a start outside them is refused.
    cli.add_option("--start-time", options.startUnixSeconds,
                   "Headless only: the wall clock's start, in Unix seconds 0 to 2147483647 (default: now)")
        ->check(CLI::Range(int64_t{0}, int64_t{2147483647}));
    cli.add_option("--scene", options.scene, "Base scene to start (default: GameWithLoad)");
    cli.add_option("--screenshot", options.screenshotPath,
                   "Run the frames (--frames, default 1) in an offscreen window and write this PNG")
        ->excludes("--headless");
    cli.add_option("--preview-station", options.previewStation,
                   "Show station N complete and framed, for authoring (window, or --screenshot)")
        ->check(CLI::NonNegativeNumber);
    cli.add_flag("--no-draw", options.noDraw,
                 "Headless only: skip drawing (the renderer and the UI draw list), for long simulations")
        ->needs("--headless");
    cli.add_flag("--autoplay", options.autoplay,
                 "The game plays itself like a patient player and prints a line per finished station");
    cli.add_option("--report-progress", options.progressSeconds,
                   "Print the level, blocks and balances held in memory every SECONDS of the game's "
                   "clock (for crash soak tests)")
        ->check(CLI::Range(0.01, 3600.0));
    std::vector<int> size;
    cli.add_option("--window-size", size, "Window size in points: WIDTH HEIGHT (default: 1280 720)")
        ->expected(2)
        ->check(CLI::Range(64, 16384));
    cli.add_option("--safe-area", options.safeArea,
                   "Pixels outside the safe area, like a phone's notch: LEFT BOTTOM RIGHT TOP")
        ->expected(4)
        ->check(CLI::Range(0, 4096));
    CLI11_PARSE(cli, argc, argv);
    if (size.size() == 2) options.windowWidth = size[0], options.windowHeight = size[1];
    return RunGame(options);
}
