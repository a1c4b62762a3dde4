#include "ui/cash_display.hpp"

#include <gtest/gtest.h>

#include "economy/save_state.hpp"
#include "game/game.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/text.hpp"

namespace Tollerby::Ui {
namespace {

class CashDisplayTest : public ::testing::Test {
protected:
    CashDisplayTest() {
        world.MakeCurrent();
        Game::IsFullyLoading = true;
        engine::SceneObject& o = world.CreateObject("Cash");
        label = &o.AddComponent<engine::ui::Text>();
        display = &o.AddComponent<CashDisplay>();
    }
    void Frame() { world.Frame(1.0 / 60); }

    engine::World world;
    engine::ui::Text* label = nullptr;
    CashDisplay* display = nullptr;
};

TEST_F(CashDisplayTest, RewritesWhenAShownValueChangesAndReadsAFormatChangedLater) {
    SaveState& save = SaveState::Instance();
    save.money = 12500;
    save.gem = 7;
    display->format = "{0:U}";
    Frame();
    EXPECT_EQ(label->text, "12.5K");
    save.money = 2500000;
    Frame();
    EXPECT_EQ(label->text, "2.5M");
    // Crystals are not in this format: their change rewrites nothing.
    label->text = "kept";
    save.gem = 9;
    Frame();
    EXPECT_EQ(label->text, "kept");
    // A new format shows what it names at once, even with no value changed; "{01}" is crystals.
    display->format = "{0} and {01}, station {2}";
    Frame();
    EXPECT_EQ(label->text, "2500000 and 9, station 1");
    save.gem = 10;
    Frame();
    EXPECT_EQ(label->text, "2500000 and 10, station 1");
    display->format = "{{1}} {1}";
    Frame();
    EXPECT_EQ(label->text, "{1} 10");
}

}  // namespace
}  // namespace Tollerby::Ui
