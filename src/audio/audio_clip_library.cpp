/*
 * Plays the game's effects, train loop and music by turning an enum value into a clip name, the
 * name into a bank, and the bank into the audio source that sounds it. Awake has to run first,
 * since it fills the name maps and creates the sources that the other methods rely on. Effects
 * then play within the call, while a music request waits in the world's game state until Update
 * takes it and starts a cross-fade. The train loop and the music each keep one fade handle, and a
 * new fade stops the old one before it starts.
 */
#include "audio/audio_clip_library.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "audio/volume_fade.hpp"
#include "economy/save_state.hpp"
#include "game/game_state.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/content/resources.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/log.hpp"
#include "platform/core/persistent_scene.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/storage/preference_store.hpp"

namespace Common {

using engine::audio::AudioSource;

namespace {

// Indexed by the enum's number, so the order must follow SFXType: Coin is 11 and stands twelfth.
// An entry out of place would name the wrong effect in the log without any error.
constexpr std::array<std::string_view, AudioClipLibrary::kSFXTypeCount> kSfxNames = {"Train",
                                                                                     "TrainStop",
                                                                                     "StageClear",
                                                                                     "SuperBuilder",
                                                                                     "UFO",
                                                                                     "SpeedBoost",
                                                                                     "IncomeBoost",
                                                                                     "Unlock",
                                                                                     "Quest",
                                                                                     "RVAppear",
                                                                                     "Tap",
                                                                                     "Coin",
                                                                                     "Crystal",
                                                                                     "Support_magaphone",
                                                                                     "Support_dog1",
                                                                                     "Support_dog2",
                                                                                     "Support_drone1",
                                                                                     "Support_drone2",
                                                                                     "UI_button_click",
                                                                                     "UI_button_active"};
// Indexed by BgmType's number in the same way, with None last at 6.
constexpr std::array<std::string_view, 7> kBgmNames = {"Normal", "Light",   "Castle", "Grass",
                                                       "Tundra", "Redrock", "None"};

using SFX = AudioClipLibrary::SFXType;
using Bgm = AudioClipLibrary::BgmType;

// The effects and the clip each plays, in the order the library fills its map.
const std::pair<SFX, const char*> kSfxClips[] = {
    {SFX::Train, "1 Train"},
    {SFX::TrainStop, "2 TrainStop"},
    {SFX::StageClear, "3 StageClear"},
    {SFX::Tap, "4 TapAction"},
    {SFX::Coin, "5 CoinSFX"},
    {SFX::Crystal, "6 CrystalSFX"},
    {SFX::SuperBuilder, "7 SuperBuilder"},
    {SFX::UFO, "8 UFO"},
    {SFX::SpeedBoost, "9 SpeedBoost"},
    {SFX::IncomeBoost, "10 IncomeBoost"},
    {SFX::Support_magaphone, "11 Supporter-Megaphone1"},
    {SFX::Support_dog1, "12 Supporter-RobotDog1"},
    {SFX::Support_dog2, "12 Supporter-RobotDog4"},
    {SFX::Support_drone1, "13 Supporter-Drone1"},
    {SFX::Support_drone2, "13 Supporter-Drone4"},
    {SFX::UI_button_click, "14 UI_Button"},
    {SFX::UI_button_active, "15 UI_Button_Active"},
    {SFX::Unlock, "16 Unlock"},
    {SFX::Quest, "17 QuestAppear"},
    {SFX::RVAppear, "18 RVButtonAppear"},
};
// None has no clip here, so looking it up in the map finds nothing. These names also decide what
// IsMusic treats as music.
const std::pair<Bgm, const char*> kBgmClips[] = {
    {Bgm::Light, "loop_light"}, {Bgm::Normal, "loop_normal"}, {Bgm::Castle, "loop_castle"},
    {Bgm::Grass, "loop_grass"}, {Bgm::Tundra, "loop_tundra"}, {Bgm::Redrock, "loop_redrock"},
};

// An effect as the developer lines name it: its member name, or its number when it is none.
std::string NameOrNumber(SFX sfx) {
    const std::string_view name = AudioClipLibrary::Name(sfx);
    return name.empty() ? std::to_string(static_cast<int32_t>(sfx)) : std::string(name);
}
}  // namespace

std::string_view AudioClipLibrary::Name(SFXType sfx) {
    const auto i = static_cast<int32_t>(sfx);
    // The test is on the signed number, so a negative value is refused before the cast to size_t
    // could turn it into a huge index.
    return i >= 0 && i < kSFXTypeCount ? kSfxNames[size_t(i)] : std::string_view{};
}

std::string_view AudioClipLibrary::Name(BgmType bgm) {
    const auto i = static_cast<int32_t>(bgm);
    return i >= 0 && i < int32_t(kBgmNames.size()) ? kBgmNames[size_t(i)] : std::string_view{};
}

AudioClipLibrary* AudioClipLibrary::Instance() {
    // Looks in the current world, while Awake and OnDestroy go through the world this component
    // belongs to.
    return Tollerby::GameState::Current().audioClipLibrary;
}

void AudioClipLibrary::Awake() {
    // A reference to the slot itself, so the assignment further down registers this library in the
    // game state.
    AudioClipLibrary*& live = Tollerby::GameState::Of(world()).audioClipLibrary;
    if (live && live != this) {
        // A second copy leaves before it has sources, maps or live_ set, so its OnDestroy does not
        // touch the slot of the library already registered.
        engine::Destroy(this);
        return;
    }
    live = this;
    live_ = true;
    engine::KeepAcrossSceneLoads(sceneObject());

    // Both maps must be filled before LoadEffects: IsMusic reads bgmDic, and with an empty map the
    // long music loops listed in the banks would be loaded at start along with the effects.
    for (const auto& [type, clip] : kBgmClips) bgmDic[type] = clip;
    for (const auto& [type, clip] : kSfxClips) sfxDic[type] = clip;

    source_ = &sceneObject().AddComponent<AudioSource>();
    sourceSmall_ = &sceneObject().AddComponent<AudioSource>();
    sourceSmall_->volume = kSmallVolume;
    sourceBgm_ = &sceneObject().AddComponent<AudioSource>();
    sourceBgm_->loop = true;
    sourceBgm_->volume = kBgmVolume;
    sourceTrain_ = &sceneObject().AddComponent<AudioSource>();
    sourceTrain_->loop = true;
    // A fade starts from the source's present volume, so the first PlayWithFade rises from silence
    // only because this is 0.
    sourceTrain_->volume = 0.0f;

    // Anything but 1 (a hand-edited or foreign value) reads as sound on.
    if (world().services().preferences().GetInt("SoundMute", 0) == 1)
        world().services().audio().SetPaused(true, world().time().unscaledTime);

    LoadEffects();
    // The opening music bypasses the request slot: it starts at full music level without a fade or
    // a bank check, and CurrentBgmType stays None until a request is taken.
    if (!bgm.empty()) {
        sourceBgm_->clip = bgm;
        sourceBgm_->Play();
    }
}

// Effects load now, while the game is loading, so that a first play never waits for a file;
// the music loads when it is asked for (each loop is long, and most runs hear only a few).
void AudioClipLibrary::LoadEffects() {
    for (const auto* bank : {&coins, &clips, &clipsSmall, &clipsLoopFade})
        for (const std::string& name : *bank)
            if (!IsMusic(name)) AudioSource::LoadClip(world(), name);
}

bool AudioClipLibrary::IsMusic(const std::string& name) const {
    // Compares clip names, not kinds, because the banks hold nothing but names and music loops
    // stand among the effects there.
    for (const auto& [type, clip] : bgmDic)
        if (clip == name) return true;
    return name == bgm;
}

bool AudioClipLibrary::InBanks(const std::string& name) const {
    // The coin bank is not searched, here or in FindClip: a clip listed only in `coins` is not
    // found by name.
    for (const auto* bank : {&clips, &clipsSmall, &clipsLoopFade})
        if (std::find(bank->begin(), bank->end(), name) != bank->end()) return true;
    return false;
}

void AudioClipLibrary::OnDestroy() {
    AudioClipLibrary*& live = Tollerby::GameState::Of(world()).audioClipLibrary;
    // Clears the slot only for the library that registered itself there, so Instance returns null
    // afterwards instead of a dangling pointer.
    if (live_ && live == this) live = nullptr;
}

void AudioClipLibrary::Update() {
    FollowMute();
    TakeBgmRequest();
}

// ---- effects --------------------------------------------------------------------------------

bool AudioClipLibrary::ShouldPlay(const std::string& name, int64_t minFramesInterval) {
    // With an interval of 20 and a last play at frame 100, frame 119 is refused and frame 120
    // plays and becomes the new mark. A refused call leaves the mark alone, so a sound asked for
    // each frame still comes through every 20 frames. Marks are kept per clip name, and
    // unthrottled plays neither read nor move them.
    const int64_t frame = world().time().frameCount;
    int64_t& last = lastPlayedFrame_[name];  // 0 for a name never played
    if (frame - last < minFramesInterval) return false;
    last = frame;
    return true;
}

AudioClipLibrary::Found AudioClipLibrary::FindClip(const std::string& name) {
    // The order settles duplicates: a name in both `clips` and `clipsSmall` is found in `clips`
    // first and plays on the louder source.
    const std::pair<const std::vector<std::string>*, AudioSource*> banks[] = {
        {&clips, source_.get()}, {&clipsSmall, sourceSmall_.get()}, {&clipsLoopFade, sourceTrain_.get()}};
    for (const auto& [bank, src] : banks)
        if (std::find(bank->begin(), bank->end(), name) != bank->end())
            return {AudioSource::LoadClip(world(), name), src};
    return {};
}

const std::shared_ptr<const engine::audio::AudioClip>& AudioClipLibrary::CoinClip(size_t index) {
    const uint64_t forgotten = world().services().audio().clipsForgotten();
    // Any change in the count of let-go clips empties the whole list, whichever clip it was; the
    // entries are then looked up again one at a time as coins land. The index must be below
    // coins.size().
    if (coinClips_.size() != coins.size() || coinClipsAt_ != forgotten) {
        coinClips_.assign(coins.size(), nullptr);
        coinClipsAt_ = forgotten;
    }
    std::shared_ptr<const engine::audio::AudioClip>& clip = coinClips_[index];
    // A bank edited since names another clip there.
    if (!clip || clip->name != coins[index]) clip = AudioSource::LoadClip(world(), coins[index]);
    // The reference points into coinClips_ and holds only until the list is refilled, so PlaySFX
    // copies it into a Found at once.
    return clip;
}

float AudioClipLibrary::PlayFound(const Found& found) {
    // A clip whose file is missing or unreadable was named once when it loaded; it stays silent.
    if (!found.clip || !found.clip->data || !found.source) return 0.0f;
    found.source->PlayOneShot(found.clip);
    // The length in seconds comes back as soon as the clip is started, not when it has ended.
    return float(found.clip->length);
}

float AudioClipLibrary::Play(const std::string& name, bool throttle) {
    // The throttle comes before the search, so a refused call skips the banks. The mark moves even
    // when the clip then proves missing, which also limits the log line below to once per 20
    // frames for throttled calls.
    if (throttle && !ShouldPlay(name, kThrottleFrames)) return 0.0f;
    const Found found = FindClip(name);
    if (!found.clip) {
        engine::log::Info("audioclip not found, name={}", name);
        return 0.0f;
    }
    return PlayFound(found);
}

float AudioClipLibrary::Play(const std::vector<std::string>& names) {
    if (names.empty()) return 0.0f;
    // The upper bound is excluded, so the result is a valid index; the empty list has to be turned
    // away first.
    return Play(names[size_t(world().random().Range(0, int(names.size())))], true);
}

float AudioClipLibrary::PlaySFX(SFXType sfx, bool throttle) {
    if (sfx == SFXType::Coin) {
        // Drawn before the tests, so a coin takes one number from the world's random sequence even
        // when it stays silent, and a second one to pick its clip when it sounds.
        const float r = world().random().Value();
        // At a rate of 0.25 a draw of 0.2 sounds and 0.4 does not. The separate test for 0 is
        // needed because a draw of exactly 0 is not greater than a rate of 0 and would let the
        // coin through.
        if (coinSamplingRate <= 0.0f || r > coinSamplingRate || coins.empty()) return 0.0f;
        return PlayFound(
            {CoinClip(size_t(world().random().Range(0, int(coins.size())))), sourceSmall_.get()});
    }
    const auto it = sfxDic.find(sfx);
    if (it == sfxDic.end()) {
        engine::log::Info("{} is not contains in SFXDic!", NameOrNumber(sfx));
        return 0.0f;
    }
    return Play(it->second, throttle);
}

float AudioClipLibrary::PlayMovement(SFXType first, SFXType second) {
    // Six equal outcomes, 0 to 5: 1 plays the first clip, 0 the second, and 2 to 5 play nothing. A
    // chosen clip that the throttle refuses returns 0, unlike the 1 of an unchosen turn.
    const int a = world().random().Range(0, 6);
    if (a > 1) return 1.0f;
    return PlaySFX(a == 1 ? first : second, true);
}

float AudioClipLibrary::PlaySFXDog() {
    return PlayMovement(SFXType::Support_dog1, SFXType::Support_dog2);
}

float AudioClipLibrary::PlaySFXDrone() {
    return PlayMovement(SFXType::Support_drone1, SFXType::Support_drone2);
}

// ---- the train loop --------------------------------------------------------------------------

AudioClipLibrary::Found AudioClipLibrary::FindLoopClip(SFXType sfx) {
    const auto it = sfxDic.find(sfx);
    if (it == sfxDic.end()) {
        engine::log::Info("{} is not contains in SFXDic!", NameOrNumber(sfx));
        return {};
    }
    // The bank decides the source here too: a loop must be listed in `clipsLoopFade`, and in
    // neither bank searched before it, to reach the looping train source.
    Found found = FindClip(it->second);
    if (!found.clip) engine::log::Info("audioclip not found, name={}", it->second);
    return found;
}

void AudioClipLibrary::PlayWithFade(SFXType sfx) {
    const Found found = FindLoopClip(sfx);
    if (!found.clip) return;
    AudioSource& src = *found.source;
    // Stopping a different clip makes FadeVolume start the source again with the new one. The same
    // clip, perhaps still fading out, rolls on without a restart.
    if (src.clip != found.clip->name && src.isPlaying()) src.Stop();
    src.clip = found.clip->name;
    // One fade per source at a time: a fade-out still running must not stop the loop later.
    StopSequence(trainFade_);
    // Rises from the volume reached: a fade-out interrupted at 0.4 climbs from 0.4 to 1 over the
    // full two seconds.
    trainFade_ = StartSequence(FadeVolume(found.source, 1.0f, kLoopFadeSeconds));
}

void AudioClipLibrary::StopWithFade(SFXType sfx) {
    const Found found = FindLoopClip(sfx);
    // The source may have been given another loop since; a late stop for the earlier effect must
    // not silence that one.
    if (!found.clip || found.source->clip != found.clip->name) return;
    StopSequence(trainFade_);
    trainFade_ = StartSequence(FadeVolume(found.source, 0.0f, kLoopFadeSeconds));
}

// ---- mute and music ---------------------------------------------------------------------------

void AudioClipLibrary::FollowMute() {
    // Until a save has loaded there is no setting to follow, and sound counts as unmuted. This is
    // separate from the SoundMute preference, which Awake reads once and which pauses the audio
    // service as a whole.
    const Tollerby::SaveState* save =
        Tollerby::SaveState::SuccessLoad ? Tollerby::SaveState::Latest() : nullptr;
    const bool mute = save && save->MuteSound;
    // source_ stands for the three sources below, which are always switched together here, so
    // SetMute runs only when the setting changes.
    if (!source_ || mute == source_->mute) return;
    // The train loop is left out: the journey stays audible under the mute setting.
    for (AudioSource* src : {source_.get(), sourceSmall_.get(), sourceBgm_.get()})
        if (src) src->SetMute(mute);
}

void AudioClipLibrary::PlayBgm(BgmType type) {
    // The slot holds one request: a second call before the next Update replaces the first, and
    // None withdraws one still waiting.
    NextBgmType = type;
}

AudioClipLibrary::BgmType AudioClipLibrary::BgmOfBiome(int biomeIndex) {
    const AudioClipLibrary* live = Instance();
    // With three authored biomes, index 3 gives Normal. The negative test must come before the
    // cast to size_t.
    if (!live || biomeIndex < 0 || size_t(biomeIndex) >= live->biomeBgm.size()) return BgmType::Normal;
    return live->biomeBgm[size_t(biomeIndex)];
}

void AudioClipLibrary::TakeBgmRequest() {
    BgmType& next = Tollerby::GameState::Of(world()).nextBgmType;
    if (next == BgmType::None) return;
    // Emptied before the lookup, so a kind without a clip is dropped once instead of being tried
    // again each frame.
    const BgmType requested = std::exchange(next, BgmType::None);
    const auto it = bgmDic.find(requested);
    if (it == bgmDic.end()) return;
    // Set before the bank check in ChangeBgm, so it names the last kind requested that has a map
    // entry, even if its clip is then refused.
    CurrentBgmType = requested;
    ChangeBgm(it->second);
}

void AudioClipLibrary::ChangeBgm(const std::string& clipName) {
    // Checked before anything is stopped, so a refused name leaves the present music and any
    // running fade as they are.
    if (!InBanks(clipName)) {
        engine::log::Info("BGM audioclip not found, name={}", clipName);
        return;
    }
    // The same music asked for again (a biome change back to the music playing) keeps playing.
    if (sourceBgm_->clip == clipName && sourceBgm_->isPlaying() && !bgmFade_.IsRunning()) return;
    // Two changes running at once would both set the volume and the clip. The new one starts from
    // the level reached: cut off at 0.3, the music goes from 0.3 to 0 in one second, then up to
    // 0.75 in the next.
    StopSequence(bgmFade_);
    // Decoded while the old music fades out; the switch a second later waits for it if need be.
    world().services().audio().PreloadClip(world().resources().contentDir(), clipName);
    // Back to the music's own level, not to wherever an interrupted change had left it.
    bgmFade_ = StartSequence(CrossFadeClip(sourceBgm_, clipName, kBgmVolume, kBgmFadeSeconds));
}

}  // namespace Common
