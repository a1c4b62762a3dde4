#pragma once
// The HUD's markers over the units alone, for benchmarks: a 1280 x 720 canvas whose full-screen
// area holds a WorkerProgressUiManager made from the game's marker templates. The rest of the
// HUD (its flying coins, panels and popups) is left out, so a figure shows the markers' share.

#include "platform/content/resources.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"
#include "ui/worker_progress_ui_manager.hpp"

namespace bench_support {

inline Tollerby::Ui::WorkerProgressUiManager& AddMarkersHud(engine::World& world) {
    world.services().screen().SetSize(1280, 720);
    engine::SceneObject& hud = world.CreateObject("MarkersHud");
    hud.AddComponent<engine::ui::RectTransform>();
    hud.AddComponent<engine::ui::Canvas>();
    engine::SceneObject& area = world.CreateObject("Markers", &hud);
    area.SetActive(false);
    auto& rect = area.AddComponent<engine::ui::RectTransform>();
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    auto& markers = area.AddComponent<Tollerby::Ui::WorkerProgressUiManager>();
    engine::Resources& res = world.resources();
    markers.progressBarTemplate = {"Ui/WorkerProgressBar", res.LoadTemplate("Ui/WorkerProgressBar")};
    markers.brokenSignTemplate = {"Ui/BrokenSign", res.LoadTemplate("Ui/BrokenSign")};
    markers.root.Reset(&rect);
    area.SetActive(true);
    return markers;
}

}  // namespace bench_support
