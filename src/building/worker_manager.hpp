#pragma once
// The crew of the current station and the build. The manager keeps the crew at the size the
// worker count upgrade asks for, gives every idle builder the next block of the station (dogs
// after workers), gates every fetched block on a package from the deposit, pays for each
// finished block, completes blocks at once when asked (taps, resuming a saved game), runs the
// super worker and the UFO when their offers are taken and, when the last block is done, waits
// for the crew to board and ends the build with confetti.
//
// It meets the game controller and the HUD through CrewLinks (crew_links.hpp), the worker dogs
// and the other supporters through its SupporterManager, the roadside scenery and the progress
// bars through the seams of crew_interfaces.hpp, and the
// train through the deposit: the train manager attaches every new train to the deposit, so the
// deposit's train is the current one.
//
// The super worker and the UFO are created with the manager, one of each, and are not part of
// the crew. Their runs take blocks from the same station as the build loop, each run its own
// timed sequence; a block goes to only one of them, because taking it removes it from the
// station's queue. The offers that call them plug in as superWorkerRv and ufoRv.
//
// Main thread only: the build loop and the two runs are timed sequences; every other operation
// runs inside a frame tick or a caller's sequence.

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "building/crew_interfaces.hpp"
#include "building/crew_links.hpp"
#include "platform/content/field_codec.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/sequence.hpp"

namespace Tollerby::Visual {
class EffectBurst;
}

namespace Tollerby::Systems {

class BuildUnit;
class ICrewTrain;
class PackageSpawner;
class SingleUseWorker;
class Station;
class SuperWorker;
class UFO;
class SupporterManager;
class Worker;
class WorkerDog;
class WorkerTierManager;

class WorkerManager : public engine::Component {
public:
    // ---- authored ----------------------------------------------------------------------------
    engine::TemplateRef workerTemplate;
    engine::TemplateRef singleUseWorkerTemplate;
    engine::TemplateRef superWorkerTemplate;
    engine::TemplateRef ufoTemplate;
    // Placed on a block completed at once (and on every block the UFO drops). An effect whose
    // EffectBurst does not burst on start is made once and kept, to throw every puff.
    engine::TemplateRef buildEffect;
    engine::TemplateRef confettiEffect;
    engine::Ref<WorkerTierManager> tierManager;
    engine::Ref<PackageSpawner> packages;
    engine::Ref<SupporterManager> supporters;

    // The super worker's run: this share of the station's blocks (at least
    // minRvBlockSpawnCount), in bursts of superWorkerChunkCount blocks every superWorkerInterval
    // seconds. Whole bursts are thrown, so the run may build a few blocks more than its share.
    float superWorkerCountRate = 0.1f;
    float superWorkerChunkCount = 3.0f;
    float superWorkerInterval = 0.5f;
    // The UFO's run: this share of the station's blocks (at least minRvBlockSpawnCount), one
    // block after the other, ufoInterval seconds apart.
    float ufoCountRate = 0.05f;
    float ufoInterval = 0.2f;
    int32_t minRvBlockSpawnCount = 10;

    // ---- set by the upgrade panel --------------------------------------------------------------
    int32_t currentTier = 0;
    int32_t curTierWorkerCount = 0;
    int32_t prevTierWorkerCount = 0;

    // ---- authored ----------------------------------------------------------------------------
    // Kept for a defect rule; no operation reads them.
    float defectRate = 0.0f;
    float damageDuration = 0.0f;
    float confettiSize = 1.0f;

    // ---- run-time ----------------------------------------------------------------------------
    // Created with the manager; null when their templates are missing.
    engine::Ref<SuperWorker> superWorker;
    engine::Ref<UFO> ufo;
    // The crew, in spawn order.
    std::vector<engine::Ref<Worker>> workers;
    // Builders waiting at the deposit for a package, first come first served.
    std::vector<IWorker*> packageQueue;
    engine::Ref<Worker> previewWorker;
    // Written by the build loop, read by nothing (a defect rule would use them).
    double lastBreakConditionTime = 0.0;
    bool breakCondition = false;
    double startTime = 0.0;
    // Building: the build loop is placing blocks.
    bool Building = false;
    // A super worker or UFO run is in progress.
    bool SuperWorkerWorking = false;
    bool UfoWorking = false;

    // ---- seams -------------------------------------------------------------------------------
    Link<ISceneryList> scenery;
    // The HUD's markers plug themselves in here once the manager has registered into Game.
    Link<IWorkerProgressUi> progressUiManager;
    // The offers that call the super worker and the UFO (Game.rvs plugs them in).
    Link<IRunOffer> superWorkerRv;
    Link<IRunOffer> ufoRv;

