#pragma once
// The outside services' settings: keys and addresses, read from a JSON file in the user's
// configuration folder, $XDG_CONFIG_HOME/ramblewick/services.json (by default
// ~/.config/ramblewick/services.json). Nothing here is built in: without the file every event
// stays on this machine and the remote settings keep their defaults.
//
//   {
//     "attributionKey": "32 upper-case letters and digits",
//     "collectorUrl": "https://collector.example/v1/events",
//     "collectorToken": "sent as 'Authorization: Bearer ...'",
//     "remoteConfigUrl": "https://config.example/ramblewick.json",
//     "requestTimeoutSeconds": 10,
//     "retrySeconds": 5,
//     "maxRetrySeconds": 300,
//     "batchSize": 100
//   }
//
// Keys and tokens are secrets: they are never written to the log or to the event files.

#include <string>

namespace engine::services {

struct ServiceSettings {
    std::string attributionKey;
    std::string collectorUrl;     // empty: events are only written to the data folder
    std::string collectorToken;   // optional
    std::string remoteConfigUrl;  // empty: remote settings keep their defaults
    double requestTimeoutSeconds = 10.0;
    double retrySeconds = 5.0;  // first wait after a failed upload; doubles up to the maximum
    double maxRetrySeconds = 300.0;
    int batchSize = 100;  // events per upload at most
};

// $XDG_CONFIG_HOME/ramblewick/services.json, or ~/.config/ramblewick/services.json; empty when
// neither variable gives an absolute folder.
std::string DefaultSettingsPath();

// Reads the settings file. A missing file gives the defaults quietly; an unreadable or malformed
// one gives the defaults (and whatever valid entries it had) with one developer line naming the
// problems, never the values.
ServiceSettings LoadServiceSettings(const std::string& path);

// Parses settings text; `problems` collects what was ignored ("" when nothing was).
ServiceSettings ParseServiceSettings(const std::string& text, std::string& problems);

// A well-formed attribution key: exactly 32 characters, each A-Z or 0-9.
bool IsValidAttributionKey(const std::string& key);

}  // namespace engine::services
