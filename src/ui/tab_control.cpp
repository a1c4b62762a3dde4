/*
 * Awake connects the buttons to SelectTab, and Start selects tab 0 through the same virtual call,
 * so a derived control sets up its own look. A selection updates buttons and pages, stores
 * currentSelected and then fires tabChanged, so listeners find the new state in place. The derived
 * controls replace either the choice of page or the look of a button.
 */
#include "ui/tab_control.hpp"

#include <algorithm>

#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"

namespace Tollerby::Ui {

namespace {
// Gives null for an index outside the list, so lists of different lengths need no checks of their
// own.
template <class T>
T* At(const std::vector<engine::Ref<T>>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)].get()
                                                               : nullptr;
}
}  // namespace

void TabControl::Awake() {
    for (size_t i = 0; i < buttons.size(); ++i) {
        engine::ui::Button* b = buttons[i].get();
        if (!b) continue;
        const int index = static_cast<int>(i);
        engine::Ref<TabControl> self(this);
        // The listener captures a Ref and tests it, not a bare pointer to the control.
        b->onClick.AddListener([self, index] {
            if (TabControl* t = self.get()) t->SelectTab(index);
        });
    }
}

void TabControl::Start() {
    SelectTab(0);
}

void TabControl::SetPageActive(int index, bool active) {
    if (engine::SceneObject* page = At(pages, index)) page->SetActive(active);
}

void TabControl::SetButtonSelectableAt(int index, bool selectable) {
    if (engine::ui::Button* b = At(buttons, index)) SetButtonSelectable(*b, selectable);
}

// Resets all tabs before setting the chosen one, so the previous selection doesn't matter. An
// index outside the lists leaves no page shown.
void TabControl::SelectTab(int selected) {
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i) SetButtonSelectableAt(i, true);
    for (int i = 0; i < Count(); ++i) SetPageActive(i, false);
    SetButtonSelectableAt(selected, false);
    SetPageActive(selected, true);
    currentSelected = selected;
    tabChanged.Invoke();
}

void TabControl::SetButtonSelectable(engine::ui::Button& button, bool selectable) {
    button.SetInteractable(selectable);
}

void LockTabControl::SelectTab(int selected) {
    currentSelected = selected;
    UpdateLocks();
    tabChanged.Invoke();
}

void LockTabControl::UpdateLocks() {
    const int s = currentSelected;
    // With lockIndex 2, tab 1 shows its own page and tab 3 the lock page.
    engine::SceneObject* shown = s < lockIndex ? At(pages, s) : lockPage.get();
    if (shown) shown->SetActive(true);
    if (lockPage && shown != lockPage.get()) lockPage->SetActive(false);
    const int tabs = std::max(static_cast<int>(buttons.size()), Count());
    for (int i = 0; i < tabs; ++i) {
        SetButtonSelectableAt(i, true);
        // Compared by object, so a page listed under two tabs stays on.
        if (engine::SceneObject* page = At(pages, i); page && page != shown) page->SetActive(false);
        if (engine::SceneObject* o = At(buttonActivateIndicators, i)) o->SetActive(i < lockIndex);
        if (engine::SceneObject* o = At(buttonLockIndicators, i)) o->SetActive(i >= lockIndex);
    }
    SetButtonSelectableAt(s, false);
}

void TransparentButtonTabControl::SetButtonSelectable(engine::ui::Button& button, bool selectable) {
    if (auto* group = button.sceneObject().GetComponent<engine::ui::CanvasGroup>())
        group->alpha = selectable ? 0.5f : 1.0f;
}

}  // namespace Tollerby::Ui
