#pragma once
// Runs the game without a window: fixed frame time, optional start scene, then prints the
// final state as one JSON object. Other parts of the app add members to that object through
// state reporters (the state-machine globals, the attempt log, the widget tree).
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

namespace wardsim {

struct HeadlessOptions {
    std::string scene;   // empty: the game's first scene
    std::string script;  // a driver script to play
    int frames = 0;      // frames to run after the script (or alone)
    float dt = 1.0f / 60.0f;
    bool dumpUi = false;
};

class HeadlessRunner {
public:
    using Reporter = std::function<void(engine::Engine&, nlohmann::json& state)>;
    // A script player: returns 0 when the script ran to its end, 1 when an assertion failed
    // (it prints where), 2 when the script could not be read.
    using ScriptPlayer = std::function<int(engine::Engine&, const HeadlessOptions&, std::ostream& err)>;

    static void AddReporter(Reporter r);
    static void SetScriptPlayer(ScriptPlayer p);

    // Exit status: 0 ok, 1 a script assertion failed, 2 bad arguments or content.
    static int Run(const HeadlessOptions& options, std::ostream& out, std::ostream& err);
    static nlohmann::json State(engine::Engine& engine);

private:
    static std::vector<Reporter>& Reporters();
    static ScriptPlayer& Player();
};

}  // namespace wardsim
