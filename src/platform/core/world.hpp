#pragma once
// The World: one running engine instance. It owns the scenes, the frame clock, the random
// engine, the sequencer and the lists that drive component lifecycles, and runs the frame.
//
// Frame order (Frame(), the same in windowed and headless modes):
//   1. time advances                       5. Update of every ticking component
//   2. Input hooks (the host's input)      6. sequences resume
//   3. Background hooks (loads finish)     7. LateUpdate of every ticking component
//   4. Start of components enabled since   8. Render hooks
//      the previous frame                  9. EndOfFrame hooks, then deferred destruction
//
// Hierarchy walks (activation, destruction) are guarded: SetActive and SetParent called from a
// lifecycle callback during a walk are applied right after that walk, never in the middle of it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/random.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/sequencer.hpp"
#include "platform/core/time.hpp"
#include "platform/core/wall_clock.hpp"
#include "platform/haptics/haptics.hpp"
#include "platform/input/input_state.hpp"

namespace engine {

enum class FramePhase { Input, Background, Render, EndOfFrame };

class Resources;
class SceneLoader;
class EngineServices;

// What a game keeps per world behind its class-level names (its controller, its saved record).
// The World owns it, creates nothing of it itself, and destroys it after the world's objects and
// before its services, so objects may still reach it while they are destroyed.
class WorldState {
public:
    virtual ~WorldState() = default;
};

class World {
public:
    struct Options {
        uint64_t seed = 1;
        std::string contentDir;  // empty: the build's content folder
    };

    World();
    explicit World(Options options);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world class-level game code means when it has no component to ask (Game::Instance,
    // the saved record): the world framed or made current last, else the most recently created
    // one still alive. Null when no World exists.
    static World* Current();
    // Makes this world the current one; Frame does this first, so between frames the current
    // world is the one framed last.
    void MakeCurrent();

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    Sequencer& sequencer() { return *sequencer_; }
    InputState& input() { return input_; }
    Resources& resources() { return *resources_; }
    SceneLoader& scenes() { return *sceneLoader_; }
    // The engine's services of this world (preferences, screen, audio, ...): see engine_services.hpp.
    EngineServices& services() { return *services_; }
    const EngineServices& services() const { return *services_; }
    // The game's state of this world; null until the game sets one. Replacing it destroys the old.
    WorldState* gameState() const { return gameState_.get(); }
    void SetGameState(std::unique_ptr<WorldState> state);

    // The wall clock; the system clock unless a driver or test sets another.
    const IWallClock& clock() const { return *clock_; }
    void SetClock(std::shared_ptr<IWallClock> clock);
    // Haptic pulses; nothing unless the host sets a service.
    IHaptics& haptics() const { return *haptics_; }
    void SetHaptics(std::shared_ptr<IHaptics> haptics);

    // ---- scenes ------------------------------------------------------------------------------
    Scene& CreateScene(const std::string& name);
    Scene* FindScene(const std::string& name) const;
    Scene& activeScene() const { return *activeScene_; }
    void SetActiveScene(Scene& scene) { activeScene_ = &scene; }
    size_t sceneCount() const { return scenes_.size(); }
    Scene& sceneAt(size_t i) const { return *scenes_[i]; }
    // Moves a root object (with its children) into another scene.
    void MoveToScene(SceneObject& object, Scene& scene);
    // Destroys every object of the scene at the end of the frame, then forgets the scene.
    void UnloadScene(Scene& scene);

    // ---- objects ------------------------------------------------------------------------------
    // A new object, as a child of `parent` or as a root of `scene` (default: the active scene).
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr, Scene* scene = nullptr);
    // Builds a tree outside any scene (no lifecycle calls), then places it in one go.
    std::unique_ptr<SceneObject> CreateDetached(std::string name);
    SceneObject& Attach(std::unique_ptr<SceneObject> object, SceneObject* parent, Scene* scene = nullptr);
    // "Root/Child" searched over the scenes in load order.
    SceneObject* Find(const std::string& path) const;
    // Deferred to the end of the frame; pending objects and components get no further ticks.
    void Destroy(SceneObject* object);
    void Destroy(Component* component);

    // ---- frame ----------------------------------------------------------------------------------
    void Frame(double realDelta);
    using Hook = std::function<void(World&)>;
    int AddFrameHook(FramePhase phase, Hook hook);
    void RemoveFrameHook(int id);
    void NotifyApplicationPause(bool paused);
    void NotifyApplicationQuit();

