#pragma once
// Animation clips: named keyframe tracks that animate properties of a scene object and its
// descendants, stored as content files (content/Clips/<Name>.json):
//
//   { "name": "PopupAppear", "length": 0.3, "wrap": "Once",
//     "tracks": [
//       { "path": "", "property": "Transform.localScale",
//         "keys": [[0, [0.6, 0.6, 1]], [0.2, [1.1, 1.1, 1]], [0.3, [1, 1, 1]]] },
//       { "path": "Panel", "property": "CanvasGroup.alpha", "interpolation": "smooth",
//         "keys": [[0, 0], [0.15, 1]] },
//       { "path": "Shine", "property": "active", "keys": [[0, false], [0.2, true]] } ] }
//
// "path" is relative to the object with the clip player ("" is that object). Properties are
// listed in property_binding.hpp. Interpolation is "linear" (default), "smooth" (eased, flat at
// every key) or "step" (holds each key; "active" always steps). A key is [time, value] or
// {"t": time, "v": value}; values are numbers, booleans or arrays. "length" defaults to the
// last key's time; "wrap" is "Once", "Loop", "PingPong" or "ClampForever".

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/json.hpp"

namespace engine {
class Resources;
}

namespace engine::anim {

enum class WrapMode { Once = 0, Loop = 1, PingPong = 2, ClampForever = 3 };
enum class Interpolation { Linear, Smooth, Step };

struct Keyframe {
    float time = 0.0f;
    std::array<float, 4> value{};
};

struct Track {
    std::string path;
    std::string property;
    int components = 1;  // how many numbers each key holds
    Interpolation interpolation = Interpolation::Linear;
    std::vector<Keyframe> keys;  // sorted by time

    // The value at time t (clamped to the first and last keys) into out[0..components).
    void Evaluate(float t, float* out) const;
};

struct AnimationClip {
    std::string name;
    float length = 0.0f;
    WrapMode wrap = WrapMode::Once;
    std::vector<Track> tracks;

    // Parses a clip; malformed tracks are reported (naming `where`) and left out. Null when the
    // file is not a clip at all.
    static std::shared_ptr<AnimationClip> FromJson(const Json& json, const std::string& defaultName,
                                                   const std::string& where);
    // Loads "Clips/Name" through the resources (cached there); null, with one error line, when missing.
    static std::shared_ptr<const AnimationClip> Load(Resources& resources, const std::string& path);
};

}  // namespace engine::anim
