/*
 * Owns the object tree of a running engine and drives component lifecycles over it. Creation,
 * reparenting, scene moves and destruction go through Insert and Detach; Insert then has Propagate
 * work out what is active and send Awake, OnEnable or OnDisable. A component enabled for the first
 * time normally waits in startQueue_ for RunStarts, then sits in the tick lists that Frame walks.
 * Destroy and UnloadScene only flag and queue; ProcessDestroys does the work after the EndOfFrame
 * hooks. While walkDepth_ is above zero, SetActive and SetParent go to afterWalk_, which EndWalk
 * drains.
 */
#include "platform/core/world.hpp"

#include <algorithm>
#include <glm/gtx/matrix_decompose.hpp>

#include "platform/content/resources.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/log.hpp"

namespace engine {

namespace {
// The live worlds, the current one last. Main thread only.
std::vector<World*> gWorlds;
}  // namespace

World* World::Current() {
    return gWorlds.empty() ? nullptr : gWorlds.back();
}

// Erases before pushing, so a world appears in the list once: with worlds [A, B], A.MakeCurrent()
// gives [B, A], and when A dies B is current again.
void World::MakeCurrent() {
    if (!gWorlds.empty() && gWorlds.back() == this) return;
    std::erase(gWorlds, this);
    gWorlds.push_back(this);
}

World::World() : World(Options{}) {}

World::World(Options options)
    : services_(std::make_unique<EngineServices>(options.contentDir.empty() ? DefaultContentDir()
                                                                            : options.contentDir)),
      random_(options.seed),
      clock_(std::make_shared<SystemWallClock>()),
      haptics_(std::make_shared<NullHaptics>()),
      sequencer_(std::make_unique<Sequencer>(time_)) {
    Scene& main = CreateScene("Main");
    activeScene_ = &main;
    resources_ = std::make_unique<Resources>(*this, options.contentDir);
    sceneLoader_ = std::make_unique<SceneLoader>(*this);
    // The frame's queues swap with their batches every frame; room for a busy frame up front
    // keeps a game that has warmed up from growing them now and then.
    constexpr size_t kQueueRoom = 64;
    for (auto* queue : {&startQueue_, &startBatch_, &pendingComponents_, &componentBatch_})
        queue->reserve(kQueueRoom);
    for (auto* queue : {&pendingObjects_, &objectBatch_}) queue->reserve(kQueueRoom);
    gWorlds.push_back(this);
}

World::~World() {
    // Current while it is torn down, so class-level names called from OnDestroy reach this world.
    MakeCurrent();
    tearingDown_ = true;
    // Objects first (their OnDestroy may still use the sequencer and loaders), scenes in reverse.
    for (size_t i = scenes_.size(); i-- > 0;) {
        Scene& s = *scenes_[i];
        while (!s.roots_.empty()) DestroyObjectNow(*s.roots_.back());
    }
    gameState_.reset();
    sceneLoader_.reset();
    resources_.reset();
    scenes_.clear();
    sequencer_.reset();
    std::erase(gWorlds, this);
}

void World::SetGameState(std::unique_ptr<WorldState> state) {
    gameState_ = std::move(state);
}

void World::SetClock(std::shared_ptr<IWallClock> clock) {
    if (clock) clock_ = std::move(clock);
}

void World::SetHaptics(std::shared_ptr<IHaptics> haptics) {
    haptics_ = haptics ? std::move(haptics) : std::make_shared<NullHaptics>();
}

// ---- scenes --------------------------------------------------------------------------------------

Scene& World::CreateScene(const std::string& name) {
    scenes_.push_back(std::make_unique<Scene>(*this, name));
    return *scenes_.back();
}

// Names need not be unique: the scene created first wins. A scene being unloaded is passed over at
// once, though it stays in the list until ProcessDestroys erases it.
Scene* World::FindScene(const std::string& name) const {
    for (const auto& s : scenes_)
        if (s->name() == name && !s->unloading_) return s.get();
    return nullptr;
}

void World::MoveToScene(SceneObject& object, Scene& scene) {
    if (object.scene_ == &scene && !object.parent_) return;
    if (object.parent_) {
        log::Warn("'{}' is not a root object; it leaves its parent to move into scene '{}'", object.name(),
                  scene.name());
    }
    auto owned = Detach(object);
    Insert(std::move(owned), nullptr, &scene);
}

void World::UnloadScene(Scene& scene) {
    if (scene.unloading_) return;
    scene.unloading_ = true;
    scene.loaded_ = false;
    pendingUnloads_.push_back(Ref<Scene>(&scene));
}

// ---- objects -------------------------------------------------------------------------------------

std::unique_ptr<SceneObject> World::CreateDetached(std::string name) {
    return std::make_unique<SceneObject>(*this, std::move(name));
}

SceneObject& World::CreateObject(std::string name, SceneObject* parent, Scene* scene) {
    return Attach(CreateDetached(std::move(name)), parent, scene);
}

SceneObject& World::Attach(std::unique_ptr<SceneObject> object, SceneObject* parent, Scene* scene) {
    SceneObject& ref = *object;
    Insert(std::move(object), parent, scene);
    return ref;
}

// Takes ownership, links both the object and its transform to the parent, then settles scene and
// activity. A parent decides the scene, so the scene argument counts only for roots, with the
// active scene as default.
void World::Insert(std::unique_ptr<SceneObject> object, SceneObject* parent, Scene* scene) {
    SceneObject& o = *object;
    if (parent) {
        o.parent_ = parent;
        o.transform_.parent_ = &parent->transform_;
        parent->children_.push_back(std::move(object));
        o.siblingHint_ = parent->children_.size() - 1;
        o.SetSceneRecursive(parent->scene_);
    } else {
        Scene* target = scene ? scene : activeScene_;
        o.parent_ = nullptr;
        o.transform_.parent_ = nullptr;
        target->roots_.push_back(std::move(object));
        o.siblingHint_ = target->roots_.size() - 1;
        o.SetSceneRecursive(target);
    }
    o.transform_.MarkDirty();
    MarkSubtreeChanged(&o);
    // Detach leaves activeInHierarchy_ as it was, so a moved object arrives with its old state.
    // From active to active, Propagate returns at once and no component hears of the move;
    // quietArrivals_ records it instead.
    const bool wasActive = o.activeInHierarchy_;
    ++walkDepth_;
    Propagate(o, parent ? parent->activeInHierarchy_ : true);
    if (wasActive && o.activeInHierarchy_) ++quietArrivals_;
    EndWalk();
}

// Hands ownership to the caller and keeps the order of the remaining siblings: taking B out of [A,
// B, C, D] leaves an empty slot that the swaps carry to the end, where pop_back drops it. scene_
// and the active flags stay set until Insert recomputes them.
std::unique_ptr<SceneObject> World::Detach(SceneObject& object) {
    auto& list = object.parent_ ? object.parent_->children_ : object.scene_->roots_;
    auto it = list.begin() + static_cast<std::ptrdiff_t>(object.IndexAmong(list));
    std::unique_ptr<SceneObject> owned = std::move(*it);
    // The gap closes by swaps, which destroy nothing and so need no check per element: a
    // station's block root has thousands of children, and every block carried leaves it.
    for (auto next = it + 1; next != list.end(); ++it, ++next) it->swap(*next);
    list.pop_back();
    MarkSubtreeChanged(object.parent_);
    object.parent_ = nullptr;
    object.transform_.parent_ = nullptr;
    return owned;
}

SceneObject* World::Find(const std::string& path) const {
    for (const auto& s : scenes_) {
        if (s->unloading_) continue;
        if (SceneObject* o = s->Find(path)) return o;
    }
    return nullptr;
}

// Flags the whole subtree at once, so Frame skips its ticks even before the queue is processed,
// and a later Destroy of a child inside it returns without queuing anything.
void World::MarkPending(SceneObject& object) {
    object.destroyPending_ = true;
    for (auto& c : object.components_) c->destroyPending_ = true;
    for (auto& ch : object.children_) MarkPending(*ch);
}

void World::Destroy(SceneObject* object) {
    if (!object || object->destroyPending_) return;
    MarkPending(*object);
    pendingObjects_.push_back(Ref<SceneObject>(object));
}

void World::Destroy(Component* component) {
    if (!component || component->destroyPending_) return;
    component->destroyPending_ = true;
    pendingComponents_.push_back(Ref<Component>(component));
}

void Destroy(SceneObject* object) {
    if (object) object->world().Destroy(object);
}
void Destroy(Component* component) {
    if (component) component->world().Destroy(component);
}

// ---- activation ------------------------------------------------------------------------------------

void World::SetActive(SceneObject& object, bool active) {
    if (walkDepth_ > 0) {
        Ref<SceneObject> ref(&object);
        afterWalk_.push_back([ref, active] {
            if (ref) ref->SetActive(active);
        });
        return;
    }
    if (object.activeSelf_ == active) return;
    object.activeSelf_ = active;
    MarkSubtreeChanged(&object);
    if (!object.scene_) return;  // detached: applied when attached
    // Raised before any callback runs, so a SetActive made inside Awake or OnDisable lands in
    // afterWalk_ rather than changing the tree under Propagate.
    ++walkDepth_;
    Propagate(object, object.parent_ ? object.parent_->activeInHierarchy_ : true);
    EndWalk();
}

// Gives the object and its ancestors the same new stamp: if the counter stood at 7, each of them
// now holds 8, so a root's stamp alone shows a change anywhere below it.
void World::MarkSubtreeChanged(SceneObject* object) {
    const uint64_t stamp = ++hierarchyStamp_;
    for (SceneObject* o = object; o; o = o->parent_) o->subtreeChangedAt_ = stamp;
}

void World::SetParent(SceneObject& object, SceneObject* parent, bool worldPositionStays) {
    if (walkDepth_ > 0) {
        Ref<SceneObject> ref(&object), par(parent);
        // Tells apart two cases that both look like a null parent later: a request to become a
        // root, which still runs, and a parent that died while waiting, which cancels the move.
        const bool hadParent = parent != nullptr;
        afterWalk_.push_back([ref, par, hadParent, worldPositionStays] {
            if (ref && (!hadParent || par)) ref->SetParent(par.get(), worldPositionStays);
        });
        return;
    }
    if (object.parent_ == parent) return;
    if (parent && (parent == &object || parent->IsChildOf(object))) {
        log::Error("cannot make '{}' a child of its own descendant '{}'", object.name(), parent->name());
        return;
    }
    // Read before the move takes the parent away; a move that keeps the local values needs none
    // (a pool moves its objects in and out every time one is used).
    const glm::mat4 worldMatrix =
        worldPositionStays ? object.transform_.localToWorldMatrix() : glm::mat4(1.0f);
    Scene* scene = object.scene_;
    auto owned = object.scene_ ? Detach(object) : nullptr;
    if (!owned) return;
    if (worldPositionStays) {
        // Expresses the old world pose in the new parent's space: world x 5 under an unrotated,
        // unscaled parent at x 2 becomes local x 3. If decompose fails, the local values stay as
        // they were.
        const glm::mat4 local =
            parent ? glm::inverse(parent->transform_.localToWorldMatrix()) * worldMatrix : worldMatrix;
        glm::vec3 scale, translation, skew;
        glm::vec4 perspective;
        glm::quat rotation;
        if (glm::decompose(local, scale, rotation, translation, skew, perspective)) {
            object.transform_.localPosition_ = translation;
            object.transform_.localRotation_ = glm::normalize(rotation);
            object.transform_.localScale_ = scale;
        }
    }
    Insert(std::move(owned), parent, parent ? nullptr : scene);
}

// Visits components first and then children, so a parent's callbacks come before those of its
// descendants, for disabling too. A child whose own activeSelf_ is off stops the recursion there.
void World::Propagate(SceneObject& o, bool parentActive) {
    const bool now = parentActive && o.activeSelf_ && o.scene_ != nullptr;
    if (now == o.activeInHierarchy_) return;  // the subtree below is unchanged too
    o.activeInHierarchy_ = now;
    // The count is fixed up front, so components added by a callback are not visited here; the
    // second bound covers a list that shrank meanwhile.
    const size_t componentCount = o.components_.size();
    for (size_t i = 0; i < componentCount && i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.destroyed_) continue;
        if (now) {
            if (!c.awoken_) {
                c.awoken_ = true;
                c.Awake();
            }
            if (c.enabled_ && !c.enabledInHierarchy_ && o.activeInHierarchy_) EnableComponent(c);
        } else {
            if (c.enabledInHierarchy_) DisableComponent(c);
            c.StopAllSequences();
        }
    }
    const size_t childCount = o.children_.size();
    for (size_t i = 0; i < childCount && i < o.children_.size(); ++i)
        Propagate(*o.children_[i], o.activeInHierarchy_);
}

