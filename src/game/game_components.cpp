/*
 * Fills one component registry with the types a content file can name, each under a string and
 * with its authored fields bound by member pointer. One entry point passes the registry through
 * the platform groups and then the game's own; the group for the game flow is defined here, the
 * others come from their subsystems' headers. Nothing is created at this point: the calls only
 * describe types, so they have to run before content that names those types is read.
 */
#include "game/game_components.hpp"

#include "audio/sound_components.hpp"
#include "building/building_components.hpp"
#include "building/crew_components.hpp"
#include "building/crew_train.hpp"
#include "building/worker_manager.hpp"
#include "economy/economy_components.hpp"
#include "game/async_scene_loading.hpp"
#include "game/crew_showcase.hpp"
#include "game/destroy_after.hpp"
#include "game/game.hpp"
#include "game/move_to_game_after_load.hpp"
#include "game/template_loader.hpp"
#include "game/world_transform_holder.hpp"
#include "journey/journey_components.hpp"
#include "journey/station_manager.hpp"
#include "journey/train.hpp"
#include "platform/anim/anim_components.hpp"
#include "platform/audio/audio_components.hpp"
#include "platform/content/component_registry.hpp"
#include "platform/gfx/gfx_components.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_components.hpp"
#include "rewards/rewards_components.hpp"
#include "services/services_components.hpp"
#include "ui/outer_ui_components.hpp"
#include "ui/panel_components.hpp"
#include "ui/ui_components.hpp"

namespace Tollerby {

namespace {
// Each string is the name content uses, separate from the C++ identifier beside it. Renaming a
// member needs only its pointer changed here, while changing the string cuts off content that
// still uses the old one.
void RegisterFlowComponents(engine::ComponentRegistry& r) {
    // Only the authored members of Game are listed. Its manager references stay out because the
    // managers write themselves in at run time, and so do run-time members such as buildCamFocused
    // and offlineEarnings.
    r.Register<Game>("Game")
        .Field("touchEffectTemplate", &Game::touchEffectTemplate)
        .Field("tabInteractType", &Game::tabInteractType)
        .Field("speedBoostDuration", &Game::speedBoostDuration)
        .Field("speedBoostAreaSize", &Game::speedBoostAreaSize)
        .Field("addPackageNumber", &Game::addPackageNumber)
        .Field("leaveBiomeTransitionDelay", &Game::leaveBiomeTransitionDelay)
        .Field("afterClaimWorldMapDelay", &Game::afterClaimWorldMapDelay)
        .Field("afterWorldMapShowClearDelay", &Game::afterWorldMapShowClearDelay)
        .Field("startFailureReason", &Game::startFailureReason);
    r.Register<AsyncSceneLoading>("AsyncSceneLoading")
        .Field("SceneNames", &AsyncSceneLoading::SceneNames)
        .Field("logToConsole", &AsyncSceneLoading::logToConsole)
        .Field("gauge", &AsyncSceneLoading::gauge);
    // This type and the next take no authored fields, so content can only place them by name. What
    // they work on is kept in GameState: moveToGameMarkers here, templateLoaderTarget for the
    // loader.
    r.Register<MoveToGameAfterLoad>("MoveToGameAfterLoad");
    r.Register<Utilities::TemplateLoader>("TemplateLoader");
    r.Register<WorldTransformHolder>("WorldTransformHolder")
        .Field("WorkshopObject", &WorldTransformHolder::WorkshopObject)
        .Field("LabObject", &WorldTransformHolder::LabObject)
        .Field("WorkshopCamPivot", &WorldTransformHolder::WorkshopCamPivot)
        .Field("LabCamPivot", &WorldTransformHolder::LabCamPivot);
    r.Register<DestroyAfter>("DestroyAfter").Field("lifeTime", &DestroyAfter::lifeTime);
    // The registered name leaves out the BuildHelper namespace, as TemplateLoader's leaves out
    // Utilities, so a new type needs a name that differs from those in other namespaces too.
    r.Register<BuildHelper::CrewShowcase>("CrewShowcase")
        .Field("stations", &BuildHelper::CrewShowcase::stations)
        .Field("workers", &BuildHelper::CrewShowcase::workers)
        .Field("train", &BuildHelper::CrewShowcase::train)
        .Field("stationIndex", &BuildHelper::CrewShowcase::stationIndex)
        .Field("crewSize", &BuildHelper::CrewShowcase::crewSize)
        .Field("tier", &BuildHelper::CrewShowcase::tier)
        .Field("speed", &BuildHelper::CrewShowcase::speed)
        .Field("packageLevel", &BuildHelper::CrewShowcase::packageLevel)
        .Field("builtShare", &BuildHelper::CrewShowcase::builtShare)
        .Field("superWorkerAfter", &BuildHelper::CrewShowcase::superWorkerAfter)
        .Field("ufoAfter", &BuildHelper::CrewShowcase::ufoAfter)
        .Field("dogs", &BuildHelper::CrewShowcase::dogs)
        .Field("megaphones", &BuildHelper::CrewShowcase::megaphones)
        .Field("drones", &BuildHelper::CrewShowcase::drones)
        .Field("supporterLevel", &BuildHelper::CrewShowcase::supporterLevel);
}
}  // namespace

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    engine::RegisterGfxComponents(registry);
    engine::ui::RegisterUiComponents(registry);
    engine::anim::RegisterAnimComponents(registry);
    engine::audio::RegisterAudioComponents(registry);
    // Registered after the four platform groups and ahead of the other game groups.
    RegisterFlowComponents(registry);
    // Adds the game's own sound types; the engine::audio call above covers only the platform's.
    Common::RegisterSoundComponents(registry);
    RegisterEconomyComponents(registry);
    RegisterServicesComponents(registry);
    RegisterBuildingComponents(registry);
    RegisterCrewComponents(registry);
    RegisterJourneyComponents(registry);
    RegisterHudComponents(registry);
    Ui::RegisterPanelComponents(registry);
    RegisterRewardsComponents(registry);
    Ui::RegisterOuterUiComponents(registry);
}

}  // namespace Tollerby
