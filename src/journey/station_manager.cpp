/*
 * Turns a station index into a station object at the building site, either within one call or
 * across several frames. Both ways clamp the index, prefix the template folder, check that the
 * template's root carries a Station, create the object and then release the template. The result
 * waits in asyncResult until SpawnAsyncEnd makes it current, while SpawnDebug sets current
 * directly. requestCount_ tells a background delivery whether it is still wanted, and prefetched_
 * names the template read ahead of need.
 */
#include "journey/station_manager.hpp"

#include <algorithm>

#include "building/build_unit.hpp"
#include "building/station.hpp"
#include "game/game.hpp"
#include "game/manager_registration.hpp"
#include "game/template_loader.hpp"
#include "journey/ground.hpp"
#include "platform/content/resources.hpp"
#include "platform/content/template.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/gfx/mesh_renderer.hpp"

namespace Tollerby::Systems {

Station* StationManager::CurrentStation() const {
    return current.get();
}

namespace {
// An entry that is not an object, or that has no type, simply does not match. The object test
// comes first because a lookup by key needs an object.
bool IsStationComponent(const engine::Json& c) {
    return c.is_object() && c.value("type", std::string()) == "Station";
}
}  // namespace

bool IsStationTemplate(const engine::Template& tmpl) {
    const engine::PreparedTemplate& tree = tmpl.prepared();
    const engine::PreparedTemplate::Node& top = tree.node(0);
    // A root without a generic JSON form has its components in the prepared tree, so they are
    // searched there; any other root is searched as JSON below.
    if (top.generic == engine::PreparedTemplate::kNone) {
        for (uint32_t i = 0; i < top.componentCount; ++i)
            if (IsStationComponent(tree.component(tree.componentId(top, i)))) return true;
        return false;
    }
    const engine::Json& root = tree.generic(top);
    if (!root.is_object()) return false;
    // A root that nests another template is only known once created; the creation checks it.
    if (root.contains("template")) return true;
    auto components = root.find("components");
    if (components == root.end() || !components->is_array()) return false;
    for (const engine::Json& c : *components)
        if (IsStationComponent(c)) return true;
    return false;
}

void StationManager::Awake() {
    templatePath = kTemplateFolder;
}

void StationManager::Start() {
    RegisterIntoGame(*this, &Game::stations, RegistrationWait::WaitForGame);
}

int StationManager::ClampIndex(int level) const {
    const int n = StationLength();
    // With no stations the upper bound would be -1, below the lower one, which std::clamp does not
    // allow. With 5 stations, -2 gives 0 and 9 gives 4.
    if (n <= 0) return 0;
    return std::clamp(level, 0, n - 1);
}

// Subtracting minZ cancels the station's own depth: with zPosOffset 20 and minZ -3 the station
// goes to 23, and its front row to 23 - 3 = 20. minZ must therefore be known before this runs.
void StationManager::Place(Station& station) const {
    // Forward in the manager's own frame: the station is its child.
    const float distance = static_cast<float>(zPosOffset) - static_cast<float>(station.minZ);
    station.transform().SetLocalPosition(glm::vec3(0.0f, 0.0f, distance));
}

const engine::Template* StationManager::LoadStationTemplate(int level, std::string& name) {
    // ClampIndex returns 0 for an empty list, which would index past its end, so the empty case
    // has to leave first.
    if (StationLength() == 0) {
        engine::log::Error("StationManager '{}': no station templates are named", sceneObject().name());
        return nullptr;
    }
    // The name is handed back to the caller, which needs it again to release the template.
    name = templatePath + StationTemplateNames[static_cast<size_t>(ClampIndex(level))];
    ForgetPrefetchUnless(name);
    // A missing or unreadable file is reported by the resource loader, naming the file.
    const engine::Template* tmpl = world().resources().LoadTemplate(name);
    if (!tmpl) return nullptr;
    if (!IsStationTemplate(*tmpl)) {
        engine::log::Error("StationManager: '{}' is not a station template (its root has no Station)", name);
        return nullptr;
    }
    return tmpl;
}

Station* StationManager::CreateNow(const engine::Template& tmpl, const std::string& name) {
    engine::InstantiateOptions options;
    options.parent = &sceneObject();
    engine::SceneObject* object = engine::Instantiate(world(), tmpl, options);
    // Released whether or not the creation worked, and only after it, since Instantiate reads the
    // template. From here on tmpl must not be used.
    ReleaseStationTemplate(name, tmpl);
    if (!object) return nullptr;  // the template loader reported the malformed root
    Station* station = object->GetComponent<Station>();
    if (!station) {
        engine::log::Error("StationManager: '{}' is not a station template (its root has no Station)", name);
        engine::Destroy(object);
    }
    return station;
}

void StationManager::DropUnpromotedResult() {
    // After SpawnAsyncEnd both references name the same station, and without the second test the
    // station in use would be destroyed.
    if (Station* s = asyncResult.get(); s && s != current.get()) engine::Destroy(&s->sceneObject());
    asyncResult.Reset();
}

void StationManager::SetLoadEnd(bool done) {
    GameState::Of(world()).stationRegistersAtOnce = done;
}

// Leaves the new station in asyncResult, not in current; SpawnAsyncEnd still has to promote it.
// The old current station is destroyed before the load, so a failed load leaves neither.
void StationManager::Spawn(int level) {
    if (Station* c = current.get()) engine::Destroy(&c->sceneObject());
    // Has to precede CreateNow, because the station reads this flag while it is being created.
    SetLoadEnd(true);
    StopSequence(loadSequence);
    ++requestCount_;  // a background load still on its way is superseded
    DropUnpromotedResult();
    std::string name;
    const engine::Template* tmpl = LoadStationTemplate(level, name);
    if (!tmpl) return;
    Station* station = CreateNow(*tmpl, name);
    if (!station) return;
    asyncResult = station;
    Place(*station);
    PrefetchAfter(ClampIndex(level));
}

void StationManager::SpawnAsync(int level) {
    SetLoadEnd(false);
    StopSequence(loadSequence);
    DropUnpromotedResult();
    if (StationLength() == 0) {
        engine::log::Error("StationManager '{}': no station templates are named", sceneObject().name());
        return;
    }
    const int index = ClampIndex(level);
    const std::string name = templatePath + StationTemplateNames[static_cast<size_t>(index)];
    ForgetPrefetchUnless(name);
    // The sequence carries the new count as its ticket, and Deliver compares it with the count at
    // that time.
    loadSequence = StartSequence(LoadInBackground(name, index, ++requestCount_));
}

void StationManager::PrefetchAfter(int index) {
    const int n = StationLength();
    // With a single station the next one is the same one, so there is nothing to read ahead.
    // Otherwise the index wraps: with 5 stations, 4 is followed by (4 + 1) % 5 = 0.
    if (n <= 1) return;
    ReadAhead((index + 1) % n);
}

void StationManager::ReadAhead(int level) {
    if (StationLength() == 0) return;
    const std::string name = templatePath + StationTemplateNames[static_cast<size_t>(ClampIndex(level))];
    ForgetPrefetchUnless(name);
    world().resources().Prefetch(name);
    prefetched_ = name;
}

// On a match only the note is cleared and the template stays for the load that is about to use it;
// on a mismatch the template is released too. Either way prefetched_ ends up empty.
void StationManager::ForgetPrefetchUnless(const std::string& name) {
    if (prefetched_.empty()) return;
    if (prefetched_ != name) world().resources().ReleaseTemplate(prefetched_);
    prefetched_.clear();
}

// The name is taken by value because the coroutine uses it after suspending, when the caller's
// string may no longer exist.
engine::Sequence StationManager::LoadInBackground(std::string name, int index, uint64_t request) {
    std::shared_ptr<engine::ResourceRequest> load = world().resources().LoadTemplateAsync(name);
    auto loaded = [load] { return load->isDone(); };
    co_await engine::WaitUntil{loaded};
    const engine::Template* tmpl = load->asset();
    if (!tmpl) co_return;  // the resource loader named the file and what was wrong
    if (!IsStationTemplate(*tmpl)) {
        engine::log::Error("StationManager: '{}' is not a station template (its root has no Station)", name);
        co_return;
    }
    // The creation callback can run after the manager is destroyed, so it holds a Ref it can test
    // instead of a bare this.
    engine::Ref<StationManager> self(this);
    engine::Sequence creation =
        Utilities::TemplateLoader::LoadAsync(tmpl, [self, request, name](engine::SceneObject* object) {
            if (!self) {
                // The manager is gone: nobody owns the new station.
                if (object) engine::Destroy(object);
                return;
            }
            Station* station = object ? object->GetComponent<Station>() : nullptr;
            if (object && !station)
                engine::log::Error("StationManager: '{}' is not a station template (its root has no Station)",
                                   name);
            self->Deliver(object, request);
        });
    co_await creation;
    // Waits for the creation to end, as that still reads the template. The next station's file is
    // requested only afterwards.
    ReleaseStationTemplate(name, *tmpl);
    PrefetchAfter(index);
}

void StationManager::ReleaseStationTemplate(const std::string& name, const engine::Template& tmpl) {
    // The template loader's target would point at the freed tree: a later loader scene must find
    // no target rather than that.
    if (GameState::Of(world()).templateLoaderTarget == &tmpl)
        GameState::Of(world()).templateLoaderTarget = nullptr;
    world().resources().ReleaseTemplate(name);
}

void StationManager::Deliver(engine::SceneObject* object, uint64_t request) {
    Station* station = object ? object->GetComponent<Station>() : nullptr;
    // If request 3 arrives after Spawn has raised the count to 4, its object is destroyed and
    // asyncResult keeps the newer result.
    if (request != requestCount_ || !station) {
        // Superseded by a later load, or no station: it must not stand in the site.
        if (object) engine::Destroy(object);
        return;
    }
    asyncResult = station;
    SetLoadEnd(true);
    // Keeps the world position for now; the final local position is set by Place in SpawnAsyncEnd.
    object->SetParent(&sceneObject(), /*worldPositionStays=*/true);
}

// Depends on the station's own registration, not on the asyncLoadEnd flag, which turns true as
// soon as the station is delivered.
bool StationManager::LoadEnd() const {
    const Station* s = asyncResult.get();
    return s && s->IsDoneRegister();
}

void StationManager::SpawnAsyncEnd() {
    Station* next = asyncResult.get();
    // The loaded station may already be the current one (a repeated call): it stays.
    if (Station* c = current.get(); c && c != next) engine::Destroy(&c->sceneObject());
    // asyncResult keeps its reference too, so LoadEnd still answers for the promoted station.
    current = asyncResult;
    if (next) Place(*next);
}

void StationManager::SpawnDebug(int level) {
    if (Station* c = current.get()) engine::Destroy(&c->sceneObject());
    // Registered at once, so it can be placed by its front row and shown complete right away.
    SetLoadEnd(true);
    std::string name;
    const engine::Template* tmpl = LoadStationTemplate(level, name);
    if (!tmpl) return;
    Station* station = CreateNow(*tmpl, name);
    if (!station) return;
    current = station;
    // Placed before frameStation is called, so that the framing measures the blocks where they
    // finally stand.
    Place(*station);
    for (const auto& unit : station->units)
        if (BuildUnit* u = unit.get()) {
            u->SetVisible(true);
            if (u->renderer) u->renderer->isStatic = true;  // shown complete: static geometry
        }
    if (frameStation) frameStation(*station);
}

}  // namespace Tollerby::Systems
