/*
 * Decides when reward offers appear, and reads their authored entries from JSON. Start hooks the
 * timeout and reward events of the usable buttons in `rvs` and begins a Schedule sequence for
 * them. Schedule waits, then either shows the button or times it out at once; both ends come back
 * through those listeners to ReadyButtonAppear, which starts the next round. The sequences share
 * `lastRvTime`, which spaces the appearances, and keep an index into `rvs`, so the list must hold
 * its size and order while they run.
 */
#include "rewards/rv_manager.hpp"

#include "building/station.hpp"
#include "building/worker_manager.hpp"
#include "game/game.hpp"
#include "game/manager_registration.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "rewards/scaling_reward_button.hpp"
#include "services/ad.hpp"

namespace engine {

bool FieldCodec<Tollerby::RvManager::Rv>::Read(const Json& j, Tollerby::RvManager::Rv& out, FieldContext& ctx,
                                               std::string& err) {
    if (!j.is_object() || !j.contains("button") || !j.contains("interval")) {
        err = "an offer needs \"button\" and \"interval\"";
        return false;
    }
    // A nested failure gets the field's name in front, so the log tells which half of the offer
    // could not be read.
    if (!FieldCodec<Ref<Tollerby::Rvs::Ui::ScalingRewardButton>>::Read(j["button"], out.button, ctx, err)) {
        err = "button: " + err;
        return false;
    }
    if (!FieldCodec<::Range>::Read(j["interval"], out.interval, ctx, err)) {
        err = "interval: " + err;
        return false;
    }
    return true;
}

}  // namespace engine

namespace Tollerby {

using Rvs::Ui::ScalingRewardButton;

void RvManager::Start() {
    RegisterIntoGame(*this, &Game::rvs, RegistrationWait::WaitForGame);
    StartSequence(LinkSpecialBuilders());
    for (size_t i = 0; i < rvs.size(); ++i) {
        ScalingRewardButton* button = rvs[i].button.get();
        if (!button) {
            engine::log::Warn("RvManager '{}': offer {} has no button; it is not scheduled",
                              sceneObject().name(), i);
            continue;
        }
        // The actions bound to the offer woke before this start; with none, a press would do
        // nothing but hide the button.
        if (button->reward.listenerCount() == 0) {
            engine::log::Warn("RvManager: the offer '{}' has no reward bound; it is not scheduled",
                              button->sceneObject().name());
            continue;
        }
        // The listeners stay in the button's events and may fire late, so they hold Refs and test
        // both before touching either object.
        engine::Ref<RvManager> self(this);
        engine::Ref<ScalingRewardButton> ref(button);
        // No Hide here: the button's own Timeout hides it after its listeners have run.
        button->timeout.AddListener([self, ref] {
            if (!self || !ref) return;
            if (Rv* rv = self->Find(*ref)) self->ReadyButtonAppear(*rv);
        });
        // Taking an offer does not hide the button by itself, so this listener does, before the
        // next round is scheduled.
        button->reward.AddListener([self, ref] {
            if (!self || !ref) return;
            ref->Hide();
            if (Rv* rv = self->Find(*ref)) self->ReadyButtonAppear(*rv);
        });
        ReadyButtonAppear(rvs[i]);
        // A progress of 0 counts as not running: the run indicator goes off and its bar is set
        // full.
        button->SetRunProgress(0.0f);
    }
}

void RvManager::OnDestroy() {
    // Cleared only while the game still points here, so a manager registered in the meantime keeps
    // its place.
    if (Game* game = Game::Instance; game && game->rvs.get() == this) game->rvs.Reset();
}

engine::Sequence RvManager::LinkSpecialBuilders() {
    // The crew registers into the game in its own time.
    std::function<bool()> crewHere = [] { return Game::Instance && Game::Instance->workers; };
    if (!crewHere()) co_await engine::WaitUntil{crewHere};
    Systems::WorkerManager& crew = *Game::Instance->workers;
    if (ScalingRewardButton* offer = superWorkerRv.get()) crew.superWorkerRv.Set(offer, offer);
    if (ScalingRewardButton* offer = ufoRv.get()) crew.ufoRv.Set(offer, offer);
}

// Matches by the button's address. The pointer returned leads into `rvs`, so it must not be kept
// across a change of the list.
RvManager::Rv* RvManager::Find(const ScalingRewardButton& button) {
    for (Rv& rv : rvs)
        if (rv.button.get() == &button) return &rv;
    return nullptr;
}

void RvManager::ReadyButtonAppear(Rv& rv) {
    // Stopping first leaves an offer with one schedule at most. `rv` must be the element inside
    // `rvs`, not a copy, because its index is worked out from its address.
    StopSequence(rv.schedule);
    // The index, not the offer: the schedule outlives no change of the list, but a reference
    // into it is the one thing a coroutine must not keep across a resize.
    rv.schedule = StartSequence(Schedule(static_cast<size_t>(&rv - rvs.data())));
}

bool RvManager::MayShow(const Rv& rv) const {
    const ScalingRewardButton* button = rv.button.get();
    return activatable && button && button->activatable;
}

// With no game or no station the answer is false, so an offer coming due then runs out instead of
// showing.
bool RvManager::isAdAvailable() const {
    if (!Ad::RewardedAdLoaded()) return false;
    const Game* game = Game::Instance;
    const Systems::Station* station = game ? game->station() : nullptr;
    return station && !station->IsDone();
}

engine::Sequence RvManager::Schedule(size_t index) {
    const float delay = rvs[index].interval.Choose(world().random());
    std::function<bool()> mayShow = [this, index] { return MayShow(rvs[index]); };
    // The delay starts counting only once the offer may show, so time spent between builds does
    // not use it up.
    co_await engine::WaitUntil{mayShow};
    co_await engine::WaitSeconds{delay};
    // Permission can be lost during the delay, so it is tested again together with the spacing.
    // With `minInterval` 20 and an appearance at 100, the next offer waits until the clock is past
    // 120.
    std::function<bool()> due = [this, index] {
        return world().time().time > lastRvTime + minInterval && MayShow(rvs[index]);
    };
    co_await engine::WaitUntil{due};
    ScalingRewardButton* button = rvs[index].button.get();
    if (!button) co_return;
    // This path leaves `lastRvTime` alone, so an offer that runs out unseen does not hold the
    // others back.
    if (!isAdAvailable()) {
        // Its reschedule stops this sequence, which ends here.
        button->Timeout();
        co_return;
    }
    lastRvTime = world().time().time;
    // In front of the other offers.
    engine::SceneObject& place = button->sceneObject();
    // The last sibling is drawn on top. A place without a parent has no siblings to pass and is
    // left as it is.
    if (const engine::SceneObject* parent = place.parent()) place.SetSiblingIndex(parent->childCount() - 1);
    button->Show();
    // Shown: it is scheduled again from its reward or its timeout, nothing else.
}

// Hides directly instead of calling the button's Timeout, so no event is sent and no listener
// reschedules; that is why ReadyButtonAppear is called here. Offers not on screen are skipped and
// keep the schedule they have.
void RvManager::HideAllRvPlace() {
    for (Rv& rv : rvs) {
        ScalingRewardButton* button = rv.button.get();
        if (!button || !button->IsShown()) continue;
        button->Hide();
        ReadyButtonAppear(rv);
    }
}

}  // namespace Tollerby
