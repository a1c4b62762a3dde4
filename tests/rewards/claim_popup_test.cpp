// Claim popups: the coin stream, the amount text, the reward-offer claim's multiplier, one
// payment however the buttons are pressed, and the station claim that raises the level and
// saves. The coins are recorded where they would be launched; the stream is what is tested.

#include "rewards/claim_popup.hpp"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "platform/ui/text.hpp"
#include "ui/panel_fixture.hpp"

namespace Tollerby::Ui {
namespace {

// Stands in for a popup of any kind by overriding its virtual SpawnCoin, so the popup's own claim
// code runs unchanged while each coin is noted instead of paid.
template <class Base>
class Recording : public Base {
public:
    std::vector<int64_t> coins;
    // Runs parallel to `coins`: entry i is the frame in which coin i was launched.
    std::vector<int64_t> framesOfCoins;
    // The int64_t start value sets the type of the sum; a plain 0 would add up in int and could
    // overflow.
    int64_t Paid() const { return std::accumulate(coins.begin(), coins.end(), int64_t{0}); }

protected:
    void SpawnCoin(int64_t amount) override {
        Base::SpawnCoin(0);  // the popup's own bookkeeping (the glow), paying nothing
        coins.push_back(amount);
        framesOfCoins.push_back(this->world().time().frameCount);
    }
};

template <class Popup>
class ClaimFixture : public testing::PanelFixture {
protected:
    ClaimFixture() {
        engine::SceneObject& o = Add("Claim", {});
        // Switched off before its parts are added, so the popup starts closed and is opened by
        // Show.
        o.SetActive(false);
        claim = &AddButton("ClaimButton", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-150, -200}, {220, 90}},
                           &o);
        ad = &AddButton("AdClaimButton", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {150, -200}, {220, 90}},
                        &o);
        amount = &Add("Amount", {}, &o).template AddComponent<engine::ui::Text>();
        popup = &o.AddComponent<Recording<Popup>>();
        popup->claimButton.Reset(claim);
        popup->adClaimButton.Reset(ad);
        popup->amountText.Reset(amount);
        // Small round settings keep the sums in the tests easy: an amount is split over ten coins,
        // and the popup closes half a second after the last.
        popup->totalCoinCount = 10;
        popup->afterLastCoinDuration = 0.5f;
        popup->textScale = 1.5f;
        popup->textScaleDuration = 0.1f;
        popup->eventPlacement = "Test";
    }
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) world.Frame(1.0 / 60);
    }
    bool Open() const { return popup->sceneObject().activeSelf(); }

    Recording<Popup>* popup = nullptr;
    engine::ui::Button *claim = nullptr, *ad = nullptr;
    engine::ui::Text* amount = nullptr;
};

using ClaimPopupTest = ClaimFixture<ClaimPopup>;
using LevelClaimPopupTest = ClaimFixture<LevelClaimPopup>;
using BuildClaimPopupTest = ClaimFixture<BuildClaimPopup>;

TEST_F(ClaimPopupTest, NinetyFiveOverTenCoinsStreamsOneCoinPerFrameAndCountsTheTextDown) {
    popup->Show(95);
    EXPECT_TRUE(Open());
    EXPECT_EQ(amount->text, "95");
    // Goes through the UI by object path, so it also covers the link from the button to the claim.
    ASSERT_TRUE(ui.Click("Canvas/Claim/ClaimButton"));
    Run(0.3);
    // Integer division gives 95 / 10 = 9 per coin. Ten coins pay 90, and an eleventh carries the
    // remaining 5.
    ASSERT_EQ(popup->coins.size(), 11u);
    EXPECT_EQ(popup->coins.front(), 9);
    EXPECT_EQ(popup->coins.back(), 5);
    EXPECT_EQ(popup->Paid(), 95);
    for (size_t i = 1; i < popup->framesOfCoins.size(); ++i)
        EXPECT_EQ(popup->framesOfCoins[i], popup->framesOfCoins[i - 1] + 1);
    EXPECT_EQ(amount->text, "0");
    // The stream takes about 0.2 seconds and the wait 0.5, so the popup must be closed by 0.9.
    Run(0.6);
    EXPECT_FALSE(Open());
}

TEST_F(ClaimPopupTest, NothingToClaimSpawnsNoCoinAndClosesAfterTheWait) {
    popup->Show(0);
    popup->Claim();
    Run(0.3);
    EXPECT_TRUE(popup->coins.empty());
    // Without coins only the 0.5 second wait remains: open after 0.3, closed after 0.6.
    EXPECT_TRUE(Open());
    Run(0.3);
    EXPECT_FALSE(Open());
}

TEST_F(ClaimPopupTest, ANegativeAmountIsReportedPaysNothingAndCloses) {
    engine::log::Capture capture;
    popup->Show(-500);
    EXPECT_EQ(capture.Matching("a claim of -500 was offered").size(), 1u);
    EXPECT_EQ(amount->text, "0");
    // The offer claim multiplies the amount, so this also shows that the negative value was
    // replaced by zero and not just hidden in the text.
    popup->AdClaim();
    Run(1.0);
    EXPECT_TRUE(popup->coins.empty());
    EXPECT_FALSE(Open());
}

TEST_F(ClaimPopupTest, ASevenDigitAmountShowsItsDigitsInGroupsOfThree) {
    popup->Show(1'234'567);
    EXPECT_EQ(amount->text, "1,234,567");
}

