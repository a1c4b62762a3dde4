/*
 * Draws the chain of stations for a stage and plays the clear of a stage as a coroutine over many
 * frames. SetCurrentStage gives the still picture both ways of opening start from: Show calls it
 * for the current station, and ClearStage calls it before it hands ClearSequence to the runner.
 * The sequence goes from node clip to trophy, road and next node, and lowers isClearProcessing
 * wherever it ends, since OnNextPressed ignores presses until then. The trophy count is read back
 * from the objects on screen, so the still picture must be drawn before a clear compares against
 * it.
 */
#include "ui/world_map_popup.hpp"

#include <algorithm>
#include <glm/common.hpp>

#include "economy/save_state.hpp"
#include "game/game.hpp"
#include "platform/anim/clip_player.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/scroll_rect.hpp"
#include "ui/rect_fill.hpp"

namespace Tollerby::Ui {

namespace {
constexpr int kStationsPerTrophy = 5;

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}
}  // namespace

void WorldMapPopup::Awake() {
    runner_.Bind(*this);
    const int stations = Game::StationCount();
    if (static_cast<int>(nodes.size()) < stations)
        engine::log::Warn("world map {}: {} nodes for {} stations; later stations show on its last node",
                          sceneObject().path(), nodes.size(), stations);
    // The check for an empty list comes first, so `nodes.size() - 1` in the message cannot wrap
    // round.
    if (!nodes.empty() && roads.size() + 1 != nodes.size())
        engine::log::Warn("world map {}: {} roads join {} nodes (expected {})", sceneObject().path(),
                          roads.size(), nodes.size(), nodes.size() - 1);
}

void WorldMapPopup::Start() {
    // The next button sends the train on; the close button hides the map by its own authored
    // action (a popup button), which Esc uses too.
    if (nextBtn)
        if (auto* b = nextBtn->GetComponent<engine::ui::Button>())
            b->onClick.AddListener([this] { OnNextPressed(); });
}

int WorldMapPopup::TrophyCount() const {
    int count = 0;
    for (const auto& t : trophies) {
        if (!t || !t->activeSelf()) break;
        ++count;
    }
    return count;
}

void WorldMapPopup::SetTrophyCount(int v) {
    for (size_t i = 0; i < trophies.size(); ++i) SetActive(trophies[i], static_cast<int>(i) < v);
}

// Ends with the close button showing, so a caller that wants a clear must call ClearStage after
// this, not before.
void WorldMapPopup::Show() {
    Popup::Show();
    ShowCrossPromo();
    ShowTutorialText();
    SetCurrentStage(Game::Station());
}

int WorldMapPopup::ClampedStage(int stage) const {
    const int last = static_cast<int>(nodes.size()) - 1;
    // With no nodes `last` is -1; std::clamp needs its upper bound at or above the lower one, so
    // the bound is raised to 0 and stage 0 comes back.
    const int clamped = std::clamp(stage, 0, std::max(last, 0));
    if (clamped != stage)
        engine::log::Warn("world map {}: stage {} is outside its {} nodes; node {} is shown",
                          sceneObject().path(), stage, nodes.size(), clamped);
    return clamped;
}

// For stage 3, roads 0 to 2 are full and the rest empty, nodes 0 to 2 idle as cleared, node 3
// idles as current and later nodes are hidden.
void WorldMapPopup::SetCurrentStage(int stage) {
    stage = ClampedStage(stage);
    for (size_t i = 0; i < roads.size(); ++i)
        if (roads[i]) roads[i]->SetFillAmount(static_cast<int>(i) < stage ? 1.0f : 0.0f);
    for (size_t i = 0; i < nodes.size(); ++i) {
        engine::anim::ClipPlayer* node = nodes[i].get();
        if (!node) continue;
        const int index = static_cast<int>(i);
        node->sceneObject().SetActive(index <= stage);
        if (index == stage)
            node->Play(nodeAppearIdleClip);
        else if (index < stage)
            node->Play(nodeClearIdleClip);
    }
    // Comes after the fills are set, because the scroll aims at the head that rides on the fill's
    // edge.
    FocusOnScroll(stage);
    // Counts finished stations only: stage 4 still shows no trophy, and its clear adds the first
    // one.
    SetTrophyCount(stage / kStationsPerTrophy);
    SetActive(closeBtn, true);
    SetActive(nextBtn, false);
}

void WorldMapPopup::SetNextButtonEnabled() {
    SetActive(closeBtn, false);
    SetActive(nextBtn, true);
}

void WorldMapPopup::ClearStage(int stage) {
    SetCurrentStage(stage);
    SetNextButtonEnabled();
    // Tests the stage as it was passed in: one outside the nodes is drawn clamped but gets no
    // clear. The flag must drop here, or the Next button would stay dead.
    if (stage < 0 || stage >= static_cast<int>(nodes.size()) || !nodes[size_t(stage)]) {
        engine::log::Error("nodes.Length < stage");
        runner_.Stop();
        isClearProcessing = false;
        return;
    }
    isClearProcessing = true;
    runner_.Run(ClearSequence(stage));
}

