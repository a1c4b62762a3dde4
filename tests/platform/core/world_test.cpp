/*
 * Exercises a world through its public calls: objects and components are created, frames are run
 * by hand, and the resulting callbacks are compared with a journal of "tag:Callback" strings. The
 * lifecycle tests fix when callbacks arrive and that destruction waits for the end of a frame. The
 * scene tests cover paths, reparenting, child order and the count of quiet arrivals. The last two
 * check which world is current and that worlds do not share services. A journal is declared before
 * its world because the world still writes to it while being torn down.
 */
#include "platform/core/world.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/content/component_registry.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/services/service_set.hpp"
#include "platform/storage/preference_store.hpp"
#include "support/recording_component.hpp"

using testing_support::AddRecorder;
using testing_support::Journal;
using testing_support::Recorder;

namespace {
constexpr double kDt = 1.0 / 60.0;

// Recorder attached after construction misses its own Awake/OnEnable in the journal, so these
// tests attach the journal through a subclass that is set up before AddComponent returns.
struct Journaled : Recorder {
    // Has to be set before AddComponent<Journaled>(): the constructor takes no arguments, so this
    // static is how the journal reaches it in time for Awake.
    static Journal* next;
    Journaled() {
        journal = next;
        tag = "c";
    }
};
Journal* Journaled::next = nullptr;
}  // namespace

TEST(WorldLifecycle, CallsArriveInFrameOrder) {
    Journal j;  // outlives the world, whose teardown still reports OnDisable/OnDestroy
    engine::World world;
    Journaled::next = &j;
    auto& o = world.CreateObject("a");
    o.AddComponent<Journaled>();
    EXPECT_EQ(j, (Journal{"c:Awake", "c:OnEnable"}));  // at once, on add

    // Two frames tell one-time calls from repeated ones: Start appears once, ahead of the first
    // Update, while Update and LateUpdate appear in both frames.
    world.Frame(kDt);
    world.Frame(kDt);
    EXPECT_EQ(j, (Journal{"c:Awake", "c:OnEnable", "c:Start", "c:Update", "c:LateUpdate", "c:Update",
                          "c:LateUpdate"}));

    j.clear();
    // Destroy only marks the object here. The callbacks come from the next Frame, which is why the
    // journal is checked on both sides of it.
    world.Destroy(&o);
    EXPECT_TRUE(j.empty()) << "destruction waits for the end of the frame";
    world.Frame(kDt);
    // A pending object gets no further ticks; then it is disabled and destroyed.
    EXPECT_EQ(j, (Journal{"c:OnDisable", "c:OnDestroy"}));
}

TEST(WorldLifecycle, ObjectsCreatedInsideATickStartNextFrameAndDestroyedOnesStopTicking) {
    Journal j;  // outlives the world, whose teardown still reports OnDisable/OnDestroy
    engine::World world;
    auto& spawner = world.CreateObject("spawner");
    auto& s = AddRecorder(spawner, j, "spawner");
    auto& victim = world.CreateObject("victim");
    AddRecorder(victim, j, "victim");
    engine::SceneObject* spawned = nullptr;
    s.onUpdate = [&](Recorder&) {
        // Without this guard the spawner would create another child in each later frame, and the
        // exact journal expected for the second frame would not match.
        if (spawned) return;
        spawned = &world.CreateObject("child", &spawner);
        AddRecorder(*spawned, j, "child");
        world.Destroy(&victim);
    };
    world.Frame(kDt);  // both start; spawner spawns and destroys the victim during its Update
    // The victim was enabled after the spawner, so it would tick after it: it must not.
    Journal frame1(j.begin(), j.end());
    EXPECT_EQ(std::count(frame1.begin(), frame1.end(), "victim:Update"), 0);
    EXPECT_EQ(std::count(frame1.begin(), frame1.end(), "child:Update"), 0)
        << "new objects tick from the next frame";
    // The victim is gone by the end of the same frame in which it was marked, although it had no
    // Update in it.
    EXPECT_NE(std::find(frame1.begin(), frame1.end(), "victim:OnDestroy"), frame1.end());

    j.clear();
    world.Frame(kDt);
    // The child's Start was held over from the frame that created it, so it leads here. After that
    // the spawner ticks before the child because it was enabled first, and all Updates finish
    // before the first LateUpdate.
    EXPECT_EQ(j, (Journal{"child:Start", "spawner:Update", "child:Update", "spawner:LateUpdate",
                          "child:LateUpdate"}))
        << "Starts run before the frame's Updates; ticks follow the order components were enabled";
}

