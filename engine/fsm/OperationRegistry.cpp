/*
 * Turns an operation's name and argument types into the registered operation to run on a
 * component, and throws when a call cannot be made. A call on an object picks a component, finds
 * its registered type, gathers the overloads of that type and its bases, resolves one and invokes
 * it. The content checks go through the same resolution without invoking anything, so they accept
 * the argument types that a real call accepts. Types and operations live in one map that the
 * lookups here only read, so registration has to come first.
 */
#include "engine/fsm/OperationRegistry.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/Engine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {

// The separator goes before each entry but the first, so an empty list gives "()".
std::string FormatTypes(const std::vector<ValueType>& types) {
    std::string s = "(";
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (i) s += ", ";
        s += ValueTypeName(types[i]);
    }
    return s + ")";
}

std::string Operation::Signature() const { return name + FormatTypes(params); }

bool OperationType::IsA(std::string_view name) const {
    if (name_ == name) return true;
    for (const OperationType* b : bases_)
        if (b->IsA(name)) return true;
    return false;
}

// Takes the longest chain of bases. If C has bases B and A, and B has base A, then A is 0, B is 1
// and C is max(2, 1) = 2.
int OperationType::Depth() const {
    int d = 0;
    for (const OperationType* b : bases_) d = std::max(d, 1 + b->Depth());
    return d;
}

const OperationType* OperationRegistry::FindType(std::string_view name) const {
    for (auto& [id, t] : types_)
        if (t->name() == name) return t.get();
    return nullptr;
}

// Looks up the dynamic type first; only a miss scans the map. There the deepest match wins: if A
// (depth 0) and its derived B (depth 1) both match, B is returned. On equal depth the first in map
// order stays.
const OperationType* OperationRegistry::TypeOf(const Component& c) const {
    auto it = types_.find(std::type_index(typeid(c)));
    if (it != types_.end()) return it->second.get();
    const OperationType* best = nullptr;
    for (auto& [id, t] : types_)
        if (t->Matches(c) && (!best || t->Depth() > best->Depth())) best = t.get();
    return best;
}

namespace {

// `seen` stops a base reached along two paths from adding its operations twice. A type's own
// operations are appended before the recursion, which gives the order Resolve depends on. The
// pointers lead into the types' operation vectors, so registering another operation can invalidate
// them.
void CollectOverloads(const OperationType& type, std::string_view op, std::vector<const Operation*>& out,
                      std::vector<const OperationType*>& seen) {
    for (const OperationType* s : seen)
        if (s == &type) return;
    seen.push_back(&type);
    for (const Operation& o : type.ops())
        if (o.name == op) out.push_back(&o);
    for (const OperationType* b : type.bases()) CollectOverloads(*b, op, out, seen);
}

// Each position needs the same type, or an int given for a float: (float, int) takes (int, int),
// but (int) does not take (float).
bool Widens(const std::vector<ValueType>& params, const std::vector<ValueType>& args) {
    if (params.size() != args.size()) return false;
    for (std::size_t i = 0; i < args.size(); ++i)
        if (params[i] != args[i] && !(params[i] == ValueType::Float && args[i] == ValueType::Int)) return false;
    return true;
}

std::vector<ValueType> TypesOf(const std::vector<Value>& args) {
    std::vector<ValueType> types;
    types.reserve(args.size());
    for (const Value& v : args) types.push_back(v.type());
    return types;
}

}  // namespace

std::vector<const Operation*> OperationRegistry::Overloads(const OperationType& type, std::string_view op) const {
    std::vector<const Operation*> out;
    std::vector<const OperationType*> seen;
    CollectOverloads(type, op, out, seen);
    return out;
}

