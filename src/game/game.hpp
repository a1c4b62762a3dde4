#pragma once
// The game controller's registration point: the managers of the game scene plug themselves in
// here once Game::Instance exists (see manager_registration.hpp). The cycle itself (states,
// taps, saving) builds on these fields.

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace Tollerby {

namespace Systems {
class StationManager;
}

class WorldTransformHolder;
class UiManager;
class CamPivot;
class BiomeManager;
class TrainManager;
class WorkerManager;
class RvManager;
class DecoSpawner;

class Game : public engine::Component {
public:
    // The single controller; set when it is created, cleared when it is destroyed.
    static Game* Instance;

    engine::Ref<UiManager> ui;
    engine::Ref<CamPivot> cam;
    engine::Ref<BiomeManager> biome;
    engine::Ref<Systems::StationManager> stations;
    engine::Ref<TrainManager> trains;
    engine::Ref<WorkerManager> workers;
    engine::Ref<RvManager> rvs;
    engine::Ref<DecoSpawner> decos;
    engine::Ref<WorldTransformHolder> TransformHolder;

    // How many managers have written themselves in so far.
    int registeredCount() const { return registeredCount_; }
    void NoteRegistered() { ++registeredCount_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int registeredCount_ = 0;
};

}  // namespace Tollerby
