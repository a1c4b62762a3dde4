#pragma once
// The HUD fixture with a player's pointer: objects are pressed and clicked by their names
// through the event system.

#include "platform/ui/image.hpp"
#include "platform/ui/ui_script.hpp"
#include "ui/hud_fixture.hpp"

namespace Tollerby::testing {

class WidgetTest : public HudTest {
protected:
    // A clickable UI object (an image catches the pointer).
    engine::SceneObject& AddTarget(const std::string& name, glm::vec2 at = glm::vec2(0.0f),
                                   glm::vec2 size = glm::vec2(100.0f),
                                   engine::SceneObject* parent = nullptr) {
        engine::SceneObject& o = AddUi(name, at, size, parent);
        o.AddComponent<engine::ui::Image>();
        return o;
    }
    engine::ui::UiScript Pointer() { return engine::ui::UiScript(*world, kFrame); }
    glm::vec2 CentreOf(const std::string& path) {
        glm::vec2 p(0.0f);
        EXPECT_TRUE(Pointer().CenterOf(path, p)) << path;
        return p;
    }
};

}  // namespace Tollerby::testing
