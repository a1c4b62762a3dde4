#pragma once
// The real game scene, headless: the authored "Game" scene loaded into a world with a fixed
// seed, frame time and wall clock, on a preference store in memory that counts the saves. A
// test may put a saved record in place before the scene loads.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "building/station.hpp"
#include "building/worker_manager.hpp"
#include "economy/manager.hpp"
#include "economy/save_state.hpp"
#include "economy/upgrade_manager.hpp"
#include "game/game.hpp"
#include "game/game_components.hpp"
#include "journey/station_manager.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/log.hpp"
#include "platform/core/wall_clock.hpp"
#include "platform/core/world.hpp"
#include "platform/storage/preference_store.hpp"
#include "platform/ui/ui_script.hpp"

namespace Tollerby::game_test {

constexpr double kFrame = 1.0 / 60.0;
// 2026-01-01 00:00:00 UTC.
constexpr int64_t kNow = 1'767'225'600;

// A store in memory that counts the writes of the saved record.
class CountingStore final : public engine::IPreferenceStore {
public:
    using IPreferenceStore::GetInt;
    using IPreferenceStore::GetString;
    int saves = 0;
    std::optional<std::string> GetString(const std::string& key) const override {
        return inner.GetString(key);
    }
    std::optional<int64_t> GetInt(const std::string& key) const override { return inner.GetInt(key); }
    bool SetString(const std::string& key, const std::string& value) override {
        if (key == SaveState::SaveKey) ++saves;
        return inner.SetString(key, value);
    }
    bool SetInt(const std::string& key, int64_t value) override { return inner.SetInt(key, value); }
    bool HasKey(const std::string& key) const override { return inner.HasKey(key); }
    void DeleteKey(const std::string& key) override { inner.DeleteKey(key); }
    void DeleteAll() override { inner.DeleteAll(); }

private:
    engine::MemoryPreferenceStore inner;
};

// The wall clock moves with the frames, from kNow.
class FrameClock final : public engine::IWallClock {
public:
    explicit FrameClock(const engine::World& world) : world_(world) {}
    int64_t UnixSeconds() const override { return UnixMilliseconds() / 1000; }
    int64_t UnixMilliseconds() const override {
        return kNow * 1000 + static_cast<int64_t>(world_.time().unscaledTime * 1000.0);
    }
    engine::LocalDateTime LocalNow() const override {
        return engine::CivilFromUnixMillis(UnixMilliseconds(), 0);
    }

private:
    const engine::World& world_;
};

class GameTest : public ::testing::Test {
protected:
    engine::World world{engine::World::Options{7, ""}};
    std::shared_ptr<CountingStore> store = std::make_shared<CountingStore>();
    Game* game = nullptr;

    void SetUp() override {
        engine::log::SetConsoleOutput(false);
        RegisterGameComponents(world.services().components());
        world.services().SetPreferences(store);
        world.SetClock(std::make_shared<FrameClock>(world));
    }

    // A saved record as the previous run left it, stamped `secondsAgo` before now.
    void SavedRecord(const std::function<void(SaveState&)>& edit, int64_t secondsAgo = 60) {
        SaveState record;
        record.idle.idleLastUpdated = static_cast<int32_t>(kNow - secondsAgo);
        edit(record);
        store->SetString(std::string(SaveState::SaveKey), record.ToStoredText());
        store->saves = 0;
    }

    // Loads the game and HUD scenes; true once the game has started (every registration seen).
    bool Boot(int frameLimit = 30) {
        if (!world.scenes().LoadScene("Game", /*additive=*/false)) return false;
        if (!world.scenes().LoadScene("Ui", /*additive=*/true)) return false;
        game = Game::Instance;
        return RunUntil([] { return Game::IsFullyLoading; }, frameLimit);
    }

    // One frame; what the test pressed before it counts for that frame only.
    void Frame() {
        world.Frame(kFrame);
        world.input().BeginFrame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }
    template <class F>
    bool RunUntil(F done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    // Presses the HUD's stop button (a tap on the ground brings it back when it has hidden)
    // and runs until the crew builds at the next station.
    bool RunToBuilding(int frameLimit = 60 * 20) {
        engine::ui::UiScript script(world, kFrame);
        if (game->state == Game::State::Running) {
            engine::SceneObject* stop = world.Find("Hud/Safe/StopButton");
            if (stop && !stop->activeInHierarchy()) script.ClickAt({640, 300});
            script.Frames(30);
            if (!script.Click("Hud/Safe/StopButton")) return false;
        }
        return RunUntil([&] { return game->state == Game::State::Building && Current(); }, frameLimit);
    }

    Systems::Station* Current() const {
        return game && game->stations ? game->stations->current.get() : nullptr;
    }
    static SaveState& Save() { return SaveState::Instance(); }
};

}  // namespace Tollerby::game_test
