#pragma once
// The two addresses the builder of the game chooses (CMake cache values RAMBLEWICK_SUPPORT_MAIL
// and RAMBLEWICK_STORE_URL, see README.md): where the support mail goes, and the store page
// happy players are sent to.

#include <string>

namespace Tollerby::Ui {

std::string SupportMailAddress();
std::string StorePageLink();

}  // namespace Tollerby::Ui
