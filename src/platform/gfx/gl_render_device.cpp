// The OpenGL device: buffers, programs and textures on the context current on this thread.
// Works on desktop GL 3.3 core and on GL ES 3.0; the shader prelude follows the context.

#include <epoxy/gl.h>

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>
#include <map>
#include <string>

#include "platform/gfx/render_device.hpp"

namespace engine {

// Reads a material's named properties into the fixed struct that SetMaterialUniforms sends. A
// property the material lacks keeps the struct's default: colours are written only after HasColor,
// and numbers pass the present value as the fallback.
MaterialUniforms MaterialUniforms::From(const Material& m) {
    MaterialUniforms u;
    auto color = [&](const char* name, glm::vec4& out) {
        if (m.HasColor(name)) out = m.GetColor(name);
    };
    color("_LitColor", u.litColor);
    color("_ShadowColor", u.shadowColor);
    color("_SpecColor", u.specColor);
    color("_RimColor", u.rimColor);
    color("_Color", u.color);
    u.specStart = m.GetFloat("_SpecStart", u.specStart);
    u.specEnd = m.GetFloat("_SpecEnd", u.specEnd);
    u.specStrength = m.GetFloat("_SpecStrength", u.specStrength);
    u.rimStart = m.GetFloat("_RimStart", u.rimStart);
    u.rimEnd = m.GetFloat("_RimEnd", u.rimEnd);
    u.rimStrength = m.GetFloat("_RimStrength", u.rimStrength);
    return u;
}

namespace {

// Indexes both kUniformNames and Program::loc, so the enum and the names must keep the same order.
// A value inserted here without its name at the same place shifts the later uniforms onto wrong
// locations. kUniformCount stays last because it sizes both arrays.
enum Uniform {
    kModel,
    kViewProj,
    kCameraPos,
    kLightDir,
    kLightColor,
    kSkyTop,
    kSkyHorizon,
    kSkyBottom,
    kFog,
    kViewport,
    kTime,
    kLitColor,
    kShadowColor,
    kSpecColor,
    kRimColor,
    kColor,
    kSpecStart,
    kSpecEnd,
    kSpecStrength,
    kRimStart,
    kRimEnd,
    kRimStrength,
    kMainTex,
    kUniformCount
};
// Too many names fail to compile, but too few compile and leave null pointers at the end, which
// would reach glGetUniformLocation.
const char* const kUniformNames[kUniformCount] = {
    "u_model",       "u_viewProj",  "u_cameraPos", "u_lightDir",   "u_lightColor", "u_skyTop",
    "u_skyHorizon",  "u_skyBottom", "u_fog",       "u_viewport",   "u_time",       "_LitColor",
    "_ShadowColor",  "_SpecColor",  "_RimColor",   "_Color",       "_SpecStart",   "_SpecEnd",
    "_SpecStrength", "_RimStart",   "_RimEnd",     "_RimStrength", "_MainTex"};

// A linked program and a record of what was last sent to it. GL keeps uniform values in each
// program object, so this record has to be kept per program as well.
struct Program {
    GLuint id = 0;
    // Filled by CreateProgram after linking; -1 marks a uniform the program does not use, and the
    // setters skip it.
    GLint loc[kUniformCount];
    uint64_t frameSerial = 0;
    // Compared for identity only, not dereferenced here. Null means no known material is loaded,
    // so the next draw that carries one sends it.
    const void* materialKey = nullptr;
    uint64_t materialVersion = 0;
};

// Plain GL names: copying the struct copies numbers, and nothing is released until Free is called
// on it.
struct MeshBuffers {
    GLuint vao = 0, vbo = 0, ibo = 0;
};

// Works for shaders and programs, which GL queries through different functions. The reported
// length includes the closing zero, so trailing zeros and newlines are trimmed; with no log the
// one-character buffer is trimmed to an empty string.
std::string ShaderLog(GLuint shader, bool program) {
    GLint len = 0;
    program ? glGetProgramiv(shader, GL_INFO_LOG_LENGTH, &len)
            : glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
    std::string text(static_cast<size_t>(len > 0 ? len : 1), '\0');
    program ? glGetProgramInfoLog(shader, len, nullptr, text.data())
            : glGetShaderInfoLog(shader, len, nullptr, text.data());
    while (!text.empty() && (text.back() == '\0' || text.back() == '\n')) text.pop_back();
    return text;
}

// Returns 0 on failure, with the stage and compiler log in `error` and the shader object already
// deleted. On success the caller owns the shader.
GLuint Compile(GLenum kind, const std::string& source, std::string& error) {
    GLuint s = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") +
                ShaderLog(s, false);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Rasterisers that run on the CPU, where a depth clear is a pass over the whole buffer.
bool IsSoftwareRasteriser(const std::string& renderer) {
    // Looks for the name anywhere in the renderer string, because drivers add details after it;
    // the match is case-sensitive.
    for (const char* name : {"llvmpipe", "softpipe", "SwiftShader"})
        if (renderer.find(name) != std::string::npos) return true;
    return false;
}

// What the last frame drawn on this thread's context covered with depth (x, y, width, height).
// Devices sharing a window draw on its thread, so they learn here what the others left.
thread_local glm::ivec4 lastDepthArea{0};

// Whether rectangle a lies wholly within b, touching edges included. For example (10, 10, 100, 50)
// is inside (0, 0, 200, 100), as 110 <= 200 and 60 <= 100.
bool Inside(const glm::ivec4& a, const glm::ivec4& b) {
    return a.x >= b.x && a.y >= b.y && a.x + a.z <= b.x + b.z && a.y + a.w <= b.y + b.w;
}

// Owns the GL objects behind the handles it gives out and mirrors the GL state it sets, to skip
// repeated calls. The same context must be current for construction, every GL call and
// destruction. BeginFrame comes before a frame's draws, since it brings the mirrors in line with
// the context.
class GlRenderDevice final : public IRenderDevice {
public:
    explicit GlRenderDevice(const GlDeviceOptions& options) {
        es_ = !epoxy_is_desktop_gl();
        version_ = epoxy_gl_version();
        const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        // epoxy gives the version as major times ten plus minor, so 33 is written as "3.3".
        description_ = std::string(es_ ? "OpenGL ES " : "OpenGL ") + std::to_string(version_ / 10) + "." +
                       std::to_string(version_ % 10) + " (" + (renderer ? renderer : "?") + ")";
        // Always forces reuse, Auto picks it only on a CPU rasteriser, and any other setting
        // clears depth each frame.
        reuseDepth_ = options.depthReuse == GlDeviceOptions::DepthReuse::Always ||
                      (options.depthReuse == GlDeviceOptions::DepthReuse::Auto &&
                       IsSoftwareRasteriser(renderer ? renderer : ""));
        // One opaque white pixel, bound by Draw when a call has no known texture, so that a shader
        // multiplying by the texture keeps its own colour.
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        const uint32_t px = 0xffffffffu;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &px);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    ~GlRenderDevice() override {
        for (auto& [h, m] : meshes_) Free(m);
        for (auto& [h, p] : programs_) glDeleteProgram(p.id);
        for (auto& [h, t] : textures_) glDeleteTextures(1, &t);
        glDeleteTextures(1, &white_);
    }

    bool isNull() const override { return false; }
    std::string description() const override { return description_; }
    std::string shaderPrelude() const override {
        // GLSL wants the version line before any other code, and ES fragment shaders have no
        // default float precision.
        return es_ ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    }

    // Sets up the vertex layout once; the buffers stay empty until UploadMesh. The vertex array
    // remembers the attribute pointers and the index buffer, so Draw only has to bind the array.
    // Locations 0 to 4 must match the inputs the shaders declare.
    GpuHandle CreateMesh() override {
        MeshBuffers m;
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        const GLsizei stride = sizeof(GpuVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(GpuVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(GpuVertex, normal)));
        glEnableVertexAttribArray(2);
        // Normalised bytes: 255 reaches the shader as 1.0 and 128 as about 0.502.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(GpuVertex, color)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(GpuVertex, uv)));
        glEnableVertexAttribArray(4);
        glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(GpuVertex, occlusion)));
        glBindVertexArray(0);
        // Meshes, programs and textures draw from one counter, which is raised before use, so
        // numbering starts at 1 and 0 can mean "none".
        meshes_[++next_] = m;
        return next_;
    }

