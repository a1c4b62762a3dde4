/*
 * Checks the count that the engine services keep of pointer catchers being switched on or off. A
 * table pairs each change with the number it must add. The loop builds a fresh catching image and
 * a non-catching one, applies the change and compares how far the counter grew. The images of
 * earlier cases stay in the world and the counter runs on, so differences are compared, not
 * totals.
 */
#include "platform/ui/graphic.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "platform/core/engine_services.hpp"
#include "ui_fixture.hpp"

namespace engine::ui::testing {
namespace {

const Box kWhole{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};

// Makes public the members that the case lambdas reach through a GraphicTest reference.
class GraphicTest : public UiFixture {
public:
    using UiFixture::AddImage;
    using UiFixture::world;
    uint64_t switches() const { return world.services().catcherSwitches(); }
};

// Every way a catcher is switched on or off is counted, and nothing that leaves what catches
// pointers as it was.
TEST_F(GraphicTest, CatchersSwitchedOnOrOffAreCounted) {
    struct Case {
        const char* name;
        std::function<void(GraphicTest&, Image& catcher, Image& decoration)> change;
        uint64_t counted;
    };
    const Case cases[] = {
        {"a catcher is disabled", [](GraphicTest&, Image& c, Image&) { c.SetEnabled(false); }, 1},
        {"a catcher is disabled and enabled",
         [](GraphicTest&, Image& c, Image&) {
             c.SetEnabled(false);
             c.SetEnabled(true);
         },
         2},
        {"a catcher's object is switched off",
         [](GraphicTest&, Image& c, Image&) { c.sceneObject().SetActive(false); }, 1},
        {"a catcher is destroyed",
         [](GraphicTest& t, Image& c, Image&) {
             t.world.Destroy(&c);
             t.world.Frame(1.0 / 60.0);
         },
         1},
        {"a catcher stops catching", [](GraphicTest&, Image& c, Image&) { c.SetRaycastTarget(false); }, 1},
        {"a catcher is added", [](GraphicTest& t, Image&, Image&) { t.AddImage("More", kWhole); }, 1},
        {"a disabled catcher's object is switched off and on",
         [](GraphicTest&, Image& c, Image&) {
             // Only this first call counts: the object is then switched off and on around a
             // graphic that already catches nothing.
             c.SetEnabled(false);
             c.sceneObject().SetActive(false);
             c.sceneObject().SetActive(true);
         },
         1},
        {"a decoration is switched off and on",
         [](GraphicTest&, Image&, Image& d) {
             d.sceneObject().SetActive(false);
             d.sceneObject().SetActive(true);
             d.SetEnabled(false);
         },
         0},
        {"a catcher moves",
         [](GraphicTest&, Image& c, Image& d) { c.sceneObject().SetParent(&d.sceneObject()); }, 0},
    };
    for (const Case& c : cases) {
        GraphicTest& t = *this;
        Image& catcher = AddImage("Catcher", kWhole);
        Image& decoration = AddImage("Decoration", kWhole);
        decoration.SetRaycastTarget(false);
        // Read after the set-up, which is counted too: two images added as catchers and one made
        // to stop catching come to 3.
        const uint64_t before = switches();
        c.change(t, catcher, decoration);
        EXPECT_EQ(switches() - before, c.counted) << c.name;
    }
}

}  // namespace
}  // namespace engine::ui::testing
