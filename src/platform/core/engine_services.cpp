/*
 * Owns the engine's shared services and hands them out, filling in a default where none was given.
 * Preferences and notifications have theirs from construction on, while the service set, audio,
 * graphics assets, fonts and sprites are made when first asked for and then kept. These getters
 * test and fill their pointers without a lock, so first calls must not overlap on different
 * threads.
 */
#include "platform/core/engine_services.hpp"

#include "platform/anim/animation_clip.hpp"
#include "platform/audio/audio_backend.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/gfx/gfx_assets.hpp"
#include "platform/gfx/render_registry.hpp"
#include "platform/notify/notification_service.hpp"
#include "platform/services/desktop_services.hpp"
#include "platform/services/service_set.hpp"
#include "platform/storage/preference_store.hpp"
#include "platform/ui/font_library.hpp"
#include "platform/ui/sprite.hpp"

namespace engine {

EngineServices::EngineServices(std::string contentDir)
    : contentDir_(std::move(contentDir)),
      preferences_(std::make_shared<MemoryPreferenceStore>()),
      notifications_(std::make_shared<notify::RecordingNotificationService>()),
      components_(std::make_unique<ComponentRegistry>()),
      renderRegistry_(std::make_unique<RenderRegistry>()) {}

// The members go in reverse order: the service set (and its threads) before the stores.
EngineServices::~EngineServices() = default;

void EngineServices::SetPreferences(std::shared_ptr<IPreferenceStore> store) {
    // Null brings back a fresh default, so preferences_ is never left empty. Nothing is copied
    // over from the store being replaced.
    preferences_ = store ? std::move(store) : std::make_shared<MemoryPreferenceStore>();
}

void EngineServices::SetNotifications(std::shared_ptr<notify::INotificationService> service) {
    notifications_ = service ? std::move(service) : std::make_shared<notify::RecordingNotificationService>();
}

std::shared_ptr<services::ServiceSet> EngineServices::serviceSet() {
    // The default is made on first use and kept: it writes no files and starts no thread until used.
    if (!serviceSet_)
        serviceSet_ = services::DesktopServices::Create(services::DesktopServiceOptions{})->set();
    return serviceSet_;
}

void EngineServices::InstallServices(std::shared_ptr<services::ServiceSet> set) {
    // Null is kept as it is here, and the next serviceSet() call then makes the desktop default.
    // Callers that still share the previous set keep it alive.
    serviceSet_ = std::move(set);
}

audio::Audio& EngineServices::audio() {
    if (!audio_) audio_ = std::make_unique<audio::Audio>();
    return *audio_;
}

GfxAssets& EngineServices::gfxAssets() {
    // The content directory is handed over only at this first call; later calls return the same
    // object.
    if (!gfxAssets_) gfxAssets_ = std::make_unique<GfxAssets>(contentDir_);
    return *gfxAssets_;
}

ui::FontLibrary& EngineServices::fonts() {
    if (!fonts_) fonts_ = std::make_unique<ui::FontLibrary>(contentDir_);
    return *fonts_;
}

ui::SpriteLibrary& EngineServices::sprites() {
    if (!sprites_) sprites_ = std::make_unique<ui::SpriteLibrary>(contentDir_);
    return *sprites_;
}

}  // namespace engine
