#pragma once
// One of the three marks on the build-progress bar (25 %, 50 %, 75 %): it shows the icon of the
// reward the crew earns there (a worker dog, a money drone, a megaphone man or crystals, with
// how many) and lets a band of light sweep over that icon every `freq` seconds while it waits.
//
// The reward codes are those of the progressReward table: 1 a worker dog, 2 a money drone, 3 a
// megaphone man, any other number that many crystals. A code of 0 or less pays nothing, so the
// mark shows no icon for it rather than promise crystals.
//
// Main thread only.

#include <cstdint>
#include <string>

#include "economy/kinds.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

namespace engine::ui {
class ShineEffect;
class Text;
}  // namespace engine::ui

namespace Tollerby::Ui {

class ProgressRewardMarker : public engine::Component {
public:
    // ---- authored ----------------------------------------------------------------------------
    engine::Ref<engine::SceneObject> WorkerDogIcon;
    engine::Ref<engine::SceneObject> MoneyDroneIcon;
    engine::Ref<engine::SceneObject> MegaphoneIcon;
    engine::Ref<engine::SceneObject> GemIcon;
    // Seconds between two shines of the icon.
    float freq = 2.5f;
    // Seconds one shine takes to sweep across the icon.
    float shineDuration = 0.6f;
    // Shown with a crystal reward only: the badge, and its text saying how many ({0}).
    engine::Ref<engine::SceneObject> gemCountBadge;
    engine::Ref<engine::ui::Text> gemCountText;
    std::string gemCountFormat = "{0}";

    // ---- run-time ----------------------------------------------------------------------------
    // The icon shown now, or none.
    engine::Ref<engine::SceneObject> currentIcon;
    float timer = 0.0f;

    // Shows the icon of the reward `code` (nothing new when it is the icon shown already).
    void ActivateIcon(int64_t code);
    // True when `kind`'s icon is the one shown; otherwise hides all four and answers false.
    bool CheckPrevIcon(ProgRewardKind kind);
    // The code last shown (0 before the first).
    int64_t code() const { return code_; }

    // The kind of a reward code (as the supporter manager grants it).
    static ProgRewardKind KindOf(int64_t code);

protected:
    void Update() override;

private:
    engine::SceneObject* IconOf(ProgRewardKind kind) const;
    void HideAll();
    void ShowGemCount(int64_t count);
    // The shine of the icon shown now, looked up again only when the icon or its components change.
    engine::ui::ShineEffect* CurrentShine();

    int64_t code_ = 0;
    engine::Ref<engine::SceneObject> shineOf_;
    uint64_t shineLookedUpAt_ = 0;
    engine::Ref<engine::ui::ShineEffect> shine_;
    // Seconds into the shine under way; negative while none sweeps.
    float shineTime_ = -1.0f;
};

}  // namespace Tollerby::Ui
