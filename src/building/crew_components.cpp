/*
 * Binds the names used in content files to the crew's component types and their authored members.
 * Registration follows the class hierarchy: the walking fields are added first, and the worker and
 * megaphone helpers build on them, so a type gets its inherited fields from one shared list.
 * Fields belonging to a single type are chained on afterwards in RegisterCrewComponents. The
 * quoted names are what content refers to, so a C++ member can be renamed freely while changing
 * its string also means changing the content.
 */
#include "building/crew_components.hpp"

#include "building/bar.hpp"
#include "building/crew_train.hpp"
#include "building/effect_burst.hpp"
#include "building/medivac_drone.hpp"
#include "building/megaphone_man.hpp"
#include "building/package_spawner.hpp"
#include "building/single_use_worker.hpp"
#include "building/super_worker.hpp"
#include "building/supporter_manager.hpp"
#include "building/ufo.hpp"
#include "building/worker.hpp"
#include "building/worker_dog.hpp"
#include "building/worker_manager.hpp"
#include "building/worker_tier_manager.hpp"
#include "platform/content/component_registry.hpp"

namespace Tollerby {

namespace {

using namespace Systems;

// A member of a base class, seen as a member of T (the registry's fields are typed on T).
template <class T, class M, class Base>
M T::*As(M Base::*member) {
    // Naming an inherited member through the derived class still yields a pointer typed on the
    // base, so the cast is explicit. Callers spell out T alone; M and Base are deduced. T may be
    // Base itself, as for Worker, but an unrelated class fails to compile.
    return static_cast<M T::*>(member);
}

// Hands the builder back so that a caller can go on chaining fields of its own type T. A field
// added here reaches the workers, the dog and the megaphone types alike.
template <class T>
engine::ComponentRegistry::Builder<T> RegisterWalkingFields(engine::ComponentRegistry::Builder<T> b) {
    b.Field("speed", As<T>(&WalkingObject::speed))
        .Field("jumpPredictDistance", As<T>(&WalkingObject::jumpPredictDistance))
        .Field("fallDistance", As<T>(&WalkingObject::fallDistance))
        .Field("progressBarPivot", As<T>(&WalkingObject::progressBarPivot));
    return b;
}

// Returns nothing, unlike the walking helper, so a type with further fields must keep its own
// builder and continue on that. T has to derive from Worker, or be Worker.
template <class T>
void RegisterWorkerFields(engine::ComponentRegistry::Builder<T> b) {
    RegisterWalkingFields(b)
        .Field("buildPivot", As<T>(&Worker::buildPivot))
        .Field("mr", As<T>(&Worker::mr))
        .Field("mf", As<T>(&Worker::mf))
        .Field("trail", As<T>(&Worker::trail))
        .Field("smoke", As<T>(&Worker::smoke))
        .Field("promotionEffectTemplate", As<T>(&Worker::promotionEffectTemplate))
        .Field("craftTime", As<T>(&Worker::craftTime))
        .Field("cleanTime", As<T>(&Worker::cleanTime))
        .Field("buildTime", As<T>(&Worker::buildTime))
        .Field("afterRestTime", As<T>(&Worker::afterRestTime));
}

// Shared by MegaphoneMan and MedivacDrone; a field meant for one of them alone belongs at its own
// registration instead.
template <class T>
void RegisterMegaphoneFields(engine::ComponentRegistry::Builder<T> b) {
    RegisterWalkingFields(b)
        .Field("offset", As<T>(&MegaphoneMan::offset))
        .Field("restTime", As<T>(&MegaphoneMan::restTime))
        .Field("interval", As<T>(&MegaphoneMan::interval))
        .Field("anim", As<T>(&MegaphoneMan::anim))
        .Field("buffClips", As<T>(&MegaphoneMan::buffClips))
        .Field("buffClip", As<T>(&MegaphoneMan::buffClip))
        .Field("buffEffect", As<T>(&MegaphoneMan::buffEffect))
        .Field("buffBurst", As<T>(&MegaphoneMan::buffBurst));
}

}  // namespace

void RegisterCrewComponents(engine::ComponentRegistry& r) {
    RegisterWorkerFields(r.Register<Worker>("Worker"));
    RegisterWorkerFields(r.Register<SingleUseWorker>("SingleUseWorker"));
    // The builder is kept in a variable because RegisterWorkerFields takes a copy and returns
    // nothing. This relies on copies of a builder adding to the same registration: otherwise the
    // worker fields put on the copy would be lost. The UFO below is handled the same way.
    auto super = r.Register<SuperWorker>("SuperWorker");
    RegisterWorkerFields(super);
    super.Field("model", &SuperWorker::model).Field("throwSpeed", &SuperWorker::throwSpeed);
    auto ufo = r.Register<UFO>("UFO");
    RegisterWorkerFields(ufo);
    ufo.Field("particle", &UFO::particle)
        .Field("height", &UFO::height)
        .Field("disappearDuration", &UFO::disappearDuration)
        .Field("disappearSpeed", &UFO::disappearSpeed);
    // rt is not offered to content, since the bar takes its own rectangle at run time.
    r.Register<Ui::Bar>("Bar").Field("fill", &Ui::Bar::fill);
    r.Register<Visual::EffectBurst>("EffectBurst")
        .Field("count", &Visual::EffectBurst::count)
        .Field("burstOnStart", &Visual::EffectBurst::burstOnStart);
    r.Register<WorkerTierManager>("WorkerTierManager")
        .Field("tiers", &WorkerTierManager::tiers)
        .Field("looks", &WorkerTierManager::looks);
    r.Register<WorkerManager>("WorkerManager")
        .Field("workerTemplate", &WorkerManager::workerTemplate)
        .Field("singleUseWorkerTemplate", &WorkerManager::singleUseWorkerTemplate)
        .Field("superWorkerTemplate", &WorkerManager::superWorkerTemplate)
        .Field("ufoTemplate", &WorkerManager::ufoTemplate)
        .Field("buildEffect", &WorkerManager::buildEffect)
        .Field("confettiEffect", &WorkerManager::confettiEffect)
        .Field("tierManager", &WorkerManager::tierManager)
        .Field("packages", &WorkerManager::packages)
        .Field("superWorkerCountRate", &WorkerManager::superWorkerCountRate)
        .Field("superWorkerChunkCount", &WorkerManager::superWorkerChunkCount)
        .Field("superWorkerInterval", &WorkerManager::superWorkerInterval)
        .Field("ufoCountRate", &WorkerManager::ufoCountRate)
        .Field("ufoInterval", &WorkerManager::ufoInterval)
        .Field("minRvBlockSpawnCount", &WorkerManager::minRvBlockSpawnCount)
        .Field("supporters", &WorkerManager::supporters)
        .Field("defectRate", &WorkerManager::defectRate)
        .Field("damageDuration", &WorkerManager::damageDuration)
        .Field("confettiSize", &WorkerManager::confettiSize)
        .Field("previewWorker", &WorkerManager::previewWorker);
    // The dog gets the walking fields but not the worker ones: it is a builder through IWorkerDog,
    // not a Worker, so the worker timings and mesh fields do not apply to it.
    RegisterWalkingFields(r.Register<WorkerDog>("WorkerDog"))
        .Field("anim", &WorkerDog::anim)
        .Field("packages", &WorkerDog::packages);
    RegisterMegaphoneFields(r.Register<MegaphoneMan>("MegaphoneMan"));
    RegisterMegaphoneFields(r.Register<MedivacDrone>("MedivacDrone"));
    r.Register<SupporterManager>("SupporterManager")
        .Field("dogTemplate", &SupporterManager::dogTemplate)
        .Field("megaphoneTemplate", &SupporterManager::megaphoneTemplate)
        .Field("droneTemplate", &SupporterManager::droneTemplate)
        .Field("root", &SupporterManager::root)
        .Field("workers", &SupporterManager::workers);
    r.Register<PackageSpawner>("PackageSpawner")
        .Field("packageTemplate", &PackageSpawner::packageTemplate)
        .Field("packageWidth", &PackageSpawner::packageWidth)
        .Field("packageHeight", &PackageSpawner::packageHeight)
        .Field("yOffset", &PackageSpawner::yOffset);
}

}  // namespace Tollerby
