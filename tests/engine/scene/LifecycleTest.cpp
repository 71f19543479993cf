/*
 * Pins down the order in which the engine calls component hooks, from creation through showing,
 * hiding and destruction. A recorder component writes its hooks into a journal owned by the
 * fixture; a test runs frames, takes the journal and compares it with the expected list. Further
 * tests cover objects made from templates, a hook that throws, and services kept per engine.
 * Expected lists depend on frame length, because a frame of a physics step or more can add
 * FixedUpdate entries.
 */
#include <gtest/gtest.h>

#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Records every hook it gets as "name:Hook" into a shared journal.
struct Recorder : Component {
    // Stays null until a test sets it, and Note then drops the entry. Hooks that run inside
    // AddComponent therefore leave no trace on an active object.
    std::vector<std::string>* journal = nullptr;
    std::string label;
    std::function<void(Recorder&)> onUpdate, onStart, onAwake;
    void Note(const char* hook) {
        if (journal) journal->push_back(label + ":" + hook);
    }
    void Awake() override {
        Note("Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override {
        Note("Start");
        if (onStart) onStart(*this);
    }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

class LifecycleTest : public wardtest::EngineTest {
protected:
    std::vector<std::string> journal;
    // The engine outlives this fixture's members and tears its objects down later.
    void TearDown() override {
        // Without this, the OnDisable and OnDestroy calls of the engine's own teardown would write
        // into a journal that is already destroyed.
        for (Scene* s : engine.scenes().LoadedScenes())
            for (auto& o : s->Objects())
                for (auto* r : o->GetComponents<Recorder>()) r->journal = nullptr;
    }
    // Empties the journal shared by all recorders, so a call in the middle of a test also discards
    // what earlier recorders have written.
    Recorder* Make(const std::string& label, GameObject* parent = nullptr) {
        GameObject* g = engine.CreateObject(label, parent);
        auto* r = g->AddComponent<Recorder>();
        r->journal = &journal;
        r->label = label;
        journal.clear();  // Awake/OnEnable of AddComponent ran before the fields were set
        return r;
    }
    // Hands over the entries and leaves the journal empty, so each check sees just the hooks since
    // the previous one.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }
};

using V = std::vector<std::string>;

TEST_F(LifecycleTest, HooksRunInOrderAcrossShowHideAndDestroy) {
    Recorder* a = Make("a");
    engine.Tick(0.02f);
    EXPECT_EQ(Take(), (V{"a:Start", "a:Update"}));  // no FixedUpdate before Start
    engine.Tick(0.02f);
    EXPECT_EQ(Take(), (V{"a:FixedUpdate", "a:Update"}));
    a->gameObject().SetActive(false);
    // The hidden frames add no Update; the expected list holds nothing but the two switches, which
    // call their hooks at once.
    Frames(2);
    a->gameObject().SetActive(true);
    EXPECT_EQ(Take(), (V{"a:OnDisable", "a:OnEnable"}));
    Handle<GameObject> h(&a->gameObject());
    engine.Destroy(&a->gameObject());
    EXPECT_TRUE(h);  // still there until the frame ends
    // The object was marked before this frame, so it gets no further Update, only its teardown at
    // the end.
    engine.Tick(1.0f / 60);
    EXPECT_EQ(Take(), (V{"a:OnDisable", "a:OnDestroy"}));
    EXPECT_FALSE(h);
}

TEST_F(LifecycleTest, ObjectsCreatedAndDestroyedMidFrame) {
    Recorder* a = Make("a");
    Recorder* b = Make("b");
    Recorder* spawned = nullptr;
    // Runs its body in the first frame only, since spawned is set from then on.
    a->onUpdate = [&](Recorder&) {
        if (spawned) return;
        // Created during Update: Awake/OnEnable now, Start and Update next frame.
        GameObject* g = engine.CreateObject("c");
        spawned = g->AddComponent<Recorder>();
        // c's Awake and OnEnable ran inside AddComponent while this pointer was null, which is why
        // the expected list lacks them.
        spawned->journal = &journal;
        spawned->label = "c";
        engine.Destroy(&b->gameObject());
    };
    engine.Tick(0.005f);  // shorter than a physics step
    // b was marked in a's Update: it gets no Update, then is torn down at frame end.
    EXPECT_EQ(Take(), (V{"a:Start", "b:Start", "a:Update", "b:OnDisable", "b:OnDestroy"}));
    engine.Tick(0.005f);  // shorter than a physics step
    EXPECT_EQ(Take(), (V{"c:Start", "a:Update", "c:Update"}));
}

TEST_F(LifecycleTest, InactiveObjectsWaitForAwakeAndChildrenFollowParents) {
    GameObject* parent = engine.CreateObject("p");
    parent->SetActive(false);
    // Under an inactive parent AddComponent calls no hook, so the journal is in place in time to
    // catch Awake.
    Recorder* child = Make("child", parent);
    child->journal = &journal;
    GameObject* g = engine.CreateObject("lazy", parent);
    auto* lazy = g->AddComponent<Recorder>();
    lazy->journal = &journal;
    lazy->label = "lazy";
    Frames(1);
    EXPECT_TRUE(Take().empty());
    // Activation calls the hooks directly, without waiting for a frame, and finishes one object's
    // Awake and OnEnable before it turns to the next.
    parent->SetActive(true);
    EXPECT_EQ(Take(), (V{"child:Awake", "child:OnEnable", "lazy:Awake", "lazy:OnEnable"}));
    EXPECT_TRUE(child->isActiveAndEnabled());
    child->SetEnabled(false);
    EXPECT_EQ(Take(), (V{"child:OnDisable"}));
}

TEST_F(LifecycleTest, TemplatesFillFieldsBeforeAwake) {
    std::string seenInAwake;
    // The label is set after AddComponent, yet Awake must see it. That works only if Awake is held
    // back while the builder fills in the object.
    engine.templates().Register("Prefabs/Thing", [&](GameObject& root) {
        auto* r = root.AddComponent<Recorder>();
        r->onAwake = [&](Recorder& self) { seenInAwake = self.label; };
        r->label = "filled";
        engine.CreateObject("Child", &root);
    });
    GameObject* g = engine.Instantiate("Prefabs/Thing");
    ASSERT_NE(g, nullptr);
    // The object is named after the last part of the template path.
    EXPECT_EQ(g->name(), "Thing");
    EXPECT_EQ(seenInAwake, "filled");
    EXPECT_NE(g->Find("Child"), nullptr);
    // An unknown template gives null and an error in the log, so callers have to check the result.
    EXPECT_EQ(engine.Instantiate("Prefabs/Missing"), nullptr);
    EXPECT_TRUE(log.Contains("Prefabs/Missing", LogLevel::Error));
}

TEST_F(LifecycleTest, ExceptionInHookIsLoggedAndFrameGoesOn) {
    Recorder* a = Make("thrower");
    Recorder* b = Make("after");
    a->onUpdate = [](Recorder&) { throw std::runtime_error("boom"); };
    Frames(1);
    EXPECT_TRUE(log.Contains("Update in thrower/Recorder: boom", LogLevel::Error));
    // Note runs before onUpdate throws, so the failed Update is still listed, and the next
    // component's Update follows it.
    EXPECT_EQ(Take(), (V{"thrower:Start", "after:Start", "thrower:Update", "after:Update"}));
    (void)b;
}

}  // namespace

namespace {
struct Counter {
    explicit Counter(engine::Engine& e) : engine(&e) {}
    engine::Engine* engine;
    int n = 0;
};
}  // namespace

// Service creates the object on first request and returns the same one afterwards: n stays 3 in a,
// while b gets its own counter at 0. FindService returns null for a type that was not requested
// before.
TEST(EngineServices, OnePerEngine) {
    engine::Engine a;
    engine::Engine b;
    a.Service<Counter>().n = 3;
    EXPECT_EQ(a.Service<Counter>().n, 3);
    EXPECT_EQ(b.Service<Counter>().n, 0);
    EXPECT_EQ(a.Service<Counter>().engine, &a);
    EXPECT_EQ(b.FindService<int>(), nullptr);
}
