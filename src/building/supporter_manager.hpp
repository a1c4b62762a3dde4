#pragma once
// The supporters the player owns: one instance per worker dog, megaphone man and medic drone in
// SaveState::supportersCount, kept in creation order. They ride the train between builds, all
// leave it when a build starts (UnBoard) and walk back at the end of the build
// (TryBoardUntilAllOnBoard, from the build loop). One hired during a build comes out at once;
// one hired between builds waits on the train.
//
// It also grants the build-progress rewards of the quarter points (AddProgReward): a supporter
// of the kind the station's progressReward entry names, or that many crystals.
//
// Main thread only.

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "economy/kinds.hpp"
#include "platform/content/field_codec.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

namespace Tollerby::Systems {

class MedivacDrone;
class MegaphoneMan;
class Supporter;
class WalkingObject;
class WorkerDog;
class WorkerManager;

class SupporterManager : public engine::Component {
public:
    // Crystals of one reward that fly one by one; more than this is a table fault.
    static constexpr int64_t kMostFlyingGems = 50;

    // ---- authored ----------------------------------------------------------------------------
    engine::TemplateRef dogTemplate;
    engine::TemplateRef megaphoneTemplate;
    engine::TemplateRef droneTemplate;
    // Parent of every supporter; the manager's own object when none is authored.
    engine::Ref<engine::SceneObject> root;
    engine::Ref<WorkerManager> workers;

    // ---- run-time ----------------------------------------------------------------------------
    // The instances, in creation order.
    std::vector<engine::Ref<WorkerDog>> dogs;
    std::vector<engine::Ref<MegaphoneMan>> megaphones;
    std::vector<engine::Ref<MedivacDrone>> drones;

    // ---- operations --------------------------------------------------------------------------
    // Brings each list to its count: the newest instances go first; new ones come out at once
    // while the crew is building, else wait on the train. A kind without a template is named
    // once and spawns nothing (the owned count is left as it is).
    void UpdateInstancesCount(int32_t dogCount, int32_t megaphoneCount, int32_t droneCount);
    // UpdateInstancesCount with the counts of the saved record.
    void ApplySavedCounts();
    // Every supporter leaves the train: dogs, then megaphone men, then drones.
    void UnBoard();
    // Sends every supporter still out back to the train; sets `any` while one is still out.
    void TryBoardUntilAllOnBoard(bool& any);

    // The reward code of the quarter mark `progF` (0.25, 0.5, 0.75) of the current station.
    static int64_t GetProgReward(float progF);
    static ProgRewardKind GetProgRewardKind(int64_t code);
    // The world position of the HUD's marker of `progF` (under a screen canvas, its screen
    // point); the origin when the HUD has no such marker.
    static glm::vec3 GetProgRewardIconPos(float progF);
    // Grants the reward of the quarter mark `progF`: one more supporter of the code's kind, or
    // that many crystals flying from the marker (nothing for a code of 0 or less).
    void AddProgReward(float progF);

    // SaveState::supportersUpgrade of `kind`, clamped to the kind's price table; a level beyond
    // it is named once.
    int32_t UpgradeLevel(SupporterKind kind);

    int32_t Count(SupporterKind kind) const;

protected:
    void Awake() override;
    // The progress bars of the dogs and the megaphone men follow them (drones show none).
    void LateUpdate() override;

private:
    template <class T>
    void Resize(std::vector<engine::Ref<T>>& list, int32_t count, const engine::TemplateRef& tmpl,
                SupporterKind kind);
    template <class T>
    T* Create(const engine::TemplateRef& tmpl, SupporterKind kind);

    // A kind's missing template or bad level, already named in the log.
    bool reportedMissing_[KindCount<SupporterKind>()] = {};
    int32_t reportedLevel_[KindCount<SupporterKind>()] = {-1, -1, -1};
    // Reused every frame by the progress display.
    std::vector<WalkingObject*> layoutScratch_;
};

// The game's supporter manager (Game.workers.supporters), or null.
SupporterManager* GameSupporters();

}  // namespace Tollerby::Systems
