#pragma once
// The upgrade panel: three tabs of buy buttons (the crew's upgrades for this station, the
// permanent upgrades, the supporters) and the labels that go with them. It keeps no state of its
// own: levels live in the saved record, the shown values in the buttons, and every refresh
// rebuilds the buttons from the record and the catalogue.
//
// Which buttons the panel holds is authored, as lists of {"kind": "WorkerSpeed", "button":
// {"ref": ...}} in the order they are refreshed. An entry naming a kind that does not exist is
// reported once and its button hidden; a kind without an entry simply has no button. A price
// table shorter than a button's level shows that button as maxed, so a missing price can never
// be bought for nothing.
//
// The crew's speed and package buttons are held back by the button tutorial until the
// previous step is bought: they stay locked, under overlays that show their price.
//
// Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "economy/kinds.hpp"
#include "platform/content/field_codec.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/ui/text.hpp"
#include "ui/upgrade_button.hpp"

namespace Tollerby::Ui {

class ButtonTutorial;

// One authored entry of a button list: the kind (empty when the authored name is not a kind),
// the name as authored, the button, and for supporters the label counting those owned.
template <class K>
struct KindButton {
    std::optional<K> kind;
    std::string kindName;
    engine::Ref<UpgradeButton> button;
    engine::Ref<engine::ui::Text> count;
    // A price table too short for the level has been reported.
    bool shortTableReported = false;
};

using InGameUpgradeButtons = std::vector<KindButton<InGameUpgradeKind>>;
using OutGameUpgradeButtons = std::vector<KindButton<UpgradeKind>>;
using SupporterButtons = std::vector<KindButton<SupporterKind>>;

class InGameUpgradeUi : public engine::Component {
public:
    // ---- authored ----------------------------------------------------------------------------
    // Crew size label, "x{0}".
    engine::Ref<engine::ui::Text> workerCount;
    InGameUpgradeButtons buttons;
    OutGameUpgradeButtons outGameButtons;
    SupporterButtons supporterButtons;
    engine::Ref<engine::SceneObject> lockedSpeed, lockedPackage;
    engine::Ref<engine::ui::Text> lockedSpeedTxt, lockedPackageTxt;
    // A supporter's count label; {0} owned, {1} the maximum.
    std::string countFormat = "{0}/{1}";
    std::string countMaxFormat = "MAX";
    // The highlight that teaches the crew's upgrades; refreshed with the panel.
    engine::Ref<ButtonTutorial> tutorial;

    // Refreshes every button from the saved levels (while the panel is shown), then applies
    // the crew's upgrades to the world.
    void LoadUpgrades();
    // Applies the crew size, worker tier and supporter counts, and redraws the crew label.
    void SetDirty();
    // Writes the prices of the held-back upgrades on their overlays.
    void LoadLockedPanel();

    // The button of a kind, or null when the panel has none.
    UpgradeButton* ButtonOf(InGameUpgradeKind kind) const;
    UpgradeButton* ButtonOf(UpgradeKind kind) const;
    UpgradeButton* ButtonOf(SupporterKind kind) const;
    // The in-game kinds with a button, in authored order.
    std::vector<InGameUpgradeKind> InGameKinds() const;

    // The maximum a button may show: the catalogue's, held down to the last level the price
    // table covers.
    static int32_t PricedMaxLevel(int32_t catalogueMax, size_t priceCount, int32_t level);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;

private:
    void HideUnknownButtons();
    void WireButtons();
};

}  // namespace Tollerby::Ui

namespace engine {
template <class K>
struct FieldCodec<Tollerby::Ui::KindButton<K>> {
    static bool Read(const Json& j, Tollerby::Ui::KindButton<K>& out, FieldContext& ctx, std::string& err) {
        if (!j.is_object() || !j.contains("kind") || !j.contains("button")) {
            err = "expected {\"kind\": name, \"button\": {\"ref\": path}}";
            return false;
        }
        if (!FieldCodec<std::string>::Read(j["kind"], out.kindName, ctx, err)) return false;
        out.kind = Tollerby::KindFromName<K>(out.kindName);
        if (!FieldCodec<Ref<Tollerby::Ui::UpgradeButton>>::Read(j["button"], out.button, ctx, err))
            return false;
        if (j.contains("count") && !FieldCodec<Ref<engine::ui::Text>>::Read(j["count"], out.count, ctx, err))
            return false;
        return true;
    }
};
}  // namespace engine
