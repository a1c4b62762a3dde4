#include "ui/outer_ui_components.hpp"

#include "platform/anim/clip_player.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/scroll_rect.hpp"
#include "platform/ui/text.hpp"
#include "ui/contact_us_button.hpp"
#include "ui/info_popup.hpp"
#include "ui/interactable_buttons.hpp"
#include "ui/open_hyperlinks.hpp"
#include "ui/rate_us_popup.hpp"
#include "ui/rect_fill.hpp"
#include "ui/setting_popup.hpp"
#include "ui/world_map_popup.hpp"

namespace Tollerby::Ui {

// Each Register call names a component type, and the Field calls chained to it tie a text key to a
// member of that type. The keys are plain strings, so the compiler does not notice when one stops
// matching the authored data.
void RegisterOuterUiComponents(engine::ComponentRegistry& r) {
    r.Register<RectFill>("RectFill").Field("fill", &RectFill::fill);
    // RectFill has a single bound member. The map popup's chain mixes object references with the
    // clips and the delays that time its animation, so its pacing can be authored too.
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
    // Only the three buttons are bound.
    r.Register<SettingPopup>("SettingPopup")
        .Field("soundBtn", &SettingPopup::soundBtn)
        .Field("vibeBtn", &SettingPopup::vibeBtn)
        .Field("closeBtn", &SettingPopup::closeBtn);
    r.Register<RateUsPopup>("RateUsPopup")
        .Field("starOn", &RateUsPopup::starOn)
        .Field("starOff", &RateUsPopup::starOff)
        .Field("starsBtn", &RateUsPopup::starsBtn)
        .Field("submitBtn", &RateUsPopup::submitBtn)
        .Field("cancelBtn", &RateUsPopup::cancelBtn);
    // Besides its three widgets, the popup exposes the icon name and the failure texts, whose
    // defaults stand in the header. A replacement body needs to keep {0}, or the player no longer
    // sees the address.
    r.Register<InfoPopup>("InfoPopup")
        .Field("icon", &InfoPopup::icon)
        .Field("title", &InfoPopup::title)
        .Field("body", &InfoPopup::body)
        .Field("openFailedIcon", &InfoPopup::openFailedIcon)
        .Field("linkFailedTitle", &InfoPopup::linkFailedTitle)
        .Field("linkFailedBody", &InfoPopup::linkFailedBody)
        .Field("mailFailedTitle", &InfoPopup::mailFailedTitle)
        .Field("mailFailedBody", &InfoPopup::mailFailedBody);
    // The key is spelled like the type, and authored data has to use exactly this spelling.
    // Neither this component nor the next binds a field; OpenHyperlinks looks up its label at the
    // click.
    r.Register<ContacUsButton>("ContacUsButton");
    r.Register<OpenHyperlinks>("OpenHyperlinks");
}

}  // namespace Tollerby::Ui
