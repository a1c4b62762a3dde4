#include "rewards/progress_reward_marker.hpp"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "building/supporter_manager.hpp"
#include "game/game_fixture.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/shine_effect.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_script.hpp"
#include "support/recording_component.hpp"
#include "ui/floating_ui.hpp"
#include "ui/hud_fixture.hpp"
#include "ui/ui_manager.hpp"

namespace Tollerby::Ui {
namespace {

// ---- the marker ------------------------------------------------------------------------------

// A marker with its four icons, each with a shine and a journal of its switching on and off,
// and the crystal badge.
class MarkerTest : public testing::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        engine::SceneObject& o = AddUi("Marker");
        o.SetActive(false);
        marker = &o.AddComponent<ProgressRewardMarker>();
        for (auto [field, name] :
             {std::pair{&marker->WorkerDogIcon, "Dog"}, std::pair{&marker->MoneyDroneIcon, "Drone"},
              std::pair{&marker->MegaphoneIcon, "Megaphone"}, std::pair{&marker->GemIcon, "Gem"}}) {
            engine::SceneObject& icon = AddUi(name, {}, glm::vec2(34.0f), &o);
            icon.SetActive(false);
            icon.AddComponent<engine::ui::ShineEffect>();
            auto& recorder = icon.AddComponent<testing_support::Recorder>();
            recorder.journal = &journal;
            recorder.tag = name;
            field->Reset(&icon);
        }
        engine::SceneObject& badge = AddUi("GemCount", {}, glm::vec2(30.0f), &o);
        badge.SetActive(false);
        marker->gemCountBadge.Reset(&badge);
        marker->gemCountText.Reset(
            &AddUi("Label", {}, glm::vec2(30.0f), &badge).AddComponent<engine::ui::Text>());
        marker->gemCountFormat = "x{0}";
        o.SetActive(true);
        // Each icon woken once, so the journal sees only the switching.
        for (const auto* icon :
             {&marker->WorkerDogIcon, &marker->MoneyDroneIcon, &marker->MegaphoneIcon, &marker->GemIcon}) {
            (*icon)->SetActive(true);
            (*icon)->SetActive(false);
        }
        journal.clear();
    }

    // The names of the icons switched on.
    std::string Shown() const {
        std::string s;
        for (const auto* icon :
             {&marker->WorkerDogIcon, &marker->MoneyDroneIcon, &marker->MegaphoneIcon, &marker->GemIcon})
            if ((*icon)->activeSelf()) s += (s.empty() ? "" : "+") + (*icon)->name();
        return s;
    }
    engine::ui::ShineEffect& ShineOf(const engine::Ref<engine::SceneObject>& icon) {
        return *icon->GetComponent<engine::ui::ShineEffect>();
    }

    ProgressRewardMarker* marker = nullptr;
    testing_support::Journal journal;
};

struct IconCase {
    const char* name;
    int64_t code;
    const char* shown;  // icons on, "+" between two
    const char* badge;  // the crystal count shown, "" when hidden
};

class MarkerIcons : public MarkerTest, public ::testing::WithParamInterface<IconCase> {};

TEST_P(MarkerIcons, EachCodeShowsItsKindsIconAlone) {
    const IconCase& c = GetParam();
    // From another icon, so the switch is seen too.
    marker->ActivateIcon(1);
    marker->ActivateIcon(c.code);
    EXPECT_EQ(Shown(), c.shown);
    const engine::SceneObject& badge = *marker->gemCountBadge;
    EXPECT_EQ(badge.activeSelf() ? marker->gemCountText->text : std::string(), c.badge);
    EXPECT_EQ(marker->currentIcon.get() != nullptr, std::string(c.shown) != "");
    EXPECT_EQ(marker->code(), c.code);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, MarkerIcons,
    ::testing::Values(IconCase{"WorkerDog", 1, "Dog", ""}, IconCase{"MoneyDrone", 2, "Drone", ""},
                      IconCase{"Megaphone", 3, "Megaphone", ""}, IconCase{"FourCrystals", 4, "Gem", "x4"},
                      IconCase{"ThirtyFiveCrystals", 35, "Gem", "x35"},
                      // Nothing is paid there, so nothing is promised.
                      IconCase{"Zero", 0, "", ""}, IconCase{"Negative", -3, "", ""}),
    [](const ::testing::TestParamInfo<IconCase>& param) { return std::string(param.param.name); });

