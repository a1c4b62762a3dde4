/*
 * Checks that the game's class-level names, such as Manager, SaveState and UpgradeManager, work on
 * the state of the current world. A world becomes current when it is built, framed or given
 * MakeCurrent, so two worlds framed in turn must each find their own money, tables, screen and
 * stored record. Components make the calls inside Update, and the tests read the same names after
 * each frame or reach one world's state through GameState::Of. Further tests cover a fresh world,
 * a reset and the end of the Game object.
 */
#include "game/game_state.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "economy/manager.hpp"
#include "economy/save_state.hpp"
#include "economy/upgrade_manager.hpp"
#include "game/game.hpp"
#include "journey/station_manager.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/storage/preference_store.hpp"
#include "services/ab_test.hpp"
#include "services/analytics_collection.hpp"

namespace Tollerby {
namespace {

// Earns money every frame through the class-level names, as game code does, and notes the
// screen its world lays out for.
struct Earner : engine::Component {
    // Income before the boost: with a boost count of 2, a perFrame of 10 adds 20 each frame.
    int64_t perFrame = 0;
    int screenWidth = 0;
    void Update() override {
        Manager::MoneyIncome(perFrame);
        screenWidth = world().services().screen().width();
    }
};

struct Site {
    std::shared_ptr<engine::MemoryPreferenceStore> prefs = std::make_shared<engine::MemoryPreferenceStore>();
    engine::World world;
    Earner* earner = nullptr;
    Game* game = nullptr;

