#pragma once
// The frame rate the game asks for, kept by each World (its EngineServices). The windowed frame
// driver never runs its world faster than this (the host may cap lower, e.g. when unfocused);
// headless runs ignore it. 0: no request.

namespace engine {

class World;

int TargetFrameRate(const World& world);
void SetTargetFrameRate(World& world, int framesPerSecond);
// Seconds one frame should take at least under the target; 0 when there is none.
double TargetFrameSeconds(const World& world);

}  // namespace engine
