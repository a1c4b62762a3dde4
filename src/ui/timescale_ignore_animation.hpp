#pragma once
// Loops the default clip of the clip player on its object in real time, so it keeps moving
// while the game's time is slowed or stopped (a paused screen's spinner).

#include "platform/core/component.hpp"

namespace Tollerby::Ui {

class TimescaleIgnoreAnimation : public engine::Component {
protected:
    void OnEnable() override;

private:
    engine::Sequence Play();
    engine::SequenceHandle playSequence_;
};

}  // namespace Tollerby::Ui
