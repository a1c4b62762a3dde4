/*
 * Follows one popup text through its life: it moves at its set speed, loses opacity and finally
 * removes its own object.
 */
#include "ui/popup_text.hpp"

#include <gtest/gtest.h>

#include "platform/ui/text.hpp"
#include "ui/hud_fixture.hpp"

namespace Tollerby::Ui {
namespace {

class PopupTextTest : public testing::HudTest {};

TEST_F(PopupTextTest, DriftsFadesToHalfAfterOneSecondAndIsGoneAfterTwo) {
    engine::SceneObject& o = AddUi("Plus25");
    auto& label = o.AddComponent<engine::ui::Text>();
    auto& popup = o.AddComponent<PopupText>();
    popup.text.Reset(&label);
    popup.duration = 2.0f;
    popup.anchoredSpeed = {0.0f, 60.0f};
    engine::Ref<engine::SceneObject> alive(&o);
    Frames(1);  // starts
    Frames(60);
    EXPECT_NEAR(label.color.a, 0.5f, 0.02f);
    EXPECT_NEAR(o.GetComponent<engine::ui::RectTransform>()->anchoredPosition().y, 60.0f, 2.0f);
    // 122 frames in all, just past the two seconds; the Ref turns false once the object is gone.
    Frames(62);
    EXPECT_FALSE(alive);
}

}  // namespace
}  // namespace Tollerby::Ui
