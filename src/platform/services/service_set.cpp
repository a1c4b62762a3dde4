#include "platform/services/service_set.hpp"

namespace engine::services {

FrameHookAttachment ServiceSet::AttachTo(World& world) const {
    return AttachToFrame(world, dispatcher, perFrame);
}

}  // namespace engine::services
