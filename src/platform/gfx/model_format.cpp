/*
 * Builds a mesh and its material names from a JSON list of simple shapes. LoadModelFile reads the
 * file and hands the JSON to BuildModel, which checks each part and sets up a FaceWriter for it.
 * The shape functions describe faces around the origin from half sizes, and the writer rotates,
 * moves and appends them to the shared mesh. Once all parts are in, BuildModel computes bounds,
 * then occlusion, which needs the bounds, and finally the cell sides. Failures return null with
 * the reason in `error`, and the partly built model is dropped.
 */
#include "platform/gfx/model_format.hpp"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <numbers>

#include "platform/content/content_read.hpp"
#include "platform/content/field_codec.hpp"
#include "platform/core/transform.hpp"

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Collects flat-shaded faces into one sub-mesh of a mesh under construction.
// Faces a part may leave out, by their side before the part's rotation.
enum FaceBit : uint32_t { kRight = 1, kLeft = 2, kTop = 4, kBottom = 8, kFront = 16, kBack = 32 };

// Holds one part's placement, colour and target sub-mesh while its faces are appended to the mesh.
// It refers to the mesh rather than owning it, and subMesh must already be a valid index. Polygons
// do not share vertices, which keeps the edges between them hard.
struct FaceWriter {
    Mesh& mesh;
    uint32_t subMesh;
    glm::vec4 color;
    glm::quat rotation;
    glm::vec3 center;
    uint32_t omit = 0;

    bool Keep(uint32_t face) const { return (omit & face) == 0; }

    // Rotation comes first, so a part turns about its own centre and not about the model's origin.
    glm::vec3 Place(const glm::vec3& p) const { return center + rotation * p; }

    // A convex polygon given counter-clockwise as seen from outside.
    void Polygon(std::initializer_list<glm::vec3> local) {
        std::vector<glm::vec3> pts;
        for (const glm::vec3& p : local) pts.push_back(Place(p));
        if (pts.size() < 3) return;
        glm::vec3 n = glm::cross(pts[1] - pts[0], pts[2] - pts[0]);
        // If the first three points lie on one line, a later point is tried, so the polygon can
        // still get a normal.
        for (size_t i = 3; glm::length(n) < 1e-9f && i < pts.size(); ++i)
            n = glm::cross(pts[1] - pts[0], pts[i] - pts[0]);
        // A face without area is dropped, as normalizing a zero vector would give NaN. A box with
        // size y = 0 thus loses its four upright sides and keeps top and bottom.
        if (glm::length(n) < 1e-9f) return;
        n = glm::normalize(n);
        // Taken before the points are added, so it is the index of this polygon's first vertex.
        const uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
        for (const glm::vec3& p : pts) {
            mesh.vertices.push_back(p);
            mesh.normals.push_back(n);
            mesh.colors.push_back(color);
            // Planar texture coordinates along the face's dominant axis.
            const glm::vec3 a = glm::abs(n);
            // Coordinates come from placed positions, so one texture unit spans one model unit and
            // neighbouring parts line up. A face pointing along y uses (x, z); on a tie x wins
            // over y, and y over z.
            mesh.uv.push_back(a.x >= a.y && a.x >= a.z ? glm::vec2(p.z, p.y)
                              : a.y >= a.z             ? glm::vec2(p.x, p.z)
                                                       : glm::vec2(p.x, p.y));
        }
        auto& idx = mesh.subMeshes[subMesh];
        // Splits the polygon into a fan around its first point, which is valid because it is
        // convex. Four points with base 8 give 8, 9, 10 and 8, 10, 11.
        for (uint32_t i = 1; i + 1 < pts.size(); ++i) idx.insert(idx.end(), {base, base + i, base + i + 1});
    }
};

void Box(FaceWriter& w, const glm::vec3& h) {
    const float x = h.x, y = h.y, z = h.z;
    if (w.Keep(kRight)) w.Polygon({{x, -y, z}, {x, -y, -z}, {x, y, -z}, {x, y, z}});
    if (w.Keep(kLeft)) w.Polygon({{-x, -y, -z}, {-x, -y, z}, {-x, y, z}, {-x, y, -z}});
    if (w.Keep(kTop)) w.Polygon({{-x, y, z}, {x, y, z}, {x, y, -z}, {-x, y, -z}});
    if (w.Keep(kBottom)) w.Polygon({{-x, -y, -z}, {x, -y, -z}, {x, -y, z}, {-x, -y, z}});
    if (w.Keep(kFront)) w.Polygon({{-x, -y, z}, {x, -y, z}, {x, y, z}, {-x, y, z}});
    if (w.Keep(kBack)) w.Polygon({{x, -y, -z}, {-x, -y, -z}, {-x, y, -z}, {x, y, -z}});
}

