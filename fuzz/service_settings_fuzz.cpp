// The services settings file (keys and addresses).
#include "fuzz_support.hpp"
#include "platform/services/service_settings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Scratch();  // quiet log
    std::string problems;
    (void)engine::services::ParseServiceSettings(fuzz::Text(data, size), problems);
    return 0;
}
