#pragma once
// Small station templates built in code, for the station and station manager tests.

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/content/json.hpp"

namespace station_test {

struct Block {
    glm::vec3 position;  // local centre, as authored
    std::string mesh = "Block_Cube";
    std::string name;  // default "b<index>"
};

// {"name": rootName, components: [Station], children: [Blocks, Confetti]}.
inline engine::Json StationJson(const std::vector<Block>& blocks,
                                const std::string& rootName = "TestStation") {
    engine::Json children = engine::Json::array();
    for (size_t i = 0; i < blocks.size(); ++i) {
        const Block& b = blocks[i];
        children.push_back({
            {"name", b.name.empty() ? "b" + std::to_string(i) : b.name},
            {"position", {b.position.x, b.position.y, b.position.z}},
            {"components",
             {{{"type", "MeshFilter"}, {"meshName", b.mesh}},
              {{"type", "MeshRenderer"}, {"materials", {"Test"}}}}},
        });
    }
    return {
        {"name", rootName},
        {"components", {{{"type", "Station"}, {"confettiPivotRoot", {{"ref", "Confetti"}}}}}},
        {"children",
         {{{"name", "Blocks"}, {"children", children}},
          {{"name", "Confetti"}, {"children", {{{"name", "c0"}, {"position", {0, 2, 0}}}}}}}},
    };
}

// A solid box of cubes (x in [0, w), y in [0, h), z in [0, d)) with a row of slopes on top;
// enough enclosed cubes for hidden-block removal to matter.
inline std::vector<Block> SolidBox(int w, int h, int d) {
    std::vector<Block> blocks;
    for (int y = 0; y < h; ++y)
        for (int z = 0; z < d; ++z)
            for (int x = 0; x < w; ++x)
                blocks.push_back({{static_cast<float>(x), y + 0.5f, static_cast<float>(z)}});
    for (int x = 0; x < w; ++x) blocks.push_back({{static_cast<float>(x), h + 0.5f, 0.0f}, "Block_Slope"});
    return blocks;
}

}  // namespace station_test