const Operation* OperationRegistry::Resolve(const OperationType& type, std::string_view op,
                                            const std::vector<ValueType>& args) const {
    std::vector<const Operation*> all = Overloads(type, op);
    // Own signatures come first, so a derived type's exact overload hides its base's.
    for (const Operation* o : all)
        if (o->params == args) return o;
    // Reached only without an exact match. With overloads (int, float) and (float, int), a call
    // with (int, int) fits both and gets null. Two fits with equal parameters are no conflict: the
    // first, from the more derived type, is kept.
    const Operation* widened = nullptr;
    for (const Operation* o : all) {
        if (!Widens(o->params, args)) continue;
        if (widened && widened->params != o->params) return nullptr;  // ambiguous
        if (!widened) widened = o;
    }
    return widened;
}

bool OperationRegistry::Has(std::string_view typeName, std::string_view op, const std::vector<ValueType>& args) const {
    const OperationType* t = FindType(typeName);
    return t && Resolve(*t, op, args);
}

bool OperationRegistry::AnyHas(std::string_view op, const std::vector<ValueType>& args) const {
    for (auto& [id, t] : types_)
        if (Resolve(*t, op, args)) return true;
    return false;
}

std::vector<const Operation*> OperationRegistry::Candidates(std::string_view typeName, std::string_view op,
                                                            const std::vector<ValueType>& args) const {
    std::vector<const Operation*> out;
    if (!typeName.empty()) {
        if (const OperationType* t = FindType(typeName))
            if (const Operation* o = Resolve(*t, op, args)) out.push_back(o);
        return out;
    }
    // An inherited operation resolves to the same pointer for the base and for its derived types,
    // so the search in `out` keeps it from being listed once per type.
    for (auto& [id, t] : types_)
        if (const Operation* o = Resolve(*t, op, args))
            if (std::find(out.begin(), out.end(), o) == out.end()) out.push_back(o);
    return out;
}

Component* OperationRegistry::FindTarget(const GameObject& object, std::string_view typeName, std::string_view op) const {
    for (auto& c : object.components()) {
        if (c->IsDestroyed()) continue;
        const OperationType* t = TypeOf(*c);
        if (!t) continue;
        // With a type name, `op` is not checked here: the first live component of that type is
        // taken even if it lacks the operation, and Call then throws.
        if (typeName.empty() ? !Overloads(*t, op).empty() : t->IsA(typeName)) return c.get();
    }
    return nullptr;
}

std::optional<Value> OperationRegistry::Call(GameObject& object, std::string_view typeName, std::string_view op,
                                             const std::vector<Value>& args) const {
    Component* target = FindTarget(object, typeName, op);
    if (!target) {
        if (typeName.empty())
            throw OperationError(fmt::format("no component of {} has an operation {}", object.Path(), op));
        throw OperationError(fmt::format("{} has no component of type {}", object.Path(), typeName));
    }
    return Call(*target, op, args);
}

std::optional<Value> OperationRegistry::Call(Component& target, std::string_view op,
                                             const std::vector<Value>& args) const {
    const OperationType* type = TypeOf(target);
    std::string typeName = type ? type->name() : std::string(target.TypeName());
    std::vector<const Operation*> all;
    if (type) all = Overloads(*type, op);
    // An unregistered component also leaves `all` empty, so this throw is what keeps `type` from
    // being null when it is dereferenced below.
    if (all.empty()) throw OperationError(fmt::format("{} has no operation {}", typeName, op));
    std::vector<ValueType> types = TypesOf(args);
    const Operation* chosen = Resolve(*type, op, types);
    if (!chosen) {
        std::string expected;
        for (const Operation* o : all) expected += (expected.empty() ? "" : " or ") + FormatTypes(o->params);
        throw ArgumentError(fmt::format("{}.{} cannot take {}: expected {}", typeName, op, FormatTypes(types), expected));
    }
    return chosen->invoke(target, args);
}

std::optional<Value> CallOperation(GameObject& target, std::string_view op, const std::vector<Value>& args) {
    return target.engine().Service<OperationRegistry>().Call(target, "", op, args);
}

}  // namespace engine
