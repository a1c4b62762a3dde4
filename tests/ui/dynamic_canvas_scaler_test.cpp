/*
 * Checks the width-or-height match that DynamicCanvasScaler writes to the CanvasScaler beside it.
 * Each case gives a scale type, a reference resolution and a screen size, runs one frame and reads
 * the value back. The types differ in where the value comes from: Expand picks one end, Custom
 * reads a curve, and Fixed writes nothing.
 */
#include "ui/dynamic_canvas_scaler.hpp"

#include <gtest/gtest.h>

#include "platform/ui/canvas.hpp"
#include "ui/hud_fixture.hpp"

namespace Tollerby::Ui {
namespace {

struct ScaleCase {
    const char* name;
    DynamicCanvasScaler::CanvasScaleType type;
    glm::vec2 reference;
    glm::vec2 safeArea;
    float match;
};

class DynamicCanvasScalerTest : public testing::HudTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(DynamicCanvasScalerTest, MatchesWidthOrHeightForTheScreensShape) {
    const ScaleCase& c = GetParam();
    auto& scaler = canvasObject->AddComponent<engine::ui::CanvasScaler>();
    scaler.referenceResolution = c.reference;
    // A value that no other case expects, so Fixed can be seen to keep it and the other types to
    // replace it.
    scaler.matchWidthOrHeight = 0.33f;
    auto& dynamic = canvasObject->AddComponent<DynamicCanvasScaler>();
    dynamic.type = c.type;
    // The curve returns its own time, so the test sees where it was read.
    dynamic.customCurve.keys = {{0.0f, 0.0f}, {1.0f, 1.0f}};
    world->services().screen().SetSize(int(c.safeArea.x), int(c.safeArea.y));
    Frames(1);
    // A smooth step of t: 0 → 0, 0.5 → 0.5, 1 → 1.
    EXPECT_NEAR(scaler.matchWidthOrHeight, c.match, 1e-4f);
}

using T = DynamicCanvasScaler::CanvasScaleType;
// Expand compares shapes: 1080 / 2340 is 0.46, narrower than the reference's 0.56, so width
// decides (0), while 1536 / 2048 is 0.75, wider, so height does (1). For Custom with a 1920 × 1080
// reference, a ratio of 1.1 reads the curve at 0, the reference's own 1.78 at 0.5, and 2.8 at 1.
INSTANTIATE_TEST_SUITE_P(
    Screens, DynamicCanvasScalerTest,
    ::testing::Values(ScaleCase{"ExpandTallPhoneMatchesWidth", T::Expand, {1080, 1920}, {1080, 2340}, 0.0f},
                      ScaleCase{"ExpandTabletMatchesHeight", T::Expand, {1080, 1920}, {1536, 2048}, 1.0f},
                      ScaleCase{"CustomSquareishReadsZero", T::Custom, {1920, 1080}, {1100, 1000}, 0.0f},
                      ScaleCase{"CustomReferenceReadsHalf", T::Custom, {1920, 1080}, {1920, 1080}, 0.5f},
                      ScaleCase{"CustomVeryWideReadsOne", T::Custom, {1920, 1080}, {2800, 1000}, 1.0f},
                      ScaleCase{
                          "CustomPortraitReferenceReadsHalf", T::Custom, {1080, 1920}, {1080, 2340}, 0.5f},
                      ScaleCase{"FixedLeavesItAlone", T::Fixed, {1280, 720}, {720, 1280}, 0.33f}),
    [](const ::testing::TestParamInfo<ScaleCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace Tollerby::Ui
