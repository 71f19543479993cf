#pragma once
// The global variables of all state machines of one engine (reach it with
// engine.Service<GlobalVariables>()). They are declared once for the whole project in the
// content file graphs/globals.xml, read when the service is first used; code may declare
// more (tests do). Declare globals before loading graphs: a graph's variables are checked
// against them when it loads.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/fsm/Variable.h"

namespace engine {

class Engine;

class GlobalVariables {
public:
    static constexpr std::string_view kResourcePath = "graphs/globals";

    explicit GlobalVariables(Engine& engine);

    // Adds the declarations of a globals file; on a content error logs it and adds nothing.
    bool Load(std::string_view resourcePath);
    // Creates the variable, or gives an existing one of the same type this value (references
    // stay valid). Another type replaces it, with a warning.
    std::shared_ptr<Variable> Declare(std::string name, Value initial);
    // Any type; null when not declared.
    std::shared_ptr<Variable> Find(std::string_view name) const;
    const std::map<std::string, std::shared_ptr<Variable>, std::less<>>& All() const { return vars_; }

private:
    Engine& engine_;
    std::map<std::string, std::shared_ptr<Variable>, std::less<>> vars_;
};

}  // namespace engine
