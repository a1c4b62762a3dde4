#pragma once
// Remote settings: local defaults, a fetched document that replaces them once activated, and
// typed reads. Reads never fail: an unknown name reads as false, 0 or "".

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/content/json.hpp"

namespace engine::services {

class ConfigValue {
public:
    enum class Source { Static, Default, Remote };
    ConfigValue() = default;
    ConfigValue(Json value, Source source) : value_(std::move(value)), source_(source) {}

    // Numbers, booleans and numeric or "true"/"false" texts convert; anything else reads as
    // false or 0.
    bool AsBool() const;
    int64_t AsLong() const;
    double AsDouble() const;
    std::string AsString() const;
    Source source() const { return source_; }

private:
    Json value_;
    Source source_ = Source::Static;
};

enum class FetchStatus { Success, Failure };
const char* ToText(FetchStatus status);

class IRemoteConfigService {
public:
    virtual ~IRemoteConfigService() = default;
    virtual void SetDefaults(const std::vector<std::pair<std::string, Json>>& defaults) = 0;
    // Fetches unless a document fetched less than `cacheExpirySeconds` ago is at hand; `onDone`
    // runs later on the main thread. A failure keeps the values in force.
    virtual void Fetch(double cacheExpirySeconds, std::function<void(FetchStatus)> onDone) = 0;
    // Makes the last fetched document the one in force; false when there was nothing new.
    virtual bool ActivateFetched() = 0;
    virtual ConfigValue GetValue(const std::string& name) const = 0;
};

}  // namespace engine::services