// Only the outermost walk drains the queue. The depth is already zero when the operations run, so
// each applies directly and may start a walk of its own; the list is moved out first because that
// can queue more.
void World::EndWalk() {
    if (--walkDepth_ > 0) return;
    while (!afterWalk_.empty()) {
        auto ops = std::move(afterWalk_);
        afterWalk_.clear();
        for (auto& op : ops) op();
    }
}

// The flag is set before OnEnable, which makes a nested call return at once, and the state is
// tested again afterwards because OnEnable may have switched the component off.
void World::EnableComponent(Component& c) {
    if (c.enabledInHierarchy_) return;
    c.enabledInHierarchy_ = true;
    c.OnEnable();
    if (!c.isActiveAndEnabled() || !c.enabledInHierarchy_) return;
    if (!c.started_) {
        if (c.needsNoStart()) {
            c.started_ = true;  // its start would do nothing, and it has nothing to tick
        } else if (!c.startQueued_) {
            // The queue entry survives a disable, so enabling, disabling and enabling again before
            // the next RunStarts still yields one entry and one Start.
            c.startQueued_ = true;
            startQueue_.push_back(Ref<Component>(&c));
        }
    } else {
        AddToTick(c);
    }
}

void World::DisableComponent(Component& c) {
    if (!c.enabledInHierarchy_) return;
    c.enabledInHierarchy_ = false;
    RemoveFromTick(c);
    c.OnDisable();
}

