/*
 * Drives a scroll view and a slider with simulated mouse input and compares where the content,
 * fill and values end up with figures worked out by hand. One test checks the elastic formula by
 * itself; the fixture then builds a wide map in a narrow viewport, and its tests drag that map in
 * the elastic and clamped modes. Expected positions come from the fixture's sizes, so changing the
 * viewport, the content or the pointer steps means recomputing them. Steps that depend on time,
 * such as springing back and coasting, need frames to be run after the mouse is released.
 */
#include "platform/ui/scroll_rect.hpp"

#include <gtest/gtest.h>

#include "platform/ui/slider.hpp"
#include "ui_fixture.hpp"

namespace engine::ui::testing {
namespace {

// For a pull of 100 over a view of 400 at power 0.5, 100 × 0.5 / 400 = 0.125 and (1 − 1 / 1.125) ×
// 400 = 44.44. The sign of the pull is kept, and a view size of 0 must give 0.
TEST(ScrollRectFormula, RubberDeltaFollowsTheElasticCurve) {
    struct Case {
        float o, s, power, expected;
    };
    // sign(o) × (1 − 1 / (|o| × power / s + 1)) × s
    for (const Case& c :
         {Case{100, 400, 0.5f, 400.0f * (1.0f - 1.0f / 1.125f)}, Case{-100, 400, 0.5f, -44.4444f},
          Case{400, 400, 0.5f, 400.0f / 3.0f}, Case{0, 400, 0.5f, 0.0f},
          Case{100, 400, 0.55f, 400.0f * (1.0f - 1.0f / 1.1375f)}, Case{50, 0, 0.5f, 0.0f}})
        EXPECT_NEAR(ScrollRect::RubberDelta(c.o, c.s, c.power), c.expected, 1e-3) << c.o << " " << c.s;
    // It never reaches the view size, however far one pulls.
    EXPECT_LT(ScrollRect::RubberDelta(1e6f, 400, 0.5f), 400.0f);
}

class ScrollRectTest : public UiFixture {
protected:
    ScrollRectTest() {
        // A 400 × 300 viewport at the centre of the screen holding a 1200-wide content.
        SceneObject& view = Add("Map", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300}});
        view.AddComponent<Image>();
        view.AddComponent<RectMask>();
        // The content is anchored and pivoted on the viewport's left edge, so its x runs from 0
        // (left edges together) down to 400 − 1200 = −800 (right edges together). Its height of 0
        // is added to stretched anchors, which makes it as tall as the viewport.
        SceneObject& content = Add("Content", {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {1200, 0}}, &view);
        scroll = &view.AddComponent<ScrollRect>();
        scroll->content.Reset(content.GetComponent<RectTransform>());
        scroll->vertical = false;
        contentRt = content.GetComponent<RectTransform>();
    }
    // The x of the left edge against the viewport's: negative once scrolled, positive when pulled
    // past the left end.
    float X() const { return contentRt->anchoredPosition().x; }
    ScrollRect* scroll = nullptr;
    RectTransform* contentRt = nullptr;
    const glm::vec2 kCentre{640, 360};
};

TEST_F(ScrollRectTest, OverstretchMovesTheContentByTheElasticFormulaThenSpringsBack) {
    ui.MouseDown(kCentre);
    // The 12 px that start the drag do not move the content; later distances count from this
    // point, so 112 means a pull of 100 and 412 a pull of 400.
    ui.MouseMove(kCentre + glm::vec2(12, 0));   // the drag begins here
    ui.MouseMove(kCentre + glm::vec2(112, 0));  // 100 px beyond the left edge
    EXPECT_NEAR(X(), ScrollRect::RubberDelta(100, 400, 0.5f), 1e-3);
    ui.MouseMove(kCentre + glm::vec2(412, 0));
    EXPECT_NEAR(X(), ScrollRect::RubberDelta(400, 400, 0.5f), 1e-3);
    ui.MouseUp(kCentre + glm::vec2(412, 0));
    ui.Frames(6);  // one elasticity time: more than half way back
    EXPECT_LT(X(), ScrollRect::RubberDelta(400, 400, 0.5f) * 0.5f);
    EXPECT_GT(X(), 0.0f);
    ui.Frames(60);
    EXPECT_NEAR(X(), 0.0f, 0.5f);
}

