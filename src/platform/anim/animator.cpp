/*
 * Runs a small state machine in which boolean parameters and clip ends decide which clip plays.
 * LoadController fills the parameters, states and transitions and adds clips to the ClipPlayer.
 * SetBool, OnEnable and Update then lead to Evaluate, which picks a transition and calls Enter,
 * and Enter starts the clip. While the component is inactive, loading and SetBool only store their
 * data, and OnEnable catches up.
 */
#include "platform/anim/animator.hpp"

#include "platform/anim/clip_player.hpp"
#include "platform/content/content_read.hpp"
#include "platform/content/resources.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"

namespace engine::anim {

ClipPlayer* Animator::player() {
    ClipPlayer* p = sceneObject().GetComponent<ClipPlayer>();
    return p ? p : &sceneObject().AddComponent<ClipPlayer>();
}

void Animator::Awake() {
    Load();
}

void Animator::Load() {
    if (loaded_) return;
    // Set before the read, so a missing controller is not tried again by every SetBool.
    loaded_ = true;
    if (controller.empty()) return;
    const Json* j = world().resources().LoadJson(controller);  // reports a missing file itself
    if (j) LoadController(*j, world().resources().FileFor(controller));
}

void Animator::LoadController(const Json& j, const std::string& where) {
    // A controller given directly counts as loaded, so a later Awake or SetBool does not replace
    // it with the authored one.
    loaded_ = true;
    params_.clear();
    states_.clear();
    transitions_.clear();
    current_.clear();
    if (!j.is_object()) {
        log::Error("{}: an animator controller must be an object", where);
        return;
    }
    if (j.contains("parameters") && j["parameters"].is_object())
        for (const auto& [k, v] : j["parameters"].items()) params_[k] = v.is_boolean() && v.get<bool>();
    ClipPlayer* p = player();
    if (j.contains("states"))
        for (const Json& s : j["states"]) {
            State st{ReadMemberOr(s, "name", std::string(), where), {}};
            const std::string clip = ReadMemberOr(s, "clip", std::string(), where);
            if (st.name.empty()) {
                log::Error("{}: a state without a name is skipped", where);
                continue;
            }
            // A clip the player already has, else a clip resource to add to it.
            if (!clip.empty() && p->HasClip(clip)) {
                st.clipName = clip;
            } else if (!clip.empty()) {
                if (auto c = AnimationClip::Load(world().resources(), clip)) {
                    // The player looks clips up by their own name, which the clip file may set
                    // differently from its path.
                    st.clipName = c->name;
                    p->AddClip(c);
                }
            }
            states_.push_back(st);
        }
    if (j.contains("transitions"))
        for (const Json& t : j["transitions"]) {
            Transition tr{ReadMemberOr(t, "from", std::string("Any"), where),
                          ReadMemberOr(t, "to", std::string(), where),
                          {},
                          ReadMemberOr(t, "atClipEnd", false, where)};
            // The states must be read before the transitions for this test to work. Only the
            // target is checked here, not the source.
            if (!FindState(tr.to)) {
                log::Error("{}: a transition leads to unknown state '{}'; skipped", where, tr.to);
                continue;
            }
            if (t.contains("when") && t["when"].is_object())
                for (const auto& [k, v] : t["when"].items()) {
                    if (!params_.count(k))
                        log::Error("{}: a transition tests unknown parameter '{}'", where, k);
                    tr.when.emplace_back(k, v.is_boolean() && v.get<bool>());
                }
            transitions_.push_back(std::move(tr));
        }
    defaultState_ =
        ReadMemberOr(j, "defaultState", states_.empty() ? std::string() : states_.front().name, where);
    // While inactive nothing starts here; OnEnable enters the default state later, because
    // current_ was cleared above.
    if (isActiveAndEnabled()) {
        Enter(defaultState_);
        Evaluate();
    }
}

const Animator::State* Animator::FindState(const std::string& name) const {
    for (const State& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

bool Animator::Unknown(const std::string& name) const {
    // insert tells whether the name is new, so each name is logged once. The fixed false result
    // lets GetBool return this call directly.
    if (reported_.insert(name).second)
        log::Error("animator on '{}' has no parameter '{}'", sceneObject().path(), name);
    return false;
}

void Animator::OnEnable() {
    // A state reached earlier survives disabling; the default is entered only when no state has
    // been entered since the controller was loaded.
    if (!defaultState_.empty() && current_.empty()) Enter(defaultState_);
    Evaluate();
}

void Animator::Enter(const std::string& state) {
    const State* s = FindState(state);
    if (!s) return;
    current_ = state;
    // Entering a state without a clip leaves the previous clip running.
    if (!s->clipName.empty()) player()->Play(s->clipName);
}

// With the controller shown in the header, setting walk to true in Idle takes the transition to
// Walk in the first step; in the second no transition fits and the loop ends.
void Animator::Evaluate() {
    // A few steps at most, so a cycle of always-true transitions cannot loop for ever.
    for (int step = 0; step < 4; ++step) {
        const Transition* taken = nullptr;
        for (const Transition& t : transitions_) {
            // Skipping transitions into the current state keeps a rule from "Any" from entering
            // the same state again every frame.
            if (t.to == current_ || (t.from != "Any" && t.from != current_)) continue;
            bool ok = true;
            for (const auto& [k, v] : t.when) ok = ok && GetBool(k) == v;
            if (ok && t.atClipEnd) {
                const State* cur = FindState(current_);
                // A looping clip does not end by itself, and a state without a clip fails this
                // test, so atClipEnd does not fire for either.
                ok = cur && !cur->clipName.empty() && !player()->IsPlaying(cur->clipName);
            }
            if (ok) {
                taken = &t;
                break;
            }
        }
        if (!taken) return;
        Enter(taken->to);
    }
}

void Animator::SetBool(const std::string& name, bool value) {
    // Lets a parameter be set before Awake has run, when its name would otherwise still be
    // unknown.
    Load();
    auto it = params_.find(name);
    if (it == params_.end()) {
        Unknown(name);
        return;
    }
    if (it->second == value) return;
    it->second = value;
    if (isActiveAndEnabled()) Evaluate();
}

bool Animator::GetBool(const std::string& name) const {
    auto it = params_.find(name);
    if (it == params_.end()) return Unknown(name);
    return it->second;
}

void Animator::Update() {
    // The end of a clip changes no parameter, so atClipEnd transitions depend on this check.
    Evaluate();
}

}  // namespace engine::anim
