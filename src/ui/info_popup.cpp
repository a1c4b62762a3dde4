/*
 * Fills the icon, title and body that are present, then shows the popup; the failed-open message
 * takes the same path with authored texts.
 */
#include "ui/info_popup.hpp"

#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace Tollerby::Ui {

void InfoPopup::Show(const std::string& image, const std::string& titleText, const std::string& bodyText) {
    if (icon) icon->sprite = image;
    if (title) title->SetText(titleText);
    if (body) body->SetText(bodyText);
    Popup::Show();
}

}  // namespace Tollerby::Ui

namespace Tollerby::Ui {

namespace {
// Every "{0}" of the authored text becomes the address.
std::string WithAddress(std::string text, const std::string& address) {
    // The search resumes after the inserted address, so an address that itself contains "{0}" is
    // not expanded again and the loop ends.
    for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + address.size()))
        text.replace(at, 3, address);
    return text;
}
}  // namespace

void InfoPopup::ShowOpenFailed(bool mail, const std::string& address) {
    Show(openFailedIcon, mail ? mailFailedTitle : linkFailedTitle,
         WithAddress(mail ? mailFailedBody : linkFailedBody, address));
}

}  // namespace Tollerby::Ui
