#pragma once
// Plays the game like a patient player, for watching, end-to-end tests and benchmarks: presses
// the stop button when the train runs, taps the site now and then while the crew builds, buys
// the cheapest upgrade it can afford on the panel's page on show, takes every reward offer it sees,
// closes every popup and tutorial guide that opens and presses Next on the world map (clicking their buttons,
// as a player would), and prints one line per finished station:
//
//   "station done: level 3, station 2, 41.3 s, money 5210, crystals 150"
//
// (the level reached, the index of the station finished, the game seconds from the end of
// the previous station, the balances). Taps go through the world's input as the space key at
// the middle of the screen, so they take the player's path.
//
// Main thread only. The input hook runs in the frame's Input phase.

#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/components_under.hpp"

namespace Tollerby {

namespace Ui {
class Popup;
class TutorialPopup;
class UpgradeButton;
}  // namespace Ui
namespace Rvs::Ui {
class ScalingRewardButton;
}

class Autoplay : public engine::Component {
public:
    // Game seconds between taps on the site.
    float tapInterval = 0.5f;
    // Game seconds between looks at the upgrade panel for something affordable.
    float purchaseInterval = 2.0f;
    // Real seconds a popup stays open before the autoplay reads it and closes it.
    float popupReadSeconds = 0.6f;
    // Headless runs have no event pump to clear last frame's presses; the autoplay does it.
    bool clearsInput = true;
    // Where the lines go; stdout when not set.
    std::function<void(const std::string&)> report;

    int32_t finishedStations = 0;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Drive(engine::World& world);
    static glm::vec2 ScreenMiddle(const engine::World& world);
    // Presses the mouse on the closing button of an open popup; false when none is open.
    bool ClickOpenPopup(engine::World& world);
    // Presses the button of a reward offer on screen (each is taken, as a keen player would);
    // false when none shows.
    bool PressShownOffer(engine::World& world);
    // Whether a press at the middle of `target` reaches it (nothing on top of it).
    static bool Uncovered(engine::World& world, const engine::SceneObject& target);
    // Presses the cheapest upgrade button that can be pressed; false when there is none.
    bool BuyCheapestUpgrade(engine::World& world);
    // Presses the closing button of `popup` when it is open; false when it is not.
    bool ClosePopup(engine::World& world, const Ui::Popup* popup);
    // Presses `button` once the popup has been open for `popupReadSeconds`; true while it waits.
    bool PressAfterReading(engine::World& world, const engine::SceneObject& button);
    int hookId_ = 0;
    // A press waiting for its release in the next frame.
    bool releasePending_ = false;
    glm::vec2 pressedAt_{0.0f};
    // The button being read before it is pressed, and since when.
    const engine::SceneObject* readingTarget_ = nullptr;
    double readingSince_ = 0.0;
    double nextTap_ = 0.0;
    double nextPurchase_ = 0.0;
    int32_t lastLevel_ = -1;
    double stationStart_ = 0.0;
    // The HUD's guides that may be closed and offers on show, looked for every frame among the
    // few there are (see platform/core/component_census.hpp), kept to spare their allocations.
    std::vector<Ui::TutorialPopup*> guides_;
    std::vector<Rvs::Ui::ScalingRewardButton*> offers_;
    // The upgrade panel's buttons: walked again only when the panel's tree changed.
    engine::ComponentsUnder<Ui::UpgradeButton> upgradeButtons_;
};

}  // namespace Tollerby