// The slope falls from the top back edge to the bottom front edge, so there is no front face.
// Omitting "top" removes the slope, and omitting "front" changes nothing.
void Wedge(FaceWriter& w, const glm::vec3& h) {
    const float x = h.x, y = h.y, z = h.z;
    if (w.Keep(kBottom)) w.Polygon({{-x, -y, -z}, {x, -y, -z}, {x, -y, z}, {-x, -y, z}});
    if (w.Keep(kBack)) w.Polygon({{x, -y, -z}, {-x, -y, -z}, {-x, y, -z}, {x, y, -z}});
    if (w.Keep(kTop)) w.Polygon({{-x, -y, z}, {x, -y, z}, {x, y, -z}, {-x, y, -z}});  // the slope
    if (w.Keep(kRight)) w.Polygon({{x, -y, z}, {x, -y, -z}, {x, y, -z}});
    if (w.Keep(kLeft)) w.Polygon({{-x, -y, -z}, {-x, -y, z}, {-x, y, -z}});
}

// The minus on the sine makes angles run counter-clockwise seen from above: a quarter turn leads
// from +x to -z. The height y is used as given.
glm::vec3 Ring(float angle, const glm::vec3& h, float y) {
    return {std::cos(angle) * h.x, y, -std::sin(angle) * h.z};
}

// Each segment adds a side and a bottom triangle, plus a top triangle unless it is a cone. Sides
// ignore the omit mask, and a cone has no top to leave out. `offset` turns the ring in radians.
void Prism(FaceWriter& w, const glm::vec3& h, int segments, bool cone, float offset = 0.0f) {
    const float step = 2.0f * kPi / static_cast<float>(segments);
    const glm::vec3 apex{0.0f, h.y, 0.0f};
    for (int i = 0; i < segments; ++i) {
        const float a0 = offset + step * static_cast<float>(i),
                    a1 = offset + step * static_cast<float>(i + 1);
        const glm::vec3 b0 = Ring(a0, h, -h.y), b1 = Ring(a1, h, -h.y);
        // Angles rise from +x towards -z, so b0, b1, then up is the outward order of a side.
        if (cone) {
            w.Polygon({b0, b1, apex});
        } else {
            w.Polygon({b0, b1, Ring(a1, h, h.y), Ring(a0, h, h.y)});
            // For a cylinder the apex point is simply the centre of the top cap.
            if (w.Keep(kTop)) w.Polygon({apex, Ring(a0, h, h.y), Ring(a1, h, h.y)});
        }
        // b1 comes before b0 so that the triangle faces down.
        if (w.Keep(kBottom)) w.Polygon({{0.0f, -h.y, 0.0f}, b1, b0});
    }
}

// Ring 0 is the top pole and the last ring the bottom pole. Eight segments give 4 rings; the
// minimum of 2 matters for 3 segments, where the division gives 1. The omit mask is not consulted.
void Sphere(FaceWriter& w, const glm::vec3& h, int segments) {
    const int rings = std::max(2, segments / 2);
    auto point = [&](int ring, int seg) {
        const float theta = kPi * static_cast<float>(ring) / static_cast<float>(rings);
        const float phi = 2.0f * kPi * static_cast<float>(seg) / static_cast<float>(segments);
        return glm::vec3(std::sin(theta) * std::cos(phi) * h.x, std::cos(theta) * h.y,
                         -std::sin(theta) * std::sin(phi) * h.z);
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // In the top band a and b meet at the pole, and in the bottom band c and d do, so
            // those bands take triangles instead of quads.
            const glm::vec3 a = point(r, s), b = point(r, s + 1), c = point(r + 1, s + 1),
                            d = point(r + 1, s);
            if (r == 0)
                w.Polygon({a, d, c});
            else if (r == rings - 1)
                w.Polygon({a, d, b});
            else
                w.Polygon({a, d, c, b});
        }
}

// A missing key counts as success and leaves `out` at the caller's default. On failure the key is
// put in front of the message, and BuildModel adds the part number.
bool ReadVec3(const Json& j, const char* key, glm::vec3& out, std::string& error) {
    if (!j.contains(key)) return true;
    FieldContext ctx;
    if (FieldCodec<glm::vec3>::Read(j[key], out, ctx, error)) return true;
    error = std::string("\"") + key + "\": " + error;
    return false;
}

}  // namespace

