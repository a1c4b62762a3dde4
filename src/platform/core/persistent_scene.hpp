#pragma once
// Objects that outlive scene loads: they live in a scene of their own that a non-additive load
// leaves alone (the scene loader skips it), so service singletons and sound players stay put.

#include <string_view>

namespace engine {

class Scene;
class SceneObject;

inline constexpr std::string_view kPersistentSceneName = "DontDestroyOnLoad";

// Moves the object's root into the persistent scene (created on first use). Safe from any
// lifecycle callback: during a hierarchy walk (Awake while a scene is being created) the move
// waits for the end of the frame, which still comes before that frame's scene unloads.
void KeepAcrossSceneLoads(SceneObject& object);

bool IsPersistentScene(const Scene& scene);

}  // namespace engine
