/*
 * Runs the frame loop and decides when components and objects come alive, get their calls and are
 * freed. A tick goes through input, fixed updates, starts, updates, routines and tickers, then
 * carries out the queued destroys and due scene loads. Destroy only marks and queues;
 * DestroyPending and DestroyNow run the teardown, and FreeDead releases the memory once no phase
 * is walking the lists. Those lists hold raw pointers, so entries are nulled or pruned before the
 * memory behind them goes.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <unordered_set>

#include "engine/platform/Log.h"
#include "engine/scene/Callback.h"
#include "engine/scene/Lifecycle.h"

namespace engine {
namespace {
Engine* g_current = nullptr;
}

Engine::Engine() : scenes_(std::make_unique<SceneManager>(*this)) {
    // Engines nest like a stack: with A then B created, destroying B makes A current again. This
    // relies on the newest engine being destroyed first.
    previous_ = g_current;
    g_current = this;
}

Engine::~Engine() {
    // Everything is torn down with its hooks, persistent objects last.
    for (Scene* s : scenes_->LoadedScenes()) {
        std::vector<GameObject*> roots;
        for (auto& o : s->Objects())
            if (!o->parent()) roots.push_back(o.get());
        DestroyNow(roots);
    }
    FreeDead();
    scenes_.reset();
    // Services outlive the scenes so that teardown hooks can still reach them, and go in reverse
    // of serviceOrder_.
    for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) services_.erase(*it);
    if (g_current == this) g_current = previous_;
}

Engine* Engine::Current() { return g_current; }

Engine::Construction::~Construction() {
    // Only the outermost Construction runs the hooks; nested ones just lower the depth.
    if (--e_.constructionDepth_ > 0) return;
    // Awake and OnEnable run in the order the components were added.
    while (!e_.pendingLifecycle_.empty()) {
        // The batch is moved out first because a hook may add components, which would change the
        // list during the walk. The outer loop picks up such additions.
        auto pending = std::move(e_.pendingLifecycle_);
        e_.pendingLifecycle_.clear();
        std::unordered_set<Component*> seen;
        for (Component* c : pending)
            if (seen.insert(c).second && !c->IsDestroyed()) Lifecycle::Refresh(*c);
    }
}

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
    Scene& scene = parent ? parent->scene() : scenes_->CreationScene();
    return scene.CreateObject(std::move(name), parent);
}

void Engine::Register(Component* c) {
    // Both lists only borrow the component; its object owns it. The first feeds the update phases,
    // the second the Start phase.
    components_.push_back(c);
    unstarted_.push_back(c);
}

void Engine::Destroy(GameObject* object) {
    if (!object || object->IsDestroyed()) return;
    Lifecycle::MarkDestroyed(*object);
    // The object stays in memory until DestroyPending, so callers further up the stack can still
    // use the pointer this frame.
    pendingDestroyObjects_.emplace_back(object);
    anyDestroyed_ = true;
}

void Engine::Destroy(Component* component) {
    if (!component || component->IsDestroyed()) return;
    Lifecycle::Doom(*component);
    pendingDestroyComponents_.emplace_back(component);
    anyDestroyed_ = true;
}

void Engine::AddTicker(Ticker* t) {
    // A ticker added twice would otherwise advance twice per frame.
    if (std::find(tickers_.begin(), tickers_.end(), t) == tickers_.end()) tickers_.push_back(t);
}

void Engine::RemoveTicker(Ticker* t) {
    for (auto& x : tickers_)
        if (x == t) {
            // The slot is nulled, not erased, because Tick may be walking the list by index and
            // erasing would make it skip a neighbour.
            x = nullptr;
            tickersDirty_ = true;
        }
}

void Engine::DestroyNow(const std::vector<GameObject*>& roots) {
    if (roots.empty()) return;
    // Handles, not raw pointers, since a teardown hook may destroy another of these roots before
    // its turn.
    std::vector<Handle<GameObject>> alive(roots.begin(), roots.end());
    for (auto& h : alive)
        if (GameObject* g = h.Get()) {
            Lifecycle::MarkDestroyed(*g);
            Lifecycle::Teardown(*g);
        }
    // Collect every object of the trees, and their components, after the hooks have run.
    std::vector<GameObject*> dead;
    for (auto& h : alive)
        if (GameObject* g = h.Get()) {
            std::vector<GameObject*> stack{g};
            while (!stack.empty()) {
                GameObject* o = stack.back();
                stack.pop_back();
                dead.push_back(o);
                for (GameObject* c : o->children()) stack.push_back(c);
            }
        }
    std::unordered_set<const Component*> deadComponents;
    for (GameObject* o : dead)
        for (auto& c : o->components()) {
            if (!c->IsDestroyed()) Lifecycle::Teardown(*c);  // added by a hook during teardown
            deadComponents.insert(c.get());
        }
    componentsDirty_ = true;
    std::erase_if(pendingLifecycle_, [&](Component* c) { return deadComponents.count(c) > 0; });
    // The cast gives null for a ticker that is not a component, which never matches the set.
    for (auto& t : tickers_)
        if (t && deadComponents.count(dynamic_cast<const Component*>(t))) {
            t = nullptr;
            tickersDirty_ = true;
        }
    // A root is detached from a surviving parent, which would otherwise keep a pointer to a freed
    // child.
    for (auto& h : alive)
        if (GameObject* g = h.Get())
            if (g->parent()) g->SetParent(nullptr);
    for (GameObject* o : dead) {
        for (auto& c : o->components()) c->Expire();
        o->Expire();
    }
    std::unordered_set<Scene*> scenes;
    for (GameObject* o : dead) scenes.insert(&o->scene());
    for (Scene* s : scenes) s->Erase(dead, deadObjects_);
    // During a tick the memory is kept, because the phases and their callers may still hold these
    // pointers; Tick frees it at the end.
    if (!ticking_) FreeDead();
}

void Engine::FreeDead() {
    if (componentsDirty_) {
        // Before the memory goes: the flags are read from the dying components.
        std::erase_if(components_, [](Component* c) { return Lifecycle::Gone(*c); });
        std::erase_if(unstarted_, [](Component* c) { return Lifecycle::Gone(*c); });
        componentsDirty_ = false;
    }
    deadComponents_.clear();
    deadObjects_.clear();
}

void Engine::DestroyPending() {
    if (!anyDestroyed_) return;
    // Cleared before the hooks run, so a Destroy made by one of them sets it again for the next
    // frame.
    anyDestroyed_ = false;
    // Components first, then objects; destroying may queue more, handled next frame.
    auto comps = std::move(pendingDestroyComponents_);
    pendingDestroyComponents_.clear();
    std::unordered_set<const Component*> dead;
    for (auto& h : comps)
        if (Component* c = h.Get(); c && !c->IsDestroyed()) {
            Lifecycle::Teardown(*c);
            dead.insert(c);
        }
    if (!dead.empty()) {
        componentsDirty_ = true;
        std::erase_if(pendingLifecycle_, [&](Component* c) { return dead.count(c) > 0; });
        for (auto& t : tickers_)
            if (t && dead.count(dynamic_cast<const Component*>(t))) {
                t = nullptr;
                tickersDirty_ = true;
            }
        for (const Component* c : dead) {
            auto& list = c->gameObject().components_;
            for (auto& p : list)
                if (p.get() == c) {
                    p->Expire();
                    deadComponents_.push_back(std::move(p));
                }
            // Moved-out entries are null and are erased only after the loop, which keeps its
            // iteration valid.
            std::erase(list, nullptr);
        }
    }
    auto objs = std::move(pendingDestroyObjects_);
    pendingDestroyObjects_.clear();
    std::vector<GameObject*> roots;
    for (auto& h : objs)
        if (GameObject* g = h.Get()) {
            // A child whose ancestor also goes is destroyed with it.
            bool covered = false;
            // If A and its grandchild C are both queued, the walk up from C finds A, and only A
            // becomes a root.
            for (GameObject* p = g->parent(); p; p = p->parent())
                for (auto& other : objs)
                    if (other.Get() == p) covered = true;
            if (!covered) roots.push_back(g);
        }
    DestroyNow(roots);
}

void Engine::Tick(float dt) {
    ticking_ = true;
    int steps = clock_.BeginFrame(dt);
    input_.Deliver();

    // Components added during a phase are appended and wait for the next one.
    for (int i = 0; i < steps; ++i) {
        clock_.AdvanceFixed();
        // Indexing up to a fixed count stays valid when a hook appends and the vector reallocates.
        std::size_t n = components_.size();
        for (std::size_t k = 0; k < n; ++k)
            if (Component* c = components_[k]; Lifecycle::Runs(*c)) Lifecycle::CallFixedUpdate(*c);
    }

    // Start, repeated for components that Start itself created.
    for (int pass = 0; pass < 16 && !unstarted_.empty(); ++pass) {
        // If A's Start creates B and B's Start creates C, three passes start them all. A pass that
        // starts nothing ends the loop, and components not yet due wait for a later frame.
        bool any = false;
        std::size_t n = unstarted_.size();
        for (std::size_t k = 0; k < n; ++k) {
            Component* c = unstarted_[k];
            if (Lifecycle::StartDue(*c)) {
                any = true;
                unstarted_[k] = nullptr;
                Lifecycle::CallStart(*c);
            } else if (Lifecycle::Gone(*c) || Lifecycle::Started(*c)) {
                unstarted_[k] = nullptr;
            }
        }
        std::erase(unstarted_, nullptr);
        if (!any) break;
    }

    std::size_t n = components_.size();
    for (std::size_t k = 0; k < n; ++k)
        if (Component* c = components_[k]; Lifecycle::Runs(*c)) Lifecycle::CallUpdate(*c);

    routines_.ResumeDue();

    std::size_t nt = tickers_.size();
    for (std::size_t i = 0; i < nt; ++i)
        if (Ticker* t = tickers_[i]) RunGuarded("ticker", [&] { t->Advance(clock_); });
    if (tickersDirty_) {
        std::erase(tickers_, nullptr);
        tickersDirty_ = false;
    }

    // ticking_ stays true through the destroys and scene loads, so FreeDead runs once, after both.
    DestroyPending();
    scenes_->FinishDueLoads();
    ticking_ = false;
    FreeDead();
    clock_.EndFrame();
}

void Engine::RunFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Tick(dt);
}

void Engine::RunFor(float seconds, float dt) {
    // The small slack absorbs rounding: for 1 second at 0.25 per tick, a sum landing just under
    // 1.0 after four ticks does not cause a fifth.
    double end = clock_.time() + seconds - 1e-9;
    while (clock_.time() < end) Tick(dt);
}

}  // namespace engine
