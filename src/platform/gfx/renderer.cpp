/*
 * Turns a world's camera, lights, meshes, particles, trails and UI list into draw calls on a
 * render device, one frame per Render, which Attach hooks into the world's render phase. With a
 * camera, a frame lays out the UI, then draws static batches, moving opaque objects, sky, shadows,
 * transparent objects, effects and last the UI. The passes share state: frameMaterials_ holds the
 * uniforms that draw calls point to, and DrawMoving fills transparent_ and shadows_ for the steps
 * after it. Programs, meshes and textures are cached, and GPU copies whose source is gone are
 * dropped every 120 frames.
 */
#include "platform/gfx/renderer.hpp"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <unordered_map>

#include "platform/content/resources.hpp"
#include "platform/core/engine_services.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/gfx/camera.hpp"
#include "platform/gfx/frustum.hpp"
#include "platform/gfx/gfx_assets.hpp"
#include "platform/gfx/mesh_renderer.hpp"
#include "platform/gfx/particle_system.hpp"
#include "platform/gfx/render_registry.hpp"
#include "platform/gfx/ui_batch.hpp"

namespace engine {
namespace {

// Used when a program's files are missing or do not compile: loud magenta, so whatever wears
// it is noticed, and simple enough to compile anywhere.
const char* const kFallbackVertex = R"(
layout(location = 0) in vec3 a_position;
uniform mat4 u_model;
uniform mat4 u_viewProj;
void main() { gl_Position = u_viewProj * u_model * vec4(a_position, 1.0); }
)";
const char* const kFallbackFragment = R"(
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(1.0, 0.0, 1.0, 1.0); }
)";

// The occlusion slot doubles as a style number here: particles put their particleStyle in it, the
// sky and trails 1, shadows 0.
GpuVertex Vertex(const glm::vec3& p, const glm::vec2& uv, const glm::vec4& color, float style,
                 const glm::vec3& n = {0.0f, 1.0f, 0.0f}) {
    GpuVertex v;
    v.position = p;
    v.normal = n;
    v.color = PackColor(color);
    v.uv = uv;
    v.occlusion = style;
    return v;
}

// True when the view ray through a point of the screen (-1..1 both ways) meets the floor
// between the near and far planes: that pixel shows the floor or something in front of it.
bool SeesFloor(const glm::mat4& inverseViewProjection, const glm::vec2& ndc,
               const StaticBatcher::Floor& floor) {
    // Unprojects the same screen point at depth -1 and 1, the near and far planes of OpenGL clip
    // space, which gives the two ends of the view ray once divided by w.
    glm::vec4 a = inverseViewProjection * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 b = inverseViewProjection * glm::vec4(ndc, 1.0f, 1.0f);
    if (a.w == 0.0f || b.w == 0.0f) return false;
    const glm::vec3 near = glm::vec3(a) / a.w, far = glm::vec3(b) / b.w;
    // A positive product means both ends lie on one side of the floor's plane. Equal heights would
    // divide by zero below. With near.y 10, far.y -30 and the floor at 0, the product is -300 and
    // t is -10 / -40 = 0.25.
    if ((near.y - floor.y) * (far.y - floor.y) > 0.0f || near.y == far.y) return false;
    const float t = (floor.y - near.y) / (far.y - near.y);
    const glm::vec3 hit = near + (far - near) * t;
    // The floor's min and max are two-component: their y holds the world's z.
    return hit.x >= floor.min.x && hit.x <= floor.max.x && hit.z >= floor.min.y && hit.z <= floor.max.y;
}

// Puts index ranges in a draw, the first in firstIndex and indexCount; past what one draw
// holds, the ranges with the smallest gaps between them join (the faces in the gaps are only
// culled later). False when there is nothing to draw.
bool SetRanges(DrawCall& c, std::vector<std::pair<uint32_t, uint32_t>>& ranges) {
    // Ranges must be ascending and must not overlap, because the gaps are unsigned differences and
    // would wrap. The list is merged in place: if two ranges fit, (0,6), (12,6), (60,6) have gaps
    // of 6 and 42, so the first two join into (0,18) and the 6 indices between them are drawn as
    // well.
    while (ranges.size() > static_cast<size_t>(DrawCall::kMoreRanges) + 1) {
        size_t best = 0;
        for (size_t i = 1; i + 1 < ranges.size(); ++i)
            if (ranges[i + 1].first - (ranges[i].first + ranges[i].second) <
                ranges[best + 1].first - (ranges[best].first + ranges[best].second))
                best = i;
        ranges[best].second = ranges[best + 1].first + ranges[best + 1].second - ranges[best].first;
        ranges.erase(ranges.begin() + static_cast<std::ptrdiff_t>(best) + 1);
    }
    if (ranges.empty()) return false;
    c.firstIndex = ranges[0].first;
    c.indexCount = ranges[0].second;
    c.moreCount = static_cast<uint8_t>(ranges.size() - 1);
    for (size_t i = 1; i < ranges.size(); ++i) c.more[i - 1] = {ranges[i].first, ranges[i].second};
    return true;
}