TEST(WorldLifecycle, RefReadsEmptyOnceTheTargetIsDestroyed) {
    engine::World world;
    auto& o = world.CreateObject("a");
    auto& c = o.AddComponent<Recorder>();
    // A Ref can outlive its target. Both are taken before the destruction, one to the object and
    // one to its component, to show that losing the object empties the component's Ref as well.
    engine::Ref<engine::SceneObject> obj(&o);
    engine::Ref<Recorder> comp(&c);
    world.Destroy(&o);
    EXPECT_TRUE(obj) << "still there until the frame ends";
    world.Frame(kDt);
    EXPECT_FALSE(obj);
    EXPECT_FALSE(comp);
    EXPECT_EQ(comp.get(), nullptr);
}

TEST(WorldLifecycle, DeactivationPropagatesAndActivationCallsAwakeOnce) {
    Journal j;  // outlives the world, whose teardown still reports OnDisable/OnDestroy
    engine::World world;
    auto& root = world.CreateObject("root");
    auto& child = world.CreateObject("child", &root);
    // Switched off before the recorder is added, so Awake is still owed and arrives with the first
    // activation, just ahead of OnEnable.
    child.SetActive(false);
    AddRecorder(child, j, "child");
    EXPECT_TRUE(j.empty()) << "no Awake on an inactive object";
    child.SetActive(true);
    EXPECT_EQ(j, (Journal{"child:Awake", "child:OnEnable"}));
    j.clear();
    root.SetActive(false);
    // Two separate states: activeSelf is the object's own switch and stays true, while
    // activeInHierarchy also needs its ancestors to be on. Keeping the own switch is what lets the
    // child come back when the root does.
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    root.SetActive(true);
    // No second Awake: it belongs to the first activation, and later ones bring OnEnable alone.
    EXPECT_EQ(j, (Journal{"child:OnDisable", "child:OnEnable"}));
}

TEST(WorldLifecycle, ChangingTheTreeDuringAnActivationWalkIsAppliedAfterTheWalk) {
    Journal j;  // outlives the world, whose teardown still reports OnDisable/OnDestroy
    engine::World world;
    auto& root = world.CreateObject("root");
    auto& a = world.CreateObject("a", &root);
    auto& b = world.CreateObject("b", &root);
    // b gets its recorder before a, yet a is expected to be enabled first, so the walk follows the
    // order of the children and not the order in which components were added.
    AddRecorder(b, j, "b");
    auto& ra = AddRecorder(a, j, "a");
    root.SetActive(false);
    j.clear();
    // While root activates, a's OnEnable deactivates its sibling b: the walk must not be
    // disturbed; b is switched off right after it.
    ra.onEnable = [&](Recorder&) { b.SetActive(false); };
    root.SetActive(true);
    // b still receives its OnEnable although a has already asked for it to be off; the request
    // then takes effect as a matching OnDisable. Enable and disable calls therefore stay paired
    // for b.
    EXPECT_EQ(j, (Journal{"a:OnEnable", "b:OnEnable", "b:OnDisable"}));
    EXPECT_FALSE(b.activeSelf());
}

TEST(WorldScenes, FindByPathAndMoveBetweenScenes) {
    engine::World world;
    auto& root = world.CreateObject("Root");
    auto& mid = world.CreateObject("Mid", &root);
    world.CreateObject("Leaf", &mid);
    // A path given to the world starts with the root's own name, while one given to an object is
    // relative to that object and leaves its name out.
    EXPECT_EQ(world.Find("Root/Mid/Leaf"), root.Find("Mid/Leaf"));
    EXPECT_EQ(root.Find("Mid/Leaf")->path(), "Root/Mid/Leaf");
    EXPECT_EQ(root.Find("Mid/Nope"), nullptr);

    engine::Scene& other = world.CreateScene("Other");
    world.MoveToScene(root, other);
    EXPECT_EQ(root.scene(), &other);
    EXPECT_EQ(mid.scene(), &other) << "a root keeps its children";
    EXPECT_EQ(other.Find("Root/Mid/Leaf"), root.Find("Mid/Leaf"));

    world.UnloadScene(other);
    // The unloaded objects are looked up after a frame has run, since destruction is completed at
    // the end of a frame.
    world.Frame(kDt);
    EXPECT_EQ(world.Find("Root"), nullptr);
}

