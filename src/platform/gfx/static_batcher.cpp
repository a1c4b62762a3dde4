/*
 * Turns static renderers into merged GPU meshes and redoes the chunks that a change can affect.
 * Sync compares each static renderer with the snapshot taken when it was added; a difference
 * becomes a Remove followed by an Add, which mark chunks dirty but build nothing. RebuildChunk
 * runs once entries, cells and chunk memberships are settled, because it reads neighbouring cells
 * and chunks to decide which faces are hidden and which may merge. The maps depend on each other:
 * a held cell points at a renderer that has an entry, and an entry names the chunk that lists it
 * as a member.
 */
#include "platform/gfx/static_batcher.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <limits>
#include <map>

#include "platform/core/scene_object.hpp"
#include "platform/gfx/face_merger.hpp"
#include "platform/gfx/mesh_renderer.hpp"
#include "platform/gfx/render_registry.hpp"

namespace engine {
namespace {

// Indexed by CellSide. Opposite directions sit next to each other, so side / 2 gives the axis (0
// x, 1 y, 2 z); the code below relies on that order.
const glm::ivec3 kSideDirection[kCellSides] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                               {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};

// Finds the side whose unit direction equals d within a small tolerance; a tilted or scaled
// direction gives None.
CellSide SideOf(const glm::vec3& d) {
    for (int s = 0; s < kCellSides; ++s)
        if (glm::length(d - glm::vec3(kSideDirection[s])) < 1e-3f) return static_cast<CellSide>(s);
    return CellSide::None;
}

// True for a pose that keeps a unit cell on the grid: integer position, a rotation by quarter
// turns, unit scale.
bool IsGridPose(const glm::mat4& m) {
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) {
            const float v = std::abs(m[c][r]);
            // Each entry of the rotation part must be 0, 1 or -1 within 1e-4, which rules out
            // angles such as 45 degrees (0.707).
            if (v > 1e-4f && std::abs(v - 1.0f) > 1e-4f) return false;
        }
    // Whole or half positions: authored blocks often stand on y + 0.5 so they sit on the ground.
    for (int r = 0; r < 3; ++r) {
        // Doubling turns whole and half positions into integers: 3.5 gives 7 and passes, 3.25
        // gives 6.5 and fails. The tolerance on the doubled value allows an error of 0.001 in the
        // position.
        const float twice = m[3][r] * 2.0f;
        if (std::abs(twice - std::round(twice)) > 2e-3f) return false;
    }
    // A mirrored pose has determinant -1 and a flattened one 0, so both are refused here although
    // their entries passed above.
    return std::abs(glm::determinant(glm::mat3(m)) - 1.0f) < 1e-3f;
}

// The cell of a grid pose: whole and half positions of one grid map to the same cell numbers,
// so neighbours differ by one either way.
glm::ivec3 CellOf(const glm::vec3& p) {
    // 3.0 and 3.5 become 3.25 and 3.75, both cell 3; -0.5 becomes -0.25, cell -1. The added
    // quarter also keeps a position slightly below a whole number, such as 2.9995, in cell 3.
    return glm::ivec3(glm::floor(p + 0.25f));
}

glm::ivec3 ChunkOf(const glm::vec3& p) {
    // Floor, not truncation, so that positions on either side of zero fall in different chunks:
    // 15.5 is in chunk 0 and -1 in chunk -1.
    return glm::ivec3(glm::floor(p / static_cast<float>(StaticBatcher::kChunkSize)));
}

bool IsLargeKey(const glm::ivec3& key) {
    // Add gives a large renderer's chunk this x as a marker; such a key is not a place in space
    // and has no neighbours.
    return key.x == std::numeric_limits<int>::min();
}

// The cells of a chunk span [lo, lo + kChunkSize) around their integer centres.
glm::vec3 RegionMin(const glm::ivec3& key) {
    // Chunk 0 covers -0.5 to 15.5 on each axis and chunk 1 starts at 15.5, because a unit cell
    // reaches half a unit to either side of its centre.
    return glm::vec3(key) * static_cast<float>(StaticBatcher::kChunkSize) - 0.5f;
}

// The two in-plane coordinates of a point on a plane across `axis`.
glm::vec2 OnPlane(int axis, const glm::vec3& p) {
    // Both sides of an axis use the same mapping, so faces that meet there can be compared
    // directly. The mapping may flip the winding, which InConvex tolerates.
    return axis == 0 ? glm::vec2(p.z, p.y) : axis == 1 ? glm::vec2(p.x, p.z) : glm::vec2(p.x, p.y);
}

// Inside or on the border of a convex polygon (either winding).
bool InConvex(const std::vector<glm::vec2>& poly, const glm::vec2& p) {
    constexpr float kEps = 1e-4f;
    bool pos = false, neg = false;
    // A point inside lies on the same side of every edge, so seeing both signs of the cross
    // product means it is outside.
    for (size_t i = 0; i < poly.size(); ++i) {
        const glm::vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        const glm::vec2 e = b - a, d = p - a;
        const float cross = e.x * d.y - e.y * d.x;
        // The cross product is the distance from the edge times the edge's length, so the
        // tolerance grows with the length: for edges longer than 1 it stays a distance of 1e-4.
        const float tol = kEps * std::max(1.0f, glm::length(e));
        if (cross > tol) pos = true;
        if (cross < -tol) neg = true;
        if (pos && neg) return false;
    }
    return true;
}

// With snap, corners that different pieces compute for the same grid point are meant to come out
// identical, so they can be matched by position.
glm::vec3 WorldPoint(const glm::mat4& m, const glm::vec3& p, bool snap) {
    const glm::vec3 w(m * glm::vec4(p, 1.0f));
    return snap ? SnapToGrid(w) : w;
}

// A horizontal rectangle fully covered by the batch's upward faces at one height, if any.
bool FindFloor(const std::vector<GpuVertex>& vs, const std::vector<uint32_t>& is, StaticBatcher::Floor& out) {
    // Total area and bounding rectangle of the upward triangles at one exact height.
    struct Level {
        double area = 0.0;
        glm::vec2 lo{1e30f}, hi{-1e30f};
    };
    std::map<float, Level> levels;
    for (size_t t = 0; t + 2 < is.size(); t += 3) {
        const glm::vec3 a = vs[is[t]].position, b = vs[is[t + 1]].position, c = vs[is[t + 2]].position;
        if (a.y != b.y || a.y != c.y) continue;
        const glm::vec3 n = glm::cross(b - a, c - a);
        // Downward and zero-area triangles have no upward normal and add nothing.
        if (n.y <= 0.0f) continue;
        Level& l = levels[a.y];
        // The cross product's length is twice the triangle's area. A 20 by 10 ground made of two
        // triangles gives 200 for each, so 100 + 100 = 200, equal to its bounding rectangle.
        l.area += 0.5 * static_cast<double>(n.y);
        for (const glm::vec3& p : {a, b, c}) {
            l.lo = glm::min(l.lo, glm::vec2(p.x, p.z));
            l.hi = glm::max(l.hi, glm::vec2(p.x, p.z));
        }
    }
    bool found = false;
    double best = 0.0;
    for (const auto& [y, l] : levels) {
        const double rect = static_cast<double>(l.hi.x - l.lo.x) * static_cast<double>(l.hi.y - l.lo.y);
        // Faces with a hole or an L shape have less area than their bounding rectangle and are
        // refused; the 0.1 percent is slack for rounding. Among those accepted the largest wins,
        // and on a tie the lower height, since the map runs upwards.
        if (rect <= best || l.area < rect * 0.999) continue;
        best = rect;
        out = {y, l.lo, l.hi};
        found = true;
    }
    return found;
}

}  // namespace

