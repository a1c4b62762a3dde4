/*
 * Builds the showcase in dependent steps: the station blocks come first, because the bounds of
 * their positions then place the ground, rail, scenery, walkers and camera. Random choices come
 * from one generator seeded by the options, so adding, removing or reordering a draw changes what
 * is placed after it. Trains and walkers share ShowcaseMover, which sets their position anew in
 * each Update, while blocks, ground, rail and scenery are marked static.
 */
#include "support/showcase_scene.hpp"

#include <cmath>
#include <string>

#include "platform/content/component_registry.hpp"
#include "platform/content/resources.hpp"
#include "platform/content/template.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/gfx/camera.hpp"
#include "platform/gfx/gfx_components.hpp"
#include "platform/gfx/mesh_renderer.hpp"
#include "platform/gfx/particle_system.hpp"

namespace engine {
namespace {

// Walks a circle at a steady pace, facing the way it goes.
class ShowcaseMover : public Component {
public:
    glm::vec3 center{0.0f};
    glm::vec3 axis{1.0f, 0.0f, 0.0f};  // straight line when `radius` is 0
    float radius = 2.0f;
    float speed = 1.0f;
    float phase = 0.0f;
    float bob = 0.04f;

protected:
    void Update() override {
        // The position is worked out from the world's clock, not added up per frame, so the frame
        // rate does not change the path.
        const float t = static_cast<float>(world().time().time) * speed + phase;
        if (radius > 0.0f) {
            const glm::vec3 p = center + glm::vec3(std::cos(t) * radius, 0.0f, std::sin(t) * radius);
            // The absolute sine makes twelve hops in each full circle, each up to `bob` high and
            // never below the centre's height.
            transform().SetPosition(p + glm::vec3(0.0f, std::abs(std::sin(t * 6.0f)) * bob, 0.0f));
            transform().SetEulerAngles({0.0f, -glm::degrees(t) - 180.0f, 0.0f});
        } else {
            // Swings back and forth through the centre, 6 units to either side for an axis of
            // length 1; `bob` is not used here.
            transform().SetPosition(center + axis * std::sin(t) * 6.0f);
        }
    }
};

// The particle and trail effects are authored in content/Prefab/showcase. They are made with a
// registry of the drawing components of their own, since a world that draws the showcase may
// register nothing else. Null (the loader says why) when the template cannot be read.
SceneObject* AddEffect(World& world, const ComponentRegistry& effects, const char* name,
                       SceneObject* parent = nullptr) {
    const Template* tmpl = world.resources().LoadTemplate(std::string("Prefab/showcase/") + name);
    if (!tmpl) return nullptr;
    InstantiateOptions options;
    options.parent = parent;
    options.registry = &effects;
    return Instantiate(world, *tmpl, options);
}

SceneObject& AddRenderer(World& world, const std::string& name, const char* mesh, const char* material,
                         bool isStatic, SceneObject* parent = nullptr) {
    SceneObject& o = world.CreateObject(name, parent);
    o.AddComponent<MeshFilter>().meshName = mesh;
    auto& r = o.AddComponent<MeshRenderer>();
    // A null material leaves the renderer's material list as it was created.
    if (material) r.materials = {material};
    r.isStatic = isStatic;
    return o;
}

struct StationBuilder {
    World& world;
    ShowcaseScene& scene;
    // Blocks that may still be placed, shared by all modules.
    int budget;

    // Once the budget is spent this places nothing and returns false. Module ignores the result
    // and runs on, so the last module simply stops growing at the block where the budget ended.
    bool Place(const char* mesh, const char* material, const glm::ivec3& cell, int turns = 0) {
        if (budget <= 0) return false;
        --budget;
        scene.blocks.push_back(&AddShowcaseBlock(world, mesh, material, cell, turns));
        return true;
    }

