#pragma once
// A reference scene for the renderer's tests, screenshots and benchmarks: a station of small
// block buildings on a stone platform, roadside scenery, trains on a rail, walking workers and
// particle effects, seen by an orthographic camera from above at an angle.

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

namespace engine {

class World;
class Camera;
class SceneObject;

struct ShowcaseOptions {
    int stationBlocks = 350;  // exact number of block objects
    int scenery = 40;
    int trains = 1;  // an engine and three wagons each
    int walkers = 6;
    bool particles = true;
    uint64_t seed = 11;
};

struct ShowcaseScene {
    Camera* camera = nullptr;
    std::vector<SceneObject*> blocks;
    std::vector<SceneObject*> movers;
    glm::vec3 center{0.0f};
};

ShowcaseScene BuildShowcaseScene(World& world, const ShowcaseOptions& options);

// Adds one static block at a grid cell; quarter turns about y.
SceneObject& AddShowcaseBlock(World& world, const char* mesh, const char* material, const glm::ivec3& cell,
                              int quarterTurns = 0);

}  // namespace engine