TEST(WorldScenes, ReparentingKeepsTheWorldPose) {
    engine::World world;
    auto& a = world.CreateObject("a");
    a.transform().SetLocalPosition({10, 0, 0});
    a.transform().SetLocalEulerAngles({0, 90, 0});
    auto& b = world.CreateObject("b");
    b.transform().SetPosition({10, 0, 5});
    // The true asks to keep the world pose. Relative to a, b sits 5 units along world z; with a
    // turned 90 degrees about y, that has to become an offset along a's local x axis. Keeping the
    // local numbers (10, 0, 5) instead would move b away.
    b.SetParent(&a, true);
    const glm::vec3 p = b.transform().position();
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.z, 5, 1e-4);
    // A child may not become its own ancestor's parent.
    a.SetParent(&b);
    // The request is refused and a stays a root. Accepting it would close a loop between a and b,
    // and a walk up the parents would not end.
    EXPECT_EQ(a.parent(), nullptr);
}

TEST(WorldScenes, ChildrenThatLeaveAParentKeepTheOthersInOrder) {
    engine::World world;
    auto& parent = world.CreateObject("parent");
    auto& elsewhere = world.CreateObject("elsewhere");
    std::vector<engine::SceneObject*> kids;
    for (int i = 0; i < 6; ++i) kids.push_back(&world.CreateObject("k" + std::to_string(i), &parent));
    auto names = [](const engine::SceneObject& o) {
        std::string all;
        for (size_t i = 0; i < o.childCount(); ++i) all += o.child(i)->name() + " ";
        return all;
    };
    kids[2]->SetParent(&elsewhere);  // from the middle
    kids[0]->SetParent(&elsewhere);  // the first
    // k5 started at index 5 but sits at index 3 by now, as k2 and k0 have left. Removal has to
    // find a child's present place, not the one it was created at.
    kids[5]->SetParent(&elsewhere);  // the last
    EXPECT_EQ(names(parent), "k1 k3 k4 ");
    // The new parent lists children in order of arrival, so k2 comes before k0.
    EXPECT_EQ(names(elsewhere), "k2 k0 k5 ");
    kids[2]->SetParent(&parent);
    EXPECT_EQ(names(parent), "k1 k3 k4 k2 ") << "a child coming back goes last";
    world.Destroy(kids[3]);
    world.Frame(kDt);
    EXPECT_EQ(names(parent), "k1 k4 k2 ");
}

// What comes to be active without anything being switched on or off is counted: a move that
// keeps an object active, a component added to an active object about to be destroyed. Every
// other change of place is not.
TEST(WorldScenes, ArrivalsThatSwitchNothingAreCounted) {
    using engine::SceneObject;
    using engine::World;
    struct Case {
        const char* name;
        // mover starts active under an active parent, on is an active root and off is an inactive
        // one. Each change runs in a fresh world, so rows cannot affect one another.
        std::function<void(World&, SceneObject& mover, SceneObject& on, SceneObject& off)> change;
        uint64_t counted;
    };
    const Case cases[] = {
        {"to another active parent",
         [](World&, SceneObject& m, SceneObject& on, SceneObject&) { m.SetParent(&on); }, 1},
        {"to the scene's top",
         [](World&, SceneObject& m, SceneObject&, SceneObject&) { m.SetParent(nullptr); }, 1},
        {"under a switched-off parent",
         [](World&, SceneObject& m, SceneObject&, SceneObject& off) { m.SetParent(&off); }, 0},
        {"under a switched-off parent, then out to an active one",
         [](World&, SceneObject& m, SceneObject& on, SceneObject& off) {
             // The detour really switches mover off and then on again. Those are ordinary disable
             // and enable steps, so neither move counts as quiet, unlike the direct move in the
             // first row.
             m.SetParent(&off);
             m.SetParent(&on);
         },
         0},
        {"switched off and moved",
         [](World&, SceneObject& m, SceneObject& on, SceneObject&) {
             m.SetActive(false);
             m.SetParent(&on);
         },
         0},
        {"reordered among its siblings",
         [](World& w, SceneObject& m, SceneObject&, SceneObject&) {
             // The sibling makes index 1 a real second place to move to. The parent stays the
             // same, so nothing arrives anywhere.
             w.CreateObject("sibling", m.parent());
             m.SetSiblingIndex(1);
         },
         0},
        {"made and placed",
         [](World& w, SceneObject&, SceneObject& on, SceneObject&) {
             w.Attach(w.CreateDetached("new"), &on);
             w.CreateObject("made", &on);
             on.AddComponent<engine::Component>();
         },
         0},
        {"given a component while about to be destroyed",
         [](World& w, SceneObject& m, SceneObject&, SceneObject&) {
             // mover stays active until the frame ends, so the component joins an active object
             // that is already marked for destruction. Adding one to the unmarked object on, in
             // the row above, counts 0.
             w.Destroy(&m);
             m.AddComponent<engine::Component>();
         },
         1},
    };
    for (const Case& c : cases) {
        engine::World world;
        auto& home = world.CreateObject("home");
        auto& mover = world.CreateObject("mover", &home);
        auto& on = world.CreateObject("on");
        auto& off = world.CreateObject("off");
        off.SetActive(false);
        // Read after the setup, so that the difference covers the change alone.
        const uint64_t before = world.quietArrivals();
        c.change(world, mover, on, off);
        EXPECT_EQ(world.quietArrivals() - before, c.counted) << c.name;
    }
}

