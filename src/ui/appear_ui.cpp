#include "ui/appear_ui.hpp"

#include "platform/anim/clip_player.hpp"
#include "platform/core/scene_object.hpp"

namespace Tollerby::Ui {

void AppearUi::SetVisible(bool visible) {
    if (appeared && !visible)
        Disappear();
    else if (!appeared && visible)
        Appear();
}

void AppearUi::SetVisibleImmediate(bool visible) {
    sceneObject().SetActive(visible);
}

void AppearUi::Appear() {
    disappearSequence_.Stop();
    sceneObject().SetActive(true);
    appeared = true;
    if (engine::anim::ClipPlayer* player = anim.get()) player->Play(appearClip);
}

void AppearUi::Disappear() {
    disappearSequence_.Stop();
    appeared = false;
    if (sceneObject().activeInHierarchy()) disappearSequence_ = StartSequence(DisappearSequence());
}

void AppearUi::OnEnable() {
    // Enabled again with `appeared` still set: it was switched off from outside (a parent went
    // away) in the middle of being shown; it starts hidden rather than half shown.
    if (appeared) {
        appeared = false;
        sceneObject().SetActive(false);
    }
}

engine::Sequence AppearUi::DisappearSequence() {
    engine::anim::ClipPlayer* player = anim.get();
    if (player && player->HasClip(disappearClip)) {
        player->Play(disappearClip);
        co_await engine::NextFrame{};
        engine::Ref<engine::anim::ClipPlayer> watched(player);
        auto playing = [watched] { return watched && watched->IsPlaying(); };
        co_await engine::WaitWhile{playing};
    }
    sceneObject().SetActive(false);
}

}  // namespace Tollerby::Ui