TEST_F(MarkerTest, TheSameKindAgainLeavesItsIconAloneAndAnotherKindSwitchesOnce) {
    marker->ActivateIcon(2);
    ASSERT_EQ(journal, (testing_support::Journal{"Drone:OnEnable"}));
    marker->ActivateIcon(2);
    EXPECT_EQ(journal.size(), 1u) << "not hidden and shown again";
    // Crystals of another amount are the same icon: only the count changes.
    marker->ActivateIcon(6);
    marker->ActivateIcon(9);
    EXPECT_EQ(journal, (testing_support::Journal{"Drone:OnEnable", "Drone:OnDisable", "Gem:OnEnable"}));
    EXPECT_EQ(marker->gemCountText->text, "x9");
    EXPECT_TRUE(marker->CheckPrevIcon(ProgRewardKind::Gem));
    EXPECT_FALSE(marker->CheckPrevIcon(ProgRewardKind::WorkerDog));
    EXPECT_EQ(Shown(), "") << "a check for another kind hides them all";
}

TEST_F(MarkerTest, TheIconShinesEveryFreqSecondsWithOneSweepAcrossIt) {
    marker->freq = 2.5f;
    marker->shineDuration = 0.5f;
    marker->ActivateIcon(3);
    engine::ui::ShineEffect& shine = ShineOf(marker->MegaphoneIcon);
    // A sweep starts each time the factor leaves 0; it climbs until it parks again.
    int sweeps = 0, firstSweepFrame = -1;
    float last = 0.0f;
    for (int frame = 1; frame <= 9 * 60; ++frame) {
        Frames(1);
        const float f = shine.effectFactor;
        if (last == 0.0f && f > 0.0f) {
            ++sweeps;
            if (firstSweepFrame < 0) firstSweepFrame = frame;
        }
        if (f > 0.0f && last > 0.0f) {
            EXPECT_GT(f, last) << "one sweep, one way";
        }
        EXPECT_LT(f, 1.0f);
        last = f;
    }
    EXPECT_EQ(sweeps, 3) << "at 2.5, 5 and 7.5 s";
    EXPECT_NEAR(firstSweepFrame / 60.0, 2.5, 0.05);
    EXPECT_EQ(ShineOf(marker->WorkerDogIcon).effectFactor, 0.0f) << "only the icon shown shines";
}

TEST_F(MarkerTest, WithoutAnIconTheTimerRunsAndNothingShines) {
    marker->ActivateIcon(0);
    Frames(200);
    for (const auto* icon :
         {&marker->WorkerDogIcon, &marker->MoneyDroneIcon, &marker->MegaphoneIcon, &marker->GemIcon})
        EXPECT_EQ(ShineOf(*icon).effectFactor, 0.0f);
    EXPECT_LT(marker->timer, marker->freq + 0.02f);
}

// ---- the rewards in the game ---------------------------------------------------------------------

// The game and HUD scenes as they ship, building their station with a progressReward table the
// test writes. Blocks are completed one at a time, so every count is reported once.
class ProgressRewards : public game_test::GameTest {
protected:
    void StartBuilding(int32_t level = 0) {
        SavedRecord([level](SaveState& s) {
            s.level = level;
            s.tutorialLevel = level > 0 ? 3 : 0;
            s.labUnlockPopupShown = level > 0;
            s.workshopUnlockPopupShown = level > 0;
            s.tutorials.Set(TutorialKind::Fix, level > 0);  // no highlight holding the game still
        });
        ASSERT_TRUE(Boot());
        ASSERT_TRUE(RunToBuilding());
        hud = game->ui.get();
        ASSERT_NE(hud, nullptr);
        ASSERT_EQ(hud->progressRewards.size(), 3u);
    }
    // Sets the station's three entries and shows them, as a reload of the upgrades does.
    void Rewards(std::vector<int64_t> codes) {
        UpgradeManager::progressReward.get().assign(static_cast<size_t>(Game::Station()) * 3, 50);
        for (int64_t c : codes) UpgradeManager::progressReward.get().push_back(c);
        hud->UpdateProgRewardIcon();
    }
    ProgressRewardMarker& Marker(size_t i) {
        return *hud->progressRewards[i]->GetComponent<ProgressRewardMarker>();
    }
    std::string MarkersShown() const {
        std::string s;
        for (const auto& m : hud->progressRewards) s += m->activeSelf() ? '1' : '0';
        return s;
    }
    // Completes one block at a time until `done` blocks are built, a frame after each.
    void BuildUpTo(int32_t done) {
        Systems::Station* site = Current();
        for (int frame = 0; site->DoneCount() < done; ++frame) {
            ASSERT_LT(frame, 60 * 60) << "the build stands still at " << site->DoneCount();
            game->workers->Skip(1, false, false, false);
            Frame();
        }
    }
    int32_t Quarter() const { return Current()->Count() / 4; }
    size_t FlyingGems() const {
        size_t n = 0;
        const engine::SceneObject& root = hud->floatGemRoot->sceneObject();
        for (size_t i = 0; i < root.childCount(); ++i)
            if (const auto* gem = root.child(i)->GetComponent<FloatingGem>(); gem && !gem->hasArrived()) {
                EXPECT_EQ(gem->amount, 1) << "one crystal a flyer";
                ++n;
            }
        return n;
    }
    int32_t Owned(SupporterKind kind) const { return Save().supportersCount.Get(kind); }

