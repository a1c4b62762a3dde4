#pragma once
// The renderer: draws a world's frame through a render device (OpenGL, or the null device of the
// headless mode, which runs the very same code and draws nothing).
//
// It runs as the World's FramePhase::Render hook (Attach): after every Update, LateUpdate and
// sequence of the frame, so it sees where everything ended up; the window host then presents.
// One frame, in order:
//   1. static renderers, merged per chunk and material with hidden faces removed and alike faces
//      merged (StaticBatcher), nearest first; then a flush, so the rasteriser starts on them
//      while the rest of the frame is prepared;
//   2. moving renderers, one draw per sub-mesh, sorted by program and material;
//   in both, faces along an axis that the camera sees from behind are not sent (FacingGroups),
//   a batch or sub-mesh still takes one draw (several index ranges where it shows several runs);
//   3. the sky gradient at the far plane, filling only what nothing covered and writing the far
//      plane's depth there (so every pixel's depth is written each frame); bands the ground
//      fills everywhere are left out;
//   4. soft round contact shadows under moving renderers, one draw; moving transparent ones;
//   5. particles and trails, camera-facing, one draw;
//   the scene leaves out the rows of the screen that the provider's opaque UI covers from side
//   to side (its draw list is pulled and batched before step 1);
//   6. the UI: the provider's draw list, then any list handed to DrawUi during the frame's
//      later Render hooks. DrawUi draws at once, on top of what is there; triangles that can
//      only show one colour of their texture are drawn plain (see UiBatch).
// Screenshots read the frame back before it is presented.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gfx/facing_groups.hpp"
#include "platform/gfx/render_device.hpp"
#include "platform/gfx/static_batcher.hpp"
#include "platform/gfx/ui_batch.hpp"
#include "platform/ui/draw_list.hpp"

namespace engine {

class World;
class Camera;
class GfxAssets;
class Mesh;

// A soft round shadow on the ground under a moving object.
struct ShadowCaster {
    glm::vec3 center{0.0f};
    float radius = 0.5f;
};

class Renderer {
public:
    struct Settings {
        // Off: every renderer is drawn on its own with all its faces (the baseline the
        // benchmark compares against).
        bool mergeStatic = true;
        bool cullHiddenFaces = true;
        // Objects outside the view are skipped.
        bool frustumCulling = true;
        // The game's cameras always look down on the world: static faces pointing straight
        // down can never be seen and are left out of the batches.
        bool cameraAlwaysAbove = true;
        // Flat faces of grid-placed static pieces that look alike merge into larger rectangles.
        bool mergeFaces = true;
        // Rows of the screen that opaque UI covers from side to side are not drawn under it.
        bool skipSceneUnderOpaqueUi = true;
        // For measuring a frame against what no frame of its view can do without: only the
        // ground (the static batches larger than a chunk), the sky and the UI are drawn.
        bool floorOnly = false;
    };

    Renderer(World& world, std::unique_ptr<IRenderDevice> device);
    Renderer(World& world, std::unique_ptr<IRenderDevice> device, Settings settings);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws every frame from the world's Render phase until the renderer goes.
    void Attach();
    void Detach();

    // Draws one frame now, at the screen's size (or the size set below).
    void Render();
    // Draws a UI draw list on top of the frame drawn so far.
    void DrawUi(const ui::DrawList& list);
    // Pulled at the start of every Render and drawn at its end; null or an empty list draws
    // nothing.
    void SetUiProvider(std::function<const ui::DrawList*()> provider) { uiProvider_ = std::move(provider); }

    // Pixels of the frame drawn last (rows bottom to top, RGBA8); false on the null device.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);
    // Writes the frame drawn last as a PNG; false (with a developer line) when it cannot.
    bool SaveScreenshot(const std::string& path);

    // A fixed target size (0, 0: follow the screen).
    void SetTargetSize(int width, int height) { targetWidth_ = width, targetHeight_ = height; }
    int width() const;
    int height() const;

    IRenderDevice& device() { return *device_; }
    const FrameStats& lastFrameStats() const { return lastStats_; }
    const StaticBatcher& batcher() const { return batcher_; }
    Settings& settings() { return settings_; }
    bool isNull() const { return device_->isNull(); }

    // The renderer attached to a world (null when none is).
    static Renderer* Of(const World& world);

private:
    struct GpuMeshEntry {
        std::weak_ptr<const Mesh> mesh;
        uint64_t version = 0;
        GpuHandle handle = 0;
        std::vector<std::pair<uint32_t, uint32_t>> ranges;  // first index and count per sub-mesh
        std::vector<FacingGroups> facing;                   // per sub-mesh
    };
    struct Program {
        GpuHandle handle = 0;
    };

    GpuHandle ProgramFor(const std::string& programName);
    GpuHandle ProgramForMaterial(const Material& material);
    const GpuMeshEntry* Upload(const std::shared_ptr<Mesh>& mesh);
    GpuHandle TextureFor(const std::shared_ptr<const Texture2D>& image);
    FacingView View(const Camera& camera) const;
    void DrawSky();
    void DrawStatic(const class Frustum& frustum, const Camera* camera);
    void DrawMoving(const class Frustum& frustum, const Camera* camera);
    void DrawShadows();
    void DrawEffects(const Camera& camera);
    void ForgetStaleMeshes();
    // Draws the list uiBatch_ was last built from.
    void DrawUiBatch(const ui::DrawList& list);

    World& world_;
    std::unique_ptr<IRenderDevice> device_;
    Settings settings_;
    StaticBatcher batcher_;
    GfxAssets& assets_;
    int hookId_ = 0;
    int targetWidth_ = 0, targetHeight_ = 0;
    int frameWidth_ = 0, frameHeight_ = 0;
    bool frameDrawn_ = false;
    FrameUniforms frame_;
    FrameStats lastStats_;
    std::function<const ui::DrawList*()> uiProvider_;

    std::map<std::string, GpuHandle> programs_;
    std::map<std::string, bool> reportedShaders_;
    std::map<const Mesh*, GpuMeshEntry> meshes_;
    struct TextureEntry {
        std::weak_ptr<const Texture2D> image;
        uint64_t version = 0;
        GpuHandle handle = 0;
    };
    std::map<const Texture2D*, TextureEntry> textures_;
    GpuHandle skyMesh_ = 0, shadowMesh_ = 0, effectsMesh_ = 0, uiMesh_ = 0;
    std::vector<ShadowCaster> shadows_;
    std::vector<std::pair<uint32_t, uint32_t>> visibleRanges_;  // scratch
    std::vector<DrawCall> transparent_;                         // moving, blended: drawn after the sky
    // The moving objects' draws of the frame, sorted before they go out.
    struct MovingItem {
        GpuHandle program;
        const Material* material;
        DrawCall call;
    };
    std::vector<MovingItem> moving_;
    std::unordered_map<const Material*, MaterialUniforms> frameMaterials_;  // this frame's, by material
    UiBatch uiBatch_;
    uint64_t frameCount_ = 0;
};

}  // namespace engine