    // ---- links -------------------------------------------------------------------------------
    // The current station (Game.stations.current), or null.
    Station* station() const;
    // The current train: the one the deposit stands on; null before a train is attached.
    ICrewTrain* train() const;

    // ---- operations --------------------------------------------------------------------------
    // Starts the build loop of the current station.
    void StartBuild();
    // Completes up to `count` blocks at once.
    void Skip(int32_t count, bool spawnEffect, bool spawnCoin, bool addIncome);
    // Completes up to `count` blocks of a build resumed from the saved record, with no effect,
    // coin or income; the progress is shown, and a quarter point it lands on is not granted
    // again (the run that built those blocks granted it).
    void CompleteResumed(int32_t count);
    // Removes every piece of scenery on the site without payment.
    void SkipCleans();
    void SpawnSingleUseWorker(int32_t count);
    // Start a super worker or UFO run, unless one of that kind is in progress.
    void ActivateSuperWorker();
    void ActivateUfo();
    // How many blocks a run of that kind asks for now: max(minRvBlockSpawnCount, rate x the
    // station's blocks). Fractional; the super worker rounds up to whole bursts.
    float SuperWorkerBlockCount() const { return RunBlockCount(superWorkerCountRate); }
    float UfoBlockCount() const { return RunBlockCount(ufoCountRate); }
    // A local boost for up to GetMaxForemanBuffCount working workers within `distance`.
    void LocalBoostArea(const glm::vec3& point, float distance, float duration);
    // A local boost for every working worker.
    void BoostArea(float duration);
    float Speed() const { return speed_; }
    // Stores the crew's base speed and gives every worker it times a new random factor.
    void SetSpeed(float value);
    // Spawns missing workers, then gives the crew (and the preview worker) their tiers.
    void UpdateTier();
    // What the upgrade panel does after a change: the crew's tier and size from the saved
    // upgrades, then UpdateTier.
    void ApplyCrewUpgrades();
    // Refused, with an error line, while Building.
    void RemoveAllWorkers();
    void AddWorkerWaitForPackage(IWorker& worker);
    bool IsWorkerWaitForPackage(const IWorker& worker) const;
    // A builder hidden or removed while it waits gives up its place (and its package).
    void LeavePackageQueue(const IWorker& worker);
    // Pays for a built block or cleaned scenery at `target`; `worker` is not used.
    void WorkerBuilt(Worker* worker, engine::Transform& target, bool isDeco);
    void SpawnConfetti();
    // buildEffect at `where`: a burst of the kept one, or a copy of it placed there.
    void SpawnBuildEffect(const glm::vec3& where);
    // A uniformly random member of the crew; null when there is none.
    Worker* GetRandomWorker();

    // The scenery on the site: every piece of the road's list inside the station's box (its
    // centre moved to the ground), in list order.
    void GetDecosToClean(std::vector<ISceneryPiece*>& out) const;
    // Spawns workers until the crew has its size.
    void SpawnAsNeeded();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    engine::Sequence BuildLoop(engine::Ref<Station> site);
    float RunBlockCount(float rate) const;
    engine::Sequence SuperWorkerRun(engine::Ref<Station> site);
    engine::Sequence UfoRun(engine::Ref<Station> site);
    // Creates the super worker and the UFO under the manager, hidden.
    void CreateSpecialBuilders();
    // Puts the super worker on the current train's point (and, the first time, the UFO 10
    // units above it).
    void PlaceSpecialBuilders();
    Worker* FirstIdleWorker() const;
    WorkerDog* FirstIdleDog() const;
    void RefreshProgress(const Station& site) const;
    // Writes the station's done count into the saved record (see RefreshProgress).
    void RecordProgress(const Station& site) const;
    // Completes up to `count` of the next blocks at once (Skip without the progress report).
    void CompleteNext(Station& site, int32_t count, bool spawnEffect, bool spawnCoin, bool addIncome);
    // Creates a worker of `tmpl` under the manager at `where`, hidden when asked.
    Worker* CreateWorker(const engine::TemplateRef& tmpl, const glm::vec3& where, const char* what);

    engine::SequenceHandle buildSequence;
    engine::SequenceHandle superWorkerSequence;
    engine::SequenceHandle ufoSequence;
    engine::Ref<Visual::EffectBurst> buildPuffs_;  // the kept buildEffect, once made
    // The train the special builders were last placed at (a new train moves the super worker).
    engine::Ref<ICrewTrain> placedAt_;
    bool ufoPlaced_ = false;
    float speed_ = 7.0f;
    bool warnedNoTemplate_ = false;
    // Reused every frame by the progress display.
    std::vector<WalkingObject*> layoutScratch_;
    mutable std::vector<ISceneryPiece*> sceneryScratch_;
};

// The game's worker manager (Game.workers), or null.
WorkerManager* GameWorkers();

}  // namespace Tollerby::Systems