// SIZE_MAX means not in that list; otherwise the index is the component's own slot, which lets
// removal go straight to it without a search.
void World::AddToTick(Component& c) {
    if (c.wantsUpdate_ && c.updateIndex_ == SIZE_MAX) {
        c.updateIndex_ = update_.size();
        update_.push_back(&c);
        ++updateCount_;
    }
    if (c.wantsLateUpdate_ && c.lateIndex_ == SIZE_MAX) {
        c.lateIndex_ = late_.size();
        late_.push_back(&c);
    }
}

void World::RemoveFromUpdate(Component& c) {
    if (c.updateIndex_ == SIZE_MAX) return;
    // The slot is emptied rather than erased, because Frame may be stepping through the list by
    // index right now and other components' indices must hold.
    update_[c.updateIndex_] = nullptr;
    c.updateIndex_ = SIZE_MAX;
    --updateCount_;
    tickDirty_ = true;
}

void World::RemoveFromLate(Component& c) {
    if (c.lateIndex_ == SIZE_MAX) return;
    late_[c.lateIndex_] = nullptr;
    c.lateIndex_ = SIZE_MAX;
    tickDirty_ = true;
}

void World::RemoveFromTick(Component& c) {
    RemoveFromUpdate(c);
    RemoveFromLate(c);
}

