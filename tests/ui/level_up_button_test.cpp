// The experience bar: levels reached at 30, 60 and 90 % of a station, the fill within a level,
// the cheapest next crew upgrade, and the bar giving way to the button while a level waits.

#include "ui/level_up_button.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "ui/panel_fixture.hpp"

namespace Tollerby::Ui {
namespace {

// One call and its result: progress is the share of the whole station built, fill the share of the
// current level.
struct FillCase {
    const char* name;
    int32_t playerLevel;
    float progress;
    float fill;
};

class ConvertProg2Exp : public ::testing::TestWithParam<FillCase> {};

// Levels end at 0.3, 0.6 and 0.9 of a station, so 0.45 is halfway through the second: (0.45 - 0.3)
// / 0.3 = 0.5. The last tenth of a station and the first 0.3 of the next form one level 0.4 long.
// So 0.95 gives 0.05 / 0.4 = 0.125, and 0.1 at player level 3 gives (0.1 + 0.1) / 0.4 = 0.5. At
// player level 0 there is no tenth to carry over, and 0.15 gives 0.15 / 0.3 = 0.5.
TEST_P(ConvertProg2Exp, GivesTheFillWithinTheCurrentLevel) {
    const FillCase& c = GetParam();
    EXPECT_NEAR(LevelUpButton::ConvertProg2Exp(c.progress, c.playerLevel), c.fill, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConvertProg2Exp,
                         ::testing::Values(FillCase{"FirstStationStartsItsLevelAtZero", 0, 0.15f, 0.5f},
                                           FillCase{"LaterStationContinuesTheSpanningLevel", 3, 0.1f, 0.5f},
                                           FillCase{"LastTenthBeginsTheSpanningLevel", 0, 0.95f, 0.125f},
                                           FillCase{"SecondLevel", 0, 0.45f, 0.5f},
                                           FillCase{"ThirdLevel", 5, 0.75f, 0.5f},
                                           FillCase{"AtThirtyPercentStillTheFirstLevel", 2, 0.3f, 1.0f},
                                           FillCase{"FullStation", 2, 1.0f, 0.25f}),
                         [](const auto& tc) { return std::string(tc.param.name); });

struct ExpCase {
    const char* name;
    int32_t station, done, count;
    int32_t level;
};

class ExpLevelOf : public ::testing::TestWithParam<ExpCase> {};

// Three levels for each earlier station plus the thresholds passed in this one: 30 of 40 blocks is
// 0.75, past 0.3 and 0.6, so station 2 gives 6 + 2 = 8. A threshold must be exceeded, not just
// met, so 12 of 40 gives none. A station of three blocks gives all three levels with its first
// block.
TEST_P(ExpLevelOf, CountsTheLevelsReachedOnTopOfThreePerStation) {
    const ExpCase& c = GetParam();
    EXPECT_EQ(LevelUpButton::ExpLevelOf(c.station, c.done, c.count), c.level);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExpLevelOf,
                         ::testing::Values(ExpCase{"ThreeQuartersOfStationTwo", 2, 30, 40, 8},
                                           ExpCase{"TenBlocksMeasuredAgainstEight", 4, 10, 10, 15},
                                           ExpCase{"NothingBuilt", 1, 0, 40, 3},
                                           ExpCase{"ExactlyThirtyPercentIsNotYetALevel", 0, 12, 40, 0},
                                           ExpCase{"JustPastNinety", 0, 37, 40, 3},
                                           ExpCase{"FewerThanFourBlocksBuiltOne", 0, 1, 3, 3},
                                           ExpCase{"FewerThanFourBlocksNoneBuilt", 0, 0, 3, 0}),
                         [](const auto& tc) { return std::string(tc.param.name); });

// Builds the bar and the button panel as siblings under one root, as the component shows one in
// place of the other.
class LevelUpButtonTest : public testing::PanelFixture {
protected:
    LevelUpButtonTest() {
        engine::SceneObject& root = Add("Exp", {});
        // The root stays inactive until every reference is set, so the component does not start
        // half wired.
        root.SetActive(false);
        fill = &AddImage("Fill", {}, &root);
        bar = &Add("Bar", {}, &root);
        buttonPanel = &Add("ButtonPanel", {}, &root);
        engine::ui::Button& b = AddButton("LevelUp", {}, buttonPanel);
        pivot = &Add("Pivot", {}, &b.sceneObject());
        text = &Add("Text", {}, &root).AddComponent<engine::ui::Text>();
        level = &root.AddComponent<LevelUpButton>();
        level->levelUpBtn.Reset(&b);
        level->levelUpFill.Reset(fill);
        level->expPanel.Reset(bar);
        level->levelUpPanel.Reset(buttonPanel);
        level->levelUpText.Reset(text);
        level->scalePivot.Reset(pivot);
        level->scale = 1.2f;
        level->speed = 1.0f;
        root.SetActive(true);
    }
    LevelUpButton* level = nullptr;
    engine::ui::Image* fill = nullptr;
    engine::ui::Text* text = nullptr;
    engine::SceneObject *bar = nullptr, *buttonPanel = nullptr, *pivot = nullptr;
};

// SetFillAmount does the swap as well as the fill: a level waits when the reached level, 0 here,
// is above claimedLevel. That is why the same call with -1 claimed gives the other picture.
TEST_F(LevelUpButtonTest, AWaitingLevelSwapsTheBarForTheButtonUntilItIsClaimed) {
    // No station is loaded: the level is that of an empty station 0, so nothing waits.
    save().claimedLevel = 0;
    level->SetFillAmount(0.15f);
    EXPECT_NEAR(fill->fillAmount(), 0.5f, 1e-5f);
    EXPECT_EQ(text->text, "Lv 0");
    EXPECT_TRUE(bar->activeSelf());
    EXPECT_FALSE(buttonPanel->activeSelf());

    save().claimedLevel = -1;  // a level reached and not yet claimed
    level->SetFillAmount(0.15f);
    EXPECT_FALSE(bar->activeSelf());
    EXPECT_TRUE(buttonPanel->activeSelf());
}

TEST_F(LevelUpButtonTest, ProgressOutsideTheBarIsClampedAndAnUndefinedOneReadsAsFull) {
    level->SetFillAmount(-2.0f);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.0f);
    // NaN compares false with every number, so its outcome is pinned here: it counts as progress
    // 1, and (1 - 0.9) / 0.4 = 0.25.
    level->SetFillAmount(std::nanf(""));
    EXPECT_NEAR(fill->fillAmount(), 0.25f, 1e-5f);
}

TEST_F(LevelUpButtonTest, TheButtonPulsesWhileShown) {
    world.Frame(1.0 / 60);
    // At speed 1 a pulse lasts one second, so 15 frames of 1/60 s make the quarter, and the scale
    // reached there is the fixture's 1.2.
    for (int i = 0; i < 15; ++i) world.Frame(1.0 / 60);  // a quarter period: the peak
    EXPECT_NEAR(pivot->transform().localScale().x, 1.2f, 0.01f);
    // Only the panel is hidden. The component sits on the root, which stays active, so it must
    // itself stop moving the pivot.
    buttonPanel->SetActive(false);
    const float held = pivot->transform().localScale().x;
    for (int i = 0; i < 10; ++i) world.Frame(1.0 / 60);
    EXPECT_FLOAT_EQ(pivot->transform().localScale().x, held);
}

// Each kind is priced at its saved level and the lowest wins, here 30 against 40. The ceiling is
// also the answer for an empty list and for a lone price above it.
TEST_F(LevelUpButtonTest, CheapestPriceTakesTheLowestNextLevelAndNeverMoreThanTheCeiling) {
    save().inGameUpgrades.Set(InGameUpgradeKind::WorkerCount, 2);  // 40
    save().inGameUpgrades.Set(InGameUpgradeKind::WorkerSpeed, 1);  // 30 (the last level)
    EXPECT_EQ(LevelUpButton::CheapestPrice({InGameUpgradeKind::WorkerCount, InGameUpgradeKind::WorkerSpeed}),
              30);
    EXPECT_EQ(LevelUpButton::CheapestPrice({}), LevelUpButton::CheapestPriceCeiling);
    UpgradeManager::InGamePrices[InGameUpgradeKind::Package] = {5'000'000};
    EXPECT_EQ(LevelUpButton::CheapestPrice({InGameUpgradeKind::Package}),
              LevelUpButton::CheapestPriceCeiling);
}

}  // namespace
}  // namespace Tollerby::Ui
