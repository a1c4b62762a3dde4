#pragma once
// What the tutorial highlights share: the button a highlight is attached to, with the click
// handler it added there (taken off again before it attaches elsewhere, so one click never
// advances two attachments), and placing the highlight over the button.
//
// Main thread only; a new parent applies right after a walk in progress.

#include <functional>

#include "platform/core/ref.hpp"
#include "platform/ui/ui_event.hpp"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Button;
}

namespace Tollerby::Ui {

class AttachedButton {
public:
    engine::ui::Button* get() const { return button_.get(); }
    explicit operator bool() const { return static_cast<bool>(button_); }
    // Takes the handler off the previous button, then adds `onClick` to `button`.
    void Attach(engine::ui::Button& button, std::function<void()> onClick);
    // Takes the handler off the button and forgets it.
    void Detach();

private:
    engine::Ref<engine::ui::Button> button_;
    engine::ui::UiEvent<>::ListenerId listener_ = 0;
};

// Makes `highlight` a child of `button` that covers its rectangle exactly, at scale 1.
void CoverButton(engine::SceneObject& highlight, engine::SceneObject& button);

}  // namespace Tollerby::Ui
