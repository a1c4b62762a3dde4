#include "platform/services/record_sink.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/services/service_test_support.hpp"

using engine::Json;
using engine::services::ReadJsonLines;
using engine::services::RecordSink;

namespace {

class StoppedClock final : public engine::IWallClock {
public:
    int64_t UnixSeconds() const override { return 1'700'000'000; }
    int64_t UnixMilliseconds() const override { return 1'700'000'000'123; }
    engine::LocalDateTime LocalNow() const override { return {}; }
};

struct LineCase {
    const char* name;
    Json record;
    // The line written, as text: the sink's members first, then the record's in its own order.
    std::string line;
};

const std::vector<LineCase>& LineCases() {
    static const std::vector<LineCase> cases = {
        {"AFlatRecord", Json{{"type", "design"}, {"path", "Game:Upgrade"}, {"value", 2}},
         R"({"service":"design","time":1700000000123,"type":"design","path":"Game:Upgrade","value":2})"},
        {"ANestedRecord",
         Json{{"type", "event"},
              {"name", "BuildStart"},
              {"parameters", Json{{"level", "3"}, {"money", "10"}}}},
         R"({"service":"design","time":1700000000123,"type":"event","name":"BuildStart",)"
         R"("parameters":{"level":"3","money":"10"}})"},
        {"ARecordNamingTheServiceItself", Json{{"type", "connect"}, {"service", "other"}},
         R"({"service":"other","time":1700000000123,"type":"connect"})"},
        {"AnEmptyRecord", Json::object(), R"({"service":"design","time":1700000000123})"},
    };
    return cases;
}

}  // namespace

class RecordSinkLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(RecordSinkLines, PutsTheServiceAndTimeInFrontOfTheRecordsMembers) {
    const LineCase& c = GetParam();
    auto clock = std::make_shared<StoppedClock>();
    testing_support::TempFolder folder("record-sink");
    RecordSink inFile("design", folder / "design.jsonl", nullptr, clock);
    RecordSink inMemory("design", "", nullptr, clock);

    Json kept = c.record;
    ASSERT_TRUE(inFile.Write(c.record));
    ASSERT_TRUE(inMemory.Write(c.record));
    EXPECT_EQ(c.record, kept) << "a record handed over as a copy is left as it was";

    const std::vector<Json> lines = ReadJsonLines(inFile.filePath());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].dump(), c.line);
    ASSERT_EQ(inMemory.recentRecords().size(), 1u);
    EXPECT_EQ(inMemory.recentRecords().back().dump(), c.line);
}

INSTANTIATE_TEST_SUITE_P(Records, RecordSinkLines, ::testing::ValuesIn(LineCases()),
                         [](const ::testing::TestParamInfo<LineCase>& p) { return p.param.name; });
