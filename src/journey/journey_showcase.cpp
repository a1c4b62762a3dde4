/*
 * Start gives the scene a save record of its own, takes over the train's callbacks and runs Direct
 * as one long sequence. Before each train command Direct sets state and clears a flag, then sleeps
 * until the train's callback, arriving through JourneyLinks, raises that flag. A callback that
 * comes in any other state is ignored. Direct gives up when it finds no current train.
 */
#include "journey/journey_showcase.hpp"

#include <memory>

#include "audio/audio_clip_library.hpp"
#include "economy/save_state.hpp"
#include "game/game.hpp"
#include "journey/biome_manager.hpp"
#include "journey/cam_pivot.hpp"
#include "journey/deco_spawner.hpp"
#include "journey/train.hpp"
#include "journey/train_manager.hpp"
#include "platform/core/log.hpp"

namespace Tollerby::BuildHelper {

void JourneyShowcase::Start() {
    // A record of its own in memory: changing trains here never touches the saved game.
    SaveState::Transient(std::make_shared<SaveState>());
    // Registered before Direct starts, so the callbacks of the first train command already arrive
    // here.
    JourneyLinks::cycle.Set(this, this);
    // The controller would wait for a station, a crew and a HUD this scene does not have, and
    // then say the game could not start: the director drives the journey in its place.
    if (Game::Instance) Game::Instance->StopAllSequences();
    StartSequence(Direct());
}

void JourneyShowcase::OnDestroy() {
    // Another director may have taken the link since; only the one still registered clears it.
    if (JourneyLinks::cycle.get() == this) JourneyLinks::cycle.Reset();
}

void JourneyShowcase::StoppedCallback() {
    if (state == Game::State::Braking) stopped_ = true;
}

void JourneyShowcase::TrainRunCallback() {
    if (state == Game::State::Leaving) running_ = true;
}

engine::Sequence JourneyShowcase::Direct() {
    auto ready = [] {
        const Game* g = Game::Instance;
        return g && g->cam && g->biome && g->trains && g->decos && g->decos->isInitial;
    };
    co_await engine::WaitUntil{ready};
    Game& game = *Game::Instance;
    BiomeManager::SetBiomeIndex(firstBiome);
    Common::AudioClipLibrary::PlayBiomeBgm(firstBiome);
    TrainManager::SetLevel(trainLevel);
    CamPivot& cam = *game.cam;
    cam.TransitionImmediate(cam.runLocalPos, cam.runRotation, cam.runSize);
    game.decos->InitSpawn();
    if (Systems::Train* train = game.trains->current.get()) train->GoImmediate();
    int32_t biome = firstBiome;
    auto changing = [] { return Game::Instance && Game::Instance->biome && Game::Instance->biome->Changing; };
    auto hasStopped = [this] { return stopped_; };
    auto isRunning = [this] { return running_; };
    for (;;) {
        const int32_t biomes = game.biome ? game.biome->BiomeCount() : 0;
        for (int32_t i = 1; i < biomes; ++i) {
            co_await engine::WaitSeconds{biomeSeconds};
            // Steps on from the last biome and wraps: with 3 biomes and firstBiome 1 the first
            // round shows 1, 2, 0 and the next starts from 0. The loop makes one change fewer than
            // there are biomes, because the round begins in a biome already shown.
            biome = (biome + 1) % biomes;
            if (game.biome) game.biome->Change(biome, 0.0f);
            Common::AudioClipLibrary::PlayBiomeBgm(biome);
            co_await engine::WaitWhile{changing};
        }
        co_await engine::WaitSeconds{biomeSeconds};
        Systems::Train* train = game.trains ? game.trains->current.get() : nullptr;
        if (!train) {
            engine::log::Error("JourneyShowcase: no train to drive");
            co_return;
        }
        state = Game::State::Braking;
        // The state and the flag are set before Brake, so a callback made from inside that call
        // still counts; clearing the flag afterwards would lose it and leave the wait below
        // hanging.
        stopped_ = false;
        train->Brake();
        co_await engine::WaitUntil{hasStopped};
        state = Game::State::Building;
        ++stops;
        co_await engine::WaitSeconds{standSeconds / 2.0f};
        if (changeTrain && game.trains) game.trains->ChangeTrain();
        co_await engine::WaitSeconds{standSeconds / 2.0f};
        // Read again, since ChangeTrain may have put another train in current.
        train = game.trains ? game.trains->current.get() : nullptr;
        if (!train) co_return;
        state = Game::State::Leaving;
        running_ = false;
        train->Go();
        co_await engine::WaitUntil{isRunning};
        state = Game::State::Running;
    }
}

}  // namespace Tollerby::BuildHelper
