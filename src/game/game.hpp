#pragma once
// The game controller: the one component that runs the cycle of the game. The managers of the
// game scene register into its fields (manager_registration.hpp); it waits for them, then
// starts a fresh run or resumes the station left half built, and from then on owns the cycle
// state and every transition of it:
//
//   Running  --stop button-->  Braking  --train stopped-->  Building  --station claimed-->
//   Leaving  --train at full speed, biome changed-->  Running ...
//
// Every callback into it does nothing outside the state it expects. It also turns taps on the
// building site into help for the crew, pays the offline earnings at start-up and saves the
// game every 10 seconds and when the app is paused or closed.
//
// Managers that are not part of the scene are skipped where the cycle would call them: without
// a train the train stops and starts at once; without a HUD there is no stop button, so the
// run brakes at once, and the station's reward is claimed as soon as the crew is on board.
//
// Main thread only: the frame tick, the pause and quit notifications and the timed sequences.

#include <cstdint>
#include <string>
#include <vector>

#include "building/crew_links.hpp"
#include "game/game_catalogue_counts.hpp"
#include "game/game_state.hpp"
#include "platform/content/field_codec.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/sequence.hpp"

namespace engine {
class Camera;
struct Ray;
}  // namespace engine
namespace engine::ui {
class Text;
}

namespace Tollerby {

namespace Systems {
class Station;
class StationManager;
class Train;
class WorkerManager;
}  // namespace Systems

class WorldTransformHolder;
class UiManager;
class CamPivot;
class RvManager;
class DecoSpawner;

class Game : public engine::Component, public Systems::IBuildCycle {
public:
    enum class State : int32_t { Running = 0, Braking = 1, Building = 2, Leaving = 3 };
    enum class TabInteractType : int32_t {
        SpawnDirectly = 0,
        SpawnSingleUseWorker = 1,
        SpeedBoost = 2,
        SpeedBoostArea = 3,
        SpawnPackage = 4,
    };

    Game();

    // The controller of the current world; set when it is created, cleared when it is destroyed.
    static constexpr CurrentInstance<Game, &GameState::game> Instance{};
    // True once start-up has seen every registration it waits for (in the current world).
    static constexpr CurrentValue<bool, &GameState::fullyLoading> IsFullyLoading{};
    // SpawnDirectly taps: each block completed at once pays a flying coin / shows the effect.
    static constexpr CurrentValue<bool, &GameState::spawnOptionCoin> SpawnOptionCoin{};
    static constexpr CurrentValue<bool, &GameState::spawnOptionEffect> SpawnOptionEffect{};

    // Seconds of waiting after which a manager still missing is named, and the loading screen
    // says the game could not start.
    static constexpr float kMissingManagerSeconds = 10.0f;
    // Seconds between periodic saves, and between checks of the daily VIP gift.
    static constexpr float kSaveInterval = 10.0f;
    static constexpr float kVipCheckInterval = 10.0f;
    // Blocks one SpawnDirectly tap completes at most.
    static constexpr int32_t kSpawnDirectlyBlocks = 50;
    // How far a finished station scrolls away before it goes.
    static constexpr float kLeftStationDistance = 500.0f;
    // Height of the horizontal plane taps are aimed at.
    static constexpr float kTapPlaneHeight = 5.0f;

    // ---- managers (non-owning; each registers itself) ----------------------------------------
    engine::Ref<UiManager> ui;
    engine::Ref<CamPivot> cam;
    engine::Ref<BiomeManager> biome;
    engine::Ref<Systems::StationManager> stations;
    engine::Ref<TrainManager> trains;
    engine::Ref<Systems::WorkerManager> workers;
    engine::Ref<RvManager> rvs;
    engine::Ref<DecoSpawner> decos;

    // ---- state -------------------------------------------------------------------------------
    State state = State::Running;
    engine::Ref<WorldTransformHolder> TransformHolder;

    // ---- authored ----------------------------------------------------------------------------
    engine::TemplateRef touchEffectTemplate;
    TabInteractType tabInteractType = TabInteractType::SpawnDirectly;
    float speedBoostDuration = 5.0f;
    float speedBoostAreaSize = 4.0f;
    int32_t addPackageNumber = 10;
    float leaveBiomeTransitionDelay = 1.0f;
    float afterClaimWorldMapDelay = 1.0f;
    float afterWorldMapShowClearDelay = 0.5f;
    // The line of the start-failure screen that names what is missing; the screen is its root.
    engine::Ref<engine::ui::Text> startFailureReason;

