#pragma once
// The package counter over the train: how many packages wait at the deposit, out of how many
// it holds. The text is rewritten only when a count changes (the deposit reports every frame).

#include <cstdint>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace engine::anim {
class ClipPlayer;
}
namespace engine::ui {
class Text;
}

namespace Tollerby::Ui {

class PackageStatus : public engine::Component {
public:
    // ---- authored ----------------------------------------------------------------------------
    engine::Ref<engine::anim::ClipPlayer> anim;
    engine::Ref<engine::ui::Text> text;
    // {0} packages at the deposit, {1} the deposit's maximum.
    std::string format = "{0}/{1}";
    std::string emptyFormat = "{0}/{1}";
    std::string levelUpClip = "PanelGlow";

    void Set(int32_t current, int32_t max);
    // Plays the level-up clip at once (authored binding: the package upgrade was bought).
    void LevelUp();

private:
    int32_t shownCurrent_ = -1, shownMax_ = -1;
};

}  // namespace Tollerby::Ui
