/*
 * Turns clip JSON into keyframe tracks and evaluates a track at a given time. Load resolves the
 * path to a file, looks in the shared cache and otherwise parses through FromJson, which uses
 * ReadTrack for each track and ReadValue for each key. A bad track costs only itself, while a
 * document without a track array gives no clip. A parsed track has at least one key, in time order
 * and with equal value counts, which Evaluate relies on.
 */
#include "platform/anim/animation_clip.hpp"

#include <algorithm>
#include <map>

#include "platform/content/content_read.hpp"
#include "platform/content/resources.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace engine::anim {

// An empty track leaves out untouched. Between two keys the values are blended: with 0.6 at time 0
// and 1.1 at 0.2, t = 0.1 gives f = 0.5 and the linear result 0.85.
void Track::Evaluate(float t, float* out) const {
    if (keys.empty()) return;
    auto copy = [&](const Keyframe& k) { std::copy_n(k.value.begin(), components, out); };
    if (t <= keys.front().time) return copy(keys.front());
    if (t >= keys.back().time) return copy(keys.back());
    // The first key after t.
    const auto hi =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    // The early returns leave t strictly between the first and last key times, so hi is neither
    // begin nor end and a.time <= t < b.time.
    const Keyframe& b = *hi;
    const Keyframe& a = *(hi - 1);
    if (interpolation == Interpolation::Step) return copy(a);
    const float span = b.time - a.time;
    float f = span > 0.0f ? (t - a.time) / span : 1.0f;
    // Flattens both ends of the segment: f = 0.25 becomes 0.15625, while 0, 0.5 and 1 stay as they
    // are.
    if (interpolation == Interpolation::Smooth) f = f * f * (3.0f - 2.0f * f);
    for (int i = 0; i < components; ++i)
        out[i] = a.value[size_t(i)] + (b.value[size_t(i)] - a.value[size_t(i)]) * f;
}

namespace {

bool ReadValue(const Json& v, Keyframe& k, int& components) {
    if (v.is_boolean()) {
        k.value[0] = v.get<bool>() ? 1.0f : 0.0f;
        components = 1;
        return true;
    }
    if (v.is_number()) {
        components = 1;
        return NumberAsFloat(v, k.value[0]);
    }
    // Four is the size of Keyframe::value; a longer array would write past it.
    if (v.is_array() && !v.empty() && v.size() <= 4) {
        for (size_t i = 0; i < v.size(); ++i) {
            if (!NumberAsFloat(v[i], k.value[i])) return false;
        }
        components = int(v.size());
        return true;
    }
    return false;
}

bool ReadTrack(const Json& j, Track& t, std::string& err, const std::string& where) {
    // The comma form stores the message in err and then returns false; the caller drops the
    // half-read track.
    if (!j.is_object()) return err = "a track must be an object", false;
    t.path = ReadMemberOr(j, "path", std::string(), where);
    t.property = ReadMemberOr(j, "property", std::string(), where);
    if (t.property.empty()) return err = "a track needs a \"property\"", false;
    const std::string interp = ReadMemberOr(j, "interpolation", std::string("linear"), where);
    if (interp == "linear")
        t.interpolation = Interpolation::Linear;
    else if (interp == "smooth")
        t.interpolation = Interpolation::Smooth;
    else if (interp == "step")
        t.interpolation = Interpolation::Step;
    else
        return err = "unknown interpolation '" + interp + "'", false;
    if (t.property == "active") t.interpolation = Interpolation::Step;
    if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
        return err = "a track needs keys", false;
    int comps = -1;
    for (const Json& kj : j["keys"]) {
        Keyframe k;
        const Json* tv = nullptr;
        const Json* vv = nullptr;
        if (kj.is_array() && kj.size() == 2) {
            tv = &kj[0];
            vv = &kj[1];
        } else if (kj.is_object() && kj.contains("t") && kj.contains("v")) {
            tv = &kj["t"];
            vv = &kj["v"];
        }
        int c = 0;
        // tv and vv are set together, so testing tv first also guards the use of vv.
        if (!tv || !NumberAsFloat(*tv, k.time) || !ReadValue(*vv, k, c))
            return err = "a key is [time, value]", false;
        if (comps >= 0 && c != comps)
            return err = "every key of a track needs the same number of values", false;
        comps = c;
        t.keys.push_back(k);
    }
    t.components = comps;
    // Evaluate searches by time, so the order matters. A stable sort keeps keys of equal time in
    // file order, which allows a hard jump: with two inner keys at 0.5, times just before blend
    // towards the first, and 0.5 itself starts from the second.
    std::stable_sort(t.keys.begin(), t.keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    return true;
}

}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const Json& json, const std::string& defaultName,
                                                       const std::string& where) {
    if (!json.is_object() || !json.contains("tracks") || !json["tracks"].is_array()) {
        log::Error("{}: not an animation clip (expected an object with \"tracks\")", where);
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    clip->name = ReadMemberOr(json, "name", defaultName, where);
    const std::string wrap = ReadMemberOr(json, "wrap", std::string("Once"), where);
    if (wrap == "Once")
        clip->wrap = WrapMode::Once;
    else if (wrap == "Loop")
        clip->wrap = WrapMode::Loop;
    else if (wrap == "PingPong")
        clip->wrap = WrapMode::PingPong;
    else if (wrap == "ClampForever")
        clip->wrap = WrapMode::ClampForever;
    else
        log::Error("{}: unknown wrap '{}', playing once", where, wrap);
    float last = 0.0f;
    size_t index = 0;
    for (const Json& tj : json["tracks"]) {
        Track t;
        std::string err;
        if (!ReadTrack(tj, t, err, fmt::format("{}: track {}", where, index))) {
            log::Error("{}: track {}: {}; skipped", where, index, err);
        } else {
            last = std::max(last, t.keys.back().time);
            clip->tracks.push_back(std::move(t));
        }
        // Counts skipped tracks too, so the number in a message matches the position in the file.
        ++index;
    }
    // An authored length may differ from the last key's time; if it is longer, the last key's
    // value is held for the rest.
    clip->length = ReadMemberOr(json, "length", last, where);
    if (clip->length < 0.0f) clip->length = 0.0f;
    return clip;
}

std::shared_ptr<const AnimationClip> AnimationClip::Load(Resources& resources, const std::string& path) {
    // Parsed clips are shared by every player of the world; keyed by the file.
    auto& cache = resources.world().services().animationClips();
    const std::string file = resources.FileFor(path);
    if (auto it = cache.find(file); it != cache.end()) return it->second;
    const Json* json = resources.LoadJson(path);  // reports a missing or malformed file itself
    if (!json) return nullptr;
    const size_t slash = path.find_last_of('/');
    auto clip = FromJson(*json, slash == std::string::npos ? path : path.substr(slash + 1), file);
    // Only a parsed clip is cached, so a failed one is tried again on the next Load.
    if (clip) cache[file] = clip;
    return clip;
}

}  // namespace engine::anim
