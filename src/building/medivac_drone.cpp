#include "building/medivac_drone.hpp"

#include <algorithm>
#include <limits>

#include "audio/audio_clip_library.hpp"
#include "building/crew_links.hpp"

namespace Tollerby::Systems {

int32_t MedivacDrone::AmountAt(int32_t level) {
    const int64_t u = level;
    return static_cast<int32_t>(std::min<int64_t>(u * u * 1000 + 100, std::numeric_limits<int32_t>::max()));
}

void MedivacDrone::Buff() {
    ShowBuff();
    // A coin carrying the money flies to the counter and is credited when it lands.
    CrewLinks::Hud().SpawnMoney(transform().position(), amount());
}

float MedivacDrone::PlayMoveSound() {
    Common::AudioClipLibrary* sound = Common::AudioClipLibrary::Instance();
    return 2.0f * (sound ? sound->PlaySFXDrone() : 1.0f);
}

}  // namespace Tollerby::Systems