    // Replaces the whole contents of a mesh; an unknown handle is ignored and not counted in the
    // statistics.
    void UploadMesh(GpuHandle mesh, const std::vector<GpuVertex>& vertices,
                    const std::vector<uint32_t>& indices, bool dynamic) override {
        auto it = meshes_.find(mesh);
        if (it == meshes_.end()) return;
        MeshBuffers& m = it->second;
        ++stats.meshUploads;
        const GLenum usage = dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
        // The index buffer binding belongs to the bound vertex array. Without this, binding the
        // index buffer below would replace that of the mesh drawn last.
        glBindVertexArray(0);
        const size_t vb = vertices.size() * sizeof(GpuVertex), ib = indices.size() * sizeof(uint32_t);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        // Every upload gets fresh storage, dynamic ones included: writing into storage the
        // rasteriser may still be reading for an earlier frame would make the driver wait for
        // it, and frames would no longer overlap.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vb), vertices.data(), usage);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ib), indices.data(), usage);
    }

    void DestroyMesh(GpuHandle mesh) override {
        auto it = meshes_.find(mesh);
        if (it == meshes_.end()) return;
        Free(it->second);
        meshes_.erase(it);
    }

    // Returns 0 on failure with the reason in `error`, having deleted whatever was created on the
    // way.
    GpuHandle CreateProgram(const std::string& vs, const std::string& fs, std::string& error) override {
        GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
        if (!v) return 0;
        GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
        if (!f) {
            glDeleteShader(v);
            return 0;
        }
        Program p;
        p.id = glCreateProgram();
        glAttachShader(p.id, v);
        glAttachShader(p.id, f);
        glLinkProgram(p.id);
        // The linked program no longer needs them by name; GL only marks attached shaders for
        // deletion and frees them along with the program.
        glDeleteShader(v);
        glDeleteShader(f);
        GLint ok = 0;
        glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
        if (!ok) {
            error = "link: " + ShaderLog(p.id, true);
            glDeleteProgram(p.id);
            return 0;
        }
        // Locations exist only after a successful link.
        for (int i = 0; i < kUniformCount; ++i) p.loc[i] = glGetUniformLocation(p.id, kUniformNames[i]);
        programs_[++next_] = p;
        return next_;
    }

