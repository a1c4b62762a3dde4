#pragma once
// What the renderer asks of a graphics backend. The renderer decides what to draw and in which
// order; a device only keeps buffers, programs and textures and executes draw calls.
// GlRenderDevice runs it on OpenGL; NullRenderDevice accepts everything and draws nothing (the
// headless mode and the tests), so both modes run the same frame code.

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/material.hpp"

namespace engine {

using GpuHandle = uint32_t;  // 0: none

// The one vertex layout of every mesh the renderer uploads.
struct GpuVertex {
    glm::vec3 position;
    glm::vec3 normal;
    uint32_t color;  // RGBA8, red in the lowest byte
    glm::vec2 uv;
    float occlusion;
};
static_assert(sizeof(GpuVertex) == 40);

inline uint32_t PackColor(const glm::vec4& c) {
    auto b = [](float v) {
        return static_cast<uint32_t>(v <= 0.0f ? 0 : v >= 1.0f ? 255 : v * 255.0f + 0.5f);
    };
    return b(c.r) | b(c.g) << 8 | b(c.b) << 16 | b(c.a) << 24;
}

// Values shared by every draw of a frame.
struct FrameUniforms {
    glm::mat4 viewProjection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    glm::vec3 cameraForward{0.0f, 0.0f, 1.0f};
    glm::vec3 lightDirection{0.0f, -1.0f, 0.0f};  // the way the light travels
    glm::vec4 lightColor{1.0f};
    glm::vec4 skyTop{1.0f}, skyHorizon{1.0f}, skyBottom{1.0f};
    glm::vec2 fog{0.0f};  // start, end; end <= start: none
    glm::vec2 viewport{1.0f};
    float time = 0.0f;
};

// Values of one material, as the shaders name them.
struct MaterialUniforms {
    glm::vec4 litColor{1.0f}, shadowColor{0.6f, 0.6f, 0.7f, 1.0f}, specColor{1.0f}, rimColor{1.0f};
    glm::vec4 color{1.0f};
    float specStart = 0.9f, specEnd = 1.0f, specStrength = 0.0f;
    float rimStart = 0.6f, rimEnd = 1.0f, rimStrength = 0.0f;
    static MaterialUniforms From(const Material& m);
};

enum class BlendMode : uint8_t { Opaque, Alpha };

struct IndexRange {
    uint32_t first = 0, count = 0;
};

struct DrawCall {
    static constexpr int kMoreRanges = 3;

    GpuHandle program = 0;
    GpuHandle mesh = 0;
    GpuHandle texture = 0;  // bound to unit 0 as "_MainTex"; 0: plain white
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    // Further index ranges of the same mesh drawn alike, in one call where the backend can.
    IndexRange more[kMoreRanges];
    uint8_t moreCount = 0;
    glm::mat4 model{1.0f};
    const MaterialUniforms* material = nullptr;
    const void* materialKey = nullptr;  // same key and version: uniforms already set
    uint64_t materialVersion = 0;
    BlendMode blend = BlendMode::Opaque;
    bool depthTest = true;
    bool depthWrite = true;
    bool cullBackFaces = true;
    bool scissor = false;
    glm::ivec4 scissorRect{0};  // x, y, width, height in pixels from the bottom left
};

struct FrameStats {
    uint64_t drawCalls = 0;
    uint64_t triangles = 0;
    uint64_t meshUploads = 0;
};

class IRenderDevice {
public:
    virtual ~IRenderDevice() = default;
    virtual bool isNull() const = 0;
    // "OpenGL 4.5 (llvmpipe)" and such, for the start-up line.
    virtual std::string description() const = 0;

    virtual GpuHandle CreateMesh() = 0;
    virtual void UploadMesh(GpuHandle mesh, const std::vector<GpuVertex>& vertices,
                            const std::vector<uint32_t>& indices, bool dynamic) = 0;
    virtual void DestroyMesh(GpuHandle mesh) = 0;
    // A linked program, or 0 with `error` holding the compiler's or linker's message.
    virtual GpuHandle CreateProgram(const std::string& vertexSource, const std::string& fragmentSource,
                                    std::string& error) = 0;
    // Uploads into `texture` (0: a new one) and returns it.
    virtual GpuHandle UploadTexture(GpuHandle texture, const Texture2D& image) = 0;
    virtual void DestroyTexture(GpuHandle texture) = 0;

    // Starts a frame of the given pixel size: viewport set, colour and depth cleared.
    virtual void BeginFrame(int width, int height, const FrameUniforms& frame) = 0;
    virtual void Draw(const DrawCall& call) = 0;
    // Keeps the draws that follow and have no scissor of their own inside `area` (x, y, width,
    // height in pixels from the bottom left) until it is set again; a width of 0 lifts it. The
    // renderer leaves out of the scene what opaque UI covers from side to side. Set it before
    // BeginFrame: the frame's depth buffer starts right for the area.
    virtual void SetSceneArea(const glm::ivec4& area) { (void)area; }
    // The pixels drawn so far this frame, rows bottom to top, RGBA8; false without pixels.
    virtual bool ReadPixels(int width, int height, std::vector<uint8_t>& rgba) = 0;
    // Waits until every draw has finished (benchmarks time whole frames with it).
    virtual void Finish() = 0;
    // Hands the draws issued so far to the GPU without waiting.
    virtual void Flush() {}
    // The version line and precision the shader bodies are compiled with.
    virtual std::string shaderPrelude() const = 0;

    FrameStats stats;
};

class NullRenderDevice : public IRenderDevice {
public:
    bool isNull() const override { return true; }
    std::string description() const override { return "no graphics (null backend)"; }
    GpuHandle CreateMesh() override { return ++next_; }
    void UploadMesh(GpuHandle, const std::vector<GpuVertex>&, const std::vector<uint32_t>&, bool) override {
        ++stats.meshUploads;
    }
    void DestroyMesh(GpuHandle) override {}
    GpuHandle CreateProgram(const std::string&, const std::string&, std::string&) override { return ++next_; }
    GpuHandle UploadTexture(GpuHandle t, const Texture2D&) override { return t ? t : ++next_; }
    void DestroyTexture(GpuHandle) override {}
    void BeginFrame(int, int, const FrameUniforms&) override {}
    void Draw(const DrawCall& call) override {
        ++stats.drawCalls;
        stats.triangles += call.indexCount / 3;
        for (int i = 0; i < call.moreCount; ++i) stats.triangles += call.more[i].count / 3;
    }
    bool ReadPixels(int, int, std::vector<uint8_t>&) override { return false; }
    void Finish() override {}
    std::string shaderPrelude() const override { return {}; }

private:
    GpuHandle next_ = 0;
};

struct GlDeviceOptions {
    // How the depth buffer starts each frame. Clearing it is close to free on graphics hardware
    // but is a full pass over the buffer on a software rasteriser, costing more than the ground
    // that covers the screen. There, frames take turns between the two halves of the depth
    // range (the second half reversed), so whatever the previous frame left is always behind
    // anything this frame draws and no clear is needed. Every pixel's depth must then be
    // written every frame: the renderer's sky writes the far plane wherever nothing else did.
    enum class DepthReuse { Auto, Always, Never };
    DepthReuse depthReuse = DepthReuse::Auto;  // Auto: on software rasterisers only
};

// An OpenGL device on the context current on this thread (3.3 core or ES 3.0); null when
// there is none or it is too old.
std::unique_ptr<IRenderDevice> CreateGlRenderDevice(std::string& problem,
                                                    const GlDeviceOptions& options = {});

}  // namespace engine