// The device is held by reference and is used again in the destructor, so it must outlive the
// batcher. Merging is switched off along with hidden-face culling, whatever mergeFaces says.
StaticBatcher::StaticBatcher(IRenderDevice& device, bool cullHiddenFaces, bool dropDownwardFaces,
                             bool mergeFaces)
    : device_(device),
      cull_(cullHiddenFaces),
      dropDown_(dropDownwardFaces),
      merge_(mergeFaces && cullHiddenFaces) {}

StaticBatcher::~StaticBatcher() {
    for (auto& [key, chunk] : chunks_)
        for (Batch& b : chunk.batches) device_.DestroyMesh(b.mesh);
}

// Tells whether the snapshot in the entry still describes the renderer. Meshes and transforms are
// compared by version as well, so an edit in place counts as a change. An entry always has a mesh,
// since Add stores none without one.
bool StaticBatcher::Matches(const Entry& e, MeshRenderer& r) const {
    if (e.renderer.get() != &r) return false;  // a new renderer at a reused address
    if (e.transformVersion != r.transform().version()) return false;
    MeshFilter* f = r.filter();
    if (!f || f->sharedMesh() != e.mesh || e.mesh->version() != e.meshVersion) return false;
    return r.sharedMaterials() == e.materials;
}

void StaticBatcher::Sync(const RenderRegistry& registry) {
    // Entries confirmed or added in this pass carry the new number; those left with an older one
    // belong to renderers that went away or are no longer static.
    ++frame_;
    registry.meshRenderers.ForEach([&](MeshRenderer& r) {
        if (!r.isStatic) return;
        auto it = entries_.find(&r);
        if (it != entries_.end() && Matches(it->second, r)) {
            it->second.seen = frame_;
            return;
        }
        if (it != entries_.end()) Remove(&r);
        Add(r);
    });
    // Collected first, because Remove erases from the map being walked. The renderer behind a key
    // may already be destroyed: Remove uses the pointer for lookups and does not follow it.
    std::vector<const MeshRenderer*> gone;
    for (const auto& [key, e] : entries_)
        if (e.seen != frame_) gone.push_back(key);
    for (const MeshRenderer* key : gone) Remove(key);

    lastRebuilt_ = 0;
    // Chunks without members go before the rebuild, together with their GPU meshes, so no empty
    // chunk is built. A large renderer that changed leaves its old chunk behind here, as Add gives
    // it a new key.
    std::vector<glm::ivec3> emptied;
    for (auto& [key, chunk] : chunks_)
        if (chunk.members.empty()) emptied.push_back(key);
    for (const glm::ivec3& key : emptied) {
        for (Batch& b : chunks_[key].batches) device_.DestroyMesh(b.mesh);
        chunks_.erase(key);
    }
    for (auto& [key, chunk] : chunks_)
        if (chunk.dirty) {
            RebuildChunk(key, chunk);
            ++lastRebuilt_;
        }
    // The combined list is gathered again when a chunk was rebuilt or dropped; otherwise it still
    // holds.
    if (lastRebuilt_ || !emptied.empty()) {
        floors_.clear();
        for (const auto& [key, chunk] : chunks_)
            floors_.insert(floors_.end(), chunk.floors.begin(), chunk.floors.end());
    }
}