    // Replaces the image of a known handle and returns that handle; for an unknown one, 0
    // included, it makes a new texture. Callers must keep the returned value.
    GpuHandle UploadTexture(GpuHandle texture, const Texture2D& image) override {
        GLuint id = 0;
        auto it = textures_.find(texture);
        if (it != textures_.end()) {
            id = it->second;
        } else {
            glGenTextures(1, &id);
            texture = ++next_;
            textures_[texture] = id;
        }
        glBindTexture(GL_TEXTURE_2D, id);
        // One-channel rows are packed without padding: at width 5 a row has 5 bytes, while GL's
        // default alignment of 4 would step 8.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const bool ok = image.complete();
        const uint32_t magenta = 0xffff00ffu;
        if (ok && image.whiteWithAlpha()) {
            // One channel on the GPU as well; the sampler reads it as white of that alpha.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, image.width, image.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                         image.alpha.data());
            const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
            for (int c = 0; c < 4; ++c) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R + c, swizzle[c]);
        } else {
            // An incomplete image becomes a single pixel. On a little-endian machine 0xffff00ff is
            // stored as the bytes ff 00 ff ff, which is opaque magenta.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, ok ? image.width : 1, ok ? image.height : 1, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, ok ? static_cast<const void*>(image.rgba.data()) : &magenta);
            // A texture handle can change form when its image is replaced.
            const GLint identity[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
            for (int c = 0; c < 4; ++c) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R + c, identity[c]);
        }
        // The default minifying filter expects mipmaps, and none are uploaded, so the texture
        // would be incomplete without this.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return texture;
    }

    void DestroyTexture(GpuHandle texture) override {
        auto it = textures_.find(texture);
        if (it == textures_.end()) return;
        glDeleteTextures(1, &it->second);
        textures_.erase(it);
    }

