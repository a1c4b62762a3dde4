// The settings server's reply and the cached copy of an earlier reply, read as the service reads
// them and every value asked as each type the game asks for.
#include "fuzz_support.hpp"
#include "platform/services/desktop_remote_config.hpp"

namespace {
void AskEveryType(const engine::Json& values) {
    for (const auto& item : values.items()) {
        const engine::services::ConfigValue v{item.value(), engine::services::ConfigValue::Source::Remote};
        (void)v.AsBool();
        (void)v.AsDouble();
        (void)v.AsLong();
        (void)v.AsString();
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Scratch();  // quiet log
    const std::string text = fuzz::Text(data, size);
    std::string error;
    if (const auto reply = engine::services::ParseRemoteConfigReply(text, error)) AskEveryType(*reply);
    if (const auto cache = engine::services::ParseRemoteConfigCache(text)) {
        AskEveryType(cache->values);
        (void)engine::services::CacheIsFresh(*cache, 0, 3600.0);
        (void)engine::services::CacheIsFresh(*cache, INT64_MAX, 3600.0);
        (void)engine::services::CacheIsFresh(*cache, INT64_MIN, 3600.0);
    }
    return 0;
}
