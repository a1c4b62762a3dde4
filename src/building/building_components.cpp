#include "building/building_components.hpp"

#include "building/build_unit.hpp"
#include "building/station.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/physics/box_collider.hpp"

namespace Tollerby {

namespace {
// The site's box of a station template. Registered here until the physics layer registers its
// components itself; a registration made before this one stays.
void RegisterSiteBox(engine::ComponentRegistry& r) {
    if (r.Has("BoxCollider")) return;
    r.Register<engine::BoxCollider>("BoxCollider")
        .Field("center", &engine::BoxCollider::center)
        .Field("size", &engine::BoxCollider::size);
}
}  // namespace

void RegisterBuildingComponents(engine::ComponentRegistry& r) {
    RegisterSiteBox(r);
    r.Register<Systems::Station>("Station").Field("confettiPivotRoot", &Systems::Station::confettiPivotRoot);
    // Blocks get one when the station initialises; a template may carry one already.
    r.Register<Systems::BuildUnit>("BuildUnit");
}

}  // namespace Tollerby
