#include "platform/app/frame_drawing.hpp"

#include "platform/core/world.hpp"
#include "platform/ui/ui_draw.hpp"

namespace engine {

FrameDrawing::FrameDrawing(World& world, std::unique_ptr<IRenderDevice> device)
    : world_(world), renderer_(world, device ? std::move(device) : std::make_unique<NullRenderDevice>()) {
    renderer_.Attach();
    // The list is rebuilt only when the renderer asks, which is once per frame it draws.
    renderer_.SetUiProvider([this]() -> const ui::DrawList* {
        ui::BuildDrawList(world_, uiList_);
        totals_.uiCommands += uiList_.commands.size();
        return &uiList_;
    });
    // Render hooks run in the order they were added: the renderer's comes first.
    countHook_ = world_.AddFrameHook(FramePhase::Render, [this](World&) {
        const FrameStats& s = renderer_.lastFrameStats();
        ++totals_.frames;
        totals_.drawCalls += s.drawCalls;
        totals_.triangles += s.triangles;
    });
}

FrameDrawing::~FrameDrawing() {
    world_.RemoveFrameHook(countHook_);
    renderer_.Detach();
}

}  // namespace engine