// Finds triangles lying flat on a side of the unit cell centred on the origin, whose planes are at
// +0.5 and -0.5. Areas are summed per side across all sub-meshes, so several parts can fill a side
// together. Earlier results are overwritten, and indices must come in threes.
void ClassifyCellSides(Mesh& mesh) {
    constexpr float kEps = 1e-4f;
    float area[kCellSides] = {};
    mesh.triangleSides.assign(mesh.subMeshes.size(), {});
    for (size_t s = 0; s < mesh.subMeshes.size(); ++s) {
        const auto& idx = mesh.subMeshes[s];
        auto& sides = mesh.triangleSides[s];
        sides.assign(idx.size() / 3, CellSide::None);
        for (size_t t = 0; t < idx.size() / 3; ++t) {
            const glm::vec3 a = mesh.vertices[idx[t * 3]], b = mesh.vertices[idx[t * 3 + 1]],
                            c = mesh.vertices[idx[t * 3 + 2]];
            const glm::vec3 n = glm::cross(b - a, c - a);
            const float len = glm::length(n);
            // Triangles without area keep CellSide::None and add nothing to a side.
            if (len < 1e-9f) continue;
            for (int axis = 0; axis < 3; ++axis) {
                for (int sign = 0; sign < 2; ++sign) {
                    const float plane = sign == 0 ? 0.5f : -0.5f;
                    const bool onPlane = std::abs(a[axis] - plane) < kEps &&
                                         std::abs(b[axis] - plane) < kEps && std::abs(c[axis] - plane) < kEps;
                    // The cross product's component along the axis equals its full length when the
                    // triangle faces straight out. A face on the plane but turned inwards gives a
                    // negative value and is not counted.
                    const bool facingOut = (sign == 0 ? n[axis] : -n[axis]) > len * 0.999f;
                    if (onPlane && facingOut) {
                        // Relies on the order of CellSide: axis 1 (y) with sign 1 gives 3, which
                        // is NegY.
                        const int side = axis * 2 + sign;
                        sides[t] = static_cast<CellSide>(side);
                        // The cross product's length is twice the triangle's area. The two halves
                        // of a full 1 by 1 side have length 1 each and add 0.5 + 0.5 = 1.
                        area[side] += len * 0.5f;
                    }
                }
            }
        }
    }
    mesh.fullSides = 0;
    // The limit lies slightly below 1 so that rounding in placed vertices does not make a full
    // side count as open.
    for (int side = 0; side < kCellSides; ++side)
        if (area[side] > 0.999f) mesh.fullSides |= static_cast<uint8_t>(1u << side);
}

