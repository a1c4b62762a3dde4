#pragma once
// A worker sent by a tap: it builds one block (the whole build job, queueing at the deposit
// like the crew), walks back to the train without hiding, and is removed a second later. It is
// not part of the crew: it never gets a tier, and keeps the speed and times of its template.

#include "building/worker.hpp"

namespace Tollerby::Systems {

class SingleUseWorker : public Worker {
public:
    // Seconds it stays at the train before it is removed.
    static constexpr float kLingerSeconds = 1.0f;

    void StartBuild(BuildUnit& unit) override;

private:
    engine::Sequence BuildOnceAndLeave(engine::Ref<BuildUnit> unit, glm::vec3 place,
                                       engine::Ref<Station> site);
};

}  // namespace Tollerby::Systems
