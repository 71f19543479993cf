/*
 * Writes a variable without changing its declared type; an int is widened to fit a float variable.
 */
#include "engine/fsm/Variable.h"

namespace engine {

bool Variable::Set(const Value& v) {
    if (v.type() == value_.type()) {
        value_ = v;
        return true;
    }
    if (value_.type() == ValueType::Float && v.type() == ValueType::Int) {
        value_ = Value(v.AsFloat());
        return true;
    }
    return false;
}

}  // namespace engine
