#include "ui/floating_ui.hpp"

#include <glm/geometric.hpp>

#include "audio/audio_clip_library.hpp"
#include "economy/manager.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/transform.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"

namespace Tollerby::Ui {

void FloatingUi::Play() {
    if (flight_.IsRunning() || arrived_) return;
    flight_ = StartSequence(Flight());
    // An inactive reward cannot fly; it arrives at once rather than keeping its amount.
    if (!flight_.IsRunning() && !arrived_ && !sceneObject().activeInHierarchy()) Arrive();
}

void FloatingUi::SetScreenPosition(glm::vec2 screen) {
    // Anchored at the parent's lower-left corner, in the parent's units.
    if (auto* rect = sceneObject().GetComponent<engine::ui::RectTransform>())
        rect->PlacePivotAt(screen);
    else
        transform().SetPosition({screen.x, screen.y, 0.0f});
}

glm::vec2 FloatingUi::screenPosition() const {
    return glm::vec2(transform().position());
}

glm::vec2 FloatingUi::ScreenFactors() const {
    const auto* scaler = sceneObject().GetComponentInParent<engine::ui::CanvasScaler>();
    if (!scaler || scaler->referenceResolution.x <= 0.0f || scaler->referenceResolution.y <= 0.0f)
        return glm::vec2(1.0f);
    const engine::Screen& screen = world().services().screen();
    return glm::vec2(float(screen.width()), float(screen.height())) / scaler->referenceResolution;
}

engine::Sequence FloatingUi::Flight() {
    const engine::Time& clock = world().time();
    start = clock.time;
    engine::Random& random = world().random();
    const float r1 = random.Value();
    const float r2 = random.Value();
    glm::vec2 velocity = glm::vec2(r1 - 0.5f, r2 - 0.5f) * randomForce;
    const glm::vec2 factors = ScreenFactors();
    for (;;) {
        if (clock.time - start > MaxFlightSeconds) break;
        const engine::SceneObject* target = dest.get();
        if (!target) break;  // the counter went away: pay now rather than never
        glm::vec2 position = screenPosition();
        const glm::vec2 d = glm::vec2(target->transform().position()) - position;
        const float distance = glm::length(d);
        if (distance < threshold) break;
        glm::vec2 pull = d / distance;
        pull *= factors;
        // The velocity is per frame: the pull adds to it, friction takes a share away after the move.
        velocity += pull * (clock.deltaTime * speed);
        position += velocity;
        SetScreenPosition(position);
        velocity -= velocity * (friction * clock.deltaTime);
        co_await engine::NextFrame{};
    }
    Arrive();
}

void FloatingUi::Arrive() {
    if (arrived_) return;
    arrived_ = true;
    Reached();
}

void FloatingUi::Rearm() {
    StopSequence(flight_);
    arrived_ = false;
    start = 0.0;
}

void FloatingUi::Reached() {
    if (engine::ObjectPool* pool = pool_.get())
        pool->Release(sceneObject());
    else
        world().Destroy(&sceneObject());
}

namespace {
// Coins arrive in bursts; the sound library thins their sound out itself.
void PlayArrival(Common::AudioClipLibrary::SFXType sfx) {
    if (Common::AudioClipLibrary* sounds = Common::AudioClipLibrary::Instance()) sounds->PlaySFX(sfx, false);
}
}  // namespace

void FloatingMoney::Reached() {
    FloatingUi::Reached();
    Manager::MoneyIncome(amount);
    PlayArrival(Common::AudioClipLibrary::SFXType::Coin);
}

void FloatingGem::Reached() {
    FloatingUi::Reached();
    Manager::GemIncome(amount);
    PlayArrival(Common::AudioClipLibrary::SFXType::Crystal);
}

}  // namespace Tollerby::Ui
