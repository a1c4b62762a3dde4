#pragma once
// A tutorial popup the player cannot close before a forced reading time: Hide does nothing
// until `forceTime` seconds after Show, and the close indicators (the close button's look)
// appear when it may be closed. Showing it again starts the reading time over.
//
// Main thread only.

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/component_census.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/sequence.hpp"

namespace engine::ui {
class Button;
}

namespace Tollerby::Ui {

// Counted (platform/core/component_census.hpp): the autoplay looks for the open ones every frame.
class TutorialPopup : public engine::Component, public engine::Census<TutorialPopup> {
public:
    // ---- authored ----------------------------------------------------------------------------
    float forceTime = 2.0f;
    std::vector<engine::Ref<engine::SceneObject>> forceIndicators;
    // Optional: the button that closes it (once it may be closed).
    engine::Ref<engine::ui::Button> closeButton;

    // ---- run-time ----------------------------------------------------------------------------
    bool closeable = false;

    void Show();
    void Hide();
    void SetForceIndicatorsVisible(bool visible);

protected:
    void Awake() override;

private:
    engine::Sequence ForceReading(float seconds);
    engine::SequenceHandle forceSequence;
};

}  // namespace Tollerby::Ui
