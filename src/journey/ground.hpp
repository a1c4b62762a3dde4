#pragma once
// A station-building tool: a rectangular ground surface with a pit in it, made of seven pieces
// (four surface strips around the pit, two pit walls and the pit floor) that follow the pit
// marker every frame.

#include <vector>

#include "platform/content/field_codec.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/gfx/mesh_renderer.hpp"

namespace Tollerby::BuildHelper {

class Ground : public engine::Component {
public:
    static constexpr int kPieceCount = 7;

    // ---- authored ----------------------------------------------------------------------------
    // The pieces take this renderer's materials.
    engine::Ref<engine::MeshRenderer> meshRenderer;
    // Each piece is created from this template (a mesh renderer on its root).
    engine::TemplateRef pieceTemplate;
    // The ground's extent along x and along z.
    float width = 10.0f;
    float height = 10.0f;
    // Marks the pit: its position relative to the ground and its local scale.
    engine::Ref<engine::SceneObject> hole;

    // ---- run-time ----------------------------------------------------------------------------
    // The pieces in creation order: beyond, left of, right of and in front of the pit, its far
    // wall, its right wall, its floor.
    std::vector<engine::Ref<engine::SceneObject>> variants;

    // Places and scales the pieces for the pit's current place and size.
    void Layout();

protected:
    void Start() override;
    void Update() override { Layout(); }

private:
    bool warnedNoHole_ = false;
};

}  // namespace Tollerby::BuildHelper
