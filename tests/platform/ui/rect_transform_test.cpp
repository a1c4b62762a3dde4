/*
 * Checks where anchored rectangles end up in pixels, and that their sizes stay current when
 * something around them changes. The tests build small trees through the UI fixture, set anchors,
 * offsets, pivots or scales, and compare corners, sizes or positions with numbers worked out by
 * hand, starting from a 1280×720 screen unless a case sets another. Two tables drive the
 * parameterised tests: corners on a landscape and a portrait screen, and a size asked for before
 * and after one change. Some tests lay out the canvas or run a frame before reading; others read
 * straight after a setter, which is part of what they check.
 */
#include "platform/ui/rect_transform.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <utility>

#include "platform/ui/canvas.hpp"
#include "ui_fixture.hpp"

namespace engine::ui::testing {
namespace {

// With useOffsets set, the two offsets override the position and size of the box, which then
// supplies only its anchors and pivot. The expected corners are the lower left and the upper
// right.
struct LayoutCase {
    const char* what;
    Box box;
    bool useOffsets;
    glm::vec2 offsetMin, offsetMax;
    glm::vec2 screen;
    glm::vec2 expectMin, expectMax;  // world corners, pixels
};

class RectLayout : public UiFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RectLayout, CornersFollowAnchorsAndPivot) {
    const LayoutCase& c = GetParam();
    screen().SetSize(int(c.screen.x), int(c.screen.y));
    SceneObject& o = Add("Box", c.box);
    auto* rt = o.GetComponent<RectTransform>();
    if (c.useOffsets) {
        rt->SetOffsetMin(c.offsetMin);
        rt->SetOffsetMax(c.offsetMax);
    }
    canvas->Layout();
    const auto w = rt->GetWorldCorners();
    // Index 0 is the lower-left corner and index 2 the upper-right one; without rotation the two
    // fix the whole rectangle.
    EXPECT_NEAR(w[0].x, c.expectMin.x, 1e-3) << c.what;
    EXPECT_NEAR(w[0].y, c.expectMin.y, 1e-3) << c.what;
    EXPECT_NEAR(w[2].x, c.expectMax.x, 1e-3) << c.what;
    EXPECT_NEAR(w[2].y, c.expectMax.y, 1e-3) << c.what;
}

const glm::vec2 kLandscape{1280, 720}, kPortrait{720, 1280};
const Box kCentred{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}};
// Anchor and pivot are both top left, so on 1280×720 the pivot lands at (20, 700) and the box
// spans (20, 650) to (120, 700).
const Box kTopLeft{{0, 1}, {0, 1}, {0, 1}, {20, -20}, {100, 50}};
const Box kFull{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
// The anchors differ in x, so there −100 is added to the screen's width: 1280 − 100 = 1180,
// centred as 50 to 1230. In y they coincide, and 80 is the height itself.
const Box kBottomBar{{0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {-100, 80}};
// The pivot is the box's lower-right corner and sits at (1280 − 10, 360), so the box runs left to
// 1220 and up to 420.
const Box kRightPivot{{1, 0.5f}, {1, 0.5f}, {1, 0}, {-10, 0}, {50, 60}};

INSTANTIATE_TEST_SUITE_P(
    TwoScreens, RectLayout,
    ::testing::Values(
        LayoutCase{"fixed, centred", kCentred, false, {}, {}, kLandscape, {540, 310}, {740, 410}},
        LayoutCase{"fixed, centred, portrait", kCentred, false, {}, {}, kPortrait, {260, 590}, {460, 690}},
        LayoutCase{"pinned top left", kTopLeft, false, {}, {}, kLandscape, {20, 650}, {120, 700}},
        LayoutCase{"pinned top left, portrait", kTopLeft, false, {}, {}, kPortrait, {20, 1210}, {120, 1260}},
        LayoutCase{
            "stretched with margins", kFull, true, {10, 20}, {-30, -40}, kLandscape, {10, 20}, {1250, 680}},
        LayoutCase{"stretched with margins, portrait",
                   kFull,
                   true,
                   {10, 20},
                   {-30, -40},
                   kPortrait,
                   {10, 20},
                   {690, 1240}},
        LayoutCase{"bottom bar stretched in x", kBottomBar, false, {}, {}, kLandscape, {50, 5}, {1230, 85}},
        LayoutCase{
            "bottom bar stretched in x, portrait", kBottomBar, false, {}, {}, kPortrait, {50, 5}, {670, 85}},
        LayoutCase{"right edge, pivot at its lower right",
                   kRightPivot,
                   false,
                   {},
                   {},
                   kLandscape,
                   {1220, 360},
                   {1270, 420}},
        LayoutCase{"right edge, portrait", kRightPivot, false, {}, {}, kPortrait, {660, 640}, {710, 700}}),
    // "pinned top left, portrait" -> PinnedTopLeftPortrait
    [](const ::testing::TestParamInfo<LayoutCase>& p) {
        // GoogleTest wants unique test names without spaces or punctuation, so other characters
        // are dropped and the letter after them is raised.
        std::string name;
        bool upper = true;
        for (const char* c = p.param.what; *c; ++c) {
            // The cast is needed because std::isalnum is undefined for a negative char value other
            // than EOF.
            if (!std::isalnum(static_cast<unsigned char>(*c))) {
                upper = true;
                continue;
            }
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
            upper = false;
        }
        return name;
    });

TEST_F(UiFixture, OffsetsAndSizeDeltaDescribeTheSameRectangle) {
    // The pivot is off centre on purpose: offsets are measured from the anchors and must read back
    // as they were set, wherever the pivot sits.
    SceneObject& o = Add("Box", {{0.2f, 0.1f}, {0.6f, 0.9f}, {0.25f, 0.75f}, {0, 0}, {0, 0}});
    auto* rt = o.GetComponent<RectTransform>();
    rt->SetOffsetMin({12, -8});
    rt->SetOffsetMax({-4, 30});
    EXPECT_FLOAT_EQ(rt->offsetMin().x, 12);
    EXPECT_FLOAT_EQ(rt->offsetMin().y, -8);
    EXPECT_FLOAT_EQ(rt->offsetMax().x, -4);
    EXPECT_FLOAT_EQ(rt->offsetMax().y, 30);
    // Width = 0.4 × 1280 + (−4 − 12); height = 0.8 × 720 + (30 + 8).
    EXPECT_FLOAT_EQ(rt->rect().width, 512 - 16);
    EXPECT_FLOAT_EQ(rt->rect().height, 576 + 38);
    // No layout call comes between the setters and these reads, so the corners must reflect the
    // new offsets by themselves.
    const auto w = rt->GetWorldCorners();
    EXPECT_NEAR(w[0].x, 0.2f * 1280 + 12, 1e-3);
    EXPECT_NEAR(w[2].y, 0.9f * 720 + 30, 1e-3);
}

TEST_F(UiFixture, ChildrenFollowAStretchedParentWhenTheScreenChanges) {
    SceneObject& panel = Add("Panel", kFull);
    panel.GetComponent<RectTransform>()->SetOffsetMin({100, 100});
    panel.GetComponent<RectTransform>()->SetOffsetMax({-100, -100});
    // The panel spans (100, 100) to (1180, 620). The badge's anchor and pivot are both at the
    // upper right, so its corner 2 coincides with the panel's.
    SceneObject& badge = Add("Badge", {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {40, 40}}, &panel);
    const auto corner = [&] { return badge.GetComponent<RectTransform>()->GetWorldCorners()[2]; };
    EXPECT_NEAR(corner().x, 1180, 1e-3);
    EXPECT_NEAR(corner().y, 620, 1e-3);
    // The margins of 100 stay as they are, so the corner moves to 720 − 100 = 620 and 1280 − 100 =
    // 1180.
    screen().SetSize(720, 1280);
    world.Frame(1.0 / 60);
    EXPECT_NEAR(corner().x, 620, 1e-3);
    EXPECT_NEAR(corner().y, 1180, 1e-3);
}

TEST_F(UiFixture, AGrandchildLaysOutInItsParentNotItsGrandparent) {
    // A layout pass hands each level's rectangle to its children; a resized outer panel must
    // reach the badge through the inner panel's rectangle.
    SceneObject& outer = Add("Outer", kFull);
    outer.GetComponent<RectTransform>()->SetOffsetMin({100, 100});
    outer.GetComponent<RectTransform>()->SetOffsetMax({-100, -100});
    // Inner takes the right half of Outer, x 640 to 1180, and the badge hangs from its upper-left
    // corner. Laid out against Outer by mistake, the badge would start at x 100 instead of 640.
    SceneObject& inner = Add("Inner", {{0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, &outer);
    SceneObject& badge = Add("Badge", {{0, 1}, {0, 1}, {0, 1}, {0, 0}, {40, 40}}, &inner);
    const auto corner = [&] { return badge.GetComponent<RectTransform>()->GetWorldCorners()[1]; };
    EXPECT_NEAR(corner().x, 640, 1e-3);
    EXPECT_NEAR(corner().y, 620, 1e-3);
    // Outer is now 880 wide and starts at 300, so its middle lies at 300 + 440 = 740. The corner
    // is read with no layout or frame in between.
    outer.GetComponent<RectTransform>()->SetOffsetMin({300, 100});
    EXPECT_NEAR(corner().x, 740, 1e-3);
    EXPECT_NEAR(corner().y, 620, 1e-3);
    screen().SetSize(1000, 800);
    world.Frame(1.0 / 60);
    EXPECT_NEAR(corner().x, 300 + 0.5f * 600, 1e-3);
    EXPECT_NEAR(corner().y, 700, 1e-3);
}

TEST_F(UiFixture, ScalerScalesWithTheScreenAndReportsThePixelSize) {
    // The scale mode is not set here, so the test relies on the default being the one that scales
    // with the screen.
    auto& scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler.referenceResolution = {1280, 720};
    scaler.matchWidthOrHeight = 1.0f;
    SceneObject& o = Add("Box", kCentred);
    struct Case {
        int w, h;
        float match, scale;
    };
    // Matching the height; matching the width; half way, a geometric blend (√(2 × 1) at 2560×720).
    for (const Case& c : {Case{2560, 1440, 1.0f, 2.0f}, Case{720, 1280, 1.0f, 1280.0f / 720.0f},
                          Case{720, 1280, 0.0f, 720.0f / 1280.0f}, Case{2560, 720, 0.5f, std::sqrt(2.0f)}}) {
        screen().SetSize(c.w, c.h);
        scaler.matchWidthOrHeight = c.match;
        canvas->Layout();
        EXPECT_NEAR(canvas->pixelSize(), c.scale, 1e-4) << c.w << "x" << c.h;
        // At 2560×1440, matched on height, the scale is 1440 / 720 = 2, so the box is 400 pixels
        // wide and starts at 1280 − 200 = 1080.
        const auto w = o.GetComponent<RectTransform>()->GetWorldCorners();
        EXPECT_NEAR(w[2].x - w[0].x, 200 * c.scale, 1e-2);
        EXPECT_NEAR(w[0].x, c.w * 0.5f - 100 * c.scale, 1e-2);
        // The canvas is the screen in canvas units.
        EXPECT_NEAR(canvas->rectTransform()->rect().width * c.scale, float(c.w), 1e-2);
    }
}

// A rectangle keeps the size it worked out; every change that can move it must be seen. Each case
// asks once (so the size is kept), makes one change somewhere above the badge, and asks again.
struct KeptRectCase {
    const char* what;
    // A plain function pointer is enough because the case lambdas capture nothing. Writing struct
    // here also declares the fixture, whose definition comes later.
    void (*change)(struct KeptRectFixture&);
    bool loose;  // the badge under a root rectangle, which lays out against the screen
    glm::vec2 expect;
};

struct KeptRectFixture : UiFixture {
    KeptRectFixture() {
        scaler = &canvasObject->AddComponent<CanvasScaler>();
        // With a constant pixel size, canvas units equal pixels at the start and no reference
        // resolution enters the numbers. The CanvasScaled case raises the factor later.
        scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
        canvas->Layout();
        const Box full{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
        const Box lowerHalf{{0, 0}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
        // Middle fills the 1280×720 canvas, Panel takes 200 and 100 off it for 1080×620, and Badge
        // is half of that, 540×310: the size the cases start from.
        middle = &Add("Middle", full);
        panel = &Add("Panel", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-200, -100}}, middle);
        badge = &Add("Badge", lowerHalf, panel);
        other = &Add("Other", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 200}});
        // This root has no canvas above it. Stretched with a size delta of zero it is as large as
        // the screen, which makes its badge 640×360.
        SceneObject& root = world.CreateObject("Loose");
        root.AddComponent<RectTransform>().SetAnchors({0, 0}, {1, 1});
        root.GetComponent<RectTransform>()->SetSizeDelta({0, 0});
        looseBadge = &Add("LooseBadge", lowerHalf, &root);
    }
    RectTransform& rt(SceneObject* o) { return *o->GetComponent<RectTransform>(); }
    using UiFixture::canvas;
    using UiFixture::screen;
    using UiFixture::world;

    CanvasScaler* scaler = nullptr;
    SceneObject *middle = nullptr, *panel = nullptr, *badge = nullptr, *other = nullptr,
                *looseBadge = nullptr;
};

class KeptRect : public KeptRectFixture, public ::testing::WithParamInterface<KeptRectCase> {};

TEST_P(KeptRect, FollowsTheChange) {
    const KeptRectCase& c = GetParam();
    SceneObject* asked = c.loose ? looseBadge : badge;
    EXPECT_EQ(rt(asked).rect().size(), c.loose ? glm::vec2(640, 360) : glm::vec2(540, 310));
    c.change(*this);
    EXPECT_EQ(rt(asked).rect().size(), c.expect) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, KeptRect,
    ::testing::Values(KeptRectCase{"ParentResized",
                                   [](KeptRectFixture& f) {
                                       // The panel becomes 1280 − 400 by 720 − 300, or 880×420,
                                       // and the badge half of that.
                                       f.rt(f.panel).SetSizeDelta({-400, -300});
                                   },
                                   false,
                                   {440, 210}},
                      KeptRectCase{"GrandparentAnchorsMoved",
                                   [](KeptRectFixture& f) {
                                       // The change is two levels above the badge: Middle is 640
                                       // wide, Panel 640 − 200 = 440 and Badge 220. The heights
                                       // stay.
                                       f.rt(f.middle).SetAnchorMax({0.5f, 1});
                                   },
                                   false,
                                   {220, 310}},
                      KeptRectCase{"GrandparentOffsetMoved",
                                   [](KeptRectFixture& f) {
                                       // Middle loses 200 on its left side and is 1080 wide, so
                                       // Panel is 880 and Badge 440.
                                       f.rt(f.middle).SetOffsetMin({200, 0});
                                   },
                                   false,
                                   {440, 310}},
                      // The canvas writes its root's size itself: nothing else about the tree changes.
                      KeptRectCase{"CanvasScaled",
                                   [](KeptRectFixture& f) {
                                       // At factor 2 the canvas measures 640×360 units, so Panel
                                       // is 440×260 and Badge 220×130.
                                       f.scaler->scaleFactor = 2;
                                       f.canvas->Layout();
                                   },
                                   false,
                                   {220, 130}},
                      KeptRectCase{"MovedUnderAnotherParent",
                                   [](KeptRectFixture& f) { f.badge->SetParent(f.other, false); },
                                   false,
                                   {150, 100}},
                      KeptRectCase{"ParentRectangleRemoved",
                                   [](KeptRectFixture& f) {
                                       // Only the component is destroyed; its object stays as the
                                       // badge's parent. The −200 and −100 it took off no longer
                                       // apply, which leaves half of 1280×720.
                                       f.world.Destroy(f.panel->GetComponent<RectTransform>());
                                       f.world.Frame(1.0 / 60);
                                   },
                                   false,
                                   {640, 360}},
                      KeptRectCase{"ScreenResizedUnderARoot",
                                   [](KeptRectFixture& f) { f.screen().SetSize(1000, 800); },
                                   true,
                                   {500, 400}}),
    [](const ::testing::TestParamInfo<KeptRectCase>& p) { return std::string(p.param.what); });

TEST_F(UiFixture, APivotPlacedAtAPointStaysThereUnderAMovedAndScaledParent) {
    // Layer is 600×400 with its pivot at (520, 405), and its scale differs between the axes, so a
    // placing that left out the parent's scale or pivot would miss.
    SceneObject& layer = Add("Layer", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-120, 45}, {-680, -320}});
    layer.transform().SetLocalScale({0.5f, 2.0f, 1.0f});
    SceneObject& dot = Add("Dot", {{0.5f, 1}, {1, 1}, {0.25f, 0.75f}, {30, -30}, {40, 40}}, &layer);
    auto& rect = *dot.GetComponent<RectTransform>();
    for (const glm::vec2 point : {glm::vec2(100, 100), glm::vec2(900, 250), glm::vec2(640, 360)}) {
        // For (100, 100), the point lies (−420, −305) from Layer's pivot, or (−840, −152.5) once
        // divided by the scale. Layer's lower-left corner is at (−300, −200) in those units, so
        // the anchored position comes to (−540, 47.5).
        rect.PlacePivotAt(point);
        EXPECT_EQ(rect.anchorMin(), glm::vec2(0)) << "pinned at the lower left";
        EXPECT_EQ(rect.anchorMax(), glm::vec2(0));
        EXPECT_NEAR(dot.transform().position().x, point.x, 1e-3f);
        EXPECT_NEAR(dot.transform().position().y, point.y, 1e-3f);
    }
    // A layout of the whole tree puts it back where it was placed.
    world.BumpLayoutVersion();
    // The layout works from the rectangle's stored values, so a place written only to the
    // transform would be lost here. The point expected below is the last one of the loop.
    canvas->Layout();
    EXPECT_NEAR(dot.transform().position().x, 640, 1e-3f);
    EXPECT_NEAR(dot.transform().position().y, 360, 1e-3f);

    // Whatever moved the parent since the last placing, the next one meets its point.
    const std::pair<const char*, std::function<void()>> moves[] = {
        {"the parent scaled",
         [&] {
             layer.transform().SetLocalScale({2.0f, 0.5f, 1.0f});
         }},
        {"the parent resized",
         [&] {
             layer.GetComponent<RectTransform>()->SetSizeDelta({-280, -20});
         }},
        {"the canvas above moved",
         [&] {
             canvasObject->transform().SetLocalPosition({700, 300, 0});
         }},
        {"the parent moved by hand",
         [&] {
             layer.transform().SetLocalPosition({-50, 10, 0});
         }},
    };
    // None of the moves is undone, so they build on each other. No layout is called between a move
    // and the placing, which must therefore use the parent's transform as it is at that moment.
    for (const auto& [what, move] : moves) {
        move();
        rect.PlacePivotAt({300, 500});
        EXPECT_NEAR(dot.transform().position().x, 300, 1e-3f) << what;
        EXPECT_NEAR(dot.transform().position().y, 500, 1e-3f) << what;
    }

    // Whatever changed the parent's rectangle since the last placing, the next one is worked
    // out in the rectangle of now: a layout of the whole tree afterwards leaves it on its point.
    SceneObject& other = Add("Other layer", {{0.2f, 0.1f}, {0.6f, 0.9f}, {0, 0}, {15, 25}, {-10, -60}});
    const std::pair<const char*, std::function<void()>> reshapes[] = {
        {"the parent resized",
         [&] {
             layer.GetComponent<RectTransform>()->SetSizeDelta({-400, -100});
         }},
        {"the parent anchored elsewhere",
         [&] {
             layer.GetComponent<RectTransform>()->SetAnchors({0.1f, 0.2f}, {0.9f, 0.7f});
         }},
        {"the screen resized", [&] { screen().SetSize(1000, 800); }},
        {"moved under another rectangle", [&] { dot.SetParent(&other, false); }},
    };
    for (const auto& [what, reshape] : reshapes) {
        // The first layout gives the parent its new rectangle; the second works out the dot's
        // place again from its anchored position. In the first case Layer goes from 1000×700 to
        // 880×620, so its lower-left corner moves 60 units nearer its pivot in x. Placing by the
        // old corner would leave the dot 120 pixels off, at Layer's x scale of 2.
        reshape();
        world.BumpLayoutVersion();
        canvas->Layout();
        rect.PlacePivotAt({300, 500});
        world.BumpLayoutVersion();
        canvas->Layout();
        EXPECT_NEAR(dot.transform().position().x, 300, 1e-3f) << what;
        EXPECT_NEAR(dot.transform().position().y, 500, 1e-3f) << what;
    }

    // With no rectangle above it, its object is moved there.
    SceneObject& loose = world.CreateObject("Loose");
    loose.AddComponent<RectTransform>().PlacePivotAt({12, 34});
    EXPECT_EQ(glm::vec2(loose.transform().position()), glm::vec2(12, 34));
}

