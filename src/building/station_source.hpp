#pragma once
// What the crew needs of the station catalogue: the station being built and a load at once for
// developer scenes. The journey's StationManager implements it. Whether the station now being
// created registers its blocks at once is the world's game state (stationRegistersAtOnce).

#include "platform/core/component.hpp"

namespace Tollerby::Systems {

class Station;

class IStationSource : public engine::Component {
public:
    // The station being built; null before one is current.
    virtual Station* CurrentStation() const = 0;
    // Loads station `level` now; it is registered on return.
    virtual void Spawn(int level) = 0;
    // The loaded station replaces the current one.
    virtual void SpawnAsyncEnd() = 0;
};

}  // namespace Tollerby::Systems
