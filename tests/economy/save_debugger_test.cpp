#include "economy/save_debugger.hpp"

#include <gtest/gtest.h>

#include "economy_fixture.hpp"
#include "platform/core/world.hpp"

namespace Tollerby {
namespace {

using testing::EconomyTest;

class SaveDebuggerTest : public EconomyTest {};

TEST_F(SaveDebuggerTest, HoldsTheCurrentRecordAndSavesIt) {
    engine::World world;
    SaveState::SetClock(&clock);  // the new world must not replace the test's clock
    auto& debugger = world.CreateObject("debug").AddComponent<SaveDebugger>();
    ASSERT_EQ(debugger.record.get(), &SaveState::Instance());
    debugger.record->gem = 77;
    EXPECT_FALSE(prefs->HasKey("Save"));
    debugger.Save();
    EXPECT_EQ(SaveState::FromStoredText(prefs->GetString("Save", "")).gem, 77);
}

}  // namespace
}  // namespace Tollerby
