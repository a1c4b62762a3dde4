#pragma once
// A button that shows after a tap on the ground and hides itself when left alone for
// `hideTimer` seconds (the stop button). `lockedVisible` says whether it may show at all: the
// game allows it only while the train runs, and a ground tap while it is not allowed hides it.

#include "platform/core/ref.hpp"
#include "ui/appear_ui.hpp"

namespace Tollerby::Ui {

class PointerButton;

class HideSeekButton : public AppearUi {
public:
    // ---- authored ----------------------------------------------------------------------------
    engine::Ref<PointerButton> groundButton;
    float hideTimer = 5.0f;

    // ---- run-time ----------------------------------------------------------------------------
    float timer = 0.0f;
    bool lockedVisible = true;

    void TryAppear();
    void OnClickGround();

protected:
    void Start() override;
    void Update() override;
};

}  // namespace Tollerby::Ui
