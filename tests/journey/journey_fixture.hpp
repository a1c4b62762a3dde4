/*
 * Builds the scene in the fixture's constructor and hands tests plain pointers to its parts.
 * Components with fields to fill are added to a switched-off object, filled, and then switched on,
 * so they become active with their links in place. No frame runs until a test calls Frames or
 * Settle, and Settle must come first in tests that need scenery pools or a set biome. What the
 * train does is read back from the recording cycle and the recording audio backend.
 */
#pragma once
// A headless road for the journey's tests: a game shell, the track with its recycler manager, a
// scenery spawner and a biome manager over biomes built in code, and a controller that records
// the train's callbacks. Fixed frame time, fixed seed.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/audio_clip_library.hpp"
#include "economy/save_state.hpp"
#include "game/game.hpp"
#include "game/game_components.hpp"
#include "journey/biome_manager.hpp"
#include "journey/chunk_recycler.hpp"
#include "journey/deco.hpp"
#include "journey/deco_spawner.hpp"
#include "journey/journey_links.hpp"
#include "journey/material_transition.hpp"
#include "journey/recycler_manager.hpp"
#include "journey/train_manager.hpp"
#include "platform/audio/audio_backend.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/recording_backend.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/content/template.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/gfx/mesh_renderer.hpp"

namespace Tollerby::journey_test {

constexpr double kFrame = 1.0 / 60.0;

// Keeps the callbacks' names in the order of the calls and reports whatever state a test has put
// in the public field.
class RecordingCycle final : public ITrainCycle {
public:
    std::vector<std::string> calls;
    Game::State state = Game::State::Running;
    void StoppedCallback() override { calls.push_back("Stopped"); }
    void TrainRunCallback() override { calls.push_back("TrainRun"); }
    Game::State State() const override { return state; }
};

// A template made from JSON text, kept alive by the fixture.
inline std::unique_ptr<engine::Template> MakeTemplate(const std::string& path, const std::string& json) {
    return std::make_unique<engine::Template>(path, engine::Json::parse(json));
}

class JourneyFixture : public ::testing::Test {
protected:
    // Biomes with 2, 2 and 0 scenery templates; the spawner's edge at x = 0, rate 0.05.
    JourneyFixture() {
        engine::log::SetConsoleOutput(false);
        RegisterGameComponents(world.services().components());
        // The save state, level and biome index are set through static functions, outside this
        // fixture's world, so a value left by an earlier test could otherwise carry over into this
        // one.
        SaveState::Transient(std::make_shared<SaveState>());
        TrainManager::SetLevel(0);
        BiomeManager::SetBiomeIndex(0);
        JourneyLinks::cycle.Set(&cycle);
        auto backend = std::make_unique<engine::audio::RecordingAudioBackend>();
        // The plain pointer is taken before the move, as backend is empty once it has been handed
        // to the audio service.
        recording = backend.get();
        world.services().audio().SetBackend(std::move(backend));
        engine::SceneObject& soundObject = world.CreateObject("Sound");
        soundObject.SetActive(false);
        sound = &soundObject.AddComponent<Common::AudioClipLibrary>();
        sound->clips = {"2 TrainStop"};
        sound->clipsLoopFade = {"1 Train"};
        soundObject.SetActive(true);
        // The raw string is split round the number, so the first round gives {"name": "Scenery0"}.
        // The biomes below hold plain pointers to these templates.
        for (int i = 0; i < 4; ++i)
            sceneryTemplates.push_back(MakeTemplate("Test/Scenery" + std::to_string(i),
                                                    R"({"name": "Scenery)" + std::to_string(i) + R"("})"));
        chunkTemplate = MakeTemplate("Test/Chunk", R"({"name": "Chunk"})");

        world.CreateObject("Game").AddComponent<Game>();
        world.CreateObject("Recyclers").AddComponent<RecyclerManager>();

        engine::SceneObject& strip = world.CreateObject("Strip");
        strip.SetActive(false);
        rails = &strip.AddComponent<ChunkRecycler>();
        rails->chunkTemplate.target = chunkTemplate.get();
        rails->chunkSize = 10.0f;
        // Counts of 3 and 2 with size 10 give five chunks resting at -30, -20, -10, 0 and 10:
        // three below zero and two from zero up.
        rails->chunkFrontCount = 3;
        rails->chunkBackCount = 2;
        strip.SetActive(true);

        engine::SceneObject& decoObject = world.CreateObject("Decos");
        decoObject.SetActive(false);
        spawner = &decoObject.AddComponent<DecoSpawner>();
        spawner->recycler = rails;
        spawner->zRanges = {{5.0f, 10.0f}};
        spawner->x = 0.0f;
        // One piece per 20 units, so a filled road of 300 units holds 300 * 0.05 = 15.
        spawner->rate = 0.05f;
        decoObject.SetActive(true);

        engine::SceneObject& groundObject = world.CreateObject("Ground");
        groundObject.SetActive(false);
        groundRenderer = &groundObject.AddComponent<engine::MeshRenderer>();
        groundRenderer->materials = {"Meadow_Ground"};
        ground = &groundObject.AddComponent<MaterialTransition>();
        ground->render = groundRenderer;
        ground->colorKeys = {"_LitColor", "_ShadowColor"};
        groundObject.SetActive(true);

        engine::SceneObject& biomeObject = world.CreateObject("Biomes");
        biomeObject.SetActive(false);
        biomes = &biomeObject.AddComponent<BiomeManager>();
        biomes->ground = ground;
        biomes->time = 2.0f;
        biomes->biomes.resize(3);
        biomes->biomes[0].ground = "Meadow_Ground";
        biomes->biomes[1].ground = "Tundra_Ground";
        biomes->biomes[2].ground = "Desert_Ground";
        for (int i = 0; i < 4; ++i) {
            engine::TemplateRef ref;
            ref.target = sceneryTemplates[static_cast<size_t>(i)].get();
            // i / 2 puts templates 0 and 1 in biome 0, and 2 and 3 in biome 1; biome 2 gets none.
            biomes->biomes[static_cast<size_t>(i / 2)].decos.push_back(ref);
        }
        biomeObject.SetActive(true);
    }

