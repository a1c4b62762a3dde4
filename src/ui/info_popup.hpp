#pragma once
// A popup that tells the player one thing: an icon, a title and a line or two of text. The
// game uses it when a link or the support mail could not be opened. Its OK button closes it
// by its own authored action.

#include <string>

#include "platform/core/ref.hpp"
#include "ui/popup.hpp"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace Tollerby::Ui {

class InfoPopup : public Popup {
public:
    // ---- authored ----------------------------------------------------------------------------
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Text> body;
    // What the player reads when a page or the mail could not be opened; {0} is the address.
    std::string openFailedIcon = "info";
    std::string linkFailedTitle = "<b>Could not open the page</b>";
    std::string linkFailedBody = "No web browser could be started on this computer. The page is {0}";
    std::string mailFailedTitle = "<b>Could not open your mail</b>";
    std::string mailFailedBody = "No mail program could be started on this computer. Write to us at {0}";

    // `image` names a sprite (an icon of Ui/Icons.json or a picture).
    void Show(const std::string& image, const std::string& titleText, const std::string& bodyText);
    using Popup::Show;
    // Tells the player that a page (mail false) or the support mail could not be opened.
    void ShowOpenFailed(bool mail, const std::string& address);
};

}  // namespace Tollerby::Ui
