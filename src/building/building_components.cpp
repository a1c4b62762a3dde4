#include "building/building_components.hpp"

#include "building/build_unit.hpp"
#include "building/station.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/gfx/mesh_renderer.hpp"
#include "platform/physics/box_collider.hpp"

namespace Tollerby {

namespace {
// Station templates are made of these engine components. The renderer registers them too;
// whichever registration comes first stays, so both agree on the field names.
void RegisterBlockShapes(engine::ComponentRegistry& r) {
    if (!r.Has("MeshFilter"))
        r.Register<engine::MeshFilter>("MeshFilter").Field("meshName", &engine::MeshFilter::meshName);
    if (!r.Has("MeshRenderer"))
        r.Register<engine::MeshRenderer>("MeshRenderer")
            .Field("materials", &engine::MeshRenderer::materials)
            .Field("isStatic", &engine::MeshRenderer::isStatic);
    if (!r.Has("BoxCollider"))
        r.Register<engine::BoxCollider>("BoxCollider")
            .Field("center", &engine::BoxCollider::center)
            .Field("size", &engine::BoxCollider::size);
}
}  // namespace

void RegisterBuildingComponents(engine::ComponentRegistry& r) {
    RegisterBlockShapes(r);
    r.Register<Systems::Station>("Station").Field("confettiPivotRoot", &Systems::Station::confettiPivotRoot);
    // Blocks get one when the station initialises; a template may carry one already.
    r.Register<Systems::BuildUnit>("BuildUnit");
}

}  // namespace Tollerby
