#pragma once
// The HUD's timer of the timed income boost: collapsed while no boost runs; when one starts it
// opens (its appear clip) and counts the time left down, and it closes again when the boost is
// over. Opening and closing also tell the boost label (`boostDisplay`) to recount.
//
// Main thread only.

#include <cstdint>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace engine {
class SceneObject;
}
namespace engine::anim {
class ClipPlayer;
}
namespace engine::ui {
class Text;
}

namespace Tollerby::Rvs::Ui {

class VIPBoostDisplay;

class RvBoostDisplay : public engine::Component {
public:
    // ---- authored ----------------------------------------------------------------------------
    engine::Ref<engine::ui::Text> timeText;
    engine::Ref<engine::SceneObject> holder;
    engine::Ref<VIPBoostDisplay> boostDisplay;
    engine::Ref<engine::anim::ClipPlayer> anim;
    std::string appearClip = "BoostTimerOpen";
    std::string disappearClip = "BoostTimerClose";

    // ---- run-time ----------------------------------------------------------------------------
    bool open = false;

    void UpdateTimeText(int32_t seconds);

protected:
    void Awake() override;
    void Update() override;

private:
    const engine::ui::Text* shownIn_ = nullptr;  // the label and seconds last written
    int32_t shownSeconds_ = 0;
};

}  // namespace Tollerby::Rvs::Ui
