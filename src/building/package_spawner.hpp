#pragma once
// The package deposit on the train. Each block a builder fetches consumes one unit of stock;
// the stock refills on a timer, grows by taps, and shows as a pile of packages (layers of four
// around the deposit point) while the game is building. The per-station package upgrade sets
// the refill amount, the capacity and the interval. The stock is not saved: a restart begins
// at 0, and a train change empties it.

#include <cstdint>
#include <vector>

#include "platform/content/field_codec.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

namespace Tollerby::Systems {

class ICrewTrain;

class PackageSpawner : public engine::Component {
public:
    // ---- authored ----------------------------------------------------------------------------
    engine::TemplateRef packageTemplate;

    // ---- run-time ----------------------------------------------------------------------------
    // Parent of the package objects: the current train's deposit.
    engine::Ref<engine::SceneObject> packageRoot;

    // ---- authored ----------------------------------------------------------------------------
    // Half the spacing of the 2 x 2 footprint.
    float packageWidth = 0.35f;
    // Height of one layer.
    float packageHeight = 0.5f;
    // Height of the lowest layer above the deposit point.
    float yOffset = 0.0f;

    // ---- run-time ----------------------------------------------------------------------------
    std::vector<engine::Ref<engine::SceneObject>> packages;
    float interval = 3.0f;
    int32_t capacity = 1;
    // Stock units per package, and the refill amount.
    int32_t packageUnitCount = 2;
    // The stock, in block fetches.
    int32_t Count = 0;
    double lastSpawnTime = 0.0;
    // The train the deposit stands on.
    engine::Ref<ICrewTrain> train;

    // capacity x packageUnitCount + 10.
    int32_t Cap() const;
    // Count = min(Count + amount, cap); the game passes its addPackageNumber.
    void AddPackage(int32_t addPackageNumber);
    // Applies the saved package level, clips the stock to the new cap and updates at once.
    void LoadUpgrades();
    // Empties the deposit and moves it onto `newTrain`.
    void AttachTrain(ICrewTrain& newTrain);

    // The corner of package number n: corners (-1,0,1), (1,0,1), (1,0,-1), (-1,0,-1) in turn,
    // a layer higher every four.
    glm::vec3 PackagePosition(size_t n) const;

protected:
    void Update() override;
    void LateUpdate() override;

private:
    // Refill, pile growth and visibility; every frame and once after LoadUpgrades.
    void Refresh();
    void CreatePackage();
    int32_t UnitCount() const { return packageUnitCount > 0 ? packageUnitCount : 1; }
    bool warnedNoTemplate_ = false;
    // What the last pass applied to the packages.
    struct Pile {
        const engine::SceneObject* root = nullptr;
        size_t packages = 0;
        size_t shown = 0;
        glm::vec3 scale{0.0f};
        bool operator==(const Pile&) const = default;
    };
    Pile lastPile_;
};

}  // namespace Tollerby::Systems
