/*
 * Runs the train's starts and stops as coroutines that set the rail strip's speed frame by frame
 * and wait for the transform clip. Braking slows the strip first and then changes the form;
 * starting changes the form back first and then accelerates. The immediate variants stop the
 * running sequence and set the end state without reporting to JourneyLinks. Game, camera, strip,
 * clip player and sound are looked up at each use, and a missing one is skipped.
 */
#include "journey/train.hpp"

#include <glm/common.hpp>

#include "audio/audio_clip_library.hpp"
#include "game/game.hpp"
#include "journey/cam_pivot.hpp"
#include "journey/chunk_recycler.hpp"
#include "journey/deco_spawner.hpp"
#include "journey/journey_links.hpp"
#include "platform/anim/clip_player.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace Tollerby::Systems {

namespace {
constexpr float kDefaultBrakeTime = 2.0f;
constexpr float kDefaultLogBase = 10.0f;
constexpr float kDefaultLogX = 9.0f;

CamPivot* Camera() {
    return Game::Instance ? Game::Instance->cam.get() : nullptr;
}

using Sfx = Common::AudioClipLibrary::SFXType;

// The library is a service of the whole run; a scene without one is silent.
Common::AudioClipLibrary* Sound() {
    return Common::AudioClipLibrary::Instance();
}
}  // namespace

void Train::Awake() {
    const struct {
        const char* name;
        const engine::Ref<engine::SceneObject>* anchor;
    } required[] = {{"workerHome", &workerHome},        {"deposit", &deposit},
                    {"depositStand", &depositStand},    {"leftWaypoint0", &leftWaypoint0},
                    {"leftWaypoint1", &leftWaypoint1},  {"rightWaypoint0", &rightWaypoint0},
                    {"rightWaypoint1", &rightWaypoint1}};
    for (const auto& r : required)
        if (!*r.anchor)
            engine::log::Error("Train '{}': no {} authored; the train's own position stands in",
                               sceneObject().name(), r.name);
    // The curves divide by the brake time and by the logarithm of the base.
    if (!(brakeLogBase > 0.0f) || brakeLogBase == 1.0f) {
        engine::log::Error(
            "Train '{}': brakeLogBase {} is not a logarithm base (positive, not 1); {} stands in",
            sceneObject().name(), brakeLogBase, kDefaultLogBase);
        brakeLogBase = kDefaultLogBase;
    }
    if (!(brakeLogX > 0.0f)) {
        engine::log::Error("Train '{}': brakeLogX {} is not positive; {} stands in", sceneObject().name(),
                           brakeLogX, kDefaultLogX);
        brakeLogX = kDefaultLogX;
    }
    if (!(brakeTime > 0.0f)) {
        engine::log::Error("Train '{}': brakeTime {} is not positive; {} stands in", sceneObject().name(),
                           brakeTime, kDefaultBrakeTime);
        brakeTime = kDefaultBrakeTime;
    }
}

// Null at any missing link: no game, no scenery spawner or no recycler. Speed then reads 0 and
// SetSpeed does nothing.
ChunkRecycler* Train::rails() const {
    if (!Game::Instance) return nullptr;
    DecoSpawner* decos = Game::Instance->decos.get();
    return decos ? decos->recycler.get() : nullptr;
}

float Train::Speed() const {
    const ChunkRecycler* r = rails();
    return r ? r->speed : 0.0f;
}

void Train::SetSpeed(float speed) {
    if (ChunkRecycler* r = rails()) r->speed = speed;
}

bool Train::AnimPlaying() const {
    const engine::anim::ClipPlayer* a = anim.get();
    return a && a->IsPlaying();
}

void Train::PlayTransform(bool forward) {
    if (engine::anim::ClipPlayer* a = anim.get()) {
        a->SetSpeed(transformClip, forward ? 1.0f : -1.0f);
        const engine::anim::ClipPlayer::ClipState* s = a->GetState(transformClip);
        // Backward play has to begin at the end: a clip of 1.5 seconds starts at 1.5 and runs down
        // to 0. Without a clip state the length is unknown and 0 is used.
        a->SetTime(transformClip, forward || !s ? 0.0f : s->length());
        a->Play(transformClip);
    }
    if (Common::AudioClipLibrary* s = Sound()) s->PlaySFX(Sfx::TrainStop, true);
}

