#pragma once
// A widget the size of its UI root's screen, on a panel's root object: the panel's parts
// anchor to it, so the layout follows the screen in landscape and portrait alike. It takes no
// taps.
#include "engine/scene/GameObject.h"
#include "engine/widgets/Widget.h"

namespace ward {

class ScreenFrame : public engine::Widget {
public:
    // Matches the root's screen now (layout does it every frame).
    void Fit();

protected:
    void OnEnable() override { Fit(); }
    void Update() override { Fit(); }
};

}  // namespace ward
