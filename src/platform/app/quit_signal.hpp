#pragma once
// SIGTERM and SIGINT as a request to quit, for runs without a window (the window's event pump
// turns them into its own quit event). The handler only sets a flag; the frame driver checks
// it between frames, so the app quits through its ordinary path and saves.

namespace engine {

void InstallQuitSignalHandlers();
bool QuitSignalled();

}  // namespace engine