    // ---- run-time ----------------------------------------------------------------------------
    engine::SequenceHandle tapSpeedBoostSequence;
    bool buildCamFocused = false;
    bool buildFinished = false;
    // The offline earnings computed at start-up (0 when none were due), for the popup.
    int64_t offlineEarnings = 0;

    // ---- derived -----------------------------------------------------------------------------
    // The station index: SaveState.level modulo the number of station templates.
    static int32_t Station();
    // Any integer mapped into 0 ... N - 1 (N station templates), negative ones included.
    static int32_t ClampStation(int32_t station);
    // The number of station templates the catalogue counts with.
    static int32_t StationCount();
    // The current train, once start-up is through; null before.
    Systems::Train* train() const;
    // The station the catalogue holds as current; null without a catalogue or a station.
    Systems::Station* station() const;

    // How many managers have written themselves in so far.
    int registeredCount() const { return registeredCount_; }
    void NoteRegistered() { ++registeredCount_; }

    // ---- operations other parts call -----------------------------------------------------------
    // The HUD stop button: in Running, brakes; otherwise nothing.
    void BrakeCallback();
    // The world map's Next button: in Running or Leaving, enters Braking at once and brakes
    // once the biome change is over.
    void SudoBrake();
    // The train's brake sequence has ended: in Braking, the build starts.
    void StoppedCallback();
    // The site is cleared and placing begins: the time-attack quest starts watching.
    void BuildStarted() override;
    // The last block is built: the quest is told and the offers are hidden.
    void BuildDoneCallback() override;
    // The crew is on board: in Building, the station is claimed and left.
    void BuildFinishedCallback() override;
    // The train is at full speed: in Leaving, the run starts.
    void TrainRunCallback();
    // Applies the owned upgrade levels to the builders, the HUD and the deposit.
    void LoadUpgrades();
    void SelectTrain(int32_t trainLevel);
    // Frames a station (the current one without an argument) with the camera.
    void SetCameraToModule();
    void SetCameraToModule(Systems::Station& station);
    // One light vibration pulse, unless vibration is muted.
    void Haptic();
    // Writes the saved record now.
    void ForceSave();

    // IBuildCycle: the crew's view of the cycle.
    bool IsBuildingState() const override { return state == State::Building; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    // ---- start-up (game.cpp) -----------------------------------------------------------------
    engine::Sequence WaitFullyLoading();
    void LazyInitialize();
    void PayOfflineEarnings();
    engine::Sequence BeginShowOfflinePopup(int64_t amount);
    engine::Sequence PeriodicSave();
    engine::Sequence VipCrystalCheck();

    void ShowStartFailure(const std::string& missing);

    // ---- the cycle (game_cycle.cpp) ----------------------------------------------------------
    void ChangeBiome(int32_t station);
    bool BiomeChanging() const;
    // The HUD's stop button brakes; connected once, at start-up.
    void ConnectStopButton();
    void StartRun();
    engine::Sequence RunWhenBiomeChanged();
    void StartBrake();
    engine::Sequence BrakeWhenBiomeChanged();
    void StartBuild(bool skipClean);
    engine::Sequence WaitForStationAsyncLoad(bool skipClean);
    void StartBuildInternal(bool skipClean);
    void LeaveAfterClaimBuild();
    engine::Sequence LeaveWhenClaimed();
    void ClaimStationAtOnce();
    void StartLeave();
    engine::Sequence ShowWorldMapAfterLeave();

    // ---- taps and camera (game_taps.cpp) -----------------------------------------------------
    void HandleTaps();
    void TabInteract();
    void StartTapSpeedBoost();
    engine::Sequence TapSpeedBoost(float duration);
    void SpeedBoostArea(const engine::Ray& ray, engine::SceneObject* effect);
    void updateCamera();
    engine::Camera* TapCamera() const;

    int registeredCount_ = 0;
    GameCatalogueCounts counts_;
    engine::SequenceHandle waitLoadingSequence_;
    engine::SequenceHandle cycleSequence_;
    engine::SequenceHandle worldMapSequence_;
    int32_t tapSpeedBoostTicket_ = -1;
    bool pauseSaved_ = false;
};

}  // namespace Tollerby
