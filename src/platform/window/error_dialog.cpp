#include "platform/window/error_dialog.hpp"

#include <SDL.h>

namespace engine {

void ShowErrorDialog(const std::string& title, const std::string& text) {
    // Works before SDL_Init and without a window of ours.
    (void)SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}

}  // namespace engine
