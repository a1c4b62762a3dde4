#pragma once
// The engine's services of one World: the preference store, local notifications, the outside
// services, the screen, audio, the cameras, graphics assets, fonts and sprites, the component
// registry, and the per-world lists the renderer and the UI toolkit keep. The World owns one
// and hands it down (World::services()); components reach it through their world. A World made
// in a test starts with fresh services, and two worlds in one process share nothing.
//
// The stores the app opens (SQLite preferences, desktop notifications, the desktop services)
// are installed here after the World is made; until then in-memory ones answer. Heavy pieces
// (fonts, sprites, graphics assets, the audio backend) are made on first use. Main thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ref.hpp"
#include "platform/core/screen.hpp"

namespace engine {

class World;
class IPreferenceStore;
class ComponentRegistry;
class GfxAssets;
class Camera;
class Renderer;
struct RenderRegistry;

namespace notify {
class INotificationService;
}
namespace services {
struct ServiceSet;
}
namespace audio {
class Audio;
}
namespace anim {
struct AnimationClip;
}
namespace ui {
class Canvas;
class EventSystem;
class FontLibrary;
class SpriteLibrary;
}  // namespace ui

class EngineServices {
public:
    explicit EngineServices(std::string contentDir);
    ~EngineServices();
    EngineServices(const EngineServices&) = delete;
    EngineServices& operator=(const EngineServices&) = delete;

    // ---- stores and outside services -----------------------------------------------------------
    // The preference store; in memory until the app installs the SQLite one.
    IPreferenceStore& preferences() { return *preferences_; }
    // Null goes back to a fresh in-memory store.
    void SetPreferences(std::shared_ptr<IPreferenceStore> store);

    // The local-notification service; a recording one until the app installs the desktop one.
    notify::INotificationService& notifications() { return *notifications_; }
    void SetNotifications(std::shared_ptr<notify::INotificationService> service);

    // The outside services; the in-memory desktop set (no network, no files) unless installed.
    std::shared_ptr<services::ServiceSet> serviceSet();
    // Null goes back to the in-memory default.
    void InstallServices(std::shared_ptr<services::ServiceSet> set);

    // ---- screen, audio, drawing ------------------------------------------------------------------
    Screen& screen() { return screen_; }
    const Screen& screen() const { return screen_; }
    audio::Audio& audio();
    GfxAssets& gfxAssets();
    ui::FontLibrary& fonts();
    ui::SpriteLibrary& sprites();
    ComponentRegistry& components() { return *components_; }

    // ---- per-world lists, kept by the components themselves -----------------------------------
    // Enabled cameras in the order they were enabled; entries read empty once destroyed.
    std::vector<Ref<Camera>>& cameras() { return cameras_; }
    const std::vector<Ref<Camera>>& cameras() const { return cameras_; }
    RenderRegistry& renderRegistry() { return *renderRegistry_; }
    // The renderer drawing this world, if any.
    Renderer* renderer() const { return renderer_; }
    void SetRenderer(Renderer* renderer) { renderer_ = renderer; }
    // Enabled canvases and event systems in enable order.
    std::vector<ui::Canvas*>& canvases() { return canvases_; }
    const std::vector<ui::Canvas*>& canvases() const { return canvases_; }
    std::vector<ui::EventSystem*>& eventSystems() { return eventSystems_; }
    const std::vector<ui::EventSystem*>& eventSystems() const { return eventSystems_; }
    // Bumped whenever a graphic that catches pointers is enabled or disabled (by itself or by its
    // object being switched), or starts or stops catching. With World::quietArrivals it tells a hit
    // cache that no catcher came anywhere it does not look.
    uint64_t catcherSwitches() const { return catcherSwitches_; }
    void CountCatcherSwitch() { ++catcherSwitches_; }
    // Parsed animation clips by file, shared by every player of this world.
    std::map<std::string, std::shared_ptr<const anim::AnimationClip>>& animationClips() { return clips_; }

    const std::string& contentDir() const { return contentDir_; }

    // The frame rate the game asks for (platform/core/frame_rate.hpp); 0: no request.
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int framesPerSecond) {
        targetFrameRate_ = framesPerSecond > 0 ? framesPerSecond : 0;
    }

private:
    std::string contentDir_;
    int targetFrameRate_ = 0;
    std::shared_ptr<IPreferenceStore> preferences_;
    std::shared_ptr<notify::INotificationService> notifications_;
    std::shared_ptr<services::ServiceSet> serviceSet_;
    Screen screen_;
    std::unique_ptr<audio::Audio> audio_;
    std::unique_ptr<GfxAssets> gfxAssets_;
    std::unique_ptr<ui::FontLibrary> fonts_;
    std::unique_ptr<ui::SpriteLibrary> sprites_;
    std::unique_ptr<ComponentRegistry> components_;
    std::vector<Ref<Camera>> cameras_;
    std::unique_ptr<RenderRegistry> renderRegistry_;
    Renderer* renderer_ = nullptr;
    std::vector<ui::Canvas*> canvases_;
    std::vector<ui::EventSystem*> eventSystems_;
    uint64_t catcherSwitches_ = 0;
    std::map<std::string, std::shared_ptr<const anim::AnimationClip>> clips_;
};

}  // namespace engine