// Closes the gaps in place and keeps the order: [A, null, B] becomes [A, B], with B's index going
// from 2 to 1. The write position never passes the read position, so no entry is overwritten
// before it is read.
void World::CompactTickLists() {
    size_t w = 0;
    for (Component* c : update_)
        if (c) {
            c->updateIndex_ = w;
            update_[w++] = c;
        }
    update_.resize(w);
    w = 0;
    for (Component* c : late_)
        if (c) {
            c->lateIndex_ = w;
            late_[w++] = c;
        }
    late_.resize(w);
    tickDirty_ = false;
}

// ---- frame ---------------------------------------------------------------------------------------

int World::AddFrameHook(FramePhase phase, Hook hook) {
    hooks_.push_back({nextHookId_, phase, std::make_shared<const Hook>(std::move(hook))});
    return nextHookId_++;
}

void World::RemoveFrameHook(int id) {
    std::erase_if(hooks_, [id](const HookEntry& h) { return h.id == id; });
}

void World::RunHooks(FramePhase phase) {
    // Hooks may add or remove hooks; iterate by index over the list as it stands.
    for (size_t i = 0; i < hooks_.size(); ++i)
        if (hooks_[i].phase == phase) {
            const std::shared_ptr<const Hook> h = hooks_[i].hook;  // the hook may remove itself
            (*h)(*this);
        }
}

