/*
 * Reads remote settings by name, with the local defaults put in place first. The typed getters all
 * go through Read, which initialises before it asks, so callers need no set-up call of their own.
 */
#include "services/ab_test.hpp"

#include <memory>
#include <utility>
#include <vector>

#include "game/game_state.hpp"
#include "services/ad.hpp"

namespace services = engine::services;

namespace {

// The service the current world's defaults were handed to; a new service set needs them again.
std::weak_ptr<services::IRemoteConfigService>& InitializedService() {
    return Tollerby::GameState::Current().abTestDefaultsGivenTo;
}

std::shared_ptr<services::IRemoteConfigService> RemoteConfig() {
    return Ad::Services()->remoteConfig;
}

services::ConfigValue Read(const std::string& name) {
    ABTest::Initialize();
    return RemoteConfig()->GetValue(name);
}

}  // namespace

bool ABTest::initialized() {
    auto done = InitializedService().lock();
    // An expired weak pointer locks to null, so a service that is gone counts as not initialised,
    // and a replaced one fails the comparison.
    return done && done == RemoteConfig();
}

void ABTest::Initialize() {
    if (initialized()) return;
    auto remote = RemoteConfig();
    remote->SetDefaults({{TIME_INTERSTITIAL_INTERVAL, 90}});
    // Recorded after SetDefaults returns; if that throws, the next read tries again.
    InitializedService() = remote;
}

bool ABTest::GetBool(const std::string& name) {
    return Read(name).AsBool();
}
int32_t ABTest::GetInt(const std::string& name) {
    return static_cast<int32_t>(Read(name).AsLong());
}
double ABTest::GetDouble(const std::string& name) {
    return Read(name).AsDouble();
}
float ABTest::GetFloat(const std::string& name) {
    return static_cast<float>(Read(name).AsDouble());
}
