#pragma once
// One builder of the crew. It runs one job at a time, given by the worker manager:
//   build a block      walk to the train, queue at the deposit for a package, pick the block
//                      up, carry it to its place and build it;
//   build a dog's block walk to the dog, take the block, carry it and build it;
//   clean scenery      walk to a piece standing on the site and remove it;
//   board the train    when the station is finished.
// Every job pays through the worker manager. Starting a job sets `Working` at once, inside the
// starting call, so a manager that hands out several jobs in one frame never gives one worker
// two. A worker's look and its craft and clean times follow its tier.
//
// A hidden worker is on the train (`Boarded`); hiding stops its running sequences, so a boost
// or damage still under way when it is hidden carries on when it is shown again.

#include <cstdint>
#include <glm/vec3.hpp>

#include "building/crew_interfaces.hpp"
#include "building/walking_object.hpp"
#include "platform/content/field_codec.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/sequence.hpp"
#include "platform/gfx/mesh_renderer.hpp"
#include "platform/gfx/particle_system.hpp"

namespace Tollerby::Systems {

class BuildUnit;
class ICrewTrain;
class Station;
class WorkerManager;
class WorkerTierManager;

class Worker : public WalkingObject, public IWorker {
public:
    // A previewed worker's body is scaled to this height.
    static constexpr float kPreviewHeight = 2.8f;

    // ---- run-time state --------------------------------------------------------------------
    bool Working = false;

    // ---- authored ----------------------------------------------------------------------------
    // Where a carried block sits (in the worker's hands).
    engine::Ref<engine::SceneObject> buildPivot;
    engine::Ref<engine::MeshRenderer> mr;
    engine::Ref<engine::MeshFilter> mf;
    // Emits while the worker has a local speed boost.
    engine::Ref<engine::TrailRenderer> trail;
    // Emits while the worker is damaged.
    engine::Ref<engine::ParticleSystem> smoke;
    engine::TemplateRef promotionEffectTemplate;

    // ---- set by the tier (authored on a single-use worker) -----------------------------------
    float craftTime = 1.0f;
    float cleanTime = 0.5f;
    float buildTime = 0.8f;
    // ---- authored ----------------------------------------------------------------------------
    float afterRestTime = 0.3f;

    // ---- run-time ----------------------------------------------------------------------------
    // Raw tier; -1 until first set.
    int32_t tier = -1;
    engine::SequenceHandle breakSequence;
    engine::SequenceHandle localBoostSequence;
    bool boarding = false;
    // The manager that spawned this worker; the game's worker manager when none did.
    engine::Ref<WorkerManager> manager;

    // ---- derived -----------------------------------------------------------------------------
    bool Boarded() const { return !sceneObject().activeSelf(); }
    virtual bool CanClean() const { return !Working; }
    virtual bool CanBuild() const { return !Working; }
    virtual bool CanBoard() const { return !Working && !Boarded() && !boarding; }

    // ---- jobs --------------------------------------------------------------------------------
    virtual void StartClean(ISceneryPiece& deco);
    void StartBuild(BuildUnit& unit) override;
    virtual void StartBuildFromWorkerDog(IWorkerDog& workerDog, BuildUnit& unit);
    // Boards and hides on arrival.
    virtual void BoardTrain();
    // Walks back onto the train; hides on arrival when asked.
    void StartBoarding(bool hideOnArrival);

    // ---- settings ----------------------------------------------------------------------------
    // speed = value x a random factor in [0.8, 1.2].
    void SetSpeed(float value);
    void SetRankTier(int32_t raw);
    // As SetRankTier without the promotion effect, and scaled so the body is 2.8 units tall.
    void SetRankTierForPreview(int32_t raw);
    void LocalBoost(float duration);
    void Break(float duration);
    void Fix() override;
    // Trail and smoke follow the boost and the damage; the bar shows the progress.
    void UpdateOuter();

    WorkerManager* Manager() const;
    ICrewTrain* CrewTrain() const;
    // The distance to the train's workerHome, at the worker's own height, is below 1.1.
    bool NearToTrain() const;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Show();
    void Hide();
    // Where a carried block sits: buildPivot, or the worker itself when none is authored.
    engine::SceneObject& Pivot();
    glm::vec3 WaypointFrom(const glm::vec3& pos) const;

    // The build job from its start (step 2) to the end of its rest. `fromDog` replaces the
    // fetch at the deposit by the walk to the dog.
    engine::Sequence BuildJob(engine::Ref<BuildUnit> unit, glm::vec3 place, engine::Ref<Station> site,
                              engine::Ref<engine::Component> dogComponent, IWorkerDog* dog);
    engine::Sequence CleanJob(engine::Ref<engine::Component> pieceComponent, ISceneryPiece* piece,
                              engine::Ref<Station> site);
    engine::Sequence Boarding(bool hideOnArrival, engine::Ref<Station> site);

    void StartJob(engine::Sequence job);
    void ApplyTierLook(int32_t raw, bool preview);
    void StartBoostTimer(float seconds);
    void StartDamageCountdown();

    // The running job (build, dog, clean or boarding).
    engine::SequenceHandle jobSequence;

private:
    engine::Sequence EndBoostAfter(float seconds);
    engine::Sequence DamageCountdown();
    double localBoostEnd_ = 0.0;
    // The trail or the smoke is awake (see UpdateOuter); until the first look, as authored.
    bool effectsAwake_ = true;
};

}  // namespace Tollerby::Systems
