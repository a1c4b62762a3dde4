/*
 * Builds the seven pieces once in Start, then recomputes their placement from the pit marker in
 * every Update. Both steps share the order of `variants`: the piece at index i takes entry i of
 * the placement table.
 */
#include "journey/ground.hpp"

#include <algorithm>

#include "platform/content/template.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/gfx/mesh_renderer.hpp"

namespace Tollerby::BuildHelper {

void Ground::Start() {
    const engine::Template* tmpl = pieceTemplate.get();
    if (!tmpl) {
        engine::log::Error("Ground '{}': no piece template", sceneObject().name());
        return;
    }
    engine::InstantiateOptions options;
    options.parent = &sceneObject();
    for (int i = 0; i < kPieceCount; ++i) {
        engine::SceneObject* piece = engine::Instantiate(world(), *tmpl, options);
        // Leaves `variants` short, and Layout then does nothing, because it needs all seven.
        if (!piece) return;  // the template loader reported why
        if (auto* renderer = piece->GetComponent<engine::MeshRenderer>(); renderer && meshRenderer)
            renderer->materials = meshRenderer->materials;
        variants.emplace_back(piece);
    }
}

void Ground::Layout() {
    if (variants.size() < static_cast<size_t>(kPieceCount)) return;
    engine::SceneObject* pit = hole.get();
    if (!pit) {
        if (!warnedNoHole_)
            engine::log::Warn("Ground '{}': no hole marker; the pieces stay put", sceneObject().name());
        warnedNoHole_ = true;
        return;
    }
    const glm::vec3 h = pit->transform().position() - transform().position();
    const float y = std::min(h.y, 0.0f);  // the pit's depth, never above the surface
    // A pit shallower than 0.01 counts as closed: with zero size, the left and right strips meet
    // at h.x and the front and back ones at h.z.
    const glm::vec3 s = y >= -0.01f ? glm::vec3(0.0f) : pit->transform().localScale();
    const float w = width, d = height;
    // The z of the pit's far edge. With h.z = 1, s.z = 2 and d = 10 it is 2, so the strip beyond
    // is 3 deep and centred at 3.5.
    const float g = h.z + s.z / 2.0f;

    struct Placement {
        glm::vec3 position, scale;
    };
    // Each surface strip spans from a pit edge to the ground's border, its centre halfway between.
    // The entries must stay in creation order.
    const Placement placements[kPieceCount] = {
        {{0.0f, 0.0f, g + (d / 2.0f - g) / 2.0f}, {w, 1.0f, d / 2.0f - g}},
        {{(h.x - s.x / 2.0f - w / 2.0f) / 2.0f, 0.0f, h.z}, {w / 2.0f + h.x - s.x / 2.0f, 1.0f, s.z}},
        {{(w / 2.0f + h.x + s.x / 2.0f) / 2.0f, 0.0f, h.z}, {w / 2.0f - (h.x + s.x / 2.0f), 1.0f, s.z}},
        {{0.0f, 0.0f, (h.z - s.z / 2.0f - d / 2.0f) / 2.0f}, {w, 1.0f, d / 2.0f + h.z - s.z / 2.0f}},
        {{h.x, y / 2.0f + 0.5f, h.z + s.z / 2.0f + 0.5f}, {s.x, y, 1.0f}},
        {{h.x + s.x / 2.0f + 0.5f, y / 2.0f + 0.5f, h.z}, {1.0f, y, s.z}},
        {{0.0f, y - 0.5f, 0.0f}, {w, 1.0f, d}},
    };
    for (int i = 0; i < kPieceCount; ++i) {
        engine::SceneObject* piece = variants[static_cast<size_t>(i)].get();
        // A piece destroyed since Start is skipped while the others still follow the pit.
        if (!piece) continue;
        piece->transform().SetLocalPosition(placements[i].position);
        piece->transform().SetLocalScale(placements[i].scale);
    }
}

}  // namespace Tollerby::BuildHelper
