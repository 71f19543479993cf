/*
 * Renders the loaded scenes from the main camera with one shader program. The constructor builds
 * the program and uploads the primitives; Draw clears the frame, computes the camera matrices,
 * collects an Item for each drawable renderer, sorts the items and issues the draw calls. MeshFor
 * supplies the GPU buffers, uploading a custom mesh when it is first met. Construction, drawing
 * and destruction all make GL calls, so the context must be current for each of them.
 */
#include "apps/wardsim/sdl/SceneRenderer.h"

#include "apps/wardsim/sdl/Primitives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/Camera.h"
#include "engine/render/Mesh.h"

namespace wardsim::sdl {
namespace {

// uNormal may change a normal's length, as it divides by the scale; the fragment stage normalises
// the result, so nothing has to be unit length here.
constexpr const char* kVertex = R"(
in vec3 aPos;
in vec3 aNormal;
uniform mat4 uMvp;
uniform mat4 uModel;
uniform mat3 uNormal;
out vec3 vNormal;
void main() {
    vNormal = uNormal * aNormal;
    gl_Position = uMvp * vec4(aPos, 1.0);
}
)";

// A key light from above and in front, a cooler fill from the other side, and ambient light
// from the room; emission adds on top, unlit.
constexpr const char* kFragment = R"(
in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uEmission;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float key = max(dot(n, normalize(vec3(0.35, 0.85, -0.4))), 0.0);
    float fill = max(dot(n, normalize(vec3(-0.6, 0.3, 0.5))), 0.0);
    vec3 light = vec3(0.42, 0.43, 0.46) + key * vec3(0.62, 0.60, 0.56) + fill * vec3(0.16, 0.18, 0.22);
    fragColor = vec4(uColor.rgb * light + uEmission, uColor.a);
}
)";

// Column-major 4 × 4.
struct Mat4 {
    // Zeroed by default, so code that fills a matrix, such as the projection in Draw, sets just
    // the non-zero cells.
    std::array<float, 16> m{};
    static Mat4 Identity() {
        Mat4 r;
        r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1;
        return r;
    }
    // Columns are contiguous: at(0, 3), the x translation, is m[12]. This is the layout
    // glUniformMatrix4fv reads when its transpose flag is GL_FALSE.
    float& at(int row, int col) { return m[static_cast<std::size_t>(col * 4 + row)]; }
    float at(int row, int col) const { return m[static_cast<std::size_t>(col * 4 + row)]; }
    // The right-hand matrix applies first, so proj * view * model takes a point from model to
    // world to camera to clip space.
    Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += at(i, k) * o.at(k, j);
                r.at(i, j) = s;
            }
        return r;
    }
};

// Rotation columns: where the local axes point.
void Axes(engine::Quat q, engine::Vec3 out[3]) {
    out[0] = q * engine::Vec3{1, 0, 0};
    out[1] = q * engine::Vec3{0, 1, 0};
    out[2] = q * engine::Vec3{0, 0, 1};
}

void AddVertex(std::vector<float>& v, engine::Vec3 p, engine::Vec3 n) {
    v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
}

}  // namespace

// When the shaders fail, nothing is uploaded and ok() stays false, which makes Draw stop after
// clearing.
SceneRenderer::SceneRenderer() {
    if (!program_.Build(kVertex, kFragment, {"aPos", "aNormal"})) return;
    mvpLoc_ = program_.Uniform("uMvp");
    modelLoc_ = program_.Uniform("uModel");
    normalLoc_ = program_.Uniform("uNormal");
    colorLoc_ = program_.Uniform("uColor");
    emissionLoc_ = program_.Uniform("uEmission");
    for (engine::Primitive p : {engine::Primitive::Box, engine::Primitive::Sphere, engine::Primitive::Capsule,
                                engine::Primitive::Cylinder, engine::Primitive::Plane}) {
        std::vector<float> v;
        std::vector<unsigned> idx;
        if (BuildPrimitive(p, v, idx)) primitives_[p] = Upload(v, idx);
    }
}

// Frees the buffers of primitives and cached meshes alike; program_ deletes its own GL object
// afterwards.
SceneRenderer::~SceneRenderer() {
    auto drop = [](GpuMesh& g) {
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
        glDeleteVertexArrays(1, &g.vao);
    };
    for (auto& [p, g] : primitives_) drop(g);
    for (auto& [p, e] : meshes_) drop(e.second);
}

