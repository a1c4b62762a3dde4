/*
 * Shows a running quest: where the target lies on the progress slider, the reward and the time
 * left. Appear places the marker, fills its texts and starts Countdown, which plays the clips and
 * then checks clock and station frame by frame. It ends by invoking `fail` or `success`, one of
 * them and once. Hiding the marker is left to whoever listens.
 */
#include "rewards/time_attack_quest_marker.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "audio/audio_clip_library.hpp"
#include "building/station.hpp"
#include "game/game.hpp"
#include "platform/anim/clip_player.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "rewards/rect_placement.hpp"

namespace Tollerby::Rvs {

void TimeAttackQuestMarker::Awake() {
    countdown_.Bind(*this);
    if (!positionHelper || !target)
        engine::log::Warn(
            "TimeAttackQuestMarker '{}': no positionHelper or target; the marker stays where it is",
            sceneObject().name());
}

std::string TimeAttackQuestMarker::TimeText(float seconds) {
    // A time that is not finite reads as 0, and the clamp below keeps the cast within range. 7.5
    // gives "008"; three digits are the least shown, so 1234 stays whole.
    if (!std::isfinite(seconds)) seconds = 0.0f;
    // Rounded, halves away from zero.
    const double whole = std::round(static_cast<double>(std::clamp(seconds, -1.0e6f, 1.0e6f)));
    return fmt::format("{:03d}", static_cast<int64_t>(whole));
}

void TimeAttackQuestMarker::SetTime(float current, float total) {
    if (engine::ui::Text* t = leftTime.get()) t->SetText(TimeText(current));
    // A total of 0 or less empties the gauge instead of dividing by it.
    if (engine::ui::Image* g = gaugeFill.get()) g->SetFillAmount(total > 0.0f ? current / total : 0.0f);
}

// Uses the slider as a ruler: its handle is moved to the fraction, the marker takes the handle's
// position, and the slider is set back. A target of 44 out of 80 blocks stands at 0.55.
void TimeAttackQuestMarker::SetPosition(float fraction) {
    engine::ui::Slider* slider = positionHelper.get();
    engine::ui::RectTransform* handle = target.get();
    if (!slider || !handle) return;
    // A fraction that is not finite puts the marker at the far end.
    if (!std::isfinite(fraction)) fraction = 1.0f;
    const float before = slider->normalizedValue();
    // Rectangles re-place themselves as they are set: the handle stands at the fraction now.
    slider->SetNormalizedValue(std::clamp(fraction, 0.0f, 1.0f));
    handle->UpdateLayout();
    if (auto* own = sceneObject().GetComponent<engine::ui::RectTransform>())
        MovePivotTo(*own, handle->transform().position(), PlaceAxes::XAndY);
    else
        transform().SetPosition(handle->transform().position());
    // Restored only after the handle's position has been read; without this the slider would go on
    // showing the target instead of its own value.
    slider->SetNormalizedValue(before);
}

void TimeAttackQuestMarker::Appear(int64_t reward, int32_t targetBlocks, int32_t questSeconds) {
    // The marker may still be switched off from an earlier quest, as a loss or a finished build
    // leaves it.
    if (!sceneObject().activeSelf()) sceneObject().SetActive(true);
    if (Common::AudioClipLibrary* sounds = Common::AudioClipLibrary::Instance())
        sounds->PlaySFX(Common::AudioClipLibrary::SFXType::Quest, true);
    targetBlocks_ = targetBlocks;
    const Systems::Station* site = Game::Instance ? Game::Instance->station() : nullptr;
    const int32_t count = site ? site->Count() : 0;
    // Without a station, or with one that counts no blocks, the marker goes to the end of the
    // slider.
    SetPosition(count > 0 ? static_cast<float>(targetBlocks) / static_cast<float>(count) : 1.0f);
    const std::string amount = fmt::format("x{0}", reward);
    for (const auto& ref : amountTexts)
        if (engine::ui::Text* t = ref.get()) t->SetText(amount);
    countdown_.Run(Countdown(targetBlocks, static_cast<float>(questSeconds)));
}

engine::Sequence TimeAttackQuestMarker::Countdown(int32_t targetBlocks, float questTime) {
    // The full time stands on display while the appear clip plays, as the clock has not started
    // yet.
    SetTime(questTime, questTime);
    engine::anim::ClipPlayer* player = anim.get();
    if (player && !appearClip.empty()) player->Play(appearClip);
    co_await engine::NextFrame{};
    engine::Ref<engine::anim::ClipPlayer> clips(player);
    auto appearing = [clips] { return clips && clips->IsPlaying(); };
    // Passes at once without a clip player. The appear clip has to end by itself, or the countdown
    // would not begin.
    co_await engine::WaitWhile{appearing};
    if (engine::anim::ClipPlayer* p = anim.get(); p && !loopClip.empty()) p->Play(loopClip);

    // The time first: a target reached in the frame the time runs out is too late.
    for (float t = 0.0f;; t += world().time().deltaTime) {
        // `t` starts after the appear clip, so the animation costs no quest time. Blocks finished
        // during it still count, because the target is a total. A quest time of 0 fails on the
        // first pass.
        if (t >= questTime) {
            // The listener may switch this object off, as TimeAttackQuest::MarkerFail does, so
            // nothing but the return follows the call.
            fail.Invoke();
            co_return;
        }
        // Looked up anew on each pass; while there is no station the target cannot be met, but the
        // time runs on.
        const Systems::Station* site = Game::Instance ? Game::Instance->station() : nullptr;
        if (site && site->DoneCount() >= targetBlocks) {
            success.Invoke();
            co_return;
        }
        SetTime(questTime - t, questTime);
        co_await engine::NextFrame{};
    }
}

}  // namespace Tollerby::Rvs
