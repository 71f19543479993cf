/*
 * Creates mesh renderers in a test engine and checks how they share materials, accept meshes and
 * report visibility. Renderers can start from one shared material; the first call to material()
 * swaps in a private copy, so later changes stay with that renderer. Bad input is logged and
 * leaves the renderer with its previous shape.
 */
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

using MeshRendererTest = wardtest::EngineTest;

TEST_F(MeshRendererTest, OwnMaterialIsCopiedFromTheSharedOneOnFirstUse) {
    auto shared = std::make_shared<Material>("bed", Color{0.5f, 0.5f, 0.5f, 1});
    auto* a = engine.CreateObject("a")->AddComponent<MeshRenderer>();
    auto* b = engine.CreateObject("b")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    // This first call makes the copy, so the shared material and b keep their black emission.
    a->material().SetEmissionColor({0, 0.5f, 0, 1});
    a->material().SetGlobalIllumination(GlobalIllumination::None);
    EXPECT_EQ(a->material().name(), "bed");
    EXPECT_EQ(shared->emissionColor(), Color::Black());
    EXPECT_EQ(b->material().emissionColor(), Color::Black());
    EXPECT_NE(a->sharedMaterial().get(), shared.get());  // the slot now holds the instance
    EXPECT_EQ(&a->material(), &a->material());            // copied once only

    // Tinting through the interface acts on the first material's colour, alpha included.
    ColorTarget& tint = *b;
    // Goes through the interface, yet the change must land in b's own copy and not in the shared
    // material.
    tint.SetColor({1, 0, 0, 0.5f});
    EXPECT_EQ(b->GetColor(), (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(b->material().GetColor("_Color"), (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(shared->color(), (Color{0.5f, 0.5f, 0.5f, 1}));
    // GetComponent finds the renderer as a colour target, as the colour tweens look it up.
    EXPECT_EQ(b->gameObject().GetComponent<ColorTarget>(), &tint);
}

TEST_F(MeshRendererTest, BadMeshesAndMaterialIndicesAreLoggedAndRefused) {
    auto* r = engine.CreateObject("prop")->AddComponent<MeshRenderer>(Primitive::Capsule);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "tray";
    mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Three vertices allow indices 0 to 2, so the last entry, at position 2, is one too high.
    mesh->indices = {0, 1, 3};
    EXPECT_FALSE(r->SetMesh(mesh));
    EXPECT_TRUE(log.Contains("mesh 'tray' not taken: index 3 at 2 is past the 3 vertices"));
    EXPECT_EQ(r->shape(), Primitive::Capsule);
    r->SetShape(Primitive::Mesh);  // no mesh yet
    EXPECT_EQ(r->shape(), Primitive::Capsule);
    mesh->indices = {0, 1, 2};
    // Taking a valid mesh also switches the shape to Mesh, with no call to SetShape.
    EXPECT_TRUE(r->SetMesh(mesh));
    EXPECT_EQ(r->shape(), Primitive::Mesh);

    // An index past the end still yields a material to write to, and GetColor reads the black
    // back.
    r->material(3).SetColor(Color::Black());
    EXPECT_TRUE(log.Contains("material 3 asked for, the renderer has 1"));
    EXPECT_EQ(r->GetColor(), Color::Black());

    EXPECT_TRUE(r->visible());
    // Disabling the component alone hides it; its object stays active.
    r->SetEnabled(false);
    EXPECT_FALSE(r->visible());
}

}  // namespace