// Takes the snapshot of a renderer, finds its chunk and cell, and marks the chunks whose faces it
// may change. A renderer without a mesh gets no entry, so Sync tries it again each time.
void StaticBatcher::Add(MeshRenderer& r) {
    MeshFilter* f = r.filter();
    if (!f || !f->sharedMesh()) return;
    Entry e;
    e.renderer.Reset(&r);
    e.mesh = f->sharedMesh();
    e.meshVersion = e.mesh->version();
    e.materials = r.sharedMaterials();
    e.transformVersion = r.transform().version();
    e.world = r.transform().localToWorldMatrix();
    e.chunk = ChunkOf(glm::vec3(e.world[3]));
    // A renderer larger than a chunk (the ground) gets a batch of its own, so the renderer can
    // draw it after what stands on it and the depth test spares most of its pixels.
    const glm::mat3 m(e.world);
    // Absolute values give the size of the box around the turned mesh: a 2 by 1 by 1 mesh turned a
    // quarter about y measures 1 by 1 by 2.
    const glm::mat3 absM(glm::abs(m[0]), glm::abs(m[1]), glm::abs(m[2]));
    const glm::vec3 size = absM * e.mesh->bounds().size();
    const bool large = std::max(size.x, std::max(size.y, size.z)) > static_cast<float>(kChunkSize);
    // A fresh serial keeps each large renderer alone in its chunk.
    if (large) e.chunk = glm::ivec3(std::numeric_limits<int>::min(), static_cast<int>(++largeSerial_), 0);
    e.gridPose = IsGridPose(e.world);
    if (e.gridPose && !large && merge_) {
        // Only pieces inside their own chunk merge: nothing of theirs reaches into another.
        const glm::vec3 c(e.world * glm::vec4(e.mesh->bounds().center, 1.0f));
        const glm::vec3 lo = c - absM * e.mesh->bounds().extents, hi = c + absM * e.mesh->bounds().extents;
        const glm::vec3 regionLo = RegionMin(e.chunk), regionHi = regionLo + static_cast<float>(kChunkSize);
        e.mergeable = glm::all(glm::greaterThanEqual(lo, regionLo - 1e-3f)) &&
                      glm::all(glm::lessThanEqual(hi, regionHi + 1e-3f));
    }
    if (!e.mesh->triangleSides.empty() && e.gridPose) {
        const glm::ivec3 cell = CellOf(glm::vec3(e.world[3]));
        // The first renderer in a cell holds it. Another one at the same cell is still drawn, but
        // takes no part in hiding faces.
        if (!cells_.count(cell)) {
            e.onGrid = true;
            e.cell = cell;
            cells_[cell] = &r;
            for (int s = 0; s < kCellSides; ++s) {
                // Sides are stored as the world sees them. After a quarter turn about y that takes
                // +x to -z, local side 0 becomes world side 5, and a full local side 0 sets bit 5
                // (32) in worldFullSides.
                const CellSide ws = SideOf(glm::mat3(e.world) * glm::vec3(kSideDirection[s]));
                e.localToWorld[s] = ws;
                if (e.mesh->fullSides & (1u << s) && ws != CellSide::None)
                    e.worldFullSides |= static_cast<uint8_t>(1u << static_cast<int>(ws));
            }
            // Needs localToWorld and worldFullSides complete, so it comes after the loop.
            CollectSideFaces(e);
        }
    }
    Chunk& chunk = chunks_[e.chunk];
    chunk.members.insert(&r);
    chunk.dirty = true;
    // The count goes up for grid poses only, as the test before it short-circuits.
    const bool firstOnGrid = e.gridPose && chunk.gridMembers++ == 0;
    // Without this stamp the sweep at the end of the same Sync would take the new entry for a
    // vanished one.
    e.seen = frame_;
    auto [it, inserted] = entries_.emplace(&r, std::move(e));
    DirtyAround(it->second);
    // Faces on the neighbours' borders merged while nothing could meet them from this side.
    if (firstOnGrid) DirtyNeighbourChunks(it->second.chunk);
}

