// A HUD of 200 elements (panels, icons, buttons, 40 labels) whose 20 counters change every
// frame: the per-frame cost of layout and of building the draw list on the CPU, text
// rasterisation of the changed labels included. Goal: at most 2 ms per frame.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/engine_services.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_draw.hpp"

namespace {

using namespace engine;
using namespace engine::ui;

// Gives the object a RectTransform and places it against its parent. Where aMin equals aMax on an
// axis, size is the element's own extent; where they differ, size is added to the span between the
// anchors, so zero fills that span and a negative value insets it.
RectTransform& Rect(SceneObject& o, glm::vec2 aMin, glm::vec2 aMax, glm::vec2 pos, glm::vec2 size) {
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetAnchors(aMin, aMax);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(pos);
    return rt;
}

// Builds the whole canvas once before the loop, so the timed part holds only the counter text
// changes and the draw list build. World::Frame is not called, which keeps component updates out
// of the figure.
void BM_HudLayoutAndDraw(benchmark::State& state) {
    World world;
    world.services().screen().SetSize(1280, 720);
    SceneObject& root = world.CreateObject("Canvas");
    root.AddComponent<CanvasScaler>();
    root.AddComponent<Canvas>();
    std::vector<Text*> counters;
    int elements = 0;
    // 20 cards of 10 elements: panel, icon, button with its image, 2 labels, 3 decorations, a bar.
    for (int i = 0; i < 20; ++i) {
        SceneObject& card = world.CreateObject("Card", &root);
        // Five cards to a row, 240 by 160 apart, which leaves 20 units between 220 by 140 cards.
        // Card 7 is column 2, row 1, at (520, 200).
        Rect(card, {0, 0}, {0, 0}, {40.0f + float(i % 5) * 240, 40.0f + float(i / 5) * 160}, {220, 140});
        auto& panel = card.AddComponent<Image>();
        panel.sprite = "panel";
        panel.type = Image::Type::Sliced;
        SceneObject& icon = world.CreateObject("Icon", &card);
        Rect(icon, {0, 1}, {0, 1}, {40, -40}, {56, 56});
        icon.AddComponent<Image>().sprite = i % 2 ? "coin" : "crystal";
        SceneObject& button = world.CreateObject("Buy", &card);
        Rect(button, {0.5f, 0}, {0.5f, 0}, {0, 30}, {180, 44});
        button.AddComponent<Image>().sprite = "button";
        button.AddComponent<Button>();
        SceneObject& price = world.CreateObject("Price", &button);
        // Stretched over the button with no inset, so the label takes its full 180 by 44.
        Rect(price, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        auto& pt = price.AddComponent<Text>();
        pt.text = "1.2K";
        pt.fontSize = 22;
        pt.alignment = Text::Alignment::MiddleCenter;
        SceneObject& count = world.CreateObject("Count", &card);
        // Stretched across the card's width less 80: 220 - 80 = 140 wide, 40 high.
        Rect(count, {0, 1}, {1, 1}, {40, -40}, {-80, 40});
        auto& ct = count.AddComponent<Text>();
        ct.fontSize = 26;
        ct.alignment = Text::Alignment::MiddleRight;
        // Only the count labels are kept for the loop; the prices stay at their fixed text.
        counters.push_back(&ct);
        for (int k = 0; k < 3; ++k) {
            SceneObject& deco = world.CreateObject("Star", &card);
            Rect(deco, {0, 0.5f}, {0, 0.5f}, {20.0f + 30.0f * float(k), 0}, {24, 24});
            deco.AddComponent<Image>().sprite = k == 2 ? "star_empty" : "star";
        }
        SceneObject& bar = world.CreateObject("Bar", &card);
        Rect(bar, {0, 0.5f}, {1, 0.5f}, {0, -20}, {-20, 10});
        auto& fill = bar.AddComponent<Image>();
        fill.type = Image::Type::Filled;
        // Runs from 0 on the first card to 0.95 on the last, so the bars differ in length.
        fill.SetFillAmount(float(i) / 20.0f);
        elements += 10;
    }
    DrawList list;
    BuildDrawList(world, list);  // atlas and first texts, outside the timing
    int64_t n = 0;
    for (auto _ : state) {
        ++n;
        // Adding 37 per iteration gives every counter a new string each time, so no label can keep
        // its earlier text. The 1009 step keeps the counters apart: at n = 1 the third shows 37 +
        // 2018 = 2055.
        for (size_t i = 0; i < counters.size(); ++i)
            counters[i]->SetText(std::to_string(n * 37 + int64_t(i) * 1009));
        BuildDrawList(world, list);
        // Keeps the compiler from treating the built vertices as unused.
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["elements"] = double(elements);
    state.counters["commands"] = double(list.commands.size());
}
BENCHMARK(BM_HudLayoutAndDraw)->Unit(benchmark::kMillisecond);

}  // namespace
