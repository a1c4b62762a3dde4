#pragma once
// Tab controls: a row of tab buttons, one page per button, exactly one page shown.
//
// TabControl: selecting tab s shows page s and hides the others; the selected tab's button is
// the one that cannot be pressed. LockTabControl keeps tabs from `lockIndex` on locked: a
// locked tab can still be selected, and then shows the lock page in place of its own, with the
// lock indicator on its button. TransparentButtonTabControl keeps every button pressable and
// shows the selected one opaque and the others half transparent.
//
// `tabChanged` fires after every selection. Main thread only.

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/ui/ui_event.hpp"

namespace engine::ui {
class Button;
}

namespace Tollerby::Ui {

class TabControl : public engine::Component {
public:
    // ---- authored ----------------------------------------------------------------------------
    std::vector<engine::Ref<engine::ui::Button>> buttons;
    // One per button.
    std::vector<engine::Ref<engine::SceneObject>> pages;

    // ---- run-time ----------------------------------------------------------------------------
    engine::ui::UiEvent<> tabChanged;
    int currentSelected = 0;

    virtual void SelectTab(int selected);
    virtual void SetButtonSelectable(engine::ui::Button& button, bool selectable);
    int Count() const { return static_cast<int>(pages.size()); }

protected:
    void Awake() override;
    void Start() override;

    void SetPageActive(int index, bool active);
    void SetButtonSelectableAt(int index, bool selectable);
};

class LockTabControl : public TabControl {
public:
    // ---- authored ----------------------------------------------------------------------------
    // One per tab: shown on open tabs, and on locked tabs.
    std::vector<engine::Ref<engine::SceneObject>> buttonActivateIndicators;
    std::vector<engine::Ref<engine::SceneObject>> buttonLockIndicators;
    engine::Ref<engine::SceneObject> lockPage;
    // Tabs below this index are open.
    int lockIndex = 1;

    void SelectTab(int selected) override;
    // Shows the selected tab's page, or the lock page when the tab is locked, and the indicators.
    void UpdateLocks();
};

class TransparentButtonTabControl : public TabControl {
public:
    void SetButtonSelectable(engine::ui::Button& button, bool selectable) override;
};

}  // namespace Tollerby::Ui
