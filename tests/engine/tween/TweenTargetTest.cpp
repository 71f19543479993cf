/*
 * Tests tweens that change colour: alpha alone, a full colour, and the emission of materials.
 * Alpha and colour tweens work on a component that offers the colour interface, shown here by a
 * plain swatch and a mesh renderer. The emission tween works on a list of objects and writes to
 * each renderer's own material. The tests also cover targets that are missing, arrive late or are
 * destroyed.
 */
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenAlpha.h"
#include "engine/tween/TweenColor.h"
#include "engine/tween/TweenEmission.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// A tintable that is not a renderer, as widgets will be.
struct Swatch : Component, ColorTarget {
    Color c{0.2f, 0.4f, 0.6f, 1.0f};
    Color GetColor() const override { return c; }
    void SetColor(Color color) override { c = color; }
};

struct Receiver : Component {
    int done = 0;
    void OnDone() { ++done; }
};

using TweenTargetTest = wardtest::EngineTest;

// Compares with a small tolerance, because blended colours carry float rounding.
void ExpectColor(Color got, Color want) {
    EXPECT_NEAR(got.r, want.r, 1e-5f);
    EXPECT_NEAR(got.g, want.g, 1e-5f);
    EXPECT_NEAR(got.b, want.b, 1e-5f);
    EXPECT_NEAR(got.a, want.a, 1e-5f);
}

TEST_F(TweenTargetTest, AlphaChangesOnlyTheAlphaOfAnyColorTarget) {
    auto* swatch = engine.CreateObject("s")->AddComponent<Swatch>();
    auto* renderer = engine.CreateObject("r")->AddComponent<MeshRenderer>(Primitive::Sphere);
    renderer->SetColor({1, 0, 0, 1});
    TweenAlpha::Begin(swatch->gameObject(), 1.0f, 0.0f);
    TweenAlpha::Begin(renderer->gameObject(), 1.0f, 0.0f);
    engine.Tick(0.25f);
    // The fade starts from the current alpha of 1, so a quarter of the way to 0 gives 0.75 while
    // the other channels keep their values.
    ExpectColor(swatch->c, {0.2f, 0.4f, 0.6f, 0.75f});
    ExpectColor(renderer->material().color(), {1, 0, 0, 0.75f});
    engine.RunFrames(3, 0.25f);
    ExpectColor(swatch->c, {0.2f, 0.4f, 0.6f, 0.0f});
}

TEST_F(TweenTargetTest, ColorFadesFromCurrentAndFinishes) {
    auto* swatch = engine.CreateObject("s")->AddComponent<Swatch>();
    auto* rx = engine.CreateObject("rx")->AddComponent<Receiver>();
    auto* t = TweenColor::Begin(swatch->gameObject(), 0.5f, {1, 1, 1, 0});
    t->SetOnFinished(Callback::Of(rx, &Receiver::OnDone));
    engine.Tick(0.25f);
    // Halfway from each current channel to its goal: red goes from 0.2 to 1 and stands at 0.6,
    // alpha from 1 to 0 at 0.5.
    ExpectColor(swatch->c, {0.6f, 0.7f, 0.8f, 0.5f});
    engine.Tick(0.25f);
    ExpectColor(swatch->c, {1, 1, 1, 0});
    EXPECT_EQ(rx->done, 1);
}

TEST_F(TweenTargetTest, MissingColorTargetIsLoggedOnceAndTheTweenStillFinishes) {
    GameObject* bare = engine.CreateObject("bare");
    auto* rx = engine.CreateObject("rx")->AddComponent<Receiver>();
    auto* t = TweenAlpha::Begin(*bare, 0.5f, 0.0f);
    t->SetOnFinished(Callback::Of(rx, &Receiver::OnDone));
    engine.RunFrames(3, 0.25f);
    EXPECT_EQ(rx->done, 1);
    int lines = 0;
    // Adds 1 for each matching line, so a message repeated in every frame would show up as a
    // higher count.
    for (auto& l : log.Lines()) lines += l.find("no colour target on 'bare'") != std::string::npos;
    EXPECT_EQ(lines, 1);
    // A target added later is found.
    auto* s = bare->AddComponent<Swatch>();
    t->ResetToBeginning();
    // Begin found no colour to start from, so the test sets the start itself. Halfway from 1 to 0
    // then gives 0.5.
    t->from = 1;
    t->PlayForward();
    engine.Tick(0.25f);
    EXPECT_NEAR(s->c.a, 0.5f, 1e-5f);
}

TEST_F(TweenTargetTest, EmissionLightsEachTargetsOwnMaterial) {
    auto shared = std::make_shared<Material>("bed");
    GameObject* a = engine.CreateObject("bedA");
    GameObject* b = engine.CreateObject("bedB");
    GameObject* plain = engine.CreateObject("plain");
    // Both beds get the same material, which lets the test see whether a change to one renderer
    // leaks into the shared asset.
    for (GameObject* g : {a, b}) g->AddComponent<MeshRenderer>()->SetSharedMaterial(shared);
    auto* t = engine.CreateObject("fx")->AddComponent<TweenEmission>();
    t->from = Color::Black();
    t->to = Color::White();
    t->SetTargets({a, b, plain});
    // The object without a renderer is logged and left out of the count.
    EXPECT_EQ(t->CollectMaterials(), 2u);
    EXPECT_TRUE(log.Contains("'plain' has no MeshRenderer"));
    t->Sample(0.5f);
    // Sample applies a factor directly, with no frame needed. material() gives the renderer's own
    // copy, not the shared one.
    for (GameObject* g : {a, b}) ExpectColor(g->GetComponent<MeshRenderer>()->material().emissionColor(), {0.5f, 0.5f, 0.5f, 1});
    ExpectColor(shared->emissionColor(), Color::Black());  // the shared asset is untouched

    // A target that goes away is skipped from then on.
    engine.Destroy(b);
    engine.Tick(0.001f);
    t->Sample(1.0f);
    ExpectColor(a->GetComponent<MeshRenderer>()->material().emissionColor(), Color::White());
}

TEST_F(TweenTargetTest, EmissionBeginOnOwnRendererStartsFromItsEmission) {
    auto* r = engine.CreateObject("prop")->AddComponent<MeshRenderer>();
    r->material().SetEmissionColor({0, 0.5f, 0, 1});
    TweenEmission::Begin(r->gameObject(), 1.0f, {1, 0.5f, 0, 1});
    // Half of the fade: red rises from 0 to 0.5. Green stays at 0.5 because the start was read
    // from the material; from black it would be at 0.25.
    engine.RunFrames(2, 0.25f);
    ExpectColor(r->material().GetColor("_EmissionColor"), {0.5f, 0.5f, 0, 1});
}

}  // namespace