    // The train's rolling loop: playing, and the volume it has now.
    bool LoopPlaying() const { return sound->sourceTrain() && sound->sourceTrain()->isPlaying(); }
    // Reads as silence while the library has no train source.
    float LoopVolume() const { return sound->sourceTrain() ? sound->sourceTrain()->volume : 0.0f; }
    // Plays of the hiss of the train turning into or out of its station form.
    size_t Hisses() const {
        size_t n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const auto& e : recording->plays()) n += e.clip == "2 TrainStop";
        return n;
    }

    void Frames(int n, double frame = kFrame) {
        for (int i = 0; i < n; ++i) world.Frame(frame);
    }

    // Frames until the managers have registered and the first biome is set.
    void Settle() {
        // Stops after the first frame that leaves the spawner with its biome, and gives up after
        // ten. A failed ASSERT leaves only this function, so the calling test still goes on.
        for (int i = 0; i < 10 && !spawner->isInitial; ++i) world.Frame(kFrame);
        ASSERT_TRUE(spawner->isInitial);
    }

    RecordingCycle cycle;  // outlives the world, whose train reports to it
    engine::World world;
    // The audio service owns the backend and the world owns the components, so the plain pointers
    // below are valid only while world lives.
    engine::audio::RecordingAudioBackend* recording = nullptr;
    Common::AudioClipLibrary* sound = nullptr;
    std::vector<std::unique_ptr<engine::Template>> sceneryTemplates;
    std::unique_ptr<engine::Template> chunkTemplate;
    ChunkRecycler* rails = nullptr;
    DecoSpawner* spawner = nullptr;
    engine::MeshRenderer* groundRenderer = nullptr;
    MaterialTransition* ground = nullptr;
    BiomeManager* biomes = nullptr;
};

}  // namespace Tollerby::journey_test
