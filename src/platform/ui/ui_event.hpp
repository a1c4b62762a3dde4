#pragma once
// A list of listeners that a UI control fires (a button's click, a slider's value change).
// Listeners added or removed while the event fires take effect from the next Invoke.

#include <algorithm>
#include <functional>
#include <vector>

namespace engine::ui {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = int;

    ListenerId AddListener(Listener fn) {
        const ListenerId id = nextId_++;
        listeners_.push_back({id, std::move(fn)});
        return id;
    }
    void RemoveListener(ListenerId id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        // A copy: a listener may add or remove listeners, or destroy the control it belongs to.
        const std::vector<Entry> snapshot = listeners_;
        for (const Entry& e : snapshot)
            if (e.fn) e.fn(args...);
    }

private:
    struct Entry {
        ListenerId id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    ListenerId nextId_ = 1;
};

}  // namespace engine::ui
