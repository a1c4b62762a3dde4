#pragma once
// The time-attack quest. Early in each build it watches how fast the crew builds for
// `duration` seconds, then sets a challenge: reach the block count the current pace would reach
// in the quest time, stretched by `estimateMultiplier`, before that time runs out. A window in
// which at most one block was built, or a target beyond the blocks still missing, sets no
// quest. Winning pays the station's time-attack reward as a stream of crystals, each a share of
// what is still left; losing shows the fail offer, which pays the same reward when taken.
//
// It sits on the HUD. The build loop tells it when a build starts (BuildStarted) and the game
// when the last block is done (BuildFinished), which cuts any of it short; crystals already
// being paid keep coming.
//
// Main thread only: the watch and the payment are timed sequences.

#include <cstdint>

#include "game/game_state.hpp"
#include "game/single_sequence_runner.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/sequence.hpp"

namespace Tollerby::Rvs {

class TimeAttackQuestMarker;
namespace Ui {
class ScalingRewardButton;
}

class TimeAttackQuest : public engine::Component {
public:
    // The watch window and the quest time of a station index.
    struct Timing {
        int32_t duration;
        float questDurationMultiplier;
    };

    // ---- run-time, set by Show ---------------------------------------------------------------
    int64_t reward = 0;
    // Seconds of the watch window, and the base of the quest time.
    int32_t duration = 90;

    // ---- authored ----------------------------------------------------------------------------
    float estimateMultiplier = 1.0f;

    // ---- run-time, set by Show ---------------------------------------------------------------
    float questDurationMultiplier = 1.3f;

    // ---- authored ----------------------------------------------------------------------------
    // Crystals spawned per frame while paying, and the divisor of each crystal's share.
    int32_t coinChunkCount = 3;
    int32_t totalCoinCount = 10;
    engine::Ref<TimeAttackQuestMarker> marker;
    // The offer shown after a lost quest; taking it pays the reward (its reward list calls
    // FailReward, its timeout list FailTimeout).
    engine::Ref<Ui::ScalingRewardButton> failReward;

    // A quest is counting down (sent with the reward offers' analytics).
    static constexpr CurrentValue<bool, &GameState::questEnabled> QuestEnabled{};

    // A station's build starts: the watch begins (a watch or quest under way is dropped).
    void BuildStarted();
    // Reads the station's timing and reward, and starts the watch.
    void Show();
    // The station's last block is done: the watch or the countdown stops, the marker goes.
    void BuildFinished();
    // The target was reached in time: the crystals start flowing.
    void MarkerSuccess();
    // The time ran out: the fail offer shows.
    void MarkerFail();
    // The fail offer was taken: it hides and the lost quest's full reward is paid (the next
    // station's build may have started and set its own reward meanwhile).
    void FailReward();
    // The fail offer ran out.
    void FailTimeout() {}

    static Timing TimingOf(int32_t station);
    // multiplier x duration in single precision, truncated (1.3 x 90 is 116).
    static int32_t QuestSeconds(int32_t duration, float multiplier);
    // estimateMultiplier x built, rounded to the nearest whole number, halves to even.
    static int32_t TargetOffset(float estimateMultiplier, int32_t built);
    // A quest is set when more than one block was built and the offset stays below the blocks
    // still missing.
    static bool SetsQuest(int32_t built, int32_t offset, int32_t missing);
    // The next crystal while `left` remains: left / totalCoinCount in float, truncated, within
    // [1, left].
    static int64_t CrystalOf(int64_t left, int32_t totalCoinCount);

    // Crystals handed to the HUD by the payments so far.
    int64_t paid() const { return paid_; }
    bool Paying() const { return paySequence_.IsRunning(); }
    bool Watching() const { return appearRunner_.IsPlaying(); }

protected:
    void Awake() override;

private:
    engine::Sequence Watch();
    engine::Sequence Pay(int64_t amount);
    void StartPaying(int64_t amount);

    SingleSequenceRunner appearRunner_;
    engine::SequenceHandle paySequence_;
    int64_t paid_ = 0;
    // The reward of the quest last lost: what its fail offer pays.
    int64_t lostReward_ = 0;
};

}  // namespace Tollerby::Rvs
