// A buy button: what it shows after Init, when it may be pressed, and the "button active"
// sound as the wallet reaches the price.

#include "ui/upgrade_button.hpp"

#include <gtest/gtest.h>

#include "ui/panel_fixture.hpp"

namespace Tollerby::Ui {
namespace {

class UpgradeButtonTest : public testing::PanelFixture {
protected:
    UpgradeButtonTest() {
        engine::SceneObject& root = Add("Root", {});
        b = MakeButton("Buy", root, {0, 0});
    }
    testing::BuiltButton b;
};

// Init takes the level owned, the maximum and the price. The text shows the next level, so 4 reads
// 5, and at 10 of 10 the two indicators swap.
TEST_F(UpgradeButtonTest, InitShowsLevelPlusOneThePriceAndTheIndicators) {
    b.upgrade->Init(4, 10, 12'500);
    EXPECT_EQ(b.level->text, "5");
    EXPECT_EQ(b.price->text, "12.5K");
    EXPECT_EQ(b.upgrade->Price(), 12'500);
    EXPECT_TRUE(b.notMax->activeSelf());
    EXPECT_FALSE(b.max->activeSelf());

    b.upgrade->Init(10, 10, 0);
    EXPECT_FALSE(b.notMax->activeSelf());
    EXPECT_TRUE(b.max->activeSelf());
}

TEST_F(UpgradeButtonTest, AHeldBackButtonShowsItsMaximumIndicators) {
    // A maximum of -1 lies below level 0, so the button already counts as maxed and a wallet of a
    // million does not open it.
    b.upgrade->Init(0, -1, 15);
    EXPECT_TRUE(b.max->activeSelf());
    EXPECT_FALSE(b.notMax->activeSelf());
    save().money = 1'000'000;
    Settle();
    EXPECT_FALSE(b.button->interactable());
}

struct WalletCase {
    const char* name;
    int32_t level, maxLevel;
    int64_t price, money, gem;
    bool gold;
    bool interactable;
};

class UpgradeButtonWallet : public UpgradeButtonTest, public ::testing::WithParamInterface<WalletCase> {};

// isGold decides which balance is compared with the price: with 1,000 money and 49 gems, a price
// of 50 in gems keeps the button closed.
TEST_P(UpgradeButtonWallet, IsInteractableOnlyBelowTheMaximumWithThePriceInItsWallet) {
    const WalletCase& c = GetParam();
    b.upgrade->isGold = c.gold;
    save().money = c.money;
    save().gem = c.gem;
    b.upgrade->Init(c.level, c.maxLevel, c.price);
    Settle();
    EXPECT_EQ(b.button->interactable(), c.interactable);
}

// PastTheMaximum has a price of 0, so the level alone must close the button. Cut to 32 bits,
// 5,000,000,000 would become 705,032,704 and look affordable to a wallet of 4,999,999,999.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpgradeButtonWallet,
    ::testing::Values(WalletCase{"ExactlyThePrice", 0, 3, 100, 100, 0, true, true},
                      WalletCase{"OneShort", 0, 3, 100, 99, 0, true, false},
                      WalletCase{"MaxedWithAFullWallet", 3, 3, 100, 1'000'000'000'000, 0, true, false},
                      WalletCase{"PastTheMaximum", 5, 3, 0, 1'000, 0, true, false},
                      WalletCase{"CrystalsPayNotMoney", 0, 3, 50, 1'000, 49, false, false},
                      WalletCase{"CrystalsEnough", 0, 3, 50, 0, 50, false, true},
                      WalletCase{"PriceBeyond32Bits", 0, 3, 5'000'000'000, 4'999'999'999, 0, true, false}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(UpgradeButtonTest, ReachingThePricePlaysTheActiveSoundOnceAndAgainAfterFallingBelow) {
    save().money = 0;
    b.upgrade->Init(0, 3, 100);
    int affordableEvents = 0;
    b.upgrade->onBecameAffordable.AddListener([&] { ++affordableEvents; });
    Settle();
    EXPECT_FALSE(b.button->interactable());
    EXPECT_EQ(ActiveSoundCount(), 0u);

    save().money = 100;
    Settle();
    // One more frame with the price still in the wallet: sound and event belong to the moment the
    // price is reached, so both must stay at 1.
    world.Frame(1.0 / 60);
    EXPECT_TRUE(b.button->interactable());
    EXPECT_EQ(ActiveSoundCount(), 1u);
    EXPECT_EQ(affordableEvents, 1);

    // Falling to 40 arms the sound again; without this drop the second 100 would be no new
    // crossing.
    save().money = 40;
    Settle();
    EXPECT_FALSE(b.button->interactable());
    save().money = 100;
    Settle();
    EXPECT_EQ(ActiveSoundCount(), 2u);
    EXPECT_EQ(affordableEvents, 2);
}

TEST_F(UpgradeButtonTest, EveryPressPlaysTheClickSound) {
    save().money = 500;
    b.upgrade->Init(0, 3, 100);
    Settle();
    ASSERT_TRUE(ui.Click("Canvas/Root/Buy"));
    // Pressed again with no Settle between, so two quick presses must give two sounds.
    ASSERT_TRUE(ui.Click("Canvas/Root/Buy"));
    size_t clicks = 0;
    // Each comparison adds 1 only for the click's own clip, so other sounds such as the "button
    // active" one do not count.
    for (const auto& e : sounds->plays()) clicks += e.clip == "14 UI_Button";
    EXPECT_EQ(clicks, 2u);
}

}  // namespace
}  // namespace Tollerby::Ui
