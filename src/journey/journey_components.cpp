#include "journey/journey_components.hpp"

#include "journey/ground.hpp"
#include "journey/station_manager.hpp"
#include "journey/station_preview.hpp"
#include "platform/content/component_registry.hpp"

namespace Tollerby {

void RegisterJourneyComponents(engine::ComponentRegistry& r) {
    using Systems::StationManager;
    r.Register<StationManager>("StationManager")
        .Field("StationTemplateNames", &StationManager::StationTemplateNames)
        .Field("ground", &StationManager::ground)
        .Field("zPosOffset", &StationManager::zPosOffset);
    using BuildHelper::Ground;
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
}

}  // namespace Tollerby