engine::Sequence WorldMapPopup::ClearSequence(int stage) {
    // Held as a Ref so that the wait below ends if the node is destroyed while its clip plays.
    engine::Ref<engine::anim::ClipPlayer> node = nodes[size_t(stage)];
    node->Play(nodeClearClip);
    while (node && node->IsPlaying()) co_await engine::NextFrame{};

    // Clearing stage 4 gives (4 + 1) / 5 = 1 against 0 shown, so a trophy appears; clearing stage
    // 5 gives 6 / 5 = 1 against 1, and both pauses are skipped.
    const int trophiesNow = (stage + 1) / kStationsPerTrophy;
    if (trophiesNow != TrophyCount()) {
        co_await engine::WaitSeconds{trophyDelay};
        SetTrophyCount(trophiesNow);
        co_await engine::WaitSeconds{roadStretchTrophyDelay};
    }
    if (stage + 1 >= static_cast<int>(nodes.size())) {
        isClearProcessing = false;
        co_return;
    }

    engine::Ref<RectFill> road =
        size_t(stage) < roads.size() ? roads[size_t(stage)] : engine::Ref<RectFill>();
    const engine::Time& time = world().time();
    float clock = 0.0f;
    // With a stretch time of 0 the loop still runs once, and the inner test avoids dividing by
    // zero. At 0.3 s of 1.2 s the eased fill is about 0.16, at 0.6 s it is 0.5.
    while (clock <= roadStretchTime) {
        if (road)
            road->SetFillAmount(
                glm::smoothstep(0.0f, 1.0f, roadStretchTime > 0.0f ? clock / roadStretchTime : 1.0f));
        FocusOnScroll(stage);
        co_await engine::NextFrame{};
        clock += time.deltaTime;
    }
    // The last pass may fall short of the full time, so the road is filled exactly here.
    if (road) road->SetFillAmount(1.0f);
    FocusOnScroll(stage);
    if (engine::anim::ClipPlayer* next = nodes[size_t(stage) + 1].get()) {
        next->sceneObject().SetActive(true);
        next->Play(nodeAppearClip);
    }
    isClearProcessing = false;
}

// In content 3000 wide with a viewport of 1000, a point at 300 gives 0.1 - 0.15, clamped to 0; one
// at 1500 gives 0.5 - 0.083 = 0.417; one at 3000 gives 1.
float WorldMapPopup::FocusPosition(float d, float contentWidth, float viewportWidth) {
    if (contentWidth <= 0.0f) return 0.0f;
    const float w = contentWidth;
    return std::clamp(d / w - 0.5f * (viewportWidth / w) * ((w - d) / w), 0.0f, 1.0f);
}

void WorldMapPopup::FocusOnScroll(int stage) {
    if (!scroll || roads.empty()) return;
    // There is one road fewer than nodes, so the last stage looks at the last road.
    const int s = std::clamp(stage, 0, static_cast<int>(roads.size()) - 1);
    RectFill* road = roads[size_t(s)].get();
    engine::ui::RectTransform* content = scroll->content.get();
    engine::ui::RectTransform* viewport =
        scroll->viewport ? scroll->viewport.get()
                         : scroll->sceneObject().GetComponent<engine::ui::RectTransform>();
    if (!road || !content || !viewport) return;
    // The head of the road: the last child of its fill, which rides on the fill's right edge.
    engine::SceneObject& bar = road->sceneObject();
    if (bar.childCount() == 0) return;
    engine::SceneObject* fillObject = bar.child(0);
    if (fillObject->childCount() == 0) return;
    engine::SceneObject* head = fillObject->child(fillObject->childCount() - 1);
    const glm::vec3 local = content->transform().InverseTransformPoint(head->transform().position());
    // Measured from the content's left edge: with rect().x at -1500, a local x of 0 is 1500 units
    // in.
    const float d = local.x - content->rect().x;
    scroll->SetHorizontalNormalizedPosition(FocusPosition(d, content->rect().width, viewport->rect().width));
}

void WorldMapPopup::OnNextPressed() {
    if (isClearProcessing) return;
    if (Game::Instance) Game::Instance->SudoBrake();
    Hide();
}

void WorldMapPopup::ShowCrossPromo() {
    // For whole levels this is the opposite of ShowTutorialText: at level 2 the text shows, at
    // level 3 this does.
    SetActive(crossPromo, SaveState::Instance().tutorialLevel > 2);
}

void WorldMapPopup::ShowTutorialText() {
    SetActive(tutorialText, SaveState::Instance().tutorialLevel < 3);
}

}  // namespace Tollerby::Ui