void World::RunStarts() {
    // Swapping leaves an empty queue to fill, so a component first enabled by a Start below waits
    // for the next frame.
    startBatch_.swap(startQueue_);
    for (auto& ref : startBatch_) {
        Component* c = ref.get();
        if (!c) continue;
        c->startQueued_ = false;
        if (c->started_ || !c->isActiveAndEnabled() || c->destroyPending_) continue;
        c->started_ = true;
        c->Start();
        if (c->isActiveAndEnabled() && c->enabledInHierarchy_ && !c->destroyPending_) AddToTick(*c);
    }
    startBatch_.clear();
}

void World::Frame(double realDelta) {
    MakeCurrent();
    time_.Advance(realDelta);
    RunHooks(FramePhase::Input);
    RunHooks(FramePhase::Background);
    RunStarts();

    // Fixed before the loop, so what an Update adds to the list first updates in the next frame.
    // The count for late_ is taken only after the updates, so a started component re-enabled there
    // can still get its LateUpdate in this frame.
    const size_t n = update_.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = update_[i]; c && !c->destroyPending_) {
            c->Update();
            if (!c->wantsUpdate_) RemoveFromUpdate(*c);
        }

    sequencer_->ResumeAll();

    const size_t m = late_.size();
    for (size_t i = 0; i < m; ++i)
        if (Component* c = late_[i]; c && !c->destroyPending_) {
            c->LateUpdate();
            if (!c->wantsLateUpdate_) RemoveFromLate(*c);
        }

    RunHooks(FramePhase::Render);
    RunHooks(FramePhase::EndOfFrame);
    ProcessDestroys();

    if (tickDirty_) CompactTickLists();
}