// Copies the geometry into static buffers and records their layout in a vertex array, so drawing
// needs just that array and the index count. The caller owns the returned names; GpuMesh does not
// free them itself.
SceneRenderer::GpuMesh SceneRenderer::Upload(const std::vector<float>& interleaved, const std::vector<unsigned>& indices) {
    GpuMesh g;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    // The vertex array must be bound first, because it records the index buffer binding and the
    // attribute setup that follow.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned)), indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // Locations 0 and 1 match the attribute order given to Build. A vertex takes 24 bytes, with
    // the normal starting at byte 12.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    g.count = static_cast<GLsizei>(indices.size());
    return g;
}

// Returns null when there is nothing to draw. The pointer refers to a map entry, which stays put
// while other meshes are added, so Draw can hold it until its items are drawn.
const SceneRenderer::GpuMesh* SceneRenderer::MeshFor(const engine::MeshRenderer& r) {
    if (r.shape() != engine::Primitive::Mesh) {
        auto it = primitives_.find(r.shape());
        return it == primitives_.end() ? nullptr : &it->second;
    }
    const auto& mesh = r.mesh();
    if (!mesh) return nullptr;
    auto it = meshes_.find(mesh.get());
    // The same address does not prove the same mesh, since a freed mesh's address can be handed
    // out again. The weak pointer settles it without keeping the mesh alive: once the old mesh is
    // gone, lock() returns null and the entry is replaced.
    if (it != meshes_.end() && it->second.first.lock() == mesh) return &it->second.second;
    if (it != meshes_.end()) {  // the address was reused by another mesh
        glDeleteBuffers(1, &it->second.second.vbo);
        glDeleteBuffers(1, &it->second.second.ibo);
        glDeleteVertexArrays(1, &it->second.second.vao);
        meshes_.erase(it);
    }
    std::vector<float> v;
    // Normals are used when there is exactly one per vertex; otherwise every vertex gets the up
    // vector, so the lookup by i stays in range.
    bool normals = mesh->normals.size() == mesh->vertices.size();
    for (std::size_t i = 0; i < mesh->vertices.size(); ++i)
        AddVertex(v, mesh->vertices[i], normals ? mesh->normals[i] : engine::Vec3{0, 1, 0});
    // Widened to unsigned to match the GL_UNSIGNED_INT passed to glDrawElements.
    std::vector<unsigned> idx(mesh->indices.begin(), mesh->indices.end());
    auto& slot = meshes_[mesh.get()] = {mesh, Upload(v, idx)};
    return &slot.second;
}

