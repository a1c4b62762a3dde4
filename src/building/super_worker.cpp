/*
 * Flies blocks from the super worker's hands to their places, each block in a sequence of its own.
 * StartBuild starts a Throw and keeps its handle while it runs; Throw registers the block as
 * started with the station, moves it frame by frame, then reports it to the station and the worker
 * manager. The station is fixed when the throw starts, while the manager is looked up again on
 * landing.
 */
#include "building/super_worker.hpp"

#include <algorithm>
#include <glm/geometric.hpp>

#include "audio/audio_clip_library.hpp"
#include "building/build_unit.hpp"
#include "building/station.hpp"
#include "building/worker_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace Tollerby::Systems {

void SuperWorker::Awake() {
    Worker::Awake();
    if (!(throwSpeed > 0.0f))
        engine::log::Error("SuperWorker '{}': throwSpeed {} is not a speed; every throw lands at once",
                           sceneObject().name(), throwSpeed);
    if (!model) engine::log::Warn("SuperWorker '{}': no model authored; nothing shows", sceneObject().name());
}

void SuperWorker::Show() {
    if (Common::AudioClipLibrary* sounds = Common::AudioClipLibrary::Instance())
        sounds->PlaySFX(Common::AudioClipLibrary::SFXType::SuperBuilder, true);
    if (engine::SceneObject* body = model.get()) body->SetActive(true);
}

void SuperWorker::Hide() {
    if (engine::SceneObject* body = model.get()) body->SetActive(false);
}

size_t SuperWorker::ThrowsInFlight() const {
    return static_cast<size_t>(std::count_if(throws_.begin(), throws_.end(),
                                             [](const engine::SequenceHandle& h) { return h.IsRunning(); }));
}

void SuperWorker::StartBuild(BuildUnit& unit) {
    // Finished handles are dropped only here, so ThrowsInFlight has to filter for running ones
    // itself.
    std::erase_if(throws_, [](const engine::SequenceHandle& h) { return !h.IsRunning(); });
    WorkerManager* m = Manager();
    // A throw of no length ends inside StartSequence; its handle is then already finished.
    engine::SequenceHandle handle =
        StartSequence(Throw(engine::Ref<BuildUnit>(&unit), engine::Ref<Station>(m ? m->station() : nullptr)));
    if (handle.IsRunning()) throws_.push_back(std::move(handle));
}

engine::Sequence SuperWorker::Throw(engine::Ref<BuildUnit> unit, engine::Ref<Station> site) {
    BuildUnit* u = unit.get();
    if (!u) co_return;
    // Read first, while the block still stands at its place; the flight overwrites this position.
    const glm::vec3 destination = u->transform().position();
    {
        const glm::vec3 self = transform().position();
        transform().LookAt(glm::vec3(destination.x, self.y, destination.z));
    }
    u->ReadyBuild();
    if (Station* s = site.get()) s->StartBuildingUnit(*u);

    const glm::vec3 source = Pivot().transform().position();
    const float distance = glm::distance(source, destination);
    // Game time, as the frame advances it: boosts speed up the crew, never a throw.
    const float duration = throwSpeed > 0.0f ? distance / throwSpeed : 0.0f;
    // With throwSpeed 12, a block 24 units away takes 2 s and is halfway at t = 1. A duration of 0
    // skips the loop, so t / duration never divides by zero.
    for (float t = 0.0f; t < duration; t += world().time().deltaTime) {
        u->transform().SetPosition(source + (destination - source) * (t / duration));
        co_await engine::NextFrame{};
        u = unit.get();
        if (!u) co_return;  // the station went away under the throw
    }
    // The last step inside the loop falls short of the end, so the exact place is set before the
    // landing is reported.
    u->transform().SetPosition(destination);
    if (Station* s = site.get()) s->DoneBuildingUnit(*u);
    if (WorkerManager* m = Manager()) m->WorkerBuilt(this, u->transform(), /*isDeco=*/false);
    ++blocksBuilt_;
}

}  // namespace Tollerby::Systems