// Appends the corners, given in order around the quad, as triangles a-b-c and a-c-d. Indices start
// at the current vertex count, so many quads can share one buffer and one draw.
void Quad(std::vector<GpuVertex>& vs, std::vector<uint32_t>& is, const GpuVertex& a, const GpuVertex& b,
          const GpuVertex& c, const GpuVertex& d) {
    const uint32_t base = static_cast<uint32_t>(vs.size());
    vs.insert(vs.end(), {a, b, c, d});
    is.insert(is.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace

Renderer::Renderer(World& world, std::unique_ptr<IRenderDevice> device)
    : Renderer(world, std::move(device), Settings{}) {}

// A null device is replaced by a NullRenderDevice, so the rest of the class uses device_ without
// checking. The batcher takes a reference to the device, so device_ has to be declared before
// batcher_ in the class. Without mergeStatic the batcher's three switches are off whatever the
// other settings say.
Renderer::Renderer(World& world, std::unique_ptr<IRenderDevice> device, Settings settings)
    : world_(world),
      device_(device ? std::move(device) : std::make_unique<NullRenderDevice>()),
      settings_(settings),
      batcher_(*device_, settings.cullHiddenFaces && settings.mergeStatic,
               settings.cameraAlwaysAbove && settings.mergeStatic,
               settings.mergeFaces && settings.mergeStatic),
      assets_(world.services().gfxAssets()) {
    skyMesh_ = device_->CreateMesh();
    shadowMesh_ = device_->CreateMesh();
    effectsMesh_ = device_->CreateMesh();
    uiMesh_ = device_->CreateMesh();
}

// Detaches first, so the world holds no frame hook that captures this object, then hands the
// handles back while the device still exists.
Renderer::~Renderer() {
    Detach();
    for (auto& [k, m] : meshes_) device_->DestroyMesh(m.handle);
    for (auto& [k, t] : textures_) device_->DestroyTexture(t.handle);
    for (GpuHandle h : {skyMesh_, shadowMesh_, effectsMesh_, uiMesh_}) device_->DestroyMesh(h);
}

// A nonzero hookId_ marks the renderer as attached, which makes a second call do nothing. The hook
// captures this, so the renderer must stay at its address until Detach.
void Renderer::Attach() {
    if (hookId_) return;
    hookId_ = world_.AddFrameHook(FramePhase::Render, [this](World&) { Render(); });
    world_.services().SetRenderer(this);
}

void Renderer::Detach() {
    if (!hookId_) return;
    world_.RemoveFrameHook(hookId_);
    hookId_ = 0;
    // Another renderer may have attached to the same world since; its registration is left alone.
    if (world_.services().renderer() == this) world_.services().SetRenderer(nullptr);
}

Renderer* Renderer::Of(const World& world) {
    return world.services().renderer();
}

// A target size above zero overrides the screen's. Render copies the result once, so one frame
// keeps one size throughout.
int Renderer::width() const {
    return targetWidth_ > 0 ? targetWidth_ : world_.services().screen().width();
}
int Renderer::height() const {
    return targetHeight_ > 0 ? targetHeight_ : world_.services().screen().height();
}

// Results are cached by name, failures included, so a broken shader is compiled and logged once
// rather than at each draw. A failing "Ui" takes the handle of "Fallback"; if the files of
// "Fallback" fail too, the built-in sources are compiled, which is where the recursion ends.
GpuHandle Renderer::ProgramFor(const std::string& name) {
    auto it = programs_.find(name);
    if (it != programs_.end()) return it->second;
    std::string vs, fs, error;
    GpuHandle handle = 0;
    const std::string prelude = device_->shaderPrelude();
    if (assets_.ShaderSources(name, vs, fs, error)) {
        handle = device_->CreateProgram(prelude + vs, prelude + fs, error);
        if (!handle) error = assets_.contentDir() + "/Shaders/" + name + ": " + error;
    }
    if (!handle) {
        log::Error("shader {} failed: {}; drawing with the stand-in", name, error);
        std::string builtInError;
        handle = name == "Fallback" ? device_->CreateProgram(prelude + kFallbackVertex,
                                                             prelude + kFallbackFragment, builtInError)
                                    : ProgramFor("Fallback");
    }
    programs_[name] = handle;
    return handle;
}

// Shares the programs_ map with ProgramFor, but under an "@" prefix: a material shader called
// "Sky" is kept as "@Sky" and does not collide with the program "Sky". An unknown shader is cached
// as well, so its error is logged once.
GpuHandle Renderer::ProgramForMaterial(const Material& material) {
    const std::string& shader = material.shaderName();
    auto it = programs_.find("@" + shader);
    if (it != programs_.end()) return it->second;
    std::string program = assets_.ProgramFor(shader);
    if (program.empty()) {
        log::Error("material \"{}\" asks for the unknown shader \"{}\"; drawing it with the stand-in",
                   material.name, shader);
        program = "Fallback";
    }
    const GpuHandle h = ProgramFor(program);
    programs_["@" + shader] = h;
    return h;
}

const Renderer::GpuMeshEntry* Renderer::Upload(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh) return nullptr;
    GpuMeshEntry& e = meshes_[mesh.get()];
    // The map is keyed by address, and a new mesh may be allocated where a dead one stood, even
    // with the same version number. The expired weak reference tells them apart; the old GPU
    // handle is then filled with the new data.
    if (e.handle && e.version == mesh->version() && !e.mesh.expired()) return &e;
    if (!e.handle) e.handle = device_->CreateMesh();
    e.mesh = mesh;
    e.version = mesh->version();
    std::vector<GpuVertex> vs(mesh->vertices.size());
    // Attribute arrays may be shorter than the positions. The missing values become an upward
    // normal, white, uv zero and occlusion 1.
    for (size_t i = 0; i < vs.size(); ++i) {
        vs[i].position = mesh->vertices[i];
        vs[i].normal = i < mesh->normals.size() ? mesh->normals[i] : glm::vec3(0, 1, 0);
        vs[i].color = PackColor(i < mesh->colors.size() ? mesh->colors[i] : glm::vec4(1.0f));
        vs[i].uv = i < mesh->uv.size() ? mesh->uv[i] : glm::vec2(0.0f);
        vs[i].occlusion = i < mesh->occlusion.size() ? mesh->occlusion[i] : 1.0f;
    }
    std::vector<uint32_t> is;
    e.ranges.clear();
    e.facing.clear();
    // Submeshes are laid end to end in one index buffer: sizes 36 and 12 give the ranges (0,36)
    // and (36,12). Empty ones keep their entry too, since DrawMoving uses one number for the
    // range, the facing data and the material.
    for (const auto& sub : mesh->subMeshes) {
        const uint32_t first = static_cast<uint32_t>(is.size()), count = static_cast<uint32_t>(sub.size());
        e.ranges.emplace_back(first, count);
        is.insert(is.end(), sub.begin(), sub.end());
        // Without hidden-face culling every face is sent, back faces included.
        e.facing.emplace_back();
        if (settings_.cullHiddenFaces)
            e.facing.back().Sort(vs, is, first, count);
        else
            e.facing.back().Whole(first, count);
    }
    device_->UploadMesh(e.handle, vs, is, false);
    return &e;
}

// No image gives handle 0. As with meshes, the expired check catches a new image at a reused
// address, and a changed version uploads again through the same entry.
GpuHandle Renderer::TextureFor(const std::shared_ptr<const Texture2D>& image) {
    if (!image) return 0;
    TextureEntry& e = textures_[image.get()];
    if (e.handle && e.version == image->version && !e.image.expired()) return e.handle;
    e.handle = device_->UploadTexture(e.handle, *image);
    e.image = image;
    e.version = image->version;
    return e.handle;
}

// The caches hold weak references, so they do not keep a mesh or image alive; this sweep is what
// frees the GPU side. Erasing returns the next iterator, hence the increment in the other branch
// alone.
void Renderer::ForgetStaleMeshes() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.mesh.expired()) {
            device_->DestroyMesh(it->second.handle);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.image.expired()) {
            device_->DestroyTexture(it->second.handle);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void Renderer::Render() {
    // The device's counters keep running, so the frame's figures are differences: 500 draw calls
    // before and 620 after give 120.
    const FrameStats before = device_->stats;
    frameWidth_ = width();
    frameHeight_ = height();
    Camera* camera = Camera::main(world_);
    frame_ = FrameUniforms{};
    // Emptied before the first draw, so material changes since the last frame are picked up and no
    // draw call of this frame loses the uniforms it points to.
    frameMaterials_.clear();
    frame_.viewport = {static_cast<float>(frameWidth_), static_cast<float>(frameHeight_)};
    frame_.time = static_cast<float>(world_.time().time);
    const RenderRegistry& registry = world_.services().renderRegistry();
    // Stands in when no light is enabled. Each enabled light overwrites direction and colour, so
    // with several the last one in the registry's order wins.
    frame_.lightDirection = glm::normalize(glm::vec3(-0.45f, -1.0f, -0.35f));
    registry.lights.ForEach([&](Light& l) {
        if (!l.isActiveAndEnabled()) return;
        frame_.lightDirection = glm::normalize(l.transform().forward());
        frame_.lightColor = l.color * l.intensity;
    });
    if (camera) {
        frame_.viewProjection = camera->viewProjectionMatrix();
        frame_.cameraPosition = camera->transform().position();
        frame_.cameraForward = camera->transform().forward();
        frame_.skyTop = camera->skyTopColor;
        frame_.skyHorizon = camera->skyHorizonColor;
        frame_.skyBottom = camera->skyBottomColor;
        frame_.fog = {camera->fogStart, camera->fogEnd};
    } else {
        // Without a camera the screen still gets a sky, in the colours a newly made Camera has.
        const Camera defaults;
        frame_.skyTop = defaults.skyTopColor;
        frame_.skyHorizon = defaults.skyHorizonColor;
        frame_.skyBottom = defaults.skyBottomColor;
    }
    // The UI is laid out first: rows its opaque panels cover from side to side are left out of
    // the scene (on a software rasteriser every covered pixel costs as much as a shown one).
    const ui::DrawList* ui = uiProvider_ ? uiProvider_() : nullptr;
    // An empty list counts as no UI. uiBatch_ is not rebuilt for it and would still hold the runs
    // of an earlier list.
    if (ui && (ui->commands.empty() || ui->indices.empty())) ui = nullptr;
    glm::ivec4 sceneArea(0);
    if (ui) {
        uiBatch_.Build(*ui);
        if (settings_.skipSceneUnderOpaqueUi) {
            // Counts covered rows from the bottom, then from the top, unless the bottom count
            // already takes the whole height; that way no row is counted twice. At 720 rows, 60
            // covered at the bottom and 100 at the top leave the scene {0, 60, width, 560}.
            const int bottom = uiBatch_.CoveredRows(frameWidth_, frameHeight_, false);
            const int top = bottom < frameHeight_ ? uiBatch_.CoveredRows(frameWidth_, frameHeight_, true) : 0;
            if (top > 0 || bottom > 0)
                sceneArea = {0, bottom, frameWidth_, std::max(0, frameHeight_ - top - bottom)};
        }
    }
    device_->SetSceneArea(sceneArea);
    device_->BeginFrame(frameWidth_, frameHeight_, frame_);
    if (camera) {
        const Frustum frustum(frame_.viewProjection);
        if (settings_.mergeStatic) DrawStatic(frustum, camera);
        // The rasteriser starts on the static batches (most of the frame's pixels) while the
        // moving objects, shadows and particles are prepared.
        device_->Flush();
        if (settings_.floorOnly) {
            DrawSky();
        } else {
            DrawMoving(frustum, camera);
            // The sky comes before the blended draws: they write no depth, so a sky drawn after
            // them would paint over them.
            DrawSky();
            DrawShadows();
            for (const DrawCall& c : transparent_) device_->Draw(c);
            DrawEffects(*camera);
        }
    } else {
        DrawSky();
    }
    // The UI's own panels lie in the rows that were left out of the scene, so the limit is lifted
    // before they are drawn.
    device_->SetSceneArea(glm::ivec4(0));
    if (ui) DrawUiBatch(*ui);
    // Runs after the frame's last draw, so no handle is destroyed while this frame still has calls
    // to make with it.
    if (++frameCount_ % 120 == 0) ForgetStaleMeshes();
    frameDrawn_ = true;
    lastStats_.drawCalls = device_->stats.drawCalls - before.drawCalls;
    lastStats_.triangles = device_->stats.triangles - before.triangles;
    lastStats_.meshUploads = device_->stats.meshUploads - before.meshUploads;
}

void Renderer::DrawSky() {
    // Horizontal bands over the screen at the far plane, coloured per vertex: drawn after the
    // opaque geometry, they fill only what nothing else covered, at the cost of a plain fill.
    constexpr int kRows = 10;
    constexpr float kHorizon = 0.35f;
    auto smooth = [](float t) { return t * t * (3.0f - 2.0f * t); };
    // A band whose corners all look onto the same opaque floor (the ground) would be hidden
    // by it everywhere: it is left out, so the sky costs nothing where the ground fills the view.
    bool lineCovered[kRows + 1];
    int lineFloor[kRows + 1];
    const glm::mat4 inverse = glm::inverse(frame_.viewProjection);
    const auto& floors = batcher_.floors();
    for (int i = 0; i <= kRows; ++i) {
        const float y = static_cast<float>(i) / kRows * 2.0f - 1.0f;
        lineFloor[i] = -1;
        // Keeps the first floor that both ends of the line see. A floor is a flat rectangle, so a
        // line whose two ends land on it lands on it all the way across.
        for (size_t f = 0; f < floors.size() && lineFloor[i] < 0; ++f)
            if (SeesFloor(inverse, {-1.0f, y}, floors[f]) && SeesFloor(inverse, {1.0f, y}, floors[f]))
                lineFloor[i] = static_cast<int>(f);
        // With mergeStatic off DrawStatic does not run, so the batcher's floors say nothing about
        // what this frame has drawn.
        lineCovered[i] = lineFloor[i] >= 0 && settings_.mergeStatic;
    }
    std::vector<GpuVertex> vs;
    std::vector<uint32_t> is;
    for (int i = 0; i <= kRows; ++i) {
        const float t = static_cast<float>(i) / kRows;
        // The horizon colour peaks at 0.35 of the height, between two lines. The line at 0.3 is
        // about 94 percent of the way from bottom to horizon colour, the one at 0.4 about 2
        // percent of the way from horizon to top.
        const glm::vec4 c = t < kHorizon ? glm::mix(frame_.skyBottom, frame_.skyHorizon, smooth(t / kHorizon))
                                         : glm::mix(frame_.skyHorizon, frame_.skyTop,
                                                    smooth((t - kHorizon) / (1.0f - kHorizon)));
        const float y = t * 2.0f - 1.0f;
        vs.push_back(Vertex({-1.0f, y, 1.0f}, {0, t}, c, 1));
        vs.push_back(Vertex({1.0f, y, 1.0f}, {1, t}, c, 1));
        // Two lines that see different floors may have a gap between those floors, so the band
        // between them is still drawn. The last line has no band above it.
        if (i < kRows && !(lineCovered[i] && lineCovered[i + 1] && lineFloor[i] == lineFloor[i + 1])) {
            // Vertices are added for skipped bands too, so band i starts at vertex 2i: band 3 uses
            // 6, 7, 9 and 6, 9, 8.
            const uint32_t b = static_cast<uint32_t>(i * 2);
            is.insert(is.end(), {b, b + 1, b + 3, b, b + 3, b + 2});
        }
    }
    // The floor fills the view, so there is nothing to upload or draw.
    if (is.empty()) return;
    device_->UploadMesh(skyMesh_, vs, is, true);
    DrawCall c;
    c.program = ProgramFor("Sky");
    c.mesh = skyMesh_;
    c.indexCount = static_cast<uint32_t>(is.size());
    // It writes the far plane's depth: with the depth buffer kept from frame to frame (see
    // GlDeviceOptions) every pixel's depth must be written every frame.
    c.cullBackFaces = false;
    device_->Draw(c);
}

FacingView Renderer::View(const Camera& camera) const {
    FacingView v;
    v.orthographic = camera.orthographic;
    v.forward = camera.transform().forward();
    v.eye = camera.transform().position();
    return v;
}

void Renderer::DrawStatic(const Frustum& frustum, const Camera* camera) {
    // Must come before the batches are read, and before DrawSky asks the batcher for its floors.
    batcher_.Sync(world_.services().renderRegistry());
    auto& uniforms = frameMaterials_;
    // Nearest first (by the far side of each chunk), so the depth test rejects hidden pixels
    // before they are shaded; the ground, the farthest-reaching batch, comes last.
    struct Entry {
        float depth;
        const StaticBatcher::Batch* batch;
    };
    std::vector<Entry> order;
    const glm::vec3 forward = frame_.cameraForward;
    batcher_.ForEachBatch([&](const StaticBatcher::Batch& b, const Bounds& bounds) {
        if (settings_.frustumCulling && !frustum.Intersects(bounds)) return;
        if (settings_.floorOnly && !b.large) return;
        // Depth of the farthest corner of the bounds along the view direction. A centre 20 ahead
        // with extents (8, 1, 8), seen along -z, gives 20 + 8 = 28.
        const float far = glm::dot(bounds.center - frame_.cameraPosition, forward) +
                          glm::dot(bounds.extents, glm::abs(forward));
        order.push_back({far, &b});
    });
    std::sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) { return a.depth < b.depth; });
    const FacingView view = View(*camera);
    for (const Entry& e : order) {
        const StaticBatcher::Batch& b = *e.batch;
        // Uniforms are built once per material and frame, then shared by batches and moving
        // objects. Draw calls keep a pointer to the entry, so the container must not move its
        // elements when others are inserted.
        auto [it, fresh] = uniforms.try_emplace(b.material.get());
        if (fresh) it->second = MaterialUniforms::From(*b.material);
        DrawCall c;
        c.program = ProgramForMaterial(*b.material);
        c.mesh = b.mesh;
        c.indexCount = b.indexCount;
        c.material = &it->second;
        c.materialKey = b.material.get();
        c.materialVersion = b.material->version();
        c.texture = TextureFor(b.material->GetTexture("_MainTex"));
        visibleRanges_.clear();
        // Batch vertices are already in world space, hence the identity matrix here and no model
        // matrix in the call.
        b.facing.Visible(view, glm::mat4(1.0f), visibleRanges_);
        // When no face range can be seen the batch is skipped; otherwise the first range replaces
        // the full index count set above.
        if (SetRanges(c, visibleRanges_)) device_->Draw(c);
    }
}

