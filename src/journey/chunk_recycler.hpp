#pragma once
// The rail strip: a row of identical ground-and-track chunks that slide along +x at the train's
// speed and wrap around, so a few chunks make an endless track. `position` is the distance
// travelled so far; everything that scrolls measures its own movement against it.
//
// Chunk i sits at fmod(position + size * i, size * n) - size * front, so a chunk sliding past
// size * back jumps to -size * front. Placement happens before the frame's advance: it lags the
// movement by one frame, as the attached scenery does.

#include <cstdint>
#include <vector>

#include "platform/content/field_codec.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"

namespace Tollerby {

class ChunkRecycler : public engine::Component {
public:
    // ---- authored ----------------------------------------------------------------------------
    engine::TemplateRef chunkTemplate;
    // Length of a chunk along x.
    float chunkSize = 16.0f;
    // Chunks on the side the train travels towards (negative x), and behind it.
    int32_t chunkFrontCount = 4;
    int32_t chunkBackCount = 4;

    // ---- run-time ----------------------------------------------------------------------------
    // World units per second; 0 while the train stands.
    float speed = 0.0f;
    // Children of the strip, in creation order.
    std::vector<engine::Ref<engine::SceneObject>> chunks;
    // Distance scrolled since start-up.
    float position = 0.0f;

    // Puts every chunk where `position` says.
    void Place();
    // The local x of chunk i for the current position.
    float ChunkX(int32_t i) const;

protected:
    void Start() override;
    void Update() override;

private:
    // Whether the chunks stand where the last Place put them: the strip has not moved since, and
    // no chunk was moved by anyone else (their versions are the ones that placement left).
    bool PlacedAtPosition() const;

    bool placed_ = false;
    float placedAt_ = 0.0f;
    std::vector<uint64_t> placedVersions_;
};

}  // namespace Tollerby
