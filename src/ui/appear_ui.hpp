#pragma once
// Animated show and hide of a UI object: Appear activates it and plays the appear clip;
// Disappear plays the disappear clip and deactivates the object once the clip has ended (at
// once when the clip player has no such clip). A new Appear or Disappear cancels a pending
// deactivation, so a late one never hides a panel that has appeared again.
//
// `appeared` tells whether the last request was to show. SetVisibleImmediate only switches the
// object and leaves `appeared` alone, so SetVisible(false) does nothing to an object shown that
// way until it has appeared once.

#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace engine::anim {
class ClipPlayer;
}

namespace Tollerby::Ui {

class AppearUi : public engine::Component {
public:
    // ---- authored ----------------------------------------------------------------------------
    engine::Ref<engine::anim::ClipPlayer> anim;
    std::string appearClip = "UiAppear";
    std::string disappearClip = "UiDisappear";

    // ---- run-time ----------------------------------------------------------------------------
    bool appeared = false;

    // Shows or hides, only when that changes what was last asked for.
    void SetVisible(bool visible);
    void SetVisibleImmediate(bool visible);
    void Appear();
    void Disappear();
    // A disappear clip is playing and the object is still to be deactivated.
    bool isDisappearing() const { return disappearSequence_.IsRunning(); }

protected:
    void OnEnable() override;

private:
    engine::Sequence DisappearSequence();

    engine::SequenceHandle disappearSequence_;
};

}  // namespace Tollerby::Ui