    // A small station building: platform, walls with windows and a door, a trim and a hip roof.
    void Module(const glm::ivec3& o, int w, int d, const char* wall) {
        // Two cells wider than the walls on each side: a 10 by 6 module takes 14 * 10 = 140
        // platform blocks.
        for (int x = -2; x < w + 2; ++x)
            for (int z = -2; z < d + 2; ++z) Place("Block_Cube", "Block_Stone", o + glm::ivec3(x, 0, z));
        for (int y = 1; y <= 3; ++y)
            for (int x = 0; x < w; ++x)
                for (int z = 0; z < d; ++z) {
                    const bool edgeX = x == 0 || x == w - 1, edgeZ = z == 0 || z == d - 1;
                    // Only the outer ring of each layer is built; the inside stays hollow.
                    if (!edgeX && !edgeZ) continue;
                    const bool corner = edgeX && edgeZ;
                    // Windows are gaps in the middle layer at odd cells, corners excepted: for w =
                    // 10 the long sides are open at x = 1, 3, 5 and 7.
                    const bool window = y == 2 && !corner && ((edgeZ && x % 2 == 1) || (edgeX && z % 2 == 1));
                    // The door is two cells wide and two high in the side facing the rail: x = 4
                    // and 5 for w = 10.
                    const bool door = z == d - 1 && y <= 2 && (x == w / 2 || x == w / 2 - 1);
                    if (window || door) continue;
                    Place(corner ? "Block_Pillar" : "Block_Cube", corner ? "Block_White" : wall,
                          o + glm::ivec3(x, y, z));
                }
        for (int x = -1; x <= w; ++x)
            for (int z = -1; z <= d; ++z) {
                const bool edge = x == -1 || x == w || z == -1 || z == d;
                if (edge) Place("Block_Half", "Block_Blue", o + glm::ivec3(x, 4, z));
            }
        // Each roof layer is one cell smaller on every side and one higher, until the rectangle is
        // used up. A 10 by 6 module gets 60 + 32 + 12 blocks and stops at k = 3, where z0 = 3 has
        // passed z1 = 2.
        for (int k = 0;; ++k) {
            const int x0 = k, x1 = w - 1 - k, z0 = k, z1 = d - 1 - k;
            if (x0 > x1 || z0 > z1) break;
            for (int x = x0; x <= x1; ++x)
                for (int z = z0; z <= z1; ++z) {
                    const glm::ivec3 c = o + glm::ivec3(x, 4 + k, z);
                    // The z edges are tested first, so they also claim the corners. The cubes
                    // inside a layer lie exactly under the next one.
                    if (z == z1)
                        Place("Block_Slope", "Block_Roof", c, 0);
                    else if (z == z0)
                        Place("Block_Slope", "Block_Roof", c, 2);
                    else if (x == x1)
                        Place("Block_Slope", "Block_Roof", c, 1);
                    else if (x == x0)
                        Place("Block_Slope", "Block_Roof", c, 3);
                    else
                        Place("Block_Cube", "Block_Roof", c);
                }
        }
    }
};

}  // namespace

SceneObject& AddShowcaseBlock(World& world, const char* mesh, const char* material, const glm::ivec3& cell,
                              int quarterTurns) {
    SceneObject& b = AddRenderer(world, "Block", mesh, material, true);
    // One grid cell is one world unit, and the block has no parent, so the cell is its world
    // position.
    b.transform().SetPosition(glm::vec3(cell));
    b.transform().SetEulerAngles({0.0f, 90.0f * static_cast<float>(quarterTurns), 0.0f});
    return b;
}

ShowcaseScene BuildShowcaseScene(World& world, const ShowcaseOptions& opt) {
    ShowcaseScene scene;
    Random random(opt.seed);
    ComponentRegistry effects;
    RegisterGfxComponents(effects);

    // Station modules in rows of three until the block budget is spent.
    StationBuilder station{world, scene, opt.stationBlocks};
    const char* walls[] = {"Block_Yellow", "Block_White", "Block_Orange", "Block_Green"};
    const int modulesPerRow = 3;
    int module = 0;
    // Starts inside out, so that the first block sets both bounds.
    glm::vec3 lo(1e9f), hi(-1e9f);
    // A whole module takes 349 blocks, so the default budget of 350 builds one and leaves a single
    // platform block of the second, at x = 13.
    while (station.budget > 0) {
        // A platform is 14 by 10 cells, so steps of 15 and 11 leave a gap of one cell between
        // neighbours. Later rows go towards negative z, away from the rail.
        const glm::ivec3 origin((module % modulesPerRow) * 15, 0, -(module / modulesPerRow) * 11);
        const size_t before = scene.blocks.size();
        station.Module(origin, 10, 6, walls[module % 4]);
        for (size_t i = before; i < scene.blocks.size(); ++i) {
            lo = glm::min(lo, scene.blocks[i]->transform().position());
            hi = glm::max(hi, scene.blocks[i]->transform().position());
        }
        ++module;
    }
    // With a block budget of zero or less the bounds are still inside out, so the scene is built
    // around the origin instead.
    if (scene.blocks.empty()) lo = hi = glm::vec3(0.0f);
    scene.center = (lo + hi) * 0.5f;
    // The longer ground side plus a margin. By default x runs from -2 to 13, which gives 15 + 12 =
    // 27.
    const float span = std::max(hi.x - lo.x, hi.z - lo.z) + 12.0f;

    SceneObject& ground = AddRenderer(world, "Ground", "Ground", nullptr, true);
    ground.transform().SetPosition({scene.center.x, 0.0f, scene.center.z});
    ground.transform().SetLocalScale({span * 3.0f, 1.0f, span * 3.0f});

    // The rail runs along x in front of the station.
    const float railZ = hi.z + 5.0f;
    for (int x = static_cast<int>(lo.x - span); x <= static_cast<int>(hi.x + span); x += 8) {
        SceneObject& rail = AddRenderer(world, "Rail", "Rail", nullptr, true);
        rail.transform().SetPosition({static_cast<float>(x), 0.0f, railZ});
    }

    // Round trees and bushes are listed twice to come up more often than the others.
    const char* sceneryModels[] = {"Tree_Pine", "Tree_Round", "Bush", "Rock", "Flower", "Tree_Round", "Bush"};
    for (int i = 0; i < opt.scenery; ++i) {
        // Around the station, outside its footprint and off the rail.
        glm::vec3 p;
        // Draws again until the spot is free. Since span is at least 12, the area reaches at least
        // 7.2 units past the station in x, beyond the 3 kept clear, so there is always a free spot
        // to find.
        do {
            p = {random.Range(lo.x - span * 0.6f, hi.x + span * 0.6f), 0.0f,
                 random.Range(lo.z - span * 0.5f, hi.z + span * 0.45f)};
        } while ((p.x > lo.x - 3.0f && p.x < hi.x + 3.0f && p.z > lo.z - 3.0f && p.z < hi.z + 3.0f) ||
                 std::abs(p.z - railZ) < 2.0f);
        // The bound 7 is the length of sceneryModels and must change with it.
        SceneObject& s = AddRenderer(world, "Scenery", sceneryModels[random.Range(0, 7)], nullptr, true);
        s.transform().SetPosition(p + glm::vec3(0.0f, -0.5f, 0.0f));
        s.transform().SetEulerAngles({0.0f, random.Range(0.0f, 360.0f), 0.0f});
        const float scale = random.Range(0.8f, 1.3f);
        s.transform().SetLocalScale(glm::vec3(scale));
    }

    for (int t = 0; t < opt.trains; ++t) {
        SceneObject& train = world.CreateObject("Train");
        train.transform().SetPosition({scene.center.x - 4.0f + static_cast<float>(t) * 14.0f, -0.5f, railZ});
        // Every second train faces the other way; its wagons are children placed in local space,
        // so they turn with it.
        if (t % 2 == 1) train.transform().SetEulerAngles({0.0f, 180.0f, 0.0f});
        AddRenderer(world, "Engine", "Train_Engine", nullptr, false, &train);
        for (int w = 0; w < 3; ++w) {
            SceneObject& wagon = AddRenderer(world, "Wagon", "Train_Wagon", nullptr, false, &train);
            // The wagons stand at -3, -5.8 and -8.6 behind the engine.
            wagon.transform().SetLocalPosition({-3.0f - 2.8f * static_cast<float>(w), 0.0f, 0.0f});
        }
        auto& mover = train.AddComponent<ShowcaseMover>();
        // Read after the train is placed: the mover overwrites the position from its centre, so a
        // centre left at zero would pull the train off the rail.
        mover.center = train.transform().position();
        // Zero selects the straight swing along the x axis, which is also the rail's direction.
        mover.radius = 0.0f;
        mover.speed = 0.15f + 0.05f * static_cast<float>(t);
        scene.movers.push_back(&train);
        if (opt.particles) {
            SceneObject* smoke = AddEffect(world, effects, "Smoke", &train);
            // Each train's smoke puffs its own way.
            if (auto* ps = smoke ? smoke->GetComponent<ParticleSystem>() : nullptr)
                ps->seed += static_cast<uint32_t>(t);
        }
    }

    for (int i = 0; i < opt.walkers; ++i) {
        SceneObject& w = AddRenderer(world, "Worker", "Worker", nullptr, false);
        auto& mover = w.AddComponent<ShowcaseMover>();
        // Walkers circle the plaza in front of the buildings and the platform edges.
        mover.center = {random.Range(lo.x - 1.0f, hi.x + 1.0f), 0.5f, hi.z + random.Range(-1.0f, 2.5f)};
        mover.radius = random.Range(0.8f, 2.2f);
        mover.speed = random.Range(0.4f, 0.9f) * (random.Value() < 0.5f ? -1.0f : 1.0f);
        // Up to about one full turn, so the walkers do not all start at the same point of their
        // circles.
        mover.phase = random.Range(0.0f, 6.28f);
        scene.movers.push_back(&w);
        if (opt.particles && i == 0) AddEffect(world, effects, "WorkerTrail", &w);
    }

    if (opt.particles) {
        // A missing template costs only its own effect; the rest of the scene is still built.
        if (SceneObject* confetti = AddEffect(world, effects, "Confetti"))
            confetti->transform().SetPosition(scene.center + glm::vec3(0.0f, 7.0f, 2.0f));
        if (SceneObject* puff = AddEffect(world, effects, "BuildPuff"))
            puff->transform().SetPosition(scene.center + glm::vec3(3.0f, 0.6f, 4.0f));
    }

    SceneObject& sun = world.CreateObject("Sun");
    // The sun is not moved, so the point it looks at gives its direction, mostly downwards.
    sun.transform().LookAt(glm::vec3(-0.45f, -1.0f, -0.35f));
    sun.AddComponent<Light>();

    SceneObject& cam = world.CreateObject("Camera");
    const glm::vec3 look = scene.center + glm::vec3(0.0f, 1.0f, 2.0f);
    cam.transform().SetPosition(look + glm::vec3(-18.0f, 20.0f, 30.0f));
    cam.transform().LookAt(look);
    Camera& camera = cam.AddComponent<Camera>();
    camera.orthographic = true;
    // In an orthographic view the size, not the distance, decides how much fits, so it grows with
    // the station: 27 * 0.42 = 11.34 by default, and never below 7.
    camera.orthographicSize = std::max(7.0f, span * 0.42f);
    camera.nearClipPlane = 0.5f;
    // Lies beyond fogEnd, so distant ground is fully fogged before it is cut off.
    camera.farClipPlane = 200.0f;
    // Fog starts behind the station (the camera stands about 40 units away) and hides the edge
    // of the ground.
    camera.fogStart = 60.0f;
    camera.fogEnd = 130.0f;
    scene.camera = &camera;
    return scene;
}

}  // namespace engine
