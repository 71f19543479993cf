#pragma once
// A toggle row that forwards its tap by operation name: tapped, it calls the operation named
// `functionName` on `msgTarget` with its own scene object (after its toggle has flipped, so
// the target reads the new state). Each time it is shown its toggle is switched off.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/widgets/PointerHandler.h"

namespace engine {
class GameObject;
class Toggle;
}  // namespace engine

namespace ward {

class NS5A_GenericMultiSelectButton : public engine::Component, public engine::PointerHandler {
public:
    engine::Handle<engine::GameObject> msgTarget;
    std::string functionName;

    void OnClick();
    void OnPointerClick(const engine::PointerEvent&) override { OnClick(); }

protected:
    void OnEnable() override;
    void Start() override;

private:
    engine::Handle<engine::Toggle> toggle_;
};

}  // namespace ward
