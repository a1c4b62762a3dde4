#pragma once
// Authoring preview: one station shown complete on its biome's ground beside the track, framed
// from the track side (`ramblewick --preview-station N`, with --screenshot for a PNG).

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace engine {
class World;
}

namespace Tollerby::Systems {
class Station;
}

namespace Tollerby::BuildHelper {

// Keeps the main camera framed on a station: from the track side (-z), turned by `yaw` and
// looking down by `pitch`, the orthographic size fitting the station with a margin. Refits
// every frame, so a resized window stays framed.
class StationPreviewCamera : public engine::Component {
public:
    engine::Ref<Systems::Station> target;
    float yaw = 32.0f;
    float pitch = 30.0f;
    float margin = 1.12f;
    float distance = 120.0f;

    void Frame();

protected:
    void LateUpdate() override { Frame(); }
};

// Loads the preview scene ("StationPreview") and shows station `index` (clamped) in it.
// False, with a developer line, when the scene or the station cannot be loaded.
bool ShowStationPreview(engine::World& world, int index);

}  // namespace Tollerby::BuildHelper