void Renderer::DrawMoving(const Frustum& frustum, const Camera* camera) {
    const FacingView view = View(*camera);
    using Item = MovingItem;
    // Kept from frame to frame, so its room is not asked for again every frame.
    std::vector<Item>& items = moving_;
    items.clear();
    auto& uniforms = frameMaterials_;
    transparent_.clear();
    shadows_.clear();
    world_.services().renderRegistry().meshRenderers.ForEach([&](MeshRenderer& r) {
        // DrawStatic has drawn these already. With merging off they come through here like moving
        // objects.
        if (r.isStatic && settings_.mergeStatic) return;
        MeshFilter* f = r.filter();
        if (!f || !f->sharedMesh()) return;
        const Bounds b = r.bounds();
        // Recorded before the frustum test because the patch reaches past the object and may be in
        // view when the object is not. Its radius is 1.15 times the larger horizontal half size,
        // and the 0.02 lift keeps it from fighting with the ground for depth.
        if (!r.isStatic && r.contactShadow)
            shadows_.push_back(
                {{b.center.x, b.min().y + 0.02f, b.center.z}, std::max(b.extents.x, b.extents.z) * 1.15f});
        if (settings_.frustumCulling && !frustum.Intersects(b)) return;
        // Comes after culling, so a mesh is uploaded when it is first in view.
        const GpuMeshEntry* gpu = Upload(f->sharedMesh());
        if (!gpu) return;
        const glm::mat4& model = r.transform().localToWorldMatrix();
        for (size_t s = 0; s < gpu->ranges.size(); ++s) {
            if (!gpu->ranges[s].second) continue;
            visibleRanges_.clear();
            gpu->facing[s].Visible(view, model, visibleRanges_);
            // Skips submeshes turned fully away before their material is looked up. It also means
            // SetRanges below has at least one range, so its result needs no check.
            if (visibleRanges_.empty()) continue;
            const MaterialPtr mat = r.MaterialFor(s);
            auto [it, fresh] = uniforms.try_emplace(mat.get());
            if (fresh) it->second = MaterialUniforms::From(*mat);
            Item item{ProgramForMaterial(*mat), mat.get(), {}};
            DrawCall& c = item.call;
            c.program = item.program;
            c.mesh = gpu->handle;
            SetRanges(c, visibleRanges_);
            c.model = model;
            c.material = &it->second;
            c.materialKey = mat.get();
            c.materialVersion = mat->version();
            c.texture = TextureFor(mat->GetTexture("_MainTex"));
            if (mat->transparent) {
                c.blend = BlendMode::Alpha;
                // Transparent items are sorted by program and material, not by distance. If they
                // wrote depth, one drawn early could hide another behind it.
                c.depthWrite = false;
            }
            items.push_back(item);
        }
    });
    // Opaque first, then transparent; within each, by program then material to save switches.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        const bool ta = a.call.blend != BlendMode::Opaque, tb = b.call.blend != BlendMode::Opaque;
        // When just one of the two is transparent, a goes first exactly if that one is b.
        if (ta != tb) return tb;
        if (a.program != b.program) return a.program < b.program;
        // Addresses serve for grouping alone; which material comes first has no meaning. The sort
        // is stable, so equal items keep the registry's order.
        return a.material < b.material;
    });
    // Opaque items are drawn now. Transparent ones wait in transparent_ until Render has drawn the
    // sky and the shadows.
    for (const Item& item : items) {
        if (item.call.blend == BlendMode::Opaque)
            device_->Draw(item.call);
        else
            transparent_.push_back(item.call);
    }
}

