#pragma once
// What the crew needs from the game controller and the HUD, through two small interfaces.
//
// The game controller implements IBuildCycle (its two build callbacks, the start of the build
// for the time-attack quest, and whether it is in its building state); the HUD implements
// IBuildHud (the build progress, the flying coins and the package indicator). Both plug in
// through CrewLinks, class-level like Game::Instance. Until a HUD plugs in, a stand-in pays
// every coin at once, so no money is lost; until a controller plugs in, the callbacks go
// nowhere and the game counts as not building.
//
// Main thread only.

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>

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
    virtual void SetBuildProgress(int32_t current, int32_t max) = 0;
    // A coin carrying `amount` flies from `worldPosition`; the money is credited on arrival.
    virtual void SpawnMoney(const glm::vec3& worldPosition, int64_t amount) = 0;
    virtual void SetPackageStatus(int32_t current, int32_t max) = 0;
};

// The HUD stand-in: a coin arrives the moment it is spawned (Manager::MoneyIncome at once).
class PayAtOnceHud final : public IBuildHud {
public:
    void SetBuildProgress(int32_t, int32_t) override {}
    void SpawnMoney(const glm::vec3& worldPosition, int64_t amount) override;
    void SetPackageStatus(int32_t, int32_t) override {}
};

// A link to an interface implemented by an object that may be destroyed: it reads as empty once
// the object whose lifetime it follows is gone. Without a lifetime object it stays until reset.
template <class I>
class Link {
public:
    void Set(I* target, const engine::Object* lifetime = nullptr) {
        target_ = target;
        token_ = lifetime ? lifetime->lifeToken() : nullptr;
    }
    void Reset() { Set(nullptr); }
    I* get() const { return (!token_ || token_->alive) ? target_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }

private:
    I* target_ = nullptr;
    std::shared_ptr<const engine::LifeToken> token_;
};

class CrewLinks {
public:
    CrewLinks() = delete;

    static Link<IBuildCycle> cycle;
    static Link<IBuildHud> hud;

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
