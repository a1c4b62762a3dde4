// Putting a HUD rectangle's pivot at a world point through its anchored position: under a scaled
// parent the move is in the parent's own units, the layout keeps the rectangle where it was put,
// an x-only move leaves its height alone, and a parent of no scale moves nothing.

#include "rewards/rect_placement.hpp"

#include <gtest/gtest.h>

#include "platform/core/transform.hpp"
#include "platform/ui/ui_fixture.hpp"

namespace Tollerby::Rvs {
namespace {

class RectPlacementTest : public engine::ui::testing::UiFixture {
protected:
    RectPlacementTest() {
        parent = &Add("Parent", {});
        rect = Add("Marker", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, 40}, {20, 20}}, parent)
                   .GetComponent<engine::ui::RectTransform>();
        Frame();
    }
    void Frame() { world.Frame(1.0 / 60); }
    glm::vec3 Position() const { return rect->transform().position(); }

    engine::SceneObject* parent = nullptr;
    engine::ui::RectTransform* rect = nullptr;
};

TEST_F(RectPlacementTest, UnderAScaledParentThePivotLandsOnThePointAndTheLayoutKeepsIt) {
    parent->transform().SetLocalScale({2.0f, 4.0f, 1.0f});
    Frame();
    const glm::vec3 target = Position() + glm::vec3(10.0f, -20.0f, 0.0f);
    MovePivotTo(*rect, target, PlaceAxes::XAndY);
    EXPECT_EQ(rect->anchoredPosition(), glm::vec2(35.0f, 35.0f)) << "in the parent's own units";
    Frame();
    Frame();
    EXPECT_NEAR(Position().x, target.x, 1e-3f);
    EXPECT_NEAR(Position().y, target.y, 1e-3f);
}

TEST_F(RectPlacementTest, AnXOnlyMoveLeavesTheHeightAlone) {
    const glm::vec3 before = Position();
    MovePivotTo(*rect, before + glm::vec3(-15.0f, 300.0f, 0.0f), PlaceAxes::XOnly);
    Frame();
    EXPECT_NEAR(Position().x, before.x - 15.0f, 1e-3f);
    EXPECT_FLOAT_EQ(Position().y, before.y);
}

TEST_F(RectPlacementTest, AParentOfNoScaleMovesNothing) {
    parent->transform().SetLocalScale({0.0f, 0.0f, 1.0f});
    Frame();
    MovePivotTo(*rect, Position() + glm::vec3(50.0f, 50.0f, 0.0f), PlaceAxes::XAndY);
    EXPECT_EQ(rect->anchoredPosition(), glm::vec2(30.0f, 40.0f)) << "no division by a zero scale";
}

}  // namespace
}  // namespace Tollerby::Rvs