void Renderer::DrawShadows() {
    if (shadows_.empty()) return;
    std::vector<GpuVertex> vs;
    std::vector<uint32_t> is;
    // One flat quad per caster, gathered into a single mesh and draw. The uv runs from -1 to 1, so
    // (0, 0) is the centre of the patch.
    for (const ShadowCaster& s : shadows_) {
        const float r = s.radius;
        const glm::vec4 c(1.0f);
        Quad(vs, is, Vertex(s.center + glm::vec3(-r, 0, r), {-1, -1}, c, 0),
             Vertex(s.center + glm::vec3(r, 0, r), {1, -1}, c, 0),
             Vertex(s.center + glm::vec3(r, 0, -r), {1, 1}, c, 0),
             Vertex(s.center + glm::vec3(-r, 0, -r), {-1, 1}, c, 0));
    }
    device_->UploadMesh(shadowMesh_, vs, is, true);
    DrawCall c;
    c.program = ProgramFor("Shadow");
    c.mesh = shadowMesh_;
    c.indexCount = static_cast<uint32_t>(is.size());
    c.blend = BlendMode::Alpha;
    c.depthWrite = false;
    c.cullBackFaces = false;
    device_->Draw(c);
}

void Renderer::DrawEffects(const Camera& camera) {
    const RenderRegistry& registry = world_.services().renderRegistry();
    if (!registry.particleSystems.size() && !registry.trails.size()) return;
    // Screen right and up in world space: the first two rows of the view matrix.
    const glm::mat4 view = camera.viewMatrix();
    // glm indexes the column first, so a row is read across three columns. The rows of a rotation
    // are the camera's axes in world space, which turns the quads towards the viewer.
    const glm::vec3 right(view[0][0], view[1][0], view[2][0]);
    const glm::vec3 up(view[0][1], view[1][1], view[2][1]);
    const glm::vec3 camPos = camera.transform().position();
    std::vector<GpuVertex> vs;
    std::vector<uint32_t> is;
    registry.particleSystems.ForEach([&](ParticleSystem& ps) {
        const float style = static_cast<float>(ps.particleStyle);
        for (const Particle& p : ps.particles()) {
            const float h = ps.SizeOf(p) * 0.5f;
            if (h <= 0.0f) continue;
            const glm::vec4 col = ps.ColorOf(p);
            const glm::vec3 at = ps.PositionOf(p);
            const float spin = ps.SpinOf(p);
            // Scaling by the half size here gives both axes their final length. For size 2 and a
            // quarter turn, cs is 0 and sn is 1, so ax becomes up and ay becomes -right.
            const float cs = std::cos(spin) * h, sn = std::sin(spin) * h;
            const glm::vec3 ax = right * cs + up * sn, ay = up * cs - right * sn;
            Quad(vs, is, Vertex(at - ax - ay, {0, 0}, col, style), Vertex(at + ax - ay, {1, 0}, col, style),
                 Vertex(at + ax + ay, {1, 1}, col, style), Vertex(at - ax + ay, {0, 1}, col, style));
        }
    });
    registry.trails.ForEach([&](TrailRenderer& t) {
        // A copy, because the moving head is appended below and must not end up among the trail's
        // recorded points.
        std::vector<TrailRenderer::Point> pts = t.points();
        if (pts.empty()) return;
        // Born now, the head has age 0 and so the full start width and colour; it closes the
        // stretch since the last recorded point.
        pts.push_back({t.head(), t.now()});
        if (pts.size() < 2) return;
        // Keeps the age division below from dividing by zero when the trail's time is 0.
        const float life = std::max(1e-3f, t.time);
        // Unit vector across the ribbon at point i, perpendicular to both the trail's direction
        // and the line to the camera. The direction spans the two neighbours, or one at the ends.
        // Coinciding points or a trail seen end-on give no usable cross product, so the screen's
        // right is taken.
        auto side = [&](size_t i) {
            const glm::vec3 dir =
                pts[std::min(i + 1, pts.size() - 1)].position - pts[i > 0 ? i - 1 : 0].position;
            glm::vec3 s = glm::cross(dir, camPos - pts[i].position);
            const float len = glm::length(s);
            return len > 1e-6f ? s / len : right;
        };
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            // Age as a share of the lifetime: a point 0.5 s old in a 2 s trail gives 0.25. With
            // widths from 0.4 down to 0 it is 0.3 wide, so w0 is 0.15 to either side.
            const float a0 = std::clamp((t.now() - pts[i].birth) / life, 0.0f, 1.0f);
            const float a1 = std::clamp((t.now() - pts[i + 1].birth) / life, 0.0f, 1.0f);
            const float w0 = (t.endWidth + (t.startWidth - t.endWidth) * (1.0f - a0)) * 0.5f;
            const float w1 = (t.endWidth + (t.startWidth - t.endWidth) * (1.0f - a1)) * 0.5f;
            const glm::vec4 c0 = t.endColor + (t.startColor - t.endColor) * (1.0f - a0);
            const glm::vec4 c1 = t.endColor + (t.startColor - t.endColor) * (1.0f - a1);
            // The next segment computes the same side vector for the point they share, so
            // neighbouring quads meet without a gap.
            const glm::vec3 s0 = side(i) * w0, s1 = side(i + 1) * w1;
            Quad(vs, is, Vertex(pts[i].position - s0, {0.5f, 0}, c0, 1),
                 Vertex(pts[i + 1].position - s1, {0.5f, 0}, c1, 1),
                 Vertex(pts[i + 1].position + s1, {0.5f, 1}, c1, 1),
                 Vertex(pts[i].position + s0, {0.5f, 1}, c0, 1));
        }
    });
    if (is.empty()) return;
    // Particles and trails go out as one mesh in registry order, not sorted by distance.
    device_->UploadMesh(effectsMesh_, vs, is, true);
    DrawCall c;
    c.program = ProgramFor("Particle");
    c.mesh = effectsMesh_;
    c.indexCount = static_cast<uint32_t>(is.size());
    c.blend = BlendMode::Alpha;
    c.depthWrite = false;
    c.cullBackFaces = false;
    device_->Draw(c);
}

