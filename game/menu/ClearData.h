#pragma once
// Wipes one student's local data: every preference except the device's sign-in, and the
// records of the student named in `input`. The record file is rewritten even when none match.
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class InputField;
}

namespace ward {

class ClearData : public engine::Component {
public:
    engine::Handle<engine::InputField> input;

    void OnClick_this();
};

}  // namespace ward
