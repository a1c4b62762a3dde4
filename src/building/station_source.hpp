#pragma once
// What the crew and the station need of the station catalogue: the station being built, a load
// at once for developer scenes, and whether the station now being created registers its blocks
// at once. The journey's StationManager implements it.

#include "platform/core/component.hpp"

namespace Tollerby::Systems {

class Station;

class IStationSource : public engine::Component {
public:
    // True registers every block of a station at once while it is created, false spreads the work
    // over frames. The catalogue clears it while a background load is in progress; no load has
    // been made when the game starts, so it starts true.
    static inline bool registerAtOnce = true;

    // The station being built; null before one is current.
    virtual Station* CurrentStation() const = 0;
    // Loads station `level` now; it is registered on return.
    virtual void Spawn(int level) = 0;
    // The loaded station replaces the current one.
    virtual void SpawnAsyncEnd() = 0;
};

}  // namespace Tollerby::Systems
