/*
 * Holds the variables shared by state machines, by name, and fills them from a globals file when
 * constructed. Load has GraphLoader parse the text and passes each item to Declare, which updates
 * or creates a Variable; Find returns the shared object itself, so its holders see later changes.
 */
#include "engine/fsm/GlobalVariables.h"

#include "engine/Engine.h"
#include "engine/fsm/GraphLoader.h"
#include "engine/platform/Log.h"

namespace engine {

// A missing file is only a warning, and a failed Load does not stop construction either.
GlobalVariables::GlobalVariables(Engine& engine) : engine_(engine) {
    if (engine_.resources().Locate(kResourcePath)) Load(kResourcePath);
    else Log::Warn("no {} file under {}: state machines start with no global variables", kResourcePath,
                   engine_.resources().Root().string());
}

bool GlobalVariables::Load(std::string_view resourcePath) {
    auto located = engine_.resources().Locate(resourcePath);
    auto text = engine_.resources().LoadText(resourcePath);
    if (!located || !text) {
        Log::Error("globals file \"{}\" not found under {}", resourcePath, engine_.resources().Root().string());
        return false;
    }
    std::string file = located->lexically_relative(engine_.resources().Root()).generic_string();
    GraphLoader loader;
    auto items = loader.ParseGlobals(*text, file);
    for (const GraphError& e : loader.errors()) Log::Error("{}", e.ToString());
    if (!items) {
        Log::Error("{}: globals not loaded ({} error(s))", file, loader.errors().size());
        return false;
    }
    // Reached only after the parser has returned items, so a refused file leaves the existing
    // variables as they were.
    for (DataItem& item : *items) Declare(std::move(item.id), std::move(item.initial));
    return true;
}

std::shared_ptr<Variable> GlobalVariables::Declare(std::string name, Value initial) {
    auto it = vars_.find(name);
    if (it != vars_.end()) {
        if (it->second->type() == initial.type()) {
            // The same object is kept on purpose: those already holding it see the new value.
            it->second->Set(initial);
            return it->second;
        }
        Log::Warn("global \"{}\" redeclared as {} (was {}); references to the old one no longer see it", name,
                  ValueTypeName(initial.type()), ValueTypeName(it->second->type()));
        // The old Variable lives on for as long as someone holds it, but Find will return the new
        // one.
        vars_.erase(it);
    }
    auto v = std::make_shared<Variable>(name, std::move(initial));
    vars_.emplace(std::move(name), v);
    return v;
}

std::shared_ptr<Variable> GlobalVariables::Find(std::string_view name) const {
    auto it = vars_.find(name);
    return it == vars_.end() ? nullptr : it->second;
}

}  // namespace engine
