#include "journey/station_preview.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "building/build_unit.hpp"
#include "building/station.hpp"
#include "journey/station_manager.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/world.hpp"
#include "platform/gfx/camera.hpp"
#include "platform/gfx/mesh_renderer.hpp"

namespace Tollerby::BuildHelper {

namespace {

constexpr const char* kPreviewScene = "StationPreview";

// The world box around a station's blocks (each a unit cell).
engine::Bounds BlockBox(const Systems::Station& station) {
    engine::Bounds box;
    bool any = false;
    for (const auto& ref : station.units) {
        const Systems::BuildUnit* u = ref.get();
        if (!u) continue;
        const glm::vec3 p = u->sceneObject().transform().position();
        const engine::Bounds cell{p, glm::vec3(0.5f)};
        if (!any)
            box = cell, any = true;
        else
            box.Encapsulate(cell);
    }
    return box;
}

engine::SceneObject& AddModel(engine::World& world, const std::string& name, const std::string& mesh,
                              const std::string& material, const glm::vec3& position) {
    engine::SceneObject& o = world.CreateObject(name);
    o.AddComponent<engine::MeshFilter>().meshName = mesh;
    auto& r = o.AddComponent<engine::MeshRenderer>();
    if (!material.empty()) r.materials = {material};
    r.isStatic = true;
    o.transform().SetPosition(position);
    return o;
}

// The biome a station belongs to: its name up to the number ("Tundra03" -> "Tundra").
std::string BiomeOf(const std::string& stationName) {
    std::string biome = stationName;
    while (!biome.empty() && std::isdigit(static_cast<unsigned char>(biome.back()))) biome.pop_back();
    return biome;
}

// Ground to the horizon, the track in front of the platform, and a few trees or rocks behind
// and beside the site, placed from the world's seeded random numbers.
void DressSite(engine::World& world, const Systems::Station& station, float trackZ) {
    const std::string biome = BiomeOf(station.sceneObject().name());
    engine::SceneObject& ground =
        AddModel(world, "Ground", "Block_Cube", biome + "_Ground", {0.0f, -0.5f, 0.0f});
    ground.transform().SetLocalScale({600.0f, 1.0f, 600.0f});

    const engine::Bounds site = BlockBox(station);
    const float reach = site.extents.x + 40.0f;
    // The rail model lies on a ground whose top is half a unit below its pivot.
    for (float x = site.center.x - reach; x <= site.center.x + reach; x += 8.0f)
        AddModel(world, "Rail", "Rail", "", {x, 0.5f, trackZ});

    std::vector<std::string> scenery = {"Tree_Round", "Bush", "Flower", "Tree_Round"};
    if (biome == "Tundra") scenery = {"Tree_Pine", "Tree_Pine", "Rock"};
    if (biome == "Desert") scenery = {"Rock", "Bush", "Rock"};
    engine::Random& random = world.random();
    const float spanX = site.extents.x + 14.0f;
    for (int i = 0; i < 40; ++i) {
        const glm::vec3 p{site.center.x + random.Range(-spanX, spanX), 0.0f,
                          random.Range(site.min().z - 1.0f, site.max().z + 16.0f)};
        // Off the site (with a margin) and off the track.
        if (p.x > site.min().x - 2.0f && p.x < site.max().x + 2.0f && p.z < site.max().z + 2.0f) continue;
        if (p.z < site.min().z) continue;
        engine::SceneObject& s =
            AddModel(world, "Scenery", scenery[static_cast<size_t>(i) % scenery.size()], "", p);
        s.transform().SetEulerAngles({0.0f, random.Range(0.0f, 360.0f), 0.0f});
        s.transform().SetLocalScale(glm::vec3(random.Range(0.8f, 1.3f)));
    }
}

}  // namespace

void StationPreviewCamera::Frame() {
    engine::Camera* camera = sceneObject().GetComponent<engine::Camera>();
    Systems::Station* station = target.get();
    if (!camera || !station) return;
    const engine::Bounds box = BlockBox(*station);
    const float y = glm::radians(yaw), p = glm::radians(pitch);
    // The camera looks along +z of its transform; it stands on the track side, to the left.
    const glm::vec3 forward{std::sin(y) * std::cos(p), -std::sin(p), std::cos(y) * std::cos(p)};
    transform().SetPosition(box.center - forward * distance);
    transform().LookAt(box.center);
    const glm::vec3 right = transform().right(), up = transform().up();
    float halfWidth = 0.0f, halfHeight = 0.0f;
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner = box.center + glm::vec3(i & 1 ? box.extents.x : -box.extents.x,
                                                        i & 2 ? box.extents.y : -box.extents.y,
                                                        i & 4 ? box.extents.z : -box.extents.z);
        halfWidth = std::max(halfWidth, std::abs(glm::dot(corner - box.center, right)));
        halfHeight = std::max(halfHeight, std::abs(glm::dot(corner - box.center, up)));
    }
    camera->orthographicSize = std::max(halfHeight, halfWidth / std::max(0.1f, camera->aspect())) * margin;
}

bool ShowStationPreview(engine::World& world, int index) {
    if (!world.scenes().LoadScene(kPreviewScene, /*additive=*/false)) return false;  // the loader said why
    engine::SceneObject* holder = world.Find("Stations");
    Systems::StationManager* manager = holder ? holder->GetComponent<Systems::StationManager>() : nullptr;
    engine::Camera* camera = engine::Camera::main(world);
    if (!manager || !camera) {
        engine::log::Error("scene '{}' needs a main camera and a 'Stations' object with a StationManager",
                           kPreviewScene);
        return false;
    }
    if (index < 0 || index >= manager->StationLength()) {
        // Authoring asks for one station: showing another one instead would mislead.
        engine::log::Error("--preview-station {}: there are {} stations, 0 to {}", index,
                           manager->StationLength(), manager->StationLength() - 1);
        return false;
    }
    auto& framing = camera->sceneObject().AddComponent<StationPreviewCamera>();
    manager->frameStation = [&framing](Systems::Station& s) {
        framing.target = &s;
        framing.Frame();
    };
    manager->SpawnDebug(index);
    Systems::Station* station = manager->current.get();
    if (!station) return false;  // the station manager said why
    engine::log::Info("previewing station {} '{}': {} blocks", manager->ClampIndex(index),
                      station->sceneObject().name(), station->Count());
    const float trackZ = manager->transform().position().z + static_cast<float>(manager->zPosOffset) - 1.5f;
    DressSite(world, *station, trackZ);
    return true;
}

}  // namespace Tollerby::BuildHelper
