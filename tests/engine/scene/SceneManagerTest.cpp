/*
 * Tests how scenes are registered, loaded and searched, and how transforms combine with those of
 * their parents. Scenes are builder functions stored under a name, and loading one runs its
 * builder to create the objects. LoadScene takes effect at once, while LoadSceneAsync returns an
 * operation that a later frame completes. A static counter of destroyed markers shows which
 * objects a load removed.
 */
#include <gtest/gtest.h>

#include "support/EngineFixture.h"

using namespace engine;

namespace {

struct Marker : Component {
    // Static, so it outlives a single test; SetUp sets it back to zero.
    static inline int destroyed = 0;
    void OnDestroy() override { ++destroyed; }
};

class SceneManagerTest : public wardtest::EngineTest {
protected:
    void SetUp() override {
        Marker::destroyed = 0;
        engine.scenes().Register("Menu", [](Scene& s) {
            GameObject* ui = s.CreateObject("UIRoot");
            ui->SetTag("UIRoot");
            GameObject* panel = s.CreateObject("Panel_Dialog", ui);
            s.CreateObject("NextButton", panel);
            s.CreateObject("Hidden", ui)->SetActive(false);
            ui->AddComponent<Marker>();
        });
        engine.scenes().Register("NS1A", [](Scene& s) { s.CreateObject("Patient")->AddComponent<Marker>(); });
        engine.scenes().Register("SceneWardBase", [](Scene& s) { s.CreateObject("Bed"); });
    }
};

TEST_F(SceneManagerTest, FindByNameTagAndPath) {
    engine.scenes().LoadScene("Menu");
    auto& sm = engine.scenes();
    EXPECT_EQ(sm.ActiveScene().name(), "Menu");
    // Find accepts a full path as well as the bare name of a nested object, as the next line
    // shows.
    ASSERT_NE(sm.Find("UIRoot/Panel_Dialog/NextButton"), nullptr);
    EXPECT_EQ(sm.Find("NextButton")->Path(), "UIRoot/Panel_Dialog/NextButton");
    EXPECT_EQ(sm.FindWithTag("UIRoot")->name(), "UIRoot");
    EXPECT_EQ(sm.Find("Hidden"), nullptr);  // inactive objects are not found by a search
    EXPECT_NE(sm.Find("UIRoot")->Find("Hidden"), nullptr);  // but are among children
    EXPECT_EQ(sm.Find("UIRoot/Nope"), nullptr);
}

TEST_F(SceneManagerTest, AsyncSingleLoadKeepsPersistentObjectsAndCompletesNextFrame) {
    engine.scenes().LoadScene("Menu");
    GameObject* gm = engine.CreateObject("GameManager");
    gm->AddComponent<Marker>();
    // Takes the object out of reach of the single load below, which destroys the other objects of
    // Menu.
    engine.scenes().MarkPersistent(*gm);
    Handle<GameObject> ui(engine.scenes().Find("UIRoot"));

    auto op = engine.scenes().LoadSceneAsync("NS1A");
    EXPECT_FALSE(op->IsDone());
    Frames(1);  // requested outside a frame: completes in the next frame's load phase
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(engine.scenes().ActiveScene().name(), "NS1A");
    EXPECT_FALSE(ui);
    // Two markers existed, on UIRoot and on GameManager. A count of 1 means that just the one in
    // Menu went.
    EXPECT_EQ(Marker::destroyed, 1);
    EXPECT_EQ(engine.scenes().Find("GameManager"), gm);
    EXPECT_NE(engine.scenes().Find("Patient"), nullptr);

    // An additive load keeps the scene that is already there and leaves it the active one.
    engine.scenes().LoadSceneAsync("SceneWardBase", LoadMode::Additive);
    Frames(1);
    EXPECT_NE(engine.scenes().Find("Bed"), nullptr);
    EXPECT_NE(engine.scenes().Find("Patient"), nullptr);
    EXPECT_EQ(engine.scenes().ActiveScene().name(), "NS1A");
}

TEST_F(SceneManagerTest, LoadRequestedInsideAFrameWaitsForTheNextFrame) {
    struct Loader : Component {
        std::shared_ptr<SceneLoad> op;
        void Update() override {
            // Update comes after the load phase of its own frame, so the request has to wait for
            // the next one. The check on op keeps it to a single request.
            if (!op) op = engine().scenes().LoadSceneAsync("NS1A");
        }
    };
    engine.scenes().LoadScene("Menu");
    GameObject* keep = engine.CreateObject("Keeper");
    auto* loader = keep->AddComponent<Loader>();
    // Loading NS1A would otherwise destroy the loader, and the last check still reads its op.
    engine.scenes().MarkPersistent(*keep);
    Frames(1);
    ASSERT_TRUE(loader->op);
    EXPECT_FALSE(loader->op->IsDone());
    Frames(1);
    EXPECT_TRUE(loader->op->IsDone());
}

TEST_F(SceneManagerTest, UnknownSceneIsAnErrorThatChangesNothing) {
    engine.scenes().LoadScene("Menu");
    auto op = engine.scenes().LoadSceneAsync("NS9Z");
    // A failed load counts as done straight away, so code that waits for it is not stuck but must
    // look at failed too.
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(op->failed);
    Frames(1);
    EXPECT_EQ(engine.scenes().ActiveScene().name(), "Menu");
    EXPECT_TRUE(log.Contains("no scene named \"NS9Z\"", LogLevel::Error));
}

TEST_F(SceneManagerTest, TransformFollowsParentAndLooksAt) {
    GameObject* parent = engine.CreateObject("p");
    GameObject* child = engine.CreateObject("c", parent);
    parent->transform().SetLocalPosition({1, 0, 0});
    parent->transform().SetLocalEulerAngles({0, 90, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    child->transform().SetLocalPosition({0, 0, 1});
    // Scale, then rotation, then offset: (0,0,1) doubles to (0,0,2), the 90 degree turn about y
    // makes it (2,0,0), and the parent's position adds up to (3,0,0).
    EXPECT_TRUE(NearlyEqual(child->transform().position(), {3, 0, 0}));
    child->transform().SetPosition({1, 0, 0});
    EXPECT_TRUE(NearlyEqual(child->transform().localPosition(), {0, 0, 0}));
    // The true argument keeps the world position, so the child stays at (1,0,0) without its
    // parent.
    child->SetParent(nullptr, true);
    EXPECT_TRUE(NearlyEqual(child->transform().position(), {1, 0, 0}));
    child->transform().LookAt(Vec3{1, 0, -5});
    EXPECT_TRUE(NearlyEqual(child->transform().Forward(), {0, 0, -1}));
}

}  // namespace
