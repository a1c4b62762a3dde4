/*
 * Runs a one-off worker as a single job: build the given block, walk back to the train, linger,
 * then destroy its own scene object. Block and station are held as Refs because the job spans many
 * frames.
 */
#include "building/single_use_worker.hpp"

#include "building/build_unit.hpp"
#include "building/station.hpp"
#include "building/worker_manager.hpp"
#include "platform/core/world.hpp"

namespace Tollerby::Systems {

void SingleUseWorker::StartBuild(BuildUnit& unit) {
    Show();
    WorkerManager* m = Manager();
    const glm::vec3 place = unit.transform().position();
    Working = true;
    StartJob(BuildOnceAndLeave(engine::Ref<BuildUnit>(&unit), place,
                               engine::Ref<Station>(m ? m->station() : nullptr)));
}

engine::Sequence SingleUseWorker::BuildOnceAndLeave(engine::Ref<BuildUnit> unit, glm::vec3 place,
                                                    engine::Ref<Station> site) {
    engine::Sequence build = BuildJob(std::move(unit), place, site, nullptr, nullptr);
    co_await build;
    boarding = true;
    engine::Sequence board = Boarding(/*hideOnArrival=*/false, site);
    co_await board;
    co_await engine::WaitSeconds{kLingerSeconds};
    // Must stay the last step, since it destroys the object this sequence belongs to.
    world().Destroy(&sceneObject());
}

}  // namespace Tollerby::Systems