void SceneRenderer::Draw(engine::Engine& engine, int width, int height) {
    drawn_ = 0;
    glViewport(0, 0, width, height);
    glClearColor(0.80f, 0.85f, 0.88f, 1);
    glClearDepth(1);
    // glClear respects the depth mask, so depth writes must be on or the old depths would survive.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    engine::Camera* cam = engine::Camera::Main(engine);
    if (!cam || !ok()) return;

    // View: into the camera's frame; projection: left-handed, looking along +Z.
    const engine::Transform& ct = cam->transform();
    engine::Vec3 axes[3];
    Axes(ct.rotation(), axes);
    engine::Vec3 eye = ct.position();
    Mat4 view = Mat4::Identity();
    // The rotation part is the inverse of the camera's: its axes become rows instead of columns.
    // The last column then moves the eye to the origin. For an unrotated camera at (0, 0, -10),
    // at(2, 3) is 10, so the world origin lands 10 units ahead.
    for (int c = 0; c < 3; ++c) {
        view.at(0, c) = c == 0 ? axes[0].x : c == 1 ? axes[0].y : axes[0].z;
        view.at(1, c) = c == 0 ? axes[1].x : c == 1 ? axes[1].y : axes[1].z;
        view.at(2, c) = c == 0 ? axes[2].x : c == 1 ? axes[2].y : axes[2].z;
    }
    view.at(0, 3) = -engine::Dot(axes[0], eye);
    view.at(1, 3) = -engine::Dot(axes[1], eye);
    view.at(2, 3) = -engine::Dot(axes[2], eye);
    // Keeps the far plane beyond the near one, as f - n is a divisor below.
    float n = cam->nearClipPlane, f = std::max(cam->farClipPlane, n + 0.01f);
    // fieldOfView is the full vertical angle in degrees, so dividing by 360 yields half of it in
    // radians: 60 gives tan(30°), about 0.577, and a vertical factor of about 1.73.
    float th = std::tan(cam->fieldOfView * std::numbers::pi_v<float> / 360.0f);
    Mat4 proj;
    proj.at(0, 0) = 1 / (th * cam->aspect());
    proj.at(1, 1) = 1 / th;
    // With w equal to the view depth (row 3), z = n maps to -n / n = -1 and z = f maps to f / f =
    // 1, the ends of GL's depth range.
    proj.at(2, 2) = (f + n) / (f - n);
    proj.at(2, 3) = -2 * f * n / (f - n);
    proj.at(3, 2) = 1;
    Mat4 viewProj = proj * view;

    // Everything one draw call needs, gathered first so that the lists can be sorted. The pointers
    // are borrowed and the items do not outlive this call.
    struct Item {
        const engine::MeshRenderer* renderer;
        const GpuMesh* mesh;
        Mat4 model;
        float normal[9];
        engine::Color color, emission;
        float depth;
    };
    std::vector<Item> opaque, transparent;
    for (engine::Scene* scene : engine.scenes().LoadedScenes())
        for (const auto& object : scene->Objects()) {
            if (object->IsDestroyed() || !object->activeInHierarchy()) continue;
            for (const auto& c : object->components()) {
                auto* r = dynamic_cast<const engine::MeshRenderer*>(c.get());
                // Material 0 alone decides the look, so a renderer without materials is skipped.
                if (!r || c->IsDestroyed() || !r->visible() || r->materialCount() == 0) continue;
                const GpuMesh* mesh = MeshFor(*r);
                const auto& material = r->sharedMaterial(0);
                if (!mesh || !material) continue;
                const engine::Transform& t = object->transform();
                engine::Vec3 a[3];
                Axes(t.rotation(), a);
                engine::Vec3 s = t.lossyScale(), p = t.position();
                Item item{r, mesh, Mat4::Identity(), {}, material->color(), material->emissionColor(), 0};
                // Each column is a local axis times its scale; together with the position in
                // column 3 this applies scale, then rotation, then translation.
                const engine::Vec3 col[3] = {a[0] * s.x, a[1] * s.y, a[2] * s.z};
                for (int k = 0; k < 3; ++k) {
                    item.model.at(0, k) = col[k].x;
                    item.model.at(1, k) = col[k].y;
                    item.model.at(2, k) = col[k].z;
                    // Normals: rotation over scale, the inverse transpose of the model's 3 × 3.
                    float inv = std::fabs(k == 0 ? s.x : k == 1 ? s.y : s.z) > 1e-8f ? 1 / (k == 0 ? s.x : k == 1 ? s.y : s.z) : 0;
                    // Column k of a column-major 3 × 3. A scale of 2 along an axis gives a factor
                    // of 0.5, which keeps normals perpendicular to stretched surfaces; a scale
                    // near zero gives a zero column instead of an infinite one.
                    item.normal[k * 3 + 0] = a[k].x * inv;
                    item.normal[k * 3 + 1] = a[k].y * inv;
                    item.normal[k * 3 + 2] = a[k].z * inv;
                }
                item.model.at(0, 3) = p.x;
                item.model.at(1, 3) = p.y;
                item.model.at(2, 3) = p.z;
                // Distance along the camera's forward axis to the object's position, not to its
                // nearest surface.
                item.depth = engine::Dot(axes[2], p - eye);
                (item.color.a < 0.999f ? transparent : opaque).push_back(item);
            }
        }
    // Blending mixes with what is already in the frame, so farther surfaces have to be there
    // first.
    std::sort(transparent.begin(), transparent.end(), [](const Item& x, const Item& y) { return x.depth > y.depth; });
    // Near to far, so hidden pixels fail the depth test before they are shaded (it matters on a
    // software renderer).
    std::sort(opaque.begin(), opaque.end(), [](const Item& x, const Item& y) { return x.depth < y.depth; });

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The projection is left-handed, so a face turned towards the camera winds clockwise on
    // screen; with the default (counter-clockwise) every front face would count as a back one
    // and the shader would turn every normal round.
    glFrontFace(GL_CW);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glUseProgram(program_.id());
    auto draw = [&](const Item& it) {
        Mat4 mvp = viewProj * it.model;
        glUniformMatrix4fv(mvpLoc_, 1, GL_FALSE, mvp.m.data());
        glUniformMatrix4fv(modelLoc_, 1, GL_FALSE, it.model.m.data());
        glUniformMatrix3fv(normalLoc_, 1, GL_FALSE, it.normal);
        glUniform4f(colorLoc_, it.color.r, it.color.g, it.color.b, it.color.a);
        glUniform3f(emissionLoc_, it.emission.r, it.emission.g, it.emission.b);
        glBindVertexArray(it.mesh->vao);
        glDrawElements(GL_TRIANGLES, it.mesh->count, GL_UNSIGNED_INT, nullptr);
        ++drawn_;
    };
    glDisable(GL_BLEND);
    for (const Item& it : opaque) draw(it);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that blending over an opaque pixel keeps it opaque: a * 1 + 1 *
    // (1 - a) = 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent items are still tested against the opaque depths but write none, so one cannot
    // hide another that is drawn later.
    glDepthMask(GL_FALSE);
    for (const Item& it : transparent) draw(it);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
}

}  // namespace wardsim::sdl
