/*
 * Gives game code typed access to a shared Variable, so it needn't handle Value or its types
 * itself. The reference shares ownership of the variable, and each Get reads the current value, so
 * writes made elsewhere show up at once.
 */
#pragma once
// What a machine's GetInt/GetFloat/GetBool/GetString/GetObject return: a typed reference to
// one variable. A detached reference (the lookup found nothing) reads the type's zero and
// its writes go nowhere.
#include <memory>
#include <string>

#include "engine/fsm/Variable.h"

namespace engine {

template <class T>
class VariableRef {
public:
    VariableRef() = default;
    // The variable's type must fit T: Get reads it with the accessor for T, and std::get throws on
    // a mismatch. StateMachine::Get ensures this by looking variables up by type.
    explicit VariableRef(std::shared_ptr<Variable> v, bool detached = false)
        : var_(std::move(v)), detached_(detached) {}

    bool IsDetached() const { return detached_ || !var_; }
    const std::string& name() const {
        // Static, so the reference returned for an empty VariableRef stays valid.
        static const std::string none;
        return var_ ? var_->name() : none;
    }

    auto Get() const {
        if constexpr (std::is_same_v<T, GameObject*>) {
            return var_ ? var_->value().AsObject() : nullptr;
        } else if constexpr (std::is_same_v<T, bool>) {
            return var_ ? var_->value().AsBool() : false;
        } else if constexpr (std::is_same_v<T, int>) {
            return var_ ? var_->value().AsInt() : 0;
        } else if constexpr (std::is_same_v<T, float>) {
            return var_ ? var_->value().AsFloat() : 0.0f;
        } else {
            return var_ ? var_->value().AsString() : std::string();
        }
    }
    void Set(T value) {
        if (var_) var_->Set(Value(std::move(value)));
    }
    Variable* variable() const { return var_.get(); }

private:
    std::shared_ptr<Variable> var_;
    bool detached_ = false;
};

using BoolVariable = VariableRef<bool>;
using IntVariable = VariableRef<int>;
using FloatVariable = VariableRef<float>;
using StringVariable = VariableRef<std::string>;
using ObjectVariable = VariableRef<GameObject*>;

}  // namespace engine