// Draws a list right away, outside Render. It rebuilds the same uiBatch_ that Render uses.
void Renderer::DrawUi(const ui::DrawList& list) {
    if (list.commands.empty() || list.indices.empty()) return;
    uiBatch_.Build(list);
    DrawUiBatch(list);
}

// The list must be the one last given to uiBatch_.Build, because runs refer to its commands by
// index.
void Renderer::DrawUiBatch(const ui::DrawList& list) {
    if (uiBatch_.runs().empty()) return;
    device_->UploadMesh(uiMesh_, uiBatch_.vertices(), uiBatch_.indices(), true);
    const GpuHandle textured = ProgramFor("Ui"), plain = ProgramFor("UiPlain");
    for (const UiBatch::Run& run : uiBatch_.runs()) {
        const ui::DrawCommand& cmd = list.commands[run.command];
        DrawCall c;
        c.program = run.textured ? textured : plain;
        c.mesh = uiMesh_;
        c.firstIndex = run.firstIndex;
        c.indexCount = run.indexCount;
        c.texture = run.textured ? TextureFor(cmd.texture) : 0;
        c.blend = run.opaque ? BlendMode::Opaque : BlendMode::Alpha;
        // Depth plays no part in the UI: what is drawn later lies on top, so the runs must keep
        // their order.
        c.depthTest = false;
        c.depthWrite = false;
        c.cullBackFaces = false;
        if (cmd.clip) {
            c.scissor = true;
            // Rounds outwards, so pixels partly inside the clip are kept: 10.4 becomes 10 and 50.2
            // becomes 51.
            c.scissorRect = glm::ivec4(
                static_cast<int>(std::floor(cmd.clipRect.x)), static_cast<int>(std::floor(cmd.clipRect.y)),
                static_cast<int>(std::ceil(cmd.clipRect.z)), static_cast<int>(std::ceil(cmd.clipRect.w)));
        }
        device_->Draw(c);
    }
}

