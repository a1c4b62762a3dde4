#pragma once
// What the crew needs from the game controller and the HUD, through two small interfaces.
//
// The game controller implements IBuildCycle (its two build callbacks, the start of the build
// for the time-attack quest, and whether it is in its building state); the HUD implements
// IBuildHud (the build progress, the flying coins and the package indicator). Both plug in
// through CrewLinks, class-level like Game::Instance and kept per world like it. Until a HUD plugs in, a
// stand-in pays every coin at once, so no money is lost; until a controller plugs in, the callbacks go
// nowhere and the game counts as not building.
//
// Main thread only.

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>

#include "building/link.hpp"
#include "game/game_state.hpp"
#include "platform/core/ref.hpp"

namespace Tollerby::Systems {

class IBuildCycle {
public:
    virtual ~IBuildCycle() = default;
    // The site is cleared and placing begins: the time-attack quest starts counting.
    virtual void BuildStarted() = 0;
    // The last block of the station is finished.
    virtual void BuildDoneCallback() = 0;
    // The crew is back on the train and the confetti is out.
    virtual void BuildFinishedCallback() = 0;
    // The game is in its building state (the package pile shows only then).
    virtual bool IsBuildingState() const = 0;
};

class IBuildHud {
public:
    virtual ~IBuildHud() = default;
    // The build has reached `current` of `max` blocks: a quarter point landed on exactly grants
    // its reward.
    virtual void SetBuildProgress(int32_t current, int32_t max) = 0;
    // Where a build stands as it opens: shown like SetBuildProgress, but no reward is granted,
    // since every block done by then was paid already (a resumed build's in the run that built
    // them).
    virtual void ShowBuildProgress(int32_t current, int32_t max) = 0;
    // A coin carrying `amount` flies from `worldPosition`; the money is credited on arrival.
    virtual void SpawnMoney(const glm::vec3& worldPosition, int64_t amount) = 0;
    virtual void SetPackageStatus(int32_t current, int32_t max) = 0;
};

// The HUD stand-in: a coin arrives the moment it is spawned (Manager::MoneyIncome at once).
class PayAtOnceHud final : public IBuildHud {
public:
    void SetBuildProgress(int32_t, int32_t) override {}
    void ShowBuildProgress(int32_t, int32_t) override {}
    void SpawnMoney(const glm::vec3& worldPosition, int64_t amount) override;
    void SetPackageStatus(int32_t, int32_t) override {}
};

// A link of the current world's game state, used like the link itself.
template <class I, Link<I> GameState::*Member>
class CurrentLink {
public:
    constexpr CurrentLink() = default;
    Link<I>& link() const { return GameState::Current().*Member; }
    void Set(I* target, const engine::Object* lifetime = nullptr) const { link().Set(target, lifetime); }
    void Reset() const { link().Reset(); }
    I* get() const { return link().get(); }
    explicit operator bool() const { return get() != nullptr; }
};

class CrewLinks {
public:
    CrewLinks() = delete;

    // The current world's controller and HUD (see game_state.hpp).
    static constexpr CurrentLink<IBuildCycle, &GameState::crewCycle> cycle{};
    static constexpr CurrentLink<IBuildHud, &GameState::crewHud> hud{};

    // The plugged-in HUD, or the stand-in that pays at once.
    static IBuildHud& Hud();
    // The plugged-in controller, or null.
    static IBuildCycle* Cycle() { return cycle.get(); }
    static bool IsBuildingState() {
        const IBuildCycle* c = cycle.get();
        return c && c->IsBuildingState();
    }
};

// The station index the per-station tables are read with: the saved level modulo the number of
// station templates (what Game.Station answers).
int32_t StationIndexNow();

}  // namespace Tollerby::Systems