    // Components that receive Update each frame (started, enabled, active, overriding Update).
    size_t tickingCount() const { return updateCount_; }
    bool isWalking() const { return walkDepth_ > 0; }

    // Bumped when a transform that counts its moves here (see Transform::CountMovesIn) is moved
    // by anyone but its layout, and when a rectangle not yet placed is set. Together with the
    // change stamp of its root (SceneObject::subtreeChangedAt), which follows what is placed
    // where, a layout that remembers both knows nothing it reads has changed while they stay.
    uint64_t layoutVersion() const { return layoutVersion_; }
    uint64_t* layoutVersionCounter() { return &layoutVersion_; }
    void BumpLayoutVersion() { ++layoutVersion_; }
    // Bumped when a rectangle's anchors, pivot or size are set (or it goes). With the hierarchy
    // stamp, which moves whenever an object is placed, taken out or reparented or a component
    // comes or goes anywhere, it tells a rectangle that the size it worked out last still holds.
    uint64_t rectShapeVersion() const { return rectShapeVersion_; }
    void BumpRectShapeVersion() { ++rectShapeVersion_; }
    uint64_t hierarchyStamp() const { return hierarchyStamp_; }
    // Bumped when something comes to be active somewhere without a component being enabled or
    // disabled: an object active in the hierarchy placed under another parent, staying active,
    // or a component added to an active object about to be destroyed (it is never enabled).
    // Whoever follows components being switched on and off (a hit cache) learns of those here.
    uint64_t quietArrivals() const { return quietArrivals_; }

private:
    friend class SceneObject;
    friend class Component;

    void SetActive(SceneObject& object, bool active);
    void SetParent(SceneObject& object, SceneObject* parent, bool worldPositionStays);
    void Propagate(SceneObject& object, bool parentActive);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void AddToTick(Component& c);
    void RemoveFromTick(Component& c);
    void RemoveFromUpdate(Component& c);
    void RemoveFromLate(Component& c);
    void CompactTickLists();
    void RunStarts();
    void ProcessDestroys();
    void DestroyObjectNow(SceneObject& object);
    void DestroyComponentNow(Component& component);
    void CallOnDestroy(SceneObject& object);
    void MarkPending(SceneObject& object);
    std::unique_ptr<SceneObject> Detach(SceneObject& object);
    void Insert(std::unique_ptr<SceneObject> object, SceneObject* parent, Scene* scene);
    void RunHooks(FramePhase phase);
    void EndWalk();
    // Stamps `object` and its ancestors with a new value of hierarchyStamp_ (see
    // SceneObject::subtreeChangedAt).
    void MarkSubtreeChanged(SceneObject* object);
    void ForEachComponent(const std::function<void(Component&)>& fn);

    struct HookEntry {
        int id;
        FramePhase phase;
        // Shared, so a running hook stays alive when it removes itself, without copying the
        // function (and what it captured) every frame.
        std::shared_ptr<const Hook> hook;
    };

    // First member, so it is the last to go: everything below may use the services.
    std::unique_ptr<EngineServices> services_;
    Time time_;
    Random random_;
    std::shared_ptr<IWallClock> clock_;
    std::shared_ptr<IHaptics> haptics_;
    InputState input_;
    std::unique_ptr<Sequencer> sequencer_;
    // Before the scenes: their transforms count moves in it until they go.
    uint64_t layoutVersion_ = 0;
    uint64_t hierarchyStamp_ = 0;
    uint64_t rectShapeVersion_ = 0;
    uint64_t quietArrivals_ = 0;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<SceneLoader> sceneLoader_;
    std::unique_ptr<WorldState> gameState_;

    // Tick lists in enable order; nulls where components left, compacted at the frame's end.
    std::vector<Component*> update_, late_;
    size_t updateCount_ = 0;
    bool tickDirty_ = false;
    std::vector<Ref<Component>> startQueue_, startBatch_;
    std::vector<Ref<SceneObject>> pendingObjects_, objectBatch_;
    std::vector<Ref<Component>> pendingComponents_, componentBatch_;
    std::vector<Ref<Scene>> pendingUnloads_;
    std::vector<std::function<void()>> afterWalk_;
    std::vector<HookEntry> hooks_;
    int nextHookId_ = 1;
    int walkDepth_ = 0;
    bool tearingDown_ = false;
};

// Destroys an object or component through its own World; null is ignored.
void Destroy(SceneObject* object);
void Destroy(Component* component);

}  // namespace engine