bool Renderer::ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) {
    // Reports the size of the last rendered frame, not a target size set since then. Before the
    // first frame the read fails.
    w = frameWidth_;
    h = frameHeight_;
    if (!frameDrawn_) return false;
    return device_->ReadPixels(w, h, rgba);
}

bool Renderer::SaveScreenshot(const std::string& path) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!ReadPixels(rgba, w, h)) {
        log::Error(
            "no screenshot written to {}: {}", path,
            device_->isNull() ? "nothing is drawn without graphics" : "the frame could not be read back");
        return false;
    }
    // PNG rows run top to bottom; the frame's run bottom to top.
    const size_t stride = static_cast<size_t>(w) * 4;
    std::vector<uint8_t> flipped(rgba.size());
    // With h = 3, output row 0 takes source row 2. A row is w * 4 bytes, so 400 for a width of
    // 100.
    for (int y = 0; y < h; ++y)
        std::copy_n(&rgba[static_cast<size_t>(h - 1 - y) * stride], stride,
                    &flipped[static_cast<size_t>(y) * stride]);
    // Blending leaves arbitrary alpha in the frame; without this, viewers would show parts of the
    // picture as see-through.
    for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    if (!stbi_write_png(path.c_str(), w, h, 4, flipped.data(), static_cast<int>(stride))) {
        log::Error("no screenshot written to {}: the file could not be written", path);
        return false;
    }
    log::Info("screenshot written to {} ({}x{})", path, w, h);
    return true;
}

}  // namespace engine
