#include "ui/rate_us_popup.hpp"

#include <algorithm>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "ui/appear_ui.hpp"
#include "ui/build_links.hpp"
#include "ui/open_for_player.hpp"

namespace Tollerby::Ui {

void RateUsPopup::Start() {
    if (starsBtn) starsBtn->onClick.AddListener([this] { StarClicked(); });
    if (submitBtn) submitBtn->onClick.AddListener([this] { SubmitButtonClicked(); });
    if (cancelBtn) cancelBtn->onClick.AddListener([this] { CancelButtonClicked(); });
    starCount = 5;
    maxStar = static_cast<int>(starOn.size());
    const size_t lit = static_cast<size_t>(std::min(5, maxStar));
    for (size_t j = 0; j < starOn.size(); ++j) Light(j, j < lit);
}

void RateUsPopup::Light(size_t star, bool lit) {
    if (star < starOn.size() && starOn[star]) starOn[star]->sceneObject().SetActive(lit);
    if (star < starOff.size() && starOff[star]) starOff[star]->sceneObject().SetActive(!lit);
}

void RateUsPopup::StarClicked() {
    StarClickedAt(world().input().mousePosition().x);
}

void RateUsPopup::StarClickedAt(float pointerX) {
    starCount = 0;
    for (size_t j = 0; j < starOn.size(); ++j) {
        engine::ui::Image* star = starOn[j].get();
        const engine::ui::RectTransform* rt =
            star ? star->sceneObject().GetComponent<engine::ui::RectTransform>() : nullptr;
        if (!rt) continue;
        // The star's left edge on the screen (its corners carry the canvas scale).
        const auto corners = rt->GetWorldCorners();
        const float left = std::min({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
        const bool lit = left < pointerX;
        Light(j, lit);
        if (lit) ++starCount;
    }
}

void RateUsPopup::SubmitButtonClicked() {
    if (RouteFor(starCount) == Route::StorePage)
        OpenLinkForPlayer(world(), StorePageLink());
    else
        OpenSupportMailForPlayer(world());
    Hide();
}

void RateUsPopup::CancelButtonClicked() {
    // At once, without the hide clip; the appear animation is told it is hidden, or it would
    // take the next Show for a switch-off from outside and stay closed.
    if (auto* appear = sceneObject().GetComponent<AppearUi>()) appear->appeared = false;
    sceneObject().SetActive(false);
}

}  // namespace Tollerby::Ui
