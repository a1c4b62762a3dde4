/*
 * Drives the recycler manager through whole frames and checks where objects attached to the moving
 * strip end up. An attached object's x is its x at attachment, plus what the strip has travelled
 * since, minus the offset given to AttachTo, so a negative offset puts it ahead. The tests cover a
 * running strip, a standing one, detaching and attaching again, and the loss of strip, component
 * or manager. The later ones watch the change counter that the manager hangs on each transform to
 * notice moves made by others.
 */
#include "journey/recycler_manager.hpp"

#include "journey/recycler_attached.hpp"
#include "journey_fixture.hpp"

namespace Tollerby::journey_test {
namespace {

class RecyclerManagerTest : public JourneyFixture {
protected:
    // The position is set before the component is added, and AttachTo is left to the caller, so
    // each test picks the strip position and offset at which the object joins.
    RecyclerAttached& Attached(glm::vec3 at, float maxDistance) {
        engine::SceneObject& o = world.CreateObject("Station");
        o.transform().SetPosition(at);
        RecyclerAttached& a = o.AddComponent<RecyclerAttached>();
        a.maxDistance = maxDistance;
        return a;
    }
    // A settled road with the train standing and no scenery spawning.
    void Stand() {
        // Settle comes first, so the rate and speed set here are the last word before the test's
        // own frames.
        Settle();
        spawner->rate = 0.0f;
        rails->speed = 0.0f;
    }
};

TEST_F(RecyclerManagerTest, AnAttachedObjectMovesWithTheStripUntilItsDistance) {
    Settle();
    RecyclerAttached& ahead = Attached({1, 0, 4}, 500.0f);
    RecyclerAttached& behind = Attached({1, 0, 4}, 0.0f);
    // A strip that doesn't start at zero shows that only travel since the attachment counts: the
    // 40 appears in neither expected x.
    rails->position = 40.0f;
    ahead.AttachTo(*rails, -10.0f);
    behind.AttachTo(*rails, 10.0f);
    rails->speed = 60.0f;
    spawner->rate = 0.0f;
    // With 60 units travelled, the object at offset -10 stands at 1 + 60 + 10 = 71 and the one at
    // offset 10 at 1 + 60 - 10 = 51.
    Frames(60);  // 60 units
    EXPECT_NEAR(ahead.transform().position().x, 71.0f, 1e-3f);
    EXPECT_NEAR(behind.transform().position().x, 51.0f, 1e-3f);
    EXPECT_FLOAT_EQ(ahead.transform().position().z, 4.0f);
    Frames(8 * 60);  // 540 units in all: past the distance
    EXPECT_TRUE(ahead.isDestroyPending() || ahead.sceneObject().isDestroyPending());
    EXPECT_FALSE(behind.sceneObject().isDestroyPending()) << "0 means never";
}

TEST_F(RecyclerManagerTest, ADetachedObjectStaysWhereItIs) {
    Settle();
    RecyclerAttached& a = Attached({2, 0, 0}, 0.0f);
    a.AttachTo(*rails, 0.0f);
    rails->speed = 6.0f;
    Frames(10);
    a.Detach();
    a.sceneObject().SetActive(true);  // detached but still shown
    const glm::vec3 at = a.transform().position();
    Frames(10);
    EXPECT_EQ(a.transform().position(), at);
}

TEST_F(RecyclerManagerTest, AStandingStripLeavesItsObjectsAloneAndPutsBackWhatOthersMoved) {
    Settle();
    spawner->rate = 0.0f;
    engine::SceneObject& holder = world.CreateObject("Holder");
    holder.transform().SetPosition({0, 0, 10});
    RecyclerAttached& a = Attached({3, 0, 0}, 0.0f);
    // Both objects ride the same strip, but this one hangs under a holder, so its world place can
    // change without its own local position being written.
    RecyclerAttached& child = Attached({0, 0, 0}, 0.0f);
    child.sceneObject().SetParent(&holder, true);
    a.AttachTo(*rails, 0.0f);
    child.AttachTo(*rails, 0.0f);
    rails->speed = 6.0f;
    Frames(10);
    rails->speed = 0.0f;
    Frames(1);
    const glm::vec3 at = a.transform().position(), childAt = child.transform().position();
    // The version tells a skipped write from a write of the same value, which comparing positions
    // could not.
    const uint64_t version = a.transform().version();
    Frames(30);
    EXPECT_EQ(a.transform().version(), version) << "a standing strip writes nothing";
    EXPECT_EQ(a.transform().position(), at);

    a.transform().SetPosition({50, 0, 0});
    // Moving the parent drags the child 20 units along x; the manager must bring it back to its
    // place on the strip, not to its old local position.
    holder.transform().SetPosition({-20, 0, 10});
    Frames(1);
    EXPECT_EQ(a.transform().position(), at) << "a move by someone else is undone, as while running";
    const glm::vec3 childNow = child.transform().position();
    EXPECT_NEAR(childNow.x, childAt.x, 1e-4f) << "a child keeps its place on the strip when its parent moves";
    EXPECT_NEAR(childNow.z, childAt.z, 1e-4f);
}

TEST_F(RecyclerManagerTest, AnObjectAttachedAgainWhileTheStripStandsIsPlacedAtOnce) {
    Stand();
    RecyclerAttached& a = Attached({0, 0, 0}, 100.0f);
    a.AttachTo(*rails, 0.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(a.transform().position().x, 0.0f);
    // Taken off and put back further along: it belongs 30 units ahead of where it stands.
    a.Detach();
    a.transform().SetPosition({5, 0, 0});
    // The position at the moment of attaching is the new start: 5 + 30 = 35. Had the first
    // attachment's start of 0 been kept, x would be 30.
    a.AttachTo(*rails, -30.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(a.transform().position().x, 35.0f);
    // Attached past its distance: it goes at its first placement, with the strip standing.
    a.Detach();
    // Offset -150 counts as 150 units already covered, past the maxDistance of 100, so no travel
    // is needed for the object to go.
    a.AttachTo(*rails, -150.0f);
    Frames(1);
    EXPECT_TRUE(a.sceneObject().isDestroyPending());
}

TEST_F(RecyclerManagerTest, AStandingStripIsLookedAtAgainWhenItsPositionIsSetOrItGoes) {
    Stand();
    RecyclerAttached& a = Attached({2, 0, 0}, 0.0f);
    a.AttachTo(*rails, 0.0f);
    Frames(5);
    // Speed stays zero, so only the changed position can tell the manager to place its objects
    // again: 2 + 5 = 7.
    rails->position += 5.0f;
    Frames(1);
    EXPECT_FLOAT_EQ(a.transform().position().x, 7.0f) << "a position set while standing is followed";

    world.Destroy(&rails->sceneObject());
    Frames(1);
    EXPECT_EQ(a.strip(), nullptr);
    a.transform().SetPosition({-3, 0, 0});
    Frames(3);
    EXPECT_FLOAT_EQ(a.transform().position().x, -3.0f) << "without its strip it stays where it is put";
}

TEST_F(RecyclerManagerTest, AnObjectWhoseMovesAreCountedElsewhereIsStillPutBack) {
    Stand();
    // Static, so the counter outlives the transform that points to it.
    static uint64_t foreign = 0;
    engine::SceneObject& o = world.CreateObject("Counted");
    o.transform().CountChangesIn(&foreign);
    o.transform().SetPosition({4, 0, 0});
    RecyclerAttached& a = o.AddComponent<RecyclerAttached>();
    a.AttachTo(*rails, 0.0f);
    Frames(5);
    o.transform().SetPosition({40, 0, 0});
    Frames(1);
    EXPECT_FLOAT_EQ(o.transform().position().x, 4.0f);
    EXPECT_EQ(o.transform().changeCounter(), &foreign) << "the other count is left alone";

    // Removing the component must clear only a counter the manager set itself; this one belongs to
    // someone else and has to survive.
    world.Destroy(&a);
    Frames(1);
    EXPECT_EQ(o.transform().changeCounter(), &foreign);
    o.transform().CountChangesIn(nullptr);
}

TEST_F(RecyclerManagerTest, TransformsStopCountingForTheManagerWhenTheyOrItGo) {
    Settle();
    RecyclerAttached& a = Attached({0, 0, 0}, 0.0f);
    RecyclerAttached& b = Attached({0, 0, 0}, 0.0f);
    a.AttachTo(*rails, 0.0f);
    b.AttachTo(*rails, 0.0f);
    Frames(1);
    // Guards the checks below: if the manager had never set a counter, finding null later would
    // prove nothing.
    ASSERT_NE(a.transform().changeCounter(), nullptr);
    world.Destroy(&a);
    Frames(1);
    EXPECT_EQ(a.transform().changeCounter(), nullptr) << "the component went, the object stays";
    ASSERT_NE(b.transform().changeCounter(), nullptr);
    world.Destroy(&RecyclerManager::Instance->sceneObject());
    Frames(1);
    EXPECT_EQ(b.transform().changeCounter(), nullptr) << "the manager went";
    b.transform().SetPosition({1, 0, 0});  // would write into the freed manager
}

TEST_F(RecyclerManagerTest, DestroyedObjectsLeaveTheList) {
    Settle();
    // Other objects may already be listed after settling, so the test counts from here rather than
    // from zero.
    const size_t before = RecyclerManager::Instance->count();
    RecyclerAttached& a = Attached({0, 0, 0}, 0.0f);
    RecyclerAttached& b = Attached({0, 0, 0}, 0.0f);
    // Neither object has been attached to a strip yet, and still both are counted: the list holds
    // the components, not the attachments.
    Frames(1);
    EXPECT_EQ(RecyclerManager::Instance->count(), before + 2);
    world.Destroy(&a.sceneObject());
    Frames(1);
    EXPECT_EQ(RecyclerManager::Instance->count(), before + 1);
    b.AttachTo(*rails, 0.0f);
    rails->speed = 6.0f;
    Frames(10);
    // Ten frames at speed 6 make 1 unit; the tolerance leaves room for one frame of 0.1 more or
    // less.
    EXPECT_NEAR(b.transform().position().x, 1.0f, 0.11f) << "the object left in the list still moves";
}

}  // namespace
}  // namespace Tollerby::journey_test