// Gathers the partial faces on each side of the cell as polygons, for IsHidden to test a
// neighbour's triangles against. Sides covered in full are left out, since their bit already
// answers the question.
void StaticBatcher::CollectSideFaces(Entry& e) {
    const Mesh& mesh = *e.mesh;
    for (size_t s = 0; s < mesh.subMeshes.size() && s < mesh.triangleSides.size(); ++s) {
        const auto& idx = mesh.subMeshes[s];
        const auto& sides = mesh.triangleSides[s];
        // UINT32_MAX means that no fan is open; a triangle that is skipped closes the current one.
        uint32_t fanBase = UINT32_MAX;
        CellSide fanSide = CellSide::None;
        for (size_t t = 0; t < sides.size() && t * 3 + 2 < idx.size(); ++t) {
            const CellSide ws =
                sides[t] == CellSide::None ? CellSide::None : e.localToWorld[static_cast<int>(sides[t])];
            if (ws == CellSide::None || (e.worldFullSides >> static_cast<int>(ws) & 1u)) {
                fanBase = UINT32_MAX;
                continue;
            }
            const int axis = static_cast<int>(ws) / 2;
            auto& polys = e.sideFaces[static_cast<int>(ws)];
            auto point = [&](uint32_t vi) {
                return OnPlane(axis, WorldPoint(e.world, mesh.vertices[vi], true));
            };
            // The loader writes each face as a fan: (a, b, c), (a, c, d), ...
            if (fanBase == idx[t * 3] && fanSide == ws && !polys.empty()) {
                // Triangles (0, 1, 2) and (0, 2, 3) become one polygon 0, 1, 2, 3. Kept apart,
                // they could not hide a neighbour's triangle that is split along the other
                // diagonal.
                polys.back().push_back(point(idx[t * 3 + 2]));
            } else {
                polys.push_back({point(idx[t * 3]), point(idx[t * 3 + 1]), point(idx[t * 3 + 2])});
                fanBase = idx[t * 3];
                fanSide = ws;
            }
        }
    }
}

