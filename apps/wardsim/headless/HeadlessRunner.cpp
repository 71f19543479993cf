/*
 * Runs the engine for a set number of frames with no window and writes the final state as JSON.
 * Run checks the options, loads the scene, creates the managers, plays the script, ticks the
 * remaining frames and then calls State. The script player and the reporters are held for the
 * whole process, so they have to be registered before Run starts.
 */
#include "apps/wardsim/headless/HeadlessRunner.h"

#include <ostream>

#include "apps/wardsim/AppContent.h"
#include "engine/Engine.h"
#include "engine/fsm/GlobalVariables.h"
#include "engine/platform/Log.h"
#include "game/core/ManagerCenter.h"
#include "game/flow/ScenarioFlowManager.h"

namespace wardsim {

// A function-local static is built on first use, so a reporter can be added at any point of
// program start, even from another file's static initialiser.
std::vector<HeadlessRunner::Reporter>& HeadlessRunner::Reporters() {
    static std::vector<Reporter> reporters;
    return reporters;
}

// Empty until SetScriptPlayer is called, which Run tests before it calls the player.
HeadlessRunner::ScriptPlayer& HeadlessRunner::Player() {
    static ScriptPlayer player;
    return player;
}

void HeadlessRunner::AddReporter(Reporter r) { Reporters().push_back(std::move(r)); }
void HeadlessRunner::SetScriptPlayer(ScriptPlayer p) { Player() = std::move(p); }

nlohmann::json HeadlessRunner::State(engine::Engine& engine) {
    nlohmann::json state = nlohmann::json::object();
    state["scene"] = engine.scenes().ActiveScene().name();
    state["frames"] = engine.clock().frameCount();
    state["time"] = engine.clock().time();
    // Every global state-machine variable by name; an object as its path, or null.
    for (auto& [name, var] : engine.Service<engine::GlobalVariables>().All()) {
        const engine::Value& v = var->value();
        switch (v.type()) {
            case engine::ValueType::Bool: state[name] = v.AsBool(); break;
            case engine::ValueType::Int: state[name] = v.AsInt(); break;
            case engine::ValueType::Float: state[name] = v.AsFloat(); break;
            case engine::ValueType::String: state[name] = v.AsString(); break;
            case engine::ValueType::Object:
                if (engine::GameObject* g = v.AsObject()) state[name] = g->Path();
                else state[name] = nullptr;
                break;
            case engine::ValueType::TextList: state[name] = v.AsTextList(); break;
            // Two numbers in braces become a JSON array, so the vector (3, 4) is stored as [3.0,
            // 4.0].
            case engine::ValueType::Vector2: state[name] = {v.AsVector2().x, v.AsVector2().y}; break;
        }
    }
    // What the student did, for a debrief; empty until the flow manager exists.
    state["attempt"] = nlohmann::json::array();
    if (engine::GameObject* go = engine.scenes().Find("ScenarioFlowManager"))
        if (auto* flow = go->GetComponent<ward::ScenarioFlowManager>()) state["attempt"] = flow->attemptLog().ToJson();
    // Reporters run last and in the order they were added, so each one sees the members set so far
    // and can replace them.
    for (auto& r : Reporters()) r(engine, state);
    return state;
}

int HeadlessRunner::Run(const HeadlessOptions& options, std::ostream& out, std::ostream& err) {
    if (options.dt <= 0 || options.dt > 1) {
        err << "--dt must be between 0 and 1 second\n";
        return 2;
    }
    if (options.frames < 0) {
        err << "--frames must not be negative\n";
        return 2;
    }
    engine::Engine engine;
    RegisterAppContent(engine);
    // FirstScene may be empty as well; then no scene is loaded and no managers are made, but the
    // script and the frames still run.
    std::string scene = options.scene.empty() ? FirstScene() : options.scene;
    if (!scene.empty()) {
        if (!engine.scenes().IsRegistered(scene)) {
            err << "no scene named \"" << scene << "\"\n";
            return 2;
        }
        engine.scenes().LoadScene(scene);
        // The persistent managers, as the menu makes them at start; their first frame
        // publishes "gameManager" and "flowManager" for graphs and scripts.
        ward::ManagerCenter::gameManager();
        ward::ManagerCenter::flowManager();
        // A frame of zero length, run before the script so that its first command already finds
        // the published globals.
        engine.Tick(0);
    }
    int status = 0;
    if (!options.script.empty()) {
        if (!Player()) {
            err << "this build cannot play scripts\n";
            return 2;
        }
        status = Player()(engine, options, err);
        // Only status 2 ends the run here. After a failed expectation (1) the frames still run and
        // the state is still printed, so the output shows where the game ended up.
        if (status == 2) return status;
    }
    // Game time advances by frames times dt: 120 frames at the default 1/60 make two seconds,
    // however long they take to compute.
    for (int i = 0; i < options.frames; ++i) engine.Tick(options.dt);
    // The replace handler swaps invalid UTF-8 for the replacement character; the default one would
    // throw and lose the whole output.
    out << State(engine).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    return status;
}

}  // namespace wardsim