std::shared_ptr<LoadedModel> BuildModel(const Json& json, const std::string& name, std::string& error) {
    if (!json.is_object() || !json.contains("parts") || !json["parts"].is_array()) {
        error = "a model needs a \"parts\" array";
        return nullptr;
    }
    auto model = std::make_shared<LoadedModel>();
    if (json.contains("materials")) {
        if (!json["materials"].is_array()) {
            error = "\"materials\" must be an array of names";
            return nullptr;
        }
        for (const Json& m : json["materials"]) {
            if (!m.is_string()) {
                error = "\"materials\" must be an array of names";
                return nullptr;
            }
            model->materials.push_back(m.get<std::string>());
        }
    }
    // Guarantees that sub-mesh 0, the default for a part, exists even when no materials are
    // listed.
    if (model->materials.empty()) model->materials.push_back("Toon");
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    // Sized before the parts are read, because each part's "subMesh" is checked against this count
    // and then used as an index.
    mesh->subMeshes.resize(model->materials.size());

    size_t index = 0;
    for (const Json& part : json["parts"]) {
        const std::string where = "part " + std::to_string(index++);
        if (!part.is_object()) {
            error = where + ": expected an object";
            return nullptr;
        }
        const std::string shape = ReadMemberOr(part, "shape", std::string("box"), name + ": " + where);
        glm::vec3 center{0.0f}, size{1.0f}, rotation{0.0f};
        glm::vec4 color{1.0f};
        if (!ReadVec3(part, "center", center, error) || !ReadVec3(part, "size", size, error) ||
            !ReadVec3(part, "rotation", rotation, error)) {
            error = where + ": " + error;
            return nullptr;
        }
        if (part.contains("color")) {
            FieldContext ctx;
            if (!FieldCodec<glm::vec4>::Read(part["color"], color, ctx, error)) {
                error = where + ": \"color\": " + error;
                return nullptr;
            }
        }
        const int64_t subMesh = ReadMemberOr(part, "subMesh", int64_t{0}, name + ": " + where);
        // Checked as a signed 64-bit number before the cast to uint32_t, where a negative or huge
        // value would wrap to a different index.
        if (subMesh < 0 || subMesh >= static_cast<int64_t>(mesh->subMeshes.size())) {
            error = where + ": \"subMesh\" " + std::to_string(subMesh) + " has no material";
            return nullptr;
        }
        // Clamped before narrowing to int, so large numbers cannot overflow: 100 becomes 48. Three
        // is the fewest sides that enclose an area.
        const int segments = static_cast<int>(
            std::clamp<int64_t>(ReadMemberOr(part, "segments", int64_t{8}, name + ": " + where), 3, 48));
        FaceWriter w{*mesh, static_cast<uint32_t>(subMesh), color, Transform::EulerToQuat(rotation), center};
        if (part.contains("omit")) {
            static const std::pair<const char*, uint32_t> kNames[] = {{"right", kRight}, {"left", kLeft},
                                                                      {"top", kTop},     {"bottom", kBottom},
                                                                      {"front", kFront}, {"back", kBack}};
            const Json& omit = part["omit"];
            bool ok = omit.is_array();
            for (size_t i = 0; ok && i < omit.size(); ++i) {
                // Each entry has to set ok again by matching a name. The first unknown or non-text
                // entry therefore ends the loop and fails the part, while an empty list passes.
                ok = false;
                for (const auto& [n, bit] : kNames)
                    if (omit[i].is_string() && omit[i].get<std::string>() == n) w.omit |= bit, ok = true;
            }
            if (!ok) {
                error = where + ": \"omit\" lists faces: right, left, top, bottom, front, back";
                return nullptr;
            }
        }
        const glm::vec3 h = size * 0.5f;
        // A pyramid is a four-sided cone turned by 45 degrees. That turn scales the corners by cos
        // 45°, so the half sizes are widened by the square root of 2 to fit: 0.5 becomes 0.707,
        // and the corner lands at 0.5 again.
        if (shape == "box")
            Box(w, h);
        else if (shape == "wedge")
            Wedge(w, h);
        else if (shape == "cylinder")
            Prism(w, h, segments, false);
        else if (shape == "cone")
            Prism(w, h, segments, true);
        else if (shape == "pyramid")
            Prism(w, glm::vec3(h.x * std::numbers::sqrt2_v<float>, h.y, h.z * std::numbers::sqrt2_v<float>),
                  4, true, kPi / 4.0f);
        else if (shape == "sphere")
            Sphere(w, h, segments);
        else {
            error = where + ": unknown shape \"" + shape + "\"";
            return nullptr;
        }
    }
    // Reached when there are no parts, or when their faces were all omitted or had no area.
    if (mesh->vertices.empty()) {
        error = "the model has no faces";
        return nullptr;
    }
    mesh->RecalculateBounds();

    // Contact occlusion: the foot of the model is darker, fading out over a height, so blocks
    // sitting on each other and units on the ground read as separate shapes.
    const float footLight = std::clamp(ReadMemberOr(json, "occlusion", 0.6f, name), 0.0f, 1.0f);
    // The lower limit keeps the division by fadeHeight below from dividing by zero.
    const float fadeHeight = std::max(1e-3f, ReadMemberOr(json, "occlusionHeight", 1.0f, name));
    const float foot = mesh->bounds().min().y;
    mesh->occlusion.resize(mesh->vertices.size());
    for (size_t i = 0; i < mesh->vertices.size(); ++i) {
        const float t = std::clamp((mesh->vertices[i].y - foot) / fadeHeight, 0.0f, 1.0f);
        // The square root brightens quickly just above the foot. With footLight 0.6 and fadeHeight
        // 1, a vertex 0.25 up has t = 0.25 and gets 0.6 + 0.4 * 0.5 = 0.8; at the foot it gets
        // 0.6, and from height 1 upwards 1.
        mesh->occlusion[i] = footLight + (1.0f - footLight) * std::sqrt(t);
    }
    // Needs the finished mesh, since a side may be covered by faces from several parts.
    ClassifyCellSides(*mesh);
    model->mesh = std::move(mesh);
    return model;
}

// `name` becomes the mesh's name and labels the reads of optional members; it does not affect
// which file is opened.
std::shared_ptr<LoadedModel> LoadModelFile(const std::string& file, const std::string& name,
                                           std::string& error) {
    std::string readError;
    auto json = ReadJsonFile(file, &readError);
    if (!json) {
        error = readError;
        return nullptr;
    }
    return BuildModel(*json, name, error);
}

}  // namespace engine
