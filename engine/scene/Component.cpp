/*
 * Connects a component to the engine through its GameObject. Enabling is handed to Lifecycle and
 * routines to the engine's routine runner, with this component as their owner. Log names come from
 * the runtime type and are cached per type.
 */
#include "engine/scene/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <typeindex>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Lifecycle.h"

namespace engine {

Transform& Component::transform() const { return gameObject_->transform(); }
Engine& Component::engine() const { return gameObject_->engine(); }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    Lifecycle::Refresh(*this);
}

std::string_view Component::TypeName() const {
    // Map nodes stay where they are as the map grows, so the returned views remain valid.
    static std::map<std::type_index, std::string> names;
    std::type_index key(typeid(*this));
    auto it = names.find(key);
    if (it != names.end()) return it->second;
    int status = 0;
    char* demangled = abi::__cxa_demangle(key.name(), nullptr, nullptr, &status);
    std::string full = status == 0 && demangled ? demangled : key.name();
    std::free(demangled);
    // "engine::MeshRenderer" has its last "::" at 6, so the name is taken from 8.
    std::size_t colon = full.rfind("::");
    std::string shortName = colon == std::string::npos ? full : full.substr(colon + 2);
    return names.emplace(key, std::move(shortName)).first->second;
}

std::string Component::DebugName() const {
    return (gameObject_ ? gameObject_->Path() : std::string("?")) + "/" + std::string(TypeName());
}

RoutineId Component::StartRoutine(Routine routine) {
    // A refused start returns 0 and drops the routine.
    if (!live_) {
        Log::Warn("{}: routine not started: the component is not active", DebugName());
        return 0;
    }
    return engine().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) { engine().routines().Stop(id); }
void Component::StopAllRoutines() { engine().routines().StopAll(this); }

}  // namespace engine