// Undoes Add. The chunk stays even when it has lost its last member; Sync drops it later. The
// entry is erased last because e refers into the map until then.
void StaticBatcher::Remove(const MeshRenderer* key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    Entry& e = it->second;
    if (e.onGrid) cells_.erase(e.cell);
    auto cit = chunks_.find(e.chunk);
    if (cit != chunks_.end()) {
        cit->second.members.erase(key);
        cit->second.dirty = true;
        // With the last grid piece gone, faces on the neighbours' borders may merge again, so
        // those chunks are rebuilt.
        if (e.gridPose && --cit->second.gridMembers == 0) DirtyNeighbourChunks(e.chunk);
    }
    DirtyAround(e);
    entries_.erase(it);
}

void StaticBatcher::DirtyNeighbourChunks(const glm::ivec3& key) {
    // A large key stands for no place, and subtracting 1 from its x would overflow.
    if (IsLargeKey(key)) return;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dz = -1; dz <= 1; ++dz) {
                if (!dx && !dy && !dz) continue;
                auto it = chunks_.find(key + glm::ivec3(dx, dy, dz));
                if (it != chunks_.end()) it->second.dirty = true;
            }
}

bool StaticBatcher::NeighbourMayReach(const glm::ivec3& key, const glm::vec3& lo, const glm::vec3& hi) const {
    // On the border itself, or within half a cell of it: pieces on half positions stand that far
    // into the next chunk.
    constexpr float kReach = 0.5f + 1e-3f;
    const glm::vec3 regionLo = RegionMin(key), regionHi = regionLo + static_cast<float>(kChunkSize);
    int from[3], to[3];
    for (int a = 0; a < 3; ++a) {
        // In chunk 0 (-0.5 to 15.5), a face from x 14.5 to 15.5 has a gap of 0 to the upper
        // border, so the chunk at x + 1 is checked; one from 3 to 4 is far from both borders and
        // checks neither.
        from[a] = lo[a] - regionLo[a] <= kReach ? -1 : 0;
        to[a] = regionHi[a] - hi[a] <= kReach ? 1 : 0;
    }
    // Diagonal neighbours count too: a face near an edge or corner of the chunk can touch pieces
    // across it.
    for (int dx = from[0]; dx <= to[0]; ++dx)
        for (int dy = from[1]; dy <= to[1]; ++dy)
            for (int dz = from[2]; dz <= to[2]; ++dz)
                if (dx || dy || dz) {
                    auto it = chunks_.find(key + glm::ivec3(dx, dy, dz));
                    if (it != chunks_.end() && it->second.gridMembers) return true;
                }
    return false;
}

