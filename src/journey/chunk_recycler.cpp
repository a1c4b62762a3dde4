/*
 * Creates the chunks once in Start and from then on only repositions them. Update places them
 * first and advances `position` afterwards. Place remembers the position and each chunk's
 * transform version, which lets PlacedAtPosition skip the rewriting while nothing has moved.
 */
#include "journey/chunk_recycler.hpp"

#include <cmath>

#include "platform/content/template.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace Tollerby {

void ChunkRecycler::Start() {
    const int32_t n = chunkFrontCount + chunkBackCount;
    const engine::Template* tmpl = chunkTemplate.get();
    if (n > 0 && !tmpl)
        engine::log::Error("ChunkRecycler '{}': no chunk template; the track stays empty",
                           sceneObject().name());
    if (tmpl && n > 0) {
        engine::InstantiateOptions options;
        options.parent = &sceneObject();
        chunks.reserve(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i) {
            engine::SceneObject* chunk = engine::Instantiate(world(), *tmpl, options);
            // A shorter row still works: ChunkX spaces by the authored counts, so the missing
            // chunks leave gaps.
            if (!chunk) break;  // the template loader said why
            chunks.emplace_back(chunk);
        }
    }
    Place();
}

void ChunkRecycler::Update() {
    // A standing train leaves the track where it is.
    if (!PlacedAtPosition()) Place();
    position += speed * world().time().deltaTime;
}

// With size 16 and 4 + 4 chunks the span is 128. Chunk 7 stands at 112 - 64 = 48; after 20 units,
// fmod(132, 128) = 4 puts it at -60.
float ChunkRecycler::ChunkX(int32_t i) const {
    const float span = chunkSize * static_cast<float>(chunkFrontCount + chunkBackCount);
    const float d = std::fmod(position + chunkSize * static_cast<float>(i), span);
    return d - chunkSize * static_cast<float>(chunkFrontCount);
}

void ChunkRecycler::Place() {
    // Without chunks the span would be 0 and fmod would yield NaN.
    if (chunkFrontCount + chunkBackCount <= 0) return;
    placedVersions_.resize(chunks.size());
    for (size_t i = 0; i < chunks.size(); ++i) {
        engine::SceneObject* chunk = chunks[i].get();
        if (!chunk) continue;
        chunk->transform().SetLocalPosition({ChunkX(static_cast<int32_t>(i)), 0.0f, 0.0f});
        // Read after the move, so the stored version includes this placement's own write.
        placedVersions_[i] = chunk->transform().version();
    }
    placed_ = true;
    placedAt_ = position;
}

bool ChunkRecycler::PlacedAtPosition() const {
    if (!placed_ || position != placedAt_ || placedVersions_.size() != chunks.size()) return false;
    for (size_t i = 0; i < chunks.size(); ++i)
        if (const engine::SceneObject* chunk = chunks[i].get())
            if (chunk->transform().version() != placedVersions_[i]) return false;
    return true;
}

}  // namespace Tollerby
