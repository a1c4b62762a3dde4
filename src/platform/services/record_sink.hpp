#pragma once
// Where a desktop service puts what it receives: one JSON object per line in its file in the
// data folder, and, when a collector is set, the same record to the collector's uplink.
// Without a file (no writable data folder) the latest records are kept in memory for the run.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/content/json.hpp"
#include "platform/core/wall_clock.hpp"
#include "platform/services/collector_uplink.hpp"
#include "platform/services/json_lines_file.hpp"

namespace engine::services {

class RecordSink {
public:
    // `filePath` empty: memory only. `uplink` may be null.
    RecordSink(std::string service, std::string filePath, std::shared_ptr<CollectorUplink> uplink,
               std::shared_ptr<const IWallClock> clock);

    // Main thread. Adds "service" and "time" (Unix milliseconds) in front of the record's own
    // members, then writes it. False when the file could not take it. The record's members are
    // moved into the line written, not copied: a record is made for one write.
    bool Write(Json record);

    const std::string& filePath() const { return file_.path(); }
    // The latest records, when kept in memory.
    const std::deque<Json>& recentRecords() const { return recent_; }

    static constexpr size_t kMemoryRecords = 256;

private:
    std::string service_;
    JsonLinesFile file_;
    std::shared_ptr<CollectorUplink> uplink_;
    std::shared_ptr<const IWallClock> clock_;
    std::deque<Json> recent_;
};

}  // namespace engine::services
