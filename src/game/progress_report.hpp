#pragma once
// Prints what the running game holds, every few seconds of its clock, and what it has saved,
// for tools that check what survives a crash (tools/kill_soak.py compares these lines with what
// a restart loads):
//
//   "progress: 1767225612345 ms, level 3, blocks 120, money 5210, crystals 150"
//   "progress: saved at 1767225612 s, level 3, blocks 120, money 5210, crystals 150"
//
// The first kind: the wall clock the saved record is stamped with, in Unix milliseconds, and the
// level, the blocks built on the current station and the balances as they are in memory, saved
// or not; as soon as the game has started, then every `intervalSeconds`. The second: the record
// as the store holds it (its stamp in Unix seconds), once after each save, within the frame of the
// save or the next. Both are flushed at once, as the reader may kill the game the next moment.
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "platform/core/component.hpp"

namespace Tollerby {

class ProgressReport : public engine::Component {
public:
    double intervalSeconds = 1.0;
    // Where the lines go; stdout when not set.
    std::function<void(const std::string&)> report;

protected:
    void Update() override;

private:
    void Print(const std::string& line) const;
    int64_t nextMillis_ = std::numeric_limits<int64_t>::min();
    std::string lastStored_;
};

}  // namespace Tollerby
