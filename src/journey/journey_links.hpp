#pragma once
// Where the train's callbacks and the cycle state it depends on come from: the game controller
// (Game::Instance), unless a developer director plugs itself in here to stand in for it (the
// journey showcase does). Class-level, like Game::Instance, and kept per world like it.
//
// Main thread only.

#include "building/crew_links.hpp"
#include "game/game.hpp"

namespace Tollerby {

class ITrainCycle {
public:
    virtual ~ITrainCycle() = default;
    // The brake sequence is over: the train stands in its station form.
    virtual void StoppedCallback() = 0;
    // The start sequence is over: the train runs at full speed.
    virtual void TrainRunCallback() = 0;
    virtual Game::State State() const = 0;
};

class JourneyLinks {
public:
    JourneyLinks() = delete;

    // The current world's director standing in for the game controller; empty in the game.
    static constexpr Systems::CurrentLink<ITrainCycle, &GameState::trainCycle> cycle{};

    static void StoppedCallback();
    static void TrainRunCallback();
    // The director's state, else the controller's, else Running.
    static Game::State State();
};

}  // namespace Tollerby
