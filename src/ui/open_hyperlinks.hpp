#pragma once
// Put beside a text label with <link="https://..."> tags: a click on a link's words opens it.
// The label must be a raycast target to receive the click.

#include "platform/core/component.hpp"
#include "platform/ui/pointer_events.hpp"

namespace Tollerby::Ui {

class OpenHyperlinks : public engine::Component, public engine::ui::IPointerClickHandler {
public:
    void OnPointerClick(const engine::ui::PointerEventData& e) override;
};

}  // namespace Tollerby::Ui
