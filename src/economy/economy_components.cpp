/*
 * Binds two component types to the names given here, with `source` as the one authored field;
 * SaveDebugger's record is not exposed.
 */
#include "economy/economy_components.hpp"

#include "economy/save_debugger.hpp"
#include "economy/table_upgrade_loader.hpp"
#include "platform/content/component_registry.hpp"

namespace Tollerby {

void RegisterEconomyComponents(engine::ComponentRegistry& registry) {
    registry.Register<TableUpgradeLoader>("TableUpgradeLoader").Field("source", &TableUpgradeLoader::source);
    registry.Register<SaveDebugger>("SaveDebugger");
}

}  // namespace Tollerby