void World::ProcessDestroys() {
    // OnDestroy may destroy more; a few rounds settle it, and the rest waits for the next frame.
    for (int round = 0; round < 8; ++round) {
        if (pendingComponents_.empty() && pendingObjects_.empty() && pendingUnloads_.empty()) break;
        // Each pending list is swapped out before it is walked, since OnDestroy can queue more
        // into it; a Ref whose target has gone is skipped.
        componentBatch_.swap(pendingComponents_);
        for (auto& ref : componentBatch_)
            if (Component* c = ref.get()) DestroyComponentNow(*c);
        componentBatch_.clear();

        objectBatch_.swap(pendingObjects_);
        for (auto& ref : objectBatch_)
            if (SceneObject* o = ref.get()) DestroyObjectNow(*o);
        objectBatch_.clear();

        auto unloads = std::move(pendingUnloads_);
        pendingUnloads_.clear();
        for (auto& ref : unloads) {
            Scene* s = ref.get();
            if (!s) continue;
            while (!s->roots_.empty()) DestroyObjectNow(*s->roots_.back());
            // A world must keep an active scene: the first one not unloading takes over, and if
            // there is none, a fresh one is created after the erase.
            if (activeScene_ == s) {
                activeScene_ = nullptr;
                for (auto& other : scenes_)
                    if (other.get() != s && !other->unloading_) {
                        activeScene_ = other.get();
                        break;
                    }
            }
            std::erase_if(scenes_, [s](const auto& p) { return p.get() == s; });
            if (!activeScene_) activeScene_ = &CreateScene("Main");
        }
    }
}

// Marks each component destroyed before its OnDestroy, so none gets the call twice, and only those
// that had Awake get it at all. Sizes are read anew each step, so a component added to the same
// object by a callback is reached too.
void World::CallOnDestroy(SceneObject& o) {
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.destroyed_) continue;
        c.destroyed_ = true;
        c.StopAllSequences();
        if (c.awoken_) c.OnDestroy();
    }
    for (size_t i = 0; i < o.children_.size(); ++i) CallOnDestroy(*o.children_[i]);
}

// The order matters: OnDisable for the subtree, then OnDestroy for the subtree, and only then is
// it unlinked and freed, so callbacks run while its objects still exist.
void World::DestroyObjectNow(SceneObject& o) {
    MarkPending(o);
    if (o.activeInHierarchy_) {
        // Deactivate the subtree (OnDisable, sequences stop) without touching activeSelf.
        ++walkDepth_;
        const bool saved = o.activeSelf_;
        o.activeSelf_ = false;
        Propagate(o, true);
        o.activeSelf_ = saved;
        EndWalk();
    }
    CallOnDestroy(o);
    if (!o.scene_ && !o.parent_) return;  // a detached tree is freed by its owner
    std::unique_ptr<SceneObject> owned = Detach(o);
    owned.reset();
}

void World::DestroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    if (c.enabledInHierarchy_) DisableComponent(c);
    c.StopAllSequences();
    c.destroyed_ = true;
    if (c.awoken_) c.OnDestroy();
    SceneObject& o = *c.owner_;
    // Searched only now, because OnDestroy may have changed the list and a position found earlier
    // could be stale.
    auto it = std::find_if(o.components_.begin(), o.components_.end(),
                           [&](const auto& p) { return p.get() == &c; });
    if (it != o.components_.end()) o.components_.erase(it);
    MarkSubtreeChanged(&o);
}

// Collects Refs first and calls afterwards, so a callback may create or destroy objects without
// disturbing the traversal; newcomers are not called, and the active test is made just before each
// call.
void World::ForEachComponent(const std::function<void(Component&)>& fn) {
    std::vector<Ref<Component>> all;
    std::function<void(SceneObject&)> collect = [&](SceneObject& o) {
        for (auto& c : o.components_) all.emplace_back(c.get());
        for (auto& ch : o.children_) collect(*ch);
    };
    for (auto& s : scenes_)
        for (auto& r : s->roots_) collect(*r);
    for (auto& ref : all)
        if (Component* c = ref.get(); c && c->isActiveAndEnabled()) fn(*c);
}

void World::NotifyApplicationPause(bool paused) {
    ForEachComponent([paused](Component& c) { c.OnApplicationPause(paused); });
}

void World::NotifyApplicationQuit() {
    ForEachComponent([](Component& c) { c.OnApplicationQuit(); });
}

}  // namespace engine
