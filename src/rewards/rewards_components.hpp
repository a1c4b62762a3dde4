#pragma once
// Registers the reward components (the claim popups).

namespace engine {
class ComponentRegistry;
}

namespace Tollerby {

void RegisterRewardsComponents(engine::ComponentRegistry& registry);

}  // namespace Tollerby
