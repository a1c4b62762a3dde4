#pragma once
// Developer aid: while enabled, holds the current saved record for inspection and can save it.
// It takes no part in play.

#include <memory>

#include "economy/save_state.hpp"
#include "platform/core/component.hpp"

namespace Tollerby {

class SaveDebugger : public engine::Component {
public:
    // The record that was current when the component was enabled (loading it if needed).
    std::shared_ptr<SaveState> record;

    // Saves the held record through the usual save path and makes it current.
    void Save();

protected:
    void OnEnable() override;
    void OnDisable() override { record.reset(); }
};

}  // namespace Tollerby
