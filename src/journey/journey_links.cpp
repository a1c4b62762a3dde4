/*
 * Each call goes to the director held in cycle when there is one, otherwise to Game::Instance;
 * with neither, the callbacks do nothing and State reports Running.
 */
#include "journey/journey_links.hpp"

namespace Tollerby {

void JourneyLinks::StoppedCallback() {
    if (ITrainCycle* c = cycle.get())
        c->StoppedCallback();
    else if (Game::Instance)
        Game::Instance->StoppedCallback();
}

void JourneyLinks::TrainRunCallback() {
    if (ITrainCycle* c = cycle.get())
        c->TrainRunCallback();
    else if (Game::Instance)
        Game::Instance->TrainRunCallback();
}

Game::State JourneyLinks::State() {
    if (const ITrainCycle* c = cycle.get()) return c->State();
    return Game::Instance ? Game::Instance->state : Game::State::Running;
}

}  // namespace Tollerby
