/*
 * Keeps the live supporters in step with the owned counts, moves them off and onto the train, and
 * grants the quarter-mark rewards. Saved counts pass through ApplySavedCounts and
 * UpdateInstancesCount to Resize, which adds or removes instances at the end of each list.
 * Boarding is polled: the caller repeats TryBoardUntilAllOnBoard until it reports nobody out. A
 * reward becomes a code first, and the code decides between a supporter and crystals.
 */
#include "building/supporter_manager.hpp"

#include "building/crew_train.hpp"
#include "building/medivac_drone.hpp"
#include "building/megaphone_man.hpp"
#include "building/worker_dog.hpp"
#include "building/worker_manager.hpp"
#include "economy/manager.hpp"
#include "economy/save_state.hpp"
#include "economy/upgrade_manager.hpp"
#include "game/game.hpp"
#include "platform/content/template.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "ui/ui_manager.hpp"

namespace Tollerby::Systems {

SupporterManager* GameSupporters() {
    const WorkerManager* w = GameWorkers();
    return w ? w->supporters.get() : nullptr;
}

void SupporterManager::Awake() {
    // The worker manager reaches the dogs through its own link; one left empty is filled here.
    if (WorkerManager* w = workers.get(); w && !w->supporters) w->supporters.Reset(this);
    if (!workers) engine::log::Error("SupporterManager '{}': no workers authored", sceneObject().name());
}

void SupporterManager::LateUpdate() {
    if (!Game::IsFullyLoading) return;
    WorkerManager* w = workers.get();
    IWorkerProgressUi* ui = w ? w->progressUiManager.get() : nullptr;
    if (!ui) return;
    // Clearing keeps the capacity, so the per-frame list allocates only when it outgrows its
    // earlier size. Supporters riding the train are passed on too; nothing here checks Boarded.
    layoutScratch_.clear();
    for (const auto& d : dogs)
        if (WorkerDog* dog = d.get()) layoutScratch_.push_back(dog);
    for (const auto& m : megaphones)
        if (MegaphoneMan* man = m.get()) layoutScratch_.push_back(man);
    ui->UpdateLayout(layoutScratch_);
}

// ---- instances ----------------------------------------------------------------------------------

int32_t SupporterManager::Count(SupporterKind kind) const {
    // Counts list entries, so one whose object has gone is still included until Resize pops it.
    switch (kind) {
        case SupporterKind::WorkerDog:
            return static_cast<int32_t>(dogs.size());
        case SupporterKind::MegaphoneMan:
            return static_cast<int32_t>(megaphones.size());
        case SupporterKind::MedivacDrone:
            return static_cast<int32_t>(drones.size());
    }
    return 0;
}

// Builds one supporter and returns it linked, placed and either out or on the train; null means
// nothing was added to the scene for good. Both template faults share one flag per kind, so
// repeated calls log only the first of them.
template <class T>
T* SupporterManager::Create(const engine::TemplateRef& tmpl, SupporterKind kind) {
    const size_t k = static_cast<size_t>(kind);
    const engine::Template* t = tmpl.get();
    if (!t) {
        if (!reportedMissing_[k])
            engine::log::Error(
                "SupporterManager '{}': no template for {}; none is spawned (owned count kept)",
                sceneObject().name(), KindName(kind));
        reportedMissing_[k] = true;
        return nullptr;
    }
    engine::InstantiateOptions options;
    options.parent = root ? root.get() : &sceneObject();
    engine::SceneObject* object = engine::Instantiate(world(), *t, options);
    if (!object) return nullptr;
    T* supporter = object->GetComponent<T>();
    if (!supporter) {
        if (!reportedMissing_[k])
            engine::log::Error("SupporterManager: template '{}' has no {} on its root; none is spawned",
                               t->path(), KindName(kind));
        reportedMissing_[k] = true;
        // The instance is already in the scene at this point, so it is destroyed rather than left
        // behind without an owner.
        world().Destroy(object);
        return nullptr;
    }
    WorkerManager* w = workers.get();
    // The links come before the boarding calls because Supporter reaches its station, train and
    // upgrade level through them.
    supporter->manager.Reset(w);
    supporter->owner.Reset(this);
    // Unboarding shows a supporter where it stands, so it is moved to the train's home point
    // first.
    if (const ICrewTrain* train = w ? w->train() : nullptr)
        object->transform().SetPosition(train->WorkerHome().transform().position());
    if (w && w->Building)
        supporter->UnBoardTrain();  // hired during a build: comes out at once
    else
        supporter->BoardImmediate();  // waits on the train for the next build
    // Drones are introduced to the progress display as well, although LateUpdate lays out only
    // dogs and megaphone men.
    if (IWorkerProgressUi* ui = w ? w->progressUiManager.get() : nullptr) ui->InitWorker(*supporter);
    return supporter;
}

template <class T>
void SupporterManager::Resize(std::vector<engine::Ref<T>>& list, int32_t count,
                              const engine::TemplateRef& tmpl, SupporterKind kind) {
    // A negative count is treated as 0 and empties the list, instead of turning into a huge
    // unsigned size.
    const size_t wanted = static_cast<size_t>(count > 0 ? count : 0);
    while (list.size() > wanted) {
        // An entry whose object has already gone is popped without a Destroy call.
        if (T* last = list.back().get()) last->Destroy();
        list.pop_back();
    }
    while (list.size() < wanted) {
        T* created = Create<T>(tmpl, kind);
        // A failed Create does not lengthen the list, so going on would loop forever. The list
        // stays short, and the next call tries again.
        if (!created) return;
        list.emplace_back(created);
    }
}

void SupporterManager::UpdateInstancesCount(int32_t dogCount, int32_t megaphoneCount, int32_t droneCount) {
    Resize(dogs, dogCount, dogTemplate, SupporterKind::WorkerDog);
    Resize(megaphones, megaphoneCount, megaphoneTemplate, SupporterKind::MegaphoneMan);
    Resize(drones, droneCount, droneTemplate, SupporterKind::MedivacDrone);
}

void SupporterManager::ApplySavedCounts() {
    const SaveState& save = SaveState::Instance();
    UpdateInstancesCount(save.supportersCount.Get(SupporterKind::WorkerDog),
                         save.supportersCount.Get(SupporterKind::MegaphoneMan),
                         save.supportersCount.Get(SupporterKind::MedivacDrone));
}

void SupporterManager::UnBoard() {
    for (const auto& d : dogs)
        if (WorkerDog* dog = d.get()) dog->UnBoardTrain();
    for (const auto& m : megaphones)
        if (MegaphoneMan* man = m.get()) man->UnBoardTrain();
    for (const auto& d : drones)
        if (MedivacDrone* drone = d.get()) drone->UnBoardTrain();
}

namespace {

// `any` is only ever set here, never cleared, so the three lists can share it and the caller must
// reset it before each pass. It is set before CanBoard is asked: a supporter that cannot board yet
// still keeps the caller waiting.
template <class T>
void BoardEach(const std::vector<engine::Ref<T>>& list, bool& any) {
    for (const auto& ref : list) {
        T* s = ref.get();
        if (!s || s->Boarded()) continue;
        any = true;
        if (s->CanBoard()) s->BoardTrain();
    }
}

}  // namespace

void SupporterManager::TryBoardUntilAllOnBoard(bool& any) {
    BoardEach(dogs, any);
    BoardEach(megaphones, any);
    BoardEach(drones, any);
}

// ---- levels -----------------------------------------------------------------------------------

int32_t SupporterManager::UpgradeLevel(SupporterKind kind) {
    const int32_t saved = SaveState::Instance().supportersUpgrade.Get(kind);
    // With a table maximum of 5, a saved 7 gives 5 and a saved -2 gives 0; a negative maximum
    // stands for no table. The saved value itself is not corrected.
    const int32_t max = UpgradeManager::GetMaxLevel(kind);
    // Without a table there is no bound; the level is only kept from going below 0.
    const int32_t level = saved < 0 ? 0 : (max >= 0 && saved > max ? max : saved);
    if (level != saved) {
        int32_t& reported = reportedLevel_[static_cast<size_t>(kind)];
        if (reported != saved)
            engine::log::Warn("{} upgrade level {} is beyond its table (0 to {}); using {}", KindName(kind),
                              saved, max, level);
        // Keeping the last bad value stops later reads of the same level from repeating the
        // warning.
        reported = saved;
    }
    return level;
}

// ---- build-progress rewards -----------------------------------------------------------------------

int64_t SupporterManager::GetProgReward(float progF) {
    // Each station owns three consecutive entries. For Station() = 2, the mark 0.25 gives 1 + 6 -
    // 1 = 6, 0.5 gives 7 and 0.75 gives 8; station 3 starts at 9.
    return UpgradeManager::GetRewardOfProgress(static_cast<int32_t>(progF * 4.0f) + Game::Station() * 3 - 1);
}

// Codes 1 to 3 are taken by supporters, so a crystal reward of that size cannot be expressed.
// Everything else counts as crystals, 0 and negative codes included, which AddProgReward then
// drops.
ProgRewardKind SupporterManager::GetProgRewardKind(int64_t code) {
    switch (code) {
        case 1:
            return ProgRewardKind::WorkerDog;
        case 2:
            return ProgRewardKind::MoneyDrone;
        case 3:
            return ProgRewardKind::Megaphone;
        default:
            return ProgRewardKind::Gem;
    }
}

glm::vec3 SupporterManager::GetProgRewardIconPos(float progF) {
    const UiManager* hud = Game::Instance ? Game::Instance->ui.get() : nullptr;
    // The marks 0.25, 0.5 and 0.75 give markers 0, 1 and 2; a value below 0.25 gives -1 and is
    // turned away by the range check.
    const int index = static_cast<int>(progF * 4.0f) - 1;
    if (!hud || index < 0 || static_cast<size_t>(index) >= hud->progressRewards.size())
        return glm::vec3(0.0f);
    const engine::SceneObject* marker = hud->progressRewards[static_cast<size_t>(index)].get();
    return marker ? marker->transform().position() : glm::vec3(0.0f);
}

void SupporterManager::AddProgReward(float progF) {
    const int64_t code = GetProgReward(progF);
    engine::log::Info("get progression reward: {0}", code);
    UiManager* hud = Game::Instance ? Game::Instance->ui.get() : nullptr;
    const ProgRewardKind kind = GetProgRewardKind(code);
    if (kind != ProgRewardKind::Gem) {
        const SupporterKind supporter = kind == ProgRewardKind::WorkerDog    ? SupporterKind::WorkerDog
                                        : kind == ProgRewardKind::MoneyDrone ? SupporterKind::MedivacDrone
                                                                             : SupporterKind::MegaphoneMan;
        // With a HUD, the supporter is handed over to it and this method leaves the saved count
        // alone.
        if (hud) {
            hud->AddSupporter(supporter);
            return;
        }
        // No HUD to tell (tools, tests): the supporter is still hired and comes out.
        SaveState& save = SaveState::Instance();
        // The count is raised before ApplySavedCounts, which creates the missing instance from the
        // saved numbers.
        save.supportersCount.Set(supporter, save.supportersCount.Get(supporter) + 1);
        ApplySavedCounts();
        return;
    }
    if (code <= 0) return;
    // Without a HUD there is nothing to fly, so the whole amount is credited in one call.
    if (!hud) {
        Manager::GemIncome(code);
        return;
    }
    // One crystal per flyer; a code past kMostFlyingGems (a table typo) puts the rest on the last.
    const glm::vec3 from = GetProgRewardIconPos(progF);
    // The amounts always add up to the code: 5 gives five flyers of 1, while 60 gives 49 flyers of
    // 1 and a last one of 60 - 49 = 11.
    const int64_t flyers = code < kMostFlyingGems ? code : kMostFlyingGems;
    for (int64_t i = 0; i < flyers; ++i)
        hud->SpawnGemAtScreen(glm::vec2(from.x, from.y), i + 1 < flyers ? 1 : code - (flyers - 1));
}

}  // namespace Tollerby::Systems
