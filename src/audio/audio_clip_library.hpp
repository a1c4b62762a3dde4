#pragma once
// The game's one sound player. Every other part asks it for a sound by name (`SFXType`,
// `BgmType`) and never touches clips or sources itself:
//
//   if (auto* sound = Common::AudioClipLibrary::Instance())
//       sound->PlaySFX(Common::AudioClipLibrary::SFXType::StageClear, true);
//
// It owns four audio sources on its own scene object: `source` (one-shots of `clips`),
// `sourceSmall` (one-shots of `clipsSmall` and every coin, at 0.3), `sourceBgm` (the music,
// looping at 0.75) and `sourceTrain` (the train's rolling loop, faded in and out). The bank a
// clip is found in decides its source. One library lives per run: the first one keeps itself
// across scene loads, a second copy removes itself.
//
// Every frame it follows the mute setting of the saved game (the train loop is left audible)
// and takes a waiting music request: `PlayBgm` or `PlayBiomeBgm` write the request slot, and
// the next frame cross-fades the music to it (1 s out, 1 s in).
//
// Main thread only. Missing clips and names are developer lines; the call then plays nothing
// and returns 0, and the game goes on.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio/bgm_type.hpp"
#include "game/game_state.hpp"
#include "platform/audio/audio_backend.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace engine::audio {
class AudioSource;
}

namespace Common {

class AudioClipLibrary : public engine::Component {
public:
    using BgmType = Common::BgmType;
    // Stored as numbers; the values never change.
    enum class SFXType : int32_t {
        Train = 0,
        TrainStop = 1,
        StageClear = 2,
        SuperBuilder = 3,
        UFO = 4,
        SpeedBoost = 5,
        IncomeBoost = 6,
        Unlock = 7,
        Quest = 8,
        RVAppear = 9,
        Tap = 10,
        Coin = 11,
        Crystal = 12,
        Support_magaphone = 13,
        Support_dog1 = 14,
        Support_dog2 = 15,
        Support_drone1 = 16,
        Support_drone2 = 17,
        UI_button_click = 18,
        UI_button_active = 19,
    };
    static constexpr int32_t kSFXTypeCount = 20;
    // One clip name sounds at most once in this many frames when its play is throttled.
    static constexpr int64_t kThrottleFrames = 20;
    // Seconds of the train loop's fades, and of each half of a music change.
    static constexpr float kLoopFadeSeconds = 2.0f;
    static constexpr float kBgmFadeSeconds = 1.0f;
    static constexpr float kSmallVolume = 0.3f;
    static constexpr float kBgmVolume = 0.75f;

    // Member names as in content files ("Support_dog1"); empty for a value that is not one.
    static std::string_view Name(SFXType sfx);
    static std::string_view Name(BgmType bgm);

    // ---- authored ---------------------------------------------------------------------------
    std::string bgm;                         // music clip played from creation
    float coinSamplingRate = 1.0f;           // chance 0..1 that a landing coin sounds
    std::vector<std::string> coins;          // coin clips, one picked at random per coin
    std::vector<std::string> clips;          // one-shots on `source`; also the music loops
    std::vector<std::string> clipsSmall;     // one-shots on `sourceSmall`
    std::vector<std::string> clipsLoopFade;  // loops faded on `sourceTrain`
    // The music of each biome, by biome index; biomes past the end get `Normal`.
    std::vector<BgmType> biomeBgm;

    // ---- run-time -------------------------------------------------------------------------
    // Filled at creation; a test may take an entry out to see the missing-entry line.
    std::map<BgmType, std::string> bgmDic;
    std::map<SFXType, std::string> sfxDic;
    BgmType CurrentBgmType = BgmType::None;
    // The music request slot: the next frame of the live library takes it and clears it. It
    // belongs to the current world's game, so a request never reaches another world.
    static constexpr Tollerby::CurrentValue<BgmType, &Tollerby::GameState::nextBgmType> NextBgmType{};

    // The live library, or null (none created yet, or it was destroyed).
    static AudioClipLibrary* Instance();

    // Plays an effect once; returns its length in seconds, 0 when nothing played. `Coin`
    // plays a random clip of `coins` at `coinSamplingRate` and ignores `throttle`.
    float PlaySFX(SFXType sfx, bool throttle);
    // The same by clip name, searched in `clips`, `clipsSmall`, then `clipsLoopFade`.
    float Play(const std::string& name, bool throttle);
    // One of `names` at random, throttled.
    float Play(const std::vector<std::string>& names);
    // The movement sounds of a dog or a drone: one chance in three to play (either of two
    // clips, throttled). Returns 1 without a sound the other times, else PlaySFX's result.
    float PlaySFXDog();
    float PlaySFXDrone();

    // Fades a looping effect (the train's roll) in to full volume, or out and then stops it,
    // over 2 seconds. A new fade takes over from one still running, from the volume reached.
    void PlayWithFade(SFXType sfx);
    void StopWithFade(SFXType sfx);

    // Requests music for the next frame (`None` asks for nothing). Safe before any library
    // exists: the request waits in the slot.
    static void PlayBgm(BgmType bgm);
    // The music of a biome (see `biomeBgm`); `Normal` when no library is live.
    static BgmType BgmOfBiome(int biomeIndex);
    static void PlayBiomeBgm(int biomeIndex) { PlayBgm(BgmOfBiome(biomeIndex)); }

    engine::audio::AudioSource* source() const { return source_.get(); }
    engine::audio::AudioSource* sourceSmall() const { return sourceSmall_.get(); }
    engine::audio::AudioSource* sourceBgm() const { return sourceBgm_.get(); }
    engine::audio::AudioSource* sourceTrain() const { return sourceTrain_.get(); }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Found {
        std::shared_ptr<const engine::audio::AudioClip> clip;
        engine::audio::AudioSource* source = nullptr;
    };
    // The clip of `name` in the banks and the source it plays on; no clip when it is in none.
    Found FindClip(const std::string& name);
    // The clip of a looping effect: one line and no clip when its name or clip is missing.
    Found FindLoopClip(SFXType sfx);
    void LoadEffects();
    bool IsMusic(const std::string& name) const;
    bool InBanks(const std::string& name) const;
    bool ShouldPlay(const std::string& name, int64_t minFramesInterval);
    float PlayFound(const Found& found);
    // The loaded clip of coins[index]: a coin lands every few frames, and looking its name up
    // in the clip cache costs more than the rest of its sound.
    const std::shared_ptr<const engine::audio::AudioClip>& CoinClip(size_t index);
    float PlayMovement(SFXType first, SFXType second);
    void FollowMute();
    void TakeBgmRequest();
    void ChangeBgm(const std::string& clipName);

    engine::Ref<engine::audio::AudioSource> source_, sourceSmall_, sourceBgm_, sourceTrain_;
    std::map<std::string, int64_t> lastPlayedFrame_;
    // What LoadClip gave for each of `coins` (null: not asked yet), and the clip cache's count
    // of let-go clips then (see Audio::clipsForgotten).
    std::vector<std::shared_ptr<const engine::audio::AudioClip>> coinClips_;
    uint64_t coinClipsAt_ = 0;
    engine::SequenceHandle bgmFade_, trainFade_;
    bool live_ = false;  // this is the run's library (not a second copy removing itself)
};

}  // namespace Common
