/*
 * Stamps each record with its service and time, then sends it to the file or, without a path, to a
 * bounded list in memory. The uplink, if set, gets the same line.
 */
#include "platform/services/record_sink.hpp"

#include <utility>

namespace engine::services {

RecordSink::RecordSink(std::string service, std::string filePath, std::shared_ptr<CollectorUplink> uplink,
                       std::shared_ptr<const IWallClock> clock)
    : service_(std::move(service)),
      file_(std::move(filePath)),
      uplink_(std::move(uplink)),
      clock_(clock ? std::move(clock) : std::make_shared<SystemWallClock>()) {}

bool RecordSink::Write(Json record) {
    Json line = Json::object();
    line["service"] = service_;
    line["time"] = clock_->UnixMilliseconds();
    // Assigned last, so a record's own "service" or "time" replaces the stamp.
    for (auto& [key, value] : record.items()) line[key] = std::move(value);

    bool written = true;
    if (file_.path().empty()) {
        recent_.push_back(line);
        // The 257th record pushes out the oldest.
        if (recent_.size() > kMemoryRecords) recent_.pop_front();
    } else {
        written = file_.Append(line);
    }
    // Queued even when the file write failed.
    if (uplink_) uplink_->Enqueue(line);
    return written;
}

}  // namespace engine::services
