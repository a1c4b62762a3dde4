#pragma once
// An animator: boolean parameters that choose which clip the object's clip player plays.
//
// Its controller is a content file (content/Clips/Controllers/<Name>.json):
//   { "parameters": {"walk": false, "carry": false},
//     "defaultState": "Idle",
//     "states": [ {"name": "Idle", "clip": "Clips/WorkerIdle"},
//                 {"name": "Walk", "clip": "Clips/WorkerWalk"} ],
//     "transitions": [ {"from": "Idle", "to": "Walk", "when": {"walk": true}},
//                      {"from": "Any",  "to": "Idle", "when": {"walk": false}},
//                      {"from": "Cheer", "to": "Idle", "atClipEnd": true} ] }
// Transitions are tried in order from the current state (and from "Any"); the first whose
// conditions all hold and that leads elsewhere is taken, and the new state's clip plays.
// They are checked when a parameter changes and every frame.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/content/json.hpp"
#include "platform/core/component.hpp"

namespace engine::anim {

class ClipPlayer;

class Animator : public Component {
public:
    std::string controller;  // resource path, "Clips/Controllers/Worker"

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    bool HasParameter(const std::string& name) const { return params_.count(name) != 0; }
    const std::string& currentState() const { return current_; }
    // Replaces the controller with one given as JSON (`where` names it in messages).
    void LoadController(const Json& json, const std::string& where);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    struct State {
        std::string name, clipName;
    };
    struct Transition {
        std::string from, to;
        std::vector<std::pair<std::string, bool>> when;
        bool atClipEnd = false;
    };
    void Load();
    void Enter(const std::string& state);
    void Evaluate();
    const State* FindState(const std::string& name) const;
    ClipPlayer* player();
    bool Unknown(const std::string& name) const;

    std::map<std::string, bool> params_;
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    std::string defaultState_, current_;
    bool loaded_ = false;
    mutable std::set<std::string> reported_;
};

}  // namespace engine::anim