    // Starts a frame on the window's framebuffer and puts GL into a known state, whatever the last
    // frame or another device on this context left behind.
    void BeginFrame(int width, int height, const FrameUniforms& frame) override {
        frame_ = frame;
        // Makes every program's recorded serial out of date, so each gets the new frame's uniforms
        // at its first draw.
        ++frameSerial_;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        // Clearing obeys both the scissor and the depth mask, so both are reset before StartDepth;
        // a last draw without depth writes would otherwise turn the clear into nothing.
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        // Colour is not cleared: the renderer's sky pass covers every pixel nothing else did.
        StartDepth(width, height);
        glEnable(GL_DEPTH_TEST);
        glFrontFace(GL_CCW);
        glCullFace(GL_BACK);
        // From here each mirror is set together with the GL state it stands for, as ApplyState
        // calls GL only when the two differ.
        blend_ = BlendMode::Opaque;
        glDisable(GL_BLEND);
        depthTest_ = true;
        depthWrite_ = true;
        cull_ = false;
        glDisable(GL_CULL_FACE);
        scissor_ = false;
        // Forces a glUseProgram at the first draw, since something else may have changed the
        // program in use.
        currentProgram_ = 0;
    }

    // Draws one mesh range and any extra ranges with the same state. A call with an unknown
    // program or mesh, or an empty first range, is dropped entirely, its extra ranges included.
    void Draw(const DrawCall& call) override {
        auto pit = programs_.find(call.program);
        auto mit = meshes_.find(call.mesh);
        if (pit == programs_.end() || mit == meshes_.end() || call.indexCount == 0) return;
        Program& p = pit->second;
        ApplyState(call);
        // Must come before the uniforms, because glUniform calls act on the program in use.
        if (currentProgram_ != p.id) {
            glUseProgram(p.id);
            currentProgram_ = p.id;
        }
        // Also clears the material key, so it has to run before the material check that follows.
        if (p.frameSerial != frameSerial_) SetFrameUniforms(p);
        // Skips the upload while key and version are unchanged. An edited material needs a new
        // version to be noticed, and a call without a key is sent every time.
        if (call.material && (p.materialKey != call.materialKey ||
                              p.materialVersion != call.materialVersion || !call.materialKey)) {
            SetMaterialUniforms(p, *call.material);
            p.materialKey = call.materialKey;
            p.materialVersion = call.materialVersion;
        }
        if (p.loc[kModel] >= 0) glUniformMatrix4fv(p.loc[kModel], 1, GL_FALSE, glm::value_ptr(call.model));
        if (p.loc[kMainTex] >= 0) {
            glActiveTexture(GL_TEXTURE0);
            auto tit = textures_.find(call.texture);
            glBindTexture(GL_TEXTURE_2D, tit != textures_.end() ? tit->second : white_);
            glUniform1i(p.loc[kMainTex], 0);
        }
        glBindVertexArray(mit->second.vao);
        // With an index buffer bound, GL reads the pointer as a byte offset: first index 6 becomes
        // 24.
        auto offset = [](uint32_t first) {
            return reinterpret_cast<const void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t));
        };
        ++stats.drawCalls;
        stats.triangles += call.indexCount / 3;
        if (!call.moreCount) {
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(call.indexCount), GL_UNSIGNED_INT,
                           offset(call.firstIndex));
            return;
        }
        GLsizei counts[DrawCall::kMoreRanges + 1] = {static_cast<GLsizei>(call.indexCount)};
        const void* offsets[DrawCall::kMoreRanges + 1] = {offset(call.firstIndex)};
        // Limits the ranges to what the arrays hold, whatever moreCount says.
        const int ranges = 1 + std::min<int>(call.moreCount, DrawCall::kMoreRanges);
        for (int i = 1; i < ranges; ++i) {
            counts[i] = static_cast<GLsizei>(call.more[i - 1].count);
            offsets[i] = offset(call.more[i - 1].first);
            stats.triangles += call.more[i - 1].count / 3;
        }
        // Desktop GL takes them in one call (validated once); ES 3.0 has no multi-draw.
        if (!es_) {
            glMultiDrawElements(GL_TRIANGLES, counts, GL_UNSIGNED_INT, offsets, ranges);
        } else {
            for (int i = 0; i < ranges; ++i)
                glDrawElements(GL_TRIANGLES, counts[i], GL_UNSIGNED_INT, offsets[i]);
        }
    }

    // Reads from the window's framebuffer, bottom row first as GL counts it, four bytes per pixel:
    // 200 by 100 gives 80000 bytes.
    bool ReadPixels(int width, int height, std::vector<uint8_t>& rgba) override {
        if (width <= 0 || height <= 0) return false;
        rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return glGetError() == GL_NO_ERROR;
    }

    // A width of 0 or less means the whole frame. Set it before BeginFrame, which records the area
    // for the next frame's depth; ApplyState reads it again at each draw.
    void SetSceneArea(const glm::ivec4& area) override { area_ = area; }
    // Waits until the GPU is done, whereas Flush only hands over the queued commands.
    void Finish() override { glFinish(); }
    void Flush() override { glFlush(); }

