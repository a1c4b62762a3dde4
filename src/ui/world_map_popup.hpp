#pragma once
// The world map: the player's line as a chain of station nodes joined by roads, with a trophy
// for every five stations, in a scroll view that keeps the current stage in sight.
//
// Opened two ways: as an overview (close button), and after a station's reward is claimed to
// play the clear of the station just finished: its node plays the clear clip, a trophy may be
// added, the road to the next node stretches out and the next node appears. The Next button
// then sends the train on (Game::SudoBrake); it does nothing while the clear is still playing
// (`isClearProcessing`).
//
// A stage outside the authored nodes is clamped for drawing, with one developer line; a map
// with fewer nodes than stations, or roads and trophies that do not match its nodes, is named
// once when it wakes. Main thread.

#include <string>
#include <vector>

#include "game/single_sequence_runner.hpp"
#include "platform/core/ref.hpp"
#include "ui/popup.hpp"

namespace engine {
class SceneObject;
}
namespace engine::anim {
class ClipPlayer;
}
namespace engine::ui {
class ScrollRect;
}

namespace Tollerby::Ui {

class RectFill;

class WorldMapPopup : public Popup {
public:
    // ---- authored ----------------------------------------------------------------------------
    engine::Ref<engine::ui::ScrollRect> scroll;
    std::vector<engine::Ref<engine::SceneObject>> trophies;
    std::vector<engine::Ref<RectFill>> roads;  // road i joins node i to node i + 1
    std::vector<engine::Ref<engine::anim::ClipPlayer>> nodes;
    engine::Ref<engine::SceneObject> closeBtn;
    engine::Ref<engine::SceneObject> nextBtn;
    engine::Ref<engine::SceneObject> crossPromo;
    engine::Ref<engine::SceneObject> tutorialText;
    std::string nodeAppearClip = "WorldMapNodeAppear";
    std::string nodeClearClip = "WorldMapNodeClear";
    std::string nodeAppearIdleClip = "WorldMapNodeAppearIdle";
    std::string nodeClearIdleClip = "WorldMapNodeClearIdle";
    float roadStretchTime = 1.2f;
    float trophyDelay = 0.3f;
    float roadStretchTrophyDelay = 0.9f;

    // ---- run-time ----------------------------------------------------------------------------
    // True while a clear plays; Game sets it before it opens the map for a clear.
    bool isClearProcessing = false;

    // The leading trophies that are shown (counting stops at the first hidden one); setting
    // shows exactly the first `v`.
    int TrophyCount() const;
    void SetTrophyCount(int v);

    // Opens the map on the current station.
    void Show() override;
    // Draws the map with `stage` as the current node, without animation.
    void SetCurrentStage(int stage);
    // The Next button in place of the close button.
    void SetNextButtonEnabled();
    // Draws `stage` as current and plays its clear.
    void ClearStage(int stage);
    // Scrolls towards the head of road `stage` (clamped to the roads).
    void FocusOnScroll(int stage);
    void OnNextPressed();
    void ShowCrossPromo();
    void ShowTutorialText();

    // The scroll position that brings a point `d` units into content `W` wide into a viewport
    // `V` wide: left of centre near the start, so the road ahead shows.
    static float FocusPosition(float d, float contentWidth, float viewportWidth);

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Sequence ClearSequence(int stage);
    // `stage` held inside the nodes; one developer line when it was outside.
    int ClampedStage(int stage) const;

    SingleSequenceRunner runner_;
};

}  // namespace Tollerby::Ui
