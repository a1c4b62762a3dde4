#include "ui/outer_ui_components.hpp"

#include "platform/anim/clip_player.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/scroll_rect.hpp"
#include "ui/rect_fill.hpp"
#include "ui/world_map_popup.hpp"

namespace Tollerby::Ui {

void RegisterOuterUiComponents(engine::ComponentRegistry& r) {
    r.Register<RectFill>("RectFill").Field("fill", &RectFill::fill);
    r.Register<WorldMapPopup>("WorldMapPopup")
        .Field("scroll", &WorldMapPopup::scroll)
        .Field("trophies", &WorldMapPopup::trophies)
        .Field("roads", &WorldMapPopup::roads)
        .Field("nodes", &WorldMapPopup::nodes)
        .Field("closeBtn", &WorldMapPopup::closeBtn)
        .Field("nextBtn", &WorldMapPopup::nextBtn)
        .Field("crossPromo", &WorldMapPopup::crossPromo)
        .Field("tutorialText", &WorldMapPopup::tutorialText)
        .Field("nodeAppearClip", &WorldMapPopup::nodeAppearClip)
        .Field("nodeClearClip", &WorldMapPopup::nodeClearClip)
        .Field("nodeAppearIdleClip", &WorldMapPopup::nodeAppearIdleClip)
        .Field("nodeClearIdleClip", &WorldMapPopup::nodeClearIdleClip)
        .Field("roadStretchTime", &WorldMapPopup::roadStretchTime)
        .Field("trophyDelay", &WorldMapPopup::trophyDelay)
        .Field("roadStretchTrophyDelay", &WorldMapPopup::roadStretchTrophyDelay);
}

}  // namespace Tollerby::Ui