    UiManager* hud = nullptr;
};

TEST_F(ProgressRewards, EachSupporterIsGrantedOnceAtItsQuarterAndItsMarkerFades) {
    StartBuilding();
    Rewards({1, 2, 3});
    EXPECT_EQ(MarkersShown(), "111");
    engine::log::Capture log;
    const int32_t q = Quarter();

    BuildUpTo(q - 1);
    EXPECT_EQ(Owned(SupporterKind::WorkerDog), 0) << "nothing before the mark";
    BuildUpTo(q);
    EXPECT_EQ(Owned(SupporterKind::WorkerDog), 1);
    EXPECT_EQ(MarkersShown(), "011");
    // The copy that fades in the marker's place shows the dog it gave.
    engine::SceneObject* fade = hud->progressRewards[0]->parent()->Find("MarkerFade");
    ASSERT_NE(fade, nullptr);
    EXPECT_TRUE(fade->GetComponent<ProgressRewardMarker>()->WorkerDogIcon->activeSelf());

    BuildUpTo(2 * q);
    BuildUpTo(3 * q + 1);
    EXPECT_EQ(MarkersShown(), "000");
    BuildUpTo(Current()->Count());
    EXPECT_EQ(Owned(SupporterKind::WorkerDog), 1);
    EXPECT_EQ(Owned(SupporterKind::MedivacDrone), 1);
    EXPECT_EQ(Owned(SupporterKind::MegaphoneMan), 1);
    EXPECT_EQ(log.Matching("get progression reward: ").size(), 3u);
    EXPECT_EQ(log.Matching("progression: 25%").size(), 1u);
    EXPECT_EQ(log.Matching("progression: 75%").size(), 1u);
    Seconds(1.0);
    EXPECT_EQ(hud->progressRewards[0]->parent()->Find("MarkerFade"), nullptr) << "the fading copies go";
}

TEST_F(ProgressRewards, CrystalsFlyOneByOneFromTheMarkerAndArriveInFull) {
    StartBuilding();
    Rewards({7, 5, 0});
    EXPECT_TRUE(Marker(1).GemIcon->activeSelf());
    EXPECT_EQ(Marker(1).gemCountText->text, "<b>5</b>");
    EXPECT_EQ(Marker(2).currentIcon.get(), nullptr) << "a reward of nothing shows no icon";
    const int32_t q = Quarter();
    BuildUpTo(q);
    const int64_t before = Manager::Gem();
    BuildUpTo(2 * q - 1);
    ASSERT_EQ(Manager::Gem(), before + 7) << "the first mark's seven crystals are in";
    const int64_t gems = Manager::Gem();

    glm::vec2 markerCentre(0.0f);
    ASSERT_TRUE(
        engine::ui::UiScript(world).CenterOf("Hud/Safe/BuildProgress/Bar/Markers/Marker1", markerCentre));
    BuildUpTo(2 * q);
    EXPECT_EQ(FlyingGems(), 5u);
    const engine::SceneObject& flying = hud->floatGemRoot->sceneObject();
    for (size_t i = 0; i < flying.childCount(); ++i)
        if (const auto* gem = flying.child(i)->GetComponent<FloatingGem>(); gem && !gem->hasArrived()) {
            // One frame of its burst away from the marker, nowhere near a corner of the screen.
            EXPECT_LT(glm::length(gem->screenPosition() - markerCentre), 120.0f) << "out of the marker";
        }
    EXPECT_EQ(Manager::Gem(), gems) << "paid on arrival, not before";
    ASSERT_TRUE(RunUntil([&] { return FlyingGems() == 0; }, 60 * 11));
    EXPECT_EQ(Manager::Gem(), gems + 5);

    BuildUpTo(3 * q);
    Seconds(0.5);
    EXPECT_EQ(Manager::Gem(), gems + 5) << "code 0 pays nothing";
    EXPECT_EQ(MarkersShown(), "000") << "but its marker still goes";
}