    Site(int64_t savedMoney, int64_t perFrame, int width, int height) {
        world.services().SetPreferences(prefs);
        world.services().screen().SetSize(width, height);
        SaveState saved;
        saved.money = savedMoney;
        // The record must be in the store before the Game component is added, so that the load
        // finds savedMoney there.
        prefs->SetString(std::string(SaveState::SaveKey), saved.ToStoredText());
        earner = &world.CreateObject("Earner").AddComponent<Earner>();
        earner->perFrame = perFrame;
        game = &world.CreateObject("Game").AddComponent<Game>();
    }
    // Decodes the text in the store rather than the live record, so it shows what SaveInstance has
    // really written.
    int64_t StoredMoney() const {
        return SaveState::FromStoredText(prefs->GetString(std::string(SaveState::SaveKey), "")).money;
    }
};

TEST(GameStateTest, TwoWorldsFramedInTurnKeepTheirOwnMoneyPreferencesAndScreen) {
    engine::log::Capture quiet;  // no upgrade tables here: the load says so
    Site a(100, 10, 1280, 720);
    Site b(5000, 1, 720, 1280);
    // Building b left b's world current; without this switch the boost below would go to b.
    a.world.MakeCurrent();
    Manager::IncomeBoost.Add();  // a's income doubles; b's does not
    for (int i = 0; i < 3; ++i) {
        a.world.Frame(1.0 / 60);
        EXPECT_EQ(Manager::Money(), 100 + 20 * (i + 1)) << "frame " << i;
        EXPECT_EQ(Game::Instance.get(), a.game);
        // Framing b also makes it current, so the same two names now answer for b.
        b.world.Frame(1.0 / 60);
        EXPECT_EQ(Manager::Money(), 5000 + (i + 1)) << "frame " << i;
        EXPECT_EQ(Game::Instance.get(), b.game);
    }
    EXPECT_EQ(a.earner->screenWidth, 1280);
    EXPECT_EQ(b.earner->screenWidth, 720);

    a.world.MakeCurrent();
    SaveState::SaveInstance();
    b.world.MakeCurrent();
    SaveState::SaveInstance();
    EXPECT_EQ(a.StoredMoney(), 160);
    EXPECT_EQ(b.StoredMoney(), 5003);
    // An untouched boost counts 1, so the single Add gives a 2 and leaves b at 1.
    EXPECT_EQ(GameState::Of(a.world).incomeBoost.Count(), 2);
    EXPECT_EQ(GameState::Of(b.world).incomeBoost.Count(), 1);
}

// Reads the catalogue, the tap options, the analytics switch and the station load mode through
// the class-level names every frame, as game code does.
struct ClassLevelReader : engine::Component {
    int64_t price = 0;
    bool coin = false;
    bool analytics = false;
    bool registersAtOnce = false;
    void Update() override {
        // The second argument is an index from zero: 1 picks 200 from {100, 200} and 8 from {7,
        // 8}.
        price = UpgradeManager::GetPrice(UpgradeKind::UnitIncome, 1);
        coin = Game::SpawnOptionCoin;
        analytics = AnalyticsCollection::IsEnabled();
        registersAtOnce = Systems::StationManager::asyncLoadEnd;
    }
};

TEST(GameStateTest, TwoWorldsFramedInTurnKeepTheirOwnTablesTapOptionsAnalyticsAndRemoteDefaults) {
    engine::log::Capture log;
    engine::World a;
    engine::World b;
    a.MakeCurrent();
    UpgradeManager::Prices[UpgradeKind::UnitIncome] = {100, 200};
    // These switches are set to the opposite of what a new world starts with, so a value leaking
    // either way between a and b would fail a check below.
    Game::SpawnOptionCoin = false;
    AnalyticsCollection::SetEnabled(true);
    Systems::StationManager::asyncLoadEnd = false;
    ABTest::Initialize();
    b.MakeCurrent();
    EXPECT_TRUE(UpgradeManager::Prices.empty()) << "b starts with no tables";
    EXPECT_FALSE(ABTest::initialized()) << "b's remote config has not had the defaults";
    UpgradeManager::stationReward = {5};
    UpgradeManager::Prices[UpgradeKind::UnitIncome] = {7, 8};

    auto& readA = a.CreateObject("Reader").AddComponent<ClassLevelReader>();
    auto& readB = b.CreateObject("Reader").AddComponent<ClassLevelReader>();
    for (int i = 0; i < 3; ++i) {
        a.Frame(1.0 / 60);
        EXPECT_EQ(readA.price, 200) << "frame " << i;
        EXPECT_FALSE(readA.coin);
        EXPECT_TRUE(readA.analytics);
        EXPECT_FALSE(readA.registersAtOnce);
        b.Frame(1.0 / 60);
        EXPECT_EQ(readB.price, 8) << "frame " << i;
        EXPECT_TRUE(readB.coin);
        EXPECT_FALSE(readB.analytics);
        EXPECT_TRUE(readB.registersAtOnce);
    }
    EXPECT_EQ(GameState::Of(a).upgradeTables.stationReward.size(), 0u);
    EXPECT_EQ(GameState::Of(b).upgradeTables.stationReward, (std::vector<int64_t>{5}));

    // A gap in a table is named once in each world, however often it is read.
    for (engine::World* w : {&a, &a, &b, &b}) {
        w->MakeCurrent();
        // Neither world has an entry 3, as a's table is empty and b's holds one value. The read
        // still returns 0, and four reads leave two log lines.
        EXPECT_EQ(UpgradeManager::GetRewardOfStation(3), 0);
    }
    EXPECT_EQ(log.Matching("upgrade table stationReward has no entry 3").size(), 2u);
}

TEST(GameStateTest, ANewWorldStartsAFreshGameAndResetStartsAnotherInTheSameWorld) {
    engine::log::Capture quiet;
    {
        engine::World first;
        Manager::SpeedBoost.Add();
        SaveState::Instance().gem = 9;
        EXPECT_TRUE(SaveState::SuccessLoad);
    }
    engine::World second;
    EXPECT_EQ(Manager::SpeedBoost.Count(), 1);
    // This check and the next must come before SaveState::Instance(), which loads the record;
    // Latest() only looks at what is already there.
    EXPECT_FALSE(SaveState::SuccessLoad);
    EXPECT_EQ(SaveState::Latest(), nullptr);
    EXPECT_EQ(SaveState::Instance().gem, 0);

    Manager::SpeedBoost.Add();
    // Reset drops both the boost count and the live record that Instance() made above, while the
    // world itself stays.
    GameState::Reset(second);
    EXPECT_EQ(Manager::SpeedBoost.Count(), 1);
    EXPECT_EQ(SaveState::Latest(), nullptr);
}

TEST(GameStateTest, TheControllerIsClearedWhenItsObjectGoes) {
    engine::World world;
    engine::SceneObject& o = world.CreateObject("Game");
    Game& game = o.AddComponent<Game>();
    EXPECT_EQ(Game::Instance.get(), &game);
    EXPECT_TRUE(Game::Instance);
    // The object goes during a frame, so one has to run before the reference is seen to be empty.
    world.Destroy(&o);
    world.Frame(1.0 / 60);
    EXPECT_FALSE(Game::Instance);
}

}  // namespace
}  // namespace Tollerby
