/*
 * Finds or makes managers on request and keeps them in function-local statics. The game and flow
 * managers are scene components, so they are held by handles that are tested at each request, and
 * a handle that tests false leads to a new search. The level manager and the plain managers are
 * owned here, until Reset drops them.
 */
#include "game/core/ManagerCenter.h"

#include <map>

#include "engine/Engine.h"
#include "engine/platform/Log.h"
#include "engine/scene/Handle.h"
#include "game/core/Constants.h"
#include "game/core/DocumentReader.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"

namespace ward {
namespace {

struct Slots {
    engine::Handle<GameManager> gameManager;
    // The flow manager is a later layer's type: kept as the component (for its lifetime) and
    // the typed pointer the finder gave.
    engine::Handle<engine::Component> flowComponent;
    void* flowManager = nullptr;
    std::unique_ptr<LevelManager> levelManager;
};

Slots& S() {
    static Slots slots;
    return slots;
}

}  // namespace

std::map<const void*, ManagerCenter::Slot>& ManagerCenter::PlainSlots() {
    static std::map<const void*, Slot> slots;
    return slots;
}

// An unknown key gets an empty slot, so Provide and Install may come in either order. Map nodes do
// not move, so the reference Get holds stays valid even if making one manager adds a slot for
// another.
ManagerCenter::Slot& ManagerCenter::SlotOf(const void* key) { return PlainSlots()[key]; }

std::function<ManagerCenter::Found()>& ManagerCenter::FlowFinder() {
    static std::function<Found()> finder;
    return finder;
}

engine::Engine* ManagerCenter::currentEngine() { return engine::Engine::Current(); }

GameManager* ManagerCenter::gameManager() {
    Slots& s = S();
    if (s.gameManager) return s.gameManager.Get();
    engine::Engine* e = currentEngine();
    if (!e) return nullptr;
    engine::GameObject* go = e->scenes().Find("GameManager");
    if (!go) go = e->Instantiate(Constants::ResourcePath::GameManager);
    GameManager* gm = go ? go->GetComponent<GameManager>() : nullptr;
    if (!gm) {
        engine::Log::Error("no GameManager component on the game-manager object or its template");
        return nullptr;
    }
    // An object made from the template needs the name that Find looks for, or a later search would
    // miss it and make a second one.
    go->SetName("GameManager");
    s.gameManager = gm;
    return gm;
}

ScenarioFlowManager* ManagerCenter::flowManager() {
    Slots& s = S();
    // The raw pointer is used only while the component's handle holds. The cast is valid only if
    // the finder was provided for ScenarioFlowManager itself, as a void pointer loses any
    // base-class offset.
    if (s.flowComponent) return static_cast<ScenarioFlowManager*>(s.flowManager);
    if (!currentEngine()) return nullptr;
    if (!FlowFinder()) {
        engine::Log::Error("no flow manager provided: the flow layer is not registered");
        return nullptr;
    }
    Found found = FlowFinder()();
    if (!found.component) return nullptr;
    s.flowComponent = found.component;
    s.flowManager = found.typed;
    return static_cast<ScenarioFlowManager*>(found.typed);
}

LevelManager& ManagerCenter::levelManager() {
    auto& slot = S().levelManager;
    if (!slot) {
        // The slot is filled before Initialize runs, so asking for the level manager from inside
        // it would not make another.
        slot = std::make_unique<LevelManager>();
        slot->Initialize();
    }
    return *slot;
}

// The reader's way through the current engine lives with the locator, which alone knows it
// (so the reader itself needs no engine: the document fuzzer links it alone).
std::optional<DocDict> DocumentReader::XmlToDictionary(const std::string& filePath) {
    engine::Engine* e = ManagerCenter::currentEngine();
    if (!e) {
        engine::Log::Error("{}: no engine to read resources from", filePath);
        return std::nullopt;
    }
    return XmlToDictionary(e->resources(), filePath);
}

void ManagerCenter::Reset() {
    // This also destroys the level manager, so its next use reads the active scene afresh.
    S() = Slots{};
    for (auto& [key, slot] : PlainSlots()) slot.instance.reset();
}

}  // namespace ward
