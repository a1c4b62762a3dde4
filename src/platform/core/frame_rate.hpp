#pragma once
// The frame rate the game asks for. The windowed frame driver never runs faster than this
// (the host may cap lower, e.g. when unfocused); headless runs ignore it. 0: no request.

namespace engine {

int TargetFrameRate();
void SetTargetFrameRate(int framesPerSecond);
// Seconds one frame should take at least under the target; 0 when there is none.
double TargetFrameSeconds();

}  // namespace engine
