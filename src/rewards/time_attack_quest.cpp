/*
 * Measures the crew's pace early in a build, turns it into a challenge and pays crystals for it.
 * Show starts Watch, which counts the blocks finished in a time window and may hand reward, target
 * and time to the marker. The marker answers through its success and fail events, wired in Awake:
 * a win starts Pay, a loss shows the fail offer, which pays `lostReward_` when taken. Pay runs
 * apart from the watch, so BuildFinished stops the watch but not a payment.
 */
#include "rewards/time_attack_quest.hpp"

#include <algorithm>
#include <cmath>

#include "building/station.hpp"
#include "economy/manager.hpp"
#include "economy/upgrade_manager.hpp"
#include "game/game.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/rect_transform.hpp"
#include "rewards/rect_placement.hpp"
#include "rewards/scaling_reward_button.hpp"
#include "rewards/time_attack_quest_marker.hpp"
#include "services/events.hpp"
#include "ui/ui_manager.hpp"

namespace Tollerby::Rvs {

namespace {

Systems::Station* CurrentStation() {
    return Game::Instance ? Game::Instance->station() : nullptr;
}

}  // namespace

// ---- rules ------------------------------------------------------------------------------------

TimeAttackQuest::Timing TimeAttackQuest::TimingOf(int32_t station) {
    // Later stations are watched longer but get less extra time: station 1 has a 90 second window
    // stretched by 1.3, while from station 4 on the window and the quest both last 180 seconds.
    if (station <= 1) return {90, 1.3f};
    if (station <= 3) return {140, 1.1f};
    return {180, 1.0f};
}

int32_t TimeAttackQuest::QuestSeconds(int32_t duration, float multiplier) {
    // In single precision 1.3 is stored slightly low, so 1.3 x 90 lands just under 117 and
    // truncates to 116.
    const float seconds = multiplier * static_cast<float>(duration);
    if (!std::isfinite(seconds)) return 0;
    // Clamped before the cast, because converting a float outside the integer's range is
    // undefined. A negative product becomes 0.
    return static_cast<int32_t>(std::clamp(seconds, 0.0f, 1.0e9f));
}

int32_t TimeAttackQuest::TargetOffset(float estimateMultiplier, int32_t built) {
    // With a multiplier of 0.5, 5 blocks give 2.5 and round to 2, while 7 give 3.5 and round to 4.
    const float scaled = estimateMultiplier * static_cast<float>(built);
    if (!std::isfinite(scaled)) return 0;
    // Halves to even: nearbyint in the rounding mode every thread starts in (nothing here
    // changes it).
    return static_cast<int32_t>(std::nearbyint(std::clamp(scaled, -1.0e9f, 1.0e9f)));
}

bool TimeAttackQuest::SetsQuest(int32_t built, int32_t offset, int32_t missing) {
    // The strict comparison keeps the target short of the last block: with 20 of 30 blocks done,
    // an offset of 9 sets a quest and 10 does not.
    return built > 1 && offset < missing;
}

// Shares shrink with what is left: with a divisor of 10, 100 left gives 10, then 90 gives 9, then
// 81 gives 8. Once the share truncates to 0 the lower bound makes it 1, so a payment always moves
// on and ends.
int64_t TimeAttackQuest::CrystalOf(int64_t left, int32_t totalCoinCount) {
    // Also keeps the clamp below valid, whose upper bound `left` must not be under 1.
    if (left <= 0) return 0;
    // A divisor of 0 or less is taken as 1, which pays the whole rest in one crystal.
    const float share = static_cast<float>(left) / static_cast<float>(std::max(totalCoinCount, 1));
    const int64_t whole = std::isfinite(share) ? static_cast<int64_t>(share) : left;
    return std::clamp<int64_t>(whole, 1, left);
}

// ---- the quest --------------------------------------------------------------------------------

void TimeAttackQuest::Awake() {
    if (TimeAttackQuestMarker* m = marker.get()) {
        // What the scene binds: the marker's outcome comes back here.
        engine::Ref<TimeAttackQuest> self(this);
        m->success.AddListener([self] {
            if (TimeAttackQuest* q = self.get()) q->MarkerSuccess();
        });
        m->fail.AddListener([self] {
            if (TimeAttackQuest* q = self.get()) q->MarkerFail();
        });
    } else {
        engine::log::Warn("TimeAttackQuest '{}': no marker authored; no quest is ever set",
                          sceneObject().name());
    }
    if (Ui::ScalingRewardButton* offer = failReward.get()) {
        engine::Ref<TimeAttackQuest> self(this);
        offer->reward.AddListener([self] {
            if (TimeAttackQuest* q = self.get()) q->FailReward();
        });
        offer->timeout.AddListener([self] {
            if (TimeAttackQuest* q = self.get()) q->FailTimeout();
        });
    } else {
        engine::log::Warn("TimeAttackQuest '{}': no failReward authored; a lost quest offers nothing",
                          sceneObject().name());
    }
}

void TimeAttackQuest::BuildStarted() {
    Show();
}

void TimeAttackQuest::Show() {
    const int32_t station = Game::Station();
    const Timing timing = TimingOf(station);
    // Timing and reward are stored before the watch starts, because Watch reads them from these
    // fields.
    duration = timing.duration;
    questDurationMultiplier = timing.questDurationMultiplier;
    reward = UpgradeManager::GetRewardOfTimeAttack(station);
    appearRunner_.Bind(*this);
    appearRunner_.Run(Watch());
}

void TimeAttackQuest::BuildFinished() {
    // The watch is stopped before the marker is hidden, so it cannot bring the marker up again for
    // a finished station.
    appearRunner_.Stop();
    if (TimeAttackQuestMarker* m = marker.get()) m->sceneObject().SetActive(false);
    QuestEnabled = false;
}

engine::Sequence TimeAttackQuest::Watch() {
    // The starting count is taken only after this flag turns true, so the wait before it is not
    // part of the window.
    auto loaded = [] { return static_cast<bool>(Game::IsFullyLoading); };
    co_await engine::WaitUntil{loaded};
    // Held as a Ref and tested again after the window, since the station may be gone by then.
    engine::Ref<Systems::Station> site(CurrentStation());
    if (!site) co_return;
    const int32_t start = site->DoneCount();
    for (float t = 0.0f; t < static_cast<float>(duration); t += world().time().deltaTime)
        co_await engine::NextFrame{};
    if (!site) co_return;

    const int32_t now = site->DoneCount();
    // Only blocks finished inside the window count. Going from 4 to 24 done gives 20 built; with a
    // multiplier of 1 the offset is 20 and the target 44, provided more than 20 blocks are still
    // missing.
    const int32_t built = now - start;
    const int32_t offset = TargetOffset(estimateMultiplier, built);
    if (!SetsQuest(built, offset, site->Count() - now)) co_return;
    TimeAttackQuestMarker* m = marker.get();
    if (!m) co_return;
    // The target is passed as a total (`offset + now`), because the marker compares it with the
    // station's DoneCount.
    m->Appear(reward, offset + now, QuestSeconds(duration, questDurationMultiplier));
    Events::TimeAttackQuestStart();
    QuestEnabled = true;
    // The fail offer waits under the marker: only its x follows.
    if (Ui::ScalingRewardButton* offer = failReward.get()) {
        if (auto* rect = offer->sceneObject().GetComponent<engine::ui::RectTransform>()) {
            MovePivotTo(*rect, m->transform().position(), PlaceAxes::XOnly);
        } else {
            glm::vec3 p = offer->transform().position();
            p.x = m->transform().position().x;
            offer->transform().SetPosition(p);
        }
    }
}

void TimeAttackQuest::MarkerSuccess() {
    // The marker is left up here, as the crystals start from its position; Pay hides it at the
    // end.
    StartPaying(reward);
    Events::TimeAttackQuestDone(true);
    QuestEnabled = false;
}

void TimeAttackQuest::MarkerFail() {
    if (TimeAttackQuestMarker* m = marker.get()) m->sceneObject().SetActive(false);
    Events::TimeAttackQuestDone(false);
    QuestEnabled = false;
    lostReward_ = reward;
    // Pressing it asks the reward-offer gate, which grants it at once.
    if (Ui::ScalingRewardButton* offer = failReward.get()) offer->Show();
}

void TimeAttackQuest::FailReward() {
    // The button's Reward does not hide it, so this listener has to.
    if (Ui::ScalingRewardButton* offer = failReward.get()) offer->Hide();
    StartPaying(lostReward_);
}

void TimeAttackQuest::StartPaying(int64_t amount) {
    // Each payment carries its own amount; two (a quest won, and a fail offer of the station
    // before taken late) run side by side and both arrive in full.
    paySequence_ = StartSequence(Pay(amount));
}

engine::Sequence TimeAttackQuest::Pay(int64_t amount) {
    int64_t left = amount;
    // With the default counts, a reward of 100 sends 10, 9 and 8 in the first frame and carries 73
    // into the next.
    while (left > 0) {
        // HUD and marker are looked up again after each frame's wait, since either may have gone;
        // without a marker the crystals start from this component.
        UiManager* ui = Game::Instance ? Game::Instance->ui.get() : nullptr;
        const TimeAttackQuestMarker* m = marker.get();
        const glm::vec3 from = m ? m->transform().position() : transform().position();
        // At least one crystal goes out per frame even if `coinChunkCount` is 0 or less; otherwise
        // the outer loop would not end.
        for (int32_t i = 0; i < std::max(coinChunkCount, 1) && left > 0; ++i) {
            const int64_t crystal = CrystalOf(left, totalCoinCount);
            // Without a HUD to fly it, the crystal is credited at once: nothing is lost.
            if (ui)
                ui->SpawnGemAtScreen(glm::vec2(from), crystal);
            else
                Manager::GemIncome(crystal);
            paid_ += crystal;
            left -= crystal;
        }
        if (left > 0) co_await engine::NextFrame{};
    }
    // Reached at once when the amount is 0 or less, so the marker is put away even if nothing was
    // paid.
    if (TimeAttackQuestMarker* done = marker.get()) done->sceneObject().SetActive(false);
}

}  // namespace Tollerby::Rvs
