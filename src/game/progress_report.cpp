#include "game/progress_report.hpp"

#include <fmt/format.h>

#include <cstdio>

#include "economy/manager.hpp"
#include "economy/save_state.hpp"
#include "game/game.hpp"
#include "platform/storage/preference_store.hpp"

namespace Tollerby {

void ProgressReport::Update() {
    if (!Game::IsFullyLoading) return;
    // One read of one key a frame, and only in runs that ask for these lines.
    std::string stored = SaveState::Store().GetString(std::string(SaveState::SaveKey), "");
    if (stored != lastStored_) {
        lastStored_ = std::move(stored);
        const SaveState r = SaveState::FromStoredText(lastStored_);
        Print(fmt::format("progress: saved at {} s, level {}, blocks {}, money {}, crystals {}",
                          r.idle.idleLastUpdated, r.level, r.buildingBlockCount, r.money, r.gem));
    }
    // The clock the record's save stamp reads, so a line and a stamp compare directly.
    const int64_t now = SaveState::Clock().UnixMilliseconds();
    if (now < nextMillis_) return;
    nextMillis_ = now + static_cast<int64_t>(intervalSeconds * 1000.0);
    const SaveState& s = SaveState::Instance();
    Print(fmt::format("progress: {} ms, level {}, blocks {}, money {}, crystals {}", now, s.level,
                      s.buildingBlockCount, Manager::Money(), Manager::Gem()));
}

void ProgressReport::Print(const std::string& line) const {
    if (report) {
        report(line);
        return;
    }
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

}  // namespace Tollerby
