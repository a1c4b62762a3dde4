/*
 * Loads the record if needed before sharing it, since LatestShared() alone may return null.
 */
#include "economy/save_debugger.hpp"

namespace Tollerby {

void SaveDebugger::OnEnable() {
    SaveState::Instance();
    record = SaveState::LatestShared();
}

void SaveDebugger::Save() {
    if (record) SaveState::SetInstance(record);
}

}  // namespace Tollerby