TEST_F(UiFixture, RotatedRectanglesContainPointsInTheirOwnFrame) {
    SceneObject& o = Add("Box", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 20}});
    o.transform().SetLocalEulerAngles({0, 0, 90});
    auto* rt = o.GetComponent<RectTransform>();
    // Turned by 90 degrees, the box covers x 630 to 650 and y 260 to 460. Left unturned it would
    // span x 540 to 740 and y 350 to 370, and both answers would be reversed.
    EXPECT_TRUE(rt->ContainsScreenPoint({640, 360 + 90}));
    EXPECT_FALSE(rt->ContainsScreenPoint({640 + 90, 360}));
}

}  // namespace
}  // namespace engine::ui::testing

#include "platform/ui/safe_area.hpp"

namespace engine::ui::testing {
namespace {

TEST_F(UiFixture, SafeAreaFitterKeepsTheHudInsideTheSafeAreaAndItsOffset) {
    // The values are x, y, width and height, so the safe area runs from y 40 to 680.
    screen().SetSafeArea({0, 40, 1280, 640});
    SceneObject& hud = Add("Hud", kFull);
    auto& fitter = hud.AddComponent<SafeAreaFitter>();
    // The offset is taken off on both sides: x runs from 10 to 1280 − 10, and y from 40 + 20 to
    // 680 − 20.
    fitter.offset = {10, 20};
    world.Frame(1.0 / 60);
    auto w = hud.GetComponent<RectTransform>()->GetWorldCorners();
    EXPECT_NEAR(w[0].x, 10, 1e-3);
    EXPECT_NEAR(w[0].y, 60, 1e-3);
    EXPECT_NEAR(w[2].x, 1270, 1e-3);
    EXPECT_NEAR(w[2].y, 660, 1e-3);
    screen().SetSize(720, 1280);  // a new screen: the safe area is the whole screen again
    world.Frame(1.0 / 60);
    w = hud.GetComponent<RectTransform>()->GetWorldCorners();
    // The top is now 1280 − 20: one frame was enough for the fitter to follow the new screen, with
    // no call on it from the test.
    EXPECT_NEAR(w[2].y, 1260, 1e-3);
}

}  // namespace
}  // namespace engine::ui::testing
