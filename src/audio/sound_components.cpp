/*
 * Registers the two sound components under the names that authored content uses and binds the
 * library's content keys to its members. Most fields are bound directly; the biome music goes
 * through a custom reader, which accepts each kind as a name or a number and reports failure by
 * returning false with a message in `err`.
 */
#include "audio/sound_components.hpp"

#include "audio/audio_clip_library.hpp"
#include "audio/button_sound_component.hpp"
#include "platform/content/component_registry.hpp"

namespace Common {

namespace {
using Bgm = AudioClipLibrary::BgmType;

// A music kind by its name ("Tundra") or its number.
bool ReadBgmType(const engine::Json& j, Bgm& out, std::string& err) {
    if (j.is_number_integer()) {
        const auto v = j.get<int64_t>();
        if (!AudioClipLibrary::Name(Bgm(v)).empty()) return out = Bgm(v), true;
    } else if (j.is_string()) {
        // None is included in the search, and the match is exact, so "tundra" is refused.
        for (int32_t i = 0; i <= int32_t(Bgm::None); ++i)
            if (AudioClipLibrary::Name(Bgm(i)) == j.get<std::string>()) return out = Bgm(i), true;
    }
    // Wrong types end here as well as unknown names; 2.0 is not an integer in JSON terms and is
    // refused too.
    err = "expected a music kind (Normal, Light, Castle, Grass, Tundra, Redrock or None)";
    return false;
}
}  // namespace

void RegisterSoundComponents(engine::ComponentRegistry& r) {
    r.Register<AudioClipLibrary>("AudioClipLibrary")
        .Field("bgm", &AudioClipLibrary::bgm)
        .Field("coinSamplingRate", &AudioClipLibrary::coinSamplingRate)
        .Field("coins", &AudioClipLibrary::coins)
        .Field("clips", &AudioClipLibrary::clips)
        .Field("clipsSmall", &AudioClipLibrary::clipsSmall)
        .Field("clipsLoopFade", &AudioClipLibrary::clipsLoopFade)
        .Custom("biomeBgm",
                [](AudioClipLibrary& l, const engine::Json& j, engine::FieldContext&, std::string& err) {
                    if (!j.is_array()) return err = "expected a list of music kinds", false;
                    // Filled aside and moved in at the end, so a bad entry leaves the library's
                    // list unchanged. An empty list is accepted and gives every biome Normal.
                    std::vector<Bgm> kinds(j.size());
                    for (size_t i = 0; i < j.size(); ++i)
                        if (!ReadBgmType(j[i], kinds[i], err))
                            return err = "[" + std::to_string(i) + "]: " + err, false;
                    l.biomeBgm = std::move(kinds);
                    return true;
                });
    r.Register<ButtonSoundComponent>("ButtonSoundComponent");
}

}  // namespace Common
