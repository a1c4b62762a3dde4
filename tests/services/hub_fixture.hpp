#pragma once
// A world with the service hub over recording services, and a saved record to report from.

#include <gtest/gtest.h>

#include <memory>

#include "economy/save_state.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "services/ad.hpp"
#include "services/recording_services.hpp"

namespace testing_support {

struct HubFixture : ::testing::Test {
    RecordingServices rec;  // outlives the world, whose hub talks to it
    engine::World world;
    std::shared_ptr<Tollerby::SaveState> save = std::make_shared<Tollerby::SaveState>();

    void SetUp() override {
        world.services().InstallServices(rec.set);
        Tollerby::SaveState::Transient(save);
    }

    Ad& CreateHub(const std::string& name = "Ad") { return world.CreateObject(name).AddComponent<Ad>(); }
    void Frame() { world.Frame(1.0 / 60); }
    // Runs the hub's start-up to its end: social initialisation, the dependency check, the flush
    // and the remote-config fetch.
    void BringUp(engine::services::DependencyStatus status = engine::services::DependencyStatus::Available) {
        Frame();  // Start: initialisation begins
        rec.CompleteSocialInit();
        Frame();  // app activation, dependency check begins
        rec.CompleteDependencyCheck(status);
        Frame();  // status handled, queue flushed, fetch begins
        Frame();  // fetch completes
    }
};

}  // namespace testing_support
