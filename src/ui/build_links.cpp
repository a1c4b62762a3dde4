/*
 * Turns two macros fixed at build time into strings.
 */
#include "ui/build_links.hpp"

namespace Tollerby::Ui {

std::string SupportMailAddress() {
    return RAMBLEWICK_SUPPORT_MAIL;
}

std::string StorePageLink() {
    return RAMBLEWICK_STORE_URL;
}

}  // namespace Tollerby::Ui
