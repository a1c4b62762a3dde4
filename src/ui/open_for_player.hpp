#pragma once
// Opening a web page or the support mail on the player's behalf. When the desktop cannot open
// it (no opener program, a refused address), the player is told in the information popup and
// the game goes on; the developer line was written by the opener.

#include <string>

#include "platform/os/os_services.hpp"

namespace engine {
class World;
}

namespace Tollerby::Ui {

// The operating system of a world's game (the recording one in tests and headless runs).
engine::os::OsServices& OperatingSystem(engine::World& world);

// True when the page or mail was handed to the desktop.
bool OpenLinkForPlayer(engine::World& world, const std::string& address);
bool OpenSupportMailForPlayer(engine::World& world);

}  // namespace Tollerby::Ui
