/*
 * Turns authored mesh and material names into loaded objects on first use and caches them. A
 * MeshRenderer finds the MeshFilter on its own scene object and takes mesh, bounds and default
 * material names from it. Both classes remember the names they last resolved, so editing a public
 * name field takes effect at the next access. Enabling and disabling a renderer adds it to and
 * removes it from the world's registry.
 */
#include "platform/gfx/mesh_renderer.hpp"

#include "platform/core/engine_services.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/gfx/gfx_assets.hpp"
#include "platform/gfx/render_registry.hpp"

namespace engine {

namespace {
GfxAssets& AssetsOf(const Component& c) {
    return c.world().services().gfxAssets();
}
const std::vector<std::string> kNoNames;
}  // namespace

void MeshFilter::Resolve() {
    // A mesh set in code passes this test too, because SetSharedMesh stores matching names;
    // changing meshName afterwards replaces it.
    if (mesh_ && resolvedName_ == meshName) return;
    resolvedName_ = meshName;
    if (meshName.empty()) {
        mesh_.reset();
        model_.reset();
        return;
    }
    model_ = AssetsOf(*this).Model(meshName);
    mesh_ = model_->mesh;
}

const std::shared_ptr<Mesh>& MeshFilter::sharedMesh() {
    Resolve();
    return mesh_;
}

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    model_.reset();
    meshName = mesh_ ? mesh_->name : std::string();
    resolvedName_ = meshName;
}

const std::vector<std::string>& MeshFilter::modelMaterials() {
    Resolve();
    return model_ ? model_->materials : kNoNames;
}

MeshFilter* MeshRenderer::filter() const {
    return sceneObject().GetComponent<MeshFilter>();
}

void MeshRenderer::Resolve() {
    // Comparing whole lists catches direct edits of `materials`. Resolving again also discards the
    // private copy made by material().
    if (resolved_ && resolvedNames_ == materials) return;
    resolved_ = true;
    resolvedNames_ = materials;
    const std::vector<std::string>* names = &materials;
    MeshFilter* f = filter();
    if (names->empty() && f) names = &f->modelMaterials();
    shared_.clear();
    ownsFirst_ = false;
    for (const std::string& n : *names) shared_.push_back(AssetsOf(*this).SharedMaterial(n));
}

const std::vector<MaterialPtr>& MeshRenderer::sharedMaterials() {
    Resolve();
    return shared_;
}

void MeshRenderer::SetSharedMaterials(std::vector<MaterialPtr> mats) {
    shared_ = std::move(mats);
    materials.clear();
    // The names are rebuilt from the pointers so that Resolve sees no change and keeps these
    // objects instead of looking them up by name.
    for (const MaterialPtr& m : shared_) materials.push_back(m ? m->name : std::string());
    resolvedNames_ = materials;
    resolved_ = true;
}

MaterialPtr MeshRenderer::material() {
    Resolve();
    // The fallback goes into the list first and is then copied below, so edits do not reach the
    // shared fallback object.
    if (shared_.empty()) shared_.push_back(AssetsOf(*this).FallbackMaterial());
    // A copy is made once; it keeps the name so the names list stays as authored.
    if (!ownsFirst_) {
        shared_[0] = std::make_shared<Material>(*shared_[0]);
        ownsFirst_ = true;
    }
    return shared_[0];
}

MaterialPtr MeshRenderer::MaterialFor(size_t index) {
    Resolve();
    // Must come before the clamp, since size() - 1 would wrap around on an empty list. With two
    // materials, index 5 is clamped to 1.
    if (shared_.empty()) return AssetsOf(*this).FallbackMaterial();
    const MaterialPtr& m = shared_[std::min(index, shared_.size() - 1)];
    return m ? m : AssetsOf(*this).FallbackMaterial();
}

Bounds MeshRenderer::bounds() const {
    MeshFilter* f = filter();
    const Transform& t = sceneObject().transform();
    if (!f || !f->sharedMesh()) return {t.position(), glm::vec3(0.0f)};
    const Bounds local = f->sharedMesh()->bounds();
    // Starts as a point at the transformed centre and grows over the eight corners, so a rotated
    // mesh still gets an enclosing axis-aligned box. The bits of i pick the signs: i = 5 gives +x,
    // -y, +z.
    Bounds b{t.TransformPoint(local.center), glm::vec3(0.0f)};
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 h = local.extents;
        b.Encapsulate(t.TransformPoint(
            local.center + glm::vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z)));
    }
    return b;
}

void MeshRenderer::OnEnable() {
    world().services().renderRegistry().meshRenderers.Add(this);
}
void MeshRenderer::OnDisable() {
    world().services().renderRegistry().meshRenderers.Remove(this);
}

}  // namespace engine
