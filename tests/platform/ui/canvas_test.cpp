/*
 * Checks that a canvas notices changes that should move its rectangles and skips the work when its
 * own tree is unchanged. The parameterised test lays out two halves of the screen, lets a case
 * change something, lays out again and compares one corner in pixels. Two further tests use the
 * layout counters and the enabled switch. The last compares a CanvasScaler that has been asked
 * before with a new one holding the same fields. The expected pixels fit a screen of 1280 by 720
 * unless a case changes it.
 */
#include "platform/ui/canvas.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <ostream>

#include "ui_fixture.hpp"

namespace engine::ui::testing {
namespace {

// A canvas places its tree again only when something may have moved it since the last time;
// each change below happens between two layouts of the same frame, and the second layout must
// see it as a layout of every rectangle would.
class CanvasRelayout;

// Each case adds the boxes it needs and calls LayoutAll before its change, so the change alone is
// left for the next layout to find.
struct ChangeCase {
    const char* name;
    // Builds the boxes and changes something after the first layout; returns the box to read.
    std::function<RectTransform&(CanvasRelayout&, SceneObject& left, SceneObject& right)> change;
    glm::vec2 lowerLeft;  // of the box read, in screen pixels, after the second layout
};

// GoogleTest finds this through the argument's namespace. Without it a failing case would be
// printed as raw bytes, since the struct holds a std::function.
void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.name;
}

// UiFixture is already a test class, so only the parameter interface is added; TestWithParam would
// bring in a second Test base. The using lines make both members public for the lambdas of the
// cases, which stand outside the class.
class CanvasRelayout : public UiFixture, public ::testing::WithParamInterface<ChangeCase> {
public:
    using UiFixture::Add;
    using UiFixture::screen;
};

// Anchors as fractions of the parent, then pivot, position and size. A zero size adds nothing to
// the stretched area, so at 1280 by 720 this half covers x from 0 to 640.
const Box kLeftHalf{{0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
const Box kRightHalf{{0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
const Box kWhole{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
// 40×40 at 10 px from the lower-left corner of its parent.
const Box kBadge{{0, 0}, {0, 0}, {0, 0}, {10, 10}, {40, 40}};

TEST_P(CanvasRelayout, TheNextLayoutInTheSameFrameSeesTheChange) {
    SceneObject& left = Add("Left", kLeftHalf);
    SceneObject& right = Add("Right", kRightHalf);
    // Leaves the tree placed, so the later layout has the chance to skip it.
    canvas->Layout();
    RectTransform& box = GetParam().change(*this, left, right);
    Canvas::LayoutAll(world);
    const auto corners = box.GetWorldCorners();
    EXPECT_NEAR(corners[0].x, GetParam().lowerLeft.x, 1e-3);
    EXPECT_NEAR(corners[0].y, GetParam().lowerLeft.y, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, CanvasRelayout,
    ::testing::Values(ChangeCase{"AnAnimationMovesItsTransform",
                                 [](CanvasRelayout& f, SceneObject& left, SceneObject&) -> RectTransform& {
                                     SceneObject& badge = f.Add("Badge", kBadge, &left);
                                     // Places the badge at 10, 10; the local position of 500, 500
                                     // set next must not survive the following layout.
                                     Canvas::LayoutAll(badge.world());
                                     // What an animation of "Transform.localPosition" does: the rectangle
                                     // wins.
                                     badge.transform().SetLocalPosition({500, 500, 0});
                                     return *badge.GetComponent<RectTransform>();
                                 },
                                 {10, 10}},
                      ChangeCase{
                          "ItMovesToAnotherParent",
                          [](CanvasRelayout& f, SceneObject& left, SceneObject& right) -> RectTransform& {
                              SceneObject& badge = f.Add("Badge", kBadge, &left);
                              Canvas::LayoutAll(badge.world());
                              // Even when asked to keep the world position, the badge is placed
                              // from its anchors again: the right half starts at 640, and its 10
                              // make 650.
                              badge.SetParent(&right, /*worldPositionStays=*/true);
                              return *badge.GetComponent<RectTransform>();
                          },
                          {650, 10}},
                      ChangeCase{"ItsParentMovesIntoALargerRectangle",
                                 [](CanvasRelayout& f, SceneObject& left, SceneObject&) -> RectTransform& {
                                     SceneObject& panel = f.Add("Panel", kWhole, &left);
                                     // A child of the panel, so that only the rectangle above it
                                     // changes, from the 640 wide left half to the full 1280.
                                     SceneObject& badge = f.Add("Badge", kBadge, &panel);
                                     Canvas::LayoutAll(badge.world());
                                     // It stretches over the whole screen now; the badge changed
                                     // nothing itself and must still follow its corner.
                                     panel.SetParent(left.parent(), /*worldPositionStays=*/false);
                                     return *badge.GetComponent<RectTransform>();
                                 },
                                 {10, 10}},
                      ChangeCase{"ItIsSetWhileItHasNeverBeenActive",
                                 [](CanvasRelayout& f, SceneObject& left, SceneObject&) -> RectTransform& {
                                     left.SetActive(false);
                                     // Made under a parent that is already off, so the badge is
                                     // not active at any time in this case.
                                     SceneObject& badge = f.Add("Badge", kBadge, &left);
                                     Canvas::LayoutAll(badge.world());
                                     // Never active, so its setters place nothing; the canvas still places
                                     // it.
                                     badge.GetComponent<RectTransform>()->SetAnchoredPosition({30, 20});
                                     return *badge.GetComponent<RectTransform>();
                                 },
                                 {30, 20}},
                      ChangeCase{"ItGetsItsRectangleLater",
                                 [](CanvasRelayout&, SceneObject& left, SceneObject&) -> RectTransform& {
                                     left.SetActive(false);
                                     // A plain object without a rectangle: the first layout has
                                     // nothing to place here.
                                     SceneObject& badge = left.world().CreateObject("Badge", &left);
                                     Canvas::LayoutAll(left.world());
                                     auto& rt = badge.AddComponent<RectTransform>();
                                     // Both anchors sit on the parent's upper-right corner, 640,
                                     // 720. With the pivot in the middle, half of 40 comes off
                                     // each way: 620, 700.
                                     rt.SetAnchors({1, 1}, {1, 1});
                                     rt.SetSizeDelta({40, 40});
                                     return rt;
                                 },
                                 {620, 700}},
                      ChangeCase{"TheScreenChanges",
                                 [](CanvasRelayout& f, SceneObject&, SceneObject& right) -> RectTransform& {
                                     SceneObject& badge = f.Add("Badge", kBadge, &right);
                                     Canvas::LayoutAll(badge.world());
                                     // No object is touched. Half of the new width is 500, and the
                                     // badge's 10 make 510.
                                     f.screen().SetSize(1000, 800);
                                     return *badge.GetComponent<RectTransform>();
                                 },
                                 {510, 10}},
                      ChangeCase{"ItsCanvasScalerChanges",
                                 [](CanvasRelayout& f, SceneObject&, SceneObject& right) -> RectTransform& {
                                     auto& scaler = right.parent()->AddComponent<CanvasScaler>();
                                     scaler.referenceResolution = {1280, 720};
                                     SceneObject& badge = f.Add("Badge", kBadge, &right);
                                     Canvas::LayoutAll(badge.world());
                                     // Written straight to the scaler's fields with no call to the
                                     // canvas, so the layout itself has to find the difference.
                                     scaler.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
                                     scaler.scaleFactor = 2.0f;
                                     return *badge.GetComponent<RectTransform>();
                                 },
                                 // The right half starts at the middle; the badge's 10 units are 20 pixels.
                                 {660, 20}}),
    [](const ::testing::TestParamInfo<ChangeCase>& p) { return p.param.name; });

// Objects coming and going elsewhere (the 3D world, another canvas) lay nothing out here; in
// its own tree only the branch that changed is placed again.
TEST_F(UiFixture, ACanvasLaysOutOnlyWhenItsOwnTreeChanges) {
    SceneObject& badge = Add("Badge", kBadge);
    SceneObject& otherRoot = world.CreateObject("Other");
    Canvas& other = otherRoot.AddComponent<Canvas>();
    Canvas::LayoutAll(world);
    // Taken after everything has been placed, so the checks below count only later work.
    const uint64_t full = canvas->fullLayouts(), branches = canvas->branchLayouts();

    // What follows does not concern this canvas: a pair of objects outside any canvas, one with a
    // RectMask, then a box on the other canvas, then the pair's removal.
    SceneObject& block = world.CreateObject("Block");
    world.CreateObject("Brick", &block).AddComponent<RectMask>();
    Add("Box", kBadge, &otherRoot);
    world.Destroy(&block);
    world.Frame(1.0 / 60.0);
    Canvas::LayoutAll(world);
    EXPECT_EQ(canvas->fullLayouts(), full);
    EXPECT_EQ(canvas->branchLayouts(), branches);
    // Shows that the box on the other canvas was in fact placed, so the unchanged counters above
    // do not come from a layout that did nothing at all.
    EXPECT_GE(other.branchLayouts(), 1u);

    // Goes under the badge, inside this canvas: one branch more and still no full layout.
    Add("Second", kBadge, &badge);
    Canvas::LayoutAll(world);
    EXPECT_EQ(canvas->fullLayouts(), full);
    EXPECT_EQ(canvas->branchLayouts(), branches + 1);
}

TEST_F(UiFixture, ACanvasTurnedOnAgainPlacesWhatMovedWhileItWasOff) {
    SceneObject& badge = Add("Badge", kBadge);
    canvas->Layout();
    canvas->SetEnabled(false);
    // Moved while the canvas is off. The test calls no layout before it reads the corner, so
    // turning the canvas on has to be enough to bring back the anchored 10.
    badge.transform().SetLocalPosition({300, 300, 0});
    canvas->SetEnabled(true);
    EXPECT_NEAR(badge.GetComponent<RectTransform>()->GetWorldCorners()[0].x, 10, 1e-3);
}

// A scaler asked again after any of its fields or the screen changed answers as a new one would.
TEST(CanvasScalerTest, AnswersAsANewScalerAfterEachChange) {
    struct Step {
        const char* name;
        std::function<void(CanvasScaler&, glm::vec2& screen)> change;
    };
    // The steps build on one another: they edit the same scaler and screen, so earlier values stay
    // in force. In the last step the mode and the reference return, while the height match of 1
    // remains.
    const Step steps[] = {
        {"nothing", [](CanvasScaler&, glm::vec2&) {}},
        {"the screen grows",
         [](CanvasScaler&, glm::vec2& screen) {
             screen = {1920, 1080};
         }},
        {"the screen turns",
         [](CanvasScaler&, glm::vec2& screen) {
             screen = {1080, 1920};
         }},
        {"it matches the height", [](CanvasScaler& s, glm::vec2&) { s.matchWidthOrHeight = 1.0f; }},
        {"its reference grows",
         [](CanvasScaler& s, glm::vec2&) {
             s.referenceResolution = {2560, 1440};
         }},
        {"its reference is empty",
         [](CanvasScaler& s, glm::vec2&) {
             // A width of 0 gives no usable ratio to the screen; whatever the scaler answers, a
             // new one must answer the same.
             s.referenceResolution = {0, 720};
         }},
        {"it keeps a constant size",
         [](CanvasScaler& s, glm::vec2&) { s.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize; }},
        {"its constant factor changes", [](CanvasScaler& s, glm::vec2&) { s.scaleFactor = 3.0f; }},
        {"its constant factor changes sign only", [](CanvasScaler& s, glm::vec2&) { s.scaleFactor = -0.0f; }},
        {"it scales with the screen again",
         [](CanvasScaler& s, glm::vec2&) {
             s.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
             s.referenceResolution = {1280, 720};
         }},
    };
    // Lives through all the steps, so a stale answer kept from an earlier one would differ from
    // the new scaler's.
    CanvasScaler asked;
    glm::vec2 screen{1280, 720};
    for (const Step& step : steps) {
        step.change(asked, screen);
        const float answer = asked.ComputeScale(screen);
        // Built anew in each step, with the four fields copied. A further field that affects the
        // scale has to be copied here too, or the two would differ for the wrong reason.
        CanvasScaler fresh;
        fresh.uiScaleMode = asked.uiScaleMode;
        fresh.scaleFactor = asked.scaleFactor;
        fresh.referenceResolution = asked.referenceResolution;
        fresh.matchWidthOrHeight = asked.matchWidthOrHeight;
        const float expected = fresh.ComputeScale(screen);
        // Bits are compared because == holds 0.0 and -0.0 equal and a NaN unequal to itself.
        EXPECT_EQ(std::bit_cast<uint32_t>(answer), std::bit_cast<uint32_t>(expected))
            << "after " << step.name;
        EXPECT_EQ(std::bit_cast<uint32_t>(asked.ComputeScale(screen)), std::bit_cast<uint32_t>(answer))
            << "asked twice after " << step.name;
    }
}

}  // namespace
}  // namespace engine::ui::testing
