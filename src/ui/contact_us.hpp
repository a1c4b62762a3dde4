#pragma once
// The support mail: a body prepared once per run with what support needs to know about the
// machine, below a separator the player writes above, sent through the desktop's mail program.
//
// Body: four empty lines, 19 hyphens, then "Device: ", "Android version: " (followed by the
// operating system's description, whatever it is), "App version: ", "Language: " and the
// identifier line, each ending in CR LF. The identifier line reads "appid: unknown;" until the
// install id is known, then "adid: " and the id.
//
// The prepared mail is the current world's (its game state); main thread.

#include <string>
#include <vector>

#include "game/game_state.hpp"
#include "platform/os/os_services.hpp"

namespace Common {

class ContactUs {
public:
    // The assembled mail link; empty until the mail has been prepared.
    static constexpr Tollerby::CurrentValue<std::string, &Tollerby::GameState::supportMailLink>
        contactUsURL{};
    static const std::string mailto;   // the support address, a build setting
    static const std::string subject;  // "Ramblewick"
    // Empty until prepared.
    static constexpr Tollerby::CurrentValue<std::string, &Tollerby::GameState::supportMailBody> body{};

    // Prepares the mail when needed and opens it in the player's mail program.
    static engine::os::OpenResult TryOpenContactUs(engine::os::OsServices& os);
    static void TryLoadContactUs(const engine::os::DeviceReport& device);
    static void AddContactUs(const engine::os::DeviceReport& device);
    // The identifier has arrived: the last line names it, and body and link are rebuilt.
    static void OnIdentifier(const std::string& id);

    static std::string ContactUsBody(const std::vector<std::string>& lines);
    // Line breaks become "<br/>", the rest is percent-encoded for a link, spaces as "%20".
    static std::string escape(const std::string& s);

private:
    static void Assemble();
};

}  // namespace Common
