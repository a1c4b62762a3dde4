#pragma once
// The rating popup, shown after the first station of every pass through the station list. The
// player lights stars by clicking along the row; four or five stars go to the game's store
// page, three or fewer to the support mail, so an unhappy player can say what went wrong.
// The choice stays while the game runs; the popup has no memory of having been answered.

#include <vector>

#include "platform/core/ref.hpp"
#include "ui/popup.hpp"

namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

namespace Tollerby::Ui {

class RateUsPopup : public Popup {
public:
    // ---- authored ----------------------------------------------------------------------------
    std::vector<engine::Ref<engine::ui::Image>> starOn;  // one pair per star, left to right
    std::vector<engine::Ref<engine::ui::Image>> starOff;
    engine::Ref<engine::ui::Button> starsBtn;  // the row of stars
    engine::Ref<engine::ui::Button> submitBtn;
    engine::Ref<engine::ui::Button> cancelBtn;

    // ---- run-time ----------------------------------------------------------------------------
    int starCount = 5;
    int maxStar = 0;

    // Lights the stars whose left edge lies left of the pointer.
    void StarClicked();
    void StarClickedAt(float pointerX);
    void SubmitButtonClicked();
    void CancelButtonClicked();

    // Where a rating sends the player.
    enum class Route { StorePage, SupportMail };
    static Route RouteFor(int stars) { return stars > 3 ? Route::StorePage : Route::SupportMail; }

protected:
    void Start() override;

private:
    void Light(size_t star, bool lit);
};

}  // namespace Tollerby::Ui
