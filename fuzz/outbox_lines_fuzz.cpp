// A batch file of the collector outbox (or an analytics event file): JSON lines, read back and
// turned into the upload body.
#include "fuzz_support.hpp"
#include "platform/content/json.hpp"
#include "platform/services/json_lines_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string file = fuzz::WriteFile("outbox/batch-000000000001-fuzz.jsonl", fuzz::Text(data, size));
    size_t skipped = 0;
    engine::Json body = engine::Json::object();
    body["batchId"] = "000000000001-fuzz";
    body["events"] = engine::services::ReadJsonLines(file, &skipped);
    (void)engine::ToCompactJson(body);
    return 0;
}