private:
    // Clears the depth buffer, or (see GlDeviceOptions) takes the other half of the depth range
    // from the one the previous frame drew with. Which half that was is read from the context,
    // so devices sharing a window take their turns correctly; anything else (a new or resized
    // buffer, another depth range) starts from a clear.
    void StartDepth(int width, int height) {
        bool clear = true;
        reversedDepth_ = false;
        // Pixels outside the last frame's area hold older depths, from either half: a frame
        // reaching beyond that area starts from a clear.
        const glm::ivec4 area = area_.z > 0 ? area_ : glm::ivec4(0, 0, width, height);
        // Compared before being overwritten, and recorded even when this device clears, so that
        // the next device on the thread sees the latest area. The initial zero area contains no
        // real frame, which makes the first one clear.
        const bool withinLast = Inside(area, lastDepthArea);
        lastDepthArea = area;
        if (reuseDepth_ && width == depthWidth_ && height == depthHeight_ && withinLast) {
            GLfloat range[2] = {0.0f, 1.0f};
            glGetFloatv(GL_DEPTH_RANGE, range);
            // Only the two ranges set below, 0 to 0.5 and 1 to 0.5, show that the last frame used
            // a half; the full range 0 to 1 fails the test. Since 0.5 is exact in floating point,
            // equality works.
            if (range[1] == 0.5f && (range[0] == 0.0f || range[0] == 1.0f)) {
                clear = false;
                // After a frame in 0 to 0.5, this one runs from 1 (near) to 0.5 (far) and passes
                // on greater or equal, so every old depth loses. The frame after that goes back to
                // 0 to 0.5 with less or equal and beats the upper half in the same way.
                reversedDepth_ = range[0] == 0.0f;
            }
        }
        depthWidth_ = width;
        depthHeight_ = height;
        // Stencil goes with depth: clearing all of a packed depth-stencil buffer is a plain fill.
        if (clear) glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        // After a clear, which fills depth with GL's default of 1, a reusing device starts in the
        // lower half and one that does not reuse takes the full range.
        const float nearEnd = reuseDepth_ ? (reversedDepth_ ? 1.0f : 0.0f) : 0.0f;
        const float farEnd = reuseDepth_ ? 0.5f : 1.0f;
        es_ ? glDepthRangef(nearEnd, farEnd) : glDepthRange(nearEnd, farEnd);
        // The reversed half puts nearer things at greater depths.
        glDepthFunc(reversedDepth_ ? GL_GEQUAL : GL_LEQUAL);
    }

    static void Free(MeshBuffers& m) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        glDeleteVertexArrays(1, &m.vao);
    }

    // Brings GL to the state a draw asks for, touching only what differs from the mirrors.
    void ApplyState(const DrawCall& c) {
        if (c.blend != blend_) {
            blend_ = c.blend;
            if (blend_ == BlendMode::Alpha) {
                glEnable(GL_BLEND);
                // Alpha has its own factors so that an opaque target stays opaque: source 0.5 over
                // 1 gives 0.5 + 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            } else {
                glDisable(GL_BLEND);
            }
        }
        if (c.depthTest != depthTest_) {
            depthTest_ = c.depthTest;
            depthTest_ ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
        }
        if (c.depthWrite != depthWrite_) {
            depthWrite_ = c.depthWrite;
            glDepthMask(depthWrite_ ? GL_TRUE : GL_FALSE);
        }
        if (c.cullBackFaces != cull_) {
            cull_ = c.cullBackFaces;
            cull_ ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
        }
        // A draw's own scissor, else the scene area, else none.
        const glm::ivec4* rect = c.scissor ? &c.scissorRect : area_.z > 0 ? &area_ : nullptr;
        if ((rect != nullptr) != scissor_) {
            scissor_ = rect != nullptr;
            scissor_ ? glEnable(GL_SCISSOR_TEST) : glDisable(GL_SCISSOR_TEST);
        }
        // Set on each draw, as the rectangle can change while the test stays enabled.
        if (rect) glScissor(rect->x, rect->y, rect->z, rect->w);
    }

    // Sends the stored frame values to a program the first time it draws in a frame; the program
    // must already be in use.
    void SetFrameUniforms(Program& p) {
        p.frameSerial = frameSerial_;
        const FrameUniforms& f = frame_;
        if (p.loc[kViewProj] >= 0)
            glUniformMatrix4fv(p.loc[kViewProj], 1, GL_FALSE, glm::value_ptr(f.viewProjection));
        auto v3 = [&](int u, const glm::vec3& v) {
            if (p.loc[u] >= 0) glUniform3fv(p.loc[u], 1, glm::value_ptr(v));
        };
        auto v4 = [&](int u, const glm::vec4& v) {
            if (p.loc[u] >= 0) glUniform4fv(p.loc[u], 1, glm::value_ptr(v));
        };
        v3(kCameraPos, f.cameraPosition);
        v3(kLightDir, f.lightDirection);
        v4(kLightColor, f.lightColor);
        v4(kSkyTop, f.skyTop);
        v4(kSkyHorizon, f.skyHorizon);
        v4(kSkyBottom, f.skyBottom);
        if (p.loc[kFog] >= 0) glUniform2fv(p.loc[kFog], 1, glm::value_ptr(f.fog));
        if (p.loc[kViewport] >= 0) glUniform2fv(p.loc[kViewport], 1, glm::value_ptr(f.viewport));
        if (p.loc[kTime] >= 0) glUniform1f(p.loc[kTime], f.time);
        // Makes the material go out again in each new frame, even with the same key and version.
        p.materialKey = nullptr;
    }

    // Leaves the key and version to Draw, which records them after this returns.
    void SetMaterialUniforms(const Program& p, const MaterialUniforms& m) {
        auto v4 = [&](int u, const glm::vec4& v) {
            if (p.loc[u] >= 0) glUniform4fv(p.loc[u], 1, glm::value_ptr(v));
        };
        auto f1 = [&](int u, float v) {
            if (p.loc[u] >= 0) glUniform1f(p.loc[u], v);
        };
        v4(kLitColor, m.litColor);
        v4(kShadowColor, m.shadowColor);
        v4(kSpecColor, m.specColor);
        v4(kRimColor, m.rimColor);
        v4(kColor, m.color);
        f1(kSpecStart, m.specStart);
        f1(kSpecEnd, m.specEnd);
        f1(kSpecStrength, m.specStrength);
        f1(kRimStart, m.rimStart);
        f1(kRimEnd, m.rimEnd);
        f1(kRimStrength, m.rimStrength);
    }

    bool es_ = false;
    bool reuseDepth_ = false, reversedDepth_ = false;
    // Size at the last StartDepth; a different size means a clear.
    int depthWidth_ = 0, depthHeight_ = 0;
    int version_ = 0;
    std::string description_;
    GpuHandle next_ = 0;
    std::map<GpuHandle, MeshBuffers> meshes_;
    std::map<GpuHandle, Program> programs_;
    std::map<GpuHandle, GLuint> textures_;
    GLuint white_ = 0;
    FrameUniforms frame_;
    uint64_t frameSerial_ = 0;
    GLuint currentProgram_ = 0;
    // Mirrors of the GL state, valid between BeginFrame and the frame's last draw.
    BlendMode blend_ = BlendMode::Opaque;
    bool depthTest_ = true, depthWrite_ = true, cull_ = false, scissor_ = false;
    glm::ivec4 area_{0};  // see SetSceneArea
};

}  // namespace

// Returns null with the reason in `problem` when there is no usable context. The version is
// checked first because the constructor already makes GL calls.
std::unique_ptr<IRenderDevice> CreateGlRenderDevice(std::string& problem, const GlDeviceOptions& options) {
    // epoxy answers 0 when no context is current.
    const int version = epoxy_gl_version();
    if (version == 0) {
        problem = "no OpenGL context";
        return nullptr;
    }
    // Desktop GL needs 3.3 and ES needs 3.0, so a reported 32 is refused on desktop but accepted
    // on ES.
    if (epoxy_is_desktop_gl() ? version < 33 : version < 30) {
        problem =
            "OpenGL " + std::to_string(version / 10) + "." + std::to_string(version % 10) + " is too old";
        return nullptr;
    }
    return std::make_unique<GlRenderDevice>(options);
}

}  // namespace engine
