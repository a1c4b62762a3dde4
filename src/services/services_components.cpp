/*
 * Ties the text "Ad" to the hub's type in the registry handed in.
 */
#include "services/services_components.hpp"

#include "platform/content/component_registry.hpp"
#include "services/ad.hpp"

namespace Tollerby {

void RegisterServicesComponents(engine::ComponentRegistry& registry) {
    registry.Register<Ad>("Ad");
}

}  // namespace Tollerby
