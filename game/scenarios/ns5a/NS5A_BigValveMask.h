#pragma once
// The bag-valve mask the student squeezes: each tap on the mask plays one squeeze (its own
// animation player, played once a tap, apart from the handler's looping mask), and after
// `total_click` squeezes ActionDone goes to the graph. Taps during a squeeze are ignored.
#include "engine/anim/Animation.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/time/Routine.h"

namespace ward {

class NS5A_BigValveMask : public engine::Component {
public:
    static constexpr float kSqueezeSeconds = 3;

    engine::Handle<engine::GameObject> big_valve_mask;
    engine::Handle<engine::Animation> bigValveMaskAnim;
    int total_click = 2;

    void OnPicked(engine::GameObject* go);

    int clicks() const { return click_count; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Squeeze();

    int click_count = 0;
    bool squeezing_ = false;
};

}  // namespace ward
