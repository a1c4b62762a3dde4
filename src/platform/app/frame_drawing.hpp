#pragma once
// What a frame draws, the same in the window and headless: a renderer in the world's Render
// phase, with the UI draw list of every canvas built each frame and drawn on top of the scene.
// The window hands it its GL device; a headless run hands it the null device, which takes
// every draw and counts it, so headless runs and tests go through the renderer and the UI.

#include <cstdint>
#include <memory>

#include "platform/gfx/render_device.hpp"
#include "platform/gfx/renderer.hpp"
#include "platform/ui/draw_list.hpp"

namespace engine {

class World;

class FrameDrawing {
public:
    // Attaches at once; detaches when destroyed. Null `device`: the null device.
    FrameDrawing(World& world, std::unique_ptr<IRenderDevice> device);
    ~FrameDrawing();
    FrameDrawing(const FrameDrawing&) = delete;
    FrameDrawing& operator=(const FrameDrawing&) = delete;

    Renderer& renderer() { return renderer_; }
    // The UI of the frame drawn last.
    const ui::DrawList& uiList() const { return uiList_; }

    // Totals over every frame drawn so far.
    struct Totals {
        int64_t frames = 0;
        uint64_t drawCalls = 0;
        uint64_t triangles = 0;
        uint64_t uiCommands = 0;  // draw commands of the UI lists
    };
    const Totals& totals() const { return totals_; }

private:
    World& world_;
    Renderer renderer_;
    ui::DrawList uiList_;
    Totals totals_;
    int countHook_ = 0;
};

}  // namespace engine
