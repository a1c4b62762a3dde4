#pragma once
// A message box for a player who started the game from the desktop and would never see stderr.

#include <string>

namespace engine {

// Shows `text` in a modal box with an OK button and returns when it is closed. Without a display
// (or when the box cannot be shown) it returns at once; the caller logs the text either way.
void ShowErrorDialog(const std::string& title, const std::string& text);

}  // namespace engine
