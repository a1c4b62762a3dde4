#pragma once
// Ties the button on its object to an action of the game, authored as `action`: "StopBuild"
// brakes the running train at the next site (the stop button); "SuperBuilder" and "UFO" call
// the super worker and the UFO. On a reward offer's place it runs when the offer is taken.

#include <string>

#include "platform/core/component.hpp"
#include "platform/ui/ui_event.hpp"

namespace Tollerby::Ui {

class ButtonGameAnchor : public engine::Component {
public:
    // ---- authored ----------------------------------------------------------------------------
    std::string action = "StopBuild";

    void OnClickStopBuild();
    void OnClickSuperBuilder();
    void OnClickUFO();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Act();
    engine::ui::UiEvent<>::ListenerId listener_ = 0;
};

}  // namespace Tollerby::Ui
