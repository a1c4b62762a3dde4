#pragma once
// A developer scene's director: it stands in for the game controller on a scene that shows a
// crew at work (screenshots, look checks). When it starts it loads a station, puts the deposit
// on the train, gives the crew its size, tier and speed, completes a share of the blocks at
// once and starts the build; it answers the build callbacks itself and counts as building. It
// can call the super worker and the UFO in a while after the start, as their offers would.
//
// It works on a record of its own in memory, so showing a crew never touches the saved game.
// It stands beside the controller it replaces: it hands the game its station catalogue, crew and
// HUD state, which live above the building code.

#include <cstdint>

#include "building/crew_links.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace Tollerby::Systems {
class ICrewTrain;
class StationManager;
class WorkerManager;
}  // namespace Tollerby::Systems

namespace Tollerby::BuildHelper {

class CrewShowcase : public engine::Component, public Systems::IBuildCycle {
public:
    // ---- authored ----------------------------------------------------------------------------
    engine::Ref<Systems::StationManager> stations;
    engine::Ref<Systems::WorkerManager> workers;
    engine::Ref<Systems::ICrewTrain> train;
    int32_t stationIndex = 0;
    int32_t crewSize = 8;
    int32_t tier = 0;
    float speed = 7.0f;
    int32_t packageLevel = 6;
    // Share of the station's blocks finished at once before the crew sets to work.
    float builtShare = 0.4f;
    // Seconds after the start at which the super worker and the UFO are called; negative: never.
    float superWorkerAfter = -1.0f;
    float ufoAfter = -1.0f;
    // Supporters hired for the show (through the workers' supporter manager) and their
    // upgrade level.
    int32_t dogs = 0;
    int32_t megaphones = 0;
    int32_t drones = 0;
    int32_t supporterLevel = 0;

    // ---- run-time ----------------------------------------------------------------------------
    int32_t finishedBuilds = 0;

    // The HUD's time-attack quest hears of the build, as in the game.
    void BuildStarted() override;
    void BuildDoneCallback() override;
    void BuildFinishedCallback() override { ++finishedBuilds; }
    bool IsBuildingState() const override { return true; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // Shows the build's HUD (when the scene has one) once it has started.
    engine::Sequence ShowHud();
    engine::Sequence CallSpecialBuilder(float after, bool superWorker);
};

}  // namespace Tollerby::BuildHelper