TEST_F(ClaimPopupTest, BothButtonsInOneFramePayOnce) {
    popup->Show(100);
    world.Frame(1.0 / 60);
    popup->Claim();
    // The first press sets `claimed` and the second is ignored. Otherwise the offer's multiplied
    // payment and its event would show up as well.
    popup->AdClaim();
    EXPECT_TRUE(popup->claimed);
    Run(1.0);
    EXPECT_EQ(popup->Paid(), 100);
    EXPECT_EQ(DesignEvents(), (std::vector<std::string>{"RV:Test:Claim"}));
}

TEST_F(ClaimPopupTest, TheOfferClaimPulsesTheTextAndPaysTheMultipliedAmount) {
    popup->Show(40);
    ASSERT_TRUE(ui.Click("Canvas/Claim/AdClaimButton"));
    float peak = 1.0f;
    std::string shownAtPeak;
    for (int i = 0; i < 30; ++i) {
        world.Frame(1.0 / 60);
        const float s = amount->sceneObject().transform().localScale().x;
        // Only a strictly larger scale is recorded, so the text kept is the one from the first
        // frame at the peak.
        if (s > peak) {
            peak = s;
            shownAtPeak = amount->text;
        }
    }
    EXPECT_FLOAT_EQ(peak, 1.5f);
    // 40 × 3 = 120. The full amount at the peak shows that the count-down had not begun by then.
    EXPECT_EQ(shownAtPeak, "120");
    EXPECT_FLOAT_EQ(amount->sceneObject().transform().localScale().x, 1.0f);
    EXPECT_EQ(popup->Paid(), 120);
    EXPECT_EQ(DesignEvents(), (std::vector<std::string>{"RV:Test:AdClaim"}));
}

TEST_F(ClaimPopupTest, ShowingItAgainStopsTheRunningClaim) {
    popup->Show(1000);
    popup->Claim();
    world.Frame(1.0 / 60);
    // The number of coins already launched depends on timing, so it is recorded rather than
    // assumed.
    const size_t before = popup->coins.size();
    popup->Show(10);
    EXPECT_FALSE(popup->claimed);
    // Long enough for the rest of the old stream to arrive if Show had not stopped it.
    Run(0.5);
    EXPECT_EQ(popup->coins.size(), before);
    popup->Claim();
    Run(0.5);
    // Each coin of the first claim was worth 1000 / 10 = 100. Taking those away must leave exactly
    // the second claim's 10.
    EXPECT_EQ(popup->Paid() - 100 * static_cast<int64_t>(before), 10);
}

TEST_F(LevelClaimPopupTest, ClaimingCountsTheLevelOnceWhenTheStreamStarts) {
    save().claimedLevel = 4;
    popup->Show(300);
    popup->AdClaim();
    // Checked before any frame runs, so the level has to be counted inside the call itself.
    EXPECT_EQ(save().claimedLevel, 5);
    // A second press must not count another level, nor add 300 to the 300 × 3 = 900 being paid.
    popup->Claim();
    Run(1.5);
    EXPECT_EQ(save().claimedLevel, 5);
    EXPECT_EQ(popup->Paid(), 900);
}

TEST_F(BuildClaimPopupTest, TheOfferClaimOfAStationPaysThreeTimesRaisesTheLevelByOneAndSaves) {
    save().level = 6;
    save().buildingBlockCount = 120;
    popup->Show(1000);
    EXPECT_TRUE(claim->interactable());
    EXPECT_TRUE(ad->interactable());
    ASSERT_TRUE(ui.Click("Canvas/Claim/AdClaimButton"));
    EXPECT_FALSE(claim->interactable());
    Run(0.2);
    // At this point 0.2 seconds have passed, less than the 0.5 second wait alone.
    EXPECT_EQ(save().level, 6);  // the station counts only once the stream and the wait are over
    Run(1.0);
    EXPECT_EQ(popup->Paid(), 3000);
    EXPECT_EQ(save().level, 7);
    EXPECT_EQ(save().buildingBlockCount, 0);
    EXPECT_FALSE(Open());
    // Reads the state back from the stored preferences, so a level raised only in memory would
    // fail here.
    const SaveState stored = SaveState::FromStoredText(prefs->GetString(std::string(SaveState::SaveKey), ""));
    EXPECT_EQ(stored.level, 7);
    EXPECT_EQ(stored.buildingBlockCount, 0);
    // Pressing again on the closed popup changes nothing.
    popup->Claim();
    Run(1.5);
    EXPECT_EQ(save().level, 7);
}

TEST_F(BuildClaimPopupTest, TheGlowPulsesWithTheCrystalsAndFadesAfter) {
    engine::ui::Image& glow = AddImage("Glow", {}, &popup->sceneObject());
    popup->moneyGlow.Reset(&glow);
    popup->glowDownDuration = 2.0f;
    popup->Show(50);
    popup->Claim();
    // Stepped frame by frame to look at the glow while coins are still being launched: 50 over ten
    // coins needs ten frames. The recorder passes each coin on to the base class, which is what
    // lights the glow.
    world.Frame(1.0 / 60);
    world.Frame(1.0 / 60);
    EXPECT_GT(glow.color.a, 0.95f);
    Run(0.6);
    EXPECT_NEAR(glow.color.a, 0.6f, 1e-4f);
}

}  // namespace
}  // namespace Tollerby::Ui
