/*
 * Checks that the debugger component holds the live save record and not a copy: an edit through it
 * changes the game at once but is stored only by its Save.
 */
#include "economy/save_debugger.hpp"

#include <gtest/gtest.h>

#include "economy_fixture.hpp"

namespace Tollerby {
namespace {

using testing::EconomyTest;

class SaveDebuggerTest : public EconomyTest {};

TEST_F(SaveDebuggerTest, HoldsTheCurrentRecordAndSavesIt) {
    auto& debugger = world.CreateObject("debug").AddComponent<SaveDebugger>();
    ASSERT_EQ(debugger.record.get(), &SaveState::Instance());
    debugger.record->gem = 77;
    EXPECT_FALSE(prefs->HasKey("Save"));
    debugger.Save();
    EXPECT_EQ(SaveState::FromStoredText(prefs->GetString("Save", "")).gem, 77);
}

}  // namespace
}  // namespace Tollerby