// Marks the chunks across a border whose blocks touch this one, as their faces may become hidden
// or visible. For cell x = 15 in chunk 0, the block at x = 16 lies in chunk 1. The entry's own
// chunk is marked by Add and Remove.
void StaticBatcher::DirtyAround(const Entry& e) {
    if (!e.onGrid || !cull_) return;
    for (const glm::ivec3& d : kSideDirection) {
        const glm::ivec3 k = ChunkOf(glm::vec3(e.cell + d));
        // Only a neighbour block in another chunk can have a face that this one hides.
        if (k == e.chunk || !cells_.count(e.cell + d)) continue;
        auto it = chunks_.find(k);
        if (it != chunks_.end()) it->second.dirty = true;
    }
}

// Decides whether a triangle on a side of its cell is covered by the piece next door. A +x face in
// cell (4, 0, 0) looks at cell (5, 0, 0) and asks about that piece's -x side. Whatever cannot be
// decided, such as a piece without a cell, counts as visible.
bool StaticBatcher::IsHidden(const Entry& e, CellSide localSide, const glm::vec3 (&world)[3]) const {
    if (!cull_ || !e.onGrid || localSide == CellSide::None) return false;
    const CellSide ws = e.localToWorld[static_cast<int>(localSide)];
    if (ws == CellSide::None) return false;
    auto it = cells_.find(e.cell + kSideDirection[static_cast<int>(ws)]);
    if (it == cells_.end()) return false;
    const Entry& other = entries_.at(it->second);
    const int facing = static_cast<int>(Opposite(ws));
    if ((other.worldFullSides >> facing) & 1u) return true;
    // Covered by one of the neighbour's faces on the shared side.
    const int axis = static_cast<int>(ws) / 2;
    // The polygons are convex, so a triangle lies inside one when its three corners do. A triangle
    // covered only by several polygons together stays drawn.
    for (const auto& poly : other.sideFaces[facing])
        if (InConvex(poly, OnPlane(axis, world[0])) && InConvex(poly, OnPlane(axis, world[1])) &&
            InConvex(poly, OnPlane(axis, world[2])))
            return true;
    return false;
}

