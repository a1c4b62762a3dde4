/*
 * Describes the journey components to the engine's registry, giving each type a name and pairing
 * field names with member pointers. RegisterJourneyComponents is the entry point: it registers the
 * station and building types itself and passes the same registry to three helpers for trains, the
 * scrolling world and the camera. Names are plain strings apart from the identifiers, so renaming
 * a member in C++ leaves its registered name as it was.
 */
#include "journey/journey_components.hpp"

#include "journey/biome_manager.hpp"
#include "journey/cam_pivot.hpp"
#include "journey/chunk_recycler.hpp"
#include "journey/deco.hpp"
#include "journey/deco_spawner.hpp"
#include "journey/facing.hpp"
#include "journey/ground.hpp"
#include "journey/journey_showcase.hpp"
#include "journey/material_transition.hpp"
#include "journey/recycler_attached.hpp"
#include "journey/recycler_manager.hpp"
#include "journey/station_manager.hpp"
#include "journey/station_preview.hpp"
#include "journey/train.hpp"
#include "journey/train_manager.hpp"
#include "platform/anim/clip_player.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/gfx/camera.hpp"
#include "platform/gfx/mesh_renderer.hpp"
#include "platform/gfx/particle_system.hpp"

namespace Tollerby {

namespace {

// Train lives in the Systems namespace, but its registered name is the bare "Train"; the strings
// here carry no namespace.
void RegisterTrains(engine::ComponentRegistry& r) {
    using Systems::Train;
    r.Register<Train>("Train")
        .Field("anim", &Train::anim)
        .Field("brakeTime", &Train::brakeTime)
        .Field("fullSpeed", &Train::fullSpeed)
        .Field("brakeLogBase", &Train::brakeLogBase)
        .Field("brakeLogX", &Train::brakeLogX)
        .Field("superWorkerPoint", &Train::superWorkerPoint)
        .Field("packageIndicatorWorldPivot", &Train::packageIndicatorWorldPivot)
        .Field("workerHome", &Train::workerHome)
        .Field("deposit", &Train::deposit)
        .Field("depositStand", &Train::depositStand)
        .Field("leftWaypoint0", &Train::leftWaypoint0)
        .Field("leftWaypoint1", &Train::leftWaypoint1)
        .Field("rightWaypoint0", &Train::rightWaypoint0)
        .Field("rightWaypoint1", &Train::rightWaypoint1)
        .Field("runClip", &Train::runClip)
        .Field("transformClip", &Train::transformClip);
    r.Register<TrainManager>("TrainManager").Field("trainTemplates", &TrainManager::trainTemplates);
}

void RegisterScrollingWorld(engine::ComponentRegistry& r) {
    // Only the authored layout is listed. `speed`, `position` and `chunks` stay out because they
    // are run-time state, with Start filling the chunk list.
    r.Register<ChunkRecycler>("ChunkRecycler")
        .Field("chunkTemplate", &ChunkRecycler::chunkTemplate)
        .Field("chunkSize", &ChunkRecycler::chunkSize)
        .Field("chunkFrontCount", &ChunkRecycler::chunkFrontCount)
        .Field("chunkBackCount", &ChunkRecycler::chunkBackCount);
    r.Register<RecyclerAttached>("RecyclerAttached").Field("maxDistance", &RecyclerAttached::maxDistance);
    r.Register<RecyclerManager>("RecyclerManager");
    // No fields: DecoSpawner sets the spawner, biome and template index in code when it creates a
    // piece, and maxDistance each time it spawns one.
    r.Register<Deco>("Deco");
    // decoTemplates is left out because it changes with the biome and is set in code; a spawner
    // therefore begins without templates, and SpawnOne returns early while the list is empty.
    r.Register<DecoSpawner>("DecoSpawner")
        .Field("recycler", &DecoSpawner::recycler)
        .Field("zRanges", &DecoSpawner::zRanges)
        .Field("x", &DecoSpawner::x)
        .Field("rate", &DecoSpawner::rate);
    r.Register<MaterialTransition>("MaterialTransition")
        .Field("render", &MaterialTransition::render)
        .Field("colorKeys", &MaterialTransition::colorKeys)
        .Field("floatKeys", &MaterialTransition::floatKeys);
    r.Register<BiomeManager>("BiomeManager")
        .Field("ground", &BiomeManager::ground)
        .Field("biomes", &BiomeManager::biomes)
        .Field("time", &BiomeManager::time);
}

void RegisterCamera(engine::ComponentRegistry& r) {
    // The list covers the authored members of CamPivot; a new one needs its own line here as well
    // as its declaration. The two transition times are checked in Awake, which replaces values
    // that are not positive, while the zoom and yaw limits are used as given: std::clamp needs
    // minZoomSize <= maxZoomSize and yMin <= yMax.
    r.Register<CamPivot>("CamPivot")
        .Field("cam", &CamPivot::cam)
        .Field("runLocalPos", &CamPivot::runLocalPos)
        .Field("buildLocalPos", &CamPivot::buildLocalPos)
        .Field("runSize", &CamPivot::runSize)
        .Field("buildSize", &CamPivot::buildSize)
        .Field("maxZoomSize", &CamPivot::maxZoomSize)
        .Field("minZoomSize", &CamPivot::minZoomSize)
        .Field("moduleSize", &CamPivot::moduleSize)
        .Field("moduleZLerp", &CamPivot::moduleZLerp)
        .Field("transitionTime", &CamPivot::transitionTime)
        .Field("attachTransitionTime", &CamPivot::attachTransitionTime)
        .Field("runRotation", &CamPivot::runRotation)
        .Field("yMin", &CamPivot::yMin)
        .Field("yMax", &CamPivot::yMax)
        .Field("rotationSpeed", &CamPivot::rotationSpeed)
        .Field("wheelZoomStep", &CamPivot::wheelZoomStep);
    // This type and LookAt are declared in the global namespace, and ordinary name lookup finds
    // them from inside Tollerby.
    r.Register<CameraPlaneParallel>("CameraPlaneParallel");
    // The target may stay unset; LookAt then leaves the rotation alone.
    r.Register<LookAt>("LookAt").Field("target", &LookAt::target);
}

}  // namespace

void RegisterJourneyComponents(engine::ComponentRegistry& r) {
    using Systems::StationManager;
    r.Register<StationManager>("StationManager")
        .Field("StationTemplateNames", &StationManager::StationTemplateNames)
        .Field("ground", &StationManager::ground)
        .Field("zPosOffset", &StationManager::zPosOffset);
    using BuildHelper::Ground;
    // `hole` and `meshRenderer` may be unset: without the first, Layout warns once and moves
    // nothing; without the second, the pieces keep their template's materials. A missing
    // pieceTemplate is an error, and no piece is made.
    r.Register<Ground>("Ground")
        .Field("meshRenderer", &Ground::meshRenderer)
        .Field("pieceTemplate", &Ground::pieceTemplate)
        .Field("width", &Ground::width)
        .Field("height", &Ground::height)
        .Field("hole", &Ground::hole);
    r.Register<BuildHelper::StationPreviewCamera>("StationPreviewCamera")
        .Field("yaw", &BuildHelper::StationPreviewCamera::yaw)
        .Field("pitch", &BuildHelper::StationPreviewCamera::pitch)
        .Field("margin", &BuildHelper::StationPreviewCamera::margin);
    // The helpers share nothing but the registry, and none uses a result of another.
    RegisterTrains(r);
    RegisterScrollingWorld(r);
    RegisterCamera(r);
    using BuildHelper::JourneyShowcase;
    r.Register<JourneyShowcase>("JourneyShowcase")
        .Field("trainLevel", &JourneyShowcase::trainLevel)
        .Field("firstBiome", &JourneyShowcase::firstBiome)
        .Field("biomeSeconds", &JourneyShowcase::biomeSeconds)
        .Field("standSeconds", &JourneyShowcase::standSeconds)
        .Field("changeTrain", &JourneyShowcase::changeTrain);
}

}  // namespace Tollerby
