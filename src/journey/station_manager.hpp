#pragma once
// The station catalogue: the template name of every station index, loading a station at once
// or in the background, and placing it at the building site so that the front block row of
// every station, whatever its depth, stands at the same forward distance.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/game_state.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/sequence.hpp"

namespace engine {
class ResourceRequest;
class SceneObject;
class Template;
}  // namespace engine

namespace Tollerby::BuildHelper {
class Ground;
}

namespace Tollerby::Systems {

class Station;

class StationManager : public engine::Component {
public:
    static constexpr const char* kTemplateFolder = "Prefab/stations/";

    // False while a background load is in progress; true before a load at once and once a
    // background load has delivered its station. It is the flag a station reads while it is
    // created (GameState::stationRegistersAtOnce), so the station needs nothing of this class.
    static constexpr CurrentValue<bool, &GameState::stationRegistersAtOnce> asyncLoadEnd{};

    // ---- authored ----------------------------------------------------------------------------
    std::vector<std::string> StationTemplateNames;
    // A station-building tool object; the game does not use it.
    engine::Ref<BuildHelper::Ground> ground;

    // ---- run-time ----------------------------------------------------------------------------
    engine::Ref<Station> current;

    // ---- authored ----------------------------------------------------------------------------
    // Forward distance of every station's front block row from the site origin.
    int32_t zPosOffset = 0;

    // ---- run-time ----------------------------------------------------------------------------
    engine::Ref<Station> asyncResult;
    std::string templatePath;

    // Frames a station with the camera; the game controller plugs its SetCameraToModule in
    // here. SpawnDebug calls it when set.
    std::function<void(Station&)> frameStation;

    int StationLength() const { return static_cast<int>(StationTemplateNames.size()); }
    // Any index mapped into 0 ... StationLength - 1 by clamping (0 when there are no stations).
    int ClampIndex(int level) const;

    // The station being built; null before one is current.
    Station* CurrentStation() const;
    // Loads station `level` now; it is registered (LoadEnd) on return.
    void Spawn(int level);
    // Starts loading station `level` in the background; LoadEnd turns true once it registered.
    void SpawnAsync(int level);
    // The loaded station exists and has registered its blocks.
    bool LoadEnd() const;
    // The loaded station replaces the current one.
    void SpawnAsyncEnd();
    // Developer tool: shows station `level` complete, as the current station, framed.
    void SpawnDebug(int level);
    // Reads station `level`'s file on a worker thread now, so that its load later (the first
    // station of a journey, while the train runs towards it) waits for no reading. A load of
    // another station lets the guess go. Loads finish on the same frames as without it.
    void ReadAhead(int level);

    // The local position that puts a station's front row at `zPosOffset`.
    void Place(Station& station) const;

protected:
    void Awake() override;
    void Start() override;

private:
    // The template of a station index, loaded now; null (with a developer line) if missing or
    // not a station template.
    const engine::Template* LoadStationTemplate(int level, std::string& name);
    // Creates the station from its template, then lets the template go (see ReleaseTemplate).
    Station* CreateNow(const engine::Template& tmpl, const std::string& name);
    // A station's parsed template is megabytes and is needed only while its station is created:
    // each is dropped once its station stands, so a long journey does not keep all of them.
    void ReleaseStationTemplate(const std::string& name, const engine::Template& tmpl);
    engine::Sequence LoadInBackground(std::string name, int index, uint64_t request);
    // The journey meets the stations in their order, wrapping: once station `index` stands, the
    // next one's file is read on a worker thread, so that its load later waits for no reading.
    void PrefetchAfter(int index);
    // A load of `name` takes the prefetched station if it is the one; a prefetch of another one
    // is dropped, so no guess stays in memory.
    void ForgetPrefetchUnless(const std::string& name);
    void Deliver(engine::SceneObject* object, uint64_t request);
    // A loaded station that never became current is replaced: it would stand in the site.
    void DropUnpromotedResult();
    // This world's asyncLoadEnd.
    void SetLoadEnd(bool done);

    engine::SequenceHandle loadSequence;
    uint64_t requestCount_ = 0;
    std::string prefetched_;
};

// True when the template's root carries a Station component (the file is a station template).
bool IsStationTemplate(const engine::Template& tmpl);

}  // namespace Tollerby::Systems
