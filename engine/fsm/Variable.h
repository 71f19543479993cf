#pragma once
// One named, typed variable. Machines and the globals hold them by shared pointer, so a
// reference taken by game code sees every later write, from any machine.
#include <string>

#include "engine/fsm/Value.h"

namespace engine {

class Variable {
public:
    Variable(std::string name, Value value) : name_(std::move(name)), value_(std::move(value)) {}

    const std::string& name() const { return name_; }
    ValueType type() const { return value_.type(); }
    const Value& value() const { return value_; }
    // The type is fixed at declaration; a value of another type is refused (false).
    bool Set(const Value& v);

private:
    std::string name_;
    Value value_;
};

}  // namespace engine
