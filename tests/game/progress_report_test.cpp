/*
 * Boots a game from a saved record and attaches a reporter whose callback collects its text lines,
 * then counts them by kind. A save line starts with "progress: saved at ", and a beat is a line
 * with " ms, " in it. Game time, unsaved income and an explicit save follow one another in a
 * single test, so each expected count builds on the ones before.
 */
#include "game/progress_report.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/manager.hpp"
#include "economy/save_state.hpp"
#include "game/game_fixture.hpp"

namespace Tollerby::game_test {
namespace {

class ProgressReportTest : public GameTest {
protected:
    std::vector<std::string> lines;
    // rfind with position 0 can match only at the start, so this is a prefix test; each match adds
    // 1.
    size_t Count(const std::string& prefix) const {
        size_t n = 0;
        for (const std::string& l : lines) n += l.rfind(prefix, 0) == 0;
        return n;
    }
    // Save lines share the "progress: " prefix, so " ms, " is what keeps them out of this count.
    size_t Beats() const {
        size_t n = 0;
        for (const std::string& l : lines)
            n += l.rfind("progress: ", 0) == 0 && l.find(" ms, ") != std::string::npos;
        return n;
    }
};

// What a crash soak needs: the live state on the record's clock, and each save exactly once.
TEST_F(ProgressReportTest, ReportsTheLiveStateEverySecondAndEachSaveOnce) {
    SavedRecord([](SaveState& s) {
        s.level = 4;
        s.money = 500;
    });
    ASSERT_TRUE(Boot());
    auto& report = world.CreateObject("ProgressReport").AddComponent<ProgressReport>();
    report.report = [this](const std::string& line) { lines.push_back(line); };
    Frames(2);  // added during a tick, it starts with the next frame
    ASSERT_EQ(Count("progress: saved at "), 1u) << "the record the store holds";
    ASSERT_EQ(Beats(), 1u);
    EXPECT_EQ(Count("progress: " + std::to_string(kNow)), 1u) << "on the record's clock";
    EXPECT_NE(lines.back().find(", level 4, blocks 0, money 500, crystals 0"), std::string::npos)
        << lines.back();

    Manager::MoneyIncome(250);  // earned, not yet saved
    // A little over one second lets exactly one more beat fall due, not two.
    Seconds(1.1);
    ASSERT_EQ(Beats(), 2u) << testing::PrintToString(lines);
    EXPECT_NE(lines.back().find(", money 750,"), std::string::npos) << lines.back();
    EXPECT_EQ(Count("progress: saved at "), 1u) << "nothing new was saved";

    SaveState::SaveInstance();
    Frames(3);
    ASSERT_EQ(Count("progress: saved at "), 2u) << "once per save";
    // A beat may follow the save line, so the whole list is searched instead of lines.back().
    bool found = false;
    for (const std::string& l : lines)
        found =
            found || (l.rfind("progress: saved at ", 0) == 0 && l.find(", money 750,") != std::string::npos);
    EXPECT_TRUE(found) << "the save as the store holds it";
}

}  // namespace
}  // namespace Tollerby::game_test
