#pragma once
// The game's state of one World: everything the game reaches under class-level names
// (Game::Instance, SaveState::Instance(), Manager::IncomeBoost and SpeedBoost, Ad::Instance, the
// sound library and the managers that keep a single instance). The World owns it; it is made on
// first use and replaced in one place (Reset), so a World made in a test starts a fresh game and
// two worlds in one process keep separate games.
//
// The class-level names read the state of the current world (engine::World::Current(): the one
// framed or made current last), so code with no component to ask keeps working. They need a
// World to exist: without one the process stops with a developer line saying so.

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "audio/bgm_type.hpp"
#include "building/link.hpp"
#include "economy/boost_manager.hpp"
#include "economy/unit_number.hpp"
#include "economy/upgrade_tables.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/world.hpp"

class Ad;
class MoveToGameAfterLoad;

namespace engine {
class IWallClock;
class Template;
}  // namespace engine
namespace engine::services {
class IRemoteConfigService;
}

namespace Common {
class AudioClipLibrary;
}

namespace Tollerby {

namespace Systems {
class IBuildCycle;
class IBuildHud;
}  // namespace Systems

class Game;
class ICatalogueCounts;
class ITrainCycle;
class SaveState;
class TrainManager;
class BiomeManager;
class RecyclerManager;

class GameState final : public engine::WorldState {
public:
    // The state of `world`, made on first use.
    static GameState& Of(engine::World& world);
    // The state of the current world. Inline: the class-level names ask for it about thirty
    // times a frame.
    static GameState& Current() {
        if (engine::World* world = engine::World::Current())
            if (engine::WorldState* state = world->gameState()) return *static_cast<GameState*>(state);
        return Of(CurrentWorld());
    }
    // The current world; stops the process when there is none (see the top of this file).
    static engine::World& CurrentWorld();
    // Starts a fresh game state for `world`, destroying the old one.
    static GameState& Reset(engine::World& world);

    // ---- single instances, set by their components -------------------------------------------
    Game* game = nullptr;
    ::Ad* ad = nullptr;
    Common::AudioClipLibrary* audioClipLibrary = nullptr;
    TrainManager* trainManager = nullptr;
    BiomeManager* biomeManager = nullptr;
    RecyclerManager* recyclerManager = nullptr;

    // ---- the journey ---------------------------------------------------------------------------
    // The selected train level (TrainManager::Level) and the biome set at once at start-up
    // (BiomeManager::BiomeIndex).
    int32_t trainLevel = 0;
    int32_t biomeIndex = 0;

    // The music asked for and not yet taken by the sound library (AudioClipLibrary::NextBgmType).
    Common::BgmType nextBgmType = Common::BgmType::None;

    // True once the controller's start-up has seen every registration it waits for.
    bool fullyLoading = false;

    // Whether a station being created registers its blocks at once (StationManager::asyncLoadEnd):
    // false while a background load is in progress. No load has been made at start, so true.
    bool stationRegistersAtOnce = true;

    // SpawnDirectly taps: each block completed at once pays a flying coin / shows the effect
    // (Game::SpawnOptionCoin, Game::SpawnOptionEffect).
    bool spawnOptionCoin = true;
    bool spawnOptionEffect = true;

    // ---- outside services ------------------------------------------------------------------------
    // The event-analytics service may collect data (AnalyticsCollection); the start-up loader
    // switches it on.
    bool analyticsCollection = false;
    // The remote-config service the defaults were handed to (ABTest); a new service set needs
    // them again.
    std::weak_ptr<engine::services::IRemoteConfigService> abTestDefaultsGivenTo;

    // ---- the saved record ----------------------------------------------------------------------
    // The current record (null until the first read loads it).
    std::shared_ptr<SaveState> save;
    // True once a load has finished.
    bool saveLoaded = false;
    // The wall clock the record reads instead of the world's (not owned; tests set one).
    const engine::IWallClock* saveClock = nullptr;

    // ---- currencies ------------------------------------------------------------------------------
    BoostManager incomeBoost;
    BoostManager speedBoost;
    // The wall clock as the timed income boost last read it (economy/timed_income_boost.hpp).
    int32_t timedBoostClockSeen = 0;

    // ---- the upgrade catalogue (UpgradeManager) ----------------------------------------------------
    UpgradeTables upgradeTables;
    // Where its station, tier and biome counts come from (not owned); null for the defaults.
    const ICatalogueCounts* catalogueCounts = nullptr;

    // ---- rewards -------------------------------------------------------------------------------
    // A time-attack quest is running (Rvs::TimeAttackQuest::QuestEnabled); the reward offers
    // send it with their analytics events.
    bool questEnabled = false;

    // ---- what the crew reaches of the controller and the HUD (building/crew_links.hpp) ------
    Systems::Link<Systems::IBuildCycle> crewCycle;
    Systems::Link<Systems::IBuildHud> crewHud;
    // ... and what the train reaches of it, or of a director standing in (journey_links.hpp).
    Systems::Link<ITrainCycle> trainCycle;

    // ---- start-up ---------------------------------------------------------------------------------
    // Roots waiting to move into the base scene once the game's scenes have loaded.
    std::vector<engine::Ref<MoveToGameAfterLoad>> moveToGameMarkers;
    // The template the next loader scene creates (Utilities::TemplateLoader; not owned).
    const engine::Template* templateLoaderTarget = nullptr;
    // The missing UI event system has been reported.
    bool reportedNoEventSystem = false;

    // ---- the HUD and its texts ---------------------------------------------------------------------
    // How much further in the lower-left edges of the safe area are pushed (CanvasSafeArea::Offset).
    glm::vec2 safeAreaOffset{0.0f};
    // The number separators chosen for this world (UnitNumber::SetCulture); none: the user's locale's.
    std::optional<NumberCulture> numberCulture;
    // The support mail as prepared (Common::ContactUs): its lines, body and link; empty until then.
    std::vector<std::string> supportMailLines;
    std::string supportMailBody;
    std::string supportMailLink;

    // ---- the log ---------------------------------------------------------------------------------
    // True the first time `problem` is named in this world: a problem seen every frame (a gap in
    // a table, a bad UI format) is logged once per world.
    bool ReportOnce(const std::string& problem) { return reportedProblems.insert(problem).second; }
    std::set<std::string> reportedProblems;
};

// A class-level pointer that reads and writes a slot of the current world's game state:
//   static constexpr CurrentInstance<Game, &GameState::game> Instance{};
// reads like a plain pointer (Instance->stations, if (Instance), Instance = this).
template <class T, T* GameState::*Slot>
class CurrentInstance {
public:
    constexpr CurrentInstance() = default;
    T* get() const { return GameState::Current().*Slot; }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    const CurrentInstance& operator=(T* value) const {
        GameState::Current().*Slot = value;
        return *this;
    }
};

// A class-level value that reads and writes a member of the current world's game state.
template <class T, T GameState::*Member>
class CurrentValue {
public:
    constexpr CurrentValue() = default;
    T& get() const { return GameState::Current().*Member; }
    operator T&() const { return get(); }
    const CurrentValue& operator=(T value) const {
        get() = std::move(value);
        return *this;
    }
};

}  // namespace Tollerby
