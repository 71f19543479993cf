#pragma once
// Wipes one student's local data: every preference except the device's sign-in, and the
// records of the student named in `input`. The record file is rewritten even when none match.
// The button asks first, naming how many records go, and says afterwards what went.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class InputField;
}

namespace ward {

class ClearData : public engine::Component {
public:
    engine::Handle<engine::InputField> input;

    static constexpr const char* kNoName = "Type the name of the student whose data is to be cleared.";

    // The button (and Enter in the field): asks to clear the data of the name typed.
    void OnClick_this();
    // The question's OK: clears the data of the name that was asked about.
    void ClearNow();

    static std::string Question(const std::string& name, int records);
    static std::string Done(const std::string& name, int records);

protected:
    void Start() override;

private:
    std::string pending_;
};

}  // namespace ward
