/*
 * Hands a web address or the support mail to the desktop's opener and reports whether it was
 * opened. Any result other than Opened leads through TellNotOpened to the information popup and a
 * false return.
 */
#include "ui/open_for_player.hpp"

#include "game/game.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/world.hpp"
#include "platform/services/service_set.hpp"
#include "ui/contact_us.hpp"
#include "ui/info_popup.hpp"
#include "ui/ui_manager.hpp"

namespace Tollerby::Ui {

namespace {

// Without a game, HUD or popup this does nothing, and the caller still returns false.
void TellNotOpened(bool mail, const std::string& address) {
    UiManager* hud = Game::Instance ? Game::Instance->ui.get() : nullptr;
    if (InfoPopup* info = hud ? hud->infoPopup.get() : nullptr) info->ShowOpenFailed(mail, address);
}

}  // namespace

engine::os::OsServices& OperatingSystem(engine::World& world) {
    const std::shared_ptr<engine::services::ServiceSet> services = world.services().serviceSet();
    // The recording system is stored in the service set before it is dereferenced, so the returned
    // reference does not point at a local object.
    if (!services->os) services->os = engine::os::RecordingOs("");
    return *services->os;
}

bool OpenLinkForPlayer(engine::World& world, const std::string& address) {
    engine::os::OsServices& os = OperatingSystem(world);
    if (os.opener->Open(address) == engine::os::OpenResult::Opened) return true;
    TellNotOpened(false, address);
    return false;
}

bool OpenSupportMailForPlayer(engine::World& world) {
    if (Common::ContactUs::TryOpenContactUs(OperatingSystem(world)) == engine::os::OpenResult::Opened)
        return true;
    TellNotOpened(true, Common::ContactUs::mailto);
    return false;
}

}  // namespace Tollerby::Ui
