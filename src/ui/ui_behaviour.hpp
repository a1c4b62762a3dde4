#pragma once
// The base of UI components that work on their own rectangle: popups, fills, markers. The
// rectangle is looked up once, on first use, and kept.

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace engine::ui {
class RectTransform;
}

namespace Tollerby::Ui {

class UiBehaviour : public engine::Component {
public:
    // The UI rectangle of this object; null when the object has none.
    engine::ui::RectTransform* rectTransform();

private:
    engine::Ref<engine::ui::RectTransform> _rt;
};

}  // namespace Tollerby::Ui