TEST(WorldLifecycle, ComponentsWithoutFrameTicksLeaveTheTickListsAfterTheirFirstFrame) {
    struct Plain : engine::Component {};
    struct LateOnly : engine::Component {
        int late = 0;

    protected:
        void LateUpdate() override { ++late; }
    };
    engine::World world;
    auto& o = world.CreateObject("o");
    // A hundred components that override nothing would stand out in the tick count if they were
    // kept after their first frame.
    for (int i = 0; i < 100; ++i) o.AddComponent<Plain>();
    auto& late = o.AddComponent<LateOnly>();
    auto& ticking = o.AddComponent<Recorder>();
    world.Frame(kDt);
    world.Frame(kDt);
    // tickingCount covers components with an Update: the Recorder is the 1, and LateOnly is left
    // out although its LateUpdate still runs, as the next check shows.
    EXPECT_EQ(world.tickingCount(), 1u) << "only the component with an Update of its own still ticks";
    EXPECT_EQ(late.late, 2);
    // Disabling and enabling again does not bring the plain ones back.
    o.SetActive(false);
    o.SetActive(true);
    world.Frame(kDt);
    EXPECT_EQ(world.tickingCount(), 1u);
    // Two frames before the switch and one after make 3, so LateOnly resumes its ticks once its
    // object is active again.
    EXPECT_EQ(late.late, 3);
    EXPECT_TRUE(ticking.isActiveAndEnabled());
}

namespace engine {
namespace {

TEST(WorldCurrent, IsTheWorldFramedLastAndFallsBackWhenItGoes) {
    World a;
    EXPECT_EQ(World::Current(), &a);
    {
        // The inner scope ends b's life while b is the current world, so the final check sees the
        // role handed back to a, not a leftover pointer to b.
        World b;
        EXPECT_EQ(World::Current(), &b) << "the newest world";
        a.Frame(1.0 / 60);
        EXPECT_EQ(World::Current(), &a) << "the world framed last";
        b.MakeCurrent();
        EXPECT_EQ(World::Current(), &b);
    }
    EXPECT_EQ(World::Current(), &a) << "the one left";
}

struct Plain : Component {};

TEST(WorldServices, EachWorldHasItsOwnScreenStoresAndRegistry) {
    World a, b;
    // Each pair of lines changes something in a and reads it from b, which must still show its
    // initial state, such as the default width of 1280.
    a.services().screen().SetSize(640, 480);
    EXPECT_EQ(b.services().screen().width(), 1280);
    a.services().preferences().SetInt("k", 3);
    EXPECT_FALSE(b.services().preferences().HasKey("k"));
    a.services().components().Register<Plain>("Plain");
    EXPECT_FALSE(b.services().components().Has("Plain"));
    EXPECT_NE(a.services().serviceSet(), b.services().serviceSet());
}

}  // namespace
}  // namespace engine