TEST_F(ProgressRewards, ABatchJumpingOverAQuarterPaysNothingForIt) {
    StartBuilding();
    Rewards({1, 4, 2});
    engine::log::Capture log;
    const int32_t q = Quarter();
    // A tap's batch from below the first mark to past it.
    BuildUpTo(q - 2);
    game->workers->Skip(3, false, false, false);
    Frame();
    EXPECT_EQ(MarkersShown(), "011") << "the mark passed is hidden";
    EXPECT_EQ(Owned(SupporterKind::WorkerDog), 0);
    EXPECT_TRUE(log.Matching("get progression reward").empty());
    EXPECT_EQ(hud->progressRewards[0]->parent()->Find("MarkerFade"), nullptr) << "no fade for it";
    // The next mark, landed on, pays.
    BuildUpTo(3 * q);
    EXPECT_EQ(Owned(SupporterKind::MedivacDrone), 1);
    EXPECT_EQ(log.Matching("get progression reward").size(), 2u);
}

TEST_F(ProgressRewards, TheMarkersShowTheIconsOfTheCurrentStation) {
    StartBuilding(4);
    ASSERT_EQ(Game::Station(), 4);
    // The shipped table: the icons at the build's start are station 4's three entries.
    for (size_t m = 0; m < 3; ++m) {
        const int64_t code = UpgradeManager::progressReward.get().at(4 * 3 + m);
        SCOPED_TRACE(::testing::Message() << "marker " << m << ", code " << code);
        EXPECT_EQ(Marker(m).code(), code);
        ASSERT_NE(Marker(m).currentIcon.get(), nullptr);
        const ProgRewardKind kind = ProgressRewardMarker::KindOf(code);
        const engine::Ref<engine::SceneObject>* expected =
            kind == ProgRewardKind::WorkerDog    ? &Marker(m).WorkerDogIcon
            : kind == ProgRewardKind::MoneyDrone ? &Marker(m).MoneyDroneIcon
            : kind == ProgRewardKind::Megaphone  ? &Marker(m).MegaphoneIcon
                                                 : &Marker(m).GemIcon;
        EXPECT_EQ(Marker(m).currentIcon.get(), expected->get());
    }
    // Another station's entries, once the upgrades reload; the hidden marker keeps its icon.
    const int64_t first = Marker(0).code();
    BuildUpTo(Quarter() + 1);
    Save().level = 7;
    Rewards({3, 1, 2});
    EXPECT_EQ(Marker(0).code(), first) << "hidden: left alone";
    EXPECT_EQ(Marker(1).code(), 1);
    EXPECT_EQ(Marker(2).code(), 2);
}

TEST_F(ProgressRewards, ATableShorterThanTheStationsPaysNothingAndShowsNoIcons) {
    StartBuilding(6);
    engine::log::Capture log;
    UpgradeManager::progressReward = {1, 2, 3};  // the first station only
    hud->UpdateProgRewardIcon();
    for (size_t m = 0; m < 3; ++m) EXPECT_EQ(Marker(m).currentIcon.get(), nullptr);
    const int64_t gems = Manager::Gem();
    BuildUpTo(Current()->Count());
    Seconds(1.0);
    EXPECT_EQ(Manager::Gem(), gems);
    for (int32_t k = 0; k < KindCount<SupporterKind>(); ++k)
        EXPECT_EQ(Owned(static_cast<SupporterKind>(k)), 0);
    EXPECT_EQ(MarkersShown(), "000");
    // One developer line says the table has no entry there, and nothing else goes wrong.
    EXPECT_EQ(log.Matching("progressReward has no entry").size(), 1u);
    EXPECT_EQ(log.CountErrors(), 1u);
}

}  // namespace
}  // namespace Tollerby::Ui
