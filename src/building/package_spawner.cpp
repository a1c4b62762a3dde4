/*
 * Keeps a stock of units and mirrors it as a pile of package objects under the train's deposit.
 * Refresh does both halves: it refills Count on a timer, then creates, shows and scales the
 * packages to match. Taps, upgrades and a train change alter the stock or its limits, and the pile
 * follows at the next Refresh. Without a deposit the stock still refills, but no pile is built.
 */
#include "building/package_spawner.hpp"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "building/crew_links.hpp"
#include "building/crew_train.hpp"
#include "economy/save_state.hpp"
#include "economy/upgrade_manager.hpp"
#include "platform/content/template.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace Tollerby::Systems {

namespace {
constexpr glm::vec3 kCorners[4] = {{-1, 0, 1}, {1, 0, 1}, {1, 0, -1}, {-1, 0, -1}};
}

// Worked out in 64 bits, then clamped to 0 and the int32 maximum. Capacity 3 with 2 units per
// package gives 16.
int32_t PackageSpawner::Cap() const {
    const int64_t cap = static_cast<int64_t>(capacity) * UnitCount() + 10;
    return static_cast<int32_t>(std::clamp<int64_t>(cap, 0, INT32_MAX));
}

void PackageSpawner::AddPackage(int32_t addPackageNumber) {
    const int64_t sum = static_cast<int64_t>(Count) + addPackageNumber;
    Count = static_cast<int32_t>(std::min<int64_t>(sum, Cap()));
}

void PackageSpawner::LoadUpgrades() {
    const int32_t level = SaveState::Instance().inGameUpgrades.Get(InGameUpgradeKind::Package);
    interval = UpgradeManager::GetPackageInterval(level);
    capacity = UpgradeManager::GetPackageCapacity(level);
    packageUnitCount = UpgradeManager::GetPackageUnitCount(level);
    if (packageUnitCount <= 0)
        engine::log::Warn("PackageSpawner: package level {} has {} units per package; 1 stands in", level,
                          packageUnitCount);
    // The new level may have a lower cap than the stock already held.
    Count = std::min(Count, Cap());
    Refresh();
}

void PackageSpawner::AttachTrain(ICrewTrain& newTrain) {
    // The packages hang under the old deposit, so they are destroyed before the list forgets them.
    for (auto& p : packages)
        if (p) world().Destroy(p.get());
    packages.clear();
    Count = 0;
    train.Reset(&newTrain);
    packageRoot.Reset(&newTrain.Deposit());
    // Comes last because it ends in Refresh, which builds the new pile under the root set above.
    // The refill timer is not restarted, so a refill already due lands in that same call.
    LoadUpgrades();
}

// With the default sizes, n = 5 is corner 1 of layer 1: (0.35, 0.5, 0.35).
glm::vec3 PackageSpawner::PackagePosition(size_t n) const {
    return kCorners[n % 4] * packageWidth +
           glm::vec3(0.0f, yOffset + packageHeight * static_cast<float>(n / 4), 0.0f);
}

void PackageSpawner::Update() {
    Refresh();
}

void PackageSpawner::LateUpdate() {
    // The HUD's stand-in ignores the status, so this is harmless before the HUD exists.
    CrewLinks::Hud().SetPackageStatus(Count, Cap());
}

void PackageSpawner::CreatePackage() {
    engine::SceneObject* root = packageRoot.get();
    if (!root) return;
    const engine::Template* tmpl = packageTemplate.get();
    if (!tmpl) {
        if (!warnedNoTemplate_)
            engine::log::Error("PackageSpawner '{}': no packageTemplate; the pile stays empty",
                               sceneObject().name());
        warnedNoTemplate_ = true;
        return;
    }
    engine::InstantiateOptions options;
    options.parent = root;
    engine::SceneObject* package = engine::Instantiate(world(), *tmpl, options);
    if (!package) return;
    package->transform().SetLocalPosition(PackagePosition(packages.size()));
    const float yaw = world().random().Value() < 0.5f ? 0.0f : 90.0f;
    package->transform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
    packages.emplace_back(package);
}

void PackageSpawner::Refresh() {
    const double now = world().time().time;
    // At most one refill per pass, however much time has gone by, and the next interval counts
    // from now.
    if (now >= lastSpawnTime + interval) {
        const int64_t sum = static_cast<int64_t>(Count) + UnitCount();
        Count = static_cast<int32_t>(std::min<int64_t>(sum, Cap()));
        lastSpawnTime = now;
    }

    engine::SceneObject* root = packageRoot.get();
    if (!root) return;
    // Forget packages someone else destroyed, so the pile is rebuilt instead of staying short.
    const size_t kept = packages.size();
    std::erase_if(packages, [](const engine::Ref<engine::SceneObject>& p) { return !p; });
    // Lost packages must force the pass below: once replaced, their number is the same as before
    // and the pile would compare equal, leaving the new ones without their visibility and scale.
    bool regrown = packages.size() != kept;
    // The pile only grows here; a lower capacity removes no packages.
    while (packages.size() < static_cast<size_t>(std::max(capacity, 0))) {
        const size_t before = packages.size();
        CreatePackage();
        if (packages.size() == before) break;  // no template: reported once
        regrown = true;
    }

    const bool building = CrewLinks::IsBuildingState();
    // Rounds down: 7 units at 2 per package show 3 packages. The spare 10 in the cap can push this
    // above the number of packages, and then all of them show.
    const size_t full = static_cast<size_t>(std::max(Count, 0) / UnitCount());
    const glm::vec3 s = root->transform().lossyScale();
    // Cancels the deposit's world scale, so a root scaled by 2 gives packages a local scale of
    // 0.5. A zero axis keeps 1 to avoid dividing by zero.
    const glm::vec3 inverse(s.x != 0.0f ? 1.0f / s.x : 1.0f, s.y != 0.0f ? 1.0f / s.y : 1.0f,
                            s.z != 0.0f ? 1.0f / s.z : 1.0f);
    // The packages are the deposit's own: with the same ones, as many shown and the same scale
    // as at the last pass, each is still as that pass left it. (Most frames: the pile changes
    // when a builder takes a package or the stock refills.)
    const Pile pile{root, packages.size(), building ? full : 0, inverse};
    if (!regrown && pile == lastPile_) return;
    lastPile_ = pile;
    for (size_t i = 0; i < packages.size(); ++i) {
        engine::SceneObject* p = packages[i].get();
        const bool shown = building && i < full;
        if (p->activeSelf() != shown) p->SetActive(shown);
        if (p->transform().localScale() != inverse) p->transform().SetLocalScale(inverse);
    }
}

}  // namespace Tollerby::Systems
