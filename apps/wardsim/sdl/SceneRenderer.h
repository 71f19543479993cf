#pragma once
// Draws the 3D scene after a tick from the main camera: every visible mesh renderer of every
// loaded scene, as its primitive (unit box, sphere of diameter 1, capsule and cylinder 2 high,
// 10 × 10 plane) or its mesh, lit by a key light from above and a soft fill, with the
// material's colour and emission (so blinking and glowing props show). Transparent materials
// are drawn after the opaque ones, farthest first.
#include <map>
#include <memory>

#include "apps/wardsim/sdl/Gl.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
class Engine;
class Mesh;
}

namespace wardsim::sdl {

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;
    bool ok() const { return program_.id() != 0; }

    // Clears the frame and draws the scene; without a camera only the clear colour shows.
    void Draw(engine::Engine& engine, int width, int height);
    // Renderers drawn by the last Draw (for tests and the frame benchmark).
    int drawn() const { return drawn_; }

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
    };
    GpuMesh Upload(const std::vector<float>& interleaved, const std::vector<unsigned>& indices);
    const GpuMesh* MeshFor(const engine::MeshRenderer& r);

    Program program_;
    GLint mvpLoc_ = -1, modelLoc_ = -1, normalLoc_ = -1, colorLoc_ = -1, emissionLoc_ = -1;
    std::map<engine::Primitive, GpuMesh> primitives_;
    std::map<const engine::Mesh*, std::pair<std::weak_ptr<const engine::Mesh>, GpuMesh>> meshes_;
    int drawn_ = 0;
};

}  // namespace wardsim::sdl
