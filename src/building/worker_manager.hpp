#pragma once
// The crew of the current station and the build. The manager keeps the crew at the size the
// worker count upgrade asks for, gives every idle builder the next block of the station (dogs
// after workers), gates every fetched block on a package from the deposit, pays for each
// finished block, completes blocks at once when asked (taps, resuming a saved game) and, when
// the last block is done, waits for the crew to board and ends the build with confetti.
//
// It meets the game controller and the HUD through CrewLinks (crew_links.hpp), the supporters,
// the roadside scenery and the progress bars through the seams of crew_interfaces.hpp, and the
// train through the deposit: the train manager attaches every new train to the deposit, so the
// deposit's train is the current one.
//
// Main thread only: the build loop is one timed sequence; every other operation runs inside a
// frame tick or a caller's sequence.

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

namespace Tollerby::Systems {

class BuildUnit;
class ICrewTrain;
class PackageSpawner;
class SingleUseWorker;
class Station;
class Worker;
class WorkerTierManager;

class WorkerManager : public engine::Component {
public:
    // ---- authored ----------------------------------------------------------------------------
    engine::TemplateRef workerTemplate;
    engine::TemplateRef singleUseWorkerTemplate;
    // Placed on a block completed at once.
    engine::TemplateRef buildEffect;
    engine::TemplateRef confettiEffect;
    engine::Ref<WorkerTierManager> tierManager;
    engine::Ref<PackageSpawner> packages;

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

    // ---- seams -------------------------------------------------------------------------------
    Link<ISupporterCrew> supporters;
    Link<ISceneryList> scenery;
    Link<IWorkerProgressUi> progressUiManager;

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
    // Removes every piece of scenery on the site without payment.
    void SkipCleans();
    void SpawnSingleUseWorker(int32_t count);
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
    Worker* FirstIdleWorker() const;
    IWorkerDog* FirstIdleDog() const;
    void RefreshProgress(const Station& site) const;
    // Creates a worker of `tmpl` under the manager at `where`, hidden when asked.
    Worker* CreateWorker(const engine::TemplateRef& tmpl, const glm::vec3& where, const char* what);

    engine::SequenceHandle buildSequence;
    float speed_ = 7.0f;
    bool warnedNoTemplate_ = false;
    // Reused every frame by the progress display.
    std::vector<Worker*> layoutScratch_;
    mutable std::vector<ISceneryPiece*> sceneryScratch_;
};

// The game's worker manager (Game.workers), or null.
WorkerManager* GameWorkers();

}  // namespace Tollerby::Systems