void Train::ShowStationForm() {
    engine::anim::ClipPlayer* a = anim.get();
    if (!a) return;
    // An earlier start may have left the speed at -1, which would run the clip back out of the
    // station form from its end.
    a->SetSpeed(transformClip, 1.0f);
    const engine::anim::ClipPlayer::ClipState* s = a->GetState(transformClip);
    a->SetTime(transformClip, s ? s->length() : 0.0f);
    a->Play(transformClip);
}

engine::Sequence Train::BrakeSequence() {
    if (Common::AudioClipLibrary* s = Sound()) s->StopWithFade(Sfx::Train);
    const SpeedCurve curve = Curve();
    float t = 0.0f;
    // Frame times rarely add up to the brake time exactly. With 2 seconds and frames of 0.03 the
    // last sample is at 1.98, so the exact 0 is set after the loop.
    while (t <= curve.time) {
        SetSpeed(BrakingSpeed(curve, t));
        co_await engine::NextFrame{};
        t += world().time().deltaTime;
    }
    SetSpeed(0.0f);
    PlayTransform(true);
    if (CamPivot* cam = Camera()) cam->BuildTransition();
    auto animPlaying = [this] { return AnimPlaying(); };
    // Without a clip player AnimPlaying is false, so the wait ends and the stop is still reported.
    co_await engine::WaitWhile{animPlaying};
    // Comes last, so a Go that stops this sequence earlier also keeps the stop from being
    // reported.
    JourneyLinks::StoppedCallback();
}

engine::Sequence Train::GoSequence() {
    PlayTransform(false);
    if (CamPivot* cam = Camera()) cam->RunTransition();
    auto animPlaying = [this] { return AnimPlaying(); };
    co_await engine::WaitWhile{animPlaying};
    // Started only after the wait: AnimPlaying asks about the player as a whole, so a running clip
    // begun earlier would prolong it.
    if (engine::anim::ClipPlayer* a = anim.get()) a->Play(runClip);
    if (Common::AudioClipLibrary* s = Sound()) s->PlayWithFade(Sfx::Train);
    const SpeedCurve curve = Curve();
    float t = 0.0f;
    while (t <= curve.time) {
        SetSpeed(AcceleratingSpeed(curve, t));
        co_await engine::NextFrame{};
        t += world().time().deltaTime;
    }
    // The last sample can fall short of the curve's end, so full speed is set exactly before it is
    // reported.
    SetSpeed(curve.fullSpeed);
    JourneyLinks::TrainRunCallback();
}

void Train::Go() {
    // The old sequence must end first, or two curves would set the strip's speed in turn.
    playing.Stop();
    playing = StartSequence(GoSequence());
}

void Train::Brake() {
    playing.Stop();
    playing = StartSequence(BrakeSequence());
}

void Train::GoImmediate() {
    // An immediate jump ends whatever curve was running.
    playing.Stop();
    SetSpeed(fullSpeed);
    // The wheels turn whenever the train runs, however it got to full speed.
    if (engine::anim::ClipPlayer* a = anim.get()) a->Play(runClip);
    if (Common::AudioClipLibrary* s = Sound()) s->PlayWithFade(Sfx::Train);
}

void Train::BrakeImmediate(bool moveCam) {
    playing.Stop();
    SetSpeed(0.0f);
    if (moveCam)
        if (CamPivot* cam = Camera()) cam->BuildImmediate();
    // Unlike Brake, this jumps to the end of the clip, without the stop sound or StoppedCallback.
    ShowStationForm();
}

// Changes the form only; the strip's speed and any running sequence are left as they are.
void Train::JustTransform() {
    ShowStationForm();
}

glm::vec3 Train::PointOf(const engine::Ref<engine::SceneObject>& anchor) const {
    return ObjectOf(anchor).transform().position();
}

engine::SceneObject& Train::ObjectOf(const engine::Ref<engine::SceneObject>& anchor) const {
    engine::SceneObject* o = anchor.get();
    return o ? *o : sceneObject();
}

glm::vec3 Train::GetWaypointPositionFrom(const glm::vec3& pos) {
    // With the stand at z 4, a position at z 6 takes the right segment; an equal z takes the left
    // one.
    const bool right = PointOf(depositStand).z < pos.z;
    const glm::vec3 a = PointOf(right ? rightWaypoint0 : leftWaypoint0);
    const glm::vec3 b = PointOf(right ? rightWaypoint1 : leftWaypoint1);
    // A random value of 0.25 gives the point a quarter of the way from a to b.
    return glm::mix(a, b, world().random().Value());
}

}  // namespace Tollerby::Systems
