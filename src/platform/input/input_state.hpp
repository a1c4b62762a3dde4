#pragma once
// What the player's pointer, touches and keys did this frame, filled by the host (the window's
// event pump, or a test) before the frame's ticks run. Game code reads input only from here.

#include <algorithm>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

namespace engine {

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};  // pixels, origin at the bottom left
    enum class Phase { Began, Moved, Stationary, Ended } phase = Phase::Began;
};

// Answers whether a pointer is over a UI element; provided by the UI toolkit's event system.
class IPointerOverUi {
public:
    virtual ~IPointerOverUi() = default;
    // pointerId: -1 the mouse, 0.. touches by finger id.
    virtual bool IsPointerOverUi(int pointerId) const = 0;
};

class InputState {
public:
    // ---- read by game code ----
    bool GetMouseButtonDown(int button) const { return Valid(button) && down_[button]; }
    bool GetMouseButton(int button) const { return Valid(button) && held_[button]; }
    bool GetMouseButtonUp(int button) const { return Valid(button) && up_[button]; }
    glm::vec2 mousePosition() const { return mouse_; }
    const std::vector<Touch>& touches() const { return touches_; }
    size_t touchCount() const { return touches_.size(); }
    bool GetKeyDown(const std::string& key) const {
        return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end();
    }
    bool GetKey(const std::string& key) const {
        return std::find(keysHeld_.begin(), keysHeld_.end(), key) != keysHeld_.end();
    }
    float scrollDelta() const { return scroll_; }
    const IPointerOverUi* pointerOverUi() const { return overUi_; }
    void SetPointerOverUi(const IPointerOverUi* p) { overUi_ = p; }

    // ---- written by the host ----
    // Clears the "this frame" flags; call once at the start of each frame's input.
    void BeginFrame() {
        std::fill(std::begin(down_), std::end(down_), false);
        std::fill(std::begin(up_), std::end(up_), false);
        keysDown_.clear();
        scroll_ = 0.0f;
        std::erase_if(touches_, [](const Touch& t) { return t.phase == Touch::Phase::Ended; });
        for (Touch& t : touches_) t.phase = Touch::Phase::Stationary;
    }
    void SetMousePosition(glm::vec2 p) { mouse_ = p; }
    void PressMouse(int button) {
        if (!Valid(button)) return;
        down_[button] = true;
        held_[button] = true;
    }
    void ReleaseMouse(int button) {
        if (!Valid(button)) return;
        up_[button] = true;
        held_[button] = false;
    }
    void AddScroll(float d) { scroll_ += d; }
    void SetTouch(const Touch& t) {
        for (Touch& existing : touches_)
            if (existing.fingerId == t.fingerId) {
                existing = t;
                return;
            }
        touches_.push_back(t);
    }
    void PressKey(const std::string& key) {
        keysDown_.push_back(key);
        if (!GetKey(key)) keysHeld_.push_back(key);
    }
    void ReleaseKey(const std::string& key) { std::erase(keysHeld_, key); }

private:
    static bool Valid(int b) { return b >= 0 && b < 3; }
    bool down_[3] = {}, held_[3] = {}, up_[3] = {};
    glm::vec2 mouse_{0.0f};
    float scroll_ = 0.0f;
    std::vector<Touch> touches_;
    std::vector<std::string> keysDown_, keysHeld_;
    const IPointerOverUi* overUi_ = nullptr;
};

}  // namespace engine