TEST_F(ScrollRectTest, InsideTheBoundsTheContentFollowsThePointerAndCoasts) {
    // Half of the 800 px range puts the content at −400.
    scroll->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_NEAR(X(), -400.0f, 1e-3);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.5f, 1e-5);
    ui.MouseDown(kCentre);
    ui.MouseMove(kCentre - glm::vec2(12, 0));
    // The last step is 112 px from the press, 100 px past the start of the drag, so the content
    // goes from −400 to −500. Moving in several steps also gives the release a speed to coast
    // with.
    for (int i = 1; i <= 5; ++i) ui.MouseMove(kCentre - glm::vec2(12 + 20 * i, 0));
    EXPECT_NEAR(X(), -500.0f, 1e-3);
    ui.MouseUp(kCentre - glm::vec2(112, 0));
    const float released = X();
    ui.Frames(10);
    EXPECT_LT(X(), released - 10.0f);  // it kept moving left
    const float v = std::abs(scroll->velocity().x);
    ui.Frames(10);
    EXPECT_LT(std::abs(scroll->velocity().x), v);  // and slows down
    ui.Frames(600);
    // Exact zero is expected, so the coasting has to end and not just fade for ever.
    EXPECT_EQ(scroll->velocity().x, 0.0f);
    EXPECT_GE(X(), -800.5f);  // it settles inside the bounds
}

TEST_F(ScrollRectTest, ClampedContentStopsAtItsEdgesAndPositionsAreNormalized) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    ui.Drag(kCentre, kCentre + glm::vec2(200, 0), 5);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.0f);
    scroll->SetHorizontalNormalizedPosition(1.0f);
    EXPECT_NEAR(X(), -800.0f, 1e-3);
    // The map's right edge sits at the viewport's right edge.
    EXPECT_NEAR(contentRt->GetWorldCorners()[2].x, 640 + 200, 1e-3);
    scroll->StopMovement();
    ui.Drag(kCentre, kCentre - glm::vec2(300, 0), 5);
    ui.Frames(30);
    EXPECT_NEAR(X(), -800.0f, 1e-3);
}

TEST_F(ScrollRectTest, ASliderFollowsThePointerWhenInteractable) {
    SceneObject& s = Add("Volume", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 50}, {200, 20}});
    // The slider covers x 540 to 740 and y 50 to 70. The image gives the pointer something to hit.
    s.AddComponent<Image>();
    SceneObject& area = Add("Fill Area", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, &s);
    SceneObject& fill = Add("Fill", {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0}}, &area);
    auto& slider = s.AddComponent<Slider>();
    slider.fillRect.Reset(fill.GetComponent<RectTransform>());
    slider.maxValue = 10;
    float reported = -1;
    slider.onValueChanged.AddListener([&](float v) { reported = v; });
    // (590 − 540) / 200 = 0.25, which on a range up to 10 is 2.5; the fill's right edge lands
    // under the pointer.
    ui.ClickAt({590, 60});  // a quarter along
    EXPECT_NEAR(slider.value(), 2.5f, 1e-3);
    EXPECT_EQ(reported, slider.value());
    EXPECT_NEAR(fill.GetComponent<RectTransform>()->GetWorldCorners()[2].x, 590, 1e-3);
    slider.wholeNumbers = true;
    // x = 700 is 160 / 200 = 0.8 of the way, so the value is 8.
    ui.Drag({590, 60}, {700, 60}, 4);
    EXPECT_FLOAT_EQ(slider.value(), 8.0f);
    slider.SetInteractable(false);
    // Were the slider still listening, a click this near the left end would pull the value down to
    // about 0.
    ui.ClickAt({545, 60});
    EXPECT_FLOAT_EQ(slider.value(), 8.0f);
    slider.SetValueWithoutNotify(3);
    // The listener still holds the 8 from the drag, because setting 3 silently must not call it.
    EXPECT_EQ(reported, 8.0f);
}

}  // namespace
}  // namespace engine::ui::testing