// Builds the chunk's batches anew: drops hidden faces, sets aside the quads that can merge, merges
// them per material, then emits and uploads. Other chunks are read but not changed, so the order
// in which Sync rebuilds them does not matter.
void StaticBatcher::RebuildChunk(const glm::ivec3& key, Chunk& chunk) {
    struct Builder {
        MaterialPtr material;
        std::vector<GpuVertex> vertices;
        std::vector<uint32_t> indices;
        std::vector<RectFace> rects;
        std::vector<StripFace> strips;
    };
    // Ordered by material name so batches keep a stable draw order between rebuilds.
    std::map<std::pair<std::string, const Material*>, Builder> builders;
    // Every vertex of grid-placed geometry: merged faces take those on their edges.
    LinePoints points;
    // From a mesh vertex to its index in the builder, -1 while not yet copied, so triangles that
    // stay plain share their vertices.
    std::vector<int32_t> remap;
    std::vector<size_t> kept;
    // Each vertex in world space, placed once per member: the hidden-face test and the batch
    // read it for every triangle that uses it.
    std::vector<glm::vec3> placed;
    for (const MeshRenderer* member : chunk.members) {
        const Entry& e = entries_.at(member);
        const Mesh& mesh = *e.mesh;
        // The inverse transpose keeps normals perpendicular to their faces for renderers off the
        // grid with uneven scale.
        const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(e.world));
        placed.resize(mesh.vertices.size());
        for (size_t vi = 0; vi < mesh.vertices.size(); ++vi)
            placed[vi] = WorldPoint(e.world, mesh.vertices[vi], e.gridPose);
        auto vertexAt = [&](uint32_t vi) {
            GpuVertex v;
            v.position = placed[vi];
            v.normal = glm::normalize(normalMatrix *
                                      (vi < mesh.normals.size() ? mesh.normals[vi] : glm::vec3(0, 1, 0)));
            v.color = PackColor(vi < mesh.colors.size() ? mesh.colors[vi] : glm::vec4(1.0f));
            v.uv = vi < mesh.uv.size() ? mesh.uv[vi] : glm::vec2(0.0f);
            v.occlusion = vi < mesh.occlusion.size() ? mesh.occlusion[vi] : 1.0f;
            return v;
        };
        for (size_t s = 0; s < mesh.subMeshes.size(); ++s) {
            // A mesh with more sub-meshes than materials uses the last material for the rest: with
            // two materials, sub-mesh 3 takes materials[1]. Without a material the sub-mesh is not
            // drawn.
            MaterialPtr mat =
                e.materials.empty() ? nullptr : e.materials[std::min(s, e.materials.size() - 1)];
            if (!mat) continue;
            // The pointer in the key keeps two materials of the same name apart.
            Builder& b = builders[{mat->name, mat.get()}];
            b.material = mat;
            // Texture coordinates do not survive merging.
            const bool merge = e.mergeable && !mat->GetTexture("_MainTex");
            const auto& idx = mesh.subMeshes[s];
            const auto* sides = s < mesh.triangleSides.size() ? &mesh.triangleSides[s] : nullptr;
            kept.clear();
            for (size_t t = 0; t + 2 < idx.size(); t += 3) {
                const glm::vec3 w[3] = {placed[idx[t]], placed[idx[t + 1]], placed[idx[t + 2]]};
                if (sides && t / 3 < sides->size() && IsHidden(e, (*sides)[t / 3], w)) continue;
                if (dropDown_) {
                    const glm::vec3 n = glm::cross(w[1] - w[0], w[2] - w[0]);
                    const float len = glm::length(n);
                    // Normals within about 2.6 degrees of straight down are dropped; steeper
                    // undersides and zero-area triangles stay.
                    if (len > 0.0f && n.y < -0.999f * len) continue;
                }
                kept.push_back(t);
            }
            // Reset for each sub-mesh, since the next may go to another builder where the old
            // indices mean nothing.
            remap.assign(mesh.vertices.size(), -1);
            for (size_t k = 0; k < kept.size(); ++k) {
                const size_t t = kept[k];
                // A rectangle written as the fan (a, b, c), (a, c, d).
                if (merge && k + 1 < kept.size() && kept[k + 1] == t + 3 && idx[t] == idx[t + 3] &&
                    idx[t + 2] == idx[t + 4]) {
                    // For (0, 1, 2), (0, 2, 3) the corners are 0, 1, 2, 3. Both halves must have
                    // survived the tests above; a half left alone goes out as a plain triangle.
                    const GpuVertex q[4] = {vertexAt(idx[t]), vertexAt(idx[t + 1]), vertexAt(idx[t + 2]),
                                            vertexAt(idx[t + 5])};
                    RectFace rect;
                    StripFace strip;
                    if (RectFace::FromQuad(q[0], q[1], q[2], q[3], rect)) {
                        // Next to a neighbour's pieces it stays as authored: what lies on their
                        // edges is not known here.
                        rect.mergeable = !NeighbourMayReach(
                            key, glm::min(rect.corner[0].position, rect.corner[2].position),
                            glm::max(rect.corner[0].position, rect.corner[2].position));
                        b.rects.push_back(rect);
                        // Skips the second half of the quad, which would otherwise be emitted
                        // again.
                        ++k;
                        continue;
                    }
                    if (StripFace::FromQuad(q[0], q[1], q[2], q[3], strip)) {
                        // Likewise next to a neighbour's pieces.
                        glm::vec3 lo = q[0].position, hi = lo;
                        for (const GpuVertex& v : q)
                            lo = glm::min(lo, v.position), hi = glm::max(hi, v.position);
                        strip.mergeable = !NeighbourMayReach(key, lo, hi);
                        b.strips.push_back(strip);
                        ++k;
                        continue;
                    }
                }
                for (int c = 0; c < 3; ++c) {
                    const uint32_t vi = idx[t + c];
                    if (remap[vi] < 0) {
                        remap[vi] = static_cast<int32_t>(b.vertices.size());
                        b.vertices.push_back(vertexAt(vi));
                        // A vertex in the middle of a longer merged edge can leave pinhole gaps
                        // unless that edge takes it in too.
                        if (e.gridPose) points.Add(b.vertices.back().position);
                    }
                    b.indices.push_back(static_cast<uint32_t>(remap[vi]));
                }
            }
        }
    }
    for (auto& [k, b] : builders) {
        MergeRects(b.rects);
        MergeStrips(b.strips);
    }
    // Separate passes on purpose: faces of different materials can share an edge, so the corners
    // of all merged faces must be known before the first is emitted. Corners that merging removed
    // are not added.
    for (auto& [k, b] : builders) {
        for (const RectFace& r : b.rects)
            for (const GpuVertex& c : r.corner) points.Add(c.position);
        for (const StripFace& f : b.strips)
            for (const GpuVertex& c : f.corner) points.Add(c.position);
    }
    for (auto& [k, b] : builders) {
        for (const RectFace& r : b.rects) EmitRect(r, points, b.vertices, b.indices);
        for (const StripFace& f : b.strips) EmitStrip(f, points, b.vertices, b.indices);
    }

    bool boundsSet = false;
    chunk.floors.clear();
    for (auto& [k, b] : builders) {
        for (const GpuVertex& v : b.vertices) {
            // The box starts at the first vertex, so the origin is not included by accident.
            if (!boundsSet) chunk.bounds = {v.position, glm::vec3(0.0f)}, boundsSet = true;
            chunk.bounds.Encapsulate(v.position);
        }
        Floor floor;
        if (IsLargeKey(key) && FindFloor(b.vertices, b.indices, floor)) chunk.floors.push_back(floor);
    }
    // Reuse the chunk's GPU meshes where there are enough.
    std::vector<Batch> old = std::move(chunk.batches);
    chunk.batches.clear();
    size_t reuse = 0;
    for (auto& [k, b] : builders) {
        // A builder stays empty when all its faces were hidden or dropped. Skipping it also
        // guarantees the vertex read for the bounds below.
        if (b.indices.empty()) continue;
        Batch batch;
        batch.material = b.material;
        batch.large = IsLargeKey(key);
        batch.mesh = reuse < old.size() ? old[reuse++].mesh : device_.CreateMesh();
        batch.indexCount = static_cast<uint32_t>(b.indices.size());
        batch.bounds = {b.vertices[0].position, glm::vec3(0.0f)};
        for (const GpuVertex& v : b.vertices) batch.bounds.Encapsulate(v.position);
        // Without hidden-face culling every face is drawn, back faces included.
        if (cull_)
            batch.facing.Sort(b.vertices, b.indices, 0, batch.indexCount);
        else
            batch.facing.Whole(0, batch.indexCount);
        device_.UploadMesh(batch.mesh, b.vertices, b.indices, false);
        chunk.batches.push_back(batch);
    }
    // With three old meshes and two batches now, two are refilled and the third is destroyed here.
    for (; reuse < old.size(); ++reuse) device_.DestroyMesh(old[reuse].mesh);
    chunk.dirty = false;
}

// Adds up the batches on each call, so it counts triangles after hiding and merging, not those of
// the source meshes.
size_t StaticBatcher::triangleCount() const {
    size_t n = 0;
    ForEachBatch([&](const Batch& b, const Bounds&) { n += b.indexCount / 3; });
    return n;
}

}  // namespace engine
